#pragma once

#include <QString>

namespace fx {

// The program's version, shown in the main window's caption and in the about
// window. The build may pass FX_VERSAO; otherwise it is the release below,
// which follows the project's version.
#ifdef FX_VERSAO
inline const QString VersaoPrograma = QStringLiteral(FX_VERSAO);
#else
inline const QString VersaoPrograma = QStringLiteral("1.0.0");
#endif

} // namespace fx
