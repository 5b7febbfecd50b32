#pragma once

// The pictures the main window keeps for the other screens: the logo of the
// list reports (ImageList_logo's first image), the bank's logo that boletos
// print (auxPic) and the two back-side images (picverso1, picVerso2). They
// are drawn by the program, so nothing has to be shipped beside it.

#include <QImage>
#include <QPixmap>

namespace fx::Imagens {

// Logo of the list reports: painted at the top left of every page in its own
// size (120 x 36 pixels).
QImage logoRelatorio();
// The bank's logo of the boleto sections, 6:1 like the 35 x 6 mm box it is
// scaled into (420 x 72 pixels).
QImage logoBanco();
// The upper and lower back-side images, 190:42 like their areas on the mail
// back side (760 x 168 pixels).
QImage versoSuperior();
QImage versoInferior();

// The bank's logo for windows (splash, about).
inline QPixmap logoBancoPixmap() { return QPixmap::fromImage(logoBanco()); }

} // namespace fx::Imagens
