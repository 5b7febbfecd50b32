/*
 * Builds the shared controls of the title screens and switches them on and off. The constructor
 * makes nothing: a member calls the montar... builders it needs. Each builder creates a named
 * group, stores its controls in the public pointers and returns the group for the member to lay
 * out, so any pointer may still be null and the enabling code checks each one. Option groups take
 * their captions and first choice from a GrupoOpcoes the member can replace, and the instruction
 * area reaches back through the virtual partesQuadro and chkInstrucao_Click. BprHabilitaCampos and
 * HabilitaSacador enable or disable whatever was built, and the last getters read the chosen
 * options and beneficiary code.
 */
#include "titles/base/telatitulo.h"

#include "core/widgets/campos.h"
#include "core/widgets/combodigitacao.h"
#include "core/widgets/nomeado.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "shell/twips.h"
#include "titles/base/controlestitulo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace fx::titles {

namespace {

// The row layout used by every option group and by the message group, installed on the group box
// itself, with margins 6, 2, 6, 4 and 10 pixels between widgets.
QHBoxLayout *linha(QGroupBox *g)
{
    auto *l = new QHBoxLayout(g);
    l->setContentsMargins(6, 2, 6, 4);
    l->setSpacing(10);
    return l;
}

} // namespace

// Unless overridden, instruction nn's frame takes its parts straight from the family's table
// partesInstrucao.
QList<ParteInstrucao> TelaTitulo::partesQuadro(int nn) const { return partesInstrucao(nn); }

// --- the screen ------------------------------------------------------------------------------

const QStringList TelaTitulo::EspeciesSemJuros{QStringLiteral("8057"), QStringLiteral("8153"), QStringLiteral("8257"),
                                               QStringLiteral("8450")};

// Creates no controls; every control pointer stays nullptr until a member calls the builders.
TelaTitulo::TelaTitulo(QWidget *pai)
    : QWidget(pai)
{ }

TelaTitulo::~TelaTitulo() = default;

TelaTitulo::GrupoOpcoes TelaTitulo::grupoModalidade()
{
    // Cobrança is chosen (escolhida 0), Desconto is not.
    return {QStringLiteral("Modalidade de Cobrança"), QStringLiteral("Cobrança"), QStringLiteral("Desconto"), 0};
}

TelaTitulo::GrupoOpcoes TelaTitulo::grupoImpressao()
{
    return {QStringLiteral("Impressão Bloqueto"), QStringLiteral("Banco"), QStringLiteral("Beneficiário"), 0};
}

TelaTitulo::GrupoOpcoes TelaTitulo::grupoNossoNumero()
{
    return {QStringLiteral("Nosso Número"), QStringLiteral("Gerado Automaticamente"), QStringLiteral("Informado p/ Beneficiário"),
            0};
}

// The radio buttons go back through the reference parameters into the member's fields. Both have
// the group as parent, so Qt's auto-exclusive radio buttons keep at most one of them checked.
// escolhida 0 checks the first, 1 the second, and any other value, such as -1, leaves both
// unchecked.
QGroupBox *TelaTitulo::montarGrupoOpcoes(const GrupoOpcoes &g, const char *nomeGrupo, QRadioButton *&primeira,
                                         const char *nomePrimeira, QRadioButton *&segunda, const char *nomeSegunda)
{
    auto *grupo = nomeado(new QGroupBox(g.legenda, this), nomeGrupo);
    primeira = nomeado(new QRadioButton(g.primeira, grupo), nomePrimeira);
    segunda = nomeado(new QRadioButton(g.segunda, grupo), nomeSegunda);
    if (g.escolhida == 0)
        primeira->setChecked(true);
    else if (g.escolhida == 1)
        segunda->setChecked(true);
    auto *l = linha(grupo);
    l->addWidget(primeira);
    l->addWidget(segunda);
    l->addStretch(1);
    return grupo;
}

QGroupBox *TelaTitulo::montarModalidade(const GrupoOpcoes &g)
{
    Frame4 = montarGrupoOpcoes(g, "Frame4", OptCobranca, "OptCobranca", optDesconto, "optDesconto");
    return Frame4;
}

QGroupBox *TelaTitulo::montarImpressao(const GrupoOpcoes &g)
{
    Frame5 = montarGrupoOpcoes(g, "Frame5", optImprimeBanco, "optImprimeBanco", OptImprimeCliente, "OptImprimeCliente");
    return Frame5;
}

QGroupBox *TelaTitulo::montarNossoNumero(const GrupoOpcoes &g)
{
    Frame1 = montarGrupoOpcoes(g, "Frame1", OptAutomatico, "OptAutomatico", OptManual, "OptManual");
    // Manual entry of the nosso número starts disabled, so escolherSeHabilitada skips it;
    // BprHabilitaCampos(true) enables it.
    OptManual->setEnabled(false);
    return Frame1;
}

QGroupBox *TelaTitulo::montarListas()
{
    Frame3 = nomeado(new QGroupBox(QStringLiteral("Título"), this), "Frame3");
    lblCedente = novoRotulo(QStringLiteral("Beneficiário:"), Frame3, "lblCedente");
    CmbCedente = novaListaDigitavel(Frame3, "CmbCedente");
    lblBloqueto = novoRotulo(QStringLiteral("Bloqueto:"), Frame3, "lblBloqueto");
    CmbBloqueto = novaListaDigitavel(Frame3, "CmbBloqueto");
    lblCarteira = novoRotulo(QStringLiteral("Carteira:"), Frame3, "lblCarteira");
    cmbCarteira = novaListaDigitavel(Frame3, "cmbCarteira");
    lblDocumento = novoRotulo(QStringLiteral("Documento:"), Frame3, "lblDocumento");
    cmbDocumento = novaListaDigitavel(Frame3, "cmbDocumento");
    // Carteira and document start disabled; BprHabilitaCampos(true) enables them with the rest.
    cmbCarteira->setEnabled(false);
    cmbDocumento->setEnabled(false);
    auto *g = novaGradeGrupo(Frame3);
    g->addWidget(lblCedente, 0, 0);
    g->addWidget(CmbCedente, 0, 1);
    g->addWidget(lblBloqueto, 0, 2);
    g->addWidget(CmbBloqueto, 0, 3);
    g->addWidget(lblCarteira, 1, 0);
    g->addWidget(cmbCarteira, 1, 1);
    g->addWidget(lblDocumento, 1, 2);
    g->addWidget(cmbDocumento, 1, 3);
    // The beneficiary column gets three parts of spare width for every two given to the bloqueto
    // column.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    return Frame3;
}

QGroupBox *TelaTitulo::montarDadosTitulo()
{
    Frame9 = nomeado(new QGroupBox(QStringLiteral("Dados Título"), this), "Frame9");
    lblDataEmissao = novoRotulo(QStringLiteral("Dt. Emissão:"), Frame9, "lblDataEmissao");
    mskdataEmissao = novoCampoMascara(Frame9, "mskdataEmissao", MascarasPadrao::Data);
    lblSeuNumero = novoRotulo(QStringLiteral("Seu Número:"), Frame9, "lblSeuNumero");
    txtseuNumero = novaCaixaTexto(Frame9, "txtseuNumero", 10);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setPointSizeF(9.75);
    txtseuNumero->setFont(fixa);
    lblValorTitulo = novoRotulo(QStringLiteral("Valor do Título:"), Frame9, "lblValorTitulo");
    txtValorTitulo = novaCaixaTexto(Frame9, "txtValorTitulo", 13);
    lblVencimento = novoRotulo(QStringLiteral("Vencimento:"), Frame9, "lblVencimento");
    CmbVCTO = novaListaDigitavel(Frame9, "CmbVCTO");
    CmbVCTO->addItem(QStringLiteral("Data"));
    // The due-date kind list holds only "Data", has no item chosen and is hidden; the typed due
    // date starts disabled.
    CmbVCTO->setCurrentIndex(-1);
    CmbVCTO->setVisible(false);
    mskVencimento = novoCampoMascara(Frame9, "mskVencimento", MascarasPadrao::Data);
    mskVencimento->setEnabled(false);
    lblAceite = novoRotulo(QStringLiteral("Aceite:"), Frame9, "lblAceite");
    cmbAceite = novaListaDigitavel(Frame9, "cmbAceite");
    // Aceite offers S and N with neither chosen, so the field starts blank.
    cmbAceite->addItems({QStringLiteral("S"), QStringLiteral("N")});
    cmbAceite->setCurrentIndex(-1);
    lblIdentificacao = novoRotulo(QStringLiteral("Identificação do Título na empresa:"), Frame9, "lblIdentificacao");
    txtIdentificacao = novaCaixaTexto(Frame9, "txtIdentificacao", 25);
    txtIdentificacao->setToolTip(QStringLiteral("Este campo não será impresso no bloqueto"));
    lblNossoNumero = novoRotulo(QStringLiteral("Nosso Número:"), Frame9, "lblNossoNumero");
    txtNosso_numero = novaCaixaTexto(Frame9, "txtNosso_numero", 8);
    txtNC_nossonumero = novaCaixaTexto(Frame9, "txtNC_nossonumero", 2);
    txtNosso_numero->setEnabled(false);
    txtNC_nossonumero->setEnabled(false);
    mskVencimento_AVISTA = novoCampoMascara(Frame9, "mskVencimento_AVISTA", MascarasPadrao::Data);
    mskVencimento_APRESENTACAO = novoCampoMascara(Frame9, "mskVencimento_APRESENTACAO", MascarasPadrao::Data);
    // The due dates of the À Vista and Apresentação kinds are never shown or enabled here.
    for (fx::MaskField *oculto : {mskVencimento_AVISTA, mskVencimento_APRESENTACAO}) {
        oculto->setVisible(false);
        oculto->setEnabled(false);
    }

    // Both dates and the kind list share one width converted from twips, so the list and the
    // masked date stacked in one cell are the same size.
    const int larguraData = twips::paraPixels(1200);
    mskdataEmissao->setFixedWidth(larguraData);
    mskVencimento->setFixedWidth(larguraData);
    CmbVCTO->setFixedWidth(larguraData);
    cmbAceite->setFixedWidth(twips::paraPixels(600));
    txtNosso_numero->setFixedWidth(twips::paraPixels(1100));
    txtNC_nossonumero->setFixedWidth(twips::paraPixels(420));
    // The due-date kind lies under the due date.
    auto *vencimento = new QWidget(Frame9);
    vencimento->setObjectName(QStringLiteral("vencimentoTitulo"));
    auto *pilha = new QGridLayout(vencimento);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->addWidget(CmbVCTO, 0, 0);
    // Both sit in cell 0, 0. Because the list is hidden, only the masked date shows; showing the
    // list puts it in the same place.
    pilha->addWidget(mskVencimento, 0, 0);
    // Built without a parent; the addLayout call below takes it into the grid, with the number box
    // beside its two check digits.
    auto *nosso = new QHBoxLayout;
    nosso->setSpacing(2);
    nosso->addWidget(txtNosso_numero);
    nosso->addWidget(txtNC_nossonumero);

    auto *g = novaGradeGrupo(Frame9);
    g->addWidget(lblDataEmissao, 0, 0);
    g->addWidget(mskdataEmissao, 0, 1);
    g->addWidget(lblSeuNumero, 0, 2);
    g->addWidget(txtseuNumero, 0, 3);
    g->addWidget(lblValorTitulo, 0, 4);
    g->addWidget(txtValorTitulo, 0, 5);
    g->addWidget(lblVencimento, 0, 6);
    g->addWidget(vencimento, 0, 7);
    g->addWidget(lblAceite, 1, 0);
    g->addWidget(cmbAceite, 1, 1);
    // The identification label and box each span two columns, so row 1 lines up with the eight
    // columns of row 0.
    g->addWidget(lblIdentificacao, 1, 2, 1, 2);
    g->addWidget(txtIdentificacao, 1, 4, 1, 2);
    g->addWidget(lblNossoNumero, 1, 6);
    g->addLayout(nosso, 1, 7);
    return Frame9;
}

QGroupBox *TelaTitulo::montarPagador()
{
    // Each frame builds its own controls; QuadroPessoa takes the role and, for the drawer, the
    // member's form.
    pagador = new QuadroPessoa(QuadroPessoa::Papel::Pagador, this);
    return pagador;
}

QGroupBox *TelaTitulo::montarSacador(QuadroPessoa::Forma forma)
{
    sacador = new QuadroPessoa(QuadroPessoa::Papel::Sacador, this, forma);
    return sacador;
}

QGroupBox *TelaTitulo::montarInstrucoes()
{
    // The lambdas go through the virtual partesQuadro and chkInstrucao_Click, so the area uses a
    // member's override.
    instrucoes = new QuadroInstrucoes([this](int nn) { return partesQuadro(nn); }, this);
    connect(instrucoes, &QuadroInstrucoes::caixaAlterada, this, [this](int nn) { chkInstrucao_Click(nn); });
    connect(instrucoes->cmdInstrucoes, &QPushButton::clicked, this, [this] { cmdInstrucoes_Click(); });
    return instrucoes;
}

QGroupBox *TelaTitulo::montarMensagens()
{
    framsgfrente = nomeado(new QGroupBox(QStringLiteral("Mensagens"), this), "framsgfrente");
    cmdSelMensagemFrente = nomeado(new QPushButton(QStringLiteral("Frente Bloqueto"), framsgfrente), "cmdSelMensagemFrente");
    CmdMsgVerso = nomeado(new QPushButton(QStringLiteral("Verso Bloqueto"), framsgfrente), "CmdMsgVerso");
    cmdmsgcedente = nomeado(new QPushButton(QStringLiteral("Mensagem do Bloqueto"), framsgfrente), "cmdmsgcedente");
    cmdmsgcedente->setToolTip(QStringLiteral("Não incluir Instrução de Cobrança neste campo, sob pena de não ser considerada"));
    ChkMsgfrente = nomeado(new QCheckBox(framsgfrente), "ChkMsgfrente");
    ChkMsgverso = nomeado(new QCheckBox(framsgfrente), "ChkMsgverso");
    chkMsgCedente = nomeado(new QCheckBox(framsgfrente), "chkMsgCedente");
    txtmensagem_Frente = nomeado(new QPlainTextEdit(framsgfrente), "txtmensagem_Frente");
    txtmensagem_Verso = nomeado(new QPlainTextEdit(framsgfrente), "txtmensagem_Verso");
    txtmensagem_Cedente = nomeado(new QPlainTextEdit(framsgfrente), "txtmensagem_Cedente");
    auto *l = linha(framsgfrente);
    // Each message place is a disabled tick box followed by its button. The buttons are not
    // auto-default, so focusing one does not make it the default button of an enclosing dialog.
    for (auto [chk, botao] : {std::pair{ChkMsgfrente, cmdSelMensagemFrente}, std::pair{ChkMsgverso, CmdMsgVerso},
                              std::pair{chkMsgCedente, cmdmsgcedente}}) {
        chk->setEnabled(false);
        botao->setAutoDefault(false);
        l->addWidget(chk);
        l->addWidget(botao);
        l->addSpacing(12);
    }
    l->addStretch(1);
    // The message texts are kept in hidden editors that are not in the row layout.
    for (QPlainTextEdit *t : {txtmensagem_Frente, txtmensagem_Verso, txtmensagem_Cedente})
        t->setVisible(false);
    // The letters F, V and B tell abrirSeletorMensagem which place the picker fills.
    connect(cmdSelMensagemFrente, &QPushButton::clicked, this, [this] { abrirSeletorMensagem(QStringLiteral("F")); });
    connect(CmdMsgVerso, &QPushButton::clicked, this, [this] { abrirSeletorMensagem(QStringLiteral("V")); });
    connect(cmdmsgcedente, &QPushButton::clicked, this, [this] { abrirSeletorMensagem(QStringLiteral("B")); });
    return framsgfrente;
}

// --- enabling --------------------------------------------------------------------------------

void TelaTitulo::BprHabilitaCampos(bool habilitar)
{
    // Any control a member never built is nullptr in this list and is skipped by the loop below.
    QList<QWidget *> controles{OptCobranca,    optDesconto, OptImprimeCliente, optImprimeBanco,  CmbCedente,     OptAutomatico,
                               OptManual,      CmbBloqueto, cmbCarteira,       cmbDocumento,     mskdataEmissao, txtseuNumero,
                               txtValorTitulo, CmbVCTO,     txtNosso_numero,   txtIdentificacao, cmbAceite};
    // The payer frame adds its three type options, its inscription and both pickers; the drawer
    // frame adds its type options, inscription and name.
    if (pagador)
        controles << pagador->cnpj << pagador->cpf << pagador->outros << pagador->inscricao << pagador->selecionar
                  << pagador->pesquisar;
    if (sacador)
        controles << sacador->cnpj << sacador->cpf << sacador->inscricao << sacador->nome;
    if (instrucoes)
        controles << instrucoes->cmdInstrucoes;
    // The whole instruction group is switched too, and its boxes and fields follow it. With true,
    // OptManual, which was built disabled, is enabled as well.
    controles << ChkMsgfrente << cmdSelMensagemFrente << ChkMsgverso << CmdMsgVerso << chkMsgCedente << cmdmsgcedente
              << mskVencimento << instrucoes;
    for (QWidget *w : controles)
        if (w)
            w->setEnabled(habilitar);
    // Runs last, so a member's own controls follow the same switch.
    habilitarCamposProprios(habilitar);
}

void TelaTitulo::HabilitaSacador(bool habilitar)
{
    if (!sacador)
        return;
    // The frame itself is switched along with its fields, so every child of the frame follows.
    for (QWidget *w :
         {static_cast<QWidget *>(sacador->cnpj), static_cast<QWidget *>(sacador->cpf), static_cast<QWidget *>(sacador->inscricao),
          static_cast<QWidget *>(sacador->lblNome), static_cast<QWidget *>(sacador)})
        w->setEnabled(habilitar);
    // Opening stops here; closing empties the drawer only when the member's esvaziaSacadorAoFechar
    // answers true.
    if (habilitar || !esvaziaSacadorAoFechar())
        return;
    sacador->esvaziar();
}

void TelaTitulo::escolherSeHabilitada(QRadioButton *opcao)
{
    // A null or disabled option is left as it is; for example, OptManual right after
    // montarNossoNumero is never checked here.
    if (opcao && opcao->isEnabled())
        opcao->setChecked(true);
}

// --- the title being shown ------------------------------------------------------------------

QString TelaTitulo::modalidadeEscolhida() const
{
    // An option that was not built or is not checked falls through: Cobrança gives C, Desconto
    // gives D, and neither gives an empty string.
    if (OptCobranca && OptCobranca->isChecked())
        return QStringLiteral("C");
    if (optDesconto && optDesconto->isChecked())
        return QStringLiteral("D");
    return QString();
}

QString TelaTitulo::impressaoEscolhida() const
{
    // Bank printing gives B and the beneficiary's printing gives C; neither gives an empty string.
    if (optImprimeBanco && optImprimeBanco->isChecked())
        return QStringLiteral("B");
    if (OptImprimeCliente && OptImprimeCliente->isChecked())
        return QStringLiteral("C");
    return QString();
}

// Empty before montarListas; otherwise codigoDoItemCedente derives the code from the list's
// current text, whether typed or chosen.
QString TelaTitulo::codigoCedente() const { return CmbCedente ? codigoDoItemCedente(CmbCedente->currentText()) : QString(); }

} // namespace fx::titles
