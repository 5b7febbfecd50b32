#pragma once

#include <QString>

namespace fx::Configuracao {

// fxconfig.INI in the data folder: one line, the full path of the database.
QString arquivo();

// The database path from the first line of fxconfig.INI, trimmed; empty
// when the file is missing, unreadable or blank.
QString caminhoBanco();

// Writes fxconfig.INI as its one line (Windows-1252, CR LF).
void gravarCaminhoBanco(const QString &caminho);

// Opens gCnnBanco on the database fxconfig.INI names, with the lock wait of
// fxopcoes.ini. Raises fx::Erro whose text names the INI file when it gives
// no path, and the connection's own error when the file cannot be opened.
void abrirBanco();

} // namespace fx::Configuracao
