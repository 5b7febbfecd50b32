#pragma once

// The database layer's own: a prepared statement of a connection's cache,
// shared by the connection (which finalizes it when it closes or lets it go)
// and the fx::ComandoSql that holds it for the moment. Not for other folders.

#include <QtGlobal>

#include <sqlite3.h>

namespace fx::dados {

struct Preparado {
    Preparado() = default;
    Preparado(const Preparado &) = delete;
    Preparado &operator=(const Preparado &) = delete;
    ~Preparado() { sqlite3_finalize(comando); }

    sqlite3_stmt *comando = nullptr; // null once the connection has closed
    bool emUso = false;              // held by an fx::ComandoSql
    quint64 ultimoUso = 0;           // the connection's count when it was last taken
};

} // namespace fx::dados
