// The mouse wheel on plain controls inside a scroll area, the focus in a
// text box above it: a notch over a control that lacks the focus changes
// nothing there, takes no focus and scrolls the area, as on the desktop; the
// control with the focus takes a notch as it takes an arrow key.

#include "maskfield/maskfield.h"
#include "tests/core/campos_apoio.h"
#include "tests/support/roda.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace {

struct Caso {
    const char *nome;
    std::function<QWidget *()> criar;
    std::function<QString(const QWidget *)> valor;
    // What a notch towards the user does with the focus there: the Down
    // key's step; false for a control the wheel never changes.
    bool andaComOFoco;
};

QComboBox *lista(bool editavel)
{
    auto *c = new QComboBox;
    c->setEditable(editavel);
    c->addItems({QStringLiteral("8050.11"), QStringLiteral("8057.23"), QStringLiteral("8257.59")});
    c->setCurrentIndex(1);
    return c;
}

QString textoDaLista(const QWidget *w)
{
    const auto *c = static_cast<const QComboBox *>(w);
    return QString::number(c->currentIndex()) + u' ' + c->currentText();
}

QString textoDoGiro(const QWidget *w) { return static_cast<const QAbstractSpinBox *>(w)->text(); }

const Caso Casos[] = {
    {"lista", [] { return lista(false); }, textoDaLista, true},
    {"lista digitável", [] { return lista(true); }, textoDaLista, true},
    {"número",
     [] {
         auto *s = new QSpinBox;
         s->setRange(0, 99);
         s->setValue(5);
         return s;
     },
     textoDoGiro, true},
    {"data",
     [] {
         auto *d = new QDateEdit(QDate(2024, 3, 15));
         d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
         return d;
     },
     textoDoGiro, true},
    {"campo com máscara",
     [] {
         auto *m = new fx::MaskField;
         m->setMask(QStringLiteral("##/##/####"));
         m->setText(QStringLiteral("15/03/2024"));
         return m;
     },
     [](const QWidget *w) { return static_cast<const fx::MaskField *>(w)->Text(); }, false},
};

// A text box with the focus above a scroll area taller inside than out,
// the control a little down the area.
class Janela : public QWidget {
public:
    explicit Janela(QWidget *controle)
        : controle(controle)
    {
        resize(300, 220);
        auto *v = new QVBoxLayout(this);
        texto = new QLineEdit(this);
        texto->setObjectName(QStringLiteral("txtFoco"));
        area = new QScrollArea(this);
        area->setWidgetResizable(true);
        auto *conteudo = new QWidget;
        conteudo->setMinimumHeight(2000);
        auto *c = new QVBoxLayout(conteudo);
        c->addSpacing(100);
        c->addWidget(controle);
        c->addStretch();
        area->setWidget(conteudo);
        v->addWidget(texto);
        v->addWidget(area);
        controle->setObjectName(QStringLiteral("controle"));
    }

    QWidget *controle;
    QLineEdit *texto;
    QScrollArea *area;
};

TEST(CamposRoda, SoOControleComOFocoMudaPelaRoda)
{
    for (const Caso &caso : Casos) {
        SCOPED_TRACE(caso.nome);
        Janela janela(caso.criar());
        ASSERT_TRUE(camposapoio::ativar(janela));
        ASSERT_TRUE(camposapoio::focar(janela.texto));
        const QString antes = caso.valor(janela.controle);
        QScrollBar *barra = janela.area->verticalScrollBar();
        ASSERT_EQ(barra->value(), 0);

        // The focus in the text box: the area scrolls, the control keeps
        // its value and takes no focus.
        ASSERT_TRUE(fx::teste::girarRoda(janela.controle, -1));
        EXPECT_EQ(caso.valor(janela.controle), antes);
        EXPECT_EQ(QApplication::focusWidget(), janela.texto);
        EXPECT_GT(barra->value(), 0);

        // The focus in the control: the notch is the Down key's step.
        barra->setValue(0);
        ASSERT_TRUE(camposapoio::focar(janela.controle));
        ASSERT_TRUE(fx::teste::girarRoda(janela.controle, -1));
        const QString pelaRoda = caso.valor(janela.controle);
        EXPECT_EQ(QApplication::focusWidget(), janela.controle);
        if (!caso.andaComOFoco) {
            EXPECT_EQ(pelaRoda, antes);
            continue;
        }
        EXPECT_NE(pelaRoda, antes);
        EXPECT_EQ(barra->value(), 0);
        QTest::keyClick(janela.controle, Qt::Key_Up);
        ASSERT_EQ(caso.valor(janela.controle), antes);
        QTest::keyClick(janela.controle, Qt::Key_Down);
        EXPECT_EQ(caso.valor(janela.controle), pelaRoda);
    }
}

} // namespace
