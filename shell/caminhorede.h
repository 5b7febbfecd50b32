#pragma once

#include <QStringList>

namespace fx {

// Whether the command line asks for the network-path menu: "-r" or "-R"
// anywhere in it.
bool pedeCaminhoRede(const QStringList &argumentos);

// Lets the user choose the database file (on a network folder, say) and
// writes its full path as the one line of fxconfig.INI; the new path is used
// from the next start. False when the user cancelled. A file that cannot be
// written raises fx::Erro.
bool BprDefineCaminhoRede();

} // namespace fx
