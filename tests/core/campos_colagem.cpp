// Text pasted or dropped into a box with a key filter is typed: each
// character reaches the filter as its key, whatever way it came in (the
// paste keys, the context menu, a drop, the middle button, an input method),
// in every kind of box the filters are put on, and in a masked field.

#include "core/widgets/campos.h"
#include "core/widgets/filtros.h"
#include "core/widgets/textomultilinha.h"
#include "maskfield/maskfield.h"
#include "platform/roteiro.h"
#include "tests/core/campos_apoio.h"
#include "tests/support/colar.h"

#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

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

enum class Via { Teclas, Menu, CtrlV, ShiftInsert, Soltar, BotaoDoMeio, MetodoEntrada, TeclaDeVarios };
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
    case Via::BotaoDoMeio:
        fx::teste::colarComBotaoDoMeio(caixa, texto);
        break;
    case Via::Teclas:
        camposapoio::digitar(caixa, texto);
        break;
    case Via::MetodoEntrada: {
        // An input method commits the whole text at once.
        QInputMethodEvent composto;
        composto.setCommitString(texto);
        QCoreApplication::sendEvent(caixa, &composto);
        break;
    }
    case Via::TeclaDeVarios:
        // One key that carries the whole text, as a compose sequence or an
        // input method may send it.
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, texto, Qt::NoModifier);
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

// Every way in gives a box what the same text typed gives: the keys, Ctrl+V,
// the menu's "Colar", a drop, the middle button, which pastes the text
// selected anywhere on the screen, an input method's commit and a key that
// carries several characters. Each character is judged on what the ones
// before it left in the box (the percentage's one decimal). Into a masked
// field, a paste that loses any of its characters sounds the beep once, as a
// key it cannot take does.
TEST(CamposColagem, CadaViaDaOQueAsTeclasDao)
{
    namespace M = fx::MascarasPadrao;
    // The screens' rules drop Ctrl+V itself (CtrlVRecusadoPelaRegraNaoCola);
    // these let it through, to paste with it.
    const auto comCtrlV = [](void (*regra)(int &)) -> fx::FiltroTecla {
        return [regra](int &k) {
            if (k != 22)
                regra(k);
        };
    };
    const auto mascarado = [](const QString &mascara) {
        return [mascara](QWidget *pai) -> QWidget * {
            auto *campo = new fx::MaskField(pai);
            campo->setMask(mascara);
            return campo;
        };
    };
    const auto filtrado = [](std::function<QWidget *(QWidget *)> criar, fx::FiltroTecla regra) {
        return [criar, regra](QWidget *pai) {
            QWidget *caixa = criar(pai);
            fx::instalarFiltroTecla(caixa, regra);
            return caixa;
        };
    };
    const struct {
        const char *nome;
        std::function<QWidget *(QWidget *)> criar;
        bool mascara; // a masked field takes no drops
    } tipos[] = {
        {"data", mascarado(M::Data), true},
        {"CNPJ", mascarado(M::Cnpj), true},
        {"texto livre só de dígitos",
         [&comCtrlV](QWidget *pai) -> QWidget * {
             auto *campo = new fx::MaskField(pai);
             QObject::connect(campo, &fx::MaskField::KeyPress, campo, comCtrlV(fx::FiltroTeclaDigitos));
             return campo;
         },
         false},
        {"maiúsculas", filtrado(Caixas[0].criar, fx::FiltroTeclaMaiuscula), false},
        {"valor", filtrado(Caixas[0].criar, comCtrlV(fx::FiltroTeclaValor)), false},
        {"percentual de uma casa",
         [](QWidget *pai) -> QWidget * {
             auto *caixa = new QLineEdit(pai);
             const fx::FiltroTecla regra = fx::filtroPercentual(caixa);
             fx::instalarFiltroTecla(caixa, [regra](int &k) {
                 if (k != 22)
                     regra(k);
             });
             return caixa;
         },
         false},
        {"combo editável", filtrado(Caixas[1].criar, comCtrlV(fx::FiltroTeclaTexto)), false},
        {"mensagem", filtrado(Caixas[2].criar, comCtrlV(fx::FiltroTeclaTexto)), false},
        // The payer's inscription of kind "Outros" on the title screens.
        {"inscrição Outros",
         [](QWidget *pai) -> QWidget * {
             auto *campo = new fx::MaskField(pai);
             campo->setMaxLength(15);
             QObject::connect(campo, &fx::MaskField::KeyPress, campo, [](int &k) { fx::FiltroTeclaMaiuscula(k); });
             return campo;
         },
         false},
    };
    constexpr int Tipos = static_cast<int>(std::size(tipos));
    // The five characters the code page leaves undefined, between letters.
    const QString controles = QStringLiteral("A") + QChar(0x81) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D)
                              + QStringLiteral("B");
    const struct {
        const char *nome;
        QString texto;
        QString esperado[Tipos]; // in the order of tipos
        bool perde[2];           // whether the date and the CNPJ lose a character of it
    } textos[] = {
        {"dígitos",
         "11222333000181",
         {"11/22/2333", "11222333/0001-81", "11222333000181", "11222333000181", "11222333000181", "11222333000181",
          "11222333000181", "11222333000181", "11222333000181"},
         {true, false}},
        {"letras", "CEP", {"__/__/____", "________/____-__", "", "CEP", "", "", "CEP", "CEP", "CEP"}, {true, true}},
        {"minúsculas", "rua b", {"__/__/____", "________/____-__", "", "RUA B", "", "", "RUA B", "RUA B", "RUA B"}, {true, true}},
        {"número com ponto",
         "12.5",
         {"12/5_/____", "125_____/____-__", "125", "12.5", "125", "125", "125", "125", "12.5"},
         {true, true}},
        {"branco antes do número",
         " 42",
         {"42/__/____", "42______/____-__", "42", " 42", "42", "42", " 42", " 42", " 42"},
         {true, true}},
        {"fora da página de código",
         "7ł8",
         {"78/__/____", "78______/____-__", "78", "78", "78", "78", "78", "78", "78"},
         {true, true}},
        {"vírgula e duas casas",
         "1,23",
         {"12/3_/____", "123_____/____-__", "123", "1,23", "1,23", "1,2", "123", "123", "1,23"},
         {true, true}},
        {"letra depois do dígito", "1a", {"1_/__/____", "1_______/____-__", "1", "1A", "1", "1", "1A", "1A", "1A"}, {true, true}},
        {"fora da página entre dígito e letra",
         "7łx",
         {"7_/__/____", "7_______/____-__", "7", "7X", "7", "7", "7X", "7X", "7X"},
         {true, true}},
        {"controles indefinidos na página de código",
         controles,
         {"__/__/____", "________/____-__", "", "AB", "", "", "AB", "AB", "AB"},
         {true, true}},
    };
    const struct {
        const char *nome;
        Via via;
    } vias[] = {{"teclas", Via::Teclas},
                {"Ctrl+V", Via::CtrlV},
                {"Colar", Via::Menu},
                {"soltar", Via::Soltar},
                {"botão do meio", Via::BotaoDoMeio},
                {"método de entrada", Via::MetodoEntrada},
                {"tecla de vários caracteres", Via::TeclaDeVarios}};
    for (int i = 0; i < Tipos; ++i) {
        for (const auto &t : textos) {
            for (const auto &v : vias) {
                if (v.via == Via::Soltar && tipos[i].mascara)
                    continue;
                SCOPED_TRACE(std::string(tipos[i].nome) + " / " + t.nome + " / " + v.nome);
                fx::plataforma::Roteiro roteiro;
                fx::plataforma::instalar(&roteiro);
                QWidget janela;
                new QVBoxLayout(&janela);
                QWidget *caixa = tipos[i].criar(&janela);
                janela.layout()->addWidget(caixa);
                ASSERT_TRUE(camposapoio::ativar(janela));
                ASSERT_TRUE(camposapoio::focar(caixa));
                colocar(caixa, v.via, t.texto);
                EXPECT_EQ(textoDe(caixa), t.esperado[i]);
                // Keys beep each as it is refused; a paste beeps once.
                if (v.via != Via::Teclas && v.via != Via::MetodoEntrada && v.via != Via::TeclaDeVarios) {
                    EXPECT_EQ(roteiro.bipes(), tipos[i].mascara && t.perde[i] ? 1 : 0);
                }
            }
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
