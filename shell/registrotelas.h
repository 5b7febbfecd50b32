#pragma once

// The screens of the program, one instance each, found by name.
//
// Every folder registers its screens and main-window commands once, from
// main() and from the tests, with a registrarTelas(registro) function of its
// own; nothing registers itself from a static initialiser:
//
//   void registrarTelas(fx::RegistroTelas &r)
//   {
//       r.registrarTela(QStringLiteral("FrmCedente_relaciona"),
//                       [](QWidget *) { return new FrmCedente_relaciona; });
//       r.registrarTela(QStringLiteral("FrmCedente_inclusao"),
//                       [](QWidget *pai) { return new FrmCedente_inclusao(pai); },
//                       fx::ModoTela::Modal);
//       r.registrarComando(QStringLiteral("MnuAltCed"), [] { ... });
//       r.registrarProcedimento(QStringLiteral("BprBackup"),
//                               [](const QVariantList &) { return QVariant(BprBackup(gsUsuario)); });
//   }
//
// A screen is loaded at its first use (obter), which runs its constructor,
// the screen's load handler. A screen of the MDI kind is shown inside the
// main window as soon as it is loaded, before its caller shows it. Closing a
// screen unloads it (the registry sets Qt::WA_DeleteOnClose); hiding it
// keeps it loaded. carregada(), which backs BprFormCarregado, never loads.
// Names compare without regard to case.
//
// The main window's menu items and toolbar buttons are enabled only when the
// screen they open, or the command of their objectName, is registered.
//
// Pop-up menus. The main window owns its hidden pop-up menus and their items
// (names, captions, order, the states they are designed with); a pop-up's
// items are registered by the folder that owns the screen they drive. That
// folder's registrarTelas registers, under each item's objectName, the
// command the item runs (or the screen it opens); until then the item stays
// disabled, even when a list asks for it to be enabled:
//
//   r.registrarComando(QStringLiteral("MnuLimparTitulos"), [] { ... });
//
// FrmPrincipal::itensPopup() names, for each such item, the list that pops
// the menu up and the screen the item drives; once a folder registers both,
// the item's command must be registered too (a test goes over them all).
//
// Refresh and fresh load. A screen that shows rows registers what refreshing
// it means (a list: its search again and, given a key, the selection of the
// key's row); the screens that change data refresh it by name, and only
// while it is open, or opening it where their caller asks for that:
//
//   r.registrarAtualizacao(QStringLiteral("FrmTitulos_Limpeza"), fx::atualizacaoDeLista());
//   fx::AtualizaSeAberta(QStringLiteral("FrmTitulos_Limpeza"));   // shell/atualizacao.h
//
// The restore refreshes every open screen that registered a refresh.
//
// A screen that loads from its caller's key (an edition, a consultation) is
// loaded fresh for every key: an open one is closed and a new one made, so
// nothing of the previous key stays. Its loader is registered with it:
//
//   r.registrarCarga(QStringLiteral("FrmTitulos_CONSULTA_EXCLUI"),
//                    [](QWidget *tela, const QVariant &chave) { return ...; });
//   registro.abrirFresco(QStringLiteral("FrmTitulos_CONSULTA_EXCLUI"), codTitulo);
//
// A caller that sets the fresh screen up before loading it asks for the new
// instance with obterNova and loads it itself.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <functional>

#include <QMdiArea>

namespace fx {

// How a screen is shown when the program opens it by name.
enum class ModoTela {
    FilhaMdi, // a child window of the main window (list and title screens)
    Janela,   // a window of its own, not modal
    Modal,    // an edit dialog, shown modally
};

// Makes the screen. `principal` is the main window (nullptr in tests that
// run without one); an MDI screen is given no parent, the registry places it.
// A screen whose load fails returns nullptr: nothing stays loaded.
using FabricaTela = std::function<QWidget *(QWidget *principal)>;
// A main-window command, registered under the objectName of its menu item.
using Comando = std::function<void()>;
// A public procedure hosted by the main window for later screens
// (BprBackup, BprRestore, BprExplodeTitulo_Consulta_exclui, ...).
using Procedimento = std::function<QVariant(const QVariantList &argumentos)>;
// What refreshing a loaded screen means; `chave` is the row to select
// afterwards (empty: none). It may raise fx::Erro.
using AtualizacaoTela = std::function<void(QWidget *tela, const QString &chave)>;
// Fills a freshly made screen from its caller's key; false when the key
// could not be loaded (the screen is then closed). It may raise fx::Erro.
using CargaTela = std::function<bool(QWidget *tela, const QVariant &chave)>;

class RegistroTelas : public QObject {
    Q_OBJECT
public:
    explicit RegistroTelas(QObject *pai = nullptr);
    ~RegistroTelas() override; // unloads every screen still loaded

    // The registry of the run (the last one made that is still alive).
    static RegistroTelas *atual();

    // --- registration -----------------------------------------------------------
    void registrarTela(const QString &nome, FabricaTela fabrica, ModoTela modo = ModoTela::FilhaMdi);
    bool telaRegistrada(const QString &nome) const;
    // The names of every registered screen, as registered, in alphabetical
    // order (checks that go over all screens).
    QStringList telasRegistradas() const;
    ModoTela modo(const QString &nome) const; // FilhaMdi when not registered

    void registrarComando(const QString &nomeAcao, Comando comando);
    bool comandoRegistrado(const QString &nomeAcao) const;
    // Runs the command; false when none is registered under that name.
    bool executarComando(const QString &nomeAcao);

    void registrarProcedimento(const QString &nome, Procedimento procedimento);
    bool procedimentoRegistrado(const QString &nome) const;
    // Calls the procedure; raises fx::Erro when none is registered.
    QVariant chamar(const QString &nome, const QVariantList &argumentos = {});

    void registrarAtualizacao(const QString &nome, AtualizacaoTela atualizacao);
    bool atualizacaoRegistrada(const QString &nome) const;
    void registrarCarga(const QString &nome, CargaTela carga);
    bool cargaRegistrada(const QString &nome) const;

    // --- where screens live -------------------------------------------------
    // The main window (parent of modal screens and of windows) and its MDI
    // area; without them MDI screens are top-level windows (tests).
    void definirPrincipal(QWidget *principal, QMdiArea *area);
    QWidget *principal() const { return m_principal; }
    QMdiArea *areaMdi() const { return m_area; }

    // --- loaded screens ------------------------------------------------------
    bool carregada(const QString &nome) const; // never loads
    QWidget *tela(const QString &nome) const;  // the loaded one or nullptr; never loads
    QStringList carregadas() const;            // names of the loaded screens, in loading order

    // The screen, loaded now when it is not (MDI ones are shown at once).
    // nullptr when the name is not registered or the load failed.
    QWidget *obter(const QString &nome);
    template <class T>
    T *obter(const QString &nome)
    {
        return qobject_cast<T *>(obter(nome));
    }

    // Shows the screen by its kind: an MDI child or a window is shown and
    // brought to the front (restored when minimised), a modal one is shown
    // modally. nullptr when it could not be loaded, or after a modal screen
    // closed.
    QWidget *mostrar(const QString &nome);
    // A new instance of the screen: an open one is closed first, so that
    // nothing it showed or was set to carries over. nullptr when the open one
    // refuses to close (it stays as it was), or as obter.
    QWidget *obterNova(const QString &nome);
    template <class T>
    T *obterNova(const QString &nome)
    {
        return qobject_cast<T *>(obterNova(nome));
    }
    // The screen loaded fresh from the key by its registered loader (see
    // obterNova). A loader that answers false, or raises, closes it: nothing
    // stays loaded (the error goes on to the caller). nullptr when no loader
    // is registered, the key could not be loaded, or the screen is closed
    // when its loader returns (one the loader showed modally).
    QWidget *abrirFresco(const QString &nome, const QVariant &chave);
    template <class T>
    T *abrirFresco(const QString &nome, const QVariant &chave)
    {
        return qobject_cast<T *>(abrirFresco(nome, chave));
    }

    // Refreshes the screen by its registered refresh when it is loaded;
    // never loads it. True when it was refreshed. Errors of the refresh go
    // on to the caller.
    bool atualizarSeAberta(const QString &nome, const QString &chave = QString());
    // Refreshes the screen, loading it first when it is closed. False when
    // it has no refresh or could not be loaded.
    bool atualizar(const QString &nome, const QString &chave = QString());
    // The loaded screens that have a refresh, in loading order.
    QStringList abertasComAtualizacao() const;

    // Loads, shows and brings to the front, not modally.
    QWidget *mostrarFilhaMdi(const QString &nome);
    // Loads and shows modally (through exibirModal); returns its result, -1
    // when it could not be loaded.
    int mostrarModal(const QString &nome);
    // Loads and shows maximised (or brings back maximised).
    QWidget *mostrarMaximizada(const QString &nome);
    // Brings a loaded screen to the front; false when it is not loaded.
    bool trazerParaFrente(const QString &nome);

    // Closes the screen, which unloads it (its close handler may refuse).
    // True when it is no longer loaded.
    bool descarregar(const QString &nome);
    // Closes every loaded screen, the last loaded first. Screens that refuse
    // to close are destroyed anyway when `forcar` is set.
    void descarregarTodas(bool forcar = false);
    // Destroys every loaded screen at once, without their close handlers
    // (the end of the run, when no question may be asked any more).
    void destruirTodas();

signals:
    void registroAlterado(); // a screen, command or procedure was registered
    void telaCarregada(const QString &nome, QWidget *tela);
    void telaDescarregada(const QString &nome);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Registro {
        QString nome; // as registered
        FabricaTela fabrica;
        ModoTela modo = ModoTela::FilhaMdi;
    };
    struct Carregada {
        QString nome;
        QPointer<QWidget> tela;
        QPointer<QWidget> moldura; // the MDI sub-window, when it has one
        // The sub-window that was active when the screen opened (the list it
        // was opened from): it gets the front back when the screen closes.
        QPointer<QMdiSubWindow> origem;
    };

    static QString chave(const QString &nome) { return nome.toUpper(); }
    void esquecer(const QString &k);
    // A screen that closed: forgotten, its frame hidden and deleted, and the
    // front given back to the window it was opened from.
    void soltarFechada(const QString &k);
    // Gives the front back to the sub-window a closing screen was opened from.
    void devolverFrente(QMdiSubWindow *origem);
    // Closes the screen; one that refuses goes all the same.
    void descarregarForcando(const QString &k);
    QWidget *molduraDe(const QString &k) const;

    QHash<QString, Registro> m_telas;
    QHash<QString, QPair<QString, Comando>> m_comandos;
    QHash<QString, QPair<QString, Procedimento>> m_procedimentos;
    QHash<QString, AtualizacaoTela> m_atualizacoes;
    QHash<QString, CargaTela> m_cargas;
    QHash<QString, Carregada> m_carregadas;
    QStringList m_ordem; // keys of the loaded screens, in loading order
    QPointer<QWidget> m_principal;
    QPointer<QMdiArea> m_area;
};

// True when a loaded screen has that name (compared upper-cased); never
// loads one, shows nothing. False when no registry exists.
bool BprFormCarregado(const QString &nomeTela);

} // namespace fx
