#pragma once

// Positions and sizes of the screens and reports are given in twips: 1440
// twips make an inch, so a screen pixel at 96 dots per inch is 15 twips.
// Every conversion of the program goes through here.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace fx::twips {

inline constexpr double PorPolegada = 1440.0;
inline constexpr double DpiTela = 96.0;
inline constexpr double PorPixelTela = PorPolegada / DpiTela; // 15
inline constexpr double PorMilimetro = PorPolegada / 25.4;
inline constexpr double PorPonto = 20.0; // a typographic point is 1/72 inch

// Twips to dots of a device of `dpi` dots per inch, and back. paraPixels
// rounds to the nearest dot (a half away from zero).
int paraPixels(double twips, double dpi = DpiTela);
double dePixels(double pixels, double dpi = DpiTela);
// The same without rounding, for painting on a printer's fine grid.
constexpr double paraPontosDispositivo(double twips, double dpi) { return twips * dpi / PorPolegada; }

constexpr double paraMilimetros(double twips) { return twips / PorMilimetro; }
constexpr double deMilimetros(double mm) { return mm * PorMilimetro; }

// A control's place and size as the screen was designed, in screen pixels.
QRect retangulo(int x, int y, int largura, int altura, double dpi = DpiTela);
QPoint ponto(int x, int y, double dpi = DpiTela);
QSize tamanho(int largura, int altura, double dpi = DpiTela);

} // namespace fx::twips
