#pragma once

// Calls of the system that more than one of the program's files need: the
// text files (arquivotexto.h), the remittance file and the lock files beside
// the database. They tell nothing themselves: a failure comes back as its
// errno, for the caller to tell in its own words (errossistema.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace fx::arquivos {

// Writes every byte to `fd`, through short writes and interruptions; the
// errno of the failure, or 0.
int escreverTudo(int fd, QByteArrayView bytes);

// Brings the folder's entries to the disk (a rename or a new file in it);
// the errno of the failure, or 0. A file system that cannot sync a folder
// (EINVAL) is no failure.
int sincronizarPasta(const QString &pasta);

// Opens a lock file for reading and writing, never through a symbolic link
// (a link in its place is refused, ELOOP): the file of that name and no
// other. With `criar` a missing file is made, with read and write for the
// group (0660) whatever the umask, and one removed between the check and
// the opening is made again; a file that was there keeps its mode. The
// descriptor, or -1 with errno set.
int abrirArquivoDeTrava(const QByteArray &caminho, bool criar);

} // namespace fx::arquivos
