#include "maskfield/maskfield.h"

#include "maskfield/bipe.h"

#include "core/widgets/campos_colagem.h"
#include "core/widgets/campos_foco.h"
#include "core/widgets/campos_teclas.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace fx {
namespace {

// The limit given to the line edit underneath while a mask is in force: the
// engine keeps the template's length itself.
constexpr int SemLimite = 32767;

bool combina(QKeyEvent *e, std::initializer_list<QKeySequence::StandardKey> chaves)
{
    for (QKeySequence::StandardKey k : chaves) {
        if (e->matches(k))
            return true;
    }
    return false;
}

} // namespace

MaskField::MaskField(QWidget *parent)
    : QLineEdit(parent)
{
    QLineEdit::setMaxLength(m_motor.maxLength());
    connect(this, &QLineEdit::textChanged, this, &MaskField::aoMudarTexto);
}

MaskField::~MaskField() = default;

// --- writes from code ------------------------------------------------------

void MaskField::setMask(const QString &mascara)
{
    m_motor.definirMascara(mascara);
    configurarModo();
    mostrar(0);
    emit Change();
}

void MaskField::setText(const QString &texto)
{
    m_motor.escreverTexto(texto);
    mostrar(0);
    emit Change();
}

void MaskField::setClipText(const QString &texto)
{
    m_motor.escreverClipText(texto);
    mostrar(0);
    emit Change();
}

void MaskField::setPromptChar(const QString &prompt)
{
    if (prompt.size() != 1)
        throw Erro(MotorMascara::ErroValorInvalido, MotorMascara::textoErroPromptChar());
    const int inicio = selecaoInicio();
    const int tamanho = selecaoTamanho();
    const int cursor = cursorPosition();
    m_motor.definirPrompt(prompt.at(0));
    if (tamanho > 0)
        mostrar(cursor, inicio, tamanho);
    else
        mostrar(cursor);
}

void MaskField::setSelText(const QString &texto)
{
    if (m_motor.temMascara()) {
        const MotorMascara::Edicao e = m_motor.colar(texto, cursorPosition(), selecaoInicio(), selecaoTamanho());
        mostrar(e.cursor);
    } else {
        m_sincronizando = true;
        QLineEdit::insert(texto);
        m_sincronizando = false;
        m_motor.definirLivre(QLineEdit::text());
    }
    emit Change();
}

int MaskField::SelStart() const { return selecaoInicio(); }

void MaskField::setSelStart(int inicio) { setCursorPosition(std::clamp(inicio, 0, m_motor.tamanho())); }

int MaskField::SelLength() const { return selecaoTamanho(); }

void MaskField::setSelLength(int tamanho)
{
    const int inicio = selecaoInicio();
    tamanho = std::clamp(tamanho, 0, m_motor.tamanho() - inicio);
    if (tamanho == 0)
        setCursorPosition(inicio);
    else
        setSelection(inicio, tamanho);
}

void MaskField::setMaxLength(int n)
{
    if (m_motor.temMascara())
        return;
    const bool cortou = m_motor.definirMaxLength(n);
    configurarModo();
    if (cortou) {
        mostrar(cursorPosition());
        emit Change();
    }
}

QColor MaskField::BackColor() const { return palette().color(QPalette::Active, QPalette::Base); }

void MaskField::setBackColor(const QColor &cor)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Base, cor);
    p.setColor(QPalette::Inactive, QPalette::Base, cor);
    setPalette(p);
}

QColor MaskField::ForeColor() const { return palette().color(QPalette::Active, QPalette::Text); }

void MaskField::setForeColor(const QColor &cor)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Text, cor);
    p.setColor(QPalette::Inactive, QPalette::Text, cor);
    setPalette(p);
}

void MaskField::setFontName(const QString &nome)
{
    QFont f = font();
    f.setFamily(nome);
    setFont(f);
}

void MaskField::setFontSize(double pontos)
{
    QFont f = font();
    f.setPointSizeF(pontos);
    setFont(f);
}

void MaskField::setFontBold(bool negrito)
{
    QFont f = font();
    f.setBold(negrito);
    setFont(f);
}

void MaskField::SetFocus() { Foca(this); }

// --- display -----------------------------------------------------------------

void MaskField::configurarModo()
{
    m_sincronizando = true;
    if (m_motor.temMascara()) {
        QLineEdit::setMaxLength(SemLimite);
        setAcceptDrops(false);
    } else {
        QLineEdit::setMaxLength(m_motor.maxLength());
        setAcceptDrops(true);
    }
    m_sincronizando = false;
}

void MaskField::mostrar(int cursor)
{
    m_sincronizando = true;
    const QString texto = m_motor.texto();
    if (QLineEdit::text() != texto)
        QLineEdit::setText(texto);
    setCursorPosition(std::clamp(cursor, 0, static_cast<int>(texto.size())));
    m_sincronizando = false;
}

void MaskField::mostrar(int cursor, int selInicio, int selTamanho)
{
    mostrar(cursor);
    m_sincronizando = true;
    if (selTamanho > 0) {
        // Keep the caret at the end of the selection it was at.
        if (cursor <= selInicio)
            setSelection(selInicio + selTamanho, -selTamanho);
        else
            setSelection(selInicio, selTamanho);
    }
    m_sincronizando = false;
}

void MaskField::aplicar(bool completoAntes, const MotorMascara::Edicao &e)
{
    if (!e.alterou && e.cursor == cursorPosition())
        return; // nothing taken: the caret and the selection stay
    mostrar(e.cursor);
    if (e.alterou)
        changeDoUsuario(completoAntes || !completo());
}

bool MaskField::completo() const { return m_motor.temMascara() && m_motor.clipText().size() == m_motor.quantidadeEntradas(); }

void MaskField::changeDoUsuario(bool reterFoco)
{
    if (!reterFoco) {
        emit Change();
        return;
    }
    // An edit that did not fill the field's last empty position (typing over
    // a full field, deleting) keeps the focus where it is: a change handler
    // that moves on when the field is full (the screens' auto-advance) must
    // not take the user out of a field being corrected. The field framework
    // puts such a move back at once, with no check; without it, the move is
    // undone here.
    const QPointer<MaskField> eu(this);
    const QPointer<QWidget> foco = QApplication::focusWidget();
    const QVariant antes = property(PropriedadeRetemFoco);
    setProperty(PropriedadeRetemFoco, true);
    emit Change();
    if (!eu)
        return;
    setProperty(PropriedadeRetemFoco, antes);
    QWidget *agora = QApplication::focusWidget();
    if (foco && agora && agora != foco && agora->window() == foco->window() && !antes.toBool())
        TentaFoco(foco);
}

void MaskField::aoMudarTexto(const QString &texto)
{
    if (m_sincronizando)
        return;
    if (!m_motor.temMascara()) {
        // Free text moves on by itself only when the user lengthened it.
        const qsizetype antes = m_motor.clipText().size();
        m_motor.definirLivre(texto);
        changeDoUsuario(texto.size() <= antes);
        return;
    }
    // Someone edited the line edit underneath (through the base class, a drop,
    // an input method): the mask keeps what it takes, else the shown text goes
    // back to what the mask holds.
    const int cursor = cursorPosition();
    const QString antes = m_motor.texto();
    const bool completoAntes = completo();
    try {
        m_motor.escreverTexto(texto);
    } catch (const Erro &) {
        mostrar(cursor);
        return;
    }
    mostrar(cursor);
    if (m_motor.texto() != antes)
        changeDoUsuario(completoAntes || !completo());
}

int MaskField::selecaoInicio() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

int MaskField::selecaoTamanho() const { return hasSelectedText() ? selectionLength() : 0; }

// --- keyboard ----------------------------------------------------------------

void MaskField::keyPressEvent(QKeyEvent *e)
{
    const int teclaOriginal = teclas::codigoTecla(e);
    int tecla = teclaOriginal;
    emit KeyDown(tecla, teclas::estadoShift(e->modifiers()));
    if (teclaOriginal != 0 && tecla == 0) {
        e->accept();
        return;
    }

    if (const std::optional<QString> texto = colagem::textoDeVariasTeclas(e)) {
        digitarTeclas(e, *texto);
        return;
    }
    const std::optional<int> ansi = teclas::codigoAnsi(e);
    if (!ansi) {
        if (teclas::atalhoComCaractere(e)) {
            e->ignore(); // Alt+S types no "s", with a mask or without
        } else if (!m_motor.temMascara() && e->matches(QKeySequence::Paste)) {
            colar(); // Shift+Insert: no KeyPress of its own, the text is typed
            e->accept();
        } else if (!m_motor.temMascara()) {
            QLineEdit::keyPressEvent(e);
        } else if (!teclaMascarada(e)) {
            e->ignore();
        }
        return;
    }
    if (*ansi == teclas::CaractereRecusado) {
        mascara::bipe();
        e->accept();
        return;
    }
    int codigo = *ansi;
    emit KeyPress(codigo);
    if (codigo == 0) {
        e->accept();
        return;
    }
    if (!m_motor.temMascara()) {
        if (codigo == *ansi && e->matches(QKeySequence::Paste)) {
            colar();
            e->accept();
        } else if (codigo == *ansi) {
            QLineEdit::keyPressEvent(e);
        } else {
            teclaLivre(e, codigo);
        }
        return;
    }
    if (codigo == *ansi && codigo < 32) {
        // Backspace, Enter, Escape and the Ctrl shortcuts, as they came.
        if (!teclaMascarada(e))
            e->ignore();
        return;
    }
    e->accept();
    if (codigo == teclas::Backspace) {
        apagarAnterior();
        return;
    }
    if (codigo < 32)
        return; // a control code put in by the handler types nothing
    digitarMascarado(teclas::caractereAnsi(codigo));
}

void MaskField::digitarTeclas(QKeyEvent *original, const QString &texto)
{
    // One key that carries several characters (an input method, a compose
    // sequence) is as many keys: each through KeyPress, then into the field,
    // before the next is judged; one the code page lacks beeps as its key
    // does.
    original->accept();
    const QPointer<MaskField> eu(this);
    colagem::paraCadaTecla(
        texto,
        [&](int ansi) {
            if (!eu || ansi < 32)
                return; // a line break or a tab types nothing into a one-line field
            int codigo = ansi;
            emit KeyPress(codigo);
            if (!eu || codigo == 0)
                return;
            if (!m_motor.temMascara())
                teclaLivre(original, codigo);
            else if (codigo == teclas::Backspace)
                apagarAnterior();
            else if (codigo >= 32)
                digitarMascarado(teclas::caractereAnsi(codigo));
        },
        [&] {
            if (eu)
                mascara::bipe();
        });
}

void MaskField::teclaLivre(QKeyEvent *original, int codigo)
{
    // The handler replaced the character: the box gets the replacement.
    if (codigo == teclas::Backspace) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&ev);
    } else if (codigo == teclas::Enter) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QLineEdit::keyPressEvent(&ev);
        original->setAccepted(ev.isAccepted());
        return;
    } else if (codigo >= 32) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(teclas::caractereAnsi(codigo)));
        QLineEdit::keyPressEvent(&ev);
    }
    original->accept();
}

bool MaskField::teclaMascarada(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Backspace) {
        apagarAnterior();
    } else if (e->matches(QKeySequence::Cut)) {
        recortar();
    } else if (e->matches(QKeySequence::Copy)) {
        copiar();
    } else if (e->matches(QKeySequence::Paste)) {
        colar();
    } else if (e->key() == Qt::Key_Delete && !(e->modifiers() & ~Qt::KeypadModifier)) {
        apagarSelecaoOuPosicao();
    } else if (teclas::selecionaTudo(e)) {
        selectAll();
    } else if (combina(
                   e, {QKeySequence::MoveToNextChar,        QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord,
                       QKeySequence::MoveToPreviousWord,    QKeySequence::MoveToStartOfLine,  QKeySequence::MoveToEndOfLine,
                       QKeySequence::MoveToStartOfBlock,    QKeySequence::MoveToEndOfBlock,   QKeySequence::MoveToStartOfDocument,
                       QKeySequence::MoveToEndOfDocument,   QKeySequence::SelectNextChar,     QKeySequence::SelectPreviousChar,
                       QKeySequence::SelectNextWord,        QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfLine,
                       QKeySequence::SelectEndOfLine,       QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
                       QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument})) {
        QLineEdit::keyPressEvent(e); // caret moves and selections only
        return true;
    } else if (combina(e, {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteStartOfWord,
                           QKeySequence::DeleteEndOfWord, QKeySequence::DeleteCompleteLine})) {
        // Edits the mask has no rule for do nothing.
    } else {
        return false;
    }
    e->accept();
    return true;
}

void MaskField::keyReleaseEvent(QKeyEvent *e)
{
    emit KeyUp(teclas::codigoTecla(e), teclas::estadoShift(e->modifiers()));
    QLineEdit::keyReleaseEvent(e);
}

void MaskField::inputMethodEvent(QInputMethodEvent *e)
{
    if (e->commitString().isEmpty()) {
        if (!m_motor.temMascara())
            QLineEdit::inputMethodEvent(e);
        else
            e->accept();
        return;
    }
    // Characters composed by an input method are typed one by one, each going
    // through KeyPress like a key.
    const QString aceito = passarPorKeyPress(e->commitString());
    if (!m_motor.temMascara()) {
        QInputMethodEvent filtrado(e->preeditString(), e->attributes());
        filtrado.setCommitString(aceito, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&filtrado);
        e->accept();
        return;
    }
    for (const QChar c : aceito)
        digitarMascarado(c);
    e->accept();
}

QString MaskField::passarPorKeyPress(const QString &texto, bool *foraDaPagina)
{
    QString aceito;
    colagem::paraCadaTecla(
        texto,
        [&](int codigo) {
            if (codigo < 32)
                return; // a line break or a tab types nothing into a one-line field
            emit KeyPress(codigo);
            if (codigo >= 32)
                aceito.append(teclas::caractereAnsi(codigo));
        },
        [&] {
            if (foraDaPagina)
                *foraDaPagina = true;
        });
    return aceito;
}

void MaskField::digitarMascarado(QChar c)
{
    if (isReadOnly())
        return;
    const bool antes = completo();
    const MotorMascara::Edicao e = m_motor.digitar(c, cursorPosition(), selecaoInicio(), selecaoTamanho());
    aplicar(antes, e);
    if (e.recusado)
        mascara::bipe();
}

void MaskField::apagarAnterior()
{
    if (isReadOnly())
        return;
    const bool antes = completo();
    aplicar(antes, m_motor.apagarAnterior(cursorPosition(), selecaoInicio(), selecaoTamanho()));
}

void MaskField::apagarSelecaoOuPosicao()
{
    if (isReadOnly())
        return;
    const bool antes = completo();
    aplicar(antes, m_motor.apagar(cursorPosition(), selecaoInicio(), selecaoTamanho()));
}

void MaskField::copiar()
{
    if (selecaoTamanho() == 0)
        return;
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setText(m_motor.trecho(selecaoInicio(), selecaoTamanho(), m_modoClip));
}

void MaskField::recortar()
{
    if (selecaoTamanho() == 0)
        return;
    copiar();
    apagarSelecaoOuPosicao();
}

void MaskField::colar(QClipboard::Mode modo)
{
    if (isReadOnly())
        return;
    if (const std::optional<QString> texto = colagem::textoParaColar(modo))
        colarTexto(*texto);
}

void MaskField::colarTexto(const QString &texto)
{
    // Pasted text is typed: each character through KeyPress, then the mask
    // or the free-text box takes what is left as one edit. A paste that
    // brings nothing in leaves the selection as it was, as a key dropped
    // does. The mask beeps once when it loses any character of the paste (a
    // character outside the code page included), so that a value that came
    // in short is not taken for whole; what KeyPress dropped is no loss.
    bool foraDaPagina = false;
    const QPointer<MaskField> eu(this);
    const QString aceito = passarPorKeyPress(texto, &foraDaPagina);
    if (!eu)
        return;
    if (m_motor.temMascara()) {
        bool recusado = foraDaPagina;
        if (!aceito.isEmpty()) {
            const bool antes = completo();
            const MotorMascara::Edicao e = m_motor.colar(aceito, cursorPosition(), selecaoInicio(), selecaoTamanho());
            recusado = recusado || e.recusado;
            aplicar(antes, e);
        }
        if (recusado && eu)
            mascara::bipe();
    } else if (!aceito.isEmpty()) {
        QLineEdit::insert(aceito);
    }
}

// --- focus and menu --------------------------------------------------------------

void MaskField::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // The line edit selects everything when tabbed into; this field does not
    // (the screens select on entry when they want it).
    const Qt::FocusReason r = e->reason();
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason)
        setCursorPosition(0);
}

void MaskField::mousePressEvent(QMouseEvent *e)
{
    // A third click soon after a double-click, where it fell, selects the
    // whole text, as in every line edit, wherever the double-click fell: what
    // is typed next replaces the whole value. Told here rather than by the
    // line edit, which knows of it only where it took the double-click.
    const bool triplo = e->button() == Qt::LeftButton && m_desdeDuploClique.isValid()
                        && !m_desdeDuploClique.hasExpired(QApplication::doubleClickInterval())
                        && (e->position().toPoint() - m_pontoDuploClique).manhattanLength() < QApplication::startDragDistance();
    m_desdeDuploClique.invalidate();
    m_cliqueTriplo = triplo;
    if (triplo) {
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void MaskField::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_desdeDuploClique.start();
        m_pontoDuploClique = e->position().toPoint();
    }
    // Right of the typed characters the line edit would select a word of
    // empty positions (with the typed ones before them, where no literal
    // parts them), and typing would start there or wipe what is typed. It is
    // a click there: the release puts the caret at the first empty position.
    if (e->button() == Qt::LeftButton && m_motor.depoisDoDigitado(cursorPositionAt(e->position().toPoint()))) {
        e->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

void MaskField::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton) {
        // The line edit would insert the window system's selection as it is,
        // behind the mask's and KeyPress's back. It is pasted as the paste
        // key pastes, from where a click there leaves the caret (the press
        // put it where the button went down).
        e->accept();
        deselect();
        cursorComoClique();
        colar(QClipboard::Selection);
        return;
    }
    // A triple-click's whole text stays selected, an empty field's too.
    if (e->button() == Qt::LeftButton && std::exchange(m_cliqueTriplo, false)) {
        QLineEdit::mouseReleaseEvent(e);
        return;
    }
    // A drag over empty positions alone, right of the typed characters,
    // selects nothing to type over: typing would start there, shifting or
    // dropping digits. The caret goes where a click there leaves it, before
    // the line edit hands the selection to the window system.
    if (e->button() == Qt::LeftButton && hasSelectedText() && m_motor.depoisDoDigitado(selectionStart()))
        setCursorPosition(selectionStart());
    QLineEdit::mouseReleaseEvent(e);
    // The line edit leaves the caret where the click fell, which in an empty
    // stretch of a mask would type into the middle of the field or past its
    // last position. Done on release, so that a drag keeps its anchor.
    if (e->button() == Qt::LeftButton && !hasSelectedText())
        cursorComoClique();
}

void MaskField::cursorComoClique()
{
    if (!m_motor.temMascara())
        return;
    const int cursor = m_motor.cursorDoClique(cursorPosition());
    if (cursor != cursorPosition())
        setCursorPosition(cursor);
}

void MaskField::contextMenuEvent(QContextMenuEvent *e)
{
    if (!m_motor.temMascara()) {
        // The line edit's own menu, its paste typing the clipboard.
        QMenu *menu = createStandardContextMenu();
        colagem::desviarColar(menu, this, [this] { colar(); });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        e->accept();
        return;
    }
    // The line edit's own menu would edit behind the mask's back.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selecao = selecaoTamanho() > 0;
    const bool editavel = !isReadOnly();
    QAction *recortar = menu->addAction(QStringLiteral("Recortar"), this, [this] { this->recortar(); });
    recortar->setEnabled(selecao && editavel);
    QAction *copiar = menu->addAction(QStringLiteral("Copiar"), this, [this] { this->copiar(); });
    copiar->setEnabled(selecao);
    QAction *colar = menu->addAction(QStringLiteral("Colar"), this, [this] { this->colar(); });
    colar->setObjectName(QStringLiteral("edit-paste"));
    const QClipboard *cb = QGuiApplication::clipboard();
    colar->setEnabled(editavel && cb && !cb->text().isEmpty());
    QAction *excluir = menu->addAction(QStringLiteral("Excluir"), this, [this] { apagarSelecaoOuPosicao(); });
    excluir->setEnabled(selecao && editavel);
    menu->addSeparator();
    QAction *tudo = menu->addAction(QStringLiteral("Selecionar tudo"), this, [this] { selectAll(); });
    tudo->setEnabled(m_motor.tamanho() > 0);
    menu->popup(e->globalPos());
    e->accept();
}

void MaskField::dropEvent(QDropEvent *e)
{
    // Text dragged in from elsewhere is typed where it falls (only a field
    // without a mask takes drops); a drag inside the field moves what it
    // already holds.
    const QMimeData *dados = e->mimeData();
    if (m_motor.temMascara() || e->source() == this || !dados || !dados->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(e);
        return;
    }
    QDragLeaveEvent saida;
    QLineEdit::dragLeaveEvent(&saida);
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    e->acceptProposedAction();
    colarTexto(dados->text());
}

} // namespace fx

QWidget *fxmask_criar(QWidget *pai) { return new fx::MaskField(pai); }
