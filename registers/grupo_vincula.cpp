/*
 * Lets the user move payers between those of no group and those of one chosen group, then writes
 * only the moves. The constructor lays out the group choice, two lists built alike, the move
 * buttons and Salvar, then loads the groups. If no group exists it offers the inclusion dialog and
 * reads again, until a group exists or the user declines. Choosing a group refills both lists from
 * the database, each row tagged with whether it was in the group when read. Moves copy rows, tags
 * included, and Salvar sends the rows whose list disagrees with their tag to grupos::vincular,
 * with the group as loaded.
 */
#include "registers/grupo_vincula.h"

#include "core/dados/concorrencia.h"
#include "core/erro.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "platform/plataforma.h"
#include "registers/grupo_dados.h"
#include "registers/grupo_edicao.h"
#include "registers/sacado_dados.h"
#include "shell/listview.h"
#include "shell/modal.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::registers {
namespace {

const QString DicaListas = QStringLiteral(
    "Para incluir, alterar, excluir, consultar e imprimir, clique com o botão direito do mouse");
// These are the warnings moverUm and moverTodos show when their source list has no rows.
const QString MsgSemAdicionar = QStringLiteral("Não existem sacados para serem adicionados");
const QString MsgSemRemover = QStringLiteral("Não existem sacados para serem removidos");
const QString MsgErroLer = QStringLiteral("Erro ao ler os Sacados.");

// Besides its code (the item data), each entry of the group choice keeps
// the group's name and stamp as read, so that the save reaches that group
// only, never another made since under its code.
constexpr int PapelNome = Qt::UserRole + 1;
constexpr int PapelCarimbo = Qt::UserRole + 2;

// Both lists get the same five columns in the order of FrmGrupoSacado_Vincula::Coluna. CodSacado
// and TipoArmazenado therefore index the two zero-width columns in either list, and copiarLinha
// can copy cell by cell.
ListView *novaLista(QWidget *pai, const char *nome)
{
    auto *l = new ListView(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->adicionarColuna(QStringLiteral("Nome Sacado"), 3440);
    l->adicionarColuna(QStringLiteral("Tipo Inscrição"), 1440);
    l->adicionarColuna(QStringLiteral("Inscrição"), 1840);
    l->adicionarColuna(QStringLiteral("cod_sacado"), 0);
    l->adicionarColuna(QStringLiteral("tipo"), 0);
    l->setToolTip(DicaListas);
    return l;
}

// autoDefault is turned off on each button made here. cmdSalvar is then set as the default one,
// and keyPressEvent sends Enter to it.
QPushButton *botao(QWidget *pai, const QString &texto, const char *nome, const QString &dica = {})
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

// Fills a list; each row's tag says whether the payer was in the group when
// the list was read, so that the save writes only the payers moved since.
void preencher(ListView *l, const QList<grupos::SacadoGrupo> &sacados, bool noGrupo)
{
    l->limpar();
    ListView::Carga carga(*l);
    l->reservar(int(sacados.size()));
    for (const grupos::SacadoGrupo &s : sacados) {
        // The visible cells show the type name and the formatted inscription. The hidden fourth
        // cell keeps chave15 of the inscription, which Salvar sends as the payer code, and the
        // fifth keeps the raw type.
        const int linha = l->adicionar({s.nome, sacados::nomeTipo(s.tipo), sacados::inscricaoFormatada(s.inscricao, s.tipo),
                                        sacados::chave15(s.inscricao), s.tipo});
        l->definirTag(linha, noGrupo);
    }
}

// Copies every cell and the tag, so a row moved out and back keeps its original in-group flag.
// Such a round trip yields no movement on save.
int copiarLinha(const ListView *de, int linha, ListView *para)
{
    QStringList celulas;
    for (int c = 0; c < de->colunas(); ++c)
        celulas << de->celula(linha, c);
    const int nova = para->adicionar(celulas);
    para->definirTag(nova, de->tag(linha));
    return nova;
}

} // namespace

FrmGrupoSacado_Vincula::FrmGrupoSacado_Vincula(QWidget *pai)
    : QWidget(pai, Qt::Window)
{
    setObjectName(QStringLiteral("FrmGrupoSacado_Vincula"));
    setWindowTitle(QStringLiteral("Vincula Sacado a um Grupo de Sacados"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *lblGrupo = new QLabel(QStringLiteral("Grupo de Sacados:"), this);
    cmbGrupoOrigem = new QComboBox(this);
    cmbGrupoOrigem->setObjectName(QStringLiteral("cmbGrupoOrigem"));
    auto *lblDisp = new QLabel(QStringLiteral("Sacados que ainda não pertencem a um Grupo"), this);
    auto *lblSel = new QLabel(QStringLiteral("Sacados selecionados para o Grupo"), this);
    lvwDisponiveis = novaLista(this, "lvwDisponiveis");
    lvwSelecionados = novaLista(this, "lvwSelecionados");
    lblContDisponiveis = new QLabel(this);
    lblContDisponiveis->setObjectName(QStringLiteral("lblContDisponiveis"));
    lblContSelecionados = new QLabel(this);
    lblContSelecionados->setObjectName(QStringLiteral("lblContSelecionados"));
    cmdAdiciona1 = botao(this, QStringLiteral(">"), "cmdAdiciona1", QStringLiteral("Adiciona um sacado ao grupo"));
    cmdAdionatodos = botao(this, QStringLiteral(">>"), "cmdAdionatodos",
                           QStringLiteral("Adiciona todos os sacados disponíveis ao grupo"));
    cmdRemove1 = botao(this, QStringLiteral("<"), "cmdRemove1", QStringLiteral("Remove um sacado ao grupo"));
    cmdRemoveTodos = botao(this, QStringLiteral("<<"), "cmdRemoveTodos", QStringLiteral("Remove todos os sacado do grupo"));
    cmdSalvar = botao(this, QStringLiteral("Salvar"), "cmdSalvar", QStringLiteral("Vincular campos"));
    cmdSalvar->setDefault(true);
    CmdCancel = botao(this, QStringLiteral("Voltar"), "CmdCancel");

    auto *topo = new QHBoxLayout;
    topo->addWidget(lblGrupo);
    topo->addWidget(cmbGrupoOrigem, 1);
    auto *meio = new QVBoxLayout;
    meio->addStretch(1);
    for (QPushButton *b : {cmdAdiciona1, cmdAdionatodos, cmdRemove1, cmdRemoveTodos})
        meio->addWidget(b);
    meio->addStretch(1);
    auto *g = new QGridLayout;
    g->addWidget(lblDisp, 0, 0);
    g->addWidget(lblSel, 0, 2);
    g->addWidget(lvwDisponiveis, 1, 0);
    g->addLayout(meio, 1, 1);
    g->addWidget(lvwSelecionados, 1, 2);
    g->addWidget(lblContDisponiveis, 2, 0);
    g->addWidget(lblContSelecionados, 2, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(CmdCancel);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(g, 1);
    v->addLayout(botoes);
    resize(747, 362); // 11205 x 5430 twips

    // Nothing can be saved before a group is chosen.
    cmdSalvar->setEnabled(false);

    // Each index change of the group choice runs escolherGrupo, which refills both lists.
    connect(cmbGrupoOrigem, &QComboBox::currentIndexChanged, this, [this] { escolherGrupo(); });
    connect(cmdAdiciona1, &QPushButton::clicked, this, [this] { cmdAdiciona1_Click(); });
    connect(cmdAdionatodos, &QPushButton::clicked, this, [this] { cmdAdionatodos_Click(); });
    connect(cmdRemove1, &QPushButton::clicked, this, [this] { cmdRemove1_Click(); });
    connect(cmdRemoveTodos, &QPushButton::clicked, this, [this] { cmdRemoveTodos_Click(); });
    // A double click on a row does the same as the single-move button toward the other list.
    connect(lvwDisponiveis, &ListView::DblClick, this, [this] { cmdAdiciona1_Click(); });
    connect(lvwSelecionados, &ListView::DblClick, this, [this] { cmdRemove1_Click(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

    // Groups are loaded after the connections above, so the final setCurrentIndex(0) in
    // carregarGrupos reaches escolherGrupo and fills the lists.
    carregarGrupos();
}

void FrmGrupoSacado_Vincula::carregarGrupos()
{
    // Loops until a group exists or the user answers no. After the inclusion dialog closes, the
    // groups are read again, and a dialog closed without saving asks again.
    for (;;) {
        const QList<grupos::Grupo> lista = grupos::listar(gCnnBanco);
        if (!lista.isEmpty()) {
            {
                // Signals are blocked while items are added. Otherwise the first addItem, which
                // makes index 0 current, would run escolherGrupo against a half-filled choice.
                const QSignalBlocker bloqueio(cmbGrupoOrigem);
                cmbGrupoOrigem->clear();
                for (const grupos::Grupo &g : lista) {
                    cmbGrupoOrigem->addItem(g.nome, g.codigo);
                    const int i = cmbGrupoOrigem->count() - 1;
                    cmbGrupoOrigem->setItemData(i, g.nome, PapelNome);
                    cmbGrupoOrigem->setItemData(i, g.ultAtualizacao, PapelCarimbo);
                }
                // Forcing -1 while blocked makes the setCurrentIndex(0) below a real change, so it
                // emits currentIndexChanged even when index 0 was already current.
                cmbGrupoOrigem->setCurrentIndex(-1);
            }
            cmbGrupoOrigem->setCurrentIndex(0);
            return;
        }
        if (!plataforma::pergunta(QStringLiteral("Ainda não existe grupo de sacados cadastrado. Deseja cadastrar um agora ?")))
            return;
        RegistroTelas *r = RegistroTelas::atual();
        // A screen registered under that name is shown through RegistroTelas. Otherwise a local
        // inclusion dialog is created, deleted on close and shown modally.
        if (r && r->telaRegistrada(QStringLiteral("FrmGrupoSacado_inclusao"))) {
            r->mostrarModal(QStringLiteral("FrmGrupoSacado_inclusao"));
        } else {
            auto *inc = new FrmGrupoSacado_inclusao(this);
            inc->setAttribute(Qt::WA_DeleteOnClose);
            exibirModal(inc);
        }
    }
}

qint64 FrmGrupoSacado_Vincula::grupoEscolhido() const
{
    // With nothing chosen this gives 0 instead of reading the data of index -1.
    return cmbGrupoOrigem->currentIndex() >= 0 ? cmbGrupoOrigem->currentData().toLongLong() : 0;
}

grupos::Grupo FrmGrupoSacado_Vincula::grupoCarregado() const
{
    // Name and stamp come from the item roles set in carregarGrupos. They are therefore the values
    // read at load, not read again now.
    return {grupoEscolhido(), cmbGrupoOrigem->currentData(PapelNome).toString(),
            cmbGrupoOrigem->currentData(PapelCarimbo).toString()};
}

void FrmGrupoSacado_Vincula::escolherGrupo()
{
    // Every choice reads both lists again for the group's code, whatever its
    // name: moves not saved are dropped.
    const bool escolhido = cmbGrupoOrigem->currentIndex() >= 0;
    cmdSalvar->setEnabled(escolhido);
    if (!escolhido)
        return;
    protegido(MsgErroLer, [this] {
        BprMontaListaDisponiveis();
        BprMontaListaSelecionados();
    });
}

void FrmGrupoSacado_Vincula::BprMontaListaDisponiveis()
{
    // The payers of no group do not depend on the chosen group, and each row is tagged false (not
    // in the group).
    preencher(lvwDisponiveis, grupos::sacadosSemGrupo(gCnnBanco), false);
    BprAtualizaContadores();
}

void FrmGrupoSacado_Vincula::BprMontaListaSelecionados()
{
    // Cleared first, so that with no group chosen the right list ends empty instead of keeping the
    // previous group's payers.
    lvwSelecionados->limpar();
    if (cmbGrupoOrigem->currentIndex() >= 0)
        preencher(lvwSelecionados, grupos::sacadosDoGrupo(gCnnBanco, grupoEscolhido()), true);
    BprAtualizaContadores();
}

void FrmGrupoSacado_Vincula::BprAtualizaContadores()
{
    // For example, 3 and 0 give "3 sacados disponíveis" and "Nenhum sacado selecionado". The
    // plural wording is used for 1 as well.
    const int d = lvwDisponiveis->quantidade();
    const int s = lvwSelecionados->quantidade();
    lblContDisponiveis->setText(d == 0 ? QStringLiteral("Nenhum sacado disponível")
                                       : QString::number(d) + QStringLiteral(" sacados disponíveis"));
    lblContSelecionados->setText(s == 0 ? QStringLiteral("Nenhum sacado selecionado")
                                        : QString::number(s) + QStringLiteral(" sacados selecionados"));
}

bool FrmGrupoSacado_Vincula::moverUm(ListView *origem, ListView *destino, const QString &vazia)
{
    // Only an empty source list warns, with the caller's message.
    if (origem->quantidade() == 0) {
        plataforma::aviso(vazia);
        return false;
    }
    const int linha = origem->linhaSelecionada();
    if (linha < 0)
        return false; // rows, but none chosen: nothing to move
    // The copy comes before the removal, while the row index still points at the row in origem.
    copiarLinha(origem, linha, destino);
    origem->remover(linha);
    aoMover(destino);
    return true;
}

bool FrmGrupoSacado_Vincula::moverTodos(ListView *origem, ListView *destino, const QString &vazia)
{
    if (origem->quantidade() == 0) {
        plataforma::aviso(vazia);
        return false;
    }
    {
        ListView::Carga carga(*destino);
        // Copies from the last row down to row 0. origem is emptied only after every row has been
        // copied.
        for (int i = origem->quantidade() - 1; i >= 0; --i)
            copiarLinha(origem, i, destino);
    }
    origem->limpar();
    aoMover(destino);
    return true;
}

void FrmGrupoSacado_Vincula::aoMover(ListView *destino)
{
    // Focus goes to the receiving list, and its selected row, if any, is scrolled into view. The
    // counters are recomputed after every move.
    destino->setFocus(Qt::OtherFocusReason);
    const int linha = destino->linhaSelecionada();
    if (linha >= 0)
        destino->scrollTo(destino->modelo()->index(linha, 0));
    BprAtualizaContadores();
}

void FrmGrupoSacado_Vincula::cmdAdiciona1_Click() { moverUm(lvwDisponiveis, lvwSelecionados, MsgSemAdicionar); }

void FrmGrupoSacado_Vincula::cmdAdionatodos_Click() { moverTodos(lvwDisponiveis, lvwSelecionados, MsgSemAdicionar); }

void FrmGrupoSacado_Vincula::cmdRemove1_Click() { moverUm(lvwSelecionados, lvwDisponiveis, MsgSemRemover); }

void FrmGrupoSacado_Vincula::cmdRemoveTodos_Click() { moverTodos(lvwSelecionados, lvwDisponiveis, MsgSemRemover); }

void FrmGrupoSacado_Vincula::cmdSalvar_Click()
{
    if (cmbGrupoOrigem->currentIndex() < 0)
        return;
    const grupos::Grupo grupo = grupoCarregado();
    QList<grupos::Movimento> movimentos;
    // Adds one movement for each row whose list differs from its tag. A row in lvwSelecionados
    // tagged false enters the group, and a row in lvwDisponiveis tagged true leaves it. A payer
    // moved right and back again is tagged false in the left list and yields nothing.
    auto juntar = [&movimentos](const ListView *l, bool entra) {
        for (int i = 0; i < l->quantidade(); ++i) {
            const bool estavaNoGrupo = l->tag(i).toBool();
            if (estavaNoGrupo == entra)
                continue; // not moved
            movimentos.append({l->celula(i, CodSacado), l->celula(i, TipoArmazenado), entra, l->texto(i)});
        }
    };
    juntar(lvwSelecionados, true);
    juntar(lvwDisponiveis, false);

    grupos::ResultadoVinculo r;
    {
        // The wait cursor lives only in this block, so it is gone before any message box below,
        // the error path included.
        plataforma::CursorEspera espera;
        try {
            r = grupos::vincular(gCnnBanco, grupo, movimentos);
        } catch (const Erro &e) {
            // After a database error the lists stay as the user left them, with the unsaved moves
            // still in place.
            mostrarFalha(QStringLiteral("Erro ao vincular os Sacados."), e);
            return;
        }
    }
    if (r.grupoAlterado) {
        // Nothing was written, and the lists stay as the user left them: read
        // again by the code, they would show another group's payers.
        avisoInformacao(MensagemAlteracaoNaoPermitida);
        return;
    }
    if (!r.gravado) {
        // Nothing was written: the lists are read again as they are now.
        plataforma::erro(QStringLiteral("Erro ao vincular os Sacados: o Sacado ") + r.falhou
                         + QStringLiteral(" foi alterado por outro usuário. Nenhum Sacado foi vinculado."));
    } else {
        plataforma::aviso(QStringLiteral("Sacados vinculados com sucesso."));
    }
    // After a success or a refused payer, both lists are read again. The tags then match the
    // database, so a second save sends only new moves.
    protegido(MsgErroLer, [this] {
        BprMontaListaDisponiveis();
        BprMontaListaSelecionados();
    });
}

void FrmGrupoSacado_Vincula::keyPressEvent(QKeyEvent *evento)
{
    // Escape is taken first. Enter presses Salvar only while it is enabled, that is, while a group
    // is chosen. Other keys go to QWidget.
    if (ignorarEscape(evento))
        return;
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && cmdSalvar->isEnabled()) {
        cmdSalvar->click();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void FrmGrupoSacado_Vincula::closeEvent(QCloseEvent *evento)
{
    // Closing clears the status text set through definirTextoStatus.
    definirTextoStatus(QString());
    QWidget::closeEvent(evento);
}

} // namespace fx::registers
