#pragma once

// Moving the focus from code. A control that cannot take the focus (disabled,
// hidden, inside a hidden frame, or on a window not yet shown) refuses it with
// a run-time error; most callers ignore the refusal (TentaFoco), a few let it
// reach their handler (Foca).
//
// Header only, so that the masked-edit library can share it without linking
// the widget library.

#include "core/erro.h"

#include <QString>
#include <QWidget>

namespace fx {

// Number and text of the error a refused focus raises (the number the old
// runtime gave an invalid procedure call).
inline constexpr int ErroFocoRecusado = 5;
inline QString textoErroFocoRecusado()
{
    return QStringLiteral("Não é possível mover o foco para um controle desabilitado, invisível ou que não aceita o foco.");
}

// A control holding the focus while its own change handlers run (a masked
// field being typed over) carries this dynamic property set to true: a move
// of the focus to another control of its window in that time is no leave,
// and is put back at once, with no check.
inline constexpr char PropriedadeRetemFoco[] = "fx_retemFoco";

// Whether setting the focus on the control would succeed.
inline bool podeReceberFoco(const QWidget *w) { return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus; }

// Gives the control the input focus; fx::Erro(ErroFocoRecusado) when it
// cannot take it.
inline void Foca(QWidget *w)
{
    if (!podeReceberFoco(w))
        throw Erro(ErroFocoRecusado, textoErroFocoRecusado());
    w->setFocus(Qt::OtherFocusReason);
}

// The same, ignoring the refusal; true when the focus was given.
inline bool TentaFoco(QWidget *w) noexcept
{
    if (!podeReceberFoco(w))
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace fx
