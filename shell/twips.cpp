/*
 * Converts twips to device dots through paraPontosDispositivo, rounding each value on its own; the
 * rectangle, point and size helpers convert every coordinate separately.
 */
#include "shell/twips.h"

#include <cmath>

namespace fx::twips {

// Example: 100 twips at 96 dpi give 6.67 dots, and lround makes them 7.
int paraPixels(double twips, double dpi) { return int(std::lround(paraPontosDispositivo(twips, dpi))); }

double dePixels(double pixels, double dpi) { return pixels * PorPolegada / dpi; }

QRect retangulo(int x, int y, int largura, int altura, double dpi)
{
    return QRect(paraPixels(x, dpi), paraPixels(y, dpi), paraPixels(largura, dpi), paraPixels(altura, dpi));
}

QPoint ponto(int x, int y, double dpi) { return QPoint(paraPixels(x, dpi), paraPixels(y, dpi)); }

QSize tamanho(int largura, int altura, double dpi) { return QSize(paraPixels(largura, dpi), paraPixels(altura, dpi)); }

} // namespace fx::twips
