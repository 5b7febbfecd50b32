#pragma once

// MaskField: the masked-edit control of the data-entry screens (dates, CEP,
// CNPJ, CPF, the beneficiary code, nosso-número filters), a text box with an
// input mask of its own (see maskfield/motormascara.h for the mask rules).
//
// What the screens rely on:
// - Writing Mask empties the field to the new template and sets MaxLength to
//   the template's length; "" removes the mask (free text up to MaxLength,
//   64 by default).
// - Writing Text or ClipText from code places the value or raises fx::Erro
//   (number 380, "Valor digitado no campo Text inválido para a Máscara." /
//   "Valor digitado no campo ClipText inválido para a Máscara."), leaving the
//   field as it was.
// - Change is emitted after every edit by the user that changes the content,
//   and after EVERY write of Text, ClipText, SelText or Mask from code, even
//   one that leaves the value as it was, before the write returns. A Change
//   handler must therefore not write its own field unconditionally.
// - KeyPress(KeyAscii) comes before the mask sees the key, with the ANSI
//   code by reference: the handler may replace it or set 0 to drop the key.
//   KeyDown(KeyCode, Shift) comes first for every key (0 drops the key) and
//   KeyUp(KeyCode, Shift) on release. Pasted (Ctrl+V, Shift+Insert, the
//   context menu), dropped and input-method text is typed: each character
//   goes through KeyPress, and the mask takes what is left as one edit (one
//   Change). A key event carrying several characters (an input method, a
//   compose sequence) is as many keys, each with its KeyPress and its edit.
//   Ctrl+V itself is KeyPress 22 first, which the handler may drop.
//   A middle-button click pastes the window system's selection the same way
//   (nothing where the platform has none), after putting the caret where a
//   click there would.
//   Ctrl+A raises no KeyPress: it selects the field's whole text.
// - A change handler cannot take the focus away while the user corrects the
//   field: only the edit that fills a masked field's last empty position (or
//   lengthens a free text) lets a handler move the focus on (the screens'
//   auto-advance); while Change of any other edit runs, the field holds the
//   focus (dynamic property PropriedadeRetemFoco, honoured by the field
//   framework, which then runs no check). Checks run only when the focus
//   leaves.
// - A key the mask cannot take (a letter, a digit past the last position, a
//   character outside the code page) sounds the warning beep, and a paste
//   beeps once when the mask loses any of its characters; a key a KeyPress or
//   KeyDown handler dropped does not. A paste of which nothing goes in
//   changes nothing, the selected digits included.
// - Entering the field does not select its text; the screens do that.
// - A click that selects nothing puts the caret where typing can go: where it
//   fell among the typed characters, else at the first empty input position
//   (MotorMascara::cursorDoClique). A double-click or a drag selects as in any
//   text box, but right of the last typed character, where it would select
//   empty positions alone: there it puts the caret as a click does. A
//   triple-click selects the whole text, wherever it falls.
// - SetFocus raises fx::Erro when the field is disabled or hidden.
// Validate, GotFocus and LostFocus come from the field framework, as for
// every control (core/widgets/campos.h).
//
// The properties are also Qt properties under the same names, which is how a
// host that creates the control through libfxmask.so reaches them.

#include "maskfield/motormascara.h"

#include <QClipboard>
#include <QColor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPoint>
#include <QString>

namespace fx {

// The masks of the screens.
namespace MascarasPadrao {
inline const QString Data = QStringLiteral("##/##/####");
inline const QString Cep = QStringLiteral("#####-###");
inline const QString Cnpj = QStringLiteral("########/####-##");
inline const QString Cpf = QStringLiteral("#########-##");
// Also used by the screens, outside the four above.
inline const QString CodigoCedente = QStringLiteral("####.#######-##");
inline const QString NossoNumero = QStringLiteral("########");
} // namespace MascarasPadrao

class MaskField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Mask READ Mask WRITE setMask)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString ClipText READ ClipText WRITE setClipText)
    Q_PROPERTY(QString PromptChar READ PromptChar WRITE setPromptChar)
    Q_PROPERTY(int ClipMode READ clipModeNumero WRITE setClipModeNumero)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(bool TabStop READ TabStop WRITE setTabStop)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(double FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)

public:
    explicit MaskField(QWidget *parent = nullptr);
    ~MaskField() override;

    QString Mask() const { return m_motor.mascara(); }
    void setMask(const QString &mascara);

    QString Text() const { return m_motor.texto(); }
    void setText(const QString &texto);
    QString ClipText() const { return m_motor.clipText(); }
    void setClipText(const QString &texto);

    QString PromptChar() const { return QString(m_motor.prompt()); }
    // Exactly one character, and not one an input position takes (a digit),
    // else fx::Erro(380).
    void setPromptChar(const QString &prompt);

    ModoClip ClipMode() const { return m_modoClip; }
    void setClipMode(ModoClip modo) { m_modoClip = modo; }

    // The selected part of the shown text. Writing replaces the selection as
    // pasting would, and raises Change.
    QString SelText() const { return selectedText(); }
    void setSelText(const QString &texto);

    // Caret and selection in the shown text. Writing SelStart puts the caret
    // there and clears the selection; writing SelLength selects that many
    // characters from SelStart (both cut to the text).
    int SelStart() const;
    void setSelStart(int inicio);
    int SelLength() const;
    void setSelLength(int tamanho);

    // With a mask it follows the template and a write is ignored; without one
    // a shorter limit cuts the text (and raises Change).
    int MaxLength() const { return m_motor.maxLength(); }
    void setMaxLength(int n);

    // Back and fore colour of the edit area.
    QColor BackColor() const;
    void setBackColor(const QColor &cor);
    QColor ForeColor() const;
    void setForeColor(const QColor &cor);

    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void setTabStop(bool sim) { setFocusPolicy(sim ? Qt::StrongFocus : Qt::ClickFocus); }
    QString FontName() const { return font().family(); }
    void setFontName(const QString &nome);
    double FontSize() const { return font().pointSizeF(); }
    void setFontSize(double pontos);
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool negrito);

    // Gives the field the focus; fx::Erro when it is disabled or hidden.
    void SetFocus();

signals:
    void Change();
    void KeyPress(int &KeyAscii);
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int KeyCode, int Shift);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    int clipModeNumero() const { return static_cast<int>(m_modoClip); }
    void setClipModeNumero(int n) { m_modoClip = n == 1 ? ModoClip::ExcluiLiterais : ModoClip::IncluiLiterais; }

    // Shows the engine's text with the caret at `cursor`.
    void mostrar(int cursor);
    void mostrar(int cursor, int selInicio, int selTamanho);
    // Applies a masked edit: shows it and raises Change when it changed.
    // `completoAntes`: every input position was filled before the edit.
    void aplicar(bool completoAntes, const MotorMascara::Edicao &e);
    // Every input position filled (never, without a mask).
    bool completo() const;
    // Change for an edit by the user; with `reterFoco` the focus cannot be
    // moved out of the window's current control while the handlers run.
    void changeDoUsuario(bool reterFoco);
    void aoMudarTexto(const QString &texto);
    // One typed character with its KeyPress already done.
    void digitarMascarado(QChar c);
    void teclaLivre(QKeyEvent *original, int codigo);
    bool teclaMascarada(QKeyEvent *e);
    void copiar();
    void recortar();
    // Types the clipboard's text, or the window system's selection.
    void colar(QClipboard::Mode modo = QClipboard::Clipboard);
    void colarTexto(const QString &texto);
    // The characters of a pasted or composed text that KeyPress lets through,
    // as it left them.
    // `foraDaPagina` is raised when the text holds a character the code page
    // lacks, which no key types.
    QString passarPorKeyPress(const QString &texto, bool *foraDaPagina = nullptr);
    // A key event carrying several characters, typed as that many keys.
    void digitarTeclas(QKeyEvent *original, const QString &texto);
    // With a mask, moves the caret where a click on it would leave it.
    void cursorComoClique();
    void apagarAnterior();
    void apagarSelecaoOuPosicao();
    void configurarModo();
    int selecaoInicio() const;
    int selecaoTamanho() const;

    // When and where the last double-click fell, to tell a triple-click.
    QElapsedTimer m_desdeDuploClique;
    QPoint m_pontoDuploClique;
    // The press of a triple-click selected the whole text; its release keeps it.
    bool m_cliqueTriplo = false;

    MotorMascara m_motor;
    ModoClip m_modoClip = ModoClip::IncluiLiterais;
    bool m_sincronizando = false;
};

} // namespace fx

// The control for hosts that load libfxmask.so by hand: a new MaskField
// (as a QWidget) with the given parent. The host reaches its members through
// the Qt properties and signals above.
extern "C" __attribute__((visibility("default"))) QWidget *fxmask_criar(QWidget *pai);

// libfxmask.so only: how its controls sound the warning beep. The function
// given, or QApplication::beep() for nullptr (the default); gives back the
// one it replaces. The control fxmain carries beeps through the program's
// platform layer instead.
using FxmaskBipe = void (*)();
extern "C" __attribute__((visibility("default"))) FxmaskBipe fxmask_definir_bipe(FxmaskBipe bipe);
