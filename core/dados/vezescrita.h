#pragma once

// The turn of the write transactions of the program's processes on one
// database file, so that a writer waiting for the lock gets it within the
// wait even while others write back to back.
//
// SQLite's lock on the file goes to whoever tries first: a process that
// commits and begins its next transaction at once finds the lock free
// before the waiting ones, asleep between their tries, try again, and a
// waiter can lose every try until its wait runs out. So the writers of one
// database also pass two advisory locks on a small file beside it (the
// database's name + ".vez"):
//   - the door (one waiter at a time waits for the turn),
//   - the turn (held from before BEGIN IMMEDIATE to after COMMIT or ROLLBACK).
// A writer takes the door, then the turn, and gives the door up. The waiter
// at the door is the only one trying for the turn, so a writer that has just
// committed cannot take the turn again while someone waits: it must pass the
// door like everyone else.
//
// The file is made only when two writers first meet; until then a writer
// begins at once (see Conexao). The locks are open file description locks:
// they go with the descriptor, so a process killed while holding one blocks
// nobody, and two connections of one process exclude each other as two
// processes do. When the file cannot be opened or locked, writers wait as
// SQLite alone makes them.
//
//   VezEscrita vez;
//   if (vez.abrir(caminhoBanco, true)) vez.esperar(QDeadlineTimer(5000));
//   ... BEGIN IMMEDIATE ... COMMIT ...
//   vez.liberar();

#include "core/arquivos/descritores.h"

#include <QDeadlineTimer>
#include <QString>

namespace fx::dados {

class VezEscrita {
public:
    VezEscrita() = default;
    VezEscrita(const VezEscrita &) = delete;
    VezEscrita &operator=(const VezEscrita &) = delete;

    // Opens the file of the database, making it when `criar` (read and write
    // for the group, as the use-lock file; a file that was there keeps its
    // mode). False when it is not there (and not to be made), is a symbolic
    // link, or cannot be opened for writing. True at once when already open.
    bool abrir(const QString &caminhoBanco, bool criar);
    bool aberta() const { return m_fd.aberto(); }
    // Gives up the turn and closes the file.
    void fechar() noexcept;

    // Waits for the turn until `limite`: true when it is held. False when
    // the wait ran out or the file could not be locked (then the file is
    // closed, and writers of this connection wait as SQLite makes them).
    bool esperar(const QDeadlineTimer &limite);
    // Gives up the turn; nothing when it is not held.
    void liberar() noexcept;
    bool naVez() const { return m_naVez; }

    // The file of a database: beside it, its name + ".vez".
    static QString arquivoDe(const QString &caminhoBanco);

private:
    enum class Tentativa { Obtida, Ocupada, Falhou };
    Tentativa tentarAte(long byte, const QDeadlineTimer &limite);
    bool travar(long byte, bool travar, int &erro) noexcept;

    arquivos::Descritor m_fd; // closing it gives its locks up
    bool m_naVez = false;
};

} // namespace fx::dados
