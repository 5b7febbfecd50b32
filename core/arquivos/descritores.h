#pragma once

// Calls of the system that more than one of the program's files need: the
// text files (arquivotexto.h) and the remittance file. They tell nothing themselves: a failure comes back as its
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

} // namespace fx::arquivos
