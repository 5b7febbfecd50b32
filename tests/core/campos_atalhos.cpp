// Keys held with Alt, Ctrl or Meta in a box with a key rule: a shortcut types
// nothing into the box and is left to the window (its shortcuts, its menus);
// a character typed with AltGr is typed through the rule like any other;
// Ctrl+A selects the box's text whatever its rule.

#include "core/widgets/campos.h"
#include "core/widgets/filtros.h"
#include "core/widgets/textomultilinha.h"
#include "maskfield/maskfield.h"
#include "tests/core/campos_apoio.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace {

QString textoDaCaixa(QWidget *caixa)
{
    if (auto *l = qobject_cast<QLineEdit *>(caixa))
        return l->text();
    if (auto *c = qobject_cast<QComboBox *>(caixa))
        return c->currentText();
    if (auto *t = qobject_cast<fx::TextoMultilinha *>(caixa))
        return t->texto();
    if (auto *p = qobject_cast<QPlainTextEdit *>(caixa))
        return p->toPlainText();
    return QString();
}

// The address rule on every kind of box it is put on: a masked field without
// a mask takes it on its KeyPress, the others through the framework's hook.
struct CaixaComRegra {
    const char *nome;
    std::function<QWidget *(QWidget *)> criar;
};

const CaixaComRegra CaixasComRegra[] = {
    {"linha",
     [](QWidget *pai) {
         auto *l = new QLineEdit(pai);
         fx::instalarFiltroTecla(l, fx::FiltroTeclaEndereco);
         return l;
     }},
    {"combo editável",
     [](QWidget *pai) {
         auto *c = new QComboBox(pai);
         c->setEditable(true);
         c->setInsertPolicy(QComboBox::NoInsert);
         fx::instalarFiltroTecla(c, fx::FiltroTeclaEndereco);
         return c;
     }},
    {"caixa de mensagem",
     [](QWidget *pai) {
         auto *t = new fx::TextoMultilinha(pai);
         fx::instalarFiltroTecla(t, fx::FiltroTeclaEndereco);
         return t;
     }},
    {"texto simples",
     [](QWidget *pai) {
         auto *p = new QPlainTextEdit(pai);
         fx::instalarFiltroTecla(p, fx::FiltroTeclaEndereco);
         return p;
     }},
    {"campo mascarado sem máscara",
     [](QWidget *pai) {
         auto *m = new fx::MaskField(pai);
         m->setMask(QString());
         m->setMaxLength(40);
         QObject::connect(m, &fx::MaskField::KeyPress, m, [](int &k) { fx::FiltroTeclaEndereco(k); });
         return m;
     }},
};

struct TeclaComModificador {
    const char *nome;
    int tecla;
    Qt::KeyboardModifiers modificadores;
    QString texto;    // what the platform gives as the key's text
    const char *fica; // the box's text after the key, from "TESTE"
    bool paraAJanela; // the window gets the key the box left
};

const TeclaComModificador TeclasComModificador[] = {
    {"s", Qt::Key_S, Qt::NoModifier, QStringLiteral("s"), "TESTES", false},
    {"Shift+S", Qt::Key_S, Qt::ShiftModifier, QStringLiteral("S"), "TESTES", false},
    {"Alt+S", Qt::Key_S, Qt::AltModifier, QStringLiteral("s"), "TESTE", true},
    {"Alt+Shift+S", Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("S"), "TESTE", true},
    {"Alt+1", Qt::Key_1, Qt::AltModifier, QStringLiteral("1"), "TESTE", true},
    {"Alt+/", Qt::Key_Slash, Qt::AltModifier, QStringLiteral("/"), "TESTE", true},
    {"Meta+S", Qt::Key_S, Qt::MetaModifier, QStringLiteral("s"), "TESTE", true},
    {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), "TESTE", false},
    {"Ctrl+Meta+S", Qt::Key_S, Qt::ControlModifier | Qt::MetaModifier, QStringLiteral("s"), "TESTE", true},
    {"Ctrl+Alt+S sem caractere", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, QString(), "TESTE", true},
    // AltGr as X11 gives it (the group switch) and as other platforms give
    // it (Ctrl+Alt with the character): typed, through the rule.
    {"AltGr+Q do X11", Qt::Key_Slash, Qt::GroupSwitchModifier, QStringLiteral("/"), "TESTE/", false},
    {"AltGr+Q como Ctrl+Alt", Qt::Key_Slash, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("/"), "TESTE/", false},
    {"AltGr+W como Ctrl+Alt", Qt::Key_unknown, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("?"), "TESTE", false},
    {"AltGr+E como Ctrl+Alt", Qt::Key_unknown, Qt::ControlModifier | Qt::AltModifier, QString(QChar(0x20AC)), "TESTE", false},
    {"AltGr+é do X11", Qt::Key_Eacute, Qt::GroupSwitchModifier, QString(QChar(0xE9)), "TESTEE", false},
};

// Records the key presses that reach the window, but for the modifier keys
// themselves.
class EspiaoDeTeclas : public QObject {
public:
    QList<int> teclas;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k != Qt::Key_Shift && k != Qt::Key_Control && k != Qt::Key_Alt && k != Qt::Key_Meta)
            teclas << k;
        return false;
    }
};

TEST(CamposAtalhos, TeclaComAltCtrlOuMetaNaoDigitaNaCaixaComRegra)
{
    for (const CaixaComRegra &c : CaixasComRegra) {
        for (const TeclaComModificador &t : TeclasComModificador) {
            SCOPED_TRACE(std::string(c.nome) + " / " + t.nome);
            QWidget janela;
            auto *layout = new QVBoxLayout(&janela);
            QWidget *caixa = c.criar(&janela);
            layout->addWidget(caixa);
            ASSERT_TRUE(camposapoio::ativar(janela));
            ASSERT_TRUE(camposapoio::focar(caixa));
            QTest::keyClicks(caixa, QStringLiteral("teste"));
            ASSERT_EQ(textoDaCaixa(caixa), QStringLiteral("TESTE"));

            EspiaoDeTeclas espiao;
            janela.installEventFilter(&espiao);
            QTest::sendKeyEvent(QTest::Press, caixa, Qt::Key(t.tecla), t.texto, t.modificadores);
            QTest::sendKeyEvent(QTest::Release, caixa, Qt::Key(t.tecla), t.texto, t.modificadores);
            janela.removeEventFilter(&espiao);
            EXPECT_EQ(textoDaCaixa(caixa), QString::fromUtf8(t.fica));
            if (t.paraAJanela) {
                EXPECT_EQ(espiao.teclas, QList<int>{t.tecla});
            }
        }
    }
}

TEST(CamposAtalhos, AtalhoDaJanelaRecebeATeclaSemNadaDigitado)
{
    // Alt+S of a window (a button's access key, a menu) runs from any of its
    // boxes; the boxes keep what they had.
    for (const CaixaComRegra &c : CaixasComRegra) {
        SCOPED_TRACE(c.nome);
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        QWidget *caixa = c.criar(&janela);
        layout->addWidget(caixa);
        auto *salvar = new QAction(&janela);
        salvar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
        janela.addAction(salvar);
        QSignalSpy disparos(salvar, &QAction::triggered);
        ASSERT_TRUE(camposapoio::ativar(janela));
        ASSERT_TRUE(camposapoio::focar(caixa));
        QTest::keyClicks(caixa, QStringLiteral("teste"));
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_S, QStringLiteral("s"), Qt::AltModifier);
        EXPECT_EQ(disparos.count(), 1);
        EXPECT_EQ(textoDaCaixa(caixa), QStringLiteral("TESTE"));
    }
}

TEST(CamposAtalhos, CampoMascaradoComMascaraSoTomaOQueSeDigita)
{
    // A CEP: Alt with a digit types nothing; AltGr's "²" is no digit.
    const struct {
        const char *nome;
        int tecla;
        Qt::KeyboardModifiers modificadores;
        QString texto;
        const char *clip;
    } casos[] = {
        {"3", Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), "123"},
        {"Alt+3", Qt::Key_3, Qt::AltModifier, QStringLiteral("3"), "12"},
        {"Meta+3", Qt::Key_3, Qt::MetaModifier, QStringLiteral("3"), "12"},
        {"AltGr+3 do X11", Qt::Key_3, Qt::GroupSwitchModifier, QStringLiteral("3"), "123"},
        {"AltGr+2 como Ctrl+Alt", Qt::Key_twosuperior, Qt::ControlModifier | Qt::AltModifier, QString(QChar(0xB2)), "12"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        fx::MaskField cep;
        cep.setMask(QStringLiteral("#####-###"));
        ASSERT_TRUE(camposapoio::ativar(cep));
        QTest::keyClicks(&cep, QStringLiteral("12"));
        QTest::sendKeyEvent(QTest::Click, &cep, Qt::Key(c.tecla), c.texto, c.modificadores);
        EXPECT_EQ(cep.ClipText(), QString::fromLatin1(c.clip));
    }
}

TEST(CamposAtalhos, CtrlASelecionaTodoOTextoDaCaixaComRegra)
{
    // Ctrl+A selects the box's whole text, as in any field of the desktop,
    // so that what is typed next replaces it; no rule drops it. The platform
    // gives the key's text as the control character, a test tool as the
    // letter: both select.
    for (const QString &textoDaTecla : {QStringLiteral("\x01"), QStringLiteral("a")}) {
        for (const CaixaComRegra &c : CaixasComRegra) {
            SCOPED_TRACE(std::string(c.nome) + " / texto " + std::to_string(textoDaTecla.at(0).unicode()));
            QWidget janela;
            auto *layout = new QVBoxLayout(&janela);
            QWidget *caixa = c.criar(&janela);
            layout->addWidget(caixa);
            ASSERT_TRUE(camposapoio::ativar(janela));
            ASSERT_TRUE(camposapoio::focar(caixa));
            QTest::keyClicks(caixa, QStringLiteral("rua a"));
            QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_A, textoDaTecla, Qt::ControlModifier);
            QTest::keyClicks(caixa, QStringLiteral("av b"));
            EXPECT_EQ(textoDaCaixa(caixa), QStringLiteral("AV B"));
        }

        // A masked field whose KeyPress drops every control code (the payer's
        // inscription) selects too; the next digit starts the field again.
        SCOPED_TRACE("campo mascarado com máscara");
        fx::MaskField cnpj;
        cnpj.setMask(QStringLiteral("########/####-##"));
        QObject::connect(&cnpj, &fx::MaskField::KeyPress, &cnpj, [](int &k) { fx::FiltroTeclaUF(k); });
        ASSERT_TRUE(camposapoio::ativar(cnpj));
        QTest::keyClicks(&cnpj, QStringLiteral("1122"));
        QTest::sendKeyEvent(QTest::Click, &cnpj, Qt::Key_A, textoDaTecla, Qt::ControlModifier);
        EXPECT_EQ(cnpj.selectedText(), cnpj.Text());
        QTest::keyClicks(&cnpj, QStringLiteral("9"));
        EXPECT_EQ(cnpj.ClipText(), QStringLiteral("9"));
    }
}

TEST(CamposAtalhos, CtrlANaListaSemEdicaoNaoEscolheItem)
{
    // A drop-down list with a rule has no text to select: Ctrl+A leaves the
    // choice as it was, even when its text is the letter "a".
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *lista = new QComboBox(&janela);
    lista->addItems({QStringLiteral("SP"), QStringLiteral("AC"), QStringLiteral("AL")});
    fx::instalarFiltroTecla(lista, fx::FiltroTeclaUF);
    layout->addWidget(lista);
    ASSERT_TRUE(camposapoio::ativar(janela));
    ASSERT_TRUE(camposapoio::focar(lista));
    for (const QString &textoDaTecla : {QStringLiteral("\x01"), QStringLiteral("a")})
        QTest::sendKeyEvent(QTest::Click, lista, Qt::Key_A, textoDaTecla, Qt::ControlModifier);
    EXPECT_EQ(lista->currentText(), QStringLiteral("SP"));
}

} // namespace
