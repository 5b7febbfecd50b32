#pragma once

// Driving real windows in tests: activation and focus as a user's click
// would give them (offscreen, a window must be shown and active before its
// controls take the focus).

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace fx::teste {

// Shows the window and waits until it is the active one.
inline ::testing::AssertionResult ativar(QWidget &janela)
{
    janela.show();
    QApplication::setActiveWindow(&janela);
    if (!QTest::qWaitForWindowActive(&janela))
        return ::testing::AssertionFailure() << "a janela não ficou ativa";
    return ::testing::AssertionSuccess();
}

// Gives the focus and lets the focus events run.
inline ::testing::AssertionResult focar(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != w)
        return ::testing::AssertionFailure() << "o foco não chegou a " << w->objectName().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace fx::teste
