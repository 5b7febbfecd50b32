#pragma once

#include <QDateTime>
#include <functional>

namespace fx::Relogio {

// Every "now" of the program comes from here, so that tests can set it.
// The platform layer owns this clock; it lives in core/ because stamps and
// dates are written without any window.
QDateTime agora();

// Tests fix the clock; an empty function returns to the system clock.
void definir(std::function<QDateTime()> fonte);

} // namespace fx::Relogio
