// The choices of the screen that makes titles from a remittance file as the
// user makes them: the modality and printing-party options, the cascade of
// lists, the due-date kind, the seu número positions, the value, the dates,
// the drawer and the instruction parameters, each with its key filter, its
// selection on entry, its automatic advance and its leave check.

#include "titles/reuse/frmreaproveitaremessa.h"

#include "core/bibliotecas/bancarias.h"
#include "core/procedimentos/camposcomuns.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/base/campostitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/reuse/camposreaproveita.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles::reaproveita {
namespace {

// Every typed key dropped: the value is chosen from the list.
void FiltroTeclaLista(int &KeyAscii) { KeyAscii = 0; }

// The system's colour of disabled text.
QColor corTextoCinza() { return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText); }

} // namespace

// --- modality and printing party -----------------------------------------------------------------

void FrmReaproveitaRemessa::montarBloquetosDasOpcoes() { BprMontaBloquetos(m_tipoCobranca, m_respImpressao); }

// Picking cobrança stores "C" as the modality, rebuilds the bloqueto list for it and the printing
// party held now, and gives back the client printing option that desconto takes away.
void FrmReaproveitaRemessa::OptCobranca_Click()
{
    m_tipoCobranca = QStringLiteral("C");
    montarBloquetosDasOpcoes();
    OptImprimeCliente->setEnabled(true);
}

// Picking desconto stores "D" and rebuilds the bloqueto list with the printing party held at this
// moment, before the bank option is ticked below.
void FrmReaproveitaRemessa::optDesconto_Click()
{
    m_tipoCobranca = QStringLiteral("D");
    montarBloquetosDasOpcoes();
    // A desconto title is always printed by the bank.
    optImprimeBanco->setChecked(true);
    OptImprimeCliente->setEnabled(false);
}

// Each printing-party option stores its letter ("B" bank, "C" client) and rebuilds the bloqueto
// list with the modality already held.
void FrmReaproveitaRemessa::optImprimeBanco_Click()
{
    m_respImpressao = QStringLiteral("B");
    montarBloquetosDasOpcoes();
}

void FrmReaproveitaRemessa::OptImprimeCliente_Click()
{
    m_respImpressao = QStringLiteral("C");
    montarBloquetosDasOpcoes();
}

// --- the lists ------------------------------------------------------------------------------------

void FrmReaproveitaRemessa::CmbBloqueto_Click()
{
    // A click that leaves the list empty, or a text that matches no bloqueto record, changes
    // nothing further.
    const RegistroBloqueto *b = bloquetoEscolhido();
    if (vazio(CmbBloqueto->currentText()) || !b)
        return;
    // Each message place pairs the bloqueto's indicator with its tick box and its selection
    // button; the indicator is bound by reference to the record b, which stays valid through the
    // loop.
    const struct {
        const QString &indicador;
        QCheckBox *marca;
        QPushButton *botao;
    } lugares[] = {{b->indMsgFrente, ChkMsgfrente, cmdSelMensagemFrente},
                   {b->indMsgVerso, ChkMsgverso, CmdMsgVerso},
                   {b->indMsgCedente, chkMsgCedente, cmdmsgcedente}};
    // An indicator of "S" only opens the button and keeps the tick as it was; any other value
    // unticks the place and closes its button, so a bloqueto without that message can never carry
    // one.
    for (const auto &l : lugares) {
        if (l.indicador == QLatin1String("S")) {
            l.botao->setEnabled(true);
        } else {
            l.marca->setChecked(false);
            l.botao->setEnabled(false);
        }
    }
    // The carteira and document lists are rebuilt after every bloqueto change, so a new bloqueto
    // always refreshes both.
    BprMontaCarteiras();
    BprMontaDocumentos();
}

// A carteira click only reapplies the interest lock; the multa percentages are recalculated by the
// carteira's leave check instead.
void FrmReaproveitaRemessa::cmbCarteira_Click() { aplicarTravaJuros(); }

// As with the bloqueto, an empty text or a text matching no document record stops here.
void FrmReaproveitaRemessa::cmbDocumento_Click()
{
    const RegistroDocumento *d = documentoEscolhido();
    if (vazio(cmbDocumento->currentText()) || !d)
        return;
    // The document's leave check runs for its marks only: its cancel flag is thrown away, so a
    // click never keeps the focus.
    bool ignorado = false;
    cmbDocumento_Validate(ignorado);
    // The drawer and the cedente message exclude each other: a document with a drawer closes and
    // clears the cedente message and opens the drawer frame, and any other document does the
    // reverse.
    if (d->comSacador()) {
        cmdmsgcedente->setEnabled(false);
        chkMsgCedente->setChecked(false);
        txtmensagem_Cedente->clear();
        HabilitaSacador(true);
        sacador->nome->setEnabled(true);
    } else {
        cmdmsgcedente->setEnabled(true);
        HabilitaSacador(false);
        sacador->nome->setEnabled(false);
    }
}

// Only the "DATA" kind is handled here: it empties the presentation and à vista masks and opens
// the due date field.
void FrmReaproveitaRemessa::CmbVCTO_Click()
{
    if (CmbVCTO->currentText().trimmed().toUpper() == QLatin1String("DATA")) {
        mskVencimento_APRESENTACAO->setClipText(QString());
        mskVencimento_AVISTA->setClipText(QString());
        mskVencimento->setEnabled(true);
        // While the screen is still loading, the focus is not moved, so a click made by the load
        // does not pull the cursor.
        if (!m_carregando)
            TentaFoco(mskVencimento);
    }
    // The list's background goes back to the window colour on every click, whatever kind was
    // picked.
    definirCorFundo(CmbVCTO, corFundoJanela());
}

// The instruction date checks measure against this value, e.g. kind "Data" with a typed date gives
// the formatted text, while any other kind, or a date field with no digits, gives an empty string.
QString FrmReaproveitaRemessa::vencimentoReferencia() const
{
    if (CmbVCTO->currentText().trimmed().toUpper() != QLatin1String("DATA") || mskVencimento->ClipText().isEmpty())
        return QString();
    return mskVencimento->Text();
}

// --- seu número positions -------------------------------------------------------------------------

int FrmReaproveitaRemessa::ContaMarca() const
{
    // Index 0 of the position arrays is never used; positions run from 1 to Posicoes, so the count
    // is between 0 and 10.
    int marcadas = 0;
    for (int n = 1; n <= Posicoes; ++n)
        if (chkNN[n]->isChecked())
            ++marcadas;
    return marcadas;
}

// Every label is repainted, not only the one that had the focus, so there is no need to remember
// which label was highlighted before.
void FrmReaproveitaRemessa::BprEscondeLBLs(const QColor &cor)
{
    for (int n = 1; n <= Posicoes; ++n)
        pintarRotulo(lblnn[n], cor, false);
}

// Unticking only closes the position's box and keeps its text; ticking clears the box first, so a
// character from an earlier tick is never carried over.
void FrmReaproveitaRemessa::chkNN_Click(int n)
{
    if (!chkNN[n]->isChecked()) {
        TxtNN[n]->setEnabled(false);
        return;
    }
    // The count already includes the box just ticked, e.g. with positions 3 and 7 ticked, ticking
    // 5 gives 3 and is refused, while a second tick gives 2 and is accepted.
    if (ContaMarca() > 2) {
        plataforma::mensagem(MensagemSeuNumero, plataforma::Botoes::Ok, plataforma::Icone::Informacao);
        // Unticking runs this handler again, which disables the box.
        chkNN[n]->setChecked(false);
        return;
    }
    TxtNN[n]->clear();
    TxtNN[n]->setEnabled(true);
    TentaFoco(TxtNN[n]);
}

// --- the wiring ------------------------------------------------------------------------------------

void FrmReaproveitaRemessa::ligarCampos()
{
    // The wiring is split by area; each part only connects signals, so the order of these calls
    // does not matter to their effects.
    ligarTeclasCampos();
    ligarCamposListas();
    ligarCamposPosicoes();
    ligarCamposDatas();
    ligarCampoValor();
    ligarCamposSacador();
    ligarCamposInstrucoes();
}

// The key filters of the fields (Enter always reaches the window's default
// button) and the whole text selected on entry.
void FrmReaproveitaRemessa::ligarTeclasCampos()
{
    // Every key filter is wrapped so that Enter passes through untouched, whatever the field's own
    // filter drops.
    const auto filtro = [](QWidget *campo, FiltroTecla f) { instalarFiltroTecla(campo, filtroComEnter(std::move(f))); };
    // The four lists accept no typing at all, so their text can only be a row picked from the list
    // or the text placed by the program.
    for (QComboBox *c : {CmbBloqueto, cmbCarteira, cmbDocumento, CmbVCTO})
        filtro(c, FiltroTeclaLista);
    filtro(txtValor, FiltroTeclaValor);
    for (QLineEdit *t : {instrucoes->txtValor_instr01, instrucoes->txtValor_instr02, instrucoes->txtPerc_Instr03,
                         instrucoes->txtPerc_instr07, instrucoes->txtperc_instr10, instrucoes->txtPrazo_instr11,
                         instrucoes->txtPrazo_instr12, instrucoes->txtPrazo_instr15, instrucoes->txtPrazo_instr16})
        filtro(t, FiltroTeclaValor);
    // The multa percentage gets a filter built for its own field, unlike the other instruction
    // numbers, which share the value filter.
    filtro(instrucoes->txtPerc_instr12, filtroPercentual(instrucoes->txtPerc_instr12));

    // The value field is not in this list; its own focus handler removes the points and then
    // selects its text.
    for (QWidget *w : std::initializer_list<QWidget *>{
             CmbBloqueto, cmbCarteira, mskdataEmissao, mskVencimento, instrucoes->txtValor_instr01, instrucoes->txtValor_instr02,
             instrucoes->txtPerc_Instr03, instrucoes->txtPerc_instr07, instrucoes->txtperc_instr10, instrucoes->txtValor_instr03,
             instrucoes->txtValor_instr04, instrucoes->txtValor_instr05, instrucoes->txtValor_instr06,
             instrucoes->txtValor_instr07, instrucoes->txtPrazo_instr12, instrucoes->txtPrazo_instr15,
             instrucoes->txtPrazo_instr16, instrucoes->txtPerc_instr12})
        selecionarAoEntrar(w);
}

// The lists: their leave checks, and a text that is no row told on leaving.
void FrmReaproveitaRemessa::ligarCamposListas()
{
    // The bloqueto's mark is cleared only when the list check accepts the text; on a refusal,
    // checarLista sets the cancel flag.
    ligarCheck(
        CmbBloqueto,
        [this](bool &c) {
            if (checarLista(CmbBloqueto, QStringLiteral("Informe o Bloqueto"), c))
                DesmarcaCampoObrigatorio(CmbBloqueto);
        },
        false);
    ligarCheck(
        cmbCarteira,
        [this](bool &c) {
            // An empty carteira in a closed list is not an error, because there is nothing to
            // choose; any other carteira must pass the list check or the rest is skipped.
            const bool vaziaDesabilitada = vazio(cmbCarteira->currentText()) && !cmbCarteira->isEnabled();
            if (!vaziaDesabilitada && !checarLista(cmbCarteira, QStringLiteral("Informe a carteira"), c))
                return;
            // A filled multa percentage of instruction 12 or 13 is rewritten for the chosen
            // carteira's remittance code, so a change of carteira updates values that were typed
            // earlier.
            if (const RegistroCarteira *cart = carteiraEscolhida())
                for (QLineEdit *p : {instrucoes->txtPerc_instr12, instrucoes->txtPerc_instr13})
                    if (!vazio(p->text()))
                        escreverCampo(p, percentualMultaDaCarteira(p->text(), cart->codRemessa));
            aplicarTravaJuros();
            DesmarcaCampoObrigatorio(cmbCarteira);
        },
        false);
    ligarCheck(
        cmbDocumento, [this](bool &c) { cmbDocumento_Validate(c); }, false);
    ligarCheck(
        CmbVCTO,
        [this](bool &c) {
            // An empty kind is marked and closes the due date field but does not hold the focus; a
            // text that matches no row is refused and keeps the focus.
            const QString texto = CmbVCTO->currentText();
            if (vazio(texto)) {
                MarcaCampoObrigatorio(CmbVCTO, QStringLiteral("Informe o vencimento"));
                mskVencimento->setEnabled(false);
                return;
            }
            if (CmbVCTO->findText(texto) < 0) {
                plataforma::mensagem(MensagemOpcaoValida, plataforma::Botoes::Ok, plataforma::Icone::Informacao);
                c = true;
                return;
            }
            mskVencimento->setEnabled(true);
            // Only "DATA" clears the other two due-date masks; the date field is opened for every
            // valid kind.
            if (texto.trimmed().toUpper() == QLatin1String("DATA")) {
                mskVencimento_APRESENTACAO->setClipText(QString());
                mskVencimento_AVISTA->setClipText(QString());
            }
            DesmarcaCampoObrigatorio(CmbVCTO);
        },
        false);
}

// The seu número positions: a position's label stands out while its box
// has the focus; its character is marked while empty.
void FrmReaproveitaRemessa::ligarCamposPosicoes()
{
    // A position's label is bold and black only while its tick box has the focus; on entry and on
    // leaving, all ten go back to the disabled grey.
    for (int n = 1; n <= Posicoes; ++n) {
        connect(eventos(chkNN[n]), &EventosCampo::GotFocus, this, [this, n] {
            BprEscondeLBLs(corTextoCinza());
            pintarRotulo(lblnn[n], Qt::black, true);
        });
        connect(eventos(chkNN[n]), &EventosCampo::LostFocus, this, [this] { BprEscondeLBLs(corTextoCinza()); });
        QLineEdit *caixa = TxtNN[n];
        const QString dica = QStringLiteral("Informe a posição %1 do Nosso Número").arg(n);
        // A ticked position's box is only marked while it is empty and never holds the focus; the
        // whole check refuses it later.
        ligarCheck(
            caixa,
            [caixa, dica](bool &) {
                if (vazio(caixa->text()))
                    MarcaCampoObrigatorio(caixa, dica);
                else
                    DesmarcaCampoObrigatorio(caixa);
            },
            false);
    }
}

// The issue and due dates.
void FrmReaproveitaRemessa::ligarCamposDatas()
{
    // Eight digits in the clip text is a full ddmmaaaa date, so the cursor moves on to the
    // due-date kind by itself.
    ligarCheckDataEmissao();
    connect(mskdataEmissao, &MaskField::Change, this, [this] {
        if (mskdataEmissao->ClipText().size() == 8)
            TentaFoco(CmbVCTO);
    });
    ligarCheck(
        mskVencimento,
        [this](bool &c) {
            // The due date is checked against the issue date and today, both taken as clip digits
            // and as formatted text.
            titles::ResultadoCampo r = checarVencimento(mskVencimento->ClipText(), mskVencimento->Text(),
                                                        mskdataEmissao->ClipText(), mskdataEmissao->Text(), Data::hoje());
            // A valid due date is unmarked here even before the emission
            // date is typed (the entry screen leaves its mark then).
            if (r.aceito() && r.marca == titles::ResultadoCampo::Marca::Manter)
                r.marca = titles::ResultadoCampo::Marca::Limpar;
            aplicarResultado(mskVencimento, r, c);
        },
        true);
    // A complete due date moves on to the drawer's inscription when the drawer frame is open, and
    // otherwise straight to "Gravar Títulos".
    connect(mskVencimento, &MaskField::Change, this, [this] {
        if (mskVencimento->ClipText().size() == 8) {
            if (sacador->inscricao->isEnabled())
                TentaFoco(sacador->inscricao);
            else
                TentaFoco(CmdConfirma);
        }
    });
}

// The value every title shares (empty: each keeps its record's).
void FrmReaproveitaRemessa::ligarCampoValor()
{
    // On entry the shown value loses its thousands points, e.g. "1.234,56" becomes "1234,56", so
    // it can be edited as it was typed.
    connect(eventos(txtValor), &EventosCampo::GotFocus, this, [this] {
        // The points go before the limit: a shorter limit would cut the
        // shown text (17 characters at most) and with it the decimals.
        escreverCampo(txtValor, txtValor->text().remove(u'.'));
        txtValor->setMaxLength(14);
        SelecionaTextoAoEntrar(txtValor);
    });
    // A change made while ChvFormatandoValor is set is not reworked and does not move the cursor.
    connect(txtValor, &QLineEdit::textChanged, this, [this] {
        if (ChvFormatandoValor)
            return;
        // When the typing rule returns a new text, that text replaces the typed one and the cursor
        // moves to the issue date; a text that is already complete moves on without being
        // rewritten.
        if (const std::optional<QString> novo = valorReaproveitaAoDigitar(txtValor->text())) {
            escreverCampo(txtValor, *novo);
            TentaFoco(mskdataEmissao);
        } else if (valorReaproveitaCompleto(txtValor->text())) {
            TentaFoco(mskdataEmissao);
        }
    });
    ligarCheck(
        txtValor, [this](bool &c) { aplicarResultado(txtValor, checarValorReaproveita(txtValor->text()), c); }, false);
    // An empty value stays empty, so each title keeps its record's value; a filled one gets back
    // its 17-character limit and the thousands-and-two-decimals form.
    connect(eventos(txtValor), &EventosCampo::LostFocus, this, [this] {
        if (vazio(txtValor->text()))
            return;
        txtValor->setMaxLength(17);
        escreverCampo(txtValor, formatarTexto(txtValor->text(), u"##,###,##0.00"));
    });
}

// The drawer: its inscription checked when left, its name marked when empty.
void FrmReaproveitaRemessa::ligarCamposSacador()
{
    ligarCheck(
        sacador->inscricao,
        [this](bool &c) {
            // An empty inscription is only marked and lets the focus leave; the whole check
            // decides whether the document requires a drawer.
            const QString clip = sacador->inscricao->ClipText();
            if (vazio(clip)) {
                MarcaCampoObrigatorio(sacador->inscricao, QStringLiteral("Informe a inscrição do sacador"));
                return;
            }
            // The digits are validated from a copy because both validators take their arguments by
            // reference; a nonzero return means the number is refused.
            QString digitos = clip;
            QString dv = QStringLiteral("  ");
            QString mensagem;
            if (sacador->cnpj->isChecked() && BprValidaCnpj(digitos) != 0)
                mensagem = QStringLiteral("CNPJ Inválido");
            else if (sacador->cpf->isChecked() && BprValidaCpf(digitos, dv) != 0)
                mensagem = QStringLiteral("CPF Inválido");
            // On a refusal, the focus is sent back, leaving is cancelled and the whole text is
            // selected, so the next key replaces it.
            if (!mensagem.isEmpty()) {
                plataforma::mensagem(mensagem, plataforma::Botoes::Ok, plataforma::Icone::Informacao, TituloAviso);
                TentaFoco(sacador->inscricao);
                c = true;
                SelecionaTextoAoEntrar(sacador->inscricao);
                return;
            }
            DesmarcaCampoObrigatorio(sacador->inscricao);
        },
        false);
    // The name is only marked when empty; the result is ignored and leaving is never held.
    ligarCheck(
        sacador->nome, [this](bool &) { (void)marcarSeVazio(sacador->nome, QStringLiteral("Informe o nome do sacador")); },
        false);
}

// The instruction fields: dates, values, percentages and terms.
void FrmReaproveitaRemessa::ligarCamposInstrucoes()
{
    // Each instruction field is checked only against its own rule: dates against the reference due
    // date and today, and values against the value typed for every title, which may be empty.
    ligarChecksInstrucao<MaskField>(
        {{2, instrucoes->mskData_instr02}, {3, instrucoes->MSKDATA_INSTR_03}}, [this](int nn, MaskField *campo) {
            return checarDataInstrucaoReaproveita(nn, campo->ClipText(), campo->Text(), vencimentoReferencia(), Data::hoje());
        });
    ligarChecksInstrucao<QLineEdit>(
        {{1, instrucoes->txtValor_instr01},
         {2, instrucoes->txtValor_instr02},
         {3, instrucoes->txtValor_instr03},
         {4, instrucoes->txtValor_instr04},
         {5, instrucoes->txtValor_instr05},
         {6, instrucoes->txtValor_instr06},
         {7, instrucoes->txtValor_instr07}},
        [this](int nn, QLineEdit *campo) { return checarValorInstrucaoReaproveita(nn, campo->text(), txtValor->text()); });
    ligarChecksInstrucao<QLineEdit>({{3, instrucoes->txtPerc_Instr03},
                                     {7, instrucoes->txtPerc_instr07},
                                     {10, instrucoes->txtperc_instr10},
                                     {12, instrucoes->txtPerc_instr12}},
                                    [](int nn, QLineEdit *campo) { return checarPercentualReaproveita(nn, campo->text()); });
    ligarChecksInstrucao<QLineEdit>({{11, instrucoes->txtPrazo_instr11},
                                     {12, instrucoes->txtPrazo_instr12},
                                     {15, instrucoes->txtPrazo_instr15},
                                     {16, instrucoes->txtPrazo_instr16}},
                                    [](int nn, QLineEdit *campo) { return checarPrazoReaproveita(nn, campo->text()); });
}

// --- the drawer kind -------------------------------------------------------------------------------

void FrmReaproveitaRemessa::optCnpjSacador_Click()
{
    // The name limits set here, 17 for a company and 20 for a person, are the same limits the
    // whole check enforces on the name.
    sacador->inscricao->setMask(MascarasPadrao::Cnpj);
    limitarDigitacao(sacador->nome, 17);
}

void FrmReaproveitaRemessa::optCPFSacador_Click()
{
    sacador->inscricao->setMask(MascarasPadrao::Cpf);
    limitarDigitacao(sacador->nome, 20);
}

// --- the instruction boxes ------------------------------------------------------------------------

void FrmReaproveitaRemessa::chkInstrucao_Click(int nn) { instrucoes->seguirCaixa(nn); }

} // namespace fx::titles::reaproveita
