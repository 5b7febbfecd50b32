/*
 * Keeps one instance of each registered screen, keyed by its upper-cased name, alongside tables of
 * commands, procedures, refreshes and loaders. obter runs a screen's factory, places the widget in
 * an MDI frame or over the main window, records it in m_carregadas and m_ordem, and installs the
 * registry as its event filter. Unloading goes through closing: the filter lets the screen's own
 * handler decide, and an accepted close calls soltarFechada, which forgets the entry, deletes the
 * frame and gives the front back to the origin window. descarregarForcando and destruirTodas
 * remove screens whose handlers refuse. A static slot holds the newest registry for
 * BprFormCarregado.
 */
#include "shell/registrotelas.h"

#include "core/erro.h"
#include "shell/modal.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace fx {
namespace {

// Returns a reference to one function-local static, so the constructor, the destructor and atual
// all share the same slot.
RegistroTelas *&registroAtual()
{
    static RegistroTelas *r = nullptr;
    return r;
}

// Each loaded widget carries its key under this property, which lets eventFilter find the widget's
// entry from the object alone.
const char *const PropriedadeNome = "fxNomeTela";

} // namespace

RegistroTelas::RegistroTelas(QObject *pai)
    : QObject(pai)
{
    // The newest registry replaces any earlier one in the slot.
    registroAtual() = this;
}

RegistroTelas::~RegistroTelas()
{
    // Screens are destroyed while this registry is still the current one; the slot is cleared only
    // if no newer registry took it meanwhile.
    destruirTodas();
    if (registroAtual() == this)
        registroAtual() = nullptr;
}

void RegistroTelas::destruirTodas()
{
    // Iterates over a copy, because esquecer removes keys from m_ordem inside the loop; reverse
    // order destroys the last loaded screen first.
    const QStringList ordem = m_ordem;
    for (auto it = ordem.crbegin(); it != ordem.crend(); ++it) {
        const Carregada c = m_carregadas.value(*it);
        // The entry is forgotten and the filter and connections are removed before the delete, so
        // neither the destroyed handler nor eventFilter acts on the dying widget.
        esquecer(*it);
        if (c.tela) {
            c.tela->removeEventFilter(this);
            disconnect(c.tela, nullptr, this, nullptr);
        }
        // Deleting the frame also deletes the screen inside it.
        if (c.moldura)
            delete c.moldura.data();
        else if (c.tela)
            delete c.tela.data();
    }
}

RegistroTelas *RegistroTelas::atual() { return registroAtual(); }

// --- registration ----------------------------------------------------------------

void RegistroTelas::registrarTela(const QString &nome, FabricaTela fabrica, ModoTela modo)
{
    // A name that matches an existing one regardless of case replaces that registration, and the
    // new spelling is the one listed.
    m_telas.insert(chave(nome), Registro{nome, std::move(fabrica), modo});
    emit registroAlterado();
}

bool RegistroTelas::telaRegistrada(const QString &nome) const { return m_telas.contains(chave(nome)); }

QStringList RegistroTelas::telasRegistradas() const
{
    QStringList nomes;
    for (const Registro &r : m_telas)
        nomes.append(r.nome);
    // For example, "frmB" and "FrmA" come back as FrmA, frmB.
    nomes.sort(Qt::CaseInsensitive);
    return nomes;
}

ModoTela RegistroTelas::modo(const QString &nome) const
{
    const auto it = m_telas.constFind(chave(nome));
    // Unregistered names count as FilhaMdi, so mostrar sends them to mostrarFilhaMdi, where obter
    // returns nullptr.
    return it == m_telas.cend() ? ModoTela::FilhaMdi : it->modo;
}

void RegistroTelas::registrarComando(const QString &nomeAcao, Comando comando)
{
    m_comandos.insert(chave(nomeAcao), {nomeAcao, std::move(comando)});
    emit registroAlterado();
}

bool RegistroTelas::comandoRegistrado(const QString &nomeAcao) const { return m_comandos.contains(chave(nomeAcao)); }

bool RegistroTelas::executarComando(const QString &nomeAcao)
{
    const auto it = m_comandos.constFind(chave(nomeAcao));
    if (it == m_comandos.cend())
        return false;
    const Comando comando = it->second; // a copy: the command may register others
    comando();
    return true;
}

void RegistroTelas::registrarProcedimento(const QString &nome, Procedimento procedimento)
{
    m_procedimentos.insert(chave(nome), {nome, std::move(procedimento)});
    emit registroAlterado();
}

bool RegistroTelas::procedimentoRegistrado(const QString &nome) const { return m_procedimentos.contains(chave(nome)); }

QVariant RegistroTelas::chamar(const QString &nome, const QVariantList &argumentos)
{
    const auto it = m_procedimentos.constFind(chave(nome));
    // An unknown name raises instead of returning an empty QVariant, so callers can tell it from a
    // procedure that returned nothing.
    if (it == m_procedimentos.cend())
        throw Erro(Erro::ErroProposital, QStringLiteral("O procedimento %1 não está disponível.").arg(nome));
    // A copy, for the same reason as in executarComando: the procedure may register others while
    // it runs.
    const Procedimento procedimento = it->second;
    return procedimento(argumentos);
}

void RegistroTelas::registrarAtualizacao(const QString &nome, AtualizacaoTela atualizacao)
{
    // Refreshes and loaders emit no registroAlterado, unlike screens, commands and procedures.
    m_atualizacoes.insert(chave(nome), std::move(atualizacao));
}

bool RegistroTelas::atualizacaoRegistrada(const QString &nome) const { return m_atualizacoes.contains(chave(nome)); }

void RegistroTelas::registrarCarga(const QString &nome, CargaTela carga) { m_cargas.insert(chave(nome), std::move(carga)); }

bool RegistroTelas::cargaRegistrada(const QString &nome) const { return m_cargas.contains(chave(nome)); }

void RegistroTelas::definirPrincipal(QWidget *principal, QMdiArea *area)
{
    // Both are kept as QPointer, so once the main window or area is destroyed, screens are no
    // longer placed in it.
    m_principal = principal;
    m_area = area;
}

// --- loaded screens ------------------------------------------------------------------

bool RegistroTelas::carregada(const QString &nome) const { return tela(nome) != nullptr; }

QWidget *RegistroTelas::tela(const QString &nome) const
{
    const auto it = m_carregadas.constFind(chave(nome));
    // An entry whose widget is already destroyed gives nullptr through the cleared QPointer.
    return it == m_carregadas.cend() ? nullptr : it->tela.data();
}

QStringList RegistroTelas::carregadas() const
{
    QStringList nomes;
    // m_ordem supplies the loading order; entries whose widget is gone are skipped.
    for (const QString &k : m_ordem)
        if (const auto it = m_carregadas.constFind(k); it != m_carregadas.cend() && it->tela)
            nomes << it->nome;
    return nomes;
}

// Takes a key that is already upper-cased, unlike tela, which takes a name.
QWidget *RegistroTelas::molduraDe(const QString &k) const
{
    const auto it = m_carregadas.constFind(k);
    return it == m_carregadas.cend() ? nullptr : it->moldura.data();
}

QWidget *RegistroTelas::obter(const QString &nome)
{
    const QString k = chave(nome);
    // A loaded screen is returned as it is; its factory never runs twice.
    if (QWidget *w = tela(nome))
        return w;
    const auto reg = m_telas.constFind(k);
    if (reg == m_telas.cend())
        return nullptr;
    // A copy, because the factory may register screens and rehash m_telas, invalidating reg.
    const Registro registro = *reg;

    QWidget *w = registro.fabrica(m_principal);
    if (!w)
        return nullptr;
    // The screen may have loaded itself meanwhile through another screen's
    // reference; the first instance stays.
    if (QWidget *outra = tela(nome); outra && outra != w) {
        delete w;
        return outra;
    }
    // A name the screen gave itself is kept.
    if (w->objectName().isEmpty())
        w->setObjectName(registro.nome);
    w->setProperty(PropriedadeNome, k);
    // With this attribute a close deletes the widget, so a later obter makes a new one.
    w->setAttribute(Qt::WA_DeleteOnClose);

    Carregada c{registro.nome, w, nullptr, nullptr};
    if (registro.modo == ModoTela::FilhaMdi && m_area) {
        // Taken before addSubWindow, which makes the new frame the active one.
        c.origem = m_area->activeSubWindow();
        QMdiSubWindow *moldura = m_area->addSubWindow(w);
        moldura->setAttribute(Qt::WA_DeleteOnClose);
        // A screen sized by its own code (a list without a layout) gives its
        // frame no size hint: the frame would be a bare title bar, and that
        // bar is what comes back whenever the frame leaves the maximised
        // state the area gives it as it appears. The frame holds the screen.
        if (w->testAttribute(Qt::WA_Resized))
            moldura->resize(moldura->size().expandedTo(w->size().grownBy(moldura->contentsMargins())));
        c.moldura = moldura;
    } else if (registro.modo != ModoTela::FilhaMdi && m_principal && !w->parentWidget()) {
        // A dialog or window of the program stays over the main window.
        w->setParent(m_principal, w->windowFlags() | Qt::Window);
    }
    m_carregadas.insert(k, c);
    // Moves the key to the end, so m_ordem never holds it twice.
    m_ordem.removeAll(k);
    m_ordem << k;
    w->installEventFilter(this);
    // The lambda compares against the widget it captured, so destroying an older instance never
    // releases a newer one loaded under the same key.
    connect(w, &QObject::destroyed, this, [this, k, w] {
        const auto it = m_carregadas.constFind(k);
        if (it != m_carregadas.cend() && (it->tela.isNull() || it->tela.data() == w))
            soltarFechada(k);
    });

    // A child window of the main window shows as soon as it is loaded.
    if (c.moldura) {
        // The frame is shown before the screen inside it.
        c.moldura->show();
        w->show();
    }
    emit telaCarregada(registro.nome, w);
    return w;
}

QWidget *RegistroTelas::obterNova(const QString &nome)
{
    // The open instance must be gone first; if it refuses to close, nothing new is made.
    if (!descarregar(nome))
        return nullptr;
    return obter(nome);
}

QWidget *RegistroTelas::abrirFresco(const QString &nome, const QVariant &chaveTela)
{
    const auto it = m_cargas.constFind(chave(nome));
    if (it == m_cargas.cend())
        return nullptr;
    const CargaTela carga = *it; // a copy: the loader may register others
    // A QPointer, because the loader may close and delete the screen itself.
    QPointer<QWidget> w = obterNova(nome);
    if (!w)
        return nullptr;
    // A failed load leaves nothing loaded that could be taken for the key's.
    const auto fechar = [&] {
        // Only the instance made here is removed, and it is removed even if its close handler
        // refuses.
        if (w && tela(nome) == w)
            descarregarForcando(chave(nome));
    };
    bool carregou = false;
    try {
        carregou = carga(w, chaveTela);
    } catch (...) {
        fechar();
        // The screen is removed first, then the loader's exception goes on to the caller
        // unchanged.
        throw;
    }
    if (!carregou) {
        fechar();
        return nullptr;
    }
    // A loader that showed its screen modally may find it closed already.
    return tela(nome) == w ? w.data() : nullptr;
}

bool RegistroTelas::atualizarSeAberta(const QString &nome, const QString &chaveLinha)
{
    QWidget *w = tela(nome);
    if (!w)
        return false;
    const auto it = m_atualizacoes.constFind(chave(nome));
    if (it == m_atualizacoes.cend())
        return false;
    const AtualizacaoTela atualizacao = *it;
    atualizacao(w, chaveLinha);
    return true;
}

bool RegistroTelas::atualizar(const QString &nome, const QString &chaveLinha)
{
    // obter loads a closed screen, and an MDI one is shown as it loads.
    if (!atualizacaoRegistrada(nome) || !obter(nome))
        return false;
    return atualizarSeAberta(nome, chaveLinha);
}

QStringList RegistroTelas::abertasComAtualizacao() const
{
    QStringList nomes;
    // Built on carregadas, so destroyed widgets are skipped and loading order is kept.
    for (const QString &nome : carregadas())
        if (atualizacaoRegistrada(nome))
            nomes << nome;
    return nomes;
}

QWidget *RegistroTelas::mostrar(const QString &nome)
{
    // Janela and FilhaMdi take the same path; for a modal screen, tela returns nullptr once its
    // close has unloaded it.
    switch (modo(nome)) {
    case ModoTela::Modal:
        mostrarModal(nome);
        return tela(nome);
    case ModoTela::FilhaMdi:
    case ModoTela::Janela:
        break;
    }
    return mostrarFilhaMdi(nome);
}

QWidget *RegistroTelas::mostrarFilhaMdi(const QString &nome)
{
    QWidget *w = obter(nome);
    if (!w)
        return nullptr;
    trazerParaFrente(nome);
    return w;
}

int RegistroTelas::mostrarModal(const QString &nome)
{
    QWidget *w = obter(nome);
    if (!w)
        return -1;
    return exibirModal(w);
}

QWidget *RegistroTelas::mostrarMaximizada(const QString &nome)
{
    QWidget *w = obter(nome);
    if (!w)
        return nullptr;
    // A frame exists only for MDI screens loaded while an MDI area was set.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(molduraDe(chave(nome)))) {
        w->show();
        moldura->showMaximized();
        if (m_area)
            m_area->setActiveSubWindow(moldura);
    } else {
        w->showMaximized();
        w->raise();
        w->activateWindow();
    }
    return w;
}

bool RegistroTelas::trazerParaFrente(const QString &nome)
{
    QWidget *w = tela(nome);
    if (!w)
        return false;
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(molduraDe(chave(nome)))) {
        // The screen itself is shown too, since hiding the screen also hid its frame through
        // eventFilter.
        w->show();
        if (moldura->isMinimized())
            moldura->showNormal();
        else
            moldura->show();
        moldura->raise();
        if (m_area)
            m_area->setActiveSubWindow(moldura);
    } else {
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        w->raise();
        w->activateWindow();
    }
    return true;
}

bool RegistroTelas::descarregar(const QString &nome)
{
    const QString k = chave(nome);
    // A screen that is not loaded counts as unloaded.
    QWidget *w = tela(nome);
    if (!w)
        return true;
    // The close goes to the frame when there is one; success is judged afterwards by whether the
    // entry is gone.
    if (QWidget *moldura = molduraDe(k))
        moldura->close();
    else
        w->close();
    return !carregada(nome);
}

void RegistroTelas::descarregarTodas(bool forcar)
{
    const QStringList ordem = m_ordem;
    for (auto it = ordem.crbegin(); it != ordem.crend(); ++it) {
        const Carregada c = m_carregadas.value(*it);
        if (!c.tela)
            continue;
        if (forcar)
            descarregarForcando(*it);
        else
            descarregar(c.nome);
    }
}

void RegistroTelas::descarregarForcando(const QString &k)
{
    const Carregada c = m_carregadas.value(k);
    // The normal close is tried first; only a refusal goes on below.
    if (!c.tela || descarregar(c.nome))
        return;
    // It refused; it goes all the same.
    QPointer<QWidget> tela = c.tela;
    QPointer<QWidget> moldura = c.moldura;
    // Forgotten first, so eventFilter no longer finds the widget as the loaded one for this key.
    esquecer(k);
    if (tela) {
        tela->removeEventFilter(this);
        tela->hide();
    }
    if (moldura) {
        moldura->hide();
        // deleteLater, because the refusing close handler may still be on the stack.
        moldura->deleteLater();
    } else if (tela) {
        tela->deleteLater();
    }
}

void RegistroTelas::soltarFechada(const QString &k)
{
    // A copy, taken before esquecer erases the entry.
    const Carregada c = m_carregadas.value(k);
    esquecer(k);
    if (c.moldura) {
        c.moldura->hide();
        c.moldura->deleteLater(); // takes the screen along
    }
    devolverFrente(c.origem);
}

void RegistroTelas::devolverFrente(QMdiSubWindow *origem)
{
    // The window a screen was opened from takes the front again when the
    // screen closes, whatever the user or a box activated meanwhile.
    if (!origem || !m_area || origem->isHidden())
        return;
    if (origem->isMinimized())
        origem->showNormal();
    m_area->setActiveSubWindow(origem);
}

void RegistroTelas::esquecer(const QString &k)
{
    // A key already forgotten is ignored, so telaDescarregada is emitted at most once per entry.
    const auto it = m_carregadas.find(k);
    if (it == m_carregadas.end())
        return;
    const QString nome = it->nome;
    m_carregadas.erase(it);
    m_ordem.removeAll(k);
    emit telaDescarregada(nome);
}

bool RegistroTelas::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *w = qobject_cast<QWidget *>(objeto);
    const QString k = objeto->property(PropriedadeNome).toString();
    // Only the widget currently registered under its key is handled; any other object passes
    // straight through.
    if (!w || k.isEmpty() || tela(k) != w)
        return QObject::eventFilter(objeto, evento);

    switch (evento->type()) {
    case QEvent::Close: {
        // Let the screen's own close handler decide first; an accepted close
        // unloads it at once, although Qt deletes the object a moment later.
        static_cast<QObject *>(w)->event(evento);
        if (evento->isAccepted())
            soltarFechada(k);
        return true;
    }
    case QEvent::HideToParent:
        // A child window that hides itself takes its frame along.
        if (QWidget *moldura = molduraDe(k))
            moldura->hide();
        break;
    case QEvent::ShowToParent:
        if (QWidget *moldura = molduraDe(k); moldura && !moldura->isVisible())
            moldura->show();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

bool BprFormCarregado(const QString &nomeTela)
{
    // With no registry, the answer is false rather than a failure.
    const RegistroTelas *r = RegistroTelas::atual();
    return r && r->carregada(nomeTela);
}

} // namespace fx
