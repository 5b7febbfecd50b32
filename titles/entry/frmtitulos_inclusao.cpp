/*
 * Builds and runs the title-entry window. The constructor lays out the controls, connects each
 * option, list and field to its handler, and sets the tab order. It then runs Form_Load, which
 * fills the bloqueto, carteira, document and beneficiary lists and offers the model defaults.
 * m_carregando stays true until all of that has run. Window events send activation to
 * Form_Activate, Enter to the focused button or Salvar, and closing to Form_Unload. The enabling
 * and clearing procedures reset the parcel and title fields between titles.
 */
#include "titles/entry/frmtitulos_inclusao.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "core/widgets/nomeado.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/posicionainstrucoes.h"
#include "shell/principal.h"
#include "shell/twips.h"
#include "titles/base/fototela.h"
#include "titles/base/modelotitulo.h"
#include "titles/entry/telas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValidator>

namespace fx::titles {
// The order matters. ligarHandlers needs the widgets that montarTela made, and Form_Load makes
// choices that reach the handlers just connected. m_carregando is cleared only afterwards, so any
// handler run during loading sees it true.
FrmTitulos_inclusao::FrmTitulos_inclusao(QWidget *pai)
    : TelaTitulo(pai)
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Inclusão de Títulos"));
    montarTela();
    ligarHandlers();
    ligarCampos();
    ordenarTabulacao();
    Form_Load();
    m_carregando = false;
}

FrmTitulos_inclusao::~FrmTitulos_inclusao() = default;

// --- the window ----------------------------------------------------------------------------------

void FrmTitulos_inclusao::montarTela()
{
    // The modality, printing, nosso número and list groups are built first; the layout further
    // down places them.
    QGroupBox *modalidade = montarModalidade();
    QGroupBox *impressao = montarImpressao();
    QGroupBox *nosso = montarNossoNumero();
    QGroupBox *listas = montarListas();

    Frame2 = nomeado(new QGroupBox(QStringLiteral("Título"), this), "Frame2");
    OptCobUnica = nomeado(new QRadioButton(QStringLiteral("Único"), Frame2), "OptCobUnica");
    OptCobParcelada = nomeado(new QRadioButton(QStringLiteral("Parcelado"), Frame2), "OptCobParcelada");
    // A new screen starts as a single title.
    OptCobUnica->setChecked(true);
    auto *l2 = new QHBoxLayout(Frame2);
    l2->setContentsMargins(6, 2, 6, 4);
    l2->addWidget(OptCobUnica);
    l2->addWidget(OptCobParcelada);

    Fraparcelas = nomeado(new QGroupBox(QStringLiteral("Parcelas"), this), "Fraparcelas");
    LblQtdParc = nomeado(new QLabel(QStringLiteral("Quantidade de Parcelas:"), Fraparcelas), "LblQtdParc");
    TxtQtdParc = nomeado(new QLineEdit(Fraparcelas), "TxtQtdParc");
    // Two characters allow at most 99 parcels. twips::paraPixels sizes the field from its designed
    // width in twips.
    TxtQtdParc->setMaxLength(2);
    TxtQtdParc->setFixedWidth(twips::paraPixels(450));
    auto *lp = new QHBoxLayout(Fraparcelas);
    lp->setContentsMargins(6, 2, 6, 4);
    lp->addWidget(LblQtdParc);
    lp->addWidget(TxtQtdParc);

    FraVectoparcelas = nomeado(new QGroupBox(QStringLiteral("Vencimento"), this), "FraVectoparcelas");
    optPrazo = nomeado(new QRadioButton(QStringLiteral("Prazo"), FraVectoparcelas), "optPrazo");
    TxtPrazo = nomeado(new QLineEdit(FraVectoparcelas), "TxtPrazo");
    // Two characters allow at most 99 days between due dates.
    TxtPrazo->setMaxLength(2);
    TxtPrazo->setFixedWidth(twips::paraPixels(450));
    TxtPrazo->setToolTip(QStringLiteral("periodo de dias entre as datas de vencimento"));
    optDia = nomeado(new QRadioButton(QStringLiteral("Dia"), FraVectoparcelas), "optDia");
    cmbDia = nomeado(new QComboBox(FraVectoparcelas), "cmbDia");
    // The items run from "01" to "31", so index 0 is day 1.
    for (int d = 1; d <= 31; ++d)
        cmbDia->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    cmbDia->setCurrentIndex(-1);
    cmbDia->setToolTip(QStringLiteral("dia de vencimento em cada mes"));
    cmbDia->setEnabled(false);
    // optDia is checked before ligarHandlers connects its Click. No handler runs, so cmbDia stays
    // disabled with no day chosen.
    optDia->setChecked(true);
    auto *lv = new QHBoxLayout(FraVectoparcelas);
    lv->setContentsMargins(6, 2, 6, 4);
    lv->addWidget(optPrazo);
    lv->addWidget(TxtPrazo);
    lv->addSpacing(12);
    lv->addWidget(optDia);
    lv->addWidget(cmbDia);

    QGroupBox *dados = montarDadosTitulo();
    montarPagador();
    montarSacador();
    montarInstrucoes();
    QGroupBox *mensagens = montarMensagens();

    // Hidden fields hold the day differences of instructions 02, 03, 09 and 14. They are created
    // by name in the loop and then fetched back by the same name into their members.
    for (const char *nome : {"txt_dif_instr_02", "txt_dif_instr_03", "txt_dif_instr_09", "txt_dif_instr_14"}) {
        auto *t = nomeado(new QLineEdit(this), nome);
        t->setVisible(false);
    }
    txt_dif_instr_02 = findChild<QLineEdit *>(QStringLiteral("txt_dif_instr_02"));
    txt_dif_instr_03 = findChild<QLineEdit *>(QStringLiteral("txt_dif_instr_03"));
    txt_dif_instr_09 = findChild<QLineEdit *>(QStringLiteral("txt_dif_instr_09"));
    txt_dif_instr_14 = findChild<QLineEdit *>(QStringLiteral("txt_dif_instr_14"));

    cmdDadosPadrao = nomeado(new QPushButton(QStringLiteral("Cria/Atualiza Dados do Modelo"), this), "cmdDadosPadrao");
    cmdDadosPadrao->setToolTip(QStringLiteral("Permite salvar os dados do título como modelo para inclusão de novos títulos"));
    definirCausaValidacao(cmdDadosPadrao, false);
    CmdSalvarImprimir = nomeado(new QPushButton(QStringLiteral("Salvar e Imprimir"), this), "CmdSalvarImprimir");
    CmdSalvarImprimir->setToolTip(QStringLiteral("Salva o Título e depois efetua a visualização do mesmo na tela"));
    CmdSalvarImprimir->setVisible(false);
    cmdSalvar = nomeado(new QPushButton(QStringLiteral("Salvar"), this), "cmdSalvar");
    cmdSalvar->setToolTip(QStringLiteral("Inclui o Título no sistema"));
    // Salvar is the default button, and every button then loses autoDefault. Enter is handled by
    // event() instead of by Qt's focused-button rule.
    cmdSalvar->setDefault(true);
    CmdCancel = nomeado(new QPushButton(QStringLiteral("Voltar"), this), "CmdCancel");
    CmdCancel->setToolTip(QStringLiteral("Retorna à tela anterior"));
    definirCausaValidacao(CmdCancel, false);
    for (QPushButton *b : {cmdDadosPadrao, CmdSalvarImprimir, cmdSalvar, CmdCancel})
        b->setAutoDefault(false);
    // Room for the longest caption the model button takes.
    cmdDadosPadrao->setMinimumWidth(cmdDadosPadrao->fontMetrics().horizontalAdvance(cmdDadosPadrao->text()) + 24);

    auto *linha1 = new QHBoxLayout;
    linha1->setSpacing(6);
    linha1->addWidget(modalidade);
    linha1->addWidget(impressao);
    linha1->addWidget(nosso);
    linha1->addStretch(1);
    auto *linha2 = new QHBoxLayout;
    linha2->setSpacing(6);
    linha2->addWidget(Frame2);
    linha2->addWidget(Fraparcelas);
    linha2->addWidget(FraVectoparcelas);
    linha2->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(cmdDadosPadrao);
    botoes->addStretch(1);
    botoes->addWidget(CmdSalvarImprimir);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(CmdCancel);

    // The rows run top to bottom: options, lists, single or parcels, title data, payer, drawer,
    // instructions, messages, buttons. Only the instructions group gets stretch 1, so it takes any
    // spare height.
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    v->addLayout(linha1);
    v->addWidget(listas);
    v->addLayout(linha2);
    v->addWidget(dados);
    v->addWidget(pagador);
    v->addWidget(sacador);
    v->addWidget(instrucoes, 1);
    v->addWidget(mensagens);
    v->addLayout(botoes);

    // A fixed window of the designed client size, or what its groups need.
    setFixedSize(twips::tamanho(11250, 7845).expandedTo(minimumSizeHint()));

    // The seu número: 10 characters for a single title, 6 for parcels; the
    // drawer's name: 17 for a CNPJ, 20 for a CPF. A longer text is kept.
    limitarDigitacao(txtseuNumero, 10);
    limitarDigitacao(sacador->nome, 17);
}

void FrmTitulos_inclusao::ligarHandlers()
{
    ligarOpcao(OptCobranca, &FrmTitulos_inclusao::OptCobranca_Click);
    ligarOpcao(optDesconto, &FrmTitulos_inclusao::optDesconto_Click);
    ligarOpcao(optImprimeBanco, &FrmTitulos_inclusao::optImprimeBanco_Click);
    ligarOpcao(OptImprimeCliente, &FrmTitulos_inclusao::OptImprimeCliente_Click);
    ligarOpcao(OptAutomatico, &FrmTitulos_inclusao::OptAutomatico_Click);
    ligarOpcao(OptManual, &FrmTitulos_inclusao::OptManual_Click);
    ligarOpcao(OptCobUnica, &FrmTitulos_inclusao::OptCobUnica_Click);
    ligarOpcao(OptCobParcelada, &FrmTitulos_inclusao::OptCobParcelada_Click);
    ligarOpcao(optPrazo, &FrmTitulos_inclusao::optPrazo_Click);
    ligarOpcao(optDia, &FrmTitulos_inclusao::optDia_Click);
    ligarOpcao(pagador->outros, &FrmTitulos_inclusao::OptOutros_Click);
    ligarOpcao(pagador->cnpj, &FrmTitulos_inclusao::OptCNPJSAC_Click);
    ligarOpcao(pagador->cpf, &FrmTitulos_inclusao::OptCPFSAC_Click);
    ligarOpcao(sacador->cnpj, &FrmTitulos_inclusao::optCnpjSacador_Click);
    ligarOpcao(sacador->cpf, &FrmTitulos_inclusao::optCPFSacador_Click);

    // A list's Click runs on a choice, by the user or by code; emptying a
    // list chooses nothing.
    ligarLista(CmbCedente, &FrmTitulos_inclusao::CmbCedente_Click);
    ligarLista(CmbBloqueto, &FrmTitulos_inclusao::CmbBloqueto_Click);
    ligarLista(cmbCarteira, &FrmTitulos_inclusao::cmbCarteira_Click);
    ligarLista(cmbDocumento, &FrmTitulos_inclusao::cmbDocumento_Click);
    ligarLista(CmbVCTO, &FrmTitulos_inclusao::CmbVCTO_Click);
    ligarLista(cmbDia, &FrmTitulos_inclusao::cmbDia_Click);
    ligarLista(cmbAceite, &FrmTitulos_inclusao::cmbAceite_Click);

    // The payer's inscription: its change empties the person, leaving it
    // looks the person up, F9 opens the picker.
    connect(pagador->inscricao, &MaskField::Change, this, [this] { mskInscricao_sac_Change(); });
    connect(eventos(pagador->inscricao), &EventosCampo::LostFocus, this, [this] { CmdPesquisa_Click(); });
    connect(pagador->inscricao, &MaskField::KeyDown, this, [this](int &KeyCode, int) {
        if (KeyCode == 120)
            CmdPesquisa_Sacado_Click();
    });
    // Leaving the drawer's inscription runs BprPesquisaSacador. The drawer has only a selecionar
    // button; the payer has both pesquisar and selecionar.
    connect(eventos(sacador->inscricao), &EventosCampo::LostFocus, this, [this] { BprPesquisaSacador(); });
    // Cancel is passed by reference, so the CEP checks can set it to refuse leaving the field.
    connect(eventos(pagador->cep), &EventosCampo::Validate, this, [this](bool &Cancel) { MskCEPSacado_Validate(Cancel); });
    connect(eventos(sacador->cep), &EventosCampo::Validate, this, [this](bool &Cancel) { MskCEPSacador_Validate(Cancel); });

    // Clicking the payer's pesquisar button and leaving the payer's inscription run the same
    // CmdPesquisa_Click.
    connect(pagador->pesquisar, &QPushButton::clicked, this, [this] { CmdPesquisa_Click(); });
    connect(pagador->selecionar, &QPushButton::clicked, this, [this] { CmdPesquisa_Sacado_Click(); });
    connect(sacador->selecionar, &QPushButton::clicked, this, [this] { CmdPesquisa_Sacador_Click(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(CmdSalvarImprimir, &QPushButton::clicked, this, [this] { CmdSalvarImprimir_Click(); });
    connect(cmdDadosPadrao, &QPushButton::clicked, this, [this] { cmdDadosPadrao_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

void FrmTitulos_inclusao::ordenarTabulacao()
{
    // The tab order is set explicitly, and the loop at the end chains each neighbouring pair.
    QList<QWidget *> ordem{OptCobranca,
                           optDesconto,
                           optImprimeBanco,
                           OptImprimeCliente,
                           OptAutomatico,
                           OptManual,
                           CmbCedente,
                           CmbBloqueto,
                           cmbCarteira,
                           cmbDocumento,
                           OptCobUnica,
                           OptCobParcelada,
                           TxtQtdParc,
                           optPrazo,
                           TxtPrazo,
                           optDia,
                           cmbDia,
                           mskdataEmissao,
                           txtseuNumero,
                           txtValorTitulo,
                           CmbVCTO,
                           mskVencimento,
                           cmbAceite,
                           txtIdentificacao,
                           txtNosso_numero,
                           pagador->cnpj,
                           pagador->cpf,
                           pagador->outros,
                           pagador->inscricao,
                           pagador->selecionar,
                           pagador->pesquisar,
                           pagador->nome,
                           pagador->endereco,
                           pagador->cep,
                           pagador->cidade,
                           pagador->uf,
                           sacador->cnpj,
                           sacador->cpf,
                           sacador->inscricao,
                           sacador->nome,
                           sacador->endereco};
    // The instruction fields come right after the drawer's address.
    for (const QString &nome : camposInstrucoes())
        ordem << instrucoes->controleInstrucao(nome);
    // After the instruction fields the order goes back to the drawer's CEP, UF and city. This
    // splits the drawer's block around the instructions.
    ordem << sacador->cep << sacador->uf << sacador->cidade << instrucoes->cmdInstrucoes << cmdSelMensagemFrente << CmdMsgVerso
          << cmdmsgcedente << cmdDadosPadrao << CmdSalvarImprimir << cmdSalvar << CmdCancel;
    // n widgets need n-1 setTabOrder calls; CmdCancel, the last one, gets no successor here.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem.at(i - 1), ordem.at(i));
}

// --- opening, activation, closing -----------------------------------------------------------------

void FrmTitulos_inclusao::Form_Load()
{
    // Each risky step runs through protegido with the message that names it.
    protegido(QStringLiteral("Erro ao abrir a Inclusão de Títulos."), [this] { BprPosicionaInstrucoes(this); });

    // The first due-date kind is chosen before any other list is filled.
    CmbVCTO->setCurrentIndex(0);
    // The globals take the same modality and printing codes that BprMontaBloquetos is given next.
    gsTipoCobranca = QStringLiteral("C");
    gsRespImpressao = QStringLiteral("B");
    protegido(QStringLiteral("Erro ao ler os Bloquetos."), [this] {
        BprMontaBloquetos(QStringLiteral("C"), QStringLiteral("B"));
        // The first bloqueto, carteira and document, each choice carrying
        // the cascade on; an empty list stays empty and disabled.
        if (CmbBloqueto->count() == 0) {
            plataforma::aviso(MensagemSemBloquetos);
            // Returning here leaves the carteira and document lists untouched.
            return;
        }
        CmbBloqueto->setCurrentIndex(0);
        if (cmbCarteira->count() > 0)
            cmbCarteira->setCurrentIndex(0);
        if (cmbDocumento->count() > 0)
            cmbDocumento->setCurrentIndex(0);
    });
    // Choosing the option again runs its handler.
    OptAutomatico->setChecked(true);
    protegido(QStringLiteral("Erro ao mudar a opção."), [this] { OptAutomatico_Click(); });
    OptManual->setEnabled(true);
    // OptCobUnica was checked in montarTela, so the parcel controls start disabled.
    Fraparcelas->setEnabled(false);
    HabilitaParcelas(false);
    // The caption changes from the short title set in the constructor to Legenda.
    setWindowTitle(Legenda);
    protegido(QStringLiteral("Erro ao ler os Beneficiários."), [this] {
        // CmbCedente moves to its first entry only when BprMontaCedentes reports true.
        if (BprMontaCedentes())
            CmbCedente->setCurrentIndex(0);
    });
    HabilitaParcelas(false);
    HabilitaSacador(false);
    HabilitaParcelas(false);
    // The payer's inscription starts with the CNPJ mask and no text.
    pagador->inscricao->setMask(MascarasPadrao::Cnpj);
    pagador->inscricao->setClipText(QString());
    OptCobParcelada->setEnabled(true);

    // A model file that cannot be read is no model: the screen opens without
    // it, and the user learns why.
    QString recusaModelo;
    // modeloExiste fills recusaModelo only when the file is there but unreadable.
    // avisarModeloIlegivel shows that reason and stays silent for an empty one, as when no file
    // exists.
    if (modeloExiste(&recusaModelo)) {
        cmdDadosPadrao->setText(LegendaAtualizarModelo);
        if (plataforma::pergunta(PerguntaModelo)) {
            BprBuscaDadosPadrao();
            // The answer is stored in CHV_USAR_DADOS_PADRAO. A no clears it, so the model is not
            // applied to later titles.
            CHV_USAR_DADOS_PADRAO = true;
        } else {
            CHV_USAR_DADOS_PADRAO = false;
        }
    } else {
        cmdDadosPadrao->setText(LegendaCriarModelo);
        avisarModeloIlegivel(recusaModelo);
    }
    // Instruction 18's checkbox is widened to 1800 twips, keeping its height. BprLimpaTela repeats
    // this for each new title.
    instrucoes->chkInstrucao(18)->resize(twips::paraPixels(1800), instrucoes->chkInstrucao(18)->height());
}

// This is reached from the MDI activation path in showEvent and from top-level activation in
// event().
void FrmTitulos_inclusao::Form_Activate() { TentaFoco(CmbCedente); }

void FrmTitulos_inclusao::showEvent(QShowEvent *evento)
{
    TelaTitulo::showEvent(evento);
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The property marks a subwindow already set up. Later shows therefore neither move it again
    // nor connect a second activation handler. Without a QMdiSubWindow parent, none of this
    // applies.
    if (!moldura || moldura->property("fx_titulosLigada").toBool())
        return;
    moldura->setProperty("fx_titulosLigada", true);
    // Placed at the top left corner of the main window, in its normal state.
    moldura->showNormal();
    moldura->move(0, 0);
    if (QMdiArea *area = moldura->mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this, moldura](QMdiSubWindow *w) {
            if (w == moldura)
                Form_Activate();
        });
    // If the subwindow was already active before the connect, subWindowActivated will not fire for
    // it, so activation is run here directly.
    if (moldura->mdiArea() && moldura->mdiArea()->activeSubWindow() == moldura)
        Form_Activate();
}

bool FrmTitulos_inclusao::event(QEvent *evento)
{
    // This path applies only when the screen is itself a top-level window; as an MDI child,
    // activation comes through showEvent's connection.
    if (evento->type() == QEvent::WindowActivate && isWindow())
        Form_Activate();
    if (evento->type() == QEvent::KeyPress) {
        // Enter no control took: a focused button is pressed, else "Salvar",
        // the window's default button.
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            auto *botao = qobject_cast<QPushButton *>(focusWidget());
            if (botao && botao->isEnabled())
                botao->click();
            else if (cmdSalvar->isVisible() && cmdSalvar->isEnabled())
                cmdSalvar->click();
            // Enter is consumed even when no button was pressed, so the base class never sees it.
            return true;
        }
    }
    return TelaTitulo::event(evento);
}

void FrmTitulos_inclusao::closeEvent(QCloseEvent *evento)
{
    Form_Unload();
    // The close is always accepted; Form_Unload has no way to stop it.
    evento->accept();
}

void FrmTitulos_inclusao::Form_Unload()
{
    // The status text is emptied before the title list is refreshed.
    definirTextoStatus(QString());
    protegido(QStringLiteral("Erro ao atualizar a lista de Títulos."), [] { atualizarListaTitulosAoFechar(); });
}

void FrmTitulos_inclusao::CmdCancel_Click() { close(); }

void FrmTitulos_inclusao::cmdDadosPadrao_Click()
{
    // The defaults editor on the title typed here; once it has closed after
    // a save, the screen fills itself from the new model.
    protegido(QStringLiteral("Erro ao abrir os Dados Padrão."), [this] {
        if (abrirEditorDadosPadrao(fotoTela()))
            BprBuscaDadosPadrao();
    });
}

// When the model was deleted, only the caption changes and CHV_USAR_DADOS_PADRAO keeps its value.
// When it was written, the model is also used from the next title on.
void FrmTitulos_inclusao::modeloAlterado(bool apagado)
{
    if (apagado) {
        cmdDadosPadrao->setText(LegendaCriarModelo);
        return;
    }
    cmdDadosPadrao->setText(LegendaModeloGravado);
    CHV_USAR_DADOS_PADRAO = true;
}

// --- enabling and clearing -----------------------------------------------------------------------

void FrmTitulos_inclusao::habilitarCamposProprios(bool habilitar)
{
    // The parcel controls this screen adds are enabled or disabled together. The casts give the
    // initializer list a single element type.
    for (QWidget *w :
         {static_cast<QWidget *>(OptCobParcelada), static_cast<QWidget *>(TxtQtdParc), static_cast<QWidget *>(optPrazo),
          static_cast<QWidget *>(TxtPrazo), static_cast<QWidget *>(optDia), static_cast<QWidget *>(cmbDia)})
        w->setEnabled(habilitar);
}

// Whatever habilitar is, optPrazo is checked and cmbDia is disabled afterwards. cmbDia therefore
// ends disabled whatever that choice's handler did.
void FrmTitulos_inclusao::HabilitaParcelas(bool habilitar)
{
    for (QWidget *w : {static_cast<QWidget *>(LblQtdParc), static_cast<QWidget *>(optPrazo), static_cast<QWidget *>(optDia),
                       static_cast<QWidget *>(TxtQtdParc), static_cast<QWidget *>(TxtPrazo)})
        w->setEnabled(habilitar);
    optPrazo->setChecked(true);
    cmbDia->setEnabled(false);
    // A disabled group box also disables its children, whatever their own enabled flags say.
    FraVectoparcelas->setEnabled(habilitar);
}

// Empties the title, payer and drawer fields and the parcel fields for the next title. The
// options, lists other than due-date kind and aceite, and the instructions are left as they are.
void FrmTitulos_inclusao::BprLimpaTela()
{
    instrucoes->chkInstrucao(18)->resize(twips::paraPixels(1800), instrucoes->chkInstrucao(18)->height());
    mskdataEmissao->setClipText(QString());
    txtseuNumero->clear();
    txtValorTitulo->clear();
    // The due-date kind goes to no row and then back to row 0. Row 0 is then a fresh choice, so
    // CmbVCTO_Click runs even if that row was already chosen.
    CmbVCTO->setEditText(QString());
    CmbVCTO->setCurrentIndex(-1);
    CmbVCTO->setCurrentIndex(0);
    mskVencimento->setClipText(QString());
    txtNosso_numero->clear();
    txtNC_nossonumero->clear();
    txtIdentificacao->clear();
    // An empty text is no row of the list: nothing stays chosen, so that
    // choosing the same row again for the next title runs its Click.
    cmbAceite->setCurrentIndex(-1);
    cmbAceite->setEditText(QString());
    // Empties the parcel count, prazo and day without changing which of them are enabled.
    BprLimpaParcelas();
    pagador->inscricao->setClipText(QString());
    pagador->nome->clear();
    pagador->endereco->clear();
    pagador->cep->setClipText(QString());
    pagador->cidade->clear();
    pagador->uf->setCurrentIndex(-1);
    sacador->inscricao->setClipText(QString());
    sacador->nome->clear();
    txtNosso_numero->clear();
}

void FrmTitulos_inclusao::BprLimpaParcelas()
{
    TxtQtdParc->clear();
    TxtPrazo->clear();
    // Leaving no day chosen makes any day picked next a change, so cmbDia_Click runs for it.
    cmbDia->setCurrentIndex(-1);
}

// Forwards straight to TelaTitulo's version and adds nothing of its own.
void FrmTitulos_inclusao::BprLimpaInstrucoes() { TelaTitulo::BprLimpaInstrucoes(); }

} // namespace fx::titles
