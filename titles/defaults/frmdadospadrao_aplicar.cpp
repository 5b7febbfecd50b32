// "Aplicar" of the defaults editor: the choice checked field by field and
// the model file written (or deleted when nothing is chosen).

#include "titles/defaults/frmdadospadrao.h"

#include "core/arquivos/modelo.h"
#include "core/bibliotecas/bancarias.h"
#include "core/erro.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/base/campostitulo.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/modelotitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/base/quadroinstrucoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace fx::titles {
namespace {

// The bank's date check; a library that cannot be loaded refuses the date
// with its own message.
bool dataAceita(const QString &digitos, QString &falha)
{
    // Bancos::dataValida can throw Erro when the bank library cannot be used. The throw is turned
    // into a plain false with the library's message, so callers need only one branch. A date
    // simply refused leaves falha as the caller passed it, which is empty in every call shown
    // here, and the caller then uses its own wording.
    try {
        return Bancos::dataValida(digitos);
    } catch (const Erro &e) {
        falha = e.descricao();
        return false;
    }
}

// The checks "Aplicar" runs on the ticked instructions, group by group;
// the first field that fails is refused (its message, the focus on it).
class ChecagemInstrucoes {
public:
    using Recusa = std::function<bool(const QString &mensagem, QWidget *foco)>;

    // `comValor`: a title value is typed (`titulo`), against which the
    // amounts are measured; `vencimento`: the due date typed, or "".
    ChecagemInstrucoes(const QuadroInstrucoes &instrucoes, bool comValor, NumeroTexto titulo, QString vencimento, Recusa recusar)
        : m_instrucoes(instrucoes)
        , m_comValor(comValor)
        , m_titulo(titulo)
        , m_vencimento(std::move(vencimento))
        , m_recusar(std::move(recusar))
    { }

    // 01 to 07: the abatement and the discounts.
    bool descontos() const;
    // 08 to 11: interest.
    bool juros() const;
    // 12 to 14: fines.
    bool multas() const;
    // 15, 16 and 18: the write-off, the protest and the discount rate.
    bool baixaProtestoETaxa() const;

private:
    // Prefix only: valorAte appends textoLimite of the title's share, so the message ends with the
    // amount that may not be exceeded.
    static inline const QString MaximoDesconto = QStringLiteral("Valor do desconto não pode ser maior do que R$ ");
    static inline const QString MaximoJuro = QStringLiteral("Valor do Juro não pode ser maior do que R$ ");

    // Instructions are addressed by their number nn, starting at 1, through the quadro's own
    // checkbox for that number.
    bool marcada(int nn) const { return m_instrucoes.chkInstrucao(nn)->isChecked(); }
    static QString txt(const QLineEdit *c) { return c->text(); }
    // The field's text read as the entry screen reads it (`dias`: a number
    // of days, otherwise `casas` decimals), refused naming
    // the field when it is a number but not the field's own.
    bool lerCampo(QLineEdit *c, bool dias, int casas, const QString &nome, NumeroDigitado &n) const
    {
        // Only the two states with a message of their own are refused here. Any other unread state
        // returns true, so every caller must still test n.lido() and refuse with its own "must be
        // numeric" text.
        n = dias ? lerDias(txt(c)) : lerDecimal(txt(c), casas);
        if (n.estado == NumeroDigitado::Estado::NaoInteiro)
            return m_recusar(mensagemDiasInteiros(nome), c);
        if (n.estado == NumeroDigitado::Estado::CasasDemais)
            return m_recusar(mensagemCasasDecimais(nome, casas), c);
        return true;
    }
    // A blank field, a field that is not a number, an amount above the
    // title value's share: the first that fails is refused.
    bool valorAte(QLineEdit *c, int nn, const QString &informe, const QString &numerico_, long long mult, long long div,
                  const QString &acima) const
    {
        // Order of checks: blank, then malformed digits, then not a number, then too large. Only
        // the first failure is shown.
        if (vazio(txt(c)))
            return m_recusar(informe, c);
        NumeroDigitado n;
        if (!lerCampo(c, false, 2, nomeCampoValor(nn), n))
            return false;
        if (!n.lido())
            return m_recusar(numerico_, c);
        // The share is title × mult / div as passed by the callers: 99/100 for discounts, 17/3000
        // for interest, 20/100 for the fine of 14. Without a typed title value no upper bound
        // applies.
        if (m_comValor && acimaDoLimite(n.valor, m_titulo, mult, div))
            return m_recusar(acima + textoLimite(m_titulo, mult, div), c);
        return true;
    }
    bool data(MaskField *m, const QString &informe, const QString &invalida) const
    {
        // ClipText is the unmasked digits; a mask with no digits typed counts as blank.
        if (vazio(m->ClipText()))
            return m_recusar(informe, m);
        QString falha;
        // An empty falha means the bank refused without a message, so the caller's own
        // invalid-date wording is used.
        if (!dataAceita(m->ClipText(), falha))
            return m_recusar(falha.isEmpty() ? invalida : falha, m);
        return true;
    }
    // Days (`dias`) or a percentage of instruction `nn`.
    bool numeroAte(QLineEdit *c, int nn, bool dias, const QString &informe, const QString &numerico_, int limite,
                   const QString &acima) const
    {
        // Days are read with no decimals, percentages with the decimals casasPercentual gives
        // instruction nn. The field name in a format message follows the same choice.
        if (vazio(txt(c)))
            return m_recusar(informe, c);
        NumeroDigitado n;
        if (!lerCampo(c, dias, dias ? 0 : casasPercentual(nn), dias ? nomeCampoPrazo(nn) : nomeCampoPercentual(nn), n))
            return false;
        // An empty numerico_ falls back to the "inform" message.
        if (!n.lido())
            return m_recusar(numerico_.isEmpty() ? informe : numerico_, c);
        // limite 0 means no upper bound; the prazos of 11, 12 and 13 pass 0. Comparison is on the
        // exact typed number, so 99,01 is above a limit of 99.
        if (limite > 0 && NumeroTexto::comparar(n.valor, NumeroTexto::inteiro(limite)) > 0)
            return m_recusar(acima, c);
        return true;
    }

    // Held by reference: the quadro must outlive the checker, which checarInstrucoes keeps local
    // to one call.
    const QuadroInstrucoes &m_instrucoes;
    bool m_comValor;
    NumeroTexto m_titulo;
    QString m_vencimento;
    // Always returns false in the use shown (FrmDadosPadrao::recusar), so `return m_recusar(...)`
    // both warns and stops the check.
    Recusa m_recusar;
};

bool ChecagemInstrucoes::descontos() const
{
    if (marcada(1)) {
        if (vazio(txt(m_instrucoes.txtValor_instr01)))
            return m_recusar(QStringLiteral("Informe o valor do Abatimento"), m_instrucoes.txtValor_instr01);
        NumeroDigitado n;
        if (!lerCampo(m_instrucoes.txtValor_instr01, false, 2, nomeCampoValor(1), n))
            return false;
        if (!n.lido())
            return m_recusar(QStringLiteral("O valor do abatimento deve ser numérico"), m_instrucoes.txtValor_instr01);
        // The abatement must be strictly below the title value: an abatement equal to the title is
        // refused too. Unlike the other amounts, no share is applied.
        if (m_comValor && NumeroTexto::comparar(n.valor, m_titulo) >= 0)
            return m_recusar(QStringLiteral("O valor do abatimento deve ser menor que o valor do Título"),
                             m_instrucoes.txtValor_instr01);
    }
    if (marcada(2)) {
        if (!data(m_instrucoes.mskData_instr02, QStringLiteral("Informe a data do desconto"),
                  QStringLiteral("Data do desconto inválida")))
            return false;
        // The due-date comparison runs only when a due date of kind "Data" was typed; otherwise
        // any valid discount date passes.
        if (!vazio(m_vencimento) && aaaammdd(m_instrucoes.mskData_instr02->Text()) > aaaammdd(m_vencimento))
            return m_recusar(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"),
                             m_instrucoes.mskData_instr02);
        if (!valorAte(m_instrucoes.txtValor_instr02, 2, QStringLiteral("Informe o valor do desconto"),
                      QStringLiteral("O valor do desconto deve ser numérico"), 99, 100, MaximoDesconto))
            return false;
    }
    if (marcada(3)) {
        if (!data(m_instrucoes.MSKDATA_INSTR_03, QStringLiteral("Informe a data do desconto"),
                  QStringLiteral("Data do desconto inválida")))
            return false;
        if (aaaammdd(m_instrucoes.MSKDATA_INSTR_03->Text()) > aaaammdd(m_vencimento))
            return m_recusar(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"),
                             m_instrucoes.MSKDATA_INSTR_03);
        // For 03, the percentage is checked before the amount, so a bad percentage is reported
        // first even if the amount is also wrong.
        if (!numeroAte(m_instrucoes.txtPerc_Instr03, 3, false, QStringLiteral("Informe o percentual de desconto"),
                       QStringLiteral("O percentual do desconto deve ser numérico"), 99,
                       QStringLiteral("O percentual do desconto deve ser de até 99%")))
            return false;
        if (!valorAte(m_instrucoes.txtValor_instr03, 3, QStringLiteral("Informe o valor do desconto"),
                      QStringLiteral("O Valor do desconto deve ser numérico"), 99, 100, MaximoDesconto))
            return false;
    }
    // Instructions 04 to 06 share one check, run in number order; the first ticked one that fails
    // stops the loop and the method.
    for (auto [nn, campo] : {std::pair{4, m_instrucoes.txtValor_instr04}, std::pair{5, m_instrucoes.txtValor_instr05},
                             std::pair{6, m_instrucoes.txtValor_instr06}})
        if (marcada(nn)
            && !valorAte(campo, nn, QStringLiteral("Informe o valor do desconto"),
                         QStringLiteral("O Valor do desconto deve ser numérico"), 99, 100, MaximoDesconto))
            return false;
    // 07 follows 03's pattern without a date: percentage up to 99, then an amount up to 99% of the
    // title.
    if (marcada(7)) {
        if (!numeroAte(m_instrucoes.txtPerc_instr07, 7, false, QStringLiteral("Informe o percentual do desconto"),
                       QStringLiteral("O percentual do desconto deve ser numérico"), 99,
                       QStringLiteral("O percentual do desconto deve ser de até 99%")))
            return false;
        if (!valorAte(m_instrucoes.txtValor_instr07, 7, QStringLiteral("Informe o valor do desconto"),
                      QStringLiteral("O valor do desconto deve ser numérico"), 99, 100, MaximoDesconto))
            return false;
    }
    return true;
}

bool ChecagemInstrucoes::juros() const
{
    // The interest amount's ceiling is 17/3000 of the title value, the same share used for 09
    // below.
    if (marcada(8)
        && !valorAte(m_instrucoes.txtValor_instr08, 8, QStringLiteral("Informe o valor do Juro"),
                     QStringLiteral("O valor do juro deve ser numérico"), 17, 3000, MaximoJuro))
        return false;
    if (marcada(9)) {
        if (!data(m_instrucoes.mskData_instr09, QStringLiteral("Informe a data do Juro"),
                  QStringLiteral("Data do juro inválida")))
            return false;
        // Interest may not start before the due date. The refusal quotes the due date as typed,
        // between parentheses.
        if (aaaammdd(m_instrucoes.mskData_instr09->Text()) < aaaammdd(m_vencimento))
            return m_recusar(QStringLiteral("Data do Juro deve ser maior ou igual a data de vencimento (") + m_vencimento + u')',
                             m_instrucoes.mskData_instr09);
        if (!valorAte(m_instrucoes.txtValor_instr09, 9, QStringLiteral("Informe o valor do juro"),
                      QStringLiteral("O valor do juro deve ser numérico"), 17, 3000, MaximoJuro))
            return false;
    }
    if (marcada(10)
        && !numeroAte(m_instrucoes.txtperc_instr10, 10, false, QStringLiteral("Informe o percentual do juro"),
                      QStringLiteral("O percentual do juro deve ser numérico"), 17,
                      QStringLiteral("O percentual do juro deve ser de até 17%")))
        return false;
    // A prazo has no upper bound here (limite 0); only blank, malformed or non-numeric days are
    // refused.
    if (marcada(11)
        && !numeroAte(m_instrucoes.txtPrazo_instr11, 11, true, QStringLiteral("Informe o prazo do juro"),
                      QStringLiteral("O prazo do juro deve ser numérico"), 0, QString()))
        return false;
    return true;
}

bool ChecagemInstrucoes::multas() const
{
    // 12 and 13 check the prazo before the percentage; the percentage ceiling is 20%.
    if (marcada(12)) {
        if (!numeroAte(m_instrucoes.txtPrazo_instr12, 12, true, QStringLiteral("Informe o prazo da Multa"),
                       QStringLiteral("O prazo da multa deve ser numérico"), 0, QString()))
            return false;
        if (!numeroAte(m_instrucoes.txtPerc_instr12, 12, false, QStringLiteral("Informe o percentual da multa"),
                       QStringLiteral("O percentual da multa deve ser numérico"), 20,
                       QStringLiteral("O percentual da multa deve ser de até 20%")))
            return false;
    }
    if (marcada(13)) {
        if (!numeroAte(m_instrucoes.txtPrazo_instr13, 13, true, QStringLiteral("Informe o prazo da multa"),
                       QStringLiteral("O prazo da multa deve ser numérico"), 0, QString()))
            return false;
        // No numeric check of its own: the field's text refused with its
        // own message when it is no number.
        if (!numeroAte(m_instrucoes.txtPerc_instr13, 13, false, QStringLiteral("Informe o percentual da multa"),
                       QStringLiteral("O percentual da multa deve ser numérico"), 20,
                       QStringLiteral("O percentual da multa deve ser de até 20%")))
            return false;
    }
    if (marcada(14)) {
        if (!data(m_instrucoes.mskdata_instr14, QStringLiteral("Informe a data da multa"),
                  QStringLiteral("Data da multa inválida")))
            return false;
        // The fine date, like the interest date of 09, must be on or after the due date; its
        // amount may reach 20% of the title.
        if (aaaammdd(m_instrucoes.mskdata_instr14->Text()) < aaaammdd(m_vencimento))
            return m_recusar(QStringLiteral("Data da multa deve ser maior ou igual a data de vencimento (") + m_vencimento + u')',
                             m_instrucoes.mskdata_instr14);
        if (!valorAte(m_instrucoes.txtValor_instr_14, 14, QStringLiteral("Informe o valor da multa"),
                      QStringLiteral("Valor da Multa deve ser numérico "), 20, 100,
                      QStringLiteral("Valor da Multa não pode ser maior do que R$ ")))
            return false;
    }
    return true;
}

bool ChecagemInstrucoes::baixaProtestoETaxa() const
{
    // The write-off prazo is days with a ceiling of 60, so 61 is refused.
    if (marcada(15)
        && !numeroAte(m_instrucoes.txtPrazo_instr15, 15, true, QStringLiteral("Informe o prazo da baixa"),
                      QStringLiteral("O prazo da baixa deve ser numérico"), 60,
                      QStringLiteral("O prazo para baixa deve ser até 60 dias")))
        return false;
    if (marcada(16)) {
        if (vazio(txt(m_instrucoes.txtPrazo_instr16)))
            return m_recusar(QStringLiteral("Informe o prazo de protesto"), m_instrucoes.txtPrazo_instr16);
        NumeroDigitado n;
        // Read as days with no decimals. The accepted range is decided by prazoProtestoAceito, not
        // by a limite passed to numeroAte.
        if (!lerCampo(m_instrucoes.txtPrazo_instr16, true, 0, nomeCampoPrazo(16), n))
            return false;
        if (!n.lido())
            return m_recusar(QStringLiteral("O prazo de protesto deve ser numérico"), m_instrucoes.txtPrazo_instr16);
        if (!prazoProtestoAceito(n.valor))
            return m_recusar(QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"),
                             m_instrucoes.txtPrazo_instr16);
    }
    if (marcada(18)
        && !numeroAte(m_instrucoes.txtperc_instr_18, 18, false, QStringLiteral("Informe a taxa de desconto"),
                      QStringLiteral("A taxa de desconto deve ser numérica"), 99,
                      QStringLiteral("A taxa de desconto deve ser de até 99%")))
        return false;
    return true;
}

} // namespace

// --- "Aplicar" -----------------------------------------------------------------------------------

bool FrmDadosPadrao::recusar(const QString &mensagem, QWidget *foco, bool selecionar)
{
    // Warn, move focus, and for masked fields only optionally select the whole text so the user
    // can retype it. A QLineEdit or combo is never selected here.
    plataforma::aviso(mensagem);
    TentaFoco(foco);
    if (selecionar)
        if (auto *m = qobject_cast<MaskField *>(foco))
            m->selectAll();
    // Always false, so every check can end with `return recusar(...)`.
    return false;
}

bool FrmDadosPadrao::checarCampos()
{
    // Each ticked box needs its field filled. Checks run top to bottom and stop at the first
    // failure.
    if (chkBloqueto->isChecked() && vazio(CmbBloqueto->currentText()))
        return recusar(QStringLiteral("Informe o bloqueto."), CmbBloqueto);
    if (chkCarteira->isChecked() && vazio(cmbCarteira->currentText()))
        return recusar(QStringLiteral("Informe a Carteira."), cmbCarteira);
    if (chkDocumento->isChecked() && vazio(cmbDocumento->currentText()))
        return recusar(QStringLiteral("Informe o documento."), cmbDocumento);
    if (chkDataEmissao->isChecked() && vazio(mskdataEmissao->ClipText()))
        return recusar(QStringLiteral("Informe a data de emissão."), mskdataEmissao);
    if (ChkValorTitulo->isChecked() && vazio(txtValorTitulo->text()))
        return recusar(QStringLiteral("Informe o valor do título."), txtValorTitulo);
    if (ChkValorTitulo->isChecked()) {
        // CasasDemais is tested before lido() so that too many decimals gets its specific message
        // rather than the generic "numeric" one.
        const NumeroDigitado v = lerDecimal(txtValorTitulo->text(), 2);
        if (v.estado == NumeroDigitado::Estado::CasasDemais)
            return recusar(MensagemValorTituloCasas, txtValorTitulo);
        if (!v.lido())
            return recusar(QStringLiteral("O valor do título deve ser numérico"), txtValorTitulo);
    }
    if (ChkTipoVencimento->isChecked() && vazio(CmbVCTO->currentText()))
        return recusar(QStringLiteral("Informe o tipo de vencimento."), CmbVCTO);
    if (ChkDataVencimento->isChecked()) {
        const QString clip = mskVencimento->ClipText();
        if (vazio(clip))
            return recusar(QStringLiteral("Informe a data de vencimento."), mskVencimento);
        const QString texto = mskVencimento->Text();
        // Trimmed and uppercased, so " data " also counts as the date kind. Other kinds skip the
        // bank check but still face the parse and age checks below.
        const bool tipoData = CmbVCTO->currentText().trimmed().toUpper() == u"DATA";
        if (tipoData) {
            QString falha;
            if (!dataAceita(clip, falha))
                return recusar(falha.isEmpty() ? QStringLiteral("Data de vencimento inválida") : falha, mskVencimento, true);
        }
        // Only compared when an emission date was typed. The values are ordered by aaaammdd, not
        // by their masked text.
        if (!vazio(mskdataEmissao->ClipText()) && aaaammdd(mskdataEmissao->Text()) > aaaammdd(texto))
            return recusar(QStringLiteral("Data de vencimento deve ser igual ou maior do que a data de emissão"), mskVencimento,
                           true);
        // A text the bank accepted can still fail this dd/mm/aaaa parse, and is then refused as
        // invalid.
        const std::optional<Data> d = Data::lerDdMmAaaa(texto);
        if (!d)
            return recusar(QStringLiteral("Data de vencimento inválida"), mskVencimento, true);
        // Refused when the count from the due date to today passes 59, so 60 or more is refused.
        if (d->diasAte(Data::hoje()) > 59)
            return recusar(QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), mskVencimento);
    }
    return true;
}

bool FrmDadosPadrao::checarInstrucoes(const QString &vencimentoEfetivo)
{
    // The title value counts only when ticked and typed. checarCampos has already refused a
    // malformed value before this runs.
    const bool comValor = ChkValorTitulo->isChecked() && !vazio(txtValorTitulo->text());
    const NumeroTexto titulo = comValor ? lerDecimal(txtValorTitulo->text(), 2).valor : NumeroTexto{};
    const ChecagemInstrucoes c(*instrucoes, comValor, titulo, vencimentoEfetivo,
                               [this](const QString &mensagem, QWidget *foco) { return recusar(mensagem, foco); });
    // Short-circuit: groups run in order discounts, interest, fines, then write-off/protest/rate,
    // and the first refusal stops all later groups, so at most one message appears.
    return c.descontos() && c.juros() && c.multas() && c.baixaProtestoETaxa();
}

ModeloParaGravar FrmDadosPadrao::modeloDaTela() const
{
    ModeloParaGravar m;
    // An unticked box stores an empty string, not the field's text.
    m.dataEmissao = chkDataEmissao->isChecked() ? mskdataEmissao->Text() : QString();
    m.valorTitulo = ChkValorTitulo->isChecked() ? txtValorTitulo->text() : QString();
    m.tipoVencimento = ChkTipoVencimento->isChecked() ? CmbVCTO->currentText() : QString();
    m.dataVencimento = ChkDataVencimento->isChecked() ? mskVencimento->Text() : QString();
    m.aceite = ChkAceite->isChecked() ? cmbAceite->currentText() : QString();
    m.tipoCobranca = modalidadeEscolhida();
    m.tipoImpressao = impressaoEscolhida();
    // Slots are indexed nn - 1. m.instrucoes becomes true as soon as any instruction is ticked,
    // and `nada` in OKButton_Click relies on it.
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        if (!instrucoes->chkInstrucao(nn)->isChecked())
            continue;
        m.instrucoes = true;
        const InstrucaoNaTela i = instrucoes->instrucao(nn);
        // The days as the entry screen will read them back.
        const std::optional<qint64> prazo = lerPrazo(i.prazo);
        // A prazo that lerPrazo can read is stored as its plain number; one it cannot read is
        // stored as typed.
        m.instrucao[size_t(nn - 1)] = InstrucaoPadrao{i.data, prazo ? QString::number(*prazo) : i.prazo, i.percentual, i.valor};
    }
    if (ChkMsgfrente->isChecked())
        m.mensagemFrente = textoMensagem(txtmensagem_Frente->toPlainText());
    if (ChkMsgverso->isChecked())
        m.mensagemVerso = textoMensagem(txtmensagem_Verso->toPlainText());
    if (chkMsgCedente->isChecked())
        m.mensagemCedente = textoMensagem(txtmensagem_Cedente->toPlainText());
    // Yields the row's item data as an int, or nothing when there is no row or the text is blank.
    // The lists' boxes are not consulted here.
    const auto linha = [](const QComboBox *c) -> std::optional<int> {
        if (c->currentIndex() < 0 || vazio(c->currentText()))
            return std::nullopt;
        return c->itemData(c->currentIndex()).toInt();
    };
    m.bloqueto = linha(CmbBloqueto);
    m.carteira = linha(cmbCarteira);
    m.documento = linha(cmbDocumento);
    return m;
}

void FrmDadosPadrao::OKButton_Click()
{
    // Cleared first so every early return leaves the model marked as not saved; it is set true
    // only after a successful write.
    gbModeloSalvo = false;
    if (!checarCampos())
        return;
    // The due date the instruction dates are compared with: none unless a
    // date of the kind "Data" is typed.
    const QString vencimentoEfetivo = CmbVCTO->currentText().trimmed().toUpper() == u"DATA" && !vazio(mskVencimento->ClipText())
                                          ? mskVencimento->Text()
                                          : QString();
    // Instruction checks see only an effective due date of kind "Data"; otherwise the date
    // comparisons get an empty string.
    if (!checarInstrucoes(vencimentoEfetivo))
        return;
    // Reached only after both checks passed.
    DesmarcaCampoObrigatorio(mskVencimento);
    if (ChkAceite->isChecked() && vazio(cmbAceite->currentText())) {
        recusar(QStringLiteral("Informe o Aceite."), cmbAceite);
        return;
    }
    // An instruction the model file has no lines for would be told as
    // applied and lost: refused by name.
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        QCheckBox *marca = instrucoes->chkInstrucao(nn);
        // Checked after the value checks, so an unstorable instruction is reported only once its
        // fields are valid.
        if (marca->isChecked() && !instrucaoGuardadaNoModelo(nn)) {
            // The number is zero-padded to two digits, so instruction 7 is named "07", followed by
            // the checkbox's trimmed caption.
            recusar(QStringLiteral("A instrução %1 (%2) não fica guardada nos Dados Padrão. Desmarque-a para aplicar.")
                        .arg(nn, 2, 10, QLatin1Char('0'))
                        .arg(marca->text().trimmed()),
                    marca);
            return;
        }
    }
    // Built before `nada` because the instruction flag is read from it.
    const ModeloParaGravar m = modeloDaTela();
    const bool mensagens = ChkMsgfrente->isChecked() || ChkMsgverso->isChecked() || chkMsgCedente->isChecked();
    // Nothing chosen means every box is unticked, no instruction is ticked and no message box is
    // ticked. That case deletes the model instead of writing an empty one.
    const bool nada = !chkBloqueto->isChecked() && !chkDocumento->isChecked() && !chkCarteira->isChecked()
                      && !chkDataEmissao->isChecked() && !ChkValorTitulo->isChecked() && !ChkTipoVencimento->isChecked()
                      && !ChkDataVencimento->isChecked() && !ChkAceite->isChecked() && !m.instrucoes && !mensagens;
    // May be null; the entry screen is told only when it exists.
    TelaTitulo *entrada = telaDeEntrada();
    if (nada) {
        // Any answer but Sim leaves the form open and the model untouched.
        if (plataforma::mensagem(QStringLiteral("Os Dados Padrão serão limpos, confirma ?"), plataforma::Botoes::SimNao,
                                 plataforma::Icone::Pergunta)
            != plataforma::Resposta::Sim)
            return;
        try {
            // A failed delete shows the error and keeps the form open.
            apagarModelo();
        } catch (const Erro &e) {
            plataforma::erro(e.descricao());
            return;
        }
        plataforma::aviso(QStringLiteral("Dados padrão foram limpos com sucesso."));
        // Set before close() so it is already true while the form closes.
        m_fechadoPorComando = true;
        close();
        // true tells the entry screen the model was removed; after a write it is told false.
        if (entrada)
            entrada->modeloAlterado(true);
        return;
    }
    try {
        // A failed write keeps the form open and gbModeloSalvo false; the message names the model
        // file before the error text.
        gravarModelo(m);
    } catch (const Erro &e) {
        plataforma::erro(QStringLiteral("Erro ao gravar o arquivo modelo.fxt.\n\n") + e.descricao());
        return;
    }
    plataforma::aviso(QStringLiteral("Dados apropriados com sucesso."));
    gbModeloSalvo = true;
    m_fechadoPorComando = true;
    close();
    if (entrada)
        entrada->modeloAlterado(false);
}

} // namespace fx::titles
