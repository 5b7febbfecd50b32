// The page state and its primitives, and where the sections leave the
// cursor, drawn on an image (no printer needed).

#include "tests/printing/apoio.h"

#include "core/erro.h"
#include "printing/pagina.h"
#include "printing/secoes.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace fx::teste::impressao {
namespace {

using namespace fx::impressao;

// An A4 sheet at 600 dpi with a painter and a page state on it.
class Folha : public ::testing::Test {
protected:
    static constexpr double Dpi = 600;
    static constexpr double PxPorMm = Dpi / 25.4;

    void SetUp() override
    {
        imagem = QImage(int(210 * PxPorMm), int(297 * PxPorMm), QImage::Format_RGB32);
        imagem.setDotsPerMeterX(int(Dpi / 0.0254));
        imagem.setDotsPerMeterY(int(Dpi / 0.0254));
        imagem.fill(Qt::white);
        pintor = std::make_unique<QPainter>(&imagem);
        p = std::make_unique<Pagina>(*pintor);
    }

    void TearDown() override
    {
        p.reset();
        pintor->end();
    }

    // The black runs along the row of pixels at y mm, from x0 to x1 mm.
    int barrasPretas(double y, double x0, double x1) const
    {
        int barras = 0;
        bool preto = false;
        const int linha = int(y * PxPorMm);
        for (int x = int(x0 * PxPorMm); x < int(x1 * PxPorMm); ++x) {
            const bool agora = qGray(imagem.pixel(x, linha)) < 128;
            if (agora && !preto)
                ++barras;
            preto = agora;
        }
        return barras;
    }

    DicImpressao dicionario()
    {
        DicImpressao d;
        d.definir(chave::SacadoNome, QStringLiteral("MARIA DA SILVA"));
        d.definir(chave::CedenteNome, QStringLiteral("COMERCIO EXEMPLO LTDA"));
        d.definir(chave::CedenteUf, QStringLiteral("SP"));
        d.definir(chave::CedenteCidade, QStringLiteral("SAO PAULO"));
        return d;
    }

    QImage imagem;
    std::unique_ptr<QPainter> pintor;
    std::unique_ptr<Pagina> p;
};

TEST_F(Folha, TextAtTheCursorOrAtAPointMovesTheCursorToTheNextLine)
{
    p->fonte(FonteValor, 8);
    p->cursorX = 30;
    p->cursorY = 40;
    p->imprimeTexto(QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(p->cursorX, 30);
    EXPECT_NEAR(p->cursorY, 40 + p->alturaLinha(), 1e-9);
    EXPECT_GT(p->alturaLinha(), 2.5);
    EXPECT_LT(p->alturaLinha(), 4.5);
    p->imprimeTexto(QStringLiteral("abc"), 10, 20);
    EXPECT_DOUBLE_EQ(p->cursorX, 10);
    EXPECT_NEAR(p->cursorY, 20 + p->alturaLinha(), 1e-9);
}

TEST_F(Folha, TextIsCutFromTheRightUntilNarrowerThanTheWidth)
{
    p->fonte(FonteValor, 8);
    const QString longo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double largura = p->larguraTexto(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(p->ajustaTexto(longo, largura), QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(p->ajustaTexto(longo, largura + 0.01), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(p->ajustaTexto(longo, 0), QString());
}

TEST_F(Folha, CellsRunAlongARowUntilOneReachesTheRightLimit)
{
    p->margemEsquerda = 2;
    p->margemDireita = 192;
    p->cursorX = 50;
    p->cursorY = 10;
    p->imprimeCampo(QStringLiteral("A"), QStringLiteral("valor"), 0);
    EXPECT_DOUBLE_EQ(p->cursorX, 2);
    EXPECT_DOUBLE_EQ(p->cursorY, 16);

    p->imprimeCampo(QStringLiteral("A"), QString(), 40);
    EXPECT_DOUBLE_EQ(p->cursorX, 42);
    EXPECT_DOUBLE_EQ(p->cursorY, 16);
    p->imprimeCampo(QStringLiteral("B"), QString(), 40);
    EXPECT_DOUBLE_EQ(p->cursorX, 82);
    p->imprimeCampo(QStringLiteral("C"), QString(), 0);
    EXPECT_DOUBLE_EQ(p->cursorX, 2);
    EXPECT_DOUBLE_EQ(p->cursorY, 22);

    // A right edge of 190.6 rounds to 191, and 191 + 1 reaches the limit;
    // 190.4 rounds to 190 and keeps the row open.
    p->cursorX = 2;
    p->imprimeCampo(QStringLiteral("D"), QString(), 188.6);
    EXPECT_DOUBLE_EQ(p->cursorX, 2);
    EXPECT_DOUBLE_EQ(p->cursorY, 28);
    p->imprimeCampo(QStringLiteral("E"), QString(), 188.4);
    EXPECT_DOUBLE_EQ(p->cursorX, 190.4);
    EXPECT_DOUBLE_EQ(p->cursorY, 28);
}

TEST_F(Folha, RuleLeavesTheCursorAtTheLeftLimitOnTheLine)
{
    p->margemEsquerda = 7;
    p->cursorX = 100;
    p->imprimeLinha(55, true, false);
    EXPECT_DOUBLE_EQ(p->cursorX, 7);
    EXPECT_DOUBLE_EQ(p->cursorY, 55);
}

TEST_F(Folha, BarCodeOf44DigitsHas114BarsAndSpans108Millimetres)
{
    const QString codigo = QStringLiteral("90791965600001234562101234567890000001234012");
    p->cursorX = 10;
    p->cursorY = 50;
    p->desenhaCodigoBarras(codigo);
    EXPECT_NEAR(p->cursorX - 10, 108.414, 0.001);
    EXPECT_DOUBLE_EQ(p->cursorY, 50);
    EXPECT_EQ(barrasPretas(56, 5, 125), 114);
    // 13 mm high.
    EXPECT_EQ(barrasPretas(62.9, 5, 125), 114);
    EXPECT_EQ(barrasPretas(63.1, 5, 125), 0);

    EXPECT_THROW(p->desenhaCodigoBarras(QStringLiteral("123")), Erro);
    EXPECT_THROW(p->desenhaCodigoBarras(QStringLiteral("12X4")), Erro);
}

TEST_F(Folha, PayerReceiptLeavesTheCursorWhereTheNextSectionStarts)
{
    struct Caso {
        Layout layout;
        double x, dy;
    };
    const QList<Caso> casos = {
        {Layout::EnvelopeComMensagem, 2, 43}, {Layout::EnvelopeSemMensagem, 143, 0},
        {Layout::EnvelopeFrenteVerso, 2, 43}, {Layout::Carne2, 78, 0},
        {Layout::Carne3, 43, 0},
    };
    for (const Caso &c : casos) {
        p->margemEsquerda = 2;
        p->margemDireita = 192;
        p->cursorY = 10;
        p->tamanhoFonte = 8;
        BprImprimeReciboPagador(*p, dicionario(), c.layout);
        EXPECT_DOUBLE_EQ(p->cursorX, c.x) << int(c.layout);
        EXPECT_NEAR(p->cursorY, 10 + c.dy, 1e-9) << int(c.layout);
        EXPECT_DOUBLE_EQ(p->margemDireita, 192) << int(c.layout);
        EXPECT_EQ(p->tamanhoFonte, 8);
    }
}

TEST_F(Folha, DeliveryReceiptSpans146To192AndGivesBackTheLeftLimit)
{
    p->margemEsquerda = 2;
    p->margemDireita = 192;
    p->cursorX = 143;
    p->cursorY = 10;
    BprImprimeReciboEntrega(*p, dicionario());
    EXPECT_DOUBLE_EQ(p->margemEsquerda, 2);
    EXPECT_DOUBLE_EQ(p->cursorY, 55);
    // The dotted cut line at x = 144, the thick rule from 146 to 192 at y = 15.
    EXPECT_GT(barrasPretas(15, 146.5, 191.5), 0);
    EXPECT_EQ(barrasPretas(15, 140, 143.8), 0);
}

TEST_F(Folha, CompactFichaRunsFrom46To192)
{
    p->margemEsquerda = 2;
    p->margemDireita = 192;
    p->cursorX = 43;
    p->cursorY = 10;
    CodigosBoleto c;
    c.codigoBarras = QStringLiteral("90791965600001234562101234567890000001234012");
    c.linhaFormatada = QStringLiteral("90792.10127 34567.890008 00001.234012 1 96560000123456");
    BprImprimeFichaCompensacao(*p, dicionario(), c, true);
    EXPECT_DOUBLE_EQ(p->margemEsquerda, 46);
    EXPECT_DOUBLE_EQ(p->margemDireita, 192);
    EXPECT_DOUBLE_EQ(p->cursorX, 46);
    // The top rule of the grid 6 mm below the section's top, from 46 to 192.
    EXPECT_GT(barrasPretas(16, 46.5, 191.5), 0);
    EXPECT_EQ(barrasPretas(16, 30, 45.8), 0);
}

} // namespace
} // namespace fx::teste::impressao
