/*
 * Draws every picture at run time with QPainter into ARGB images, all built from one mark routine.
 * The two logos are drawn on transparent backgrounds at fixed sizes. The two back-side images
 * share one layout and differ only in the gradient's start colour, the text colour and the
 * caption.
 */
#include "shell/imagens.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace fx::Imagens {
namespace {

const QColor AzulQuorvela(0x0B, 0x3D, 0x6E);
const QColor OuroQuorvela(0xE8, 0xA8, 0x1E);

// The bank's mark: a gold disc with a blue "Q", then the name.
void desenharMarca(QPainter &p, const QRectF &area, const QColor &texto)
{
    // The disc is a square as tall as the area. For logoBanco's 60-pixel-high area, the name
    // starts 1.15 × 60 = 69 pixels from the area's left edge.
    const qreal lado = area.height();
    const QRectF disco(area.left(), area.top(), lado, lado);
    p.setPen(Qt::NoPen);
    p.setBrush(OuroQuorvela);
    // The disc is inset by 5% of the height on each side, so it stays inside its square with a
    // margin.
    p.drawEllipse(disco.adjusted(lado * 0.05, lado * 0.05, -lado * 0.05, -lado * 0.05));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(int(lado * 0.62));
    p.setFont(f);
    p.setPen(AzulQuorvela);
    p.drawText(disco, Qt::AlignCenter, QStringLiteral("Q"));
    f.setPixelSize(int(lado * 0.55));
    p.setFont(f);
    p.setPen(texto);
    p.drawText(QRectF(area.left() + lado * 1.15, area.top(), area.width() - lado * 1.15, lado), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("QUORVELA"));
}

QImage nova(int largura, int altura, const QColor &fundo)
{
    QImage img(largura, altura, QImage::Format_ARGB32_Premultiplied);
    // The format has an alpha channel, so the Qt::transparent fills of the logos stay transparent.
    img.fill(fundo);
    return img;
}

QImage verso(const QString &texto, bool superior)
{
    // The white fill is covered at once by the gradient, which fades to white at the right edge.
    QImage img = nova(760, 168, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 760, 0);
    g.setColorAt(0, superior ? AzulQuorvela : OuroQuorvela.lighter(130));
    g.setColorAt(1, Qt::white);
    p.fillRect(img.rect(), g);
    desenharMarca(p, QRectF(24, 24, 420, 56), superior ? Qt::white : AzulQuorvela);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(superior ? Qt::white : AzulQuorvela);
    p.drawText(QRect(24, 100, 712, 48), Qt::AlignLeft | Qt::AlignVCenter, texto);
    return img;
}

} // namespace

QImage logoRelatorio()
{
    QImage img = nova(120, 36, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    desenharMarca(p, QRectF(2, 4, 116, 28), AzulQuorvela);
    return img;
}

QImage logoBanco()
{
    QImage img = nova(420, 72, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    desenharMarca(p, QRectF(6, 6, 408, 60), AzulQuorvela);
    return img;
}

QImage versoSuperior() { return verso(QStringLiteral("Pague seus boletos em dia. Consulte o seu gerente Quorvela."), true); }

QImage versoInferior() { return verso(QStringLiteral("Quorvela - soluções de cobrança para a sua empresa."), false); }

} // namespace fx::Imagens
