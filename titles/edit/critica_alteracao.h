#pragma once

// The complete check of an edited title before the edit screen saves it,
// without a window: it reads a picture of the screen (FotoTela), asks the
// database what it must, and answers with the first rule the title breaks,
// or nothing when the title may be saved. The screen takes the picture,
// shows the answer's message and moves the focus to the control it names
// (FrmTitulos_alteracao_normal::BprCritica).
//
// Three stages, always in this order, stopping at the first failure:
//  1. the title's classification and data: beneficiary, bloqueto, carteira,
//     document, issue date, seu número, value, due date, the carteira's
//     registration term, aceite;
//  2. the payer and the drawer;
//  3. the parameters of every ticked instruction, 01 to 18.
//
// It differs from the entry screen's check: no "Informe uma opção válida"
// on the lists, no parcel or nosso número rules; a parcel's last four
// seu-número characters may not change, and a changed seu número is looked
// up among the titles of every beneficiary (cleaned-up titles aside); the
// payer's CEP is looked up once, refused when not served only for a
// protested title; the drawer's address, CEP and UF are not required, and
// payer, drawer and beneficiary may share an inscription.
//
// Two things the check does on the screen go through the caller: the
// question about the carteira's registration term (Yes goes on), and the
// look-up of the payer's CEP, which may rewrite the payer's UF and city.
//
// Database failures and the bank libraries' loading failures raise fx::Erro
// (the screen reports them). What would otherwise stop the check with a
// bare error (no carteira chosen, a due-date kind without its date, a fine
// or rate that is no number) is an answer of its own that names the field.

#include "titles/base/fototela.h"
#include "titles/entry/critica.h"

#include <QString>

#include <functional>
#include <optional>

namespace fx {
class Conexao;
}

namespace fx::titles {

// What the look-up of the payer's CEP answers: the CEP refused (the look-up
// has told the user why), and the payer's UF as the screen then shows it.
struct CepSacadoConferido {
    bool recusado = false;
    QString uf;
};

struct AcoesCriticaAlteracao {
    // The Yes/No question ("Aviso", question icon); true for Yes. Unset: Yes.
    std::function<bool(const QString &)> perguntar;
    // The look-up of the payer's CEP; `recusarNaoAtendido`: a CEP no range
    // serves is refused (a protested title), otherwise only told. Unset:
    // accepted, the UF as the picture holds it.
    std::function<CepSacadoConferido(bool recusarNaoAtendido)> validarCepSacado;
};

// The failures of the check itself on what the screen holds.
inline const QString MensagemAlteracaoSemCarteira = QStringLiteral(
    "Erro ao verificar o título: nenhuma carteira está escolhida no campo Carteira, e sem ela o prazo "
    "de registro não pode ser conferido. Escolha a carteira do título.");
inline const QString MensagemAlteracaoSemVencimento = QStringLiteral(
    "Erro ao verificar o título: o tipo de vencimento '%1' está sem data de vencimento, e sem ela o prazo "
    "de registro não pode ser conferido. Informe a data de emissão novamente.");

// The whole check, stages in order; nothing when the title may be saved.
std::optional<FalhaCritica> criticarAlteracao(const FotoTela &t, Conexao &conexao, const AcoesCriticaAlteracao &acoes = {});

// The stages one by one (each assumes the ones before passed).
std::optional<FalhaCritica> criticarDadosAlteracao(const FotoTela &t, Conexao &conexao, const AcoesCriticaAlteracao &acoes);
std::optional<FalhaCritica> criticarPagadorAlteracao(const FotoTela &t, Conexao &conexao, const AcoesCriticaAlteracao &acoes);
std::optional<FalhaCritica> criticarInstrucoesAlteracao(const FotoTela &t);

// The seu número of the edited title (its key as the hidden box holds it)
// changed and used by another title: false when the stored seu número,
// trimmed and upper-cased, is the typed one, or when the title is gone;
// otherwise whether any title of TBTITULO, of any beneficiary, has it.
bool seuNumeroAlteradoExiste(Conexao &conexao, const QString &codTitulo, const QString &seuNumero);

} // namespace fx::titles
