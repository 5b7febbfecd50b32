#pragma once

// The consultation of one stored title, without any widget: finding the
// registered title behind a sent title's row (by its beneficiary and nosso
// número) and the deletion of a title not yet sent, with its instructions
// and messages, in one transaction. The screen
// (frmtitulos_consulta_exclui.h) shows the outcome once the transaction is
// over.
//
//   const std::optional<qint64> cod = titles::consulta::tituloPorNossoNumero(conexao, "00001234", cedente);
//   const titles::consulta::ResultadoExclusao r = titles::consulta::excluirTitulo(conexao, tituloLido.carregado());

#include "core/procedimentos/titulos.h"

#include <QString>

#include <optional>

namespace fx {

class Conexao;

namespace titles::consulta {

inline const QString MensagemTituloExcluido = QStringLiteral("Título excluído com sucesso");
inline const QString MensagemErroExcluirTitulo = QStringLiteral("Erro ao excluir Titulo");
inline const QString PerguntaExclusao = QStringLiteral("Confirma exclusão do Título ?");

// The value of a nosso número as the lists write it: blanks before it
// skipped, then its leading digits read as a number (so leading zeros go);
// no digit gives 0.
qint64 valorNossoNumero(const QString &texto);

// The title of that nosso número (compared by value with the stored one) of
// the beneficiary whose list text is given (its code is the text's first 15
// characters without the dashes). When several match, the one of the lowest
// Cod_Titulo. Nothing when none does. Database failures raise fx::Erro.
std::optional<qint64> tituloPorNossoNumero(Conexao &conexao, const QString &nossoNumero, const QString &textoCedente);

enum class ResultadoExclusaoTitulo {
    Excluido,         // committed: the title row, its instructions and its messages are gone
    AlteradoPorOutro, // changed by another workstation, sent meanwhile, or deleted and its code given to
                      // another title: nothing deleted
    Ausente,          // no title has the code: what was left of it deleted and committed
    Falha,            // a step failed: nothing deleted
};

struct ResultadoExclusao {
    ResultadoExclusaoTitulo resultado = ResultadoExclusaoTitulo::Excluido;
    QString causa; // a failure's own text
};

// Deletes the title loaded, while it is not yet sent (numero_registro 0)
// and its stamp is still the one loaded (compared as stored), then its
// instructions and its messages, in one transaction on `conexao` (joined
// when the caller holds one). Another title under its code is left alone,
// with its instructions and messages. Never throws and shows nothing.
ResultadoExclusao excluirTitulo(Conexao &conexao, const TituloCarregado &titulo);

} // namespace titles::consulta
} // namespace fx
