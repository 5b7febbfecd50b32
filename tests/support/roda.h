#pragma once

// A notch of the mouse wheel as a real mouse gives it: through the window
// system's entry, at the pointer's position over a control, on the window
// under it, then the events run. Qt's wheel handling (the window finding the
// control under the pointer, the focus a notch may give, the notch passed on
// to the parents a control leaves it to) runs only for an event that came
// that way: one sent straight to the control skips all of it.

#include <QCoreApplication>
#include <QPoint>
#include <QPointF>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace fx::teste {

// One wheel notch is 120 eighths of a degree.
inline constexpr int Entalhe = 120;

// `entalhes` notches (positive away from the user, as "up"; negative
// towards) with the pointer at the middle of `sobre`, or at `ponto` of it.
inline ::testing::AssertionResult girarRoda(QWidget *sobre, int entalhes, QPoint ponto = QPoint(-1, -1))
{
    if (ponto == QPoint(-1, -1))
        ponto = sobre->rect().center();
    QWidget *janela = sobre->window();
    QWindow *janelaSistema = janela->windowHandle();
    if (!janelaSistema || !sobre->isVisible())
        return ::testing::AssertionFailure() << sobre->objectName().toStdString() << " não está à vista";
    const QPoint local = sobre->mapTo(janela, ponto);
    if (janela->childAt(local) != sobre && !sobre->isAncestorOf(janela->childAt(local)))
        return ::testing::AssertionFailure()
               << "o ponteiro sobre " << sobre->objectName().toStdString() << " cai em outro controle";
    QWindowSystemInterface::handleWheelEvent(janelaSistema, QPointF(local), QPointF(sobre->mapToGlobal(ponto)), QPoint(),
                                             QPoint(0, entalhes * Entalhe), Qt::NoModifier, Qt::NoScrollPhase,
                                             Qt::MouseEventNotSynthesized);
    QCoreApplication::processEvents();
    return ::testing::AssertionSuccess();
}

} // namespace fx::teste
