#pragma once

// The main window: an MDI frame whose children are the list and title
// screens, with the menus, the toolbar TlbModalidade, the status bar
// StbPrincipal, the hidden pop-up menus that the list screens pop up, the
// pictures the reports and boletos paint, and the remote-stop timer.
//
// The menu items and toolbar buttons are QActions whose objectNames are the
// system's own (MnuCedent, MnuAltCed, ...); acao(name) finds any of them and
// menu(name) any menu, pop-ups included. A menu item runs, in this order:
// the command registered under its objectName, the main window's own handler,
// or the opening of the screen it shows. It is enabled only when one of
// those is available, its design allows, and, for the title commands, while
// a beneficiary exists (HabilitaComandosTitulo). The list windows enable and
// disable their pop-up items by the ticked rows; an item with nothing to run
// stays disabled whatever a list asks, so an item whose screen's folder has
// not registered its command yet can never be chosen (see registrotelas.h
// for who registers a pop-up's items).
//
// Procedures the main window hosts for later screens (BprBackup, BprRestore,
// BprExplodeTitulo_Alteracao_NORMAL, ...) are registered procedures of the
// screen registry; the main window calls them by name.

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>

#include "shell/dialogo.h"

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace fx {

class PintorFundo;
class RegistroTelas;

// The status bar: panel 1 carries the status, progress and end texts that
// any screen writes (a text stays until the next one replaces it); panel 2
// the logged-in user; panel 3 the date of the session.
class BarraStatus : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraStatus(QWidget *pai = nullptr);
    static constexpr int Paineis = 3;
    QLabel *painel(int numero) const; // 1-based; nullptr out of range
    void definirTexto(int painel, const QString &texto);
    QString texto(int painel) const;

private:
    QList<QLabel *> m_paineis;
};

class FrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // The toolbar's buttons by position (the even positions are separators).
    static constexpr int PosicaoSair = 21;
    // Names of the procedures the main window calls.
    static inline const QString ProcBackup = QStringLiteral("BprBackup");
    static inline const QString ProcRestore = QStringLiteral("BprRestore");
    // What a restore of the file given would take back, told before its
    // question; empty when nothing.
    static inline const QString ProcAvisoRestore = QStringLiteral("BprAvisoRestore");
    static inline const QString ProcAlteracaoNormal = QStringLiteral("BprExplodeTitulo_Alteracao_NORMAL");
    static inline const QString ProcConsultaExclui = QStringLiteral("BprExplodeTitulo_Consulta_exclui");
    static inline const QString ProcConsultaTituloOriginal = QStringLiteral("BprExplodeAlteracaoTitulo_ConsultaTituloOriginal");
    static inline const QString ProcAlteracaoTitulo = QStringLiteral("BprExplodeAlteracaoTitulo");

    static inline const QString PerguntaSair = QStringLiteral("Deseja sair do sistema ?");

    explicit FrmPrincipal(RegistroTelas &registro, const QStringList &argumentos = {}, QWidget *pai = nullptr);
    ~FrmPrincipal() override;

    // The main window of the run; nullptr when there is none.
    static FrmPrincipal *atual();

    // The load sequence. False when the program must end: no administrator
    // was created at the first start, or the remote stop came at once.
    bool Form_Load();
    bool carregada() const { return m_carregada; }

    // --- controls and pictures the other screens use --------------------------------
    QMdiArea *areaMdi() const { return m_mdi; }
    BarraStatus *StbPrincipal() const { return m_status; }
    QToolBar *TlbModalidade() const { return m_toolbar; }
    // The toolbar button at that position (1, 3, ... 21); nullptr for a separator.
    QAction *botaoModalidade(int posicao) const;
    // Any menu or pop-up menu, and any menu item, by objectName.
    QMenu *menu(const QString &nome) const;
    QAction *acao(const QString &nome) const;
    // The first image is the list reports' logo.
    const QList<QImage> &ImageList_logo() const { return m_imagensLogo; }
    const QImage &auxPic() const { return m_auxPic; }
    const QImage &picverso1() const { return m_verso1; }
    const QImage &picVerso2() const { return m_verso2; }
    RegistroTelas &registro() const { return m_registro; }
    // The common dialog the main window's commands share; the settings an
    // earlier command left stay in force.
    CommonDialog &cmm_Toolbar() { return m_cmmToolbar; }

    // True on one of the bank's branch workstations (known after Form_Load).
    bool estacaoAgencia() const { return m_agencia; }

    // --- commands ------------------------------------------------------------------
    // Runs the command of a menu item or toolbar action by its objectName.
    void executar(const QString &nomeAcao);
    // Whether the command has something to run (command, handler or screen).
    bool comandoDisponivel(const QString &nomeAcao) const;
    void TlbModalidade_ButtonClick(int posicao);

    // The title commands (toolbar buttons 7-19 and their menu items, and
    // "Incluir" of the title pop-up) are enabled only while a beneficiary
    // exists; the beneficiary dialogs call this after an inclusion or a
    // deletion.
    void HabilitaComandosTitulo(bool habilitado);
    bool comandosTituloHabilitados() const { return m_titulos; }
    // The objectNames of the title commands.
    static QStringList comandosTitulo();

    // Enables or disables every item and button by availability and rules;
    // run when a screen or command is registered.
    void atualizarComandos();

    // A pop-up item whose command the folder of the screen it drives
    // registers (registrarComando under the item's objectName).
    struct ItemPopup {
        QString menu;  // the pop-up menu's objectName
        QString item;  // the item's objectName
        QString lista; // the list window that pops the menu up (whose ticked rows the command reads)
        QString tela;  // the screen the command drives
    };
    // Every such item, pop-up by pop-up, in menu order.
    QList<ItemPopup> itensPopup() const;

    // Hosted procedures, called through the registry.
    void BprExplodeTitulo_Alteracao_NORMAL();
    void BprExplodeTitulo_Consulta_exclui();
    void BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(const QString &nossoNumero, const QString &cedente);
    void BprExplodeAlteracaoTitulo(const QString &nomeTela);

    // Main-window commands of the shell.
    void MnuBackup_Click();
    void MnuRestore_Click();
    void MnuUsuarios_Click();
    void MnuCorAlerta_Click();
    void MnuImpressora_Click();
    void MnuCaminhoRede_Click();
    void MnuSobre_Click();
    void MnuAltTit_Click();

    // --- remote stop and purge ---------------------------------------------------------
    QTimer *tmrSair() const { return m_tmrSair; }
    // One tick of the remote-stop timer.
    void tmrSair_Timer();
    // The purge of old cleaned-up titles (part of the load).
    void BprExpurgoInicial();

signals:
    // The remote stop: gCnnBanco is closed; the program must end now,
    // without question or backup.
    void encerramentoRemoto();
    // The user left: the windows are unloaded and gCnnBanco is closed.
    void encerrado();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    enum class Abre { Mostrar, Modal, Maximizada };
    struct Item {
        QPointer<QAction> acao;
        QString tela; // the screen it shows, when it shows one
        Abre abre = Abre::Mostrar;
        bool titulo = false;              // a title command
        bool desabilitado = false;        // disabled in the design (lists enable it)
        bool bloqueado = false;           // nothing ever enables it
        std::function<void()> proprio;    // the main window's own handler
        std::function<bool()> disponivel; // when the own handler can run
        QString lista;                    // pop-up items: the list that pops it up
        QString dirige;                   // pop-up items: the screen its command drives
    };

    // The menus, pop-ups and toolbar (principal_menus.cpp).
    void montarMenus();
    void montarPopups();
    // The registers' pop-ups; the title side's.
    void montarPopupsCadastros();
    void montarPopupsTitulos();
    // A new pop-up menu of the window.
    QMenu *popup(const QString &nome);
    // A pop-up item disabled in the design (its list enables it); one also
    // hidden.
    void desabilitarItem(const QString &nome);
    void ocultarItem(const QString &nome);
    // The size the window opens at: the largest screen whole in the MDI
    // area, at least 1024 x 720, within the display's available area.
    void definirTamanhoInicial();
    void montarToolbar();
    QMenu *novoMenu(QWidget *pai, const QString &nome, const QString &legenda);
    QAction *novoItem(QMenu *menu, const QString &nome, const QString &legenda, const QString &tela = {},
                      Abre abre = Abre::Mostrar);
    void separador(QMenu *menu, const QString &nome = {}, bool visivel = true);
    void proprio(const QString &nome, std::function<void()> handler, std::function<bool()> disponivel = {});
    void abrirTela(const QString &tela, Abre abre);
    bool itemHabilitado(const Item &item) const;
    // Whether anything may enable the item now (a list, by its rules).
    bool itemPodeHabilitar(const Item &item) const;
    // Keeps an item that may not be enabled disabled, whoever enabled it.
    void conterHabilitacao(const QString &nome);
    // Names the list and the screen of pop-up items that a screen's folder fills.
    void aCargoDe(const QStringList &itens, const QString &lista, const QString &tela);
    void lerPerfil();
    bool forcarAdministrador();
    bool existeCedente() const;
    void encerrarRemotamente();
    void desabilitarJanelas(bool desabilitar);
    void atualizarListasAbertas();
    void definirServicosDasListas();
    // The key of an item in m_itens: its objectName in upper case.
    static QString chave(const QString &nome);

    RegistroTelas &m_registro;
    QStringList m_argumentos;
    QMdiArea *m_mdi = nullptr;
    BarraStatus *m_status = nullptr;
    QToolBar *m_toolbar = nullptr;
    QTimer *m_tmrSair = nullptr;
    PintorFundo *m_pintor = nullptr;
    QHash<QString, Item> m_itens;           // by upper-cased objectName
    QList<QPointer<QMenu>> m_popups;        // in the order they were made
    QHash<int, QPointer<QAction>> m_botoes; // toolbar, by position
    QHash<int, QString> m_acaoDoBotao;      // toolbar position -> menu item
    CommonDialog m_cmmToolbar;
    QList<QImage> m_imagensLogo;
    QImage m_auxPic;
    QImage m_verso1;
    QImage m_verso2;
    bool m_titulos = false;
    bool m_agencia = false;
    bool m_carregada = false;
    bool m_encerrado = false;
};

// Writes the text of the main window's status bar panel 1; nothing when no
// main window exists.
void definirTextoStatus(const QString &texto);
QString textoStatus();

} // namespace fx
