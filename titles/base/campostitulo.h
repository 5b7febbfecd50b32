#pragma once

// The leave checks of the title entry screen's fields, without a window:
// each takes what its field (and the fields it compares with) hold and
// answers what the screen does: mark the field as missing, clear the mark,
// rewrite its text, show a message, put the focus back, select the text,
// refuse the leave. The screen applies the answer in that order
// (FrmTitulos_inclusao::aplicarResultado).
//
//   ResultadoCampo r = checarValorInstrucao(8, u"5,67", u"1.000,00");
//   // r.mensagem == "Valor do Juro não pode ser maior do que R$ 5,66", r.recusa, r.foco, r.seleciona

#include "core/valores/datas.h"
#include "platform/plataforma.h"
#include "titles/base/numerostitulo.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::titles {

struct ResultadoCampo {
    enum class Marca {
        Manter, // the mark stays as it was
        Marcar, // alert colour, `dica` as the tool tip
        Limpar, // window background, no tool tip
    };
    Marca marca = Marca::Manter;
    QString dica;
    std::optional<QString> texto; // the field's text rewritten (before the message)
    QString mensagem;             // the box; empty: none
    plataforma::Icone icone = plataforma::Icone::Informacao;
    QString titulo = plataforma::TituloAplicacao;
    bool selecionaAntes = false; // the whole text selected before the focus call
    bool foco = false;           // the focus put back on the field
    bool recusa = false;         // the leave refused
    bool seleciona = false;      // the whole text selected after

    bool aceito() const { return !recusa && mensagem.isEmpty(); }
};

// The answers the field checks build: the field marked as missing with its
// tool tip; the mark cleared; a refusal (the message, the focus back when
// asked, the leave refused, the text selected when asked).
ResultadoCampo campoMarcado(const QString &dica);
ResultadoCampo campoDesmarcado();
ResultadoCampo campoRecusado(const QString &mensagem, bool foco = true, bool seleciona = true);

// --- title data ----------------------------------------------------------------------------

// Emission date: mark when empty; invalid (datecheck) or later than today
// refused. Accepted: the mark cleared (the screen then fills the hidden due
// date of "À Vista" or "Apresentação").
ResultadoCampo checarDataEmissao(const QString &clip, const QString &texto, Data hoje);
// Due date; the emission date's digits and text to compare with.
ResultadoCampo checarVencimento(const QString &clip, const QString &texto, const QString &clipEmissao,
                                const QString &textoEmissao, Data hoje);
// Seu número: mark when empty; only zeros; ten slashes.
ResultadoCampo checarSeuNumero(const QString &texto);
// Number of parcels.
ResultadoCampo checarQtdParcelas(const QString &texto);
// Days between parcels, while the option "Prazo" is chosen.
ResultadoCampo checarPrazoParcelas(bool opcaoPrazo, const QString &texto);
// Title value. `bloquetoEscolhido`: a bloqueto row is chosen, whose
// cod_documento is `docBloqueto`. The text comes back formatted
// "##,###,##0.00" (emptied for a zero value without a bloqueto).
ResultadoCampo checarValorTitulo(const QString &texto, bool bloquetoEscolhido, const QString &docBloqueto);
// The title value as the change of its text rewrites it: 13 digits typed
// without a comma become 11, a comma and 2. Nothing when unchanged.
std::optional<QString> valorTituloAoDigitar(const QString &texto);
// Whether the typed value is complete (the focus then moves on).
bool valorTituloCompleto(const QString &texto);

// --- instruction dates (02, 03, 09, 14) --------------------------------------------------------

// `vencimento`: the shown due date of the chosen kind, "" when there is none.
ResultadoCampo checarDataInstrucao(int instrucao, const QString &clip, const QString &texto, const QString &vencimento,
                                   Data hoje);

// --- instruction values, percentages and terms ------------------------------------------------------

// The amounts of instructions 02 to 09 and 14; `valorTitulo` as its field holds it.
ResultadoCampo checarValorInstrucao(int instrucao, const QString &texto, const QString &valorTitulo);
// The abatement of instruction 01. Accepted: shown "##0.00".
ResultadoCampo checarAbatimento(const QString &texto, const QString &valorTitulo);
// The percentages of instructions 03, 07, 10, 12, 13 and 18.
// `codRemessa`: the chosen carteira's remittance code; nothing when the
// carteira field is blank (fine percentages 12 and 13).
ResultadoCampo checarPercentualInstrucao(int instrucao, const QString &texto,
                                         const std::optional<QString> &codRemessa = std::nullopt);
// The terms of instructions 11, 12, 13, 15 and 16.
ResultadoCampo checarPrazoInstrucao(int instrucao, const QString &texto);

// The typed numbers of the instruction frames as the messages name them
// ("O prazo de protesto", "O valor do desconto", "A taxa de desconto"),
// for the refusals of a text that does not read as the field's number
// (mensagemDiasInteiros, mensagemCasasDecimais).
QString nomeCampoPrazo(int instrucao);
QString nomeCampoValor(int instrucao);
QString nomeCampoPercentual(int instrucao);
// The protest term's bounds: 3 to 99 days.
bool prazoProtestoAceito(const NumeroTexto &dias);

// The parcels' count and term, and the title value, refused for a text
// that is not their number (a count or days with a comma, a value with a
// third decimal).
inline const QString MensagemQtdParcelasInteira = QStringLiteral("Quantidade de parcelas deve ser um número inteiro");
inline const QString MensagemPrazoParcelasInteiro = QStringLiteral("O prazo das parcelas deve ser um número inteiro de dias");
inline const QString MensagemValorTituloCasas = QStringLiteral("O valor do título deve ter somente 2 casas decimais");

// The fine percentages of instructions 12 and 13 as the carteira shows them:
// three decimals for the remittance codes "S" and "R", one otherwise; an
// empty text stays empty.
QString percentualMultaDaCarteira(const QString &texto, const QString &codRemessa);

// --- the lists, the payer and the drawer ------------------------------------------------------

// A list whose text is no row of it ("Aviso").
inline const QString MensagemOpcaoValida = QStringLiteral("Informe uma opção válida");

// The carteira species' rule on a CEP: the message when the CEP breaks it,
// "" when it passes. Species 8057: 90000000 to 99999999; 8153, 8257, 8450,
// 8156: the first range of the CEP table holding it (in import order), when
// there is one, belongs to the bank's own agencies.
QString regraEspecieCep(Conexao &conexao, const QString &especie, const QString &cep);

} // namespace fx::titles
