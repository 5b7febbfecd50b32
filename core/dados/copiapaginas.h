#pragma once

// A page-by-page copy of an open database into another file, the way the
// backup takes a consistent picture of a database in use: the engine's own
// online copy, with the source's lock wait.

#include "core/erro.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace fx {
class Conexao;
}

namespace fx::dados {

// Why a copy stopped: the engine's extended result code and, when the
// system gave one, its error number (errno) behind it (for a file the copy
// could not open, the one its opening for writing met).
struct FalhaCopia {
    int codigo = 0;
    int erroSistema = 0;
    // A file of the copy (the copy or its journal) refused for what is in
    // its place, a FIFO, a device or a folder: the sentence that names it
    // and says what it is.
    QString recusa;
};

// Copies every page of `origem` into the existing file `arquivo` (empty, or
// a database the copy replaces), which is closed again when the copy ends.
// With aMeio, half the pages are copied first, then aMeio runs, then the rest
// (a test's way to change the source in the middle). A failure raises what
// erroDaFalha makes of it.
void copiarPaginas(Conexao &origem, const QByteArray &arquivo, const std::function<void()> &aMeio,
                   const std::function<Erro(const FalhaCopia &)> &erroDaFalha);

} // namespace fx::dados
