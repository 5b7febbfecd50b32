#pragma once

// Whether a screen shows every caption whole in the place it was given: each
// label, push button, option and check box, group frame title and list
// column header is measured with the font it is drawn in against the room
// its control leaves for text. Hidden controls that have their place are
// measured too, since a state of the screen may show them.

#include <QString>
#include <QStringList>

class QWidget;

namespace fx::teste {

// One line per caption that does not fit: the control, its text, the room
// it needs and the room it has, in pixels. Empty when everything fits.
QStringList textosCortados(const QWidget &tela);

} // namespace fx::teste
