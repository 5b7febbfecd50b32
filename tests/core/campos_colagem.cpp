// Text pasted or dropped into a box with a key filter is typed: each
// character reaches the filter as its key, whatever way it came in (the
// paste keys, the context menu, a drop, an input method), in every kind of
// box the filters are put on.

#include "core/widgets/campos.h"
#include "core/widgets/textomultilinha.h"
#include "tests/core/campos_apoio.h"
#include "tests/support/colar.h"

#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using fx::teclas::Enter;

// Upper-cases a-z and keeps A-Z, digits, the blank, Enter and Backspace,
// like the screens' text rule; everything else (accents, quotes, the
// clipboard shortcuts) is dropped. `colarComCtrlV` keeps Ctrl+V (22), as a
// rule that does not list it would.
fx::FiltroTecla regraTexto(bool colarComCtrlV = false)
{
    return [colarComCtrlV](int &k) {
        if (k >= 'a' && k <= 'z')
            k -= 32;
        const bool aceito = (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == ' ' || k == Enter
                            || k == fx::teclas::Backspace || (colarComCtrlV && k == 22);
        if (!aceito)
            k = 0;
    };
}

QString textoDe(QWidget *caixa)
{
    if (auto *l = qobject_cast<QLineEdit *>(caixa))
        return l->text();
    if (auto *c = qobject_cast<QComboBox *>(caixa))
        return c->currentText();
    if (auto *t = qobject_cast<QTextEdit *>(caixa))
        return t->toPlainText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(caixa))
        return p->toPlainText();
    return QString();
}

struct Caixa {
    const char *nome;
    std::function<QWidget *(QWidget *)> criar;
    bool multilinha;
};

const Caixa Caixas[] = {
    {"linha", [](QWidget *pai) { return new QLineEdit(pai); }, false},
    {"combo editável",
     [](QWidget *pai) {
         auto *c = new QComboBox(pai);
         c->setEditable(true);
         c->setInsertPolicy(QComboBox::NoInsert);
         return c;
     },
     false},
    {"caixa de mensagem", [](QWidget *pai) { return new fx::TextoMultilinha(pai); }, true},
    {"texto simples", [](QWidget *pai) { return new QPlainTextEdit(pai); }, true},
};

enum class Via { Menu, CtrlV, ShiftInsert, Soltar };
const struct {
    const char *nome;
    Via via;
} Vias[] = {{"menu de contexto", Via::Menu}, {"Ctrl+V", Via::CtrlV}, {"Shift+Insert", Via::ShiftInsert}, {"soltar", Via::Soltar}};

void colocar(QWidget *caixa, Via via, const QString &texto)
{
    switch (via) {
    case Via::Menu:
        ASSERT_TRUE(fx::teste::colarPeloMenu(caixa, texto));
        break;
    case Via::CtrlV:
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
        break;
    case Via::ShiftInsert:
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(caixa, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Via::Soltar:
        fx::teste::soltarTexto(caixa, texto);
        break;
    }
}

TEST(CamposColagem, TextoColadoOuSoltoPassaPelaRegraComoDigitado)
{
    // Lower case, accents, a quote, a character beyond the code page and a
    // line break, pasted into boxes that already hold "X".
    const QString colado = QStringLiteral("d'água ção\r\nfim ") + QChar(0x263A) + QStringLiteral("9");
    for (const Caixa &c : Caixas) {
        for (const auto &v : Vias) {
            SCOPED_TRACE(std::string(c.nome) + " / " + v.nome);
            QWidget janela;
            new QVBoxLayout(&janela);
            QWidget *caixa = c.criar(&janela);
            janela.layout()->addWidget(caixa);
            ASSERT_TRUE(camposapoio::ativar(janela));
            ASSERT_TRUE(camposapoio::focar(caixa));
            fx::instalarFiltroTecla(caixa, regraTexto(true));
            QTest::keyClicks(caixa, QStringLiteral("x"));
            colocar(caixa, v.via, colado);
            // Only a multi-line box takes the line break, as Enter.
            // (A drop falls in the middle of the box, past the "X".)
            const QString esperado = c.multilinha ? QStringLiteral("XDGUA O\nFIM 9") : QStringLiteral("XDGUA OFIM 9");
            EXPECT_EQ(textoDe(caixa), esperado);
        }
    }
}

TEST(CamposColagem, CtrlVRecusadoPelaRegraNaoCola)
{
    // The screens' rules drop Ctrl+V: the shortcut does nothing, while the
    // menu and the other paste key still type what the rule lets through.
    QLineEdit caixa;
    fx::instalarFiltroTecla(&caixa, regraTexto(false));
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(&caixa, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caixa.text(), QString());
    QTest::keyClick(&caixa, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(caixa.text(), QStringLiteral("ABC"));
}

TEST(CamposColagem, ColagemNumaLinhaNaoApertaOBotaoPadrao)
{
    QDialog dialogo;
    auto *caixa = new QLineEdit(&dialogo);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialogo);
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(&dialogo);
    layout->addWidget(caixa);
    layout->addWidget(ok);
    QSignalSpy cliques(ok, &QPushButton::clicked);
    fx::instalarFiltroTecla(caixa, regraTexto());
    ASSERT_TRUE(camposapoio::ativar(dialogo));
    ASSERT_TRUE(camposapoio::focar(caixa));
    ASSERT_TRUE(fx::teste::colarPeloMenu(caixa, QStringLiteral("um\r\ndois\rtres\n")));
    EXPECT_EQ(caixa->text(), QStringLiteral("UMDOISTRES"));
    EXPECT_EQ(cliques.count(), 0);
    EXPECT_TRUE(dialogo.isVisible());
}

TEST(CamposColagem, RegraQueDependeDoTextoVeCadaCaractereColado)
{
    // A rule that allows two lines: Enter is dropped once the box has them,
    // judged after each pasted character, as when typing.
    fx::TextoMultilinha caixa;
    fx::instalarFiltroTecla(&caixa, [&caixa](int &k) {
        if (k == Enter && caixa.toPlainText().count(u'\n') >= 1)
            k = 0;
    });
    ASSERT_TRUE(camposapoio::ativar(caixa));
    ASSERT_TRUE(fx::teste::colarPeloMenu(&caixa, QStringLiteral("a\r\nb\r\nc\r\nd")));
    EXPECT_EQ(caixa.texto(), QStringLiteral("a\r\nbcd"));

    // The box's own limit still holds for what the rule lets through.
    fx::TextoMultilinha curta;
    curta.definirMaxLength(5);
    fx::instalarFiltroTecla(&curta, regraTexto());
    ASSERT_TRUE(camposapoio::ativar(curta));
    fx::teste::soltarTexto(&curta, QStringLiteral("abc\ndefgh"));
    EXPECT_EQ(curta.texto(), QStringLiteral("ABC\r\n"));
}

TEST(CamposColagem, SelecaoSubstituidaOndeCaiESomenteLeitura)
{
    QLineEdit caixa;
    fx::instalarFiltroTecla(&caixa, regraTexto());
    QTest::keyClicks(&caixa, QStringLiteral("abc def"));
    caixa.setSelection(4, 3);
    ASSERT_TRUE(fx::teste::colarPeloMenu(&caixa, QStringLiteral("x'y")));
    EXPECT_EQ(caixa.text(), QStringLiteral("ABC XY"));

    // A drop is typed where it falls.
    fx::teste::soltarTexto(&caixa, QStringLiteral("é1"), QPoint(0, caixa.height() / 2));
    EXPECT_EQ(caixa.text(), QStringLiteral("1ABC XY"));

    // A read-only box takes nothing.
    caixa.setReadOnly(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("zz"));
    QTest::keyClick(&caixa, Qt::Key_Insert, Qt::ShiftModifier);
    fx::teste::soltarTexto(&caixa, QStringLiteral("zz"));
    EXPECT_EQ(caixa.text(), QStringLiteral("1ABC XY"));
}

TEST(CamposColagem, MetodoDeEntradaPassaPelaRegra)
{
    QLineEdit caixa;
    fx::instalarFiltroTecla(&caixa, regraTexto());
    ASSERT_TRUE(camposapoio::ativar(caixa));
    QInputMethodEvent composto;
    composto.setCommitString(QStringLiteral("aé'b"));
    QCoreApplication::sendEvent(&caixa, &composto);
    EXPECT_EQ(caixa.text(), QStringLiteral("AB"));
}

} // namespace
