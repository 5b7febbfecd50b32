// The key filters' hook: every character typed into a box passes through the
// screen's filter first, as its ANSI code, which the filter may replace or
// drop. Text pasted (by the keyboard, the box's context menu or the middle
// button), dropped or composed by an input method, and a key that carries
// several characters, is typed the same way, character by character, each
// judged on the box as the characters before it left it, so it can bring in
// nothing the filter would refuse from the keyboard. A paste into a
// type-ahead combo goes through the type-ahead instead: such a list holds an
// item of its own or is refused when left. A shortcut held with Alt or Meta
// types nothing.

#include "core/widgets/campos.h"
#include "core/widgets/campos_colagem.h"
#include "core/widgets/combodigitacao.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextEdit>

#include <memory>
#include <optional>

namespace fx {
namespace {

// The depth of pastes and drops being typed (a filter's handler may paste
// into another box).
int g_colagens = 0;

class FiltroTeclaCaixa : public QObject {
public:
    FiltroTeclaCaixa(QWidget *caixa, FiltroTecla filtro)
        : QObject(caixa)
        , m_caixa(caixa)
        , m_filtro(std::move(filtro))
    {
        setObjectName(QStringLiteral("fx_filtroTecla"));
        caixa->installEventFilter(this);
        // The mouse's events (the context menu, a drop) reach the part of the
        // box under it: a combo box's edit field, a text box's viewport.
        m_editor = editorDe(caixa);
        if (m_editor && m_editor != caixa)
            m_editor->installEventFilter(this);
    }

    ~FiltroTeclaCaixa() override
    {
        if (m_editor && m_editor != m_caixa)
            m_editor->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (m_reenviando || !m_filtro)
            return false;
        // A masked field pastes, takes drops and composes through its own
        // KeyPress: only its keys are the filter's.
        if (e->type() != QEvent::KeyPress && m_caixa->inherits("fx::MaskField"))
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            return o == m_caixa && tecla(o, static_cast<QKeyEvent *>(e));
        case QEvent::ContextMenu:
            return menu(static_cast<QContextMenuEvent *>(e));
        case QEvent::Drop:
            return soltar(o, static_cast<QDropEvent *>(e));
        case QEvent::MouseButtonRelease:
            return botaoDoMeio(o, static_cast<QMouseEvent *>(e));
        case QEvent::InputMethod:
            return o == m_caixa && metodoEntrada(o, static_cast<QInputMethodEvent *>(e));
        default:
            return false;
        }
    }

private:
    static QWidget *editorDe(QWidget *caixa)
    {
        if (auto *combo = qobject_cast<QComboBox *>(caixa))
            return combo->lineEdit();
        if (auto *area = qobject_cast<QAbstractScrollArea *>(caixa))
            return area->viewport();
        return caixa;
    }

    QLineEdit *linha() const
    {
        if (auto *l = qobject_cast<QLineEdit *>(m_caixa))
            return l;
        if (auto *combo = qobject_cast<QComboBox *>(m_caixa))
            return combo->lineEdit();
        return nullptr;
    }

    bool multilinha() const { return qobject_cast<QTextEdit *>(m_caixa) || qobject_cast<QPlainTextEdit *>(m_caixa); }

    bool somenteLeitura() const
    {
        if (QLineEdit *l = linha())
            return l->isReadOnly();
        if (auto *t = qobject_cast<QTextEdit *>(m_caixa))
            return t->isReadOnly();
        if (auto *p = qobject_cast<QPlainTextEdit *>(m_caixa))
            return p->isReadOnly();
        return true;
    }

    bool tecla(QObject *o, QKeyEvent *e)
    {
        const std::optional<int> ansi = teclas::codigoAnsi(e);
        if (e->matches(QKeySequence::Paste)) {
            // Ctrl+V is a key of its own (22) that the filter may drop; the
            // other paste keys have none. What is pasted is then typed.
            int codigo = ansi.value_or(-1);
            if (ansi && *ansi != teclas::CaractereRecusado)
                m_filtro(codigo);
            if (codigo == 0)
                return true;
            if (!ansi || codigo == *ansi) {
                colar();
                return true;
            }
            return reenviar(o, codigo);
        }
        // A key that carries several characters (an input method, a compose
        // sequence) would reach the box whole, judged by its first one.
        if (const std::optional<QString> texto = colagem::textoDeVariasTeclas(e)) {
            e->accept();
            digitar(*texto, Entrada::Teclas);
            return true;
        }
        if (!ansi) {
            // Ctrl+A is the box's own: it selects the text. A drop-down list
            // has none and leaves the key to the window, as it does by itself
            // (it never looks the letter up among its items).
            if (teclas::selecionaTudo(e) && !linha() && !multilinha()) {
                e->ignore();
                return true;
            }
            // Alt+S types no "s": the key is the window's (a shortcut, a
            // menu), as any key the box does not take.
            if (teclas::atalhoComCaractere(e)) {
                e->ignore();
                return true;
            }
            return false;
        }
        if (*ansi == teclas::CaractereRecusado)
            return true;
        int codigo = *ansi;
        m_filtro(codigo);
        if (codigo == 0)
            return true;
        if (codigo == *ansi)
            return false;
        return reenviar(o, codigo);
    }

    // Replaced: the box types the new character instead.
    bool reenviar(QObject *o, int codigo)
    {
        const std::unique_ptr<QKeyEvent> substituta = teclaDe(codigo);
        if (!substituta)
            return true; // a control code types nothing
        m_reenviando = true;
        QCoreApplication::sendEvent(o, substituta.get());
        m_reenviando = false;
        return true;
    }

    // How text that is no single key came in: pasted or dropped, or typed by
    // an input method or a key of several characters.
    enum class Entrada { Colagem, Teclas };

    // Types the text into the box at its caret (the first character
    // replacing the selection), each character through the filter as its key
    // (a paste into a type-ahead combo, through its type-ahead instead).
    // A line break is Enter only in a multi-line box: pasting into a line
    // never presses the window's default button.
    void digitar(const QString &texto, Entrada entrada = Entrada::Colagem)
    {
        // What is pasted into a type-ahead list is looked up in the list as
        // it is typed, whatever its key filter would take.
        if (auto *combo = qobject_cast<QComboBox *>(m_caixa); combo && ehComboDigitavel(combo) && entrada == Entrada::Colagem) {
            digitarNaCombo(combo, texto);
            return;
        }
        const QPointer<QWidget> caixa = m_caixa;
        const bool multi = multilinha();
        bool tabulacao = false;
        if (auto *t = qobject_cast<QTextEdit *>(m_caixa))
            tabulacao = !t->tabChangesFocus();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(m_caixa))
            tabulacao = !p->tabChangesFocus();
        // A filter may let a paste bring in what no key may type
        // (filtrandoColagem); composed characters are keys.
        const int colagens = entrada == Entrada::Colagem ? 1 : 0;
        g_colagens += colagens;
        const auto fim = qScopeGuard([colagens] { g_colagens -= colagens; });
        colagem::paraCadaTecla(texto, [&](int codigo) {
            if (!caixa)
                return;
            if (codigo == teclas::Tab) {
                // The filters never see Tab: a multi-line box that takes it
                // as a character gets it, any other box nothing.
                if (tabulacao) {
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
                    enviar(&tab);
                }
                return;
            }
            if (codigo == teclas::Enter && !multi)
                return;
            m_filtro(codigo);
            if (codigo == 0 || (codigo == teclas::Enter && !multi))
                return;
            if (codigo < 32 && codigo != teclas::Enter)
                return; // no other control key is typed by a paste
            if (const std::unique_ptr<QKeyEvent> k = teclaDe(codigo))
                enviar(k.get());
        });
    }

    void enviar(QKeyEvent *k)
    {
        m_reenviando = true;
        QCoreApplication::sendEvent(m_caixa, k);
        m_reenviando = false;
    }

    // Types the clipboard's text, or the window system's selection.
    void colar(QClipboard::Mode modo = QClipboard::Clipboard)
    {
        if (somenteLeitura())
            return;
        if (const std::optional<QString> texto = colagem::textoParaColar(modo))
            digitar(*texto);
    }

    // A middle-button click pastes the window system's selection where a
    // click there puts the caret, typed as the paste key types the
    // clipboard; the box would insert it as it is, past the filter.
    bool botaoDoMeio(QObject *o, QMouseEvent *e)
    {
        if (e->button() != Qt::MiddleButton || o != m_editor.data() || somenteLeitura())
            return false;
        const QPoint ponto = e->position().toPoint();
        if (QLineEdit *l = linha())
            l->deselect(); // the press put the caret where it fell
        else if (auto *t = qobject_cast<QTextEdit *>(m_caixa))
            t->setTextCursor(t->cursorForPosition(ponto));
        else if (auto *p = qobject_cast<QPlainTextEdit *>(m_caixa))
            p->setTextCursor(p->cursorForPosition(ponto));
        e->accept();
        colar(QClipboard::Selection);
        return true;
    }

    // The box's own context menu, its paste typing the clipboard.
    bool menu(QContextMenuEvent *e)
    {
        QMenu *m = nullptr;
        if (QLineEdit *l = linha()) {
            m = l->createStandardContextMenu();
        } else if (auto *t = qobject_cast<QTextEdit *>(m_caixa)) {
            m = t->createStandardContextMenu(t->viewport()->mapFromGlobal(e->globalPos()));
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_caixa)) {
            m = p->createStandardContextMenu(p->viewport()->mapFromGlobal(e->globalPos()));
        }
        if (!m)
            return false;
        colagem::desviarColar(m, this, [this] { colar(); });
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->popup(e->globalPos());
        e->accept();
        return true;
    }

    // Text dropped from elsewhere is typed where it falls; a drag inside the
    // box moves text it already holds, as the box does by itself.
    bool soltar(QObject *o, QDropEvent *e)
    {
        const QMimeData *dados = e->mimeData();
        if (!dados || !dados->hasText() || somenteLeitura())
            return false;
        QObject *origem = e->source();
        if (origem && (origem == m_caixa || origem == m_editor || origem == o))
            return false;
        // The box's drop caret goes away as when a drag leaves it.
        QDragLeaveEvent saida;
        m_reenviando = true;
        QCoreApplication::sendEvent(o, &saida);
        m_reenviando = false;
        // The drop arrives at the part of the box under the mouse, in its
        // coordinates: the line edit itself, a text box's viewport.
        const QPoint ponto = e->position().toPoint();
        if (QLineEdit *l = linha()) {
            // A type-ahead list shows one item: what is dropped on it takes
            // its place.
            if (ehComboDigitavel(m_caixa))
                l->selectAll();
            else
                l->setCursorPosition(l->cursorPositionAt(ponto));
        } else if (auto *t = qobject_cast<QTextEdit *>(m_caixa)) {
            t->setTextCursor(t->cursorForPosition(ponto));
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_caixa)) {
            p->setTextCursor(p->cursorForPosition(ponto));
        }
        e->acceptProposedAction();
        digitar(dados->text());
        return true;
    }

    // What an input method commits (an accent with a dead key, a word from
    // a candidate list) is typed as its keys would type it, each character
    // through the filter on the text the ones before it left; what is still
    // being composed stays shown, as the box shows it.
    bool metodoEntrada(QObject *o, QInputMethodEvent *e)
    {
        if (e->commitString().isEmpty() || somenteLeitura())
            return false;
        if (QLineEdit *l = linha(); l && (e->replacementStart() != 0 || e->replacementLength() > 0)) {
            // The commit replaces characters around the caret.
            const int inicio = l->cursorPosition() + e->replacementStart();
            if (e->replacementLength() > 0)
                l->setSelection(inicio, e->replacementLength());
            else
                l->setCursorPosition(inicio);
        }
        e->accept();
        const QPointer<QObject> caixa = o;
        const QPointer<FiltroTeclaCaixa> eu(this);
        digitar(e->commitString(), Entrada::Teclas);
        if (!caixa || !eu)
            return true;
        QInputMethodEvent composicao(e->preeditString(), e->attributes());
        m_reenviando = true;
        QCoreApplication::sendEvent(o, &composicao);
        if (eu)
            m_reenviando = false;
        return true;
    }

    static std::unique_ptr<QKeyEvent> teclaDe(int codigo)
    {
        switch (codigo) {
        case teclas::Backspace:
            return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        case teclas::Enter:
            return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        case teclas::Escape:
            return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        default:
            break;
        }
        if (codigo < 32)
            return nullptr;
        const QChar c = teclas::caractereAnsi(codigo);
        // Qt names the keys of Latin-1 characters by their capital's code.
        const char16_t maiuscula = c.toUpper().unicode();
        const int chave = maiuscula <= 0xFF ? maiuscula : int(Qt::Key_unknown);
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, chave, Qt::NoModifier, QString(c));
    }

    QWidget *m_caixa;
    QPointer<QWidget> m_editor;
    FiltroTecla m_filtro;
    bool m_reenviando = false;
};

QObject *filtroDe(QWidget *caixa)
{
    return caixa->findChild<QObject *>(QStringLiteral("fx_filtroTecla"), Qt::FindDirectChildrenOnly);
}

} // namespace

void instalarFiltroTecla(QWidget *caixa, FiltroTecla filtro)
{
    removerFiltroTecla(caixa);
    new FiltroTeclaCaixa(caixa, std::move(filtro));
}

void removerFiltroTecla(QWidget *caixa) { delete filtroDe(caixa); }

bool filtrandoColagem() { return g_colagens > 0; }

} // namespace fx
