/*
 * Builds and runs the window that makes titles from an already generated remittance file. The
 * constructor lays out the groups, connects the handlers, chains the tab order and runs Form_Load,
 * and only then sets m_carregando to false. Choosing a file in CmdPesquisa_Click hands its path to
 * BprMontaEstruturas. That method fills the beneficiary, the lists, the options, the buttons and
 * the total from the reading, and keeps the records in RegistrosRemessa. If the file is not
 * refused, BprMontaBloquetos then runs with the charge and printing kinds taken from the options.
 * CmdVisualizar_Click shows those same records in a modal preview.
 */
#include "titles/reuse/frmreaproveitaremessa.h"

#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/combodigitacao.h"
#include "core/widgets/falhas.h"
#include "core/widgets/nomeado.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/modal.h"
#include "shell/posicionainstrucoes.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "titles/base/controlestitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/reuse/frmvisualizainclusaoarquivo.h"
#include "titles/reuse/leiturareuso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace fx::titles::reaproveita {
namespace {

// The grey of the position labels as they are designed.
const QColor CinzaPosicoes(128, 128, 128);

} // namespace

FrmReaproveitaRemessa::FrmReaproveitaRemessa(QWidget *pai)
    : TelaTitulo(pai)
{
    // The order of these steps matters. Handlers are connected only once the widgets exist, and
    // the tab order needs every control built. Form_Load comes after the connections, so the
    // choices it makes reach the Click handlers bound in ligarHandlers.
    setObjectName(Nome);
    setWindowTitle(Legenda);
    montarTela();
    ligarHandlers();
    ligarCampos();
    ordenarTabulacao();
    Form_Load();
    // Set to false last, after every selection and enabling done by Form_Load has already run.
    m_carregando = false;
}

FrmReaproveitaRemessa::~FrmReaproveitaRemessa() = default;

// --- the window ----------------------------------------------------------------------------------

QGroupBox *FrmReaproveitaRemessa::montarCedente()
{
    fraCedente = nomeado(new QGroupBox(QStringLiteral("Beneficiário"), this), QStringLiteral("fraCedente"));
    lblCedenteArquivo = nomeado(new QLabel(QStringLiteral("Código Beneficiário:"), fraCedente),
                                QStringLiteral("lblCedenteArquivo"));
    txtCedente = nomeado(new QLineEdit(fraCedente), QStringLiteral("txtCedente"));
    // Disabled, so it only displays what BprMontaEstruturas takes from the file's beneficiary,
    // trimmed.
    txtCedente->setMaxLength(13);
    txtCedente->setEnabled(false);
    txtCedente->setFixedWidth(twips::paraPixels(1500));
    auto *l = new QHBoxLayout(fraCedente);
    l->setContentsMargins(6, 2, 6, 4);
    l->addWidget(lblCedenteArquivo);
    l->addWidget(txtCedente);
    return fraCedente;
}

QGroupBox *FrmReaproveitaRemessa::montarRemessa()
{
    fraRemessa = nomeado(new QGroupBox(QStringLiteral("Remessa"), this), QStringLiteral("fraRemessa"));
    txtremessa = nomeado(new QLineEdit(fraRemessa), QStringLiteral("txtremessa"));
    // Read-only and painted in the button colour; its text is set only by CmdPesquisa_Click, with
    // native path separators.
    txtremessa->setReadOnly(true);
    definirCorFundo(txtremessa, palette().color(QPalette::Button));
    CmdPesquisa = nomeado(new QPushButton(QStringLiteral("&Informar Arquivo"), fraRemessa), QStringLiteral("CmdPesquisa"));
    CmdPesquisa->setToolTip(QStringLiteral("Informa o arquivo remessa"));
    CmdPesquisa->setAutoDefault(false);
    definirCausaValidacao(CmdPesquisa, false);
    auto *l = new QHBoxLayout(fraRemessa);
    l->setContentsMargins(6, 2, 6, 4);
    l->addWidget(txtremessa, 1);
    l->addWidget(CmdPesquisa);
    return fraRemessa;
}

QGroupBox *FrmReaproveitaRemessa::montarPosicoes()
{
    fraSeuNumero = nomeado(new QGroupBox(this), QStringLiteral("fraSeuNumero"));
    auto *g = novaGradeGrupo(fraSeuNumero);
    g->addWidget(nomeado(new QLabel(QStringLiteral("Posições ->"), fraSeuNumero), QStringLiteral("lblPosicoes")), 0, 0);
    g->addWidget(nomeado(new QLabel(QStringLiteral("Seu Número:"), fraSeuNumero), QStringLiteral("lblSeuNumeroPosicoes")), 2, 0);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setPointSizeF(9.75);
    // The arrays are indexed from 1 to Posicoes inclusive. Position n goes in grid column n, with
    // its number in row 0, its checkbox in row 1 and its character field in row 2. Column 0 holds
    // the row labels.
    for (int n = 1; n <= Posicoes; ++n) {
        lblnn[n] = nomeado(new QLabel(QString::number(n), fraSeuNumero), QStringLiteral("lblnn%1").arg(n));
        lblnn[n]->setAlignment(Qt::AlignCenter);
        pintarRotulo(lblnn[n], CinzaPosicoes, false);
        chkNN[n] = nomeado(new QCheckBox(fraSeuNumero), QStringLiteral("chkNN%1").arg(n));
        TxtNN[n] = nomeado(new QLineEdit(fraSeuNumero), QStringLiteral("TxtNN%1").arg(n));
        // One character per position, in a fixed-width font so the characters line up under their
        // numbers. The field starts disabled; its checkbox drives chkNN_Click(n).
        TxtNN[n]->setMaxLength(1);
        TxtNN[n]->setFont(fixa);
        TxtNN[n]->setEnabled(false);
        TxtNN[n]->setFixedWidth(twips::paraPixels(330));
        g->addWidget(lblnn[n], 0, n, Qt::AlignCenter);
        g->addWidget(chkNN[n], 1, n, Qt::AlignCenter);
        g->addWidget(TxtNN[n], 2, n, Qt::AlignCenter);
    }
    auto *dica = nomeado(new QLabel(QStringLiteral("(Marque as posições ao lado para alterar do Seu Número)"), fraSeuNumero),
                         QStringLiteral("lblMarquePosicoes"));
    pintarRotulo(dica, QColor(64, 64, 64), false);
    // The hint sits in row 1 after the last checkbox. Its column stretches, so the position
    // columns keep their own widths.
    g->addWidget(dica, 1, Posicoes + 1);
    g->setColumnStretch(Posicoes + 1, 1);
    return fraSeuNumero;
}

QGroupBox *FrmReaproveitaRemessa::montarListasReaproveita()
{
    // The group is named "Frame3" and is also kept in Frame3, so both members point to the same
    // box.
    fraListas = nomeado(new QGroupBox(QStringLiteral("Título"), this), QStringLiteral("Frame3"));
    Frame3 = fraListas;
    // Makes a typeable, disabled combo and its label in the list group; the label comes back
    // through the reference parameter.
    const auto lista = [this](const char *nome, const QString &legenda, QLabel *&rotulo, const char *nomeRotulo) {
        rotulo = nomeado(new QLabel(legenda, fraListas), QString::fromLatin1(nomeRotulo));
        auto *c = nomeado(new QComboBox(fraListas), QString::fromLatin1(nome));
        configurarComboDigitavel(c);
        c->setEnabled(false);
        return c;
    };
    CmbBloqueto = lista("CmbBloqueto", QStringLiteral("Bloqueto:"), lblBloqueto, "lblBloqueto");
    cmbCarteira = lista("cmbCarteira", QStringLiteral("Carteira:"), lblCarteira, "lblCarteira");
    cmbDocumento = lista("cmbDocumento", QStringLiteral("Documento:"), lblDocumento, "lblDocumento");
    auto *g = novaGradeGrupo(fraListas);
    g->addWidget(lblBloqueto, 0, 0);
    g->addWidget(CmbBloqueto, 0, 1, 1, 3);
    g->addWidget(lblCarteira, 1, 0);
    g->addWidget(cmbCarteira, 1, 1);
    g->addWidget(lblDocumento, 1, 2);
    g->addWidget(cmbDocumento, 1, 3);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    return fraListas;
}

QGroupBox *FrmReaproveitaRemessa::montarValores()
{
    fraValores = nomeado(new QGroupBox(this), QStringLiteral("fraValores"));
    lblValor = nomeado(new QLabel(QStringLiteral("Valor do Título"), fraValores), QStringLiteral("lblValor"));
    txtValor = nomeado(new QLineEdit(fraValores), QStringLiteral("txtValor"));
    txtValor->setMaxLength(32767);
    lblDataEmissao = nomeado(new QLabel(QStringLiteral("Data Emissão"), fraValores), QStringLiteral("lblDataEmissao"));
    mskdataEmissao = nomeado(new MaskField(fraValores), QStringLiteral("mskdataEmissao"));
    mskdataEmissao->setMask(MascarasPadrao::Data);
    lblVencimento = nomeado(new QLabel(QStringLiteral("Vencimento"), fraValores), QStringLiteral("lblVencimento"));
    CmbVCTO = nomeado(new QComboBox(fraValores), QStringLiteral("CmbVCTO"));
    configurarComboDigitavel(CmbVCTO);
    // "Data" is the only item. The index is set to -1 so nothing is chosen until Form_Load picks
    // index 0.
    CmbVCTO->addItem(QStringLiteral("Data"));
    CmbVCTO->setCurrentIndex(-1);
    mskVencimento = nomeado(new MaskField(fraValores), QStringLiteral("mskVencimento"));
    mskVencimento->setMask(MascarasPadrao::Data);
    mskVencimento->setEnabled(false);
    mskVencimento_AVISTA = nomeado(new MaskField(fraValores), QStringLiteral("mskVencimento_AVISTA"));
    mskVencimento_APRESENTACAO = nomeado(new MaskField(fraValores), QStringLiteral("mskVencimento_APRESENTACAO"));
    // These two date fields get the date mask but are hidden and never added to the layout.
    for (MaskField *oculto : {mskVencimento_AVISTA, mskVencimento_APRESENTACAO}) {
        oculto->setMask(MascarasPadrao::Data);
        oculto->setVisible(false);
    }
    const int larguraData = twips::paraPixels(1200);
    txtValor->setFixedWidth(twips::paraPixels(1700));
    mskdataEmissao->setFixedWidth(larguraData);
    mskVencimento->setFixedWidth(larguraData);
    CmbVCTO->setFixedWidth(twips::paraPixels(1000));
    auto *g = novaGradeGrupo(fraValores);
    g->addWidget(lblValor, 0, 0);
    g->addWidget(lblDataEmissao, 0, 1);
    g->addWidget(lblVencimento, 0, 2, 1, 2);
    g->addWidget(txtValor, 1, 0);
    g->addWidget(mskdataEmissao, 1, 1);
    g->addWidget(CmbVCTO, 1, 2);
    g->addWidget(mskVencimento, 1, 3);
    g->setColumnStretch(4, 1);
    return fraValores;
}

QGroupBox *FrmReaproveitaRemessa::montarSacadorReaproveita()
{
    // The family's drawer with its inscription and name only.
    montarSacador(QuadroPessoa::Forma::SoNome);
    Label8 = sacador->lblNome;
    Label8->setObjectName(QStringLiteral("Label8"));
    // The drawer's name accepts at most 17 characters as typed.
    limitarDigitacao(sacador->nome, 17);
    sacador->nome->setFixedWidth(twips::paraPixels(2700));
    // Every control of the drawer, the inscription option buttons included, is disabled, so this
    // group only displays.
    for (QWidget *w : std::initializer_list<QWidget *>{sacador->cnpj, sacador->cpf, sacador->inscricao, Label8, sacador->nome})
        w->setEnabled(false);
    return sacador;
}

void FrmReaproveitaRemessa::montarTela()
{
    // The groups are copied with no option chosen. A file's reading later checks one in each group
    // through setChecked.
    GrupoOpcoes modalidade = grupoModalidade();
    modalidade.escolhida = -1;
    GrupoOpcoes impressao = grupoImpressao();
    impressao.escolhida = -1;
    QGroupBox *fraModalidade = montarModalidade(modalidade);
    QGroupBox *fraImpressao = montarImpressao(impressao);
    QGroupBox *cedente = montarCedente();
    QGroupBox *remessa = montarRemessa();
    QGroupBox *posicoes = montarPosicoes();
    QGroupBox *listas = montarListasReaproveita();
    QGroupBox *valores = montarValores();
    montarSacadorReaproveita();
    montarInstrucoes();
    QGroupBox *mensagens = montarMensagens();
    // "Selecionar" stays off until a file's reading reports instructions, as in
    // BprMontaEstruturas.
    instrucoes->cmdInstrucoes->setEnabled(false);
    // Four instructions at most: four stacked frames.
    instrucoes->areaInstrucoes->setMinimumHeight(twips::paraPixels(120 + 360 * 4 + 60));

    LblTotal = nomeado(new QLabel(this), QStringLiteral("LblTotal"));
    CmdVisualizar = nomeado(new QPushButton(QStringLiteral("Visualizar Títulos do Arquivo"), this),
                            QStringLiteral("CmdVisualizar"));
    CmdVisualizar->setToolTip(QStringLiteral("Visualiza títulos a serem incluídos"));
    CmdVisualizar->setEnabled(false);
    CmdConfirma = nomeado(new QPushButton(QStringLiteral("Gravar Títulos"), this), QStringLiteral("CmdConfirma"));
    CmdConfirma->setToolTip(QStringLiteral("Efetua a inclusão dos títulos"));
    // Only "Gravar Títulos" is the default button. Turning off autoDefault on all three keeps a
    // focused button from taking over that role; Enter itself is handled in event().
    CmdConfirma->setDefault(true);
    CmdCancel = nomeado(new QPushButton(QStringLiteral("Voltar"), this), QStringLiteral("CmdCancel"));
    definirCausaValidacao(CmdCancel, false);
    for (QPushButton *b : {CmdVisualizar, CmdConfirma, CmdCancel})
        b->setAutoDefault(false);

    auto *linha1 = new QHBoxLayout;
    linha1->setSpacing(6);
    linha1->addWidget(fraModalidade);
    linha1->addWidget(fraImpressao);
    linha1->addWidget(cedente);
    linha1->addWidget(remessa, 1);
    auto *linha2 = new QHBoxLayout;
    linha2->setSpacing(6);
    linha2->addWidget(valores);
    linha2->addWidget(sacador, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(LblTotal, 1);
    botoes->addWidget(CmdVisualizar);
    botoes->addWidget(CmdConfirma);
    botoes->addWidget(CmdCancel);

    // The rows stack top to bottom. Only the instruction area has stretch 1, so extra height goes
    // to it.
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    v->addLayout(linha1);
    v->addWidget(posicoes);
    v->addWidget(listas);
    v->addLayout(linha2);
    v->addWidget(instrucoes, 1);
    v->addWidget(mensagens);
    v->addLayout(botoes);

    // A fixed window of the designed size, or what its groups need.
    setFixedSize(twips::tamanho(10605, 7100).expandedTo(minimumSizeHint()));
}

void FrmReaproveitaRemessa::ligarHandlers()
{
    // Each option button and each list calls its _Click handler through ligarOpcao and ligarLista.
    ligarOpcao(OptCobranca, &FrmReaproveitaRemessa::OptCobranca_Click);
    ligarOpcao(optDesconto, &FrmReaproveitaRemessa::optDesconto_Click);
    ligarOpcao(optImprimeBanco, &FrmReaproveitaRemessa::optImprimeBanco_Click);
    ligarOpcao(OptImprimeCliente, &FrmReaproveitaRemessa::OptImprimeCliente_Click);
    ligarOpcao(sacador->cnpj, &FrmReaproveitaRemessa::optCnpjSacador_Click);
    ligarOpcao(sacador->cpf, &FrmReaproveitaRemessa::optCPFSacador_Click);

    ligarLista(CmbBloqueto, &FrmReaproveitaRemessa::CmbBloqueto_Click);
    ligarLista(cmbCarteira, &FrmReaproveitaRemessa::cmbCarteira_Click);
    ligarLista(cmbDocumento, &FrmReaproveitaRemessa::cmbDocumento_Click);
    ligarLista(CmbVCTO, &FrmReaproveitaRemessa::CmbVCTO_Click);

    // Every position's checkbox reports its own number n to chkNN_Click, captured by value.
    for (int n = 1; n <= Posicoes; ++n)
        connect(chkNN[n], &QCheckBox::toggled, this, [this, n] { chkNN_Click(n); });

    connect(CmdPesquisa, &QPushButton::clicked, this, [this] { CmdPesquisa_Click(); });
    // Leaving the file button checks that a file was given; see CmdPesquisa_LostFocus.
    connect(eventos(CmdPesquisa), &EventosCampo::LostFocus, this, [this] { CmdPesquisa_LostFocus(); });
    connect(CmdVisualizar, &QPushButton::clicked, this, [this] { CmdVisualizar_Click(); });
    connect(CmdConfirma, &QPushButton::clicked, this, [this] { CmdConfirma_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

void FrmReaproveitaRemessa::ordenarTabulacao()
{
    // The tab order is built as a list and then chained in pairs. It starts with the five option
    // and file controls, followed by a checkbox and character field for each position.
    QList<QWidget *> ordem{OptCobranca, optDesconto, optImprimeBanco, OptImprimeCliente, CmdPesquisa};
    for (int n = 1; n <= Posicoes; ++n)
        ordem << chkNN[n] << TxtNN[n];
    ordem << CmbBloqueto << cmbCarteira << cmbDocumento << txtValor << mskdataEmissao << CmbVCTO << mskVencimento << sacador->cnpj
          << sacador->cpf << sacador->inscricao << sacador->nome << instrucoes->cmdInstrucoes;
    // The instruction fields come right after "Selecionar".
    for (const QString &nome : camposInstrucoes())
        ordem << instrucoes->controleInstrucao(nome);
    ordem << cmdSelMensagemFrente << CmdMsgVerso << cmdmsgcedente << CmdVisualizar << CmdConfirma << CmdCancel;
    // Each control is chained to the one before it. With entries A, B, C this sets A→B and then
    // B→C.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem.at(i - 1), ordem.at(i));
}

// --- opening and closing -------------------------------------------------------------------------

void FrmReaproveitaRemessa::Form_Load()
{
    // The instruction frames are placed under protegido, with this message for when it fails.
    protegido(QStringLiteral("Erro ao abrir a Inclusão de Títulos Utilizando Remessa Gerada."),
              [this] { BprPosicionaInstrucoes(this); });
    // "Data", the only kind of due date: its Click opens the due date.
    CmbVCTO->setCurrentIndex(0);
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        // Each frame's checkbox sits 75 twips from the left and 45 twips from the top, except
        // frame 17, which sits at 35.
        instrucoes->chkInstrucao(nn)->move(twips::paraPixels(75), twips::paraPixels(nn == 17 ? 35 : 45));
        // The sentences and fields of the frames are open from the start.
        for (const ParteInstrucao &p : partesQuadro(nn))
            if (QWidget *w = instrucoes->controleInstrucao(QString::fromLatin1(p.nome)))
                w->setEnabled(true);
    }
}

void FrmReaproveitaRemessa::showEvent(QShowEvent *evento)
{
    TelaTitulo::showEvent(evento);
    // This only acts when the form sits inside an MDI subwindow. The property marks the first
    // showing: the first show restores the window and moves it to 300,300 twips, and later shows
    // return here without moving it again.
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!moldura || moldura->property("fx_reaproveitaLigada").toBool())
        return;
    moldura->setProperty("fx_reaproveitaLigada", true);
    moldura->showNormal();
    moldura->move(twips::paraPixels(300), twips::paraPixels(300));
}

bool FrmReaproveitaRemessa::event(QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        // Enter no control took: a focused button is pressed, else "Gravar
        // Títulos", the window's default button.
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // A focused, enabled button is clicked. Otherwise "Gravar Títulos" is clicked, but
            // only when it is enabled.
            auto *botao = qobject_cast<QPushButton *>(focusWidget());
            if (botao && botao->isEnabled())
                botao->click();
            else if (CmdConfirma->isEnabled())
                CmdConfirma->click();
            // Enter is consumed even when no button was clicked, so it never reaches the base
            // handler.
            return true;
        }
    }
    return TelaTitulo::event(evento);
}

void FrmReaproveitaRemessa::CmdCancel_Click() { close(); }

void FrmReaproveitaRemessa::habilitarComandos(bool confirma, bool visualiza)
{
    CmdConfirma->setEnabled(confirma);
    CmdVisualizar->setEnabled(visualiza);
}

// --- the file -----------------------------------------------------------------------------------

void FrmReaproveitaRemessa::CmdPesquisa_Click()
{
    // The total, both buttons and "Selecionar" are cleared before the dialog opens. A cancelled
    // dialog or a refused file therefore leaves them off.
    LblTotal->clear();
    habilitarComandos(false, false);
    instrucoes->cmdInstrucoes->setEnabled(false);
    protegido(QStringLiteral("Erro ao ler o arquivo remessa."), [this] {
        const QString remessas = Caminhos::pastaRemessas();
        plataforma::DialogoArquivo d;
        d.titulo = TituloDialogoArquivo;
        // Starts in the remittances folder, or in the data folder when that folder does not exist.
        d.pastaInicial = QDir(remessas).exists() ? remessas : Caminhos::pastaDados();
        d.confirmaSobrescrever = true;
        const std::optional<QString> caminho = plataforma::abrirArquivo(d);
        // Cancelling the dialog returns with the previous path still shown and the commands still
        // off.
        if (!caminho)
            return;
        txtremessa->setText(QDir::toNativeSeparators(*caminho));
        // A true return means the file was refused: no bloquetos are built.
        if (BprMontaEstruturas(*caminho))
            return;
        // The kinds are read from the options as they stand now, which BprMontaEstruturas may have
        // just changed. Desconto gives "D", otherwise "C"; Banco gives "B", otherwise "C".
        m_tipoCobranca = optDesconto->isChecked() ? QStringLiteral("D") : QStringLiteral("C");
        m_respImpressao = optImprimeBanco->isChecked() ? QStringLiteral("B") : QStringLiteral("C");
        BprMontaBloquetos(m_tipoCobranca, m_respImpressao);
    });
}

void FrmReaproveitaRemessa::CmdPesquisa_LostFocus()
{
    // An empty path marks the field as required, with a hint to use the button; a filled path
    // removes the mark.
    if (vazio(txtremessa->text()))
        MarcaCampoObrigatorio(txtremessa, QStringLiteral("Informe o arquivo remessa clicando no botão ao lado"));
    else
        DesmarcaCampoObrigatorio(txtremessa);
}

bool FrmReaproveitaRemessa::BprMontaEstruturas(const QString &caminho)
{
    // The lists' texts emptied; their rows stay.
    for (QComboBox *c : {CmbBloqueto, cmbCarteira, cmbDocumento}) {
        // The blocker keeps the cleared index and text from firing the lists' Click handlers.
        const QSignalBlocker bloqueio(c);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    // The records, the file's carteira and the title count are stored before the end of the
    // reading is checked, so an empty file also replaces them.
    const reuso::LeituraReuso r = reuso::lerRemessaReuso(gCnnBanco, caminho);
    RegistrosRemessa = r.registros;
    mstrCarteiraArquivo = r.carteiraArquivo;
    mlngTitulos = r.quantidadeTitulos;
    // An empty reading returns false, which counts as not refused. The caller then still runs
    // BprMontaBloquetos with the current options.
    if (r.fim == reuso::FimLeituraReuso::Vazio)
        return false;
    // From here on, each piece is applied only when the reading supplied it; absent parts leave
    // the window as it was.
    if (!r.cedente.isEmpty())
        txtCedente->setText(r.cedente.trimmed());
    if (!r.tipoCobranca.isEmpty()) {
        mstrTipoCobrancaArquivo = r.tipoCobranca;
        gsTipoCobrancaArquivo = r.tipoCobranca;
        // Choosing the option runs its Click, as the user's choice would.
        (r.tipoCobranca == QLatin1String("D") ? optDesconto : OptCobranca)->setChecked(true);
    }
    // One value enables or disables both "Gravar Títulos" and "Visualizar" together.
    if (r.comandos)
        habilitarComandos(*r.comandos, *r.comandos);
    if (r.instrucoes)
        instrucoes->cmdInstrucoes->setEnabled(true);
    if (!r.respImpressao.isEmpty()) {
        // The bloquetos are built with the file's own kinds before the printing option is checked.
        BprMontaBloquetos(r.tipoCobranca, r.respImpressao);
        (r.respImpressao == QLatin1String("C") ? OptImprimeCliente : optImprimeBanco)->setChecked(true);
    }
    if (r.textoTotal)
        LblTotal->setText(*r.textoTotal);
    // The reading's messages are shown in order, after the window has been filled.
    for (const plataforma::Caixa &c : r.mensagens)
        plataforma::mensagem(c);
    // The reading's verdict decides the return: true stops CmdPesquisa_Click.
    return r.recusada();
}

void FrmReaproveitaRemessa::CmdVisualizar_Click()
{
    protegido(QStringLiteral("Erro ao visualizar os títulos do arquivo."), [this] {
        // The preview deletes itself when the user closes it: it is watched,
        // not held.
        QPointer<FrmVisualizaInclusaoArquivo> v;
        // The preview comes from the screen registry when there is one. Otherwise a new one is
        // created, owned by this window and deleted on close.
        if (RegistroTelas *registro = RegistroTelas::atual())
            v = registro->obterNova<FrmVisualizaInclusaoArquivo>(FrmVisualizaInclusaoArquivo::Nome);
        if (!v) {
            v = new FrmVisualizaInclusaoArquivo(this);
            v->setAttribute(Qt::WA_DeleteOnClose);
        }
        // It shows exactly the records kept by the last BprMontaEstruturas.
        v->preencher(RegistrosRemessa);
        exibirModal(v);
        // The QPointer is null if the preview was already deleted when closed. Only a live preview
        // is closed here.
        if (v)
            v->close();
    });
}

// --- the pickers ----------------------------------------------------------------------------------

messages::SeletorInstrucoes *FrmReaproveitaRemessa::criarSeletorInstrucoes()
{
    // Without a current registry there is no selector, and nullptr is returned.
    RegistroTelas *registro = RegistroTelas::atual();
    return registro ? registro->obterNova<messages::SeletorInstrucoes>(QStringLiteral("FrmInstrucao_REAPROVEITA")) : nullptr;
}

messages::SeletorMensagens *FrmReaproveitaRemessa::criarSeletorMensagens()
{
    // Same as for instructions, but with the messages picker's own name.
    RegistroTelas *registro = RegistroTelas::atual();
    return registro ? registro->obterNova<messages::SeletorMensagens>(QStringLiteral("FrmMensagem_REAPROV")) : nullptr;
}

} // namespace fx::titles::reaproveita
