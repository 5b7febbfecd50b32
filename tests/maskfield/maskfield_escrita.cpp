// Writes from code (Text, ClipText, Mask, PromptChar, MaxLength, SelText),
// their errors, the Change they raise, and the key events.

#include "maskfield/maskfield.h"
#include "tests/maskfield/maskfield_apoio.h"
#include "tests/support/colar.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

using fx::MaskField;
using maskfieldapoio::erroDe;
namespace M = fx::MascarasPadrao;

// A field with a Change counter.
struct Campo {
    MaskField campo;
    int changes = 0;
    explicit Campo(const QString &mascara = QString())
    {
        QObject::connect(&campo, &MaskField::Change, [this] { ++changes; });
        campo.setMask(mascara);
    }
};

TEST(MaskFieldEscrita, VaziaMostraOModeloComPrompts)
{
    const struct {
        QString mascara;
        QString text;
        int maxLength;
    } casos[] = {
        {M::Data, "__/__/____", 10},
        {M::Cep, "_____-___", 9},
        {M::Cnpj, "________/____-__", 16},
        {M::Cpf, "_________-__", 12},
        {M::CodigoCedente, "____._______-__", 15},
        {M::NossoNumero, "________", 8},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mascara.toStdString());
        MaskField campo;
        campo.setMask(c.mascara);
        EXPECT_EQ(campo.Text(), c.text);
        EXPECT_EQ(campo.ClipText(), "");
        EXPECT_EQ(campo.MaxLength(), c.maxLength);
    }
}

TEST(MaskFieldEscrita, PadroesDeUmCampoNovo)
{
    MaskField campo;
    EXPECT_EQ(campo.Mask(), "");
    EXPECT_EQ(campo.MaxLength(), 64);
    EXPECT_EQ(campo.PromptChar(), "_");
    EXPECT_EQ(campo.Text(), "");
    EXPECT_EQ(campo.ClipMode(), fx::ModoClip::IncluiLiterais);
}

TEST(MaskFieldEscrita, TextQueCabeNaMascara)
{
    const struct {
        QString mascara;
        QString escrito;
        QString text;
        QString clipText;
    } casos[] = {
        {M::Data, "12/03/2024", "12/03/2024", "12032024"},
        {M::Data, "", "__/__/____", ""},
        {M::Data, "12/03", "12/03/____", "1203"},        // the positions after it stay empty
        {M::Data, "12/__/2024", "12/__/2024", "122024"}, // prompts are empty positions
        {M::Cep, "01310-100", "01310-100", "01310100"},
        {M::Cnpj, "11222333/0001-81", "11222333/0001-81", "11222333000181"},
        {M::Cpf, "123456789-09", "123456789-09", "12345678909"},
        {QString(), "qualquer coisa", "qualquer coisa", "qualquer coisa"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.mascara + " <- " + c.escrito).toStdString());
        Campo f(c.mascara);
        f.campo.setText(c.escrito);
        EXPECT_EQ(f.campo.Text(), c.text);
        EXPECT_EQ(f.campo.ClipText(), c.clipText);
        EXPECT_EQ(f.changes, 2); // the mask, then the text
    }
}

TEST(MaskFieldEscrita, TextQueNaoCabeELevantaErroSemMudarOCampo)
{
    const struct {
        QString mascara;
        QString escrito;
    } casos[] = {
        {M::Data, "12032024"},    // digits where the slashes go
        {M::Data, "1/03/2024"},   // one digit short
        {M::Data, "12-03-2024"},  // other literals
        {M::Data, "ab/cd/efgh"},  // letters
        {M::Data, "12/03/20245"}, // longer than the template
        {M::Data, " 12/03/2024"}, // a blank before
        {M::Cep, "01310100"},     {M::Cnpj, "11.222.333/0001-81"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.mascara + " <- " + c.escrito).toStdString());
        Campo f(c.mascara);
        f.campo.setClipText(QString(f.campo.Mask().count(u'#'), u'1'));
        const QString antes = f.campo.Text();
        f.changes = 0;
        const fx::Erro e = erroDe([&] { f.campo.setText(c.escrito); });
        EXPECT_EQ(e.numero(), 380);
        EXPECT_EQ(e.descricao(), "Valor digitado no campo Text inválido para a Máscara.");
        EXPECT_EQ(f.campo.Text(), antes);
        EXPECT_EQ(f.campo.text(), antes);
        EXPECT_EQ(f.changes, 0);
    }
}

TEST(MaskFieldEscrita, ClipTextPreencheAsPosicoesEmOrdem)
{
    const struct {
        QString mascara;
        QString escrito;
        QString text;
        QString clipText;
    } casos[] = {
        {M::Data, "12032024", "12/03/2024", "12032024"},
        {M::Data, "1203", "12/03/____", "1203"},
        {M::Data, "120320249999", "12/03/2024", "12032024"}, // cut to the input positions
        {M::Data, "", "__/__/____", ""},
        {M::Cep, "01310100", "01310-100", "01310100"},
        {M::Cnpj, "11222333000181", "11222333/0001-81", "11222333000181"},
        {M::Cpf, "11222333000181", "112223330-00", "11222333000"},
        {M::CodigoCedente, "0001000012345", "0001.0000123-45", "0001000012345"},
        {M::NossoNumero, "00001234", "00001234", "00001234"},
        {QString(), "ABC 123", "ABC 123", "ABC 123"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.mascara + " <- " + c.escrito).toStdString());
        Campo f(c.mascara);
        f.campo.setText(QString()); // something typed before is replaced
        f.campo.setClipText(QStringLiteral("99"));
        f.changes = 0;
        f.campo.setClipText(c.escrito);
        EXPECT_EQ(f.campo.Text(), c.text);
        EXPECT_EQ(f.campo.ClipText(), c.clipText);
        EXPECT_EQ(f.changes, 1);
    }
}

TEST(MaskFieldEscrita, ClipTextComCaractereRecusadoLevantaErro)
{
    const struct {
        QString mascara;
        QString escrito;
    } casos[] = {
        {M::Data, "12a32024"},   {M::Data, "12/03/2024"}, {M::Cep, "0131-100"},
        {M::Cpf, "1234567890X"}, {M::Data, "1203202 "},   {M::Data, "__032024"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.mascara + " <- " + c.escrito).toStdString());
        Campo f(c.mascara);
        f.campo.setClipText(QStringLiteral("1"));
        f.changes = 0;
        const fx::Erro e = erroDe([&] { f.campo.setClipText(c.escrito); });
        EXPECT_EQ(e.numero(), 380);
        EXPECT_EQ(e.descricao(), "Valor digitado no campo ClipText inválido para a Máscara.");
        EXPECT_EQ(f.campo.ClipText(), "1");
        EXPECT_EQ(f.changes, 0);
    }
}

TEST(MaskFieldEscrita, ChangeEmCadaEscritaMesmoSemMudarOValor)
{
    Campo f(M::Data);
    f.changes = 0;
    f.campo.setClipText(QString()); // already empty
    f.campo.setClipText(QString());
    EXPECT_EQ(f.changes, 2);
    f.campo.setText(QStringLiteral("01/01/2024"));
    f.campo.setText(QStringLiteral("01/01/2024"));
    EXPECT_EQ(f.changes, 4);
    f.campo.setMask(M::Data);
    EXPECT_EQ(f.changes, 5);

    // Change runs before the write returns: the handler already sees the value.
    QString vistoNoChange;
    QObject::connect(&f.campo, &MaskField::Change, [&] { vistoNoChange = f.campo.ClipText(); });
    f.campo.setClipText(QStringLiteral("31122023"));
    EXPECT_EQ(vistoNoChange, "31122023");
}

TEST(MaskFieldEscrita, TrocaDeMascaraEsvaziaEDefineOTamanho)
{
    Campo f(M::Cnpj);
    f.campo.setClipText(QStringLiteral("11222333000181"));
    EXPECT_EQ(f.campo.MaxLength(), 16);
    f.changes = 0;

    f.campo.setMask(M::Cpf);
    EXPECT_EQ(f.campo.Text(), "_________-__");
    EXPECT_EQ(f.campo.ClipText(), "");
    EXPECT_EQ(f.campo.MaxLength(), 12);
    EXPECT_EQ(f.changes, 1);

    // The screens keep the digits: ClipText read before, written after.
    f.campo.setMask(M::Cnpj);
    f.campo.setClipText(QStringLiteral("11222333000181"));
    const QString digitos = f.campo.ClipText();
    f.campo.setMask(M::Cpf);
    f.campo.setClipText(digitos);
    EXPECT_EQ(f.campo.Text(), "112223330-00");

    // No mask: free text up to the limit the screen sets.
    f.campo.setMask(QString());
    EXPECT_EQ(f.campo.Text(), "");
    EXPECT_EQ(f.campo.MaxLength(), 12); // stays until the screen sets its own
    f.campo.setMaxLength(14);
    QTest::keyClicks(&f.campo, "ABCDEFGHIJ-1234567");
    EXPECT_EQ(f.campo.Text(), "ABCDEFGHIJ-123");
    EXPECT_EQ(f.campo.ClipText(), "ABCDEFGHIJ-123");

    // A shorter limit cuts the free text and says so.
    f.changes = 0;
    f.campo.setMaxLength(5);
    EXPECT_EQ(f.campo.Text(), "ABCDE");
    EXPECT_EQ(f.changes, 1);

    // With a mask the template decides the length.
    f.campo.setMask(M::Cep);
    f.campo.setMaxLength(3);
    EXPECT_EQ(f.campo.MaxLength(), 9);
}

TEST(MaskFieldEscrita, PromptChar)
{
    Campo f(M::Data);
    f.campo.setPromptChar(QStringLiteral("*"));
    EXPECT_EQ(f.campo.Text(), "**/**/****");
    QTest::keyClicks(&f.campo, "1203");
    EXPECT_EQ(f.campo.Text(), "12/03/****");
    EXPECT_EQ(f.campo.ClipText(), "1203");
    // Written text uses the prompt in force for its empty positions.
    f.campo.setText(QStringLiteral("**/04/2024"));
    EXPECT_EQ(f.campo.ClipText(), "042024");
    EXPECT_THROW(f.campo.setText(QStringLiteral("__/04/2024")), fx::Erro);

    // A digit would read as typed in every empty position.
    for (const QString &invalido : {QString(), QStringLiteral("__"), QStringLiteral("0"), QStringLiteral("7")}) {
        SCOPED_TRACE(invalido.toStdString());
        const fx::Erro e = erroDe([&] { f.campo.setPromptChar(invalido); });
        EXPECT_EQ(e.numero(), 380);
        EXPECT_EQ(e.descricao(), QStringLiteral("Valor inválido para a propriedade PromptChar."));
    }
    EXPECT_EQ(f.campo.PromptChar(), "*");
    EXPECT_EQ(f.campo.Text(), "**/04/2024");

    // Text written back as read keeps every digit, whatever the prompt.
    Campo n(M::NossoNumero);
    n.campo.setClipText(QStringLiteral("10000000"));
    EXPECT_THROW(n.campo.setPromptChar(QStringLiteral("0")), fx::Erro);
    n.campo.setText(n.campo.Text());
    EXPECT_EQ(n.campo.ClipText(), "10000000");
}

TEST(MaskFieldEscrita, SelTextSubstituiASelecaoComoColar)
{
    Campo f(M::Data);
    f.campo.setText(QStringLiteral("12/03/2024"));
    f.campo.setSelStart(6);
    f.campo.setSelLength(4);
    f.changes = 0;
    f.campo.setSelText(QStringLiteral("1999"));
    EXPECT_EQ(f.campo.Text(), "12/03/1999");
    EXPECT_EQ(f.changes, 1);

    Campo livre;
    livre.campo.setText(QStringLiteral("ABCDEF"));
    livre.campo.setSelStart(2);
    livre.campo.setSelLength(2);
    livre.changes = 0;
    livre.campo.setSelText(QStringLiteral("xy"));
    EXPECT_EQ(livre.campo.Text(), "ABxyEF");
    EXPECT_EQ(livre.changes, 1);
}

TEST(MaskFieldEscrita, KeyPressTrocaOuDescartaATecla)
{
    // Upper-casing in a field without a mask.
    {
        Campo f;
        QObject::connect(&f.campo, &MaskField::KeyPress, [](int &k) {
            if (k >= 'a' && k <= 'z')
                k -= 32;
        });
        QTest::keyClicks(&f.campo, "ab1c");
        EXPECT_EQ(f.campo.Text(), "AB1C");
    }
    // Dropping a key: 0 discards it, in a masked field no Change is raised.
    {
        Campo f(M::Data);
        std::vector<int> vistos;
        QObject::connect(&f.campo, &MaskField::KeyPress, [&](int &k) {
            vistos.push_back(k);
            if (k == '5')
                k = 0;
        });
        f.changes = 0;
        QTest::keyClicks(&f.campo, "152");
        EXPECT_EQ(f.campo.ClipText(), "12");
        EXPECT_EQ(f.changes, 2);
        EXPECT_EQ(vistos, (std::vector<int>{'1', '5', '2'}));
    }
    // A replaced code goes through the mask: a letter turned into a digit.
    {
        Campo f(M::Cep);
        QObject::connect(&f.campo, &MaskField::KeyPress, [](int &k) {
            if (k == 'o' || k == 'O')
                k = '0';
        });
        QTest::keyClicks(&f.campo, "o1");
        EXPECT_EQ(f.campo.ClipText(), "01");
    }
    // Backspace reaches KeyPress as 8 and can be dropped too.
    {
        Campo f(M::Cep);
        QTest::keyClicks(&f.campo, "123");
        QObject::connect(&f.campo, &MaskField::KeyPress, [](int &k) {
            if (k == 8)
                k = 0;
        });
        QTest::keyClick(&f.campo, Qt::Key_Backspace);
        EXPECT_EQ(f.campo.ClipText(), "123");
    }
    // An accented letter arrives as its ANSI code; a character the code page
    // cannot carry never arrives and is not typed.
    {
        Campo f;
        std::vector<int> vistos;
        QObject::connect(&f.campo, &MaskField::KeyPress, [&](int &k) { vistos.push_back(k); });
        QTest::sendKeyEvent(QTest::Click, &f.campo, Qt::Key_Ccedilla, QStringLiteral("Ç"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, &f.campo, Qt::Key_unknown, QStringLiteral("€"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, &f.campo, Qt::Key_unknown, QString(QChar(0x0100)), Qt::NoModifier);
        EXPECT_EQ(vistos, (std::vector<int>{199, 128}));
        EXPECT_EQ(f.campo.Text(), QStringLiteral("Ç€"));
    }
    // Ctrl+V arrives as 22; dropping it keeps the clipboard out.
    {
        Campo f(M::Cep);
        QObject::connect(&f.campo, &MaskField::KeyPress, [](int &k) {
            if (k == 22)
                k = 0;
        });
        QGuiApplication::clipboard()->setText(QStringLiteral("01310100"));
        QTest::keyClick(&f.campo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.campo.ClipText(), "");
    }
}

// Pasted, dropped and composed text is typed: every character goes through
// KeyPress, which may replace or drop it, and the field takes what is left
// as one edit, with or without a mask, by every way text comes in.
TEST(MaskFieldEscrita, ColagemPassaPeloKeyPress)
{
    enum class Via { Menu, CtrlV, ShiftInsert, Soltar, MetodoEntrada };
    const struct {
        const char *nome;
        Via via;
    } vias[] = {{"menu de contexto", Via::Menu},
                {"Ctrl+V", Via::CtrlV},
                {"Shift+Insert", Via::ShiftInsert},
                {"soltar", Via::Soltar},
                {"método de entrada", Via::MetodoEntrada}};
    const struct {
        const char *nome;
        QString mascara;
        QString colado;
        QString text;
        std::vector<int> vistos; // the codes KeyPress saw, Ctrl+V's 22 aside
    } casos[] = {
        // The handler drops "5" and turns "9" into "8"; the mask drops the
        // punctuation the handler let through.
        {"CPF",
         M::Cpf,
         QStringLiteral("123.456.789-09"),
         QStringLiteral("123467880-8_"),
         {'1', '2', '3', '.', '4', '5', '6', '.', '7', '8', '9', '-', '0', '9'}},
        // Free text: lower case upper-cased, the accent dropped by the
        // handler, the line break never typed, the character beyond the
        // code page never seen.
        {"sem máscara",
         QString(),
         QStringLiteral("ab-é\r\nc") + QChar(0x263A),
         QStringLiteral("AB-C"),
         {'a', 'b', '-', 0xE9, 'c'}},
    };
    for (const auto &c : casos) {
        for (const auto &v : vias) {
            if (v.via == Via::Soltar && !c.mascara.isEmpty())
                continue; // a masked field takes no drops
            SCOPED_TRACE(std::string(c.nome) + " / " + v.nome);
            QWidget janela;
            auto *campo = new MaskField(&janela);
            campo->setMask(c.mascara);
            int changes = 0;
            QObject::connect(campo, &MaskField::Change, [&] { ++changes; });
            std::vector<int> vistos;
            QObject::connect(campo, &MaskField::KeyPress, [&](int &k) {
                if (k != 22)
                    vistos.push_back(k);
                if (k == '5' || k == 0xE9)
                    k = 0;
                else if (k == '9')
                    k = '8';
                else if (k >= 'a' && k <= 'z')
                    k -= 32;
            });
            janela.show();
            campo->setFocus();
            switch (v.via) {
            case Via::Menu:
                ASSERT_TRUE(fx::teste::colarPeloMenu(campo, c.colado));
                break;
            case Via::CtrlV:
                QGuiApplication::clipboard()->setText(c.colado);
                QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
                break;
            case Via::ShiftInsert:
                QGuiApplication::clipboard()->setText(c.colado);
                QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case Via::Soltar:
                fx::teste::soltarTexto(campo, c.colado);
                break;
            case Via::MetodoEntrada: {
                QInputMethodEvent composto;
                composto.setCommitString(c.colado);
                QCoreApplication::sendEvent(campo, &composto);
                break;
            }
            }
            EXPECT_EQ(campo->Text(), c.text);
            EXPECT_EQ(vistos, c.vistos);
            if (v.via != Via::MetodoEntrada || c.mascara.isEmpty()) {
                EXPECT_EQ(changes, 1);
            }
        }
    }
}

TEST(MaskFieldEscrita, KeyDownEKeyUpComCodigoEShift)
{
    Campo f(M::Cnpj);
    std::vector<std::pair<int, int>> descidas;
    std::vector<std::pair<int, int>> subidas;
    QObject::connect(&f.campo, &MaskField::KeyDown, [&](int &k, int s) { descidas.emplace_back(k, s); });
    QObject::connect(&f.campo, &MaskField::KeyUp, [&](int k, int s) { subidas.emplace_back(k, s); });
    QTest::keyClick(&f.campo, Qt::Key_F9);
    QTest::keyClick(&f.campo, Qt::Key_5);
    QKeyEvent descida(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    QKeyEvent subida(QEvent::KeyRelease, Qt::Key_Left, Qt::ShiftModifier);
    QApplication::sendEvent(&f.campo, &descida);
    QApplication::sendEvent(&f.campo, &subida);
    using P = std::pair<int, int>;
    EXPECT_EQ(descidas, (std::vector<P>{{120, 0}, {53, 0}, {37, 1}}));
    EXPECT_EQ(subidas, descidas);

    // KeyCode 0 drops the key before the mask sees it.
    QObject::connect(&f.campo, &MaskField::KeyDown, [](int &k, int) {
        if (k == 54)
            k = 0;
    });
    QTest::keyClick(&f.campo, Qt::Key_6);
    EXPECT_EQ(f.campo.ClipText(), "5");
}

TEST(MaskFieldEscrita, SetFocusRecusadoLevantaErro)
{
    QWidget janela;
    auto *campo = new MaskField(&janela);
    auto *escondido = new MaskField(&janela);
    escondido->hide();
    // The window is not shown yet: no field can take the focus.
    EXPECT_EQ(erroDe([&] { campo->SetFocus(); }).numero(), 5);
    janela.show();
    campo->setEnabled(false);
    EXPECT_EQ(erroDe([&] { campo->SetFocus(); }).numero(), 5);
    EXPECT_EQ(erroDe([&] { escondido->SetFocus(); }).numero(), 5);
    campo->setEnabled(true);
    EXPECT_NO_THROW(campo->SetFocus());
}

TEST(MaskFieldEscrita, EdicaoPorBaixoDaMascaraEhCorrigida)
{
    // Code that reaches the line edit underneath cannot break the mask.
    Campo f(M::Data);
    f.changes = 0;
    QLineEdit &linha = f.campo;
    linha.setText(QStringLiteral("31/12/2023"));
    EXPECT_EQ(f.campo.ClipText(), "31122023");
    EXPECT_EQ(f.changes, 1);
    linha.setText(QStringLiteral("abc"));
    EXPECT_EQ(f.campo.text(), "31/12/2023");
    EXPECT_EQ(f.changes, 1);
}

TEST(MaskFieldEscrita, CoresDeFundo)
{
    MaskField campo;
    campo.setBackColor(QColor(255, 0, 0));
    EXPECT_EQ(campo.BackColor(), QColor(255, 0, 0));
    EXPECT_EQ(campo.property("BackColor").value<QColor>(), QColor(255, 0, 0));
}

} // namespace
