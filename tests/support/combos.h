#pragma once

// Choosing in a drop-down list as a user does: the list dropped down with
// F4, the entry reached in it, Enter.

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace fx::teste {

inline ::testing::AssertionResult escolherNaLista(QComboBox *combo, int indice)
{
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *lista = combo->view();
    if (!lista->isVisible())
        return ::testing::AssertionFailure() << "a lista não desceu";
    lista->setCurrentIndex(lista->model()->index(indice, combo->modelColumn()));
    QTest::keyClick(lista, Qt::Key_Return);
    if (lista->isVisible())
        return ::testing::AssertionFailure() << "a lista não fechou";
    return ::testing::AssertionSuccess();
}

} // namespace fx::teste
