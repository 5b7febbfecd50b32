/*
 * The consultation and deletion screen of one stored title, built on TelaTitulo, with every data
 * field read only. The constructor builds and wires the widgets, then Form_Load fills the
 * beneficiary list. carregar and carregarRegistrado go through mostrar, which reads the title and
 * what its boleto prints in one read transaction, then preencher fills the screen with handlers
 * muted. m_carregado keeps the code, beneficiary, nosso número and stamp the title was read with;
 * reprinting and deleting both work against it, and a refused print reloads the title through
 * recarregar. A committed deletion sets mbolTituloExcluido, which closeEvent uses to refresh an
 * open title list.
 */
#include "titles/consult/frmtitulos_consulta_exclui.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/combodigitacao.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/nomeado.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "printing/impressao_dados.h"
#include "shell/modal.h"
#include "shell/posicionainstrucoes.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "titles/base/numerostitulo.h"
#include "titles/base/respostatitulo.h"
#include "titles/base/telas.h"
#include "titles/base/titulolido.h"
#include "titles/consult/consulta.h"
#include "titles/list/listasabertas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace fx::titles {
namespace {

// A named but hidden line edit, used to keep a value on the screen (the code, the stamp) without
// showing it.
QLineEdit *ocultaConsulta(QWidget *pai, const char *nome)
{
    auto *t = nomeado(new QLineEdit(pai), nome);
    t->setVisible(false);
    return t;
}

// The carteiras to which the return processing moves the titles of the two
// species without registration, and the texts they are shown with.
const QString TextoCarteira12 = QStringLiteral("8059.98 - CCB - SEM REGISTRO");
const QString TextoCarteira13 = QStringLiteral("8058.07 - CSB - SEM REGISTRO");

} // namespace

// escolheLinhaUnica goes off before the lists exist, so preencher chooses rows by code itself. The
// steps run in order: widgets first, then the handlers and field formatting that refer to them,
// then the tab order, then Form_Load.
FrmTitulos_CONSULTA_EXCLUI::FrmTitulos_CONSULTA_EXCLUI(QWidget *pai)
    : TelaTitulo(pai)
{
    setObjectName(Nome);
    setWindowTitle(Legenda);
    // A list filled with a lone row leaves it for the loader to choose.
    escolheLinhaUnica = false;
    montarTela();
    ligarHandlers();
    ligarCampos();
    ordenarTabulacao();
    Form_Load();
}

FrmTitulos_CONSULTA_EXCLUI::~FrmTitulos_CONSULTA_EXCLUI() = default;

// --- the window ----------------------------------------------------------------------------------

void FrmTitulos_CONSULTA_EXCLUI::montarTela()
{
    QGroupBox *modalidade = montarModalidade();
    QGroupBox *impressao = montarImpressao(
        {QStringLiteral("Responsável pela Impressão"), QStringLiteral("Banco"), QStringLiteral("Beneficiário"), 1});
    QGroupBox *numeracao = montarNossoNumero(
        {QStringLiteral("Nosso Número"), QStringLiteral("Gerado Automáticamente"), QStringLiteral("Informado p/ Cedente"), 0});
    QGroupBox *listas = montarListas();
    QGroupBox *dados = montarDadosTitulo();
    montarPagador();
    montarSacador();
    montarInstrucoes();
    QGroupBox *mensagens = montarMensagens();

    // Series, numbering and situation: kept, never shown.
    Frame2 = nomeado(new QGroupBox(this), "Frame2");
    OptCobUn = nomeado(new QRadioButton(QStringLiteral("Única"), Frame2), "OptCobUn");
    OptCobParcelada = nomeado(new QRadioButton(QStringLiteral("Parcelada"), Frame2), "OptCobParcelada");
    OptCobUn->setChecked(true);
    auto *rotuloSituacao = new QLabel(QStringLiteral("Situação do Título:"), Frame2);
    lblSituacao = nomeado(new QLabel(Frame2), "lblSituacao");
    // The nosso número group is moved into the hidden Frame2, so its fields still exist for their
    // handlers but are never shown.
    numeracao->setParent(Frame2);
    auto *l2 = new QHBoxLayout(Frame2);
    l2->addWidget(OptCobUn);
    l2->addWidget(OptCobParcelada);
    l2->addWidget(numeracao);
    l2->addWidget(rotuloSituacao);
    l2->addWidget(lblSituacao);
    Frame2->setVisible(false);

    // Read only from the start.
    for (QWidget *w : {static_cast<QWidget *>(Frame4), static_cast<QWidget *>(Frame5), static_cast<QWidget *>(pagador),
                       static_cast<QWidget *>(sacador), static_cast<QWidget *>(cmbCarteira), static_cast<QWidget *>(cmbDocumento),
                       static_cast<QWidget *>(txtNosso_numero), static_cast<QWidget *>(txtNC_nossonumero)})
        w->setEnabled(false);
    // 22 is the length of the longest text of the pattern applied on leaving the field: 15 integer
    // digits, 4 separators, the decimal point and 2 decimals.
    txtValorTitulo->setMaxLength(22);
    sacador->nome->setMaxLength(35);

    // The due-date kind beside the due date: "À Vista" and "Apresentação"
    // are written into it, though its list holds "Data" only.
    if (auto *vencimento = Frame9->findChild<QWidget *>(QStringLiteral("vencimentoTitulo")))
        if (auto *pilha = qobject_cast<QGridLayout *>(vencimento->layout())) {
            // The due-date kind list is moved into cell (0, 1) of the due date's grid, beside the
            // date.
            pilha->removeWidget(CmbVCTO);
            pilha->addWidget(CmbVCTO, 0, 1);
            pilha->setHorizontalSpacing(4);
        }
    CmbVCTO->setVisible(true);

    // The payer: no type chosen, no mask; shown, never typed or picked.
    desmarcar(pagador->cnpj);
    pagador->outros->setVisible(true);
    // No mask on the payer's inscription, so any stored inscription is shown as it is, whatever
    // its length.
    pagador->inscricao->setMask(QString());
    pagador->selecionar->setVisible(false);
    pagador->pesquisar->setVisible(false);
    pagador->pesquisar->setToolTip(QStringLiteral("Buscar Sacado já cadastrado"));
    // The new payer's button is created hidden; habilitarCamposProprios still enables or disables
    // it with the payer fields.
    CmdIncluiSacado = nomeado(new QPushButton(pagador), "CmdIncluiSacado");
    CmdIncluiSacado->setToolTip(QStringLiteral("Incluir Novo Sacado"));
    CmdIncluiSacado->setAutoDefault(false);
    CmdIncluiSacado->setVisible(false);
    sacador->selecionar->setVisible(false);

    // The title's code and its stamp are kept on the screen in two hidden fields.
    Txt_Cod_Titulo = ocultaConsulta(this, "Txt_Cod_Titulo");
    txt_ult_atualizacao = ocultaConsulta(this, "txt_ult_atualizacao");

    CmdImprimir_Excluir = nomeado(new QPushButton(QStringLiteral("Salvar"), this), "CmdImprimir_Excluir");
    CmdImprimir_Excluir->setToolTip(QStringLiteral("Visualiza impressão do Título na tela"));
    CmdImprimir_Excluir->setDefault(true);
    CmdCancel = nomeado(new QPushButton(QStringLiteral("Voltar"), this), "CmdCancel");
    definirCausaValidacao(CmdCancel, false);
    for (QPushButton *b : {CmdImprimir_Excluir, CmdCancel})
        b->setAutoDefault(false);

    auto *linha1 = new QHBoxLayout;
    linha1->setSpacing(6);
    linha1->addWidget(modalidade);
    linha1->addWidget(impressao);
    linha1->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(CmdImprimir_Excluir);
    botoes->addWidget(CmdCancel);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    v->addLayout(linha1);
    v->addWidget(listas);
    v->addWidget(dados);
    v->addWidget(pagador);
    v->addWidget(sacador);
    v->addWidget(instrucoes, 1);
    v->addWidget(mensagens);
    v->addWidget(Frame2);
    v->addLayout(botoes);

    // Fixed to the size twips::tamanho gives for 11595 by 7755, widened to at least
    // minimumSizeHint so no group is cut.
    setFixedSize(twips::tamanho(11595, 7755).expandedTo(minimumSizeHint()));
}

// The fourth instruction is worded here as on the edit screen; amounts,
// percentages and terms have no length limit.
QList<ParteInstrucao> FrmTitulos_CONSULTA_EXCLUI::partesQuadro(int nn) const
{
    // Parts are taken from the shared frames, then changed here. For frame 4 the first part's text
    // is replaced, only when the frame has parts. Every amount, percentage and term part gets
    // length 32767, QLineEdit's own default maximum.
    QList<ParteInstrucao> partes = TelaTitulo::partesQuadro(nn);
    if (nn == 4 && !partes.isEmpty())
        partes[0].texto = "Pagamento antecipado, desconto ao dia de R$";
    for (ParteInstrucao &p : partes)
        if (p.tipo == ParteInstrucao::Valor || p.tipo == ParteInstrucao::Percentual || p.tipo == ParteInstrucao::Prazo)
            p.tamanho = 32767;
    return partes;
}

void FrmTitulos_CONSULTA_EXCLUI::ordenarTabulacao()
{
    // The tab chain is listed in order and linked pair by pair with setTabOrder. The instruction
    // controls sit between the drawer's address and its CEP.
    QList<QWidget *> ordem{
        OptCobranca,        optDesconto,   OptImprimeCliente,  optImprimeBanco, CmbCedente,       CmbBloqueto,
        cmbCarteira,        cmbDocumento,  mskdataEmissao,     txtseuNumero,    txtValorTitulo,   CmbVCTO,
        mskVencimento,      cmbAceite,     txtIdentificacao,   pagador->cnpj,   pagador->cpf,     pagador->outros,
        pagador->inscricao, pagador->nome, pagador->endereco,  pagador->cep,    pagador->cidade,  pagador->uf,
        sacador->cnpj,      sacador->cpf,  sacador->inscricao, sacador->nome,   sacador->endereco};
    for (const QString &nome : camposInstrucoes())
        ordem << instrucoes->controleInstrucao(nome);
    ordem << sacador->cep << sacador->cidade << sacador->uf << instrucoes->cmdInstrucoes << cmdSelMensagemFrente << CmdMsgVerso
          << cmdmsgcedente << CmdImprimir_Excluir << CmdCancel;
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem.at(i - 1), ordem.at(i));
}

void FrmTitulos_CONSULTA_EXCLUI::ligarHandlers()
{
    // Through ligarOpcao an option's handler runs only when it becomes checked, inside protegido.
    ligarOpcao(OptCobranca, &FrmTitulos_CONSULTA_EXCLUI::OptCobranca_Click);
    ligarOpcao(optDesconto, &FrmTitulos_CONSULTA_EXCLUI::optDesconto_Click);
    ligarOpcao(optImprimeBanco, &FrmTitulos_CONSULTA_EXCLUI::optImprimeBanco_Click);
    ligarOpcao(OptImprimeCliente, &FrmTitulos_CONSULTA_EXCLUI::OptImprimeCliente_Click);
    ligarOpcao(pagador->cnpj, &FrmTitulos_CONSULTA_EXCLUI::OptCNPJSAC_Click);
    ligarOpcao(pagador->cpf, &FrmTitulos_CONSULTA_EXCLUI::OptCPFSAC_Click);
    ligarOpcao(pagador->outros, &FrmTitulos_CONSULTA_EXCLUI::OptOutros_Click);
    ligarOpcao(sacador->cnpj, &FrmTitulos_CONSULTA_EXCLUI::optCnpjSacador_Click);
    ligarOpcao(sacador->cpf, &FrmTitulos_CONSULTA_EXCLUI::optCPFSacador_Click);

    // Through ligarLista a list's handler runs only on a valid row.
    ligarLista(CmbBloqueto, &FrmTitulos_CONSULTA_EXCLUI::CmbBloqueto_Click);
    ligarLista(cmbCarteira, &FrmTitulos_CONSULTA_EXCLUI::cmbCarteira_Click);
    ligarLista(cmbDocumento, &FrmTitulos_CONSULTA_EXCLUI::cmbDocumento_Click);

    // Type-ahead in the beneficiary list.
    connect(CmbCedente, &QComboBox::editTextChanged, this, [this] {
        // While preencher fills the screen, the beneficiary list is not auto-completed.
        if (!preenchendo())
            BprAutoCompletaCombo(CmbCedente);
    });
    connect(pagador->inscricao, &MaskField::Change, this, [this] { mskInscricao_sac_Change(); });
    connect(pagador->pesquisar, &QPushButton::clicked, this,
            [this] { protegido(QStringLiteral("Erro ao pesquisar o Pagador."), [this] { CmdPesquisa_Click(); }); });
    // The inscription left, and the new payer's button: both stay disabled
    // once a title is shown.
    connect(eventos(pagador->inscricao), &EventosCampo::LostFocus, this,
            [this] { protegido(QStringLiteral("Erro ao pesquisar o Pagador."), [this] { CmdPesquisa_Click(); }); });
    connect(CmdIncluiSacado, &QPushButton::clicked, this, [] {
        if (RegistroTelas *r = RegistroTelas::atual())
            protegido(QStringLiteral("Erro ao abrir a Inclusão de Pagador/Sacador."),
                      [r] { r->mostrarModal(QStringLiteral("FrmSacado_inclusao")); });
    });

    // "Selecionar" stays disabled on this screen: it opens nothing.
    disconnect(instrucoes->cmdInstrucoes, nullptr, this, nullptr);
    // The message places open the viewer, not the family's picker.
    for (QPushButton *b : {cmdSelMensagemFrente, CmdMsgVerso, cmdmsgcedente})
        disconnect(b, nullptr, this, nullptr);
    // The beneficiary place is opened with "B"; abrirVisorMensagem treats any letter other than
    // "F" and "V" as the beneficiary.
    connect(cmdSelMensagemFrente, &QPushButton::clicked, this, [this] { abrirVisorMensagem(QStringLiteral("F")); });
    connect(CmdMsgVerso, &QPushButton::clicked, this, [this] { abrirVisorMensagem(QStringLiteral("V")); });
    connect(cmdmsgcedente, &QPushButton::clicked, this, [this] { abrirVisorMensagem(QStringLiteral("B")); });

    connect(CmdImprimir_Excluir, &QPushButton::clicked, this, [this] { CmdImprimir_Excluir_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

// --- the fields' own handlers ----------------------------------------------------------------------

namespace {

// A text of digits zero-filled to `casas`; any other text as it is.
QString preencherZeros(const QString &texto, int casas)
{
    // Only a text made entirely of ASCII digits, once trimmed, is filled. Any other text, and an
    // empty or blank one, comes back untouched, spaces and all. A longer text is not cut. Example:
    // "123" with 8 gives "00000123"; " 45 " with 4 gives "0045"; "12a" stays "12a".
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return texto;
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return texto;
    return t.size() >= casas ? t : QString(casas - t.size(), u'0') + t;
}

} // namespace

// Every amount, percentage and term box, and the seu número, gets the FiltroTeclaValor key filter.
// Only the short and long groups are also formatted on leaving; the third group keeps whatever is
// typed.
void FrmTitulos_CONSULTA_EXCLUI::ligarCampos()
{
    // Amounts, percentages, terms and the seu número take digits and the
    // comma only.
    const QList<QLineEdit *> curtos{instrucoes->txtValor_instr01,  instrucoes->txtValor_instr02, instrucoes->txtValor_instr03,
                                    instrucoes->txtValor_instr_14, instrucoes->txtPerc_Instr03,  instrucoes->txtPerc_instr07,
                                    instrucoes->txtPerc_instr12,   instrucoes->txtPerc_instr13,  instrucoes->txtperc_instr_18};
    const QList<QLineEdit *> longos{instrucoes->txtValor_instr04,
                                    instrucoes->txtValor_instr05,
                                    instrucoes->txtValor_instr06,
                                    instrucoes->txtValor_instr07,
                                    instrucoes->txtValor_instr08,
                                    instrucoes->txtValor_instr09,
                                    txtValorTitulo};
    const QList<QLineEdit *> semFormato{instrucoes->txtperc_instr10,  instrucoes->txtPrazo_instr11, instrucoes->txtPrazo_instr12,
                                        instrucoes->txtPrazo_instr13, instrucoes->txtPrazo_instr15, instrucoes->txtPrazo_instr16};
    for (const QList<QLineEdit *> &grupo : {curtos, longos, semFormato})
        for (QLineEdit *c : grupo)
            instalarFiltroTecla(c, FiltroTeclaValor);
    instalarFiltroTecla(txtseuNumero, FiltroTeclaValor);

    // Shown in the box's pattern once left; a text that is no number stays.
    const auto formatarAoSair = [this](QLineEdit *c, QStringView padrao) {
        // The box is written only when formatting changes its text, so leaving a box already
        // formatted writes nothing.
        connect(eventos(c), &EventosCampo::LostFocus, this, [this, c, p = padrao.toString()] {
            const QString formatado = formatarTexto(c->text(), p);
            if (formatado != c->text())
                escreverCampo(c, formatado);
        });
    };
    for (QLineEdit *c : curtos)
        formatarAoSair(c, u"##0.00");
    for (QLineEdit *c : longos)
        formatarAoSair(c, u"###,###,###,###,##0.00");

    connect(eventos(txtNosso_numero), &EventosCampo::LostFocus, this, [this] {
        protegido(QStringLiteral("Erro ao calcular o dígito do Nosso Número."), [this] { txtNosso_numero_LostFocus(); });
    });
    connect(eventos(txtseuNumero), &EventosCampo::LostFocus, this, [this] { txtseuNumero_LostFocus(); });
}

void FrmTitulos_CONSULTA_EXCLUI::txtNosso_numero_LostFocus()
{
    // A blank nosso número is left alone. Otherwise it is zero-filled to 8 and its check digits
    // are worked out with Bancos::nnumcalc.
    if (txtNosso_numero->text().trimmed().isEmpty())
        return;
    txtNosso_numero->setText(preencherZeros(txtNosso_numero->text(), 8));
    const Bancos::Digitos d = Bancos::nnumcalc(txtNosso_numero->text(), 8);
    if (!d.calculados()) {
        // On failure the code is shown after the text. A code of 0 or more gets an extra space,
        // e.g. 3 gives "codigo =  3" and -1 gives "codigo = -1". The check-digit field is then
        // left as it was.
        plataforma::mensagem(QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ")
                                 + (d.codigo >= 0 ? QStringLiteral(" ") : QString()) + QString::number(d.codigo),
                             plataforma::Botoes::Ok, plataforma::Icone::Critico);
        return;
    }
    // The check digits are zero-filled to 2, e.g. "7" becomes "07".
    txtNC_nossonumero->setText(preencherZeros(d.digitos, 2));
}

void FrmTitulos_CONSULTA_EXCLUI::txtseuNumero_LostFocus()
{
    const QString texto = txtseuNumero->text();
    if (texto.trimmed().isEmpty())
        return;
    // For a parcelled series the seu número may have at most 6 characters, counted untrimmed. A
    // longer one is kept, warned about and refocused; a shorter one of digits only is zero-filled
    // to 6. A single title is zero-filled to 10, e.g. "123" becomes "0000000123".
    if (OptCobParcelada->isChecked()) {
        if (texto.size() > 6) {
            plataforma::aviso(QStringLiteral("Seu número deve ter no máximo 6 dígitos quando cobrança for 'parcelada'"));
            TentaFoco(txtseuNumero);
            return;
        }
        txtseuNumero->setText(preencherZeros(texto, 6));
        return;
    }
    txtseuNumero->setText(preencherZeros(texto, 10));
}

// --- opening and closing --------------------------------------------------------------------------

void FrmTitulos_CONSULTA_EXCLUI::Form_Load()
{
    // A failure here goes to the loader, which reports it and closes the screen.
    mbolTituloExcluido = false;
    // Instruction frames are placed and beneficiaries listed before any title is loaded; the
    // drawer starts closed.
    BprPosicionaInstrucoes(this);
    BprMontaCedentes();
    HabilitaSacador(false);
}

void FrmTitulos_CONSULTA_EXCLUI::showEvent(QShowEvent *evento)
{
    TelaTitulo::showEvent(evento);
    // Acts only when the screen is inside an MDI subwindow, and only on the first show. The
    // property set on the subwindow keeps later shows from moving it back.
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!moldura || moldura->property("fx_consultaPosta").toBool())
        return;
    moldura->setProperty("fx_consultaPosta", true);
    // At the top left corner of the main window, in its normal state.
    moldura->showNormal();
    moldura->move(0, 0);
}

void FrmTitulos_CONSULTA_EXCLUI::closeEvent(QCloseEvent *evento)
{
    // The status text is cleared and the close is always accepted.
    definirTextoStatus(QString());
    evento->accept();
    if (!mbolTituloExcluido)
        return;
    // The deletion is committed: a failure of the list is told apart.
    protegido(QStringLiteral("Erro ao atualizar a lista de Títulos."), [] {
        RegistroTelas *registro = RegistroTelas::atual();
        if (!registro || !registro->atualizarSeAberta(NomeListaTitulos))
            return;
        lista::reabrirEntradaSeVazia();
    });
}

void FrmTitulos_CONSULTA_EXCLUI::CmdCancel_Click() { close(); }

// --- enabling -------------------------------------------------------------------------------------------

void FrmTitulos_CONSULTA_EXCLUI::habilitarCamposProprios(bool habilitar)
{
    // Entries that are null are skipped.
    for (QWidget *w :
         {static_cast<QWidget *>(CmdIncluiSacado), static_cast<QWidget *>(pagador->nome),
          static_cast<QWidget *>(pagador->endereco), static_cast<QWidget *>(pagador->cep), static_cast<QWidget *>(pagador->uf),
          static_cast<QWidget *>(pagador->cidade), static_cast<QWidget *>(sacador->endereco),
          static_cast<QWidget *>(sacador->cep), static_cast<QWidget *>(sacador->cidade), static_cast<QWidget *>(sacador->uf)})
        if (w)
            w->setEnabled(habilitar);
}

void FrmTitulos_CONSULTA_EXCLUI::habilitarSacador(bool habilitar)
{
    // Besides the shared HabilitaSacador, the drawer's name, address and CEP boxes follow the
    // flag; its city and state are not in this list.
    HabilitaSacador(habilitar);
    for (QWidget *w :
         {static_cast<QWidget *>(sacador->nome), static_cast<QWidget *>(sacador->endereco), static_cast<QWidget *>(sacador->cep)})
        w->setEnabled(habilitar);
}

// --- loading ---------------------------------------------------------------------------------------------

bool FrmTitulos_CONSULTA_EXCLUI::carregar(qint64 codTitulo) { return mostrar(codTitulo, false, nullptr); }

bool FrmTitulos_CONSULTA_EXCLUI::carregarRegistrado(const QString &nossoNumero, const QString &textoCedente)
{
    // No title of that nosso número under that beneficiary gives false and the screen stays as it
    // was; database failures are not caught here.
    const std::optional<qint64> cod = consulta::tituloPorNossoNumero(gCnnBanco, nossoNumero, textoCedente);
    if (!cod)
        return false;
    return mostrar(*cod, true, nullptr);
}

bool FrmTitulos_CONSULTA_EXCLUI::mostrar(qint64 codTitulo, bool registrado, const TituloCarregado *somente)
{
    std::optional<TituloLido> t;
    QString resumo;
    {
        // The title and what its boleto prints, as one state of the database.
        TransacaoLeitura leitura(gCnnBanco);
        // When the title shown is reloaded, its stamp check comes first; a failed check returns
        // false before anything is read.
        if (somente && !impressao::carimboDoTitulo(gCnnBanco, *somente))
            return false;
        t = lerTitulo(gCnnBanco, codTitulo);
        if (!t)
            return false;
        resumo = impressao::resumoImpressoDoTitulo(gCnnBanco, codTitulo);
        // Loaded again: the beneficiaries as they are now, as the screen
        // lists them when it opens.
        if (somente)
            BprMontaCedentes();
    }
    plataforma::CursorEspera espera;
    preencher(*t, registrado);
    // Stored after preencher, which clears m_resumoImpresso at its start.
    m_resumoImpresso = resumo;
    return true;
}

void FrmTitulos_CONSULTA_EXCLUI::preencher(const TituloLido &t, bool registrado)
{
    // The guard holds preenchendo() true until preencher returns, which mutes the handlers that
    // check it.
    Preenchimento preenchimento(*this);
    BprHabilitaCampos(false);

    // A screen that shows a title already (loaded again) is emptied of what
    // this one may lack: its messages, instructions and drawer.
    const bool outraVez = m_carregado.codTitulo != 0;
    m_resumoImpresso.clear();
    m_registrado = registrado;
    txt_ult_atualizacao->setText(t.ultAtualizacao);
    // A title of the title list was never sent; one found by its nosso
    // número was.
    lblSituacao->setText(registrado ? QStringLiteral("Gerado") : QStringLiteral("Digitado"));
    Txt_Cod_Titulo->setText(QString::number(t.codTitulo));
    m_carregado = t.carregado();

    // The options, with what their handlers do to the screen.
    const QString modalidade = t.tipoCobranca.trimmed().toUpper();
    const QString impressao = t.respImpressao.trimmed().toUpper();
    escolherModalidade(modalidade);
    // Only a known modality ("C" or "D") and print responsibility ("B" or "C") replace the
    // program-wide values the lists are built from.
    if (modalidade == QLatin1String("C") || modalidade == QLatin1String("D"))
        gsTipoCobranca = modalidade;
    for (QComboBox *c : {cmbDocumento, cmbCarteira}) {
        const QSignalBlocker bloqueio(c);
        c->setEditText(QString());
        c->setEnabled(false);
    }
    if (modalidade == QLatin1String("C"))
        habilitarSacador(false);
    escolherImpressao(impressao);
    QString letraImpressao;
    if (impressao == QLatin1String("B") || impressao == QLatin1String("C")) {
        gsRespImpressao = impressao;
        letraImpressao = impressao;
    }
    // For a sent title the button shows only for modality "C"; a known print responsibility then
    // decides again, and only "C" keeps it. Example: modality "C" with responsibility "B" ends
    // hidden.
    if (registrado) {
        // A registered title is reprinted when its beneficiary prints it.
        if (modalidade == QLatin1String("C") || modalidade == QLatin1String("D"))
            CmdImprimir_Excluir->setVisible(modalidade == QLatin1String("C"));
        if (!letraImpressao.isEmpty())
            CmdImprimir_Excluir->setVisible(letraImpressao == QLatin1String("C"));
    }
    {
        // Rebuilt with the list's signals blocked, so CmbBloqueto_Click does not run; the bloqueto
        // is applied explicitly below.
        const QSignalBlocker bloqueio(CmbBloqueto);
        BprMontaBloquetos(gsTipoCobranca, letraImpressao);
    }

    escolherCedentePorCodigo(t.codCedente);
    definirNossoNumero(t.nossoNumero, t.ncNossoNumero);

    // The bloqueto and, from it, the message buttons and the other two lists.
    if (escolherBloquetoPorCodigo(t.codBloqueto)) {
        aplicarBloqueto(*bloquetoEscolhido());
    } else if (!registrado) {
        throw Erro(0, QStringLiteral("O bloqueto %1 do título não está entre os bloquetos da modalidade e do responsável"
                                     " pela impressão.")
                          .arg(t.codBloqueto));
    }
    // For an unsent title the button follows the bloqueto alone, and is hidden when none is
    // chosen.
    if (!registrado) {
        // The boletos the beneficiary prints: envelope and carnê.
        const RegistroBloqueto *b = bloquetoEscolhido();
        CmdImprimir_Excluir->setVisible(b && (b->codBloqueto == 5 || b->codBloqueto == 6));
    }
    escolherCarteiraPorCodigo(t.codCarteira);
    // A sent title in carteira 12 or 13 shows the fixed text of that carteira, whether or not the
    // list has a row for it.
    if (registrado && (t.codCarteira == 12 || t.codCarteira == 13)) {
        const QSignalBlocker bloqueio(cmbCarteira);
        cmbCarteira->setEditText(t.codCarteira == 12 ? TextoCarteira12 : TextoCarteira13);
    }
    // The document's drawer rule is applied through its handler, since the list's signals did not
    // run it.
    if (escolherDocumentoPorCodigo(t.numDocumento))
        cmbDocumento_Click();

    definirDataEmissao(t.dataEmissao);
    txtseuNumero->setMaxLength(10);
    txtseuNumero->setText(t.seuNumero);
    // A NULL value leaves the box empty rather than showing zero.
    escreverCampo(txtValorTitulo, t.valor ? t.valor->formatar(u"#,##0.00") : QString());

    const QString tipoVencimento = t.tipoVencimento.trimmed().toUpper();
    // Only the kinds "1", "9" and "D" fill a due date; any other kind leaves the due fields
    // untouched.
    if (tipoVencimento == QLatin1String("1") || tipoVencimento == QLatin1String("9") || tipoVencimento == QLatin1String("D"))
        definirVencimento(tipoVencimento, t.dataVencimento);

    txtIdentificacao->setText(t.chaveCliente);
    definirAceite(t.aceite);

    // The payer as the title keeps it; a registered title's as the payer
    // register has it, whatever the title kept.
    if (registrado) {
        // For a sent title only the type and inscription come from the title; CmdPesquisa_Click
        // then fills name and address from the payer register. When the register has no such payer
        // they stay as they were. A carteira text starting with 8059 or 8058 then replaces the
        // name with "Sem Registro".
        pagador->preencherInscricao(t.tipoSacado, t.codSacado);
        CmdPesquisa_Click();
        const QString carteira = cmbCarteira->currentText();
        if (carteira.startsWith(QLatin1String("8059")) || carteira.startsWith(QLatin1String("8058")))
            pagador->nome->setText(QStringLiteral("Sem Registro"));
    } else {
        pagador->preencher(t.pagador());
    }
    // The drawer, when the title has one.
    if (!t.codSacador.trimmed().isEmpty())
        sacador->preencher(t.sacador());
    else if (outraVez)
        sacador->esvaziar();

    // Disabled again after the payer and drawer handlers above, which can enable fields.
    BprHabilitaCampos(false);

    // The messages the title carries: the place's button and box, and its
    // stored text when there is one.
    const struct {
        const QString &indicador;
        const std::optional<QString> &texto;
        QPushButton *botao;
        QCheckBox *marca;
        QPlainTextEdit *caixa;
    } locais[] = {{t.indMsgFrente, t.mensagemFrente, cmdSelMensagemFrente, ChkMsgfrente, txtmensagem_Frente},
                  {t.indMsgVerso, t.mensagemVerso, CmdMsgVerso, ChkMsgverso, txtmensagem_Verso},
                  {t.indMsgCedente, t.mensagemCedente, cmdmsgcedente, chkMsgCedente, txtmensagem_Cedente}};
    for (const auto &l : locais) {
        // A place counts as carried when its indicator, trimmed and uppercased, is "S". Its button
        // and box follow that, with the box's signals blocked. The stored text is written only
        // when the place is carried and has a message row; otherwise the text box is cleared only
        // on a reload.
        const bool presente = l.indicador.trimmed().toUpper() == QLatin1String("S");
        l.botao->setEnabled(presente);
        {
            const QSignalBlocker bloqueio(l.marca);
            l.marca->setChecked(presente);
        }
        const QSignalBlocker bloqueio(l.caixa);
        if (presente && l.texto)
            messages::escreverTextoNaCaixa(l.caixa, *l.texto);
        else if (outraVez)
            l.caixa->clear();
    }

    // A code without a frame takes its place in the stack all the same.
    if (outraVez)
        BprLimpaInstrucoes();
    // Filled from the title's instructions, then locked against editing.
    instrucoes->preencher(t.instrucoes, QuadroInstrucoes::CodigoSemQuadro::OcupaLugar);
    instrucoes->bloquear();
}

// --- the option and list handlers -------------------------------------------------------------------------

void FrmTitulos_CONSULTA_EXCLUI::esvaziarCascata()
{
    // The bloquetos are rebuilt straight from the program-wide values that the option handlers
    // have just set, and the two lists below are blanked afterwards.
    BprMontaBloquetos(gsTipoCobranca, gsRespImpressao);
    for (QComboBox *c : {cmbDocumento, cmbCarteira}) {
        c->setEditText(QString());
        c->setEnabled(false);
    }
}

void FrmTitulos_CONSULTA_EXCLUI::OptCobranca_Click()
{
    // Each option handler stores its letter program-wide and rebuilds the bloqueto list.
    // Collection also closes the drawer.
    gsTipoCobranca = QStringLiteral("C");
    esvaziarCascata();
    habilitarSacador(false);
}

void FrmTitulos_CONSULTA_EXCLUI::optDesconto_Click()
{
    gsTipoCobranca = QStringLiteral("D");
    esvaziarCascata();
}

void FrmTitulos_CONSULTA_EXCLUI::optImprimeBanco_Click()
{
    gsRespImpressao = QStringLiteral("B");
    esvaziarCascata();
}

void FrmTitulos_CONSULTA_EXCLUI::OptImprimeCliente_Click()
{
    gsRespImpressao = QStringLiteral("C");
    esvaziarCascata();
}

void FrmTitulos_CONSULTA_EXCLUI::CmbBloqueto_Click()
{
    if (const RegistroBloqueto *b = bloquetoEscolhido())
        aplicarBloqueto(*b);
}

void FrmTitulos_CONSULTA_EXCLUI::aplicarBloqueto(const RegistroBloqueto &b)
{
    // A copy is taken because rebuilding the carteira and document lists can change the data `b`
    // refers to. The two lists' signals stay blocked while they are rebuilt, so their handlers do
    // not run.
    const RegistroBloqueto escolhido = b; // the lists below are rebuilt
    cmdSelMensagemFrente->setEnabled(escolhido.indMsgFrente == QLatin1String("S"));
    CmdMsgVerso->setEnabled(escolhido.indMsgVerso == QLatin1String("S"));
    cmdmsgcedente->setEnabled(escolhido.indMsgCedente == QLatin1String("S"));
    const QSignalBlocker b1(cmbCarteira);
    const QSignalBlocker b2(cmbDocumento);
    BprMontaCarteiras();
    BprMontaDocumentos();
}

void FrmTitulos_CONSULTA_EXCLUI::cmbDocumento_Click()
{
    const RegistroDocumento *d = documentoEscolhido();
    if (!d)
        return;
    // Only the rule's first letter counts: "S" opens the drawer, "N" closes it, and anything else
    // leaves it as it is.
    const QString regra = d->indExigeSacador.trimmed().left(1).toUpper();
    if (regra == QLatin1String("S"))
        habilitarSacador(true);
    else if (regra == QLatin1String("N"))
        habilitarSacador(false);
}

// --- payer and drawer --------------------------------------------------------------------------------------

namespace {

// The mask changed, the typed characters kept.
void trocarMascara(fx::MaskField *campo, const QString &mascara)
{
    // The digits typed are kept across the mask change. When they do not fit the new mask and
    // setClipText raises Erro, the field is emptied instead; e.g. 14 CNPJ digits put into a CPF
    // mask.
    const QString digitos = campo->ClipText();
    campo->setMask(mascara);
    try {
        campo->setClipText(digitos);
    } catch (const Erro &) {
        campo->setClipText(QString());
    }
}

} // namespace

void FrmTitulos_CONSULTA_EXCLUI::OptCNPJSAC_Click()
{
    trocarMascara(pagador->inscricao, MascarasPadrao::Cnpj);
    // Focus moves only when the screen and the inscription are shown and enabled; "Outros" below
    // tries it unconditionally.
    if (isVisible() && pagador->inscricao->isVisible() && pagador->inscricao->isEnabled())
        TentaFoco(pagador->inscricao);
}

void FrmTitulos_CONSULTA_EXCLUI::OptCPFSAC_Click()
{
    trocarMascara(pagador->inscricao, MascarasPadrao::Cpf);
    if (isVisible() && pagador->inscricao->isVisible() && pagador->inscricao->isEnabled())
        TentaFoco(pagador->inscricao);
}

void FrmTitulos_CONSULTA_EXCLUI::OptOutros_Click()
{
    trocarMascara(pagador->inscricao, QString());
    TentaFoco(pagador->inscricao);
}

// The drawer's mask changes without carrying over the digits typed.
void FrmTitulos_CONSULTA_EXCLUI::optCnpjSacador_Click() { sacador->inscricao->setMask(MascarasPadrao::Cnpj); }

void FrmTitulos_CONSULTA_EXCLUI::optCPFSacador_Click() { sacador->inscricao->setMask(MascarasPadrao::Cpf); }

void FrmTitulos_CONSULTA_EXCLUI::CmdPesquisa_Click()
{
    QString tipo;
    const QString inscricao = pagador->inscricao->ClipText();
    // Refuses a blank inscription, or one whose digit count is not exactly `digitos` when that is
    // above 0. Example: a CPF of 10 digits shows "CPF deve ter 11 dígitos" and nothing is
    // searched.
    const auto recusar = [&inscricao](const QString &vazio, const QString &tamanho, int digitos) {
        if (inscricao.trimmed().isEmpty()) {
            plataforma::aviso(vazio);
            return true;
        }
        if (digitos > 0 && inscricao.size() != digitos) {
            plataforma::aviso(tamanho);
            return true;
        }
        return false;
    };
    if (pagador->cnpj->isChecked()) {
        tipo = QStringLiteral("J");
        if (recusar(QStringLiteral("Informe o CNPJ do pagador"), QStringLiteral("CNPJ deve ter 14 dígitos"), 14))
            return;
    } else if (pagador->cpf->isChecked()) {
        tipo = QStringLiteral("F");
        if (recusar(QStringLiteral("Informe o CPF do pagador"), QStringLiteral("CPF deve ter 11 dígitos"), 11))
            return;
    } else if (pagador->outros->isChecked()) {
        tipo = QStringLiteral("O");
        if (recusar(QStringLiteral("Informe o Código do pagador"), QString(), 0))
            return;
    } else {
        plataforma::aviso(QStringLiteral("Informe o tipo de inscrição do pagador (CNPJ, CPF ou Outros)"));
        return;
    }
    // A payer found fills name, address, CEP, city and state; type and inscription stay as typed.
    // A payer not found changes nothing.
    const std::optional<SacadoCadastrado> s = pesquisarSacado(gCnnBanco, inscricao, tipo);
    if (!s)
        return;
    PessoaTitulo p;
    p.nome = s->nome;
    p.endereco = s->endereco;
    p.cep = s->cep;
    p.cidade = s->cidade;
    p.uf = s->uf;
    pagador->preencherDados(p);
}

// --- the message viewer -----------------------------------------------------------------------------------

messages::SeletorMensagens *FrmTitulos_CONSULTA_EXCLUI::criarSeletorMensagens()
{
    RegistroTelas *registro = RegistroTelas::atual();
    // Raises Erro when there is no registry or no viewer under that name; a viewer whose load
    // failed comes back null.
    if (!registro || !registro->telaRegistrada(NomeVisorMensagens))
        throw Erro(0, QStringLiteral("A tela %1 não está disponível.").arg(NomeVisorMensagens));
    // A viewer whose load failed is not made (it has told the user).
    return registro->obterNova<messages::SeletorMensagens>(NomeVisorMensagens);
}

void FrmTitulos_CONSULTA_EXCLUI::abrirVisorMensagem(const QString &letra)
{
    QPointer<messages::SeletorMensagens> visor;
    protegido(QStringLiteral("Erro ao abrir a visualização da mensagem."), [&] {
        // The shared message values are reset before the viewer opens, so nothing chosen earlier
        // is taken as this viewer's choice.
        gsMensagemTitulo.clear();
        gsMensagemTexto.clear();
        gbMensagemSelecionada = false;
        visor = criarSeletorMensagens();
        // A viewer that does not exist, or that refuses the place in preparar, is not shown.
        if (!visor || !visor->preparar(letra))
            return;
        const QString l = letra.trimmed().toUpper();
        visor->setWindowTitle(l == QLatin1String("F")   ? QStringLiteral("Seleção de Mensagem - Frente")
                              : l == QLatin1String("V") ? QStringLiteral("Seleção de Mensagem - Verso")
                                                        : QStringLiteral("Seleção de Mensagem - Cedente"));
        // Any letter other than "F" or "V" maps to the beneficiary's box.
        QPlainTextEdit *caixa = l == QLatin1String("F")   ? txtmensagem_Frente
                                : l == QLatin1String("V") ? txtmensagem_Verso
                                                          : txtmensagem_Cedente;
        const QString texto = messages::textoDaCaixa(caixa);
        // The viewer may have read it from this screen already.
        if (!texto.trimmed().isEmpty() && messages::textoDaCaixa(visor->txtMsg) != texto)
            visor->txtMsg->definirTexto(texto);
        // Shown, never changed nor confirmed.
        visor->CmbLocal->setEnabled(false);
        visor->txtMsg->setReadOnly(true);
        visor->CmdConf->setVisible(false);
        visor->CmbModelo->setEnabled(false);
        exibirModal(visor);
    });
    // The viewer is released after the modal closes; `visor` lives outside the guarded block, so
    // it is also released when a step after its creation failed.
    if (visor)
        visor->deleteLater();
}

// --- the action button ------------------------------------------------------------------------------------

void FrmTitulos_CONSULTA_EXCLUI::CmdImprimir_Excluir_Click()
{
    // Only the caption's first letter is read: "I" reprints, "E" deletes, and any other caption
    // does nothing.
    const QString acao = CmdImprimir_Excluir->text().trimmed().left(1).toUpper();
    if (acao == QLatin1String("I"))
        reimprimir();
    else if (acao == QLatin1String("E"))
        excluir();
}

void FrmTitulos_CONSULTA_EXCLUI::reimprimir()
{
    // Set only when the print dialog refuses the title; the reload runs after the try block, so a
    // print failure never reloads.
    bool recusado = false;
    try {
        // The envelope (bloqueto 5) prints as "CCB", every other one as "CSB".
        const RegistroBloqueto *b = bloquetoEscolhido();
        if (!b)
            throw Erro(0, QStringLiteral("O Título não tem bloqueto escolhido."));
        // The title shown and no other: the dialog refuses another title
        // under its code, or the title changed since it was shown in what
        // its boleto prints. Refused, the title is shown again as it is now,
        // so that the next print prints what is shown.
        recusado = imprimirTitulo(m_carregado, b->codBloqueto == 5 ? QStringLiteral("CCB") : QStringLiteral("CSB"),
                                  m_resumoImpresso);
        // The hidden stamp field is rewritten from m_carregado after the print call.
        txt_ult_atualizacao->setText(m_carregado.ultAtualizacao);
    } catch (const Erro &e) {
        if (e.numero() == Erro::SemImpressora)
            plataforma::mensagem(QStringLiteral("Não foi encontrada impressora para efetuar a impressão."),
                                 plataforma::Botoes::Ok, plataforma::Icone::Critico);
        else
            mostrarFalha(QStringLiteral("Erro ao imprimir o Título."), e);
    } catch (const std::exception &e) {
        mostrarFalha(QStringLiteral("Erro ao imprimir o Título."), e);
    }
    if (recusado)
        recarregar();
}

void FrmTitulos_CONSULTA_EXCLUI::recarregar()
{
    // Another title under the code, or none, leaves the screen as it was:
    // the title it shows is gone, and every print of it is refused.
    const TituloCarregado mostrado = m_carregado;
    protegido(QStringLiteral("Erro ao carregar o Título para consulta."),
              [&] { mostrar(mostrado.codTitulo, m_registrado, &mostrado); });
}

void FrmTitulos_CONSULTA_EXCLUI::excluir()
{
    // A title the bank answered though no remittance holds it as sent is
    // asked about by its answer, as the database holds it now; "Não" first.
    std::optional<resposta::RespostaDoBanco> respondido;
    // protegido returns false when the lookup of the bank's answer fails, and then nothing is
    // asked or deleted.
    if (!protegido(consulta::MensagemErroExcluirTitulo,
                   [this, &respondido] { respondido = resposta::respostaDoTitulo(gCnnBanco, m_carregado); }))
        return;
    if (respondido) {
        if (!plataforma::pergunta(resposta::perguntaExclusao(*respondido), false))
            return;
    } else if (plataforma::mensagem(consulta::PerguntaExclusao, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta)
               != plataforma::Resposta::Sim) {
        return;
    }
    consulta::ResultadoExclusao r;
    {
        // The wait cursor is scoped to the deletion alone, so it is gone before any message box
        // below.
        plataforma::CursorEspera espera;
        r = consulta::excluirTitulo(gCnnBanco, m_carregado);
    }
    // Told only now that the transaction is over.
    switch (r.resultado) {
    // A title changed elsewhere, or a failure, leaves the screen open and showing it.
    case consulta::ResultadoExclusaoTitulo::AlteradoPorOutro:
        plataforma::aviso(MensagemExclusaoNaoPermitida, QStringLiteral("Aviso"));
        return;
    case consulta::ResultadoExclusaoTitulo::Falha:
        mostrarFalha(consulta::MensagemErroExcluirTitulo, r.causa);
        return;
    // No title under the code: the leftovers were deleted and committed, so the list is refreshed
    // on closing, though the error text is shown.
    case consulta::ResultadoExclusaoTitulo::Ausente:
        mbolTituloExcluido = true;
        plataforma::mensagem(consulta::MensagemErroExcluirTitulo, plataforma::Botoes::Ok, plataforma::Icone::Critico);
        break;
    case consulta::ResultadoExclusaoTitulo::Excluido:
        mbolTituloExcluido = true;
        plataforma::aviso(consulta::MensagemTituloExcluido);
        break;
    }
    close();
}

} // namespace fx::titles
