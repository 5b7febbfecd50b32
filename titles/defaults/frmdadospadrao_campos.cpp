// The defaults editor's fields and lists: their key filters and leave
// checks, and what choosing an option, a list row or an enabling box does
// to the screen.

#include "titles/defaults/frmdadospadrao.h"

#include "core/bibliotecas/bancarias.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/combodigitacao.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/base/campostitulo.h"
#include "titles/base/modelotitulo.h"
#include "titles/base/numerostitulo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles {
namespace {

// The leave check of an instruction date. The discount date of 02 later
// than the due date is refused in this editor's own words, without the
// date; everything else as the title screens check it.
ResultadoCampo checarDataInstrucaoPadrao(int nn, const QString &clip, const QString &texto, const QString &vencimento, Data hoje)
{
    if (nn == 2 && !vazio(clip) && !vazio(vencimento) && aaaammdd(texto) > aaaammdd(vencimento) && Bancos::dataValida(clip))
        return campoRecusado(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento "));
    return checarDataInstrucao(nn, clip, texto, vencimento, hoje);
}

// Every typed key dropped: the value is chosen from the list.
void teclaDaListaPadrao(int &KeyAscii) { KeyAscii = 0; }

// The aceite: "s" or "S" chooses "S", "n" or "N" chooses "N" (the key
// itself typing nothing); Backspace and the copy key pass, nothing else.
FiltroTecla teclaAceitePadrao(QComboBox *aceite)
{
    return [aceite](int &KeyAscii) {
        const int k = maiusculaAnsi(KeyAscii);
        if (k == 'S' || k == 'N') {
            aceite->setCurrentIndex(aceite->findText(QString(QChar(k))));
            KeyAscii = 0;
        } else if (KeyAscii != teclas::Backspace && KeyAscii != 3) {
            KeyAscii = 0;
        }
    };
}

// Whether the list's text is its chosen row's.
bool textoDaLinha(const QComboBox *c) { return c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == c->currentText(); }

} // namespace

// The leave checks of the fields, the entry screen's rules and wording.
void FrmDadosPadrao::ligarCampos()
{
    // Key filters; Enter always reaches "Aplicar".
    const auto filtro = [](QWidget *campo, FiltroTecla f) { instalarFiltroTecla(campo, filtroComEnter(std::move(f))); };
    // The instruction fields take any character up to their length.
    for (QComboBox *c : {CmbBloqueto, cmbCarteira, cmbDocumento, CmbVCTO})
        filtro(c, teclaDaListaPadrao);
    filtro(cmbAceite, teclaAceitePadrao(cmbAceite));
    filtro(txtValorTitulo, FiltroTeclaValor);

    // The code-table lists: type-ahead on what reaches them (a paste), the
    // whole text chosen on entry, a text that is no row told on leaving.
    for (QComboBox *c : {CmbBloqueto, cmbCarteira, cmbDocumento}) {
        connect(c, &QComboBox::editTextChanged, this, [c] { BprAutoCompletaCombo(c); });
        selecionarAoEntrar(c);
        avisarForaDaListaAoSair(c);
    }
    ligarCheck(
        CmbBloqueto, [this](bool &c) { CmbBloqueto_Validate(c); }, false);
    ligarCheck(
        cmbCarteira, [this](bool &c) { cmbCarteira_Validate(c); }, false);
    ligarCheck(
        cmbDocumento, [this](bool &c) { cmbDocumento_Validate(c); }, false);
    ligarCheck(
        CmbVCTO, [this](bool &c) { CmbVCTO_Validate(c); }, false);
    ligarCheck(
        cmbAceite, [this](bool &c) { cmbAceite_Validate(c); }, false);

    // Eight digits of a date move on.
    selecionarAoEntrar(mskdataEmissao);
    connect(mskdataEmissao, &MaskField::Change, this, [this] {
        if (mskdataEmissao->ClipText().size() == 8)
            TentaFoco(ChkValorTitulo);
    });
    connect(mskVencimento, &MaskField::Change, this, [this] {
        if (mskVencimento->ClipText().size() == 8)
            TentaFoco(ChkAceite);
    });
    // The value: typed without points, shown with them once left; 13 digits
    // typed without a comma are read as 11 and 2 decimals.
    ligarDigitacaoValorTitulo();
    connect(eventos(txtValorTitulo), &EventosCampo::LostFocus, this, [this] { formatarValorTituloAoSair(); });

    ligarCheckDataEmissao();
    // Checked again once left; the missing kind is told only once.
    ligarCheck(
        mskVencimento, [this](bool &c) { mskVencimento_Validate(c, true); }, false);
    connect(eventos(mskVencimento), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        protegido(QString(), [&] { mskVencimento_Validate(ignorado, false); });
    });
    ligarCheck(
        txtValorTitulo,
        [this](bool &c) {
            // A zero value is refused here whatever the bloqueto.
            ResultadoCampo r = checarValorTitulo(txtValorTitulo->text(), true, QStringLiteral("S01"));
            if (r.aceito() && r.texto) {
                const std::optional<NumeroTexto> v = lerNumero(*r.texto);
                if (v && v->zero()) {
                    r.mensagem = QStringLiteral("O valor do título deve ser maior do que zero");
                    r.recusa = true;
                    r.foco = true;
                    r.seleciona = true;
                }
            }
            txtValorTitulo->setMaxLength(17);
            aplicarResultado(txtValorTitulo, r, c);
        },
        false);

    ligarChecksInstrucao(instrucoes->campos<MaskField>(ParteInstrucao::Data), [this](int nn, MaskField *campo) {
        // A blank date is for "Aplicar" to refuse.
        if (vazio(campo->ClipText()))
            return ResultadoCampo{};
        const QString venc = CmbVCTO->currentText().trimmed().toUpper() == u"DATA" && !mskVencimento->ClipText().isEmpty()
                                 ? mskVencimento->Text()
                                 : QString();
        return checarDataInstrucaoPadrao(nn, campo->ClipText(), campo->Text(), venc, Data::hoje());
    });
    // The abatement (01) has its own check, below.
    QList<std::pair<int, QLineEdit *>> valores = instrucoes->campos(ParteInstrucao::Valor);
    valores.removeIf([](const std::pair<int, QLineEdit *> &v) { return v.first == 1; });
    ligarChecksInstrucao(valores, [this](int nn, QLineEdit *campo) {
        return checarValorInstrucao(nn, campo->text(), ChkValorTitulo->isChecked() ? txtValorTitulo->text() : QString());
    });
    ligarCheck(
        instrucoes->txtValor_instr01,
        [this](bool &c) {
            aplicarResultado(instrucoes->txtValor_instr01,
                             checarAbatimento(instrucoes->txtValor_instr01->text(),
                                              ChkValorTitulo->isChecked() ? txtValorTitulo->text() : QString()),
                             c);
        },
        false);
    ligarChecksInstrucao(instrucoes->campos(ParteInstrucao::Percentual),
                         [](int nn, QLineEdit *campo) { return checarPercentualInstrucao(nn, campo->text()); });
    ligarChecksInstrucao(instrucoes->campos(ParteInstrucao::Prazo),
                         [](int nn, QLineEdit *campo) { return checarPrazoInstrucao(nn, campo->text()); });
}

void FrmDadosPadrao::seguirCaixa(QCheckBox *chk, QComboBox *lista)
{
    lista->setEnabled(chk->isChecked() && lista->count() > 0);
    if (!chk->isChecked() && lista->currentIndex() >= 0) {
        lista->setCurrentIndex(-1);
        lista->setEditText(QString());
    }
}

void FrmDadosPadrao::depoisDeMontar(QCheckBox *chk, QComboBox *lista)
{
    if (m_listasMarcam && lista->count() > 0) {
        chk->setChecked(true);
        lista->setEnabled(true);
        return;
    }
    seguirCaixa(chk, lista);
}

void FrmDadosPadrao::mskVencimento_Validate(bool &Cancel, bool avisarTipoVazio)
{
    if (vazio(CmbVCTO->currentText())) {
        if (avisarTipoVazio)
            plataforma::aviso(QStringLiteral("Informe tipo de vencimento"));
        MarcaCampoObrigatorio(CmbVCTO, QStringLiteral("Informe tipo de vencimento"));
        return;
    }
    if (CmbVCTO->currentText().trimmed().toUpper() != u"DATA")
        return;
    aplicarResultado(mskVencimento,
                     checarVencimento(mskVencimento->ClipText(), mskVencimento->Text(), mskdataEmissao->ClipText(),
                                      mskdataEmissao->Text(), Data::hoje()),
                     Cancel);
}

void FrmDadosPadrao::CmbBloqueto_Validate(bool &Cancel)
{
    if (checarLista(CmbBloqueto, QStringLiteral("Informe o Bloqueto"), Cancel))
        DesmarcaCampoObrigatorio(CmbBloqueto);
}

void FrmDadosPadrao::cmbCarteira_Validate(bool &Cancel)
{
    // An empty list is marked only while it can be chosen from.
    const bool vaziaHabilitada = vazio(cmbCarteira->currentText()) && cmbCarteira->isEnabled();
    if (vaziaHabilitada) {
        MarcaCampoObrigatorio(cmbCarteira, QStringLiteral("Informe a carteira"));
        return;
    }
    if (!vazio(cmbCarteira->currentText()) && !textoDaLinha(cmbCarteira)) {
        checarLista(cmbCarteira, QString(), Cancel);
        return;
    }
    // The fine percentages in the carteira's format; the interest
    // instructions locked for the species without interest.
    if (const RegistroCarteira *c = carteiraEscolhida(); c && !vazio(cmbCarteira->currentText()))
        for (QLineEdit *perc : {instrucoes->txtPerc_instr12, instrucoes->txtPerc_instr13})
            escreverCampo(perc, percentualMultaDaCarteira(perc->text(), c->codRemessa));
    aplicarTravaJuros();
    DesmarcaCampoObrigatorio(cmbCarteira);
}

void FrmDadosPadrao::CmbVCTO_Validate(bool &Cancel)
{
    if (vazio(CmbVCTO->currentText())) {
        MarcaCampoObrigatorio(CmbVCTO, QStringLiteral("Informe o tipo de vencimento"));
        ChkDataVencimento->setChecked(false);
        ChkDataVencimento->setEnabled(false);
        return;
    }
    if (!textoDaLinha(CmbVCTO)) {
        plataforma::aviso(MensagemOpcaoValida);
        Cancel = true;
        return;
    }
    if (CmbVCTO->currentText().trimmed().toUpper() == u"DATA") {
        mskVencimento->setEnabled(true);
        ChkDataVencimento->setEnabled(true);
    }
    DesmarcaCampoObrigatorio(CmbVCTO);
}

void FrmDadosPadrao::cmbAceite_Validate(bool &Cancel)
{
    if (vazio(cmbAceite->currentText())) {
        MarcaCampoObrigatorio(cmbAceite, QStringLiteral("Informe o aceite"));
        return;
    }
    if (!textoDaLinha(cmbAceite)) {
        plataforma::aviso(QStringLiteral("Informe uma opção da lista"));
        Cancel = true;
        return;
    }
    DesmarcaCampoObrigatorio(cmbAceite);
}

void FrmDadosPadrao::cmbAceite_Click()
{
    bool ignorado = false;
    cmbAceite_Validate(ignorado);
}

void FrmDadosPadrao::CmbBloqueto_Click()
{
    const RegistroBloqueto *b = bloquetoEscolhido();
    if (!b)
        return;
    for (auto [indicador, chk, botao] :
         {std::tuple{b->indMsgFrente, ChkMsgfrente, cmdSelMensagemFrente}, std::tuple{b->indMsgVerso, ChkMsgverso, CmdMsgVerso},
          std::tuple{b->indMsgCedente, chkMsgCedente, cmdmsgcedente}}) {
        const bool aceita = indicador.trimmed().toUpper() == u"S";
        botao->setEnabled(aceita);
        if (!aceita)
            chk->setChecked(false);
    }
    BprMontaCarteiras();
    depoisDeMontar(chkCarteira, cmbCarteira);
    BprMontaDocumentos();
    depoisDeMontar(chkDocumento, cmbDocumento);
    bool ignorado = false;
    CmbBloqueto_Validate(ignorado);
}

void FrmDadosPadrao::cmbCarteira_Click()
{
    bool ignorado = false;
    cmbCarteira_Validate(ignorado);
}

void FrmDadosPadrao::cmbDocumento_Click()
{
    if (vazio(cmbDocumento->currentText()))
        return;
    bool ignorado = false;
    cmbDocumento_Validate(ignorado);
    const RegistroDocumento *d = documentoEscolhido();
    if (!d)
        return;
    // A document that takes a drawer has no beneficiary message.
    if (QString::number(d->numeroDocumento).startsWith(u'5')) {
        cmdmsgcedente->setEnabled(false);
        definirMensagem(QStringLiteral("B"), QString());
    } else {
        cmdmsgcedente->setEnabled(true);
    }
}

void FrmDadosPadrao::CmbVCTO_Click()
{
    // An emptied kind takes the due date with it.
    if (vazio(CmbVCTO->currentText())) {
        mskVencimento->setClipText(QString());
        mskVencimento->setEnabled(false);
        ChkDataVencimento->setChecked(false);
        ChkDataVencimento->setEnabled(false);
        return;
    }
    bool recusou = false;
    CmbVCTO_Validate(recusou);
    if (!textoDaLinha(CmbVCTO))
        return;
    if (CmbVCTO->currentText().trimmed().toUpper() == u"DATA") {
        mskVencimento->setEnabled(true);
        ChkDataVencimento->setChecked(true);
        ChkDataVencimento->setEnabled(true);
    }
}

void FrmDadosPadrao::opcaoModalidade(const QString &letra)
{
    gsTipoCobranca = letra;
    for (QComboBox *c : {cmbCarteira, cmbDocumento}) {
        c->clear();
        c->setEnabled(false);
    }
    colCmbCarteira.clear();
    colCmbDocumento.clear();
    if (letra == u"D") {
        optImprimeBanco->setChecked(true);
        OptImprimeCliente->setEnabled(false);
    } else {
        OptImprimeCliente->setEnabled(true);
    }
    BprMontaBloquetos(gsTipoCobranca, impressaoEscolhida().isEmpty() ? gsRespImpressao : impressaoEscolhida());
    depoisDeMontar(chkBloqueto, CmbBloqueto);
    BprLimpaInstrucoes();
    // Back to "Cobrança", the front message can be chosen again whatever
    // the bloqueto refilled said.
    if (letra == u"C")
        cmdSelMensagemFrente->setEnabled(true);
}

void FrmDadosPadrao::opcaoImpressao(const QString &letra)
{
    gsRespImpressao = letra;
    for (QComboBox *c : {cmbCarteira, cmbDocumento}) {
        c->clear();
        c->setEnabled(false);
    }
    colCmbCarteira.clear();
    colCmbDocumento.clear();
    BprMontaBloquetos(modalidadeEscolhida().isEmpty() ? gsTipoCobranca : modalidadeEscolhida(), letra);
    depoisDeMontar(chkBloqueto, CmbBloqueto);
    // The beneficiary prints: the bloqueto is the next thing to choose.
    if (letra == u"C" && vazio(CmbBloqueto->currentText()))
        TentaFoco(CmbBloqueto);
}

} // namespace fx::titles
