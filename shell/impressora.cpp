/*
 * Wraps a platform print job and one QPainter in a page-printer model that keeps its position in
 * twips and converts to device pixels at each draw. The job starts lazily: each drawing or
 * measuring call runs iniciar(), which opens the job and begins the painter. Orientation and
 * m_paraArquivo must therefore be set before the first such call, and later orientation changes
 * wait for NewPage. Values passed in and returned are in millimetres or twips according to
 * m_escala, while m_x and m_y hold twips. EndDoc finishes the job, KillDoc withdraws it, and the
 * destructor calls KillDoc.
 */
#include "shell/impressora.h"

#include "core/erro.h"
#include "platform/plataforma.h"
#include "shell/twips.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPen>

#include <algorithm>

namespace fx {
namespace {

// Lines are as wide as the dots of the printers the reports were drawn for.
constexpr double PontosPorPolegadaLinha = 600.0;

// Maps the line style used by Line. The trailing return only covers a value outside the enum.
Qt::PenStyle estiloCaneta(EstiloLinha e)
{
    switch (e) {
    case EstiloLinha::Solido:
        return Qt::SolidLine;
    case EstiloLinha::Tracejado:
        return Qt::DashLine;
    case EstiloLinha::Pontilhado:
        return Qt::DotLine;
    case EstiloLinha::TracoPonto:
        return Qt::DashDotLine;
    case EstiloLinha::TracoPontoPonto:
        return Qt::DashDotDotLine;
    case EstiloLinha::Invisivel:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

} // namespace

QString Impressora::textoErroImpressora() { return QStringLiteral("Erro de impressora."); }

Impressora::Impressora(const QString &nomeDocumento)
    : m_nomeDocumento(nomeDocumento)
    , m_fonte(QStringLiteral("Arial"))
{
    m_fonte.setPointSizeF(10);
}

// Errors from KillDoc are swallowed here, because an exception escaping a destructor would end the
// program.
Impressora::~Impressora()
{
    try {
        KillDoc();
    } catch (...) { }
}

void Impressora::definirPaisagem(bool paisagem) { m_paisagem = paisagem; }

void Impressora::iniciar()
{
    // A running job is kept, so the calls that begin with iniciar() cost nothing after the first
    // one.
    if (m_trabalho)
        return;
    plataforma::OpcoesImpressao o;
    o.nomeDocumento = m_nomeDocumento.isEmpty() ? plataforma::TituloAplicacao : m_nomeDocumento;
    o.paisagem = m_paisagem;
    o.forcarPdf = m_paraArquivo;
    std::unique_ptr<plataforma::TrabalhoImpressao> trabalho = plataforma::iniciarImpressao(o);
    if (!trabalho)
        throw Erro(ErroImpressora, textoErroImpressora());
    QPagedPaintDevice *d = trabalho->dispositivo();
    // If the painter cannot start on the device, the job is aborted before throwing. m_trabalho is
    // set only after both steps succeed.
    if (!d || !m_pintor.begin(d)) {
        trabalho->abortar();
        throw Erro(ErroImpressora, textoErroImpressora());
    }
    m_trabalho = std::move(trabalho);
    // Records the orientation the job was opened with, which NewPage compares against.
    m_paisagemAplicada = m_paisagem;
    m_pagina = 1;
}

double Impressora::paraTwips(double unidades) const
{
    return m_escala == EscalaImpressao::Milimetros ? twips::deMilimetros(unidades) : unidades;
}

double Impressora::deTwips(double t) const { return m_escala == EscalaImpressao::Milimetros ? twips::paraMilimetros(t) : t; }

double Impressora::pontosPorTwip()
{
    iniciar();
    // Only the vertical dpi is read, and the same factor serves both axes.
    return m_trabalho->dispositivo()->logicalDpiY() / twips::PorPolegada;
}

double Impressora::paraPontos(double unidades) { return paraTwips(unidades) * pontosPorTwip(); }

QPainter &Impressora::pintor()
{
    iniciar();
    return m_pintor;
}

void Impressora::aplicarFonte()
{
    iniciar();
    // The font is set only when it differs, because m_fonte can change between calls.
    if (m_pintor.font() != m_fonte)
        m_pintor.setFont(m_fonte);
}

double Impressora::alturaLinhaTwips()
{
    aplicarFonte();
    return QFontMetricsF(m_pintor.font(), m_trabalho->dispositivo()).height() / pontosPorTwip();
}

double Impressora::CurrentX() const { return deTwips(m_x); }

double Impressora::CurrentY() const { return deTwips(m_y); }

void Impressora::definirCurrentX(double x) { m_x = paraTwips(x); }

void Impressora::definirCurrentY(double y) { m_y = paraTwips(y); }

double Impressora::ScaleWidth()
{
    iniciar();
    return deTwips(m_trabalho->dispositivo()->width() / pontosPorTwip());
}

double Impressora::ScaleHeight()
{
    iniciar();
    return deTwips(m_trabalho->dispositivo()->height() / pontosPorTwip());
}

double Impressora::TextHeight(const QString &texto)
{
    // Lines are counted as newlines plus one, so an empty text still measures one line, and "a\nb"
    // measures two line heights.
    const qsizetype linhas = std::max<qsizetype>(1, texto.count(u'\n') + 1);
    return deTwips(alturaLinhaTwips() * double(linhas));
}

double Impressora::TextWidth(const QString &texto)
{
    aplicarFonte();
    const QFontMetricsF fm(m_pintor.font(), m_trabalho->dispositivo());
    double maior = 0;
    // The width is that of the longest line, not the sum of all lines.
    for (const QString &linha : texto.split(u'\n'))
        maior = std::max(maior, fm.horizontalAdvance(linha));
    return deTwips(maior / pontosPorTwip());
}

void Impressora::quebrarSeNaoCouber()
{
    const double altura = alturaLinhaTwips();
    // This is the page height in twips. The 0.5-twip allowance below keeps a line that exactly
    // fits from being pushed to a new page by rounding.
    const double pagina = m_trabalho->dispositivo()->height() / pontosPorTwip();
    // Only a page that already holds something: a line taller than the page
    // is printed where it is.
    if (m_y > 0 && m_y + altura > pagina + 0.5)
        NewPage();
}

void Impressora::desenharTexto(const QString &texto)
{
    aplicarFonte();
    const double ppt = pontosPorTwip();
    const QFontMetricsF fm(m_pintor.font(), m_trabalho->dispositivo());
    m_pintor.setPen(m_corTexto);
    // The print position is the top of the line; the text sits on its baseline.
    m_pintor.drawText(QPointF(m_x * ppt, m_y * ppt + fm.ascent()), texto);
    // Advancing m_x lets the next PrintContinua or Print continue on the same line.
    m_x += fm.horizontalAdvance(texto) / ppt;
}

void Impressora::Print(const QString &texto)
{
    iniciar();
    quebrarSeNaoCouber();
    // The height is read after any page break, and NewPage has reset m_y to 0, so the advance
    // below is one line from the top of the new page.
    const double altura = alturaLinhaTwips();
    if (!texto.isEmpty())
        desenharTexto(texto);
    // Print ends the line, moving back to the left edge and one line down. This happens even for
    // an empty text, which prints a blank line.
    m_x = 0;
    m_y += altura;
}

// Unlike Print, this leaves the position after the text, so the next output continues on the same
// line.
void Impressora::PrintContinua(const QString &texto)
{
    iniciar();
    quebrarSeNaoCouber();
    if (!texto.isEmpty())
        desenharTexto(texto);
}

void Impressora::Tab(int coluna)
{
    aplicarFonte();
    const QFontMetricsF fm(m_pintor.font(), m_trabalho->dispositivo());
    // A column is the width of "0" in the current font. Column 1 is the left edge and values below
    // 1 count as 1, so with a 100-twip "0", Tab(5) moves to 400 twips.
    const double larguraColuna = fm.horizontalAdvance(QLatin1Char('0')) / pontosPorTwip();
    const double alvo = double(std::max(coluna, 1) - 1) * larguraColuna;
    // If the position is already past the column, the output drops one line and stays at that
    // column. The 0.01 tolerance avoids a line break caused by rounding.
    if (m_x > alvo + 0.01)
        m_y += alturaLinhaTwips();
    m_x = alvo;
}

void Impressora::PaintPicture(const QImage &imagem, double x, double y)
{
    if (imagem.isNull())
        return;
    const double dpmX = imagem.dotsPerMeterX();
    const double dpmY = imagem.dotsPerMeterY();
    // An image with no stored resolution is taken at twips::DpiTela. Dots per metre times 0.0254
    // gives dots per inch, so 3780 dpm is about 96 dpi.
    const double dpiX = dpmX > 0 ? dpmX * 0.0254 : twips::DpiTela;
    const double dpiY = dpmY > 0 ? dpmY * 0.0254 : twips::DpiTela;
    const double larguraTwips = twips::dePixels(imagem.width(), dpiX);
    const double alturaTwips = twips::dePixels(imagem.height(), dpiY);
    PaintPicture(imagem, x, y, deTwips(larguraTwips), deTwips(alturaTwips));
}

void Impressora::PaintPicture(const QImage &imagem, double x, double y, double largura, double altura)
{
    iniciar();
    // iniciar() runs before the null check, so even a null image opens the job.
    if (imagem.isNull())
        return;
    const double ppt = pontosPorTwip();
    const QRectF alvo(paraTwips(x) * ppt, paraTwips(y) * ppt, paraTwips(largura) * ppt, paraTwips(altura) * ppt);
    m_pintor.save();
    m_pintor.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_pintor.drawImage(alvo, imagem);
    m_pintor.restore();
}

void Impressora::Line(double x1, double y1, double x2, double y2, const QColor &cor, FormaLinha forma)
{
    iniciar();
    const double ppt = pontosPorTwip();
    const QPointF a(paraTwips(x1) * ppt, paraTwips(y1) * ppt);
    const QPointF b(paraTwips(x2) * ppt, paraTwips(y2) * ppt);
    const double dpi = m_trabalho->dispositivo()->logicalDpiY();
    m_pintor.save();
    // m_larguraLinha counts dots of a 600-dpi printer and is scaled to this device, so a width of
    // 3 on a 300-dpi device gives 1.5 pixels.
    QPen caneta(cor, m_larguraLinha * dpi / PontosPorPolegadaLinha);
    caneta.setStyle(estiloCaneta(m_estiloLinha));
    m_pintor.setPen(caneta);
    m_pintor.setBrush(Qt::NoBrush);
    switch (forma) {
    case FormaLinha::Linha:
        m_pintor.drawLine(a, b);
        break;
    case FormaLinha::Caixa:
        m_pintor.drawRect(QRectF(a, b).normalized());
        break;
    case FormaLinha::CaixaCheia:
        // A filled box uses the line colour and ignores the pen style.
        m_pintor.fillRect(QRectF(a, b).normalized(), cor);
        break;
    }
    m_pintor.restore();
    // The position moves to the end point, stored in twips.
    m_x = paraTwips(x2);
    m_y = paraTwips(y2);
}

void Impressora::NewPage()
{
    iniciar();
    // An orientation change requested since the last page applies to the page about to start, not
    // to the current one.
    if (m_paisagem != m_paisagemAplicada) {
        m_trabalho->dispositivo()->setPageOrientation(m_paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
        m_paisagemAplicada = m_paisagem;
    }
    // A failed page turn throws and leaves the page count and the position unchanged.
    if (!m_trabalho->novaPagina())
        throw Erro(ErroImpressora, textoErroImpressora());
    ++m_pagina;
    m_x = 0;
    m_y = 0;
}

void Impressora::EndDoc()
{
    m_x = 0;
    m_y = 0;
    m_pagina = 1;
    if (!m_trabalho)
        return;
    // The job is moved out first, so m_trabalho is empty even if terminar fails. The next drawing
    // call then starts a new job.
    std::unique_ptr<plataforma::TrabalhoImpressao> trabalho = std::move(m_trabalho);
    if (m_pintor.isActive())
        m_pintor.end();
    if (!trabalho->terminar())
        throw Erro(ErroImpressora, textoErroImpressora());
}

void Impressora::KillDoc()
{
    m_x = 0;
    m_y = 0;
    m_pagina = 1;
    if (!m_trabalho)
        return;
    std::unique_ptr<plataforma::TrabalhoImpressao> trabalho = std::move(m_trabalho);
    // The job withdraws itself (and closes our painter) before anything is sent.
    trabalho->abortar();
    if (m_pintor.isActive())
        m_pintor.end();
}

// Returns an empty string when no job is running, which includes the time after EndDoc or KillDoc.
QString Impressora::destino() const { return m_trabalho ? m_trabalho->destino() : QString(); }

} // namespace fx
