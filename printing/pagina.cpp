/*
 * Draws a boleto page with a QPainter. Every position is kept in millimetres and turned into
 * device pixels by a scale taken from the device's logical DPI at construction. The font and pen
 * setters change painter state that later text, rules, boxes and bar codes use, so the order of
 * calls decides each element's look. Printing text, labelled cells, the logo header and the bar
 * code all move cursorX and cursorY, which lets callers chain cells along a row and down the page.
 * The three pictures load lazily from resources and raise Erro when absent.
 */
#include "printing/pagina.h"

#include "core/erro.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>

#include <cmath>

// The pictures live in this library's resources, which a static library has
// to register itself.
static void registrarImagens() { Q_INIT_RESOURCE(imagens); }

namespace fx::impressao {

namespace {

QImage carregar(const QString &recurso)
{
    // The comma expression runs registrarImagens once, on the first call, through the one-time
    // initialisation of a function-local static; the flag itself is never read.
    static const bool registradas = (registrarImagens(), true);
    Q_UNUSED(registradas);
    QImage img(recurso);
    // A null image means the resource could not be loaded, and the page is refused rather than
    // drawn without it.
    if (img.isNull())
        throw Erro(0, QStringLiteral("A imagem %1 do boleto não foi encontrada.").arg(recurso));
    return img;
}

// Narrow and wide elements of the bar code, and what each element adds to
// its own width on paper.
constexpr double Estreito = 0.171;
constexpr double Largo = 0.513;
// Added to every element's width, so a narrow element takes 0.342 mm and a wide one 0.684 mm.
constexpr double Acrescimo = 0.171;
constexpr double AlturaBarras = 13;

// Interleaved 2 of 5: the five elements of each digit, wide marked true.
constexpr bool Padroes[10][5] = {
    {false, false, true, true, false}, {true, false, false, false, true}, {false, true, false, false, true},
    {true, true, false, false, false}, {false, false, true, false, true}, {true, false, true, false, false},
    {false, true, true, false, false}, {false, false, false, true, true}, {true, false, false, true, false},
    {false, true, false, true, false},
};

} // namespace

const QImage &imagemLogotipo()
{
    // Loaded on first use and kept for the program's life; if the load throws, the static stays
    // uninitialised and the next call tries again.
    static const QImage img = carregar(QStringLiteral(":/printing/logotipo.png"));
    return img;
}

const QImage &imagemVerso1()
{
    static const QImage img = carregar(QStringLiteral(":/printing/verso1.png"));
    return img;
}

const QImage &imagemVerso2()
{
    static const QImage img = carregar(QStringLiteral(":/printing/verso2.png"));
    return img;
}

// The horizontal DPI serves both axes; at 600 dpi the scale is 600 / 25.4 ≈ 23.62 pixels per mm.
Pagina::Pagina(QPainter &p)
    : m_p(p)
    , m_escala(p.device()->logicalDpiX() / 25.4)
{
    // Every page starts from the value font at the page's size and a thin solid pen.
    fonte(FonteValor, tamanhoFonte);
    linha(false, 1);
}

void Pagina::fonte(const QString &familia, double pontos, bool negrito, bool italico, bool sublinhado)
{
    QFont f(familia);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    f.setUnderline(sublinhado);
    // With kerning off, a text's width does not depend on which letters stand next to each other.
    f.setKerning(false);
    m_fonte = f;
    m_p.setFont(m_fonte);
}

// Each setter edits the kept font and hands it to the painter again, because QPainter holds its
// own copy.
void Pagina::tamanho(double pontos)
{
    m_fonte.setPointSizeF(pontos);
    m_p.setFont(m_fonte);
}

void Pagina::negrito(bool ligado)
{
    m_fonte.setBold(ligado);
    m_p.setFont(m_fonte);
}

void Pagina::italico(bool ligado)
{
    m_fonte.setItalic(ligado);
    m_p.setFont(m_fonte);
}

void Pagina::sublinhado(bool ligado)
{
    m_fonte.setUnderline(ligado);
    m_p.setFont(m_fonte);
}

// The width is in device pixels, not millimetres; the brush is cleared so that later rectangles
// stay hollow.
void Pagina::linha(bool pontilhada, int pontos)
{
    QPen pen(Qt::black);
    pen.setWidthF(pontos);
    pen.setStyle(pontilhada ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    m_p.setPen(pen);
    m_p.setBrush(Qt::NoBrush);
}

double Pagina::larguraTexto(const QString &texto) const
{
    // Measured on the painter's own device so the width matches what prints, then turned back into
    // millimetres.
    return mm(QFontMetricsF(m_fonte, m_p.device()).horizontalAdvance(texto));
}

double Pagina::alturaLinha() const { return mm(QFontMetricsF(m_fonte, m_p.device()).height()); }

// Stops at the first prefix strictly narrower than largura, so a text exactly as wide as the cell
// still loses its last character.
QString Pagina::BprAjustaTexto(const QString &texto, double largura) const
{
    QString t = texto;
    // Never below nothing: a cell too narrow for any text prints none.
    while (!t.isEmpty() && larguraTexto(t) >= largura)
        t.chop(1);
    return t;
}

void Pagina::BprImprimeTexto(const QString &texto, double x, double y)
{
    // Because 0 or less means the cursor's coordinate, a text cannot be placed at the paper's very
    // edge.
    if (x <= 0)
        x = cursorX;
    if (y <= 0)
        y = cursorY;
    if (!texto.isEmpty()) {
        const QFontMetricsF m(m_fonte, m_p.device());
        // drawText places the baseline, so the ascent is added to turn the top-of-line y into the
        // baseline.
        m_p.drawText(QPointF(px(x), px(y) + m.ascent()), texto);
    }
    // The cursor moves even for an empty text, so an empty string steps one line down.
    cursorX = x;
    cursorY = y + alturaLinha();
}

void Pagina::imprimeDireita(const QString &texto, double limite, double y, double folga)
{
    // Example: a 20 mm text with limite 100 and folga 1 starts at x = 79.
    BprImprimeTexto(texto, limite - larguraTexto(texto) - folga, y);
}

void Pagina::BprImprimeLinha(double y, bool pontilhada, bool grossa)
{
    // The thick rule is 10 device pixels, so its thickness on paper depends on the device's
    // resolution.
    linha(pontilhada, grossa ? 10 : 1);
    traco(margemEsquerda, y, margemDireita, y);
    cursorX = margemEsquerda;
    cursorY = y;
}

void Pagina::traco(double x1, double y1, double x2, double y2) { m_p.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))); }

void Pagina::caixa(double x, double y, double largura, double altura)
{
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(QRectF(px(x), px(y), px(largura), px(altura)));
}

double Pagina::BprImprimeRotulo(double x, double y, double largura, double altura, const QString &legenda)
{
    // Pen and font are reset on every call, so after a label the page is left in the 4-point
    // caption font.
    linha(false, 1);
    fonte(FonteRotulo, 4);
    caixa(x, y, largura, altura);
    BprImprimeTexto(legenda, x + 1, y + 1);
    return x + largura;
}

void Pagina::BprImprimeCampo(const QString &legenda, const QString &valor, double largura)
{
    // A cursor left of the margin is pulled in before the default width is computed from it.
    if (cursorX < margemEsquerda)
        cursorX = margemEsquerda;
    if (largura <= 0)
        largura = margemDireita - cursorX;
    const double y0 = cursorY;
    // The caption leaves cursorX at x + 1 and cursorY one caption line down. The value therefore
    // starts 2 mm in, on that line, and is cut to largura − 3, which keeps 1 mm clear at the right
    // edge.
    const double direita = BprImprimeRotulo(cursorX, cursorY, largura, 6, legenda);
    fonte(FonteValor, tamanhoFonte);
    BprImprimeTexto(BprAjustaTexto(valor, largura - 3), cursorX + 1, 0);
    cursorX = direita;
    cursorY = y0;
    // Halves round to the even integer, as the layouts were measured.
    if (std::nearbyint(direita) + 1 >= margemDireita) {
        // With margemDireita 192, a cell ending at 191.5 rounds to 192 and wraps. One ending at
        // 190.5 rounds to 190, and the row goes on at the box's top.
        cursorX = margemEsquerda;
        cursorY = y0 + 6;
    }
}

void Pagina::imagem(const QImage &img, double x, double y, double largura, double altura)
{
    // The picture is stretched to fill the rectangle, whatever its own aspect ratio.
    m_p.drawImage(QRectF(px(x), px(y), px(largura), px(altura)), img);
}

void Pagina::BprImprimeLogotipo(bool compacto)
{
    // The cursor returns to the logo's top so that later header items share its row, while cursorX
    // moves past the number.
    const double y0 = cursorY;
    fonte(FonteTitulo, compacto ? 8 : 12, true);
    const double largura = compacto ? 20 : 35;
    const double altura = compacto ? 4 : 6;
    imagem(imagemLogotipo(), cursorX, cursorY, largura, altura);
    // The number's ink ends level with the logo's foot, clear of the rule
    // that follows the header.
    const QString numero = QStringLiteral("|907-5|");
    const double x = cursorX + largura + 3;
    const QFontMetricsF m(m_fonte, m_p.device());
    // The text's top is set so that its lowest ink lands on the logo's foot: the foot minus the
    // ascent and minus the tight box's depth below the baseline.
    BprImprimeTexto(numero, x, cursorY + altura - mm(m.ascent() + m.tightBoundingRect(numero).bottom()));
    cursorX = x + larguraTexto(numero);
    cursorY = y0;
}

void Pagina::BprDesenhaCodigoBarras(const QString &codigo)
{
    // Interleaved 2 of 5 encodes digits in pairs, one digit in the bars and one in the spaces, so
    // an odd count cannot be drawn.
    if (codigo.size() % 2 != 0)
        throw Erro(0, QStringLiteral("O código de barras \"%1\" não tem um número par de dígitos.").arg(codigo));
    // Checking every character first keeps the Padroes index within 0 to 9.
    for (QChar c : codigo) {
        if (c < u'0' || c > u'9')
            throw Erro(0, QStringLiteral("O código de barras \"%1\" não é numérico.").arg(codigo));
    }
    double x = cursorX;
    // Elements alternate bar, space, bar, starting with a bar; only bars are filled, while spaces
    // just advance x.
    bool barra = true;
    auto elemento = [&](bool largo) {
        const double largura = (largo ? Largo : Estreito) + Acrescimo;
        if (barra)
            m_p.fillRect(QRectF(px(x), px(cursorY), px(largura), px(AlturaBarras)), Qt::black);
        x += largura;
        barra = !barra;
    };
    // The start pattern: four narrow elements, bar, space, bar, space, 1.368 mm in all.
    for (int i = 0; i < 4; ++i)
        elemento(false);
    for (qsizetype i = 0; i + 1 < codigo.size(); i += 2) {
        const auto &primeiro = Padroes[codigo[i].unicode() - u'0'];
        const auto &segundo = Padroes[codigo[i + 1].unicode() - u'0'];
        // The pair's digits interleave element by element: the first digit's k-th element is a
        // bar, and the second digit's k-th is the space after it.
        for (int k = 0; k < 5; ++k) {
            elemento(primeiro[k]);
            elemento(segundo[k]);
        }
    }
    // The stop pattern: a wide bar, a narrow space and a narrow bar, then a narrow space that only
    // moves x.
    elemento(true);
    elemento(false);
    elemento(false);
    elemento(false);
    // cursorX ends after that trailing space, while cursorY stays at the top of the bars.
    cursorX = x;
}

} // namespace fx::impressao
