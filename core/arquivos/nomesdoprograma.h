#pragma once

// The names the program gives its own files in a folder where it writes
// remittance files: the folder's id (identidadepasta.h), the lock file of
// its turn of namings (nomeacao.h), and the temporary names its files are
// written under. A file the user chose under one of them would take the
// place of one of the program's, or be taken for one: such a name is
// refused before anything is written.

#include <QString>

namespace fx::arquivos {

// Whether the file name `nome` (a name in its folder, not a path) is one the
// program gives its own files: ".fxpasta.id", ".fxnomes.vez", or a
// temporary name "<name>.XXXXXX.gravando" or "<name>.XXXXXX.novo" (XXXXXX:
// six letters or digits), which takes in the form of the version before,
// "<name>.<ten hexadecimal digits>.XXXXXX.gravando", and the id's own
// ".fxpasta.id.XXXXXX.novo". The case counts, as the program names them.
bool nomeDoPrograma(const QString &nome);

} // namespace fx::arquivos
