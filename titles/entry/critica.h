#pragma once

// The complete check of a title before the entry screen saves it, without a
// window: it reads a picture of the screen (FotoTela: each control's text,
// typed digits, enabled and chosen state, by the control's name), asks the
// database what it must, and answers with the first rule the title breaks,
// or nothing when the title may be saved. The screen takes the picture,
// shows the answer's message and moves the focus to the control it names
// (FrmTitulos_inclusao::BprCritica).
//
// The sections run in this order and stop at the first failure: the title's
// own data (beneficiary, lists, parcels, dates, seu número, value, due date,
// typed nosso número, aceite, the carteira's registration term), the payer
// and the drawer, the abatement and discount instructions 01 to 07, the
// interest, fine, write-off, protest and rate instructions 08 to 18, and the
// closing checks (a typed nosso número free for the beneficiary, the payer's
// CEP looked up again when the title is protested). An automatic nosso
// número is not checked here: the save takes it and checks the one it takes.
//
// Two things the check does on the screen go through the caller: the
// question about the carteira's registration term (Yes goes on), and the
// CEP look-up of the payer, which may rewrite the payer's UF and city.
//
// Database failures and the bank libraries' loading failures raise fx::Erro
// (the screen reports them); a failure of the check itself on what the
// screen holds (no carteira chosen while the list is disabled, a due date
// of "À Vista" never computed) is an answer of its own that names the field.

#include "platform/plataforma.h"
#include "titles/base/campostitulo.h"
#include "titles/base/fototela.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace fx {
class Conexao;
}

namespace fx::titles {

struct AcoesCritica {
    // The Yes/No question ("Aviso", question icon); true for Yes. Unset: Yes.
    std::function<bool(const QString &)> perguntar;
    // The CEP look-up of the payer's CEP (not served: its own box, UF and
    // city opened for typing; served: UF and city rewritten). It answers the
    // payer's UF as the screen then shows it. Unset: nothing changes.
    std::function<QString()> validarCepSacado;
};

// The texts the check shows that other code refers to.
inline const QString MensagemPrazoRegistro = QStringLiteral(
    "Para registrar títulos com o vencimento superior ao prazo da espécie da carteira, o beneficiário deverá "
    "contatar com a sua agência para a autorização. Caso não exista a autorização os títulos serão retidos em "
    "consistência.\rDeseja continuar a digitação ?");
inline const QString MensagemEstouro = QStringLiteral(
    "O valor informado no campo 'SEU NÚMERO' contém uma formatação não aceita pelo Sistema Operacional. Altere a "
    "informação, evitando o caractere 'E' antecedido e sucedido por algarismos.");
inline const QString MensagemSemCarteira = QStringLiteral(
    "Erro ao verificar o título: nenhuma carteira está escolhida no campo Carteira, e sem ela o prazo "
    "de registro não pode ser conferido. Escolha outro bloqueto ou outra modalidade.");
inline const QString MensagemSemVencimento = QStringLiteral(
    "Erro ao verificar o título: a data de vencimento do tipo '%1' não foi calculada porque o tipo "
    "foi escolhido antes da data de emissão. Informe a data de emissão novamente.");

// The beneficiary code of the beneficiary list's text: its first 15
// characters without the dashes.
QString codigoCedenteDoTexto(const QString &texto);

// The effective due date (the shown text "dd/mm/yyyy" of the due-date field
// of the chosen kind; "" when that field holds no digits), and the name of
// that field ("" for a kind that is none of the three).
QString campoVencimentoEfetivo(const FotoTela &t);
QString vencimentoEfetivo(const FotoTela &t);

// The whole check, sections in order; nothing when the title may be saved.
std::optional<FalhaCritica> criticarTitulo(const FotoTela &t, Conexao &conexao, const AcoesCritica &acoes = {});

// The sections one by one (each assumes the ones before passed).
std::optional<FalhaCritica> criticarDadosTitulo(const FotoTela &t, Conexao &conexao, const AcoesCritica &acoes);
std::optional<FalhaCritica> criticarPagadorSacador(const FotoTela &t, Conexao &conexao, const AcoesCritica &acoes);
std::optional<FalhaCritica> criticarDescontos(const FotoTela &t);
std::optional<FalhaCritica> criticarJurosEFechamento(const FotoTela &t, Conexao &conexao, const AcoesCritica &acoes);
// Parts of the instruction sections that other checks share: instructions
// 08 to 15 (interest, fine, write-off) and 18 (the discount rate).
std::optional<FalhaCritica> criticarJurosEMultas(const FotoTela &t);
std::optional<FalhaCritica> criticarTaxaDesconto(const FotoTela &t);

// The seu número (trimmed, upper-cased) among the beneficiary's titles, live
// or cleaned up.
bool seuNumeroExiste(Conexao &conexao, const QString &codCedente, const QString &seuNumero, bool excluidos);
// A title of the beneficiary with that nosso número, compared by value (live
// titles only).
bool nossoNumeroDoCedenteExiste(Conexao &conexao, const QString &codCedente, long long nossoNumero);
// A title of any beneficiary with that nosso número (live titles only).
bool nossoNumeroEmQualquerCedente(Conexao &conexao, long long nossoNumero);

} // namespace fx::titles
