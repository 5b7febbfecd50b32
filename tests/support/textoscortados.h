#pragma once

// Whether a screen shows every caption whole in the place it was given: each
// label, push button, option and check box, group frame title and list
// column header is measured with the font it is drawn in against the room
// its control leaves for text. Hidden controls that have their place are
// measured too, since a state of the screen may show them. And whether the
// controls a screen shows keep clear of one another.

#include <QString>
#include <QStringList>

class QWidget;

namespace fx::teste {

// One line per caption that does not fit: the control, its text, the room
// it needs and the room it has, in pixels. Empty when everything fits.
QStringList textosCortados(const QWidget &tela);

// One line per pair of visible controls of the same parent that overlap,
// one drawn over the other: both controls and the rectangle they share, in
// pixels. Controls made of inner widgets (lists, combos, spin boxes, edit
// boxes, scroll areas, buttons) are taken whole; the insides of frames,
// group boxes, pages and scroll areas are compared among themselves. Empty
// when no two controls overlap.
QStringList controlesSobrepostos(const QWidget &tela);

} // namespace fx::teste
