// The lines of a multi-line box: the word wrap the message screens, the
// printed message list and the remittance writer share, and the count and
// line reading of the boxes.

#include "core/procedimentos/quebralinhas.h"
#include "core/widgets/campos.h"
#include "core/widgets/textomultilinha.h"
#include "tests/core/campos_apoio.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <iterator>
#include <random>

namespace {

using fx::BprContaLinhasTexto;
using fx::BprObtemLinhaTexto;
using fx::QuebraLinhas;
using namespace Qt::StringLiterals;

TEST(CamposLinhas, QuebraLinhas)
{
    const struct {
        const char *nome;
        QString texto;
        int largura;
        QStringList linhas;
    } casos[] = {
        {"texto vazio é uma linha", "", 40, {""}},
        {"texto curto", "Mensagem curta", 40, {"Mensagem curta"}},
        {"exatamente a largura", "aaaaaaaaaa", 10, {"aaaaaaaaaa"}},
        {"quebra depois do último branco que cabe", "aaaa bbbb cccc", 10, {"aaaa bbbb ", "cccc"}},
        {"frase de 100 caracteres em linhas de 40",
         "Pagamento ate o vencimento em qualquer banco; apos o vencimento somente nas agencias do Quorvela S/A",
         40,
         {"Pagamento ate o vencimento em qualquer ", "banco; apos o vencimento somente nas ", "agencias do Quorvela S/A"}},
        {"palavra maior que a linha", QString(25, u'x'), 10, {"xxxxxxxxxx", "xxxxxxxxxx", "xxxxx"}},
        {"palavra longa depois de uma curta", "ab cdefghijklmnop", 5, {"ab ", "cdefg", "hijkl", "mnop"}},
        {"brancos depois de uma linha cheia ficam nela", "aaaaaaaaaa   bbb", 10, {"aaaaaaaaaa", "bbb"}},
        {"branco final de uma linha cheia", "aaaaaaaaaa ", 10, {"aaaaaaaaaa"}},
        {"linhas vazias do texto ficam",
         "A\r\n\r\nB\r\n\r\n\r\nC\r\n\r\n\r\n\r\nD\r\n",
         90,
         {"A", "", "B", "", "", "C", "", "", "", "D", ""}},
        {"começa com linha vazia", "\r\nTexto", 40, {"", "Texto"}},
        {"quebra do texto e quebra pela largura",
         "primeira linha longa\r\nsegunda",
         10,
         {"primeira ", "linha ", "longa", "segunda"}},
        {"LF ou CR sozinhos também quebram", "a\nb\rc", 40, {"a", "b", "c"}},
        {"largura zero não quebra pela largura", "uma linha bem comprida", 0, {"uma linha bem comprida"}},
        {"tabulação conta como um caractere", "a\tbc", 2, {"a\t", "bc"}},
        {"última linha cheia, brancos das pontas à parte", "aaaaaaaaaa bbbbbbbbbb", 10, {"aaaaaaaaaa", "bbbbbbbbbb"}},
        // A character outside the BMP is two UTF-16 units but one character.
        {"emoji na última coluna", u"aaaa\U0001F600bbbb"_s, 5, {u"aaaa\U0001F600"_s, "bbbb"}},
        {"emoji cabe onde cabe uma letra", u"\U0001F600\U0001F600\U0001F600"_s, 3, {u"\U0001F600\U0001F600\U0001F600"_s}},
        {"emojis cortados pela largura",
         u"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605\U0001F606"_s,
         3,
         {u"\U0001F600\U0001F601\U0001F602"_s, u"\U0001F603\U0001F604\U0001F605"_s, u"\U0001F606"_s}},
        {"emoji antes do branco que quebra", u"ab\U0001F600 cd"_s, 3, {u"ab\U0001F600"_s, "cd"}},
        {"meia de um par conta sozinha", QString(QChar(0xD83D)) + "abc", 2, {QString(QChar(0xD83D)) + "a", "bc"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList linhas = QuebraLinhas(c.texto, c.largura);
        EXPECT_EQ(linhas, c.linhas);
        if (c.largura > 0) {
            for (const QString &l : linhas) {
                EXPECT_LE(l.toUcs4().size(), c.largura) << l.toStdString();
            }
        }
    }
}

// Texts with emojis among the words, at every width: no line holds more
// characters than the width, no pair of surrogates is split, and the lines
// put back together give the text less the blanks that hang after full lines.
TEST(CamposLinhas, QuebraLinhasNuncaPartePares)
{
    std::mt19937 gerador(20240315);
    const QString pecas[] = {"a", "b", " ", "  ", u"\U0001F600"_s, u"\U0001F44D"_s, u"ç"_s, "xyz"};
    for (int rodada = 0; rodada < 3000; ++rodada) {
        QString texto;
        const int partes = std::uniform_int_distribution<int>(0, 40)(gerador);
        for (int i = 0; i < partes; ++i)
            texto += pecas[std::uniform_int_distribution<int>(0, std::size(pecas) - 1)(gerador)];
        const int largura = std::uniform_int_distribution<int>(1, 12)(gerador);
        const QStringList linhas = QuebraLinhas(texto, largura);
        QString juntas;
        for (const QString &l : linhas) {
            ASSERT_LE(l.toUcs4().size(), largura) << texto.toStdString();
            ASSERT_FALSE(!l.isEmpty() && l.front().isLowSurrogate()) << texto.toStdString();
            ASSERT_FALSE(!l.isEmpty() && l.back().isHighSurrogate()) << texto.toStdString();
            juntas += l;
        }
        QString semPendurados = texto;
        // Only blanks can be missing from the joined lines, never anything else.
        EXPECT_EQ(juntas.remove(u' '), semPendurados.remove(u' ')) << texto.toStdString();
    }
}

TEST(CamposLinhas, ContaEObtemLinhasDaCaixa)
{
    fx::TextoMultilinha caixa;
    caixa.definirLarguraCaracteres(40);
    caixa.definirTexto(
        QStringLiteral("Pagamento ate o vencimento em qualquer banco; apos o vencimento somente nas agencias do Quorvela S/A"
                       "\r\n\r\nFim"));
    EXPECT_EQ(BprContaLinhasTexto(&caixa), 5);
    const QStringList esperadas{"Pagamento ate o vencimento em qualquer ", "banco; apos o vencimento somente nas ",
                                "agencias do Quorvela S/A", "", "Fim"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(BprObtemLinhaTexto(&caixa, n), esperadas.at(n - 1)) << n;
    // Beyond the last line, and before the first: the empty text.
    EXPECT_EQ(BprObtemLinhaTexto(&caixa, 6), "");
    EXPECT_EQ(BprObtemLinhaTexto(&caixa, 0), "");

    // An empty box has one line; a box that cannot be asked has none.
    caixa.definirTexto(QString());
    EXPECT_EQ(BprContaLinhasTexto(&caixa), 1);
    EXPECT_EQ(BprContaLinhasTexto(nullptr), 0);
    QWidget semTexto;
    EXPECT_EQ(BprContaLinhasTexto(&semTexto), 0);
    EXPECT_EQ(BprObtemLinhaTexto(nullptr, 1), "");

    // The last allowed line of a five-line place is full at 60 characters
    // without its blanks: the key rule of the message editors.
    caixa.definirLarguraCaracteres(60);
    caixa.definirTexto(QStringList(5, QString(60, u'x')).join(u' '));
    EXPECT_EQ(BprContaLinhasTexto(&caixa), 5);
    EXPECT_EQ(BprObtemLinhaTexto(&caixa, 5).trimmed().size(), 60);
}

TEST(CamposLinhas, OutrasCaixasDeTexto)
{
    QTextEdit colunas;
    colunas.setLineWrapMode(QTextEdit::FixedColumnWidth);
    colunas.setLineWrapColumnOrWidth(10);
    colunas.setPlainText(QStringLiteral("aaaa bbbb cccc"));
    EXPECT_EQ(fx::larguraEmCaracteres(&colunas), 10);
    EXPECT_EQ(BprContaLinhasTexto(&colunas), 2);

    QPlainTextEdit semQuebra;
    semQuebra.setLineWrapMode(QPlainTextEdit::NoWrap);
    semQuebra.setPlainText(QString(200, u'y') + QStringLiteral("\nfim"));
    EXPECT_EQ(BprContaLinhasTexto(&semQuebra), 2);
    EXPECT_EQ(BprObtemLinhaTexto(&semQuebra, 2), "fim");

    QLineEdit linha(QStringLiteral("uma só linha"));
    EXPECT_EQ(BprContaLinhasTexto(&linha), 1);

    // A box wrapping at its own width counts the letters "x" its text area holds.
    QTextEdit largura;
    largura.setFont(QFont(QStringLiteral("Courier New"), 10));
    largura.resize(400, 100);
    const int n = fx::larguraEmCaracteres(&largura);
    EXPECT_GT(n, 0);
    largura.setPlainText(QString(n, u'x') + QString(n, u'x'));
    EXPECT_EQ(BprContaLinhasTexto(&largura), 2);
}

TEST(CamposLinhas, CaixaMultilinhaComQuebrasCrLfELimite)
{
    fx::TextoMultilinha caixa;
    QSignalSpy mudancas(&caixa, &QTextEdit::textChanged);
    caixa.definirTexto(QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_GE(mudancas.count(), 1) << "texto posto pelo código dispara a mudança";
    EXPECT_EQ(caixa.toPlainText(), "linha 1\nlinha 2");
    EXPECT_EQ(caixa.texto(), "linha 1\r\nlinha 2");
    EXPECT_EQ(fx::tamanhoCrLf(caixa.texto()), 16);

    // The limit binds typing and pasting, each line break counting two.
    caixa.definirTexto(QString());
    caixa.definirMaxLength(6);
    QTest::keyClicks(&caixa, "abcd");
    QTest::keyClick(&caixa, Qt::Key_Return);
    QTest::keyClicks(&caixa, "ef");
    EXPECT_EQ(caixa.texto(), "abcd\r\n");
    caixa.definirTexto(QStringLiteral("ab"));
    caixa.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\n2345"));
    caixa.paste();
    EXPECT_EQ(caixa.texto(), "ab1\r\n2");
    // Text put in by code is not limited.
    caixa.definirTexto(QString(20, u'z'));
    EXPECT_EQ(caixa.texto().size(), 20);

    // The message editors' key rule plugs in like any key filter: Enter
    // arrives as 13 and can be dropped.
    caixa.definirMaxLength(0);
    caixa.definirTexto(QStringLiteral("abc"));
    caixa.moveCursor(QTextCursor::End);
    fx::instalarFiltroTecla(&caixa, [](int &k) {
        if (k == 13)
            k = 0;
    });
    QTest::keyClick(&caixa, Qt::Key_Return);
    QTest::keyClicks(&caixa, "d");
    EXPECT_EQ(caixa.texto(), "abcd");
}

} // namespace
