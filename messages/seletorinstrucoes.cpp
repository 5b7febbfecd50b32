/*
 * Implements the instruction picker family. A member's constructor calls Form_Load, which reads
 * the bank's instructions for modalidade() and builds one bold group node per run of equal type,
 * with one child node per code. Each node keeps its picture state and a key "Knn" in item data
 * roles, so the selection lives in the tree itself. prepararSelecao mirrors the target's ticked
 * boxes into the tree, and presses on a node's picture toggle it through alternar and recusa's
 * rules. Ok's escreverNoAlvo then rewrites the target's 18 frames and boxes from the selected
 * nodes.
 */
#include "messages/seletorinstrucoes.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "messages/mensagens_dados.h"
#include "platform/plataforma.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace fx::messages {

ArvoreInstrucoes::ArvoreInstrucoes(QWidget *pai)
    : QTreeWidget(pai)
{ }

// Only the first LarguraFigura pixels of the item's visual rectangle count, so a press on the text
// toggles nothing. For an item whose rectangle starts at x=40, presses at x=40..59 answer the item
// and x=60 answers nullptr.
QTreeWidgetItem *ArvoreInstrucoes::noNaFigura(const QPoint &p) const
{
    QTreeWidgetItem *no = itemAt(p);
    if (!no)
        return nullptr;
    const QRect r = visualItemRect(no);
    return (p.x() >= r.left() && p.x() < r.left() + LarguraFigura) ? no : nullptr;
}

void ArvoreInstrucoes::mousePressEvent(QMouseEvent *e)
{
    // Emitted before the base handler, so the picker sees the press before the tree moves its
    // current item.
    emit MouseDown(e->button(), e->position().toPoint());
    QTreeWidget::mousePressEvent(e);
}

namespace {

// Offsets above Qt::UserRole keep the picture state and the key clear of Qt's own item roles.
constexpr int PapelFigura = Qt::UserRole + 1;
constexpr int PapelChave = Qt::UserRole + 2;

const QString Aviso = QStringLiteral("Aviso");
const QString TextoProtesto = QStringLiteral("PROTESTAR CASO IMPAGO <PRAZO> DIAS DO VENCIMENTO");
const QString TextoJurosComData = QStringLiteral("Após <DATA> juros ao dia de R$ <VALOR>");
const QString TextoMultaComData = QStringLiteral("Após <DATA> cobrar multa de R$<VALOR>");

// Drawn at run time: a group is a filled dot; any other value is an empty box, with a check mark
// added only for FiguraSelecionada.
QIcon iconeFigura(int figura)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (figura == SeletorInstrucoes::FiguraGrupo) {
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(4, 4, 8, 8));
        return QIcon(pm);
    }
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    if (figura == SeletorInstrucoes::FiguraSelecionada) {
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 4)}));
    }
    return QIcon(pm);
}

// Upper-cased so recusa can compare against its upper-case group names; top-level nodes and
// nullptr give an empty text.
QString grupoDe(const QTreeWidgetItem *no) { return no && no->parent() ? no->parent()->text(0).toUpper() : QString(); }

} // namespace

// Dropped by montarArvore, so these codes never get a node.
const QList<int> SeletorInstrucoes::CodigosNuncaOferecidos{8, 9, 13, 14, 18};
// Compared with the first four characters of cmbCarteira's text in omiteJuros.
const QStringList SeletorInstrucoes::EspeciesSemJuros{QStringLiteral("8057"), QStringLiteral("8153"), QStringLiteral("8257"),
                                                      QStringLiteral("8450")};

SeletorInstrucoes::SeletorInstrucoes(QWidget *alvo, QWidget *pai)
    : DialogoMensagem(pai)
    , m_alvo(alvo)
{
    setWindowTitle(QStringLiteral("Seleção de Instruções"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size is given in twips and converted by twips::tamanho.
    resize(twips::tamanho(11055, 7200));

    TreeView = new ArvoreInstrucoes(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setIconSize(QSize(16, 16));
    TreeView->setRootIsDecorated(true);

    QFont negrito(QStringLiteral("Tahoma"));
    negrito.setPointSizeF(8.25);
    negrito.setBold(true);
    cmdOkSelSacado = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOkSelSacado->setObjectName(QStringLiteral("cmdOkSelSacado"));
    cmdOkSelSacado->setToolTip(QStringLiteral("Apropria a instrução"));
    cmdOkSelSacado->setFont(negrito);
    cmdOkSelSacado->setAutoDefault(false);
    cmdCancelaSelSacado = new QPushButton(QStringLiteral("&Voltar"), this);
    cmdCancelaSelSacado->setObjectName(QStringLiteral("cmdCancelaSelSacado"));
    cmdCancelaSelSacado->setToolTip(QStringLiteral("Volta à tela anterior"));
    cmdCancelaSelSacado->setFont(negrito);
    cmdCancelaSelSacado->setAutoDefault(false);
    definirCausaValidacao(cmdCancelaSelSacado, false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOkSelSacado);
    botoes->addWidget(cmdCancelaSelSacado);
    botoes->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeView, 1);
    layout->addLayout(botoes);

    // The lambdas call the handlers by name, so a member's override of the virtual
    // cmdOkSelSacado_Click is the one that runs.
    connect(TreeView, &ArvoreInstrucoes::MouseDown, this,
            [this](Qt::MouseButton b, const QPoint &p) { TreeView_MouseDown(b, p); });
    connect(cmdOkSelSacado, &QPushButton::clicked, this, [this] { cmdOkSelSacado_Click(); });
    connect(cmdCancelaSelSacado, &QPushButton::clicked, this, [this] { cmdCancelaSelSacado_Click(); });
}

SeletorInstrucoes::~SeletorInstrucoes() = default;

// A node with no picture stored also gives 0, which matches no Figura value.
int SeletorInstrucoes::figura(const QTreeWidgetItem *no) { return no ? no->data(0, PapelFigura).toInt() : 0; }

void SeletorInstrucoes::definirFigura(QTreeWidgetItem *no, int f)
{
    if (!no)
        return;
    no->setData(0, PapelFigura, f);
    no->setIcon(0, iconeFigura(f));
}

// Reads back the key written by montarArvore: "K07" gives 7. A group has no key, so it gives 0, as
// does a one-character key.
int SeletorInstrucoes::numeroDoNo(const QTreeWidgetItem *no)
{
    const QString chave = no ? no->data(0, PapelChave).toString() : QString();
    return chave.size() > 1 ? chave.mid(1).toInt() : 0;
}

// Both clears come before the read, so a rebuild starts empty. They are repeated on failure so a
// partial read leaves no nodes and no withheld codes.
void SeletorInstrucoes::Form_Load()
{
    TreeView->clear();
    m_jurosRetidos.clear();
    m_carregado = protegido(QStringLiteral("Erro ao ler as instruções."), [this] { montarArvore(); });
    if (!m_carregado) {
        TreeView->clear();
        m_jurosRetidos.clear();
    }
}

void SeletorInstrucoes::montarArvore()
{
    // The modality is upper-cased before the query; todasSemModalidade tells the query what a
    // blank modality offers.
    const QList<mensagens::Instrucao> textos = mensagens::instrucoes(gCnnBanco, modalidade().toUpper(), todasSemModalidade());
    // An empty list leaves the tree empty while Form_Load still records the read as done.
    if (textos.size() < 1)
        return;
    const bool semJuros = omiteJuros();
    // The sentinel only has to differ from the first type; with grupo still null, the first
    // instruction opens a group anyway.
    QString ultimoGrupo = QStringLiteral("999");
    QTreeWidgetItem *grupo = nullptr;
    for (const mensagens::Instrucao &instrucao : textos) {
        const qint64 codigo = instrucao.codigo;
        const QString tipo = instrucao.tipo;
        // Interest codes are withheld before the never-offered filter, so jurosRetidos can hold
        // never-offered codes as well.
        if (semJuros && tipo.toUpper() == QLatin1String("JUROS")) {
            m_jurosRetidos << int(codigo);
            continue;
        }
        if (CodigosNuncaOferecidos.contains(int(codigo)))
            continue;
        // A new group at every change of type, so a type whose codes are not
        // consecutive shows as several groups.
        if (tipo != ultimoGrupo || !grupo) {
            grupo = new QTreeWidgetItem(TreeView, QStringList{tipo});
            definirFigura(grupo, FiguraGrupo);
            QFont f = grupo->font(0);
            f.setBold(true);
            grupo->setFont(0, f);
            ultimoGrupo = tipo;
        }
        auto *no = new QTreeWidgetItem(grupo, QStringList{instrucao.descricao});
        // Code 5 gives the key "K05", which numeroDoNo turns back into 5.
        no->setData(0, PapelChave, QStringLiteral("K%1").arg(codigo, 2, 10, QLatin1Char('0')));
        // Every instruction starts selected; prepararSelecao resets them before the dialog is
        // shown.
        definirFigura(no, FiguraSelecionada);
    }
}

// Answers false without touching the tree when Form_Load failed.
bool SeletorInstrucoes::prepararSelecao()
{
    if (!m_carregado)
        return false;
    // Only leaves are reset, so groups keep FiguraGrupo. A group always has at least its first
    // child, so no group is a leaf.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->childCount() == 0)
            definirFigura(*it, FiguraNaoSelecionada);
    for (int nn = 1; nn <= 18; ++nn) {
        const auto *chk = controleAlvo<QCheckBox>(QStringLiteral("chkInstrucao_%1").arg(nn, 2, 10, QLatin1Char('0')));
        if (!chk || !chk->isChecked())
            continue;
        // A box ticked on the target whose code has no node, such as a never-offered or withheld
        // one, selects nothing.
        if (QTreeWidgetItem *no = noInstrucao(nn)) {
            definirFigura(no, FiguraSelecionada);
            if (no->parent())
                no->parent()->setExpanded(true);
        }
    }
    return true;
}

// Only child nodes are searched, so a group's number 0 never matches. The first node in tree order
// with that code wins.
QTreeWidgetItem *SeletorInstrucoes::noInstrucao(int codigo) const
{
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->parent() && numeroDoNo(*it) == codigo)
            return *it;
    return nullptr;
}

// Groups never carry FiguraSelecionada, so only instruction codes are listed. Before
// prepararSelecao, this is every offered code.
QList<int> SeletorInstrucoes::selecionadas() const
{
    QList<int> codigos;
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if (figura(*it) == FiguraSelecionada)
            codigos << numeroDoNo(*it);
    return codigos;
}

QStringList SeletorInstrucoes::grupos() const
{
    QStringList textos;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        textos << TreeView->topLevelItem(i)->text(0);
    return textos;
}

// The button is ignored: a press of any button on a picture toggles the node.
void SeletorInstrucoes::TreeView_MouseDown(Qt::MouseButton, const QPoint &posicao)
{
    if (QTreeWidgetItem *no = TreeView->noNaFigura(posicao))
        alternar(no);
}

void SeletorInstrucoes::alternar(QTreeWidgetItem *no)
{
    // Groups, and nodes without a picture, fall to the default and change nothing.
    switch (figura(no)) {
    case FiguraSelecionada:
        // Deselecting is never refused.
        definirFigura(no, FiguraNaoSelecionada);
        return;
    case FiguraNaoSelecionada: {
        // The node is selected before the check because recusa counts it among the selections; on
        // refusal the message is shown and the selection is undone.
        definirFigura(no, FiguraSelecionada);
        const QString texto = recusa(no);
        if (!texto.isEmpty()) {
            plataforma::mensagem(texto, plataforma::Botoes::Ok, plataforma::Icone::Critico, Aviso);
            definirFigura(no, FiguraNaoSelecionada);
        }
        return;
    }
    default:
        return;
    }
}

QString SeletorInstrucoes::recusa(QTreeWidgetItem *no) const
{
    // Rules run in a fixed order, and the first that fails gives the only message: the
    // protest-with-Outros rule, then the per-group limits, then the whole-tree counts.
    const QTreeWidgetItem *grupo = no->parent();
    const QString nomeGrupo = grupo ? grupo->text(0) : QString();
    const QString GRUPO = nomeGrupo.toUpper();

    const QRadioButton *outros = opcaoOutros();
    // The node's text is upper-cased while TextoProtesto is already upper case, so the match
    // ignores the text's case. With no Outros option (nullptr) this rule never refuses.
    if (no->text(0).toUpper() == TextoProtesto && outros && outros->isChecked())
        return QStringLiteral(
            "Não é permitido selecionar a instrução de protesto quando a inscrição do sacado for do tipo 'outros'.");

    // k includes the node just selected. In a group limited to one, the second selection gives k=2
    // and is refused. In PROTESTO, two pass and the third (k=3) is refused. DESCONTO has no limit
    // here; the desconto count below covers it.
    int k = 0;
    if (grupo)
        for (int i = 0; i < grupo->childCount(); ++i)
            if (figura(grupo->child(i)) == FiguraSelecionada)
                ++k;
    if (k > 1 && GRUPO != QLatin1String("PROTESTO") && GRUPO != QLatin1String("DESCONTO"))
        return QStringLiteral("Não é permitido selecionar mais do que 1 instrução de ") + nomeGrupo;
    if (k > 2 && GRUPO == QLatin1String("PROTESTO"))
        return QStringLiteral("Não é permitido selecionar mais do que 2 instrução de ") + nomeGrupo;

    // Counts over the whole tree, the opener's selection included.
    int total = 0;
    int baixaProtesto = 0;
    int abatimentoDescontoJuros = 0;
    int desconto = 0;
    bool jurosComData = false;
    bool multaComData = false;
    // Group nodes are skipped by their children, so only instructions are counted.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        const QTreeWidgetItem *n = *it;
        if (figura(n) != FiguraSelecionada || n->childCount() > 0)
            continue;
        const QString g = grupoDe(n);
        // With contaTaxaDesconto false, four selections plus one TAXA DESCONTO make total 4 and
        // pass; with it true they make 5 and are refused.
        if (g != QLatin1String("TAXA DESCONTO") || contaTaxaDesconto())
            ++total;
        if (g == QLatin1String("BAIXA") || g == QLatin1String("PROTESTO"))
            ++baixaProtesto;
        if (g == QLatin1String("ABATIMENTO") || g == QLatin1String("DESCONTO") || g == QLatin1String("JUROS"))
            ++abatimentoDescontoJuros;
        if (g == QLatin1String("DESCONTO"))
            ++desconto;
        // The juros and multa texts are compared exactly, without upper-casing, unlike the protest
        // text.
        if (g == QLatin1String("JUROS") && n->text(0) == TextoJurosComData)
            jurosComData = true;
        if (g == QLatin1String("MULTA") && n->text(0) == TextoMultaComData)
            multaComData = true;
    }
    if (total > 4)
        return QStringLiteral("Não é permitido selecionar mais do que 4 instruções");
    if (baixaProtesto > 1)
        return QStringLiteral("Só é permitido informar 1 instrução entre 'Baixa' ou 'Protesto' .");
    if (abatimentoDescontoJuros > 2)
        return QStringLiteral("Só é permitido informar 2 instruções entre 'Abatimento', 'Desconto' ou 'Juros'.");
    if (desconto > 1)
        return QStringLiteral("Não é permitido selecionar mais do que 1 instrução de 'Desconto'.");
    if (jurosComData && multaComData)
        return QStringLiteral("Não é permitido selecionar simultaneamente as instruções de 'juros' e 'multa' que possuem data.");
    return QString();
}

void SeletorInstrucoes::escreverNoAlvo()
{
    // ("Fra_instrucao_", 3) gives "Fra_instrucao_03".
    const auto nome = [](const char *prefixo, int nn) {
        return QString::fromLatin1(prefixo) + QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0'));
    };
    // The target's ticked instructions that the tree does not offer, for a
    // member that keeps them.
    QList<int> mantidas;
    // A code is kept only when it has no node at all; an offered code that the user left
    // unselected is unticked like any other.
    if (mantemNaoOferecidas()) {
        for (int nn = 1; nn <= 18; ++nn) {
            const auto *chk = controleAlvo<QCheckBox>(nome("chkInstrucao_", nn));
            if (chk && chk->isChecked() && !noInstrucao(nn))
                mantidas << nn;
        }
    }
    // Every frame hidden and every box cleared first (a kept one stays
    // ticked); clearing a box runs the screen's own handler, which disables
    // the instruction's fields (their contents stay).
    for (int nn = 1; nn <= 18; ++nn) {
        if (auto *fra = controleAlvo<QWidget>(nome("Fra_instrucao_", nn)))
            fra->setVisible(false);
        if (auto *chk = controleAlvo<QCheckBox>(nome("chkInstrucao_", nn)); chk && !mantidas.contains(nn))
            chk->setChecked(false);
    }
    // The chosen instructions in tree order, which is the order of their
    // codes; the kept ones go in among them by code.
    struct Escolhida {
        int codigo;
        const QTreeWidgetItem *no; // nullptr for a kept one
    };
    QList<Escolhida> escolhidas;
    // Leaves only, in tree order.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        const QTreeWidgetItem *no = *it;
        if (figura(no) == FiguraSelecionada && no->childCount() == 0)
            escolhidas.append({numeroDoNo(no), no});
    }
    if (!mantidas.isEmpty()) {
        for (int nn : mantidas)
            escolhidas.append({nn, nullptr});
        // stable_sort keeps the tree order among equal codes and slots the kept codes in by
        // number.
        std::stable_sort(escolhidas.begin(), escolhidas.end(),
                         [](const Escolhida &a, const Escolhida &b) { return a.codigo < b.codigo; });
    }
    // topo is in twips: the first frame goes to 120, the second to 480, the third to 840, each 360
    // below the previous.
    int topo = 120;
    for (const Escolhida &e : escolhidas) {
        const int n = e.codigo;
        if (auto *fra = controleAlvo<QWidget>(nome("Fra_instrucao_", n))) {
            fra->setVisible(true);
            fra->move(fra->x(), twips::paraPixels(topo));
        }
        if (auto *chk = controleAlvo<QCheckBox>(nome("chkInstrucao_", n))) {
            chk->setVisible(true);
            chk->setChecked(true);
            // Box 18 is made wider than the rest: 1800 twips against 1500.
            chk->resize(twips::paraPixels(n == 18 ? 1800 : 1500), chk->height());
            if (realcaEscolhidas()) {
                QFont f = chk->font();
                f.setBold(true);
                chk->setFont(f);
            }
            // A kept box keeps the caption the screen gave it.
            if (e.no)
                chk->setText(e.no->parent() ? e.no->parent()->text(0) : QString());
        }
        topo += 360;
    }
    // The spacer shows only when no instruction was written.
    if (auto *espaco = controleAlvo<QWidget>(QStringLiteral("picespacoInstrucao")))
        espaco->setVisible(escolhidas.isEmpty());
}

// Without a cmbCarteira, nothing is omitted.
bool SeletorInstrucoes::omiteJuros() const
{
    const QComboBox *carteira = controleAlvo<QComboBox>(QStringLiteral("cmbCarteira"));
    return carteira && EspeciesSemJuros.contains(carteira->currentText().left(4));
}

const QRadioButton *SeletorInstrucoes::opcaoOutros() const { return controleAlvo<QRadioButton>(QStringLiteral("OptOutros")); }

// When both options are checked, "C" wins because OptCobranca is tested first.
QString SeletorInstrucoes::modalidadeDoAlvo() const
{
    const auto *cobranca = controleAlvo<QRadioButton>(QStringLiteral("OptCobranca"));
    const auto *desconto = controleAlvo<QRadioButton>(QStringLiteral("optDesconto"));
    if (cobranca && cobranca->isChecked())
        return QStringLiteral("C");
    if (desconto && desconto->isChecked())
        return QStringLiteral("D");
    return QString();
}

// The base Ok only moves the focus to cmdInstrucoes and sends no Tab.
void SeletorInstrucoes::cmdOkSelSacado_Click()
{
    escreverNoAlvo();
    done(QDialog::Accepted);
    TentaFoco(controleAlvo<QWidget>(QStringLiteral("cmdInstrucoes")));
}

void SeletorInstrucoes::cmdCancelaSelSacado_Click() { done(QDialog::Rejected); }

// --- the title entry screen's picker ---------------------------------------------

FrmInstrucao::FrmInstrucao(QWidget *alvo, QWidget *pai, const QString &modalidade)
    : SeletorInstrucoes(alvoOuTela(alvo, QStringLiteral("FrmTitulos_inclusao")), pai)
    , m_modalidade(modalidade)
{
    setObjectName(QStringLiteral("FrmInstrucao"));
    Form_Load();
}

// An empty modality falls back to gsTipoCobranca, read at each call.
QString FrmInstrucao::modalidade() const { return m_modalidade.isEmpty() ? gsTipoCobranca : m_modalidade; }

// --- the defaults editor's picker --------------------------------------------------

FrmInstrucao_padrao::FrmInstrucao_padrao(QWidget *alvo, QWidget *pai)
    : SeletorInstrucoes(alvoOuTela(alvo, QStringLiteral("FrmDadosPadrao")), pai)
{
    setObjectName(QStringLiteral("FrmInstrucao_padrao"));
    // This dialog's own tool tip, as its layout spells it.
    cmdCancelaSelSacado->setToolTip(QStringLiteral("Votla à tela anterior"));
    Form_Load();
}

// May be empty; todasSemModalidade being true then decides what the tree offers.
QString FrmInstrucao_padrao::modalidade() const { return modalidadeDoAlvo(); }

const QRadioButton *FrmInstrucao_padrao::opcaoOutros() const
{
    // The entry screen's payer option, read only while that screen is open.
    RegistroTelas *registro = RegistroTelas::atual();
    // The registry is consulted on each call, so the entry screen's option counts only while that
    // screen is registered.
    QWidget *entrada = registro ? registro->tela(QStringLiteral("FrmTitulos_inclusao")) : nullptr;
    return entrada ? entrada->findChild<QRadioButton *>(QStringLiteral("OptOutros")) : nullptr;
}

// --- the edit screen's picker ------------------------------------------------------

FrmInstrucao_ALT::FrmInstrucao_ALT(QWidget *alvo, QWidget *pai, const QString &modalidade)
    : SeletorInstrucoes(alvoOuTela(alvo, QStringLiteral("FrmTitulos_alteracao_normal")), pai)
    , m_modalidade(modalidade)
{
    setObjectName(QStringLiteral("FrmInstrucao_ALT"));
    cmdCancelaSelSacado->setToolTip(QStringLiteral("Votla à tela anterior"));
    Form_Load();
}

// This runs before the base version so that its kept-code check sees these boxes already unticked,
// and they are hidden instead of kept.
void FrmInstrucao_ALT::escreverNoAlvo()
{
    // The carteira takes no interest: a ticked interest instruction is not
    // kept like the other instructions the tree does not offer; unticked
    // (the screen's handler disables its fields), its frame stays hidden.
    for (int nn : jurosRetidos())
        if (auto *chk = controleAlvo<QCheckBox>(QStringLiteral("chkInstrucao_%1").arg(nn, 2, 10, QLatin1Char('0')));
            chk && chk->isChecked() && !noInstrucao(nn))
            chk->setChecked(false);
    SeletorInstrucoes::escreverNoAlvo();
}

QString FrmInstrucao_ALT::modalidade() const
{
    if (!m_modalidade.isEmpty())
        return m_modalidade;
    // The title's modality as the screen shows it; the shared one only when
    // the screen has neither option chosen.
    const QString escolhida = modalidadeDoAlvo();
    return escolhida.isEmpty() ? gsTipoCobranca : escolhida;
}

} // namespace fx::messages
