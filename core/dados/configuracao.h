#pragma once

#include <QString>

namespace fx::Configuracao {

// fxconfig.INI in the data folder: one line, the full path of the database.
QString arquivo();

// The database path from the first line of fxconfig.INI, trimmed; empty
// when the file is missing or blank. A file that is there and cannot be
// read (a link, a FIFO or a device in its place, one past the bound of the
// program's files, one without permission) raises fx::Erro naming it.
QString caminhoBanco();

// Writes fxconfig.INI as its one line (Windows-1252, CR LF).
void gravarCaminhoBanco(const QString &caminho);

// Opens gCnnBanco on the database fxconfig.INI names, with the lock wait of
// fxopcoes.ini. Raises fx::Erro whose text names the INI file when it gives
// no path or cannot be read, or names fxopcoes.ini when that is there and
// cannot be read, and the connection's own error when the database cannot
// be opened.
void abrirBanco();

} // namespace fx::Configuracao
