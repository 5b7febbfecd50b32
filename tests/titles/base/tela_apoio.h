#pragma once

// What the tests of the title screens share: the stand-in of the one-title
// print dialog, the user's typing into a field, tabbing and clicking (keys
// and a list's choice are in tests/support/janelas.h), the instruction
// picker driven from "Selecionar", and the title list's rows ticked and its
// pop-up opened (the edit and consultation screens are reached through it).

#include "messages/seletorinstrucoes.h"
#include "shell/modal.h"
#include "tests/support/janelas.h"
#include "titles/base/telas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

namespace fx::teste {

// The print dialog as a title screen fills it: its hidden boxes (the kind
// and the code, and what names a stored title a screen shows), read when it
// is shown.
class ImpressaoSubstituta : public QWidget {
public:
    ImpressaoSubstituta()
    {
        setObjectName(titles::NomeImpressaoTitulo);
        for (const char *nome : {"txt_CCB_CSB", "txt_cod_titulo", "txt_cod_cedente", "txt_nosso_numero", "txt_ult_atualizacao",
                                 "txt_resumo_impresso", "txt_recusado"}) {
            auto *c = new QLineEdit(this);
            c->setObjectName(QString::fromLatin1(nome));
            c->setVisible(false);
        }
    }
    QString campo(const char *nome) const { return findChild<QLineEdit *>(QString::fromLatin1(nome))->text(); }
};

// A test of a title screen, with what the user does on it.
class TesteTelaTitulo : public ::testing::Test {
protected:
    // Types into the field as the user does: the focus on it, the keys.
    static void digitar(QWidget *campo, const QString &texto)
    {
        ASSERT_TRUE(focar(campo));
        teclar(campo, texto);
    }
    // Leaves the field with Tab.
    static void tab()
    {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Tab);
    }
    static void clicar(QAbstractButton *b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // "Selecionar" clicked, the instructions of those codes switched in the
    // picker, then "&Ok".
    static void selecionarInstrucoes(QAbstractButton *selecionar, const QList<int> &codigos)
    {
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorInstrucoes *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            for (int c : codigos) {
                QTreeWidgetItem *no = s->noInstrucao(c);
                EXPECT_NE(no, nullptr) << c;
                if (no)
                    s->alternar(no);
            }
            QTest::mouseClick(s->cmdOkSelSacado, Qt::LeftButton);
            return 1;
        });
        clicar(selecionar);
    }

    // The title list's rows of those titles ticked, the others not.
    template <class Lista>
    static void marcarTitulos(Lista *lista, const QList<qint64> &codigos)
    {
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            lista->lvwRelaciona->definirMarcado(i, codigos.contains(lista->codTituloDaLinha(i)));
    }
    // A right click on the title list (its pop-up, Mnupopup_Titulos of the
    // main window, closed at once), which sets the pop-up's items by the
    // ticked rows.
    template <class Lista>
    static void cliqueDireito(QWidget &principal, Lista *lista)
    {
        QMenu *menu = nullptr;
        for (QMenu *m : principal.findChildren<QMenu *>())
            if (m->objectName() == QLatin1String("Mnupopup_Titulos"))
                menu = m;
        ASSERT_NE(menu, nullptr);
        QTimer::singleShot(0, menu, [menu] { menu->close(); });
        lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
    }
};

} // namespace fx::teste
