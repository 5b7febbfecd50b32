// The message box shows its text in the very lines that are counted and
// printed: the lines it lays out on screen are those of QuebraLinhas, which
// the line count, the line reading and the printed list use; the caret, the
// arrow keys and the mouse follow those lines.

#include "core/procedimentos/quebralinhas.h"
#include "core/widgets/textomultilinha.h"
#include "tests/core/campos_apoio.h"
#include "tests/support/textosmensagem.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

using fx::BprContaLinhasTexto;
using fx::BprObtemLinhaTexto;
using fx::QuebraLinhas;

// A fixed-pitch font at 8.25 points, with the TypeWriter hint for when the family is missing, so
// that every character has the same advance and the tests can measure a column as the width of one
// 'x'.
QFont fonteMensagem()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(8.25);
    return f;
}

// The lines the box has laid out, read from the text engine's lines
// themselves: each line's characters, without the blanks past the edge.
QStringList linhasDoLayout(const fx::TextoMultilinha &caixa, int colunas)
{
    // The box's lines are rebuilt from each block's QTextLine ranges, in block order, so a CR LF
    // paragraph break starts a new run of lines.
    QStringList linhas;
    for (QTextBlock b = caixa.document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            QString s = b.text().mid(tl->lineAt(i).textStart(), tl->lineAt(i).textLength());
            // No-break spaces become blanks here, as they are in the text that QuebraLinhas is
            // given in the edge cases.
            s.replace(QChar::Nbsp, u' ');
            // Blanks are dropped only while the line is longer than the column count, counted in
            // code points so an emoji is one. At 10 columns "aaaaaaaaaa     " keeps its first 10
            // characters, but "aaaa bbbb " keeps its closing blank.
            while (s.toUcs4().size() > colunas && s.endsWith(u' '))
                s.chop(1);
            linhas << s;
        }
    }
    return linhas;
}

// The line of the box the caret is on, counted from 0 over all paragraphs.
int linhaDoCursor(const fx::TextoMultilinha &caixa)
{
    const QTextCursor c = caixa.textCursor();
    // Lines of every block before the caret's block are added up, and then the caret's line within
    // its own block is added.
    int antes = 0;
    for (QTextBlock b = caixa.document()->begin(); b != c.block(); b = b.next())
        antes += b.layout()->lineCount();
    return antes + c.block().layout()->lineForTextPosition(c.positionInBlock()).lineNumber();
}

// 3000 generated texts from a fixed seed, so every run checks the same cases. The layout's lines
// must match QuebraLinhas; the other checks run only when they match.
TEST(CamposDisposicao, CaixaMostraAsLinhasQueSaoContadasEImpressas)
{
    fx::TextoMultilinha caixa;
    caixa.setFont(fonteMensagem());
    const qreal coluna = QFontMetricsF(caixa.font()).horizontalAdvance(u'x');
    fx::teste::TextosMensagem g(20240315);
    int diferentes = 0;
    for (int n = 0; n < 3000; ++n) {
        const int larguras[] = {80, 32, g.entre(5, 90)};
        // The width cycles with n: n=0 gives 80, n=1 gives 32, n=2 a width drawn by g.entre(5,
        // 90).
        const int largura = larguras[n % 3];
        const QString texto = g.texto(largura);
        caixa.definirLarguraCaracteres(largura);
        caixa.definirTexto(texto);

        const QStringList contadas = QuebraLinhas(texto, largura);
        const QStringList exibidas = linhasDoLayout(caixa, largura);
        if (exibidas != contadas) {
            // Every mismatch is counted, but only the first three are printed, and the loop goes
            // on with the next text.
            if (++diferentes <= 3)
                ADD_FAILURE() << "texto " << n << ", largura " << largura << ":\n"
                              << texto.toStdString() << "\nna tela: " << exibidas.join(u'|').toStdString()
                              << "\ncontadas: " << contadas.join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(caixa.linhasExibidas(), contadas) << n;
        ASSERT_EQ(BprContaLinhasTexto(&caixa), exibidas.size()) << n;
        for (int i = 0; i < exibidas.size(); ++i)
            ASSERT_EQ(BprObtemLinhaTexto(&caixa, i + 1), exibidas.at(i)) << n;
        ASSERT_EQ(caixa.texto(), texto) << "o texto fica como foi escrito";

        // What is drawn fits the box: each line's characters within its
        // columns (the blanks hanging past the edge show nothing), each line
        // below the one before.
        qreal topoAnterior = -1;
        int k = 0;
        for (QTextBlock b = caixa.document()->begin(); b.isValid(); b = b.next()) {
            const QTextLayout *tl = b.layout();
            for (int i = 0; i < tl->lineCount(); ++i, ++k) {
                const QTextLine l = tl->lineAt(i);
                // The x after the kept characters must not pass the box's columns, with half a
                // pixel allowed for rounding. At 32 columns that is 32 times the width of 'x'.
                ASSERT_LE(l.cursorToX(l.textStart() + int(exibidas.at(k).size())), largura * coluna + 0.5)
                    << n << ", linha " << k;
                // A line's top is its block's position plus its own offset, and it must rise
                // strictly, so no two lines share a band.
                const qreal topo = tl->position().y() + l.y();
                ASSERT_GT(topo, topoAnterior) << n;
                topoAnterior = topo;
            }
        }
    }
    EXPECT_EQ(diferentes, 0);
}

TEST(CamposDisposicao, CasosDeBordaDaQuebra)
{
    const struct {
        const char *nome;
        QString texto;
        int largura;
    } casos[] = {
        {"brancos no começo e palavra que não cabe depois deles", "          xxxxx yy", 12},
        {"brancos no começo mais largos que a linha", QString(15, u' ') + "palavra", 10},
        {"parágrafo só de brancos", "abc\r\n" + QString(25, u' ') + "\r\ndef", 10},
        {"brancos pendurados depois da linha cheia", "aaaaaaaaaa     bbb", 10},
        {"palavra maior que várias linhas", QString(37, u'w'), 10},
        {"espaço que não quebra", QStringLiteral("aaaa\u00a0bbbb cccc\u00a0\u00a0dddd"), 10},
        {"hífens e barras não quebram a linha", "pague-ate-o-dia 10/03/2024 no banco", 12},
        {"emoji dentro de uma linha", QStringLiteral("\U0001F600\U0001F600 abcdefgh ijk"), 10},
        {"texto terminado por quebra", "abc\r\n\r\n", 10},
        {"texto vazio", "", 10},
    };
    fx::TextoMultilinha caixa;
    caixa.setFont(fonteMensagem());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.definirLarguraCaracteres(c.largura);
        caixa.definirTexto(c.texto);
        // The expected lines come from the text with no-break spaces turned into blanks, so the
        // box must break at them wherever QuebraLinhas breaks at a plain blank.
        QString comBrancos = c.texto;
        comBrancos.replace(QChar::Nbsp, u' ');
        EXPECT_EQ(linhasDoLayout(caixa, c.largura), QuebraLinhas(comBrancos, c.largura));
        EXPECT_EQ(caixa.linhasExibidas(), QuebraLinhas(comBrancos, c.largura));
    }
    // The line of opening blanks stands alone, as it is counted.
    caixa.definirLarguraCaracteres(12);
    caixa.definirTexto(QStringLiteral("          xxxxx yy"));
    EXPECT_EQ(caixa.linhasExibidas(), (QStringList{QString(10, u' '), QStringLiteral("xxxxx yy")}));
}

TEST(CamposDisposicao, CadaLinhaEhDesenhadaNaSuaFaixaDentroDasColunas)
{
    fx::TextoMultilinha caixa;
    caixa.setFont(fonteMensagem());
    caixa.definirLarguraCaracteres(12);
    // A tall box, so every line is drawn inside the grabbed viewport.
    caixa.resize(caixa.width(), 200);
    caixa.definirTexto(QStringLiteral("primeira-linha-longa segunda\r\n\r\n          xxxxx yy"));
    const QStringList linhas = caixa.linhasExibidas();
    // A hyphen gives no break, so "primeira-linha-longa" is cut at 12 columns. The next line takes
    // "ha-longa " but not "segunda", because the two need 16 columns. The empty paragraph keeps
    // its empty line.
    ASSERT_EQ(linhas, (QStringList{"primeira-lin", "ha-longa ", "segunda", "", QString(10, u' '), "xxxxx yy"}));
    const QImage imagem = caixa.viewport()->grab().toImage();
    const qreal coluna = QFontMetricsF(caixa.font()).horizontalAdvance(u'x');
    const qreal margem = caixa.document()->documentMargin();
    int k = 0;
    for (QTextBlock b = caixa.document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i, ++k) {
            SCOPED_TRACE(k);
            const QTextLine l = tl->lineAt(i);
            // Only the pixel rows strictly inside the line's band are scanned, from one past its
            // top to before its last row.
            const int de = int(tl->position().y() + l.y()) + 1;
            const int ate = int(tl->position().y() + l.y() + l.height()) - 1;
            int direita = -1;
            for (int y = de; y < ate; ++y)
                for (int x = 0; x < imagem.width(); ++x)
                    if (qGray(imagem.pixel(x, y)) < 128)
                        direita = std::max(direita, x);
            if (linhas.at(k).trimmed().isEmpty()) {
                EXPECT_EQ(direita, -1) << "linha sem letras";
            } else {
                EXPECT_GT(direita, margem) << "a linha foi desenhada";
                // The ink may reach the left margin plus the line's trimmed length in columns,
                // plus one pixel.
                EXPECT_LE(direita, margem + linhas.at(k).trimmed().size() * coluna + 1) << "e só até onde vão as suas letras";
            }
        }
    }
}

TEST(CamposDisposicao, CursorTeclasEMouseSeguemAsLinhasContadas)
{
    QWidget janela;
    auto *caixa = new fx::TextoMultilinha(&janela);
    auto *depois = new QLineEdit(&janela);
    auto *layout = new QVBoxLayout(&janela);
    layout->addWidget(caixa);
    layout->addWidget(depois);
    caixa->setFont(fonteMensagem());
    caixa->definirLarguraCaracteres(10);
    caixa->setMinimumHeight(200);
    ASSERT_TRUE(camposapoio::ativar(janela));
    ASSERT_TRUE(camposapoio::focar(caixa));

    // Three counted lines: "aaaa bbbb ", "cccc-dddd-" and "ee".
    caixa->definirTexto(QStringLiteral("aaaa bbbb cccc-dddd-ee"));
    // Positions 0 to 9 are the first line, with its closing blank at 9. Positions 10 to 19 are
    // "cccc-dddd-", and 20 to 21 are "ee".
    ASSERT_EQ(caixa->linhasExibidas(), (QStringList{"aaaa bbbb ", "cccc-dddd-", "ee"}));
    caixa->moveCursor(QTextCursor::Start);
    QTest::keyClick(caixa, Qt::Key_End);
    EXPECT_EQ(linhaDoCursor(*caixa), 0);
    EXPECT_EQ(caixa->textCursor().position(), 9) << "o fim da primeira linha, antes do branco que a encerra";
    QTest::keyClick(caixa, Qt::Key_Down);
    EXPECT_EQ(linhaDoCursor(*caixa), 1);
    QTest::keyClick(caixa, Qt::Key_Home);
    // Home on the second line lands on position 10, just past the blank that ended the first line.
    EXPECT_EQ(caixa->textCursor().position(), 10);
    QTest::keyClick(caixa, Qt::Key_Down);
    EXPECT_EQ(linhaDoCursor(*caixa), 2);

    // A click on the middle of the second line puts the caret there.
    const QTextBlock bloco = caixa->document()->begin();
    const QTextLine segunda = bloco.layout()->lineAt(1);
    // Position 15 follows "cccc-" on the second line. The point is that position's x on the line,
    // two pixels below the line's top, moved by the block's position into viewport coordinates.
    const QPointF ponto = bloco.layout()->position() + QPointF(segunda.cursorToX(15), segunda.y() + 2);
    QTest::mouseClick(caixa->viewport(), Qt::LeftButton, {}, ponto.toPoint());
    EXPECT_EQ(linhaDoCursor(*caixa), 1);
    EXPECT_EQ(caixa->textCursor().position(), 15);

    // Shift+Enter is a line break like Enter: the text keeps it as CR LF.
    caixa->definirTexto(QStringLiteral("ab"));
    caixa->moveCursor(QTextCursor::End);
    QTest::keyClick(caixa, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(caixa, "c");
    EXPECT_EQ(caixa->texto(), QStringLiteral("ab\r\nc"));
    EXPECT_EQ(caixa->linhasExibidas(), (QStringList{"ab", "c"}));

    // A pasted tab is a blank and other control characters stay out; Tab
    // itself moves on to the next field.
    caixa->definirTexto(QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\x07"
                                                         "c\r\nd"));
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
    // The tab became a blank, the control character after "b" was dropped, and the CR LF stayed as
    // the paragraph break.
    EXPECT_EQ(caixa->texto(), QStringLiteral("a bc\r\nd"));
    QTest::keyClick(caixa, Qt::Key_Tab);
    EXPECT_EQ(caixa->texto(), QStringLiteral("a bc\r\nd"));
    // The text is unchanged and the focus has moved to the line edit laid out after the box.
    EXPECT_TRUE(depois->hasFocus());
}

} // namespace
