#pragma once

// The CEP look-up of the register, title and request screens, which fills
// the screen's UF list and city box from the CEP table, and the agency check
// of the beneficiary code: the checks that talk to the user. Their database
// side is core/procedimentos/validacoes.h.

#include <QString>

class QComboBox;
class QLineEdit;

namespace fx {

inline const QString MensagemCepOitoDigitos = QStringLiteral("O CEP deve ter 8 dígitos");
inline const QString MensagemPracaNaoAtendida = QStringLiteral(
    "Praça não atendida por agências Quorvela ou Bancos Correspondentes.\n\n"
    "Para atualizar a tabela de CEP consulte o Manual do Usuário, item Atualização CEP.");
inline const QString MensagemAgenciaInvalida = QStringLiteral(
    "Os primeiros 4 dígitos do código do Beneficiário devem ser uma agência válida.");

// Checks a CEP (8 digits, no hyphen) against the CEP table; true when the
// CEP is refused.
//  - Not 8 characters: "O CEP deve ter 8 dígitos" and true.
//  - No range of an accepted carrier type (gsTiposPortadora) holds it: the
//    not-served box, the UF list and city box are enabled for typing, and
//    the answer is recusaNaoAtendida.
//  - Served: the first range that holds it gives the UF, written into the
//    list (a UF the list lacks leaves it as it was), and the city, written
//    into the box, which gets the focus when it can take it; false.
// Either box may be null (the request saves check the CEP without them;
// with no UF list a served CEP is accepted without a look-up). A database
// failure is told (fx::mostrarFalha), and the CEP is then refused when
// recusaNaoAtendida asks for served places only, accepted otherwise.
bool BprValidaCep(const QString &cep, QComboBox *uf, QLineEdit *cidade, bool recusaNaoAtendida);

// True when the first 4 digits of a beneficiary code are an agency of the
// bank's agency table; otherwise the agency box and false. A database
// failure raises fx::Erro.
bool BprValidaAgenciaCedente(const QString &agencia);

} // namespace fx
