// The page state and its primitives, and where the sections leave the
// cursor, drawn on an image (no printer needed).

#include "tests/printing/apoio.h"

#include "core/erro.h"
#include "printing/pagina.h"
#include "printing/secoes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

namespace fx::teste::impressao {
namespace {

using namespace fx::impressao;

// An A4 sheet at 600 dpi with a painter and a page state on it.
class Folha : public ::testing::Test {
protected:
    // The tests work in millimetres. At 600 dpi one millimetre is about 23.6 pixels, so the sheet
    // is about 4960 by 7015 pixels.
    static constexpr double Dpi = 600;
    static constexpr double PxPorMm = Dpi / 25.4;

    void SetUp() override
    {
        imagem = QImage(int(210 * PxPorMm), int(297 * PxPorMm), QImage::Format_RGB32);
        // Setting the image's resolution makes fonts measured and drawn on it use 600 dpi, the
        // same scale as PxPorMm.
        imagem.setDotsPerMeterX(int(Dpi / 0.0254));
        imagem.setDotsPerMeterY(int(Dpi / 0.0254));
        imagem.fill(Qt::white);
        pintor = std::make_unique<QPainter>(&imagem);
        // Pagina is built on the painter, and every test reaches it through p.
        p = std::make_unique<Pagina>(*pintor);
    }

    void TearDown() override
    {
        // The page is destroyed before the painter ends, because it was built on that painter.
        p.reset();
        pintor->end();
    }

    // The black runs along the row of pixels at y mm, from x0 to x1 mm.
    int barrasPretas(double y, double x0, double x1) const
    {
        int barras = 0;
        bool preto = false;
        // Counts each step from white to dark along one pixel row; grey below 128 counts as dark.
        const int linha = int(y * PxPorMm);
        for (int x = int(x0 * PxPorMm); x < int(x1 * PxPorMm); ++x) {
            const bool agora = qGray(imagem.pixel(x, linha)) < 128;
            if (agora && !preto)
                ++barras;
            preto = agora;
        }
        return barras;
    }

    // tinta is true if any pixel from column a up to b on the row is dark; cheia is true only if
    // all of them are.
    bool tinta(int linha, int a, int b) const
    {
        for (int x = a; x < b; ++x)
            if (qGray(imagem.pixel(x, linha)) < 128)
                return true;
        return false;
    }
    bool cheia(int linha, int a, int b) const
    {
        for (int x = a; x < b; ++x)
            if (qGray(imagem.pixel(x, linha)) >= 128)
                return false;
        return true;
    }

    // What stands over the horizontal rule near y mm, between x0 and x1 mm
    // (searched up to `ate` mm): the white between the rule and the ink
    // just above it, the height of that ink, and the white between its top
    // and the next ink higher up (negative when there is none), in mm.
    struct Folgas {
        double abaixo = 0;
        double tinta = 0;
        double acima = -1;
    };
    Folgas folgasSobreARegra(double y, double x0, double x1, double ate) const
    {
        // Looks for a fully dark row within a few pixels of y, then climbs to the rule's top row,
        // so every gap is measured from the rule's upper edge.
        const int a = int(x0 * PxPorMm);
        const int b = int(x1 * PxPorMm);
        const int limite = int(ate * PxPorMm);
        int linha = int(y * PxPorMm);
        for (int d = 1; d < 4 && !cheia(linha, a, b); ++d)
            linha = cheia(linha - d, a, b) ? linha - d : linha + 1;
        EXPECT_TRUE(cheia(linha, a, b)) << "no rule at " << y;
        while (cheia(linha - 1, a, b))
            --linha;
        Folgas f;
        // contar walks up from the row above linha while rows match comTinta and stay below the
        // limit. It leaves linha on the last matching row and returns the count in mm, so three
        // calls in turn measure white, ink, white.
        const auto contar = [&](bool comTinta) {
            int n = 0;
            for (--linha; linha > limite && tinta(linha, a, b) == comTinta; --linha)
                ++n;
            ++linha;
            return n / PxPorMm;
        };
        f.abaixo = contar(false);
        f.tinta = contar(true);
        const double branco = contar(false);
        // acima is set only when the last walk stopped on ink before reaching the limit; otherwise
        // it stays -1.
        if (linha - 1 > limite)
            f.acima = branco;
        return f;
    }

    // Only the names and the beneficiary's place are filled, enough for the sections below to
    // draw.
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
    p->BprImprimeTexto(QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(p->cursorX, 30);
    // The cursor keeps its x and drops by exactly one line height; at 8 points that height lies
    // between 2.5 and 4.5 mm.
    EXPECT_NEAR(p->cursorY, 40 + p->alturaLinha(), 1e-9);
    EXPECT_GT(p->alturaLinha(), 2.5);
    EXPECT_LT(p->alturaLinha(), 4.5);
    // With a point given, the text goes there and the cursor takes that x and the y one line
    // below.
    p->BprImprimeTexto(QStringLiteral("abc"), 10, 20);
    EXPECT_DOUBLE_EQ(p->cursorX, 10);
    EXPECT_NEAR(p->cursorY, 20 + p->alturaLinha(), 1e-9);
}

TEST_F(Folha, TextIsCutFromTheRightUntilNarrowerThanTheWidth)
{
    p->fonte(FonteValor, 8);
    const QString longo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double largura = p->larguraTexto(QStringLiteral("ABCDEFGHIJ"));
    // A limit equal to the width of ten letters keeps only nine, so the kept text must be strictly
    // narrower. 0.01 mm more keeps ten, and a zero width keeps nothing.
    EXPECT_EQ(p->BprAjustaTexto(longo, largura), QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(p->BprAjustaTexto(longo, largura + 0.01), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(p->BprAjustaTexto(longo, 0), QString());
}

TEST_F(Folha, CellsRunAlongARowUntilOneReachesTheRightLimit)
{
    p->margemEsquerda = 2;
    p->margemDireita = 192;
    p->cursorX = 50;
    p->cursorY = 10;
    // Width 0 takes the cell to the right limit, which closes the row: x returns to margin 2 and y
    // drops by the 6 mm row height.
    p->BprImprimeCampo(QStringLiteral("A"), QStringLiteral("valor"), 0);
    EXPECT_DOUBLE_EQ(p->cursorX, 2);
    EXPECT_DOUBLE_EQ(p->cursorY, 16);

    // A 40 mm cell leaves x at 42 on the same row, and the next one leaves it at 82.
    p->BprImprimeCampo(QStringLiteral("A"), QString(), 40);
    EXPECT_DOUBLE_EQ(p->cursorX, 42);
    EXPECT_DOUBLE_EQ(p->cursorY, 16);
    p->BprImprimeCampo(QStringLiteral("B"), QString(), 40);
    EXPECT_DOUBLE_EQ(p->cursorX, 82);
    p->BprImprimeCampo(QStringLiteral("C"), QString(), 0);
    EXPECT_DOUBLE_EQ(p->cursorX, 2);
    EXPECT_DOUBLE_EQ(p->cursorY, 22);

    // A right edge of 190.6 rounds to 191, and 191 + 1 reaches the limit;
    // 190.4 rounds to 190 and keeps the row open.
    p->cursorX = 2;
    p->BprImprimeCampo(QStringLiteral("D"), QString(), 188.6);
    EXPECT_DOUBLE_EQ(p->cursorX, 2);
    EXPECT_DOUBLE_EQ(p->cursorY, 28);
    p->BprImprimeCampo(QStringLiteral("E"), QString(), 188.4);
    EXPECT_DOUBLE_EQ(p->cursorX, 190.4);
    EXPECT_DOUBLE_EQ(p->cursorY, 28);
}

TEST_F(Folha, RuleLeavesTheCursorAtTheLeftLimitOnTheLine)
{
    p->margemEsquerda = 7;
    p->cursorX = 100;
    // Whatever x was, the rule puts the cursor at the left margin and at the rule's y.
    p->BprImprimeLinha(55, true, false);
    EXPECT_DOUBLE_EQ(p->cursorX, 7);
    EXPECT_DOUBLE_EQ(p->cursorY, 55);
}

TEST_F(Folha, BarCodeOf44DigitsHas114BarsAndSpans108Millimetres)
{
    // Forty-four digits. The cursor advances by the code's width of 108.414 mm and keeps its y.
    const QString codigo = QStringLiteral("90791965600001234562101234567890000001234012");
    p->cursorX = 10;
    p->cursorY = 50;
    p->BprDesenhaCodigoBarras(codigo);
    EXPECT_NEAR(p->cursorX - 10, 108.414, 0.001);
    EXPECT_DOUBLE_EQ(p->cursorY, 50);
    // Bars run from y = 50 mm down to 63 mm: all 114 show at 56 and 62.9 mm, and none at 63.1 mm.
    EXPECT_EQ(barrasPretas(56, 5, 125), 114);
    // 13 mm high.
    EXPECT_EQ(barrasPretas(62.9, 5, 125), 114);
    EXPECT_EQ(barrasPretas(63.1, 5, 125), 0);

    // An odd number of digits and a non-digit both throw.
    EXPECT_THROW(p->BprDesenhaCodigoBarras(QStringLiteral("123")), Erro);
    EXPECT_THROW(p->BprDesenhaCodigoBarras(QStringLiteral("12X4")), Erro);
}

TEST_F(Folha, PayerReceiptLeavesTheCursorWhereTheNextSectionStarts)
{
    struct Caso {
        Layout layout;
        double x, dy;
    };
    // The envelopes with a message, and front and back, leave the cursor 43 mm lower at x 2. The
    // other layouts keep y and move x to 143, 78 or 43, where the next section starts beside the
    // receipt.
    const QList<Caso> casos = {
        {Layout::EnvelopeComMensagem, 2, 43},
        {Layout::EnvelopeSemMensagem, 143, 0},
        {Layout::EnvelopeFrenteVerso, 2, 43},
        {Layout::Carne2, 78, 0},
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
        // Each layout gives back the right margin and the font size unchanged.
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
    // Starting at x 143, the receipt restores the left margin to 2 and leaves y at 55, 45 mm below
    // its top.
    BprImprimeReciboEntrega(*p, dicionario());
    EXPECT_DOUBLE_EQ(p->margemEsquerda, 2);
    EXPECT_DOUBLE_EQ(p->cursorY, 55);
    // The dotted cut line at x = 144, the thick rule from 146 to 192 at y = 15.
    EXPECT_GT(barrasPretas(15, 146.5, 191.5), 0);
    EXPECT_EQ(barrasPretas(15, 140, 143.8), 0);
}

TEST_F(Folha, TheBankNumberKeepsClearOfTheRuleBelowItAndOfTheTextAbove)
{
    CodigosBoleto c;
    c.codigoBarras = QStringLiteral("90791965600001234562101234567890000001234012");
    c.linhaFormatada = QStringLiteral("90792.10127 34567.890008 00001.234012 1 96560000123456");
    const QString numero = QStringLiteral("|907-5|");
    // The number's own ink, as the font draws it.
    const auto tinta = [&](bool compacto) {
        QFont f(FonteTitulo);
        f.setPointSizeF(compacto ? 8 : 12);
        f.setBold(true);
        return QFontMetricsF(f, &imagem).tightBoundingRect(numero).size() / PxPorMm;
    };
    // Each section draws the number at xNumero over a rule at y regra: 18 mm for the full
    // sections, 16 for the compact ones and 15 for the delivery receipt.
    const struct {
        const char *secao;
        std::function<void()> desenhar;
        double xNumero; // where the number starts
        bool compacto;
        double regra; // the rule under the header
    } casos[] = {
        {"ficha",
         [&] {
             p->cursorX = 2;
             BprImprimeFichaCompensacao(*p, dicionario(), c, false);
         },
         40, false, 18},
        {"ficha compacta",
         [&] {
             p->cursorX = 43;
             BprImprimeFichaCompensacao(*p, dicionario(), c, true);
         },
         69, true, 16},
        {"recibo do pagador, envelope", [&] { BprImprimeReciboPagador(*p, dicionario(), Layout::EnvelopeComMensagem); }, 40,
         false, 18},
        {"recibo do pagador, dois por folha", [&] { BprImprimeReciboPagador(*p, dicionario(), Layout::EnvelopeSemMensagem); }, 40,
         false, 18},
        {"recibo do pagador, carnê", [&] { BprImprimeReciboPagador(*p, dicionario(), Layout::Carne2); }, 40, false, 18},
        {"recibo do pagador, três carnês", [&] { BprImprimeReciboPagador(*p, dicionario(), Layout::Carne3); }, 25, true, 16},
        {"recibo de entrega",
         [&] {
             p->cursorX = 143;
             BprImprimeReciboEntrega(*p, dicionario());
         },
         169, true, 15},
    };
    // Image, margins, cursor and font are reset for each case, since every section moves them. The
    // cases that set cursorX do so after this reset.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.secao);
        imagem.fill(Qt::white);
        p->margemEsquerda = 2;
        p->margemDireita = 192;
        p->cursorX = 2;
        p->cursorY = 10;
        p->tamanhoFonte = 8;
        caso.desenhar();
        const QSizeF n = tinta(caso.compacto);
        // Gaps are searched up to 9.5 mm, just above the top y of 10, so acima stays -1 when
        // nothing is drawn above the number.
        const Folgas f = folgasSobreARegra(caso.regra, caso.xNumero, caso.xNumero + n.width(), 9.5);
        // At least 0.25 mm of white must lie between the number and the rule.
        EXPECT_GE(f.abaixo, 0.25);
        // Only the number's own ink: nothing drawn above touches it.
        EXPECT_LE(f.tinta, n.height() + 0.1);
        if (f.acima >= 0) {
            EXPECT_GE(f.acima, 0.15);
        }
    }
}

TEST_F(Folha, AFullInstructionBoxKeepsItsLastLineClearOfItsBorder)
{
    CodigosBoleto c;
    c.codigoBarras = QStringLiteral("90791965600001234562101234567890000001234012");
    c.linhaFormatada = QStringLiteral("90792.10127 34567.890008 00001.234012 1 96560000123456");
    DicImpressao d = dicionario();
    // Four instructions and a beneficiary message. The message's j, p, g and q reach below the
    // baseline, so its lowest ink is the part nearest the border.
    d.definir(chave::instrucao(1), QStringLiteral("Pagto até 05/04/2024 desconto de R$ 5,00"));
    d.definir(chave::instrucao(2), QStringLiteral("Após vencimento, cobrar juro de R$ 2,00 ao dia"));
    d.definir(chave::instrucao(3), QStringLiteral("Após 5 dias do vencimento, cobrar multa de 2,00%"));
    d.definir(chave::instrucao(4), QStringLiteral("Protestar caso impago 10 dias do vencimento"));
    d.definir(chave::CedenteMsg, QStringLiteral("Pague em qualquer agência (jpgq)"));
    // The box's lower border lies 54 mm below the header: 10 + 8 + 54 = 72 mm for the full ficha,
    // and 10 + 6 + 54 = 70 mm for the compact one starting at x 43.
    const struct {
        bool compacto;
        double x0;       // where the section starts
        double esquerda; // the box's inside, left and right
        double direita;
        double base; // the box's lower border
    } casos[] = {{false, 2, 3, 143, 10 + 8 + 54}, {true, 43, 47, 154, 10 + 6 + 54}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.compacto);
        imagem.fill(Qt::white);
        p->margemEsquerda = 2;
        p->margemDireita = 192;
        p->cursorX = caso.x0;
        p->cursorY = 10;
        p->tamanhoFonte = 8;
        BprImprimeFichaCompensacao(*p, d, c, caso.compacto);
        // Searching up to 30 mm above the border, the measures are the white below the message
        // line, its ink, then the white before the line above.
        const Folgas f = folgasSobreARegra(caso.base, caso.esquerda, caso.direita, caso.base - 30);
        // The message's line, its own ink only, half a millimetre or more
        // above the border.
        EXPECT_GE(f.abaixo, 0.5);
        EXPECT_LT(f.tinta, 3.5);
        // At least 0.2 mm of white must separate the message from the line above it.
        EXPECT_GE(f.acima, 0.2);
    }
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
    // The compact ficha moves the left margin from 2 to 46 and leaves it there, with the cursor at
    // 46.
    BprImprimeFichaCompensacao(*p, dicionario(), c, true);
    EXPECT_DOUBLE_EQ(p->margemEsquerda, 46);
    EXPECT_DOUBLE_EQ(p->margemDireita, 192);
    EXPECT_DOUBLE_EQ(p->cursorX, 46);
    // The top rule of the grid 6 mm below the section's top, from 46 to 192.
    EXPECT_GT(barrasPretas(16, 46.5, 191.5), 0);
    // Nothing is dark from 30 to 45.8 mm on that row, so the rule starts at 46.
    EXPECT_EQ(barrasPretas(16, 30, 45.8), 0);
}

} // namespace
} // namespace fx::teste::impressao
