#pragma once

// Putting text into a box the ways a user does besides typing: the paste item
// of the box's context menu (right click, then a click on the item), a drop
// of text dragged from another program and a middle-button click, which
// pastes the text selected anywhere on the screen.

#include "core/widgets/campos_colagem.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace fx::teste {

// The part of a box that the mouse is over: a text box's viewport, a combo
// box's edit field, else the box.
inline QWidget *sobOMouse(QWidget *caixa)
{
    if (auto *combo = qobject_cast<QComboBox *>(caixa); combo && combo->lineEdit())
        return combo->lineEdit();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(caixa))
        return area->viewport();
    return caixa;
}

// Puts `texto` on the clipboard, opens the box's context menu with the mouse
// and clicks its paste item. Fails when no menu opens or it has no enabled
// paste item.
inline ::testing::AssertionResult colarPeloMenu(QWidget *caixa, const QString &texto)
{
    QGuiApplication::clipboard()->setText(texto);
    QWidget *alvo = sobOMouse(caixa);
    const QPoint ponto = alvo->rect().center();
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, ponto, alvo->mapToGlobal(ponto));
    QCoreApplication::sendEvent(alvo, &pedido);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return ::testing::AssertionFailure() << "nenhum menu de contexto aberto";
    QAction *colar = colagem::acaoColar(menu);
    if (!colar || !colar->isEnabled()) {
        menu->close();
        return ::testing::AssertionFailure() << "o menu não tem o item de colar habilitado";
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(colar).center());
    if (QApplication::activePopupWidget() == menu)
        menu->close();
    QCoreApplication::processEvents();
    return ::testing::AssertionSuccess();
}

// Drags `texto` in from outside the program and drops it at `ponto` of the
// box (its middle when not given), as the window system delivers it: enter,
// move, drop.
inline void soltarTexto(QWidget *caixa, const QString &texto, QPoint ponto = QPoint(-1, -1))
{
    QWidget *alvo = sobOMouse(caixa);
    if (ponto == QPoint(-1, -1))
        ponto = alvo->rect().center();
    QMimeData dados;
    dados.setText(texto);
    QDragEnterEvent entra(ponto, Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(alvo, &entra);
    QDragMoveEvent move(ponto, Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(alvo, &move);
    QDropEvent solta(QPointF(ponto), Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(alvo, &solta);
}

// Selects `texto` as another program would (the window system's selection;
// on a platform without one, the text standing for it) and clicks the middle
// button at `ponto` of the box (its middle when not given).
inline void colarComBotaoDoMeio(QWidget *caixa, const QString &texto, QPoint ponto = QPoint(-1, -1))
{
    QWidget *alvo = sobOMouse(caixa);
    if (ponto == QPoint(-1, -1))
        ponto = alvo->rect().center();
    QClipboard *cb = QGuiApplication::clipboard();
    if (cb->supportsSelection())
        cb->setText(texto, QClipboard::Selection);
    else
        colagem::selecaoDeTeste() = texto;
    const auto fim = qScopeGuard([] { colagem::selecaoDeTeste().reset(); });
    QTest::mouseClick(alvo, Qt::MiddleButton, Qt::NoModifier, ponto);
}

} // namespace fx::teste
