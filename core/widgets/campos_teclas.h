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

// The ANSI code of the character a key press types, or nothing when the key
// types no character (arrows, F-keys, Tab, Delete, Alt combinations).
// Backspace is 8, Enter 13, Escape 27, Ctrl with a letter 1 to 26 (Ctrl+C 3,
// Ctrl+V 22, Ctrl+X 24). CaractereRecusado for a character outside the code
// page.
inline std::optional<int> codigoAnsi(const QKeyEvent *e)
{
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
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::AltModifier)
        return std::nullopt;
    if (mods & Qt::ControlModifier) {
        if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
            return tecla - Qt::Key_A + 1;
        return std::nullopt;
    }
    const QString texto = e->text();
    if (texto.isEmpty())
        return std::nullopt;
    char32_t c = texto.at(0).unicode();
    if (texto.size() >= 2 && texto.at(0).isHighSurrogate() && texto.at(1).isLowSurrogate())
        c = QChar::surrogateToUcs4(texto.at(0), texto.at(1));
    if (c < 32 || c == 127)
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
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return (e->modifiers() & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus: return (e->modifiers() & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period: return (e->modifiers() & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash: return (e->modifiers() & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_Comma: return 188;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
    }
}

} // namespace fx::teclas
