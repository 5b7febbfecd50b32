#pragma once

// Driving real windows in tests: activation and focus as a user's click
// would give them (offscreen, a window must be shown and active before its
// controls take the focus), keys typed and a list's item chosen as the user
// does.

#include <QApplication>
#include <QComboBox>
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

// Keys typed one by one; a letter outside ASCII goes as its text.
inline void teclar(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Chooses an item of a list with the arrow keys, the focus on the list.
inline void escolher(QComboBox *combo, const QString &item)
{
    const int alvo = combo->findText(item);
    ASSERT_GE(alvo, 0) << item.toStdString();
    ASSERT_TRUE(focar(combo));
    for (int voltas = 0; combo->currentIndex() != alvo && voltas < 64; ++voltas)
        QTest::keyClick(combo, combo->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), alvo);
}

} // namespace fx::teste
