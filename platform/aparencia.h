#pragma once

// How the program looks and which language Qt's own texts speak, set once
// when the application starts: by fxmain and by the tests' main alike, so
// that what a test measures is what the user sees.
//
// The screens were laid out, in fixed positions and widths, for the Windows
// dialog fonts ("MS Sans Serif" and "Tahoma" at 8 points). Liberation Sans
// (Debian's fonts-liberation2) at 10 pixels has the same average character
// width, so the captions fit the widths they were given. Screens that ask
// for those fonts by name get it too.
//
// Qt's own dialogs and menus (the colour and printer dialogs, a text box's
// Desfazer/Recortar/Copiar/Colar) speak Portuguese through Qt's Brazilian
// translations (Debian's qt6-translations-l10n), and the default locale is
// Brazilian Portuguese whatever the machine's.

#include <QFont>
#include <QString>

class QApplication;

namespace fx::plataforma {

inline const QString FamiliaFonteTelas = QStringLiteral("Liberation Sans");
// 10 pixels at the 96 dots per inch the screens were laid out for.
inline constexpr double PontosFonteTelas = 7.5;

// The screens' font.
QFont fonteTelas();

// Sets the screens' font for the whole application and the names that stand
// for it, makes Brazilian Portuguese the default locale, installs Qt's
// Brazilian Portuguese translations and lets the heap keep the memory a long
// list frees for the next reading. Call it once,
// right after the QApplication is made and before any window. A missing
// font or translation is written to standard error and the program goes on
// (in Qt's default font or in English). Returns false in that case.
bool prepararAplicacao(QApplication &app);

} // namespace fx::plataforma
