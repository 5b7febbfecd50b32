/*
 * Paints the MDI area's background into a pixmap the size of its viewport and gives it to the area
 * as its brush. The constructor installs the painter as an event filter on the viewport and paints
 * once. After that, each resize or palette change repaints, so the gradient and the mark follow
 * the window.
 */
#include "shell/fundo.h"

#include "platform/plataforma.h"
#include "shell/imagens.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace fx {

PintorFundo::PintorFundo(QMdiArea *area)
    : QObject(area)
    , m_area(area)
{
    setObjectName(QStringLiteral("PintorFundo"));
    m_area->viewport()->installEventFilter(this);
    pintar();
}

void PintorFundo::pintar()
{
    // expandedTo keeps the pixmap at least 1 x 1, because the viewport can report an empty size.
    const QSize tamanho = m_area->viewport()->size().expandedTo(QSize(1, 1));
    QPixmap fundo(tamanho);
    const QPalette paleta = m_area->palette();
    QPainter p(&fundo);
    QLinearGradient g(0, 0, 0, tamanho.height());
    g.setColorAt(0, paleta.color(QPalette::Window).lighter(108));
    g.setColorAt(1, paleta.color(QPalette::Mid));
    p.fillRect(fundo.rect(), g);

    // The mark and the name in the lower right corner, faded into the background.
    const QImage logo = Imagens::logoBanco();
    // The logo is never enlarged and is at most a third of the viewport width. A 120-pixel-wide
    // viewport gives 40, which fails the test below, so neither mark nor name is drawn.
    const int largura = qMin(logo.width(), tamanho.width() / 3);
    if (largura > 40) {
        const QImage reduzido = logo.scaledToWidth(largura, Qt::SmoothTransformation);
        p.setOpacity(0.35);
        p.drawImage(QPoint(tamanho.width() - reduzido.width() - 24, tamanho.height() - reduzido.height() - 48), reduzido);
        p.setOpacity(0.5);
        QFont f = m_area->font();
        f.setPointSizeF(f.pointSizeF() * 1.6);
        f.setBold(true);
        p.setFont(f);
        p.setPen(paleta.color(QPalette::WindowText));
        p.drawText(QRect(0, tamanho.height() - 44, tamanho.width() - 24, 36), Qt::AlignRight | Qt::AlignVCenter,
                   plataforma::TituloAplicacao);
    }
    p.end();
    m_area->setBackground(QBrush(fundo));
}

bool PintorFundo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Resize || evento->type() == QEvent::PaletteChange)
        pintar();
    // The event is passed on, so the viewport still handles the resize itself.
    return QObject::eventFilter(objeto, evento);
}

} // namespace fx
