#pragma once

// The program's layer over the engine's file layer: every connection made
// by the database layer reaches its files through it. It changes nothing of
// how a file is read or written; it looks at what is in a file's place
// before the engine opens it, and keeps what an opening met.
//
// A database file or its rollback journal (or any such file of a copy being
// made) that is no regular file is refused before the engine opens it: the
// engine would wait for ever on a FIFO without a writer (the check for a hot
// journal beside a database opens the journal for reading at every read
// transaction), read a device that never ends, or take a folder for a disk
// that fails. A symbolic link is left to the engine, which never follows one
// to a journal. The refusal is the engine's "cannot open" (SQLITE_CANTOPEN)
// and comes back at once.
//
// An opening for writing that the system refuses is followed by the engine
// with one for reading only, which opens an existing file (that cannot then
// be written) or fails as a file that does not exist: the cause of the first
// try is lost to the engine's own record. The layer keeps it.
//
//   rc = sqlite3_open_v2(...);            // after registrarCamadaDeArquivos()
//   if (const auto falha = fx::dados::tomarFalhaDeAbertura()) ... falha->erroSistema ...

#include <QString>

#include <optional>

#include <sys/types.h>

namespace fx::dados {

// What the last opening of a file of the engine met on this thread, when it
// failed or opened the file for reading only.
struct FalhaDeAbertura {
    QString arquivo;     // the file, as the engine names it (its full path)
    bool diario = false; // a rollback journal
    int erroSistema = 0; // the errno the opening for writing met, when that is what failed
    mode_t modo = 0;     // the type of what is in the file's place, when it was refused for being no regular file
};

// Registers the layer, once, as the engine's default for new connections.
// Calling it again also puts its watch on the engine's "open" system call
// back above anything that replaced it since (a test's failing disk), so
// that the failures made there are kept as a real disk's are.
void registrarCamadaDeArquivos();

// What the last opening that failed, or opened a file for reading only, met
// on this thread; forgotten once taken, and at the next opening.
std::optional<FalhaDeAbertura> tomarFalhaDeAbertura();

// The sentence for what was met: the kind of thing in the file's place
// ("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.") or the
// system's cause.
QString causaDaRecusa(const FalhaDeAbertura &falha);

} // namespace fx::dados
