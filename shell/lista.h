#pragma once

// The list windows of the registers and of the titles share one pattern:
// a filter frame with the search button (the window's default button), the
// red hint about the right button, the list with a check box on every row,
// the count of the last search and "Voltar". ListaPadrao is that window; each
// list screen derives from it, builds its filter and columns, and writes its
// own search (CmdPesquisa_Click) and, where it has one, its printed list.
//
//   class FrmCedente_relaciona : public fx::ListaPadrao {
//   public:
//       FrmCedente_relaciona() {
//           setObjectName("FrmCedente_relaciona");
//           setWindowTitle("Relaciona Beneficiários");
//           lvwRelaciona->adicionarColuna("Nome Beneficiário", 4440);
//           ...
//           definirColunaChave(1);
//           definirPopup("Mnupopup_Cedente", {{"MnuIncCed", fx::regraPopup::sempre}, ...});
//           definirComandoConsulta("MnuConsCed");
//           definirTelaInclusao("FrmCedente_inclusao");
//       }
//       void CmdPesquisa_Click() override { iniciarPesquisa(); ... }
//   };
//
// The list reaches the main window (status bar, its menu items and pop-up
// menus, its commands, modal screens) only through ServicosLista, which the
// main window installs once with definirServicosLista().

#include "shell/listview.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QPushButton;

namespace fx {

// What the list windows use of the main window. Any of them may be empty:
// the list then simply does without (tests, or a main window not yet built).
struct ServicosLista {
    // Writes the text of the status bar's first panel.
    std::function<void(const QString &texto)> definirPainel1;
    // The main window's menu item (QAction) of that objectName; nullptr when none.
    std::function<QAction *(const QString &nome)> item;
    // The main window's pop-up menu of that objectName; nullptr when none.
    std::function<QMenu *(const QString &nome)> menu;
    // Runs the main window's command of that menu item (e.g. "MnuConsCed").
    std::function<void(const QString &nomeAcao)> executar;
    // Shows a screen modally by its name; returns when it is closed.
    std::function<void(const QString &tela)> mostrarModal;
};

// The services of the run, installed by the main window when it loads.
const ServicosLista &servicosLista();
void definirServicosLista(ServicosLista servicos);

// --- the pop-up protocol -------------------------------------------------------

// Whether a pop-up item is enabled, from the number of ticked rows.
using RegraItemPopup = std::function<bool(int marcadas)>;
struct RegraPopup {
    QString item; // objectName of the menu item
    RegraItemPopup habilitado;
};

namespace regraPopup {
inline bool sempre(int) { return true; }
inline bool nunca(int) { return false; }
inline bool exatamenteUma(int marcadas) { return marcadas == 1; }
inline bool umaOuMais(int marcadas) { return marcadas >= 1; }
inline bool noMaximoUma(int marcadas) { return marcadas <= 1; }
} // namespace regraPopup

// The action of that objectName among the menu's items and its sub-menus'
// items; nullptr when none.
QAction *acaoDoMenu(QMenu *menu, const QString &nome);

// A mouse button pressed over the list: counts the ticked rows; stops unless
// it is the right button (or, with somenteComLinhas, when the list has no
// row); enables or disables each named item of the menu by its rule; pops the
// menu up at the mouse, over the list. True when the menu was popped up.
// Items of the menu not named in the rules are left as they are.
bool MenuPopupLista(ListView &lista, Qt::MouseButton botao, const QPoint &posicao, QMenu *menu, const QList<RegraPopup> &regras,
                    bool somenteComLinhas = false);

// --- the list window ------------------------------------------------------------

// Places and sizes as the window was designed, and the offsets its resize
// keeps, all in twips. The defaults are the beneficiary list's; other lists
// change what differs.
struct GeometriaLista {
    QSize janela{11610, 7560};
    QRect filtros{90, 30, 11430, 660};
    QPoint mensagem{105, 720};
    QRect lista{75, 960, 11400, 5670};
    QRect contagem{195, 6915, 4830, 405};
    QRect voltar{10335, 7080, 1170, 390};
    QRect pesquisa{5340, 210, 360, 360}; // inside the filter frame

    // On resize: list width = window width - margemLargura; list height =
    // window height - margemAltura; frame width = window width -
    // margemFiltros; "Voltar" and the count's top = list height +
    // abaixoDaLista; "Voltar" left = window width - voltarDaDireita.
    int margemLargura = 300;
    int margemAltura = 1900;
    int margemFiltros = 400;
    int abaixoDaLista = 1050;
    int voltarDaDireita = 1400;
};

class ListaPadrao : public QWidget {
    Q_OBJECT
public:
    // The hint above the list (and the list's tool tip).
    static const QString TextoMensagem;
    // The message of a search that failed (the database's text below it).
    static inline const QString MensagemErroPesquisa = QStringLiteral("Erro ao pesquisar.");

    explicit ListaPadrao(QWidget *parent = nullptr, ServicosLista servicos = servicosLista());
    ~ListaPadrao() override;

    // The controls, by the names the screens and the main window use.
    QGroupBox *fraFiltros;
    QPushButton *CmdPesquisa;
    QLabel *LblMsg;
    ListView *lvwRelaciona;
    QLabel *LblRegs;
    QPushButton *CmdCancel;

    // --- public operations --------------------------------------------------------
    // The search: rebuilds the list, the count text and the enabled state of
    // the window's pop-up items. Begin with iniciarPesquisa().
    virtual void CmdPesquisa_Click() = 0;
    // Highlights the first row whose key column (definirColunaChave) equals
    // the key exactly; neither ticks it nor scrolls to it. Nothing changes
    // when no row matches.
    virtual void BprPosicionaLista(const QString &chave);

    // --- events ---------------------------------------------------------------
    // The window became the active one: the focus goes to the filter, the
    // search runs, and when the filter is blank and the list empty the
    // inclusion screen is shown modally. Called by the MDI area; tests call
    // it directly.
    virtual void Form_Activate();
    // Lays the controls out for the window's size; nothing while
    // gbAtualizandoListas is set.
    virtual void Form_Resize();
    virtual void lvwRelaciona_ColumnClick(int coluna);
    virtual void lvwRelaciona_ItemCheck(int linha);
    virtual void lvwRelaciona_ItemClick(int linha);
    virtual void lvwRelaciona_MouseDown(Qt::MouseButton botao, const QPoint &posicao);
    virtual void lvwRelaciona_DblClick();
    virtual void CmdCancel_Click();

    const ServicosLista &servicos() const { return m_servicos; }
    const GeometriaLista &geometria() const { return m_geometria; }

    // The rows a printed list prints, in the list's current order: every row
    // when `todas`, otherwise the ticked ones.
    QList<int> linhasParaImprimir(bool todas) const;

    // A click on the link "Marcar Todos" / "Desmarcar Todos": its caption
    // says what the click does, whatever the rows show. "Marcar Todos" (in
    // any case) ticks every row, any other caption unticks them. Returns the
    // caption the link takes next.
    static inline const QString TextoMarcarTodos = QStringLiteral("Marcar Todos");
    static inline const QString TextoDesmarcarTodos = QStringLiteral("Desmarcar Todos");
    QString marcarTodos(const QString &legenda);

protected:
    // --- what each list says about itself ----------------------------------------
    // The control that gets the focus on activation; nullptr keeps the focus.
    virtual QWidget *campoFocoAtivacao() const { return nullptr; }
    // Whether the filter is blank (activation opens the inclusion screen only
    // then); lists that open it whatever the filter return true.
    virtual bool filtroEmBranco() const { return true; }
    // Shows the inclusion screen modally (the one of definirTelaInclusao).
    virtual void abrirInclusao();
    // True for the lists where ticking a row clears the tick of every other.
    virtual bool marcacaoUnica() const { return false; }

    // --- set-up helpers ---------------------------------------------------------
    // The column BprPosicionaLista compares (0 = the row's text); -1: none.
    void definirColunaChave(int coluna) { m_colunaChave = coluna; }
    // A click on the visible column sorts by the hidden one (a 0-wide
    // column whose caption begins with "ordena" holding yyyymmdd or padded
    // digits).
    void redirecionarOrdenacao(int colunaVisivel, int colunaOculta);
    // The same, naming the hidden column by its caption; false when the list
    // has no column of that caption.
    bool redirecionarOrdenacao(int colunaVisivel, const QString &tituloOculta);
    // The main window's pop-up of this list and its rules. No menu name: the
    // right button does nothing.
    void definirPopup(const QString &nomeMenu, QList<RegraPopup> regras, bool somenteComLinhas = false);
    // The main-window command a double click runs.
    void definirComandoConsulta(const QString &nomeAcao) { m_comandoConsulta = nomeAcao; }
    // The screen abrirInclusao() shows.
    void definirTelaInclusao(const QString &tela) { m_telaInclusao = tela; }
    // Whether Enter anywhere in the window presses CmdPesquisa (on by default).
    void definirPesquisaPadrao(bool padrao);
    void definirGeometria(const GeometriaLista &g);

    // Step 1 of every search: sorting off, no rows. The sort key and
    // direction stay for the next header click.
    void iniciarPesquisa();
    // Enables or disables the main window's items of these names.
    void habilitarItens(const QStringList &nomes, bool habilitado) const;
    // Places a control at its designed position and size (twips).
    static void posicionar(QWidget *controle, const QRect &twips);

    // Runs a handler of the window from one of its events: a failure is
    // shown to the user with the message (fx::mostrarFalha), since no caller
    // is there to handle it, and the window stays as the handler left it.
    void tratarEvento(const QString &mensagem, const std::function<void()> &handler);
    // The search, run from an event of the window (a filter that changed,
    // the activation): a failure is shown with MensagemErroPesquisa.
    void pesquisarDoEvento();

    void resizeEvent(QResizeEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    void ligarMdi();

    ServicosLista m_servicos;
    GeometriaLista m_geometria;
    int m_colunaChave = -1;
    QHash<int, int> m_redirecoes;
    QString m_nomeMenu;
    QList<RegraPopup> m_regras;
    bool m_somenteComLinhas = false;
    QString m_comandoConsulta;
    QString m_telaInclusao;
    bool m_pesquisaPadrao = true;
    bool m_ativando = false;
    bool m_maximizada = false;
    QPointer<QMdiSubWindow> m_moldura;
    QMetaObject::Connection m_conexaoAtivacao;
};

} // namespace fx
