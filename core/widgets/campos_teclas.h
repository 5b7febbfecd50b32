#pragma once

// The key codes the screens' key handlers work with. A typed character
// reaches them as its ANSI code (Windows-1252 byte), which the handler may
// replace or set to 0 to drop the key; KeyDown and KeyUp get the virtual-key
// code of the key and the shift state (1 Shift, 2 Ctrl, 4 Alt).
//
// Header only, so that the masked-edit library can share it without linking
// the widget library.

#include "core/arquivos/cp1252.h"

#include <QChar>
#include <QKeyEvent>
#include <QKeySequence>
#include <QString>

#include <optional>

namespace fx::teclas {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;

// A character the code page has no byte for: such a key is dropped before any
// handler sees it, since nothing the program sends to the bank can carry it.
inline constexpr int CaractereRecusado = -1;

namespace detalhe {

// The character a key's text holds (a surrogate pair read as one), or 0.
inline char32_t caractereDoTexto(const QKeyEvent *e)
{
    const QString texto = e->text();
    if (texto.isEmpty())
        return 0;
    if (texto.size() >= 2 && texto.at(0).isHighSurrogate() && texto.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(texto.at(0), texto.at(1));
    return texto.at(0).unicode();
}

inline bool imprimivel(char32_t c) { return c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0); }

} // namespace detalhe

// Ctrl+A: the box selects its whole text, as every field of the desktop does,
// so that what is typed next replaces it. It types no character: no key rule
// sees it, and it is no shortcut of the window.
inline bool selecionaTudo(const QKeyEvent *e) { return e->matches(QKeySequence::SelectAll); }

// Whether the key is held with Alt, Ctrl or Meta: a shortcut, never a
// character typed. AltGr, which types characters such as "/" or "€" on
// many keyboards, is none: X11 reports it as the group switch, other
// platforms as Ctrl+Alt together with the character it types.
inline bool teclaDeAtalho(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier)
        return false;
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && detalhe::imprimivel(detalhe::caractereDoTexto(e)))
        return false;
    return true;
}

// A shortcut key whose text holds a character (Alt+S gives "s"): a box that
// takes the field rules never types it; the key goes on to the window.
inline bool atalhoComCaractere(const QKeyEvent *e)
{
    return !selecionaTudo(e) && teclaDeAtalho(e) && detalhe::imprimivel(detalhe::caractereDoTexto(e));
}

// The ANSI code of the character a key press types, or nothing when the key
// types no character (arrows, F-keys, Tab, Delete, the shortcuts held with
// Alt or Meta, Ctrl+A). Backspace is 8, Enter 13, Escape 27, Ctrl with another
// letter 2 to 26 (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24). A character typed with
// AltGr is typed. CaractereRecusado for a character outside the code page.
inline std::optional<int> codigoAnsi(const QKeyEvent *e)
{
    if (selecionaTudo(e))
        return std::nullopt;
    const int tecla = e->key();
    switch (tecla) {
    case Qt::Key_Backspace:
        return Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    case Qt::Key_Escape:
        return Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt;
    default:
        break;
    }
    if (teclaDeAtalho(e)) {
        const Qt::KeyboardModifiers mods = e->modifiers();
        if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier)) && tecla >= Qt::Key_A
            && tecla <= Qt::Key_Z)
            return tecla - Qt::Key_A + 1;
        return std::nullopt;
    }
    // The other control characters type nothing, the five the code page
    // leaves undefined among them (it would carry them as bytes).
    const char32_t c = detalhe::caractereDoTexto(e);
    if (!detalhe::imprimivel(c))
        return std::nullopt;
    const std::optional<char> byte = fx::Cp1252::byteDe(c);
    if (!byte)
        return CaractereRecusado;
    return static_cast<unsigned char>(*byte);
}

// The character of an ANSI code (1 to 255).
inline QChar caractereAnsi(int codigo)
{
    const char byte = static_cast<char>(codigo & 0xFF);
    const QString s = fx::Cp1252::decodificar(QByteArrayView(&byte, 1));
    return s.isEmpty() ? QChar() : s.at(0);
}

// Shift state of the key handlers: 1 Shift, 2 Ctrl, 4 Alt, added together.
inline int estadoShift(Qt::KeyboardModifiers mods)
{
    int estado = 0;
    if (mods & Qt::ShiftModifier)
        estado |= 1;
    if (mods & Qt::ControlModifier)
        estado |= 2;
    if (mods & Qt::AltModifier)
        estado |= 4;
    return estado;
}

// The virtual-key code of a key (F9 is 120, Delete 46, the letters their
// capital's code, the digits 48 to 57); 0 for a key without one.
inline int codigoTecla(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k; // 65-90, as the capitals
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return (e->modifiers() & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus:
        return (e->modifiers() & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period:
        return (e->modifiers() & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash:
        return (e->modifiers() & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return 0;
    }
}

} // namespace fx::teclas
