#pragma once

// The sign that a main program is using a database, for the upgrade tool.
//
// An idle SQLite connection holds no lock on the database file, so the file
// alone cannot tell whether a main program has it open. Each main program
// therefore holds, for its whole run, a shared lock on a small file beside
// the database (the database's name + ".uso"); the upgrade tool takes the
// same lock exclusively, which it gets only while no main program runs on
// that database, and keeps it while it swaps the files, so that no main
// program opens the database in the meantime. A main program's restore
// makes its own shared lock exclusive for the time it writes
// (tornarExclusiva), which it gets only while no other program uses the
// database, and shares it again after (tornarCompartilhada).
//
// The locks are the system's advisory file locks (flock): they go when the
// process ends, however it ends, and never touch the locks SQLite takes on
// the database file itself. The lock file stays in the folder; removing it
// could let two programs lock two different files of the same name. It is
// never reached through a symbolic link (a link in its place is refused),
// and only a lock file the program makes gets its mode set (0660); one that
// was there keeps its own.
//
//   fx::TravaUso trava(caminhoBanco);
//   switch (trava.obter(fx::TravaUso::Modo::Exclusivo)) { ... }

#include "core/arquivos/descritores.h"

#include <QString>

namespace fx {

class TravaUso {
public:
    enum class Modo { Compartilhado, Exclusivo };
    enum class Resultado {
        Obtida, // held until liberar() or the object goes
        EmUso,  // another program holds it in a mode that excludes this one
        Falhou, // the lock file could not be opened or locked: erro() says why
    };

    explicit TravaUso(const QString &caminhoBanco);
    TravaUso(const TravaUso &) = delete;
    TravaUso &operator=(const TravaUso &) = delete;

    // Tries once, without waiting. A lock already held is given up first.
    Resultado obter(Modo modo);
    void liberar();
    bool obtida() const { return m_fd.aberto(); }
    Modo modo() const { return m_modo; }

    // The lock held, made exclusive, without waiting: Obtida when no other
    // program holds it (at once when it is exclusive already), EmUso when
    // another does. Whatever the answer, the lock is held after it: the
    // system gives a shared lock up when it refuses to make it exclusive,
    // and it is taken back at once (waiting, should another program have
    // taken it exclusively in that instant, until that program shares it or
    // ends). Falhou when no lock is held.
    Resultado tornarExclusiva();
    // An exclusive lock made shared again; nothing when none is held.
    void tornarCompartilhada();
    QString erro() const { return m_erro; }
    // The system's error number of the last failure (0 after a success).
    int erroSistema() const { return m_erroSistema; }
    QString arquivo() const { return m_arquivo; }

    // The lock file of a database: beside it, its name + ".uso".
    static QString arquivoDe(const QString &caminhoBanco);

private:
    void retomarCompartilhada();

    QString m_arquivo;
    QString m_erro;
    int m_erroSistema = 0;
    arquivos::Descritor m_fd; // the only descriptor of the locked file: closing it gives the lock up
    Modo m_modo = Modo::Compartilhado;
};

} // namespace fx
