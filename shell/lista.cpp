/*
 * A standard list window: a filter frame with a search button, a red hint label, a checkbox list,
 * a record count label and a back button, placed from a GeometriaLista in twips and resized with
 * the window. Every signal handler runs through tratarEvento, so a failure is passed to protegido
 * with a message. The popup menu, item lookup, modal screens, commands and status panel come from
 * a ServicosLista held by the list. A function-local default is reached through servicosLista()
 * and replaced with definirServicosLista(). In an MDI area, activating the window queues
 * Form_Activate, which runs the search and opens the inclusion screen when a blank filter finds
 * nothing.
 */
#include "shell/lista.h"

#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

#include <exception>

namespace fx {
namespace {

// The default services are built on first use and live until the program ends; servicosLista()
// reads them and definirServicosLista() overwrites them.
ServicosLista &servicosDaExecucao()
{
    static ServicosLista s;
    return s;
}

// int() truncates toward zero, so a fraction of a twip is dropped.
int emTwips(int pixels) { return int(twips::dePixels(pixels)); }

} // namespace

const ServicosLista &servicosLista() { return servicosDaExecucao(); }

void definirServicosLista(ServicosLista servicos) { servicosDaExecucao() = std::move(servicos); }

// --- the pop-up protocol -------------------------------------------------------

QAction *acaoDoMenu(QMenu *menu, const QString &nome)
{
    // The search is depth first, in menu order. It matches an action by its own name, or the
    // action that opens a submenu of that name, then looks inside the submenu. The first match
    // wins, and a null menu finds nothing.
    if (!menu)
        return nullptr;
    for (QAction *a : menu->actions()) {
        if (a->objectName() == nome)
            return a;
        if (QMenu *sub = a->menu()) {
            if (sub->objectName() == nome)
                return a;
            if (QAction *achada = acaoDoMenu(sub, nome))
                return achada;
        }
    }
    return nullptr;
}

bool MenuPopupLista(ListView &lista, Qt::MouseButton botao, const QPoint &posicao, QMenu *menu, const QList<RegraPopup> &regras,
                    bool somenteComLinhas)
{
    // Counted once and passed to every rule, so all rules see the same number of marked rows.
    const int marcadas = lista.quantidadeMarcada();
    // A false result means no menu was shown: a click that is not the right button, an empty list
    // when somenteComLinhas is set, or no menu.
    if (botao != Qt::RightButton)
        return false;
    if (somenteComLinhas && lista.quantidade() == 0)
        return false;
    if (!menu)
        return false;
    for (const RegraPopup &r : regras) {
        // A rule naming an item the menu lacks is skipped, and a rule with no function disables
        // its item. For example, a rule enabling at exactly one mark, with 2 rows marked, disables
        // the item.
        if (QAction *a = acaoDoMenu(menu, r.item))
            a->setEnabled(r.habilitado ? r.habilitado(marcadas) : false);
    }
    // Not modal: the chosen item runs its command when the user picks it.
    menu->popup(lista.viewport()->mapToGlobal(posicao));
    return true;
}

// --- ListaPadrao -----------------------------------------------------------------

const QString ListaPadrao::TextoMensagem = QStringLiteral(
    "Para incluir, alterar, excluir, consultar e imprimir, clique com o botão direito do mouse");

ListaPadrao::ListaPadrao(QWidget *parent, ServicosLista servicos)
    : QWidget(parent)
    , m_servicos(std::move(servicos))
{
    // Every control is created before definirGeometria below, which positions each of them.
    fraFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    fraFiltros->setObjectName(QStringLiteral("fraFiltros"));

    CmdPesquisa = new QPushButton(fraFiltros);
    CmdPesquisa->setObjectName(QStringLiteral("CmdPesquisa"));
    CmdPesquisa->setToolTip(QStringLiteral("Efetua a Pesquisa"));
    CmdPesquisa->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    CmdPesquisa->setDefault(true);

    LblMsg = new QLabel(TextoMensagem, this);
    LblMsg->setObjectName(QStringLiteral("LblMsg"));
    QFont fonteMsg = LblMsg->font();
    fonteMsg.setPointSizeF(8.25);
    fonteMsg.setBold(true);
    LblMsg->setFont(fonteMsg);
    QPalette paleta = LblMsg->palette();
    paleta.setColor(QPalette::WindowText, QColor(255, 0, 0));
    LblMsg->setPalette(paleta);

    lvwRelaciona = new ListView(this);
    lvwRelaciona->setObjectName(QStringLiteral("lvwRelaciona"));
    lvwRelaciona->setToolTip(TextoMensagem);
    // The first header click sorts ascending.
    lvwRelaciona->definirOrdem(OrdemLista::Decrescente);

    LblRegs = new QLabel(this);
    LblRegs->setObjectName(QStringLiteral("LblRegs"));

    CmdCancel = new QPushButton(QStringLiteral("Voltar"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    QFont fonteVoltar = CmdCancel->font();
    fonteVoltar.setPointSizeF(8.25);
    fonteVoltar.setBold(true);
    CmdCancel->setFont(fonteVoltar);
    definirCausaValidacao(CmdCancel, false);

    // Applies the default geometry held in m_geometria; a caller may set another one later.
    definirGeometria(m_geometria);

    const QString comando = QStringLiteral("Erro ao executar o comando.");
    // The search uses its own error message, MensagemErroPesquisa, while the other handlers share
    // the generic one.
    connect(CmdPesquisa, &QPushButton::clicked, this, [this] { pesquisarDoEvento(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this, comando] { tratarEvento(comando, [this] { CmdCancel_Click(); }); });
    connect(lvwRelaciona, &ListView::ColumnClick, this,
            [this, comando](int c) { tratarEvento(comando, [this, c] { lvwRelaciona_ColumnClick(c); }); });
    connect(lvwRelaciona, &ListView::ItemCheck, this,
            [this, comando](int l) { tratarEvento(comando, [this, l] { lvwRelaciona_ItemCheck(l); }); });
    connect(lvwRelaciona, &ListView::ItemClick, this,
            [this, comando](int l) { tratarEvento(comando, [this, l] { lvwRelaciona_ItemClick(l); }); });
    connect(lvwRelaciona, &ListView::MouseDown, this, [this, comando](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &p) {
        tratarEvento(comando, [this, b, p] { lvwRelaciona_MouseDown(b, p); });
    });
    connect(lvwRelaciona, &ListView::DblClick, this,
            [this, comando] { tratarEvento(comando, [this] { lvwRelaciona_DblClick(); }); });
}

ListaPadrao::~ListaPadrao() = default;

void ListaPadrao::tratarEvento(const QString &mensagem, const std::function<void()> &handler) { protegido(mensagem, handler); }

void ListaPadrao::pesquisarDoEvento()
{
    tratarEvento(MensagemErroPesquisa, [this] { CmdPesquisa_Click(); });
}

// The rectangle is in twips and is converted to pixels here.
void ListaPadrao::posicionar(QWidget *controle, const QRect &t)
{
    controle->setGeometry(twips::retangulo(t.x(), t.y(), t.width(), t.height()));
}

void ListaPadrao::definirGeometria(const GeometriaLista &g)
{
    // Kept so that Form_Resize can read its margins and offsets.
    m_geometria = g;
    posicionar(fraFiltros, g.filtros);
    posicionar(CmdPesquisa, g.pesquisa);
    // Only the label's corner is taken; its size comes from its text.
    LblMsg->move(twips::ponto(g.mensagem.x(), g.mensagem.y()));
    LblMsg->adjustSize();
    posicionar(lvwRelaciona, g.lista);
    posicionar(LblRegs, g.contagem);
    posicionar(CmdCancel, g.voltar);
    resize(twips::tamanho(g.janela.width(), g.janela.height()));
}

void ListaPadrao::definirPesquisaPadrao(bool padrao)
{
    // The button's default flag and the Enter handling in keyPressEvent both follow this value.
    m_pesquisaPadrao = padrao;
    CmdPesquisa->setDefault(padrao);
}

// A second redirect of the same visible column replaces the first.
void ListaPadrao::redirecionarOrdenacao(int colunaVisivel, int colunaOculta) { m_redirecoes.insert(colunaVisivel, colunaOculta); }

bool ListaPadrao::redirecionarOrdenacao(int colunaVisivel, const QString &tituloOculta)
{
    // A negative index means no column has that title; nothing is redirected.
    const int oculta = lvwRelaciona->indiceColuna(tituloOculta);
    if (oculta < 0)
        return false;
    redirecionarOrdenacao(colunaVisivel, oculta);
    return true;
}

void ListaPadrao::definirPopup(const QString &nomeMenu, QList<RegraPopup> regras, bool somenteComLinhas)
{
    m_nomeMenu = nomeMenu;
    m_regras = std::move(regras);
    m_somenteComLinhas = somenteComLinhas;
}

void ListaPadrao::iniciarPesquisa()
{
    // Sorting stays off until a header click turns it on again in lvwRelaciona_ColumnClick.
    lvwRelaciona->definirOrdenado(false);
    lvwRelaciona->limpar();
}

void ListaPadrao::habilitarItens(const QStringList &nomes, bool habilitado) const
{
    // Each name is looked up first through the item service, then in the list's popup menu. A name
    // found in neither is ignored.
    QMenu *menu = (m_servicos.menu && !m_nomeMenu.isEmpty()) ? m_servicos.menu(m_nomeMenu) : nullptr;
    for (const QString &nome : nomes) {
        QAction *a = m_servicos.item ? m_servicos.item(nome) : nullptr;
        if (!a)
            a = acaoDoMenu(menu, nome);
        if (a)
            a->setEnabled(habilitado);
    }
}

void ListaPadrao::BprPosicionaLista(const QString &chave)
{
    // A negative key column means the list has no key; nothing is selected.
    if (m_colunaChave < 0)
        return;
    const int n = lvwRelaciona->quantidade();
    for (int i = 0; i < n; ++i) {
        // Exact text comparison; the first matching row is selected, and with no match the
        // selection is unchanged.
        if (lvwRelaciona->celula(i, m_colunaChave) == chave) {
            lvwRelaciona->selecionar(i);
            return;
        }
    }
}

QList<int> ListaPadrao::linhasParaImprimir(bool todas) const
{
    QList<int> linhas;
    const int n = lvwRelaciona->quantidade();
    for (int i = 0; i < n; ++i) {
        // With todas set, every index from 0 to n-1 is returned; otherwise only the marked rows.
        // An empty list gives an empty result.
        if (todas || lvwRelaciona->marcado(i))
            linhas << i;
    }
    return linhas;
}

QString ListaPadrao::marcarTodos(const QString &legenda)
{
    const bool marcar = legenda.toUpper() == QLatin1String("MARCAR TODOS");
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        lvwRelaciona->definirMarcado(i, marcar);
    // Returns the caption for the next press: after marking, the unmark text.
    return marcar ? TextoDesmarcarTodos : TextoMarcarTodos;
}

void ListaPadrao::abrirInclusao()
{
    if (!m_telaInclusao.isEmpty() && m_servicos.mostrarModal)
        m_servicos.mostrarModal(m_telaInclusao);
}

void ListaPadrao::Form_Activate()
{
    // The inclusion screen shown from here activates this window again when
    // it closes; that activation is the same one, not a new one.
    if (m_ativando)
        return;
    // The local struct's destructor clears the flag on every way out, an exception from the search
    // included.
    m_ativando = true;
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{m_ativando};

    if (QWidget *campo = campoFocoAtivacao())
        TentaFoco(campo);
    CmdPesquisa_Click();
    // The inclusion screen opens only when the search ran with a blank filter and still found no
    // rows.
    if (filtroEmBranco() && lvwRelaciona->quantidade() == 0)
        abrirInclusao();
}

void ListaPadrao::Form_Resize()
{
    // While the global list update flag is set, the layout is left as it is.
    if (gbAtualizandoListas)
        return;
    const GeometriaLista &g = m_geometria;
    const int largura = emTwips(width());
    const int altura = emTwips(height());
    // Each step on its own: one that cannot be done (a size below zero on a
    // small window) is skipped and the others still run.
    if (const int l = largura - g.margemLargura; l >= 0)
        lvwRelaciona->resize(twips::paraPixels(l), lvwRelaciona->height());
    if (const int a = altura - g.margemAltura; a >= 0)
        lvwRelaciona->resize(lvwRelaciona->width(), twips::paraPixels(a));
    if (const int l = largura - g.margemFiltros; l >= 0)
        fraFiltros->resize(twips::paraPixels(l), fraFiltros->height());
    // The list height is read after the resize above. With 5000 twips and abaixoDaLista 120, the
    // back button and the count label go to y = 5120 twips.
    const int alturaLista = emTwips(lvwRelaciona->height());
    CmdCancel->move(CmdCancel->x(), twips::paraPixels(alturaLista + g.abaixoDaLista));
    if (const int x = largura - g.voltarDaDireita; x >= 0)
        CmdCancel->move(twips::paraPixels(x), CmdCancel->y());
    LblRegs->move(LblRegs->x(), twips::paraPixels(alturaLista + g.abaixoDaLista));
}

void ListaPadrao::lvwRelaciona_ColumnClick(int coluna)
{
    // A column without a redirect sorts by itself; with a redirect from 2 to 7, a click on column
    // 2 sorts by column 7.
    const int chave = m_redirecoes.value(coluna, coluna);
    // One direction for the whole list: every click reverses it, whatever
    // column was clicked before.
    const OrdemLista ordem = lvwRelaciona->ordem() == OrdemLista::Crescente ? OrdemLista::Decrescente : OrdemLista::Crescente;
    lvwRelaciona->definirOrdenacao(true, chave, ordem);
}

void ListaPadrao::lvwRelaciona_ItemCheck(int linha)
{
    ListView &l = *lvwRelaciona;
    // Single marking: the row's new state is kept, every row is unmarked, and the state is put
    // back on this row alone. A row left unmarked leaves nothing selected.
    if (marcacaoUnica()) {
        const bool marcado = l.marcado(linha);
        for (int i = 0, n = l.quantidade(); i < n; ++i)
            l.definirMarcado(i, false);
        l.selecionar(linha);
        l.definirMarcado(linha, marcado);
        if (!marcado)
            l.limparSelecao();
        return;
    }
    // The selection follows the box: a marked row is selected, an unmarked one clears the
    // selection.
    l.selecionar(linha);
    if (!l.marcado(linha))
        l.limparSelecao();
}

void ListaPadrao::lvwRelaciona_ItemClick(int)
{
    // Rows are marked by their boxes only.
    lvwRelaciona->limparSelecao();
    TentaFoco(CmdPesquisa);
}

void ListaPadrao::lvwRelaciona_MouseDown(Qt::MouseButton botao, const QPoint &posicao)
{
    if (m_nomeMenu.isEmpty())
        return;
    // Without a menu service MenuPopupLista gets a null menu and shows nothing.
    QMenu *menu = m_servicos.menu ? m_servicos.menu(m_nomeMenu) : nullptr;
    MenuPopupLista(*lvwRelaciona, botao, posicao, menu, m_regras, m_somenteComLinhas);
}

void ListaPadrao::lvwRelaciona_DblClick()
{
    // The double click runs the query command only when one is set and an executor service exists.
    if (!m_comandoConsulta.isEmpty() && m_servicos.executar)
        m_servicos.executar(m_comandoConsulta);
}

void ListaPadrao::CmdCancel_Click() { close(); }

void ListaPadrao::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    Form_Resize();
}

void ListaPadrao::closeEvent(QCloseEvent *evento)
{
    QWidget::closeEvent(evento);
    // The panel is cleared only when the close was accepted.
    if (evento->isAccepted() && m_servicos.definirPainel1)
        m_servicos.definirPainel1(QString());
}

void ListaPadrao::keyPressEvent(QKeyEvent *evento)
{
    // Enter that no control took presses the search, as a default button.
    if (m_pesquisaPadrao && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && CmdPesquisa->isEnabled()) {
        evento->accept();
        CmdPesquisa->click();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void ListaPadrao::ligarMdi()
{
    // Called on show and on every parent change. It returns at once when the frame is the same and
    // already connected, or when there is no frame at all.
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (moldura == m_moldura && (m_conexaoAtivacao || !moldura))
        return;
    // The old connection is dropped, so an area the list has left no longer starts its activation.
    if (m_conexaoAtivacao)
        disconnect(m_conexaoAtivacao);
    m_conexaoAtivacao = {};
    m_moldura = moldura;
    if (moldura && moldura->mdiArea()) {
        m_conexaoAtivacao = connect(moldura->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
            if (!w || w != m_moldura)
                return;
            // The activation is handled once the command that caused it has
            // ended: the command that opens a list still brings it forward
            // after the area activated it, and a screen the activation opens
            // (the entry of an empty list) must come out in front of it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Checked again when the queued call runs, because the window may no longer be
                    // the active one by then.
                    if (m_moldura && m_moldura->mdiArea() && m_moldura->mdiArea()->activeSubWindow() == m_moldura)
                        tratarEvento(MensagemErroPesquisa, [this] { Form_Activate(); });
                },
                Qt::QueuedConnection);
        });
    }
}

void ListaPadrao::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    ligarMdi();
    // An MDI list is shown maximised when it is loaded. Its normal size
    // fills the area too: a window shown in its normal state (the title
    // entry) takes the whole area out of maximised mode, and the list behind
    // it must not shrink to a bare title bar then.
    if (m_moldura && !m_maximizada) {
        // The flag makes this sizing happen only on the first show inside a frame.
        m_maximizada = true;
        if (QMdiArea *area = m_moldura->mdiArea()) {
            // The area maximises a window that appears while the active one
            // is maximised, before this runs: its normal size is then the one
            // it appeared with, which must fill the area as well.
            if (m_moldura->isMaximized())
                m_moldura->showNormal();
            // The normal geometry is set to the whole viewport, so leaving maximised mode does not
            // shrink the list.
            m_moldura->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
        }
        m_moldura->showMaximized();
    }
}

bool ListaPadrao::event(QEvent *evento)
{
    if (evento->type() == QEvent::ParentChange)
        ligarMdi();
    // The parent change is handled first, then the event goes on to QWidget as usual.
    return QWidget::event(evento);
}

} // namespace fx
