#include "shell/principal.h"

#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/encerramento.h"
#include "shell/imagens.h"
#include "shell/lista.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTimer>

// The main window's parts live in files by concern: this one builds the
// window, finds its items and enables and runs its commands;
// principal_menus.cpp makes the menus, the pop-ups and the toolbar;
// principal_carga.cpp loads it and ends the run; principal_comandos.cpp
// holds the shell's own commands (backup, restore, users, ...).

namespace fx {
namespace {

FrmPrincipal *&principalAtual()
{
    static FrmPrincipal *p = nullptr;
    return p;
}

// The least the main window opens at, however small its screens.
constexpr QSize TamanhoMinimoPrincipal(1024, 720);

// The client area of the largest screen the MDI area holds: the title
// entry, designed for 11 250 x 7 845 twips, which grows to about 9 500 twips
// high once its groups are laid out in the screens' font.
QSize clienteMaiorTela() { return twips::tamanho(11250, 9600); }

// The frame of an MDI child around that client area (borders and title
// bar, as the style draws them).
QSize molduraMdi(const QSize &cliente)
{
    // A frame is drawn only inside an area: a scratch one, never shown.
    QMdiArea area;
    auto *conteudo = new QWidget;
    conteudo->setMinimumSize(cliente);
    QMdiSubWindow *moldura = area.addSubWindow(conteudo);
    conteudo->show(); // not on screen (the area is hidden), but laid out
    return moldura->minimumSizeHint().expandedTo(cliente);
}

} // namespace

QString FrmPrincipal::chave(const QString &nome) { return nome.toUpper(); }

// --- status bar ----------------------------------------------------------------

BarraStatus::BarraStatus(QWidget *pai)
    : QStatusBar(pai)
{
    setObjectName(QStringLiteral("StbPrincipal"));
    setSizeGripEnabled(true);
    for (int i = 1; i <= Paineis; ++i) {
        auto *painel = new QLabel(this);
        painel->setObjectName(QStringLiteral("Painel%1").arg(i));
        painel->setFrameShape(QFrame::StyledPanel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setMinimumWidth(i == 1 ? 300 : 110);
        if (i == 1)
            addWidget(painel, 1);
        else
            addPermanentWidget(painel);
        m_paineis << painel;
    }
}

QLabel *BarraStatus::painel(int numero) const
{
    return numero >= 1 && numero <= m_paineis.size() ? m_paineis.at(numero - 1) : nullptr;
}

void BarraStatus::definirTexto(int numero, const QString &texto)
{
    if (QLabel *p = painel(numero)) {
        p->setText(texto);
        p->repaint(); // long loops show their progress without letting events run
    }
}

QString BarraStatus::texto(int numero) const
{
    const QLabel *p = painel(numero);
    return p ? p->text() : QString();
}

void definirTextoStatus(const QString &texto)
{
    if (FrmPrincipal *p = FrmPrincipal::atual())
        p->StbPrincipal()->definirTexto(1, texto);
}

QString textoStatus()
{
    const FrmPrincipal *p = FrmPrincipal::atual();
    return p ? p->StbPrincipal()->texto(1) : QString();
}

// --- construction -------------------------------------------------------------------

FrmPrincipal::FrmPrincipal(RegistroTelas &registro, const QStringList &argumentos, QWidget *pai)
    : QMainWindow(pai)
    , m_registro(registro)
    , m_argumentos(argumentos)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(plataforma::TituloAplicacao);
    principalAtual() = this;

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiPrincipal"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window that closes hands the front to the one the user was in
    // before it (the list a title or request screen was opened from), not to
    // the oldest window of the area.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdi);

    m_status = new BarraStatus(this);
    setStatusBar(m_status);

    m_imagensLogo << Imagens::logoRelatorio();
    m_auxPic = Imagens::logoBanco();
    m_verso1 = Imagens::versoSuperior();
    m_verso2 = Imagens::versoInferior();

    m_tmrSair = new QTimer(this);
    m_tmrSair->setObjectName(QStringLiteral("tmrSair"));
    m_tmrSair->setInterval(IntervaloVerificacaoSair);
    connect(m_tmrSair, &QTimer::timeout, this, &FrmPrincipal::tmrSair_Timer);

    montarMenus();
    montarPopups();
    montarToolbar();
    for (const QString &nome : comandosTitulo())
        m_itens[chave(nome)].titulo = true;

    m_registro.definirPrincipal(this, m_mdi);
    connect(&m_registro, &RegistroTelas::registroAlterado, this, &FrmPrincipal::atualizarComandos);
    definirServicosDasListas();
    atualizarComandos();
    definirTamanhoInicial();
}

void FrmPrincipal::definirTamanhoInicial()
{
    // Room in the MDI area for the largest screen whole, with the menus,
    // the toolbar and the status bar around it.
    resize(TamanhoMinimoPrincipal);
    layout()->activate();
    const QSize emVolta = size() - m_mdi->size() + QSize(2, 2) * m_mdi->frameWidth();
    const QSize necessario = (molduraMdi(clienteMaiorTela()) + emVolta).expandedTo(TamanhoMinimoPrincipal);

    // Within what the display offers; a display too small for it gets the
    // window maximised, which shows as much of it as the display can.
    const QScreen *tela = screen();
    const QRect disponivel = tela ? tela->availableGeometry() : QRect(QPoint(0, 0), necessario);
    resize(necessario.boundedTo(disponivel.size()));
    if (necessario.width() > disponivel.width() || necessario.height() > disponivel.height())
        setWindowState(windowState() | Qt::WindowMaximized);
}

FrmPrincipal::~FrmPrincipal()
{
    m_tmrSair->stop();
    // The screens go before the frame they live in, while the status bar and
    // menus they may still touch exist.
    m_registro.destruirTodas();
    qDeleteAll(m_mdi->subWindowList());
    if (m_registro.principal() == this)
        m_registro.definirPrincipal(nullptr, nullptr);
    definirServicosLista({});
    if (principalAtual() == this)
        principalAtual() = nullptr;
}

FrmPrincipal *FrmPrincipal::atual() { return principalAtual(); }

void FrmPrincipal::definirServicosDasListas()
{
    ServicosLista s;
    s.definirPainel1 = [this](const QString &texto) { m_status->definirTexto(1, texto); };
    s.item = [this](const QString &nome) { return acao(nome); };
    s.menu = [this](const QString &nome) { return menu(nome); };
    s.executar = [this](const QString &nome) { executar(nome); };
    s.mostrarModal = [this](const QString &tela) { m_registro.mostrarModal(tela); };
    definirServicosLista(std::move(s));
}

// --- finding things ---------------------------------------------------------------------

QAction *FrmPrincipal::botaoModalidade(int posicao) const { return m_botoes.value(posicao).data(); }

QMenu *FrmPrincipal::menu(const QString &nome) const
{
    const QList<QMenu *> menus = findChildren<QMenu *>();
    for (QMenu *m : menus)
        if (m->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

QAction *FrmPrincipal::acao(const QString &nome) const
{
    const auto it = m_itens.constFind(chave(nome));
    if (it != m_itens.cend() && it->acao)
        return it->acao.data();
    const QList<QAction *> acoes = findChildren<QAction *>();
    for (QAction *a : acoes)
        if (a->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

// --- enabling ---------------------------------------------------------------------------

bool FrmPrincipal::comandoDisponivel(const QString &nomeAcao) const
{
    if (m_registro.comandoRegistrado(nomeAcao))
        return true;
    const auto it = m_itens.constFind(chave(nomeAcao));
    if (it == m_itens.cend())
        return false;
    if (it->proprio)
        return !it->disponivel || it->disponivel();
    return !it->tela.isEmpty() && m_registro.telaRegistrada(it->tela);
}

bool FrmPrincipal::itemPodeHabilitar(const Item &item) const
{
    if (!item.acao || item.bloqueado)
        return false;
    if (item.titulo && !m_titulos)
        return false;
    return comandoDisponivel(item.acao->objectName());
}

bool FrmPrincipal::itemHabilitado(const Item &item) const { return !item.desabilitado && itemPodeHabilitar(item); }

void FrmPrincipal::conterHabilitacao(const QString &nome)
{
    const auto it = m_itens.constFind(chave(nome));
    if (it == m_itens.cend() || !it->acao || !it->acao->isEnabled())
        return;
    if (!itemPodeHabilitar(*it))
        it->acao->setEnabled(false);
}

void FrmPrincipal::atualizarComandos()
{
    for (const Item &item : std::as_const(m_itens))
        if (item.acao)
            item.acao->setEnabled(itemHabilitado(item));
    for (auto it = m_botoes.cbegin(); it != m_botoes.cend(); ++it) {
        if (!it.value())
            continue;
        const QString nome = m_acaoDoBotao.value(it.key());
        const Item item = m_itens.value(chave(nome));
        bool habilitado = comandoDisponivel(nome) && (!item.titulo || m_titulos);
        it.value()->setEnabled(habilitado);
    }
}

void FrmPrincipal::HabilitaComandosTitulo(bool habilitado)
{
    m_titulos = habilitado;
    for (const QString &nome : comandosTitulo()) {
        const Item item = m_itens.value(chave(nome));
        if (item.acao)
            item.acao->setEnabled(itemHabilitado(item));
    }
    for (auto it = m_acaoDoBotao.cbegin(); it != m_acaoDoBotao.cend(); ++it) {
        const Item item = m_itens.value(chave(it.value()));
        if (item.titulo && m_botoes.value(it.key()))
            m_botoes.value(it.key())->setEnabled(habilitado && comandoDisponivel(it.value()));
    }
}

// --- running commands ------------------------------------------------------------------------

void FrmPrincipal::executar(const QString &nomeAcao)
{
    // A menu command has no caller to hand a failure to: it is told here.
    protegido(QStringLiteral("Erro ao executar o comando."), [&] {
        if (m_registro.executarComando(nomeAcao))
            return;
        const auto it = m_itens.constFind(chave(nomeAcao));
        if (it == m_itens.cend())
            return;
        const Item item = *it;
        if (item.proprio) {
            if (!item.disponivel || item.disponivel())
                item.proprio();
            return;
        }
        if (!item.tela.isEmpty())
            abrirTela(item.tela, item.abre);
    });
}

void FrmPrincipal::abrirTela(const QString &tela, Abre abre)
{
    if (!m_registro.telaRegistrada(tela))
        return;
    switch (abre) {
    case Abre::Modal:
        m_registro.mostrarModal(tela);
        break;
    case Abre::Maximizada:
        m_registro.mostrarMaximizada(tela);
        break;
    case Abre::Mostrar:
        m_registro.mostrar(tela);
        break;
    }
}

void FrmPrincipal::TlbModalidade_ButtonClick(int posicao)
{
    const QString nome = m_acaoDoBotao.value(posicao);
    if (nome.isEmpty())
        return;
    executar(nome);
}
} // namespace fx
