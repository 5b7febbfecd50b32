#pragma once

// Helpers of the field-framework tests: windows shown and active on the
// offscreen platform, where focus only moves inside an active window.

#include "tests/support/janelas.h"
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <ostream>

namespace camposapoio {

using fx::teste::ativar;
using fx::teste::focar;

// Types the text character by character, accented letters included (which
// QTest::keyClicks cannot type).
inline void digitar(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        const char16_t maiuscula = c.toUpper().unicode();
        const int tecla = maiuscula <= 0xFF ? maiuscula : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(tecla), QString(c), Qt::NoModifier);
    }
}

} // namespace camposapoio
