#pragma once

// The temporary files of the program's delicate writes: a text file written
// anew (arquivotexto.h), the backup's copy and the remittance file. Each is
// made beside the file it becomes, under that file's name, a mark, six
// letters or digits and an ending ("modelo.fxt.a1B2c3.gravando",
// "fxdata.mdb.20240131154502.parcial-a1B2c3"), and it stays locked while its
// write runs. One that nobody holds locked is what a write killed before it
// ended (or whose file could not take its name) left behind: the sweep of a
// folder hands each such file of the text files to its caller, which
// removes it or leaves it. The remittance's are never swept: the database
// records each one, and its recovery goes by that record
// (remittance/gravadas.h), holding the file by the same lock. Nor are the
// backup's: a name of that form may be any file's, and a backup removes
// only the one it made itself (maintenance/backup.h).
//
// The lock is an open-file lock (F_OFD_SETLK) on the first byte of the file,
// and every holder and every sweep takes that one byte and no other. The
// database engine, which writes the backup's copy through a descriptor of
// its own, takes record locks only around 0x40000000 (its pending, reserved
// and shared bytes); an open-file lock on those bytes would refuse its
// locks, one on the first byte never meets them. A lock on the whole file
// (as earlier versions took on the remittance file) still excludes this
// one, and this one it.
//
// Two workstations that share a folder see each other's locks where the
// file system keeps them; where it keeps none, a file is written unlocked
// and no sweep ever removes anything (it removes only what it locked).

#include "core/arquivos/descritores.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace fx::arquivos {

// How the temporary files of one kind are named.
struct FormaTemporario {
    QByteArray marca; // between the file's name and the six characters
    QByteArray fim;   // after them; may be empty
};

// The name before "<marca>XXXXXX<fim>" when `nome` ends so (XXXXXX six
// letters or digits, as criarTemporario makes them); nullopt otherwise.
std::optional<QStringView> antesDoTemporario(QStringView nome, const FormaTemporario &forma);

// Puts a lock on the byte every holder and sweep of temporary files locks,
// without waiting: shared (F_RDLCK, the descriptor open for reading) or
// exclusive (F_WRLCK, open for writing). It belongs to the open file, lasts
// while the descriptor is open and ends with the process. 0, or the errno:
// EAGAIN or EACCES when another holds a lock that excludes it, another
// number where the file system keeps no such locks.
int travarTemporario(int fd, short tipo);

// The refusal of travarTemporario because another open
// file holds the lock; any other refusal says the file system keeps none.
bool travadoPorOutro(int erro);

// For tests only (the program never sets it): a call that answers in place
// of travarTemporario's lock (0 or the errno), as a file system that keeps
// no such locks answers ENOLCK; an empty one: the system's lock again.
void definirTravaDeTeste(std::function<int(int fd, short tipo)> trava);

// Makes `<destino><marca>XXXXXX<fim>` beside `destino`, open for reading
// and writing, with mode 0660 whatever the umask, closed on exec, and locks
// it before anyone may take it for a leftover: a sweep that got to it first
// (and holds it, or has removed or named it) makes this take another name,
// for the new file is the writer's only once it is locked and still under
// its name. The descriptor, with its path in `nome`, or none with errno
// set.
Descritor criarTemporario(const QByteArray &destino, const FormaTemporario &forma, QByteArray &nome);
// The same in the folder opened `pasta`, beside its name `destino`: `nome`
// gets the temporary file's name in that folder.
Descritor criarTemporario(const Pasta &pasta, const QByteArray &destino, const FormaTemporario &forma, QByteArray &nome);

// A file a sweep holds, for its caller to judge.
struct Sobra {
    QByteArray nome;        // its name in the folder
    QByteArray caminho;     // the folder and the name
    struct stat estado { }; // the file opened, as fstat tells
    int descritor = -1;     // the sweep's descriptor of it (read only), for the caller to read
};

// What becomes of a leftover.
enum class DestinoSobra {
    Remover, // removed while it is still held and under its name
    Deixar,  // left as it is (or as the caller made it: named elsewhere)
};

// Hands each file of `pasta` named `<prefixo><marca>XXXXXX<fim>`, in the
// order of their names, to `decidir`, which says what becomes of it: only regular files,
// never through a link, and only while this sweep holds each one under a
// shared lock and still finds it under its name, since a running write
// holds its own until it ends. Nothing is told: a file that cannot be
// opened or locked is passed over, to be met again by the next sweep. What
// `decidir` raises ends the sweep and reaches the caller, the file it was
// judging left as it was.
void varrerTemporarios(const QByteArray &pasta, const QByteArray &prefixo, const FormaTemporario &forma,
                       const std::function<DestinoSobra(const Sobra &)> &decidir);

} // namespace fx::arquivos
