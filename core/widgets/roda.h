#pragma once

// The mouse wheel changes only the field the clerk is in. A notch over a
// list, a spin box or a date field that lacks the keyboard focus changes
// nothing there: it goes on to the window under the field, so that a scroll
// area around it scrolls, as on the desktop, and no carteira or bloqueto is
// chosen by a hand resting on the mouse. The field with the focus takes a
// notch as it takes an arrow key.
//
// Nor does a notch move the focus: Qt lets a list or a spin box take it from
// the wheel (Qt::WheelFocus), which would run the check of the field being
// left; every control loses that as it is polished, before it is first
// shown, and keeps the rest of its focus policy (a tab stop, a click).
//
// fx::Aplicacao installs the rule on the application, so that every screen
// of fxmain and of the test programs has it wherever its controls are made.
// Scroll bars, lists and scroll areas scroll by the wheel as before.

#include <QObject>

class QEvent;
class QWidget;

namespace fx {

// Whether a notch changes what `w` holds: a drop-down list, a spin box with
// the date and time fields built on it, a slider or a dial (a scroll bar
// only scrolls), a tab bar's current tab.
bool mudaPelaRoda(const QWidget *w);

// The rule as an event filter on the application.
class RegraDaRoda : public QObject {
public:
    explicit RegraDaRoda(QObject *pai = nullptr);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

} // namespace fx
