#pragma once

#include <QString>
#include <QStringList>

namespace fx::Opcoes {

// Site settings that the program needs and no screen edits, kept in
// fxopcoes.ini in the data folder (Windows-1252, CR LF, keys without regard
// to case). A missing file or key gives the default, so a fresh data folder
// works without one:
//
//   [estacao]
//   prefixo_agencia_1=       three-letter prefixes of the computer names of
//   prefixo_agencia_2=       the bank's branch workstations; empty: none
//   [usuarios]
//   ADMIN=                   password hash (libsodium Argon2id string) of a
//   TREINA=                  built-in user; empty: that user cannot log in
//   SUPERV=
//   [banco]
//   tempo_espera=5000        milliseconds a statement waits for a lock

QString arquivo(); // <data folder>/fxopcoes.ini

// The settings below never fail: a file that is there and cannot be read (a
// link, a FIFO or a device in its place, one past the bound of the
// program's files, one without permission) gives the defaults, as a missing
// one. The start asks first whether the file can be read, and stops when it
// cannot: it must not run without the passwords and workstation prefixes
// the file was made to hold. This raises the fx::Erro that names the file
// and says why; a missing file is no failure.
void verificarArquivo();

// The configured branch prefixes, upper-cased, empty ones left out.
QStringList prefixosAgencia();

// The stored password hash of a built-in user; empty when none is set.
QString senhaUsuarioInterno(const QString &codigo);

inline constexpr int TempoEsperaPadrao = 5000;
// The lock wait of the database connection; the default for a missing,
// non-numeric or negative value.
int tempoEsperaBanco();

} // namespace fx::Opcoes
