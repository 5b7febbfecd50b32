/*
 * Begins a read transaction on a connection unless one is already open, and ends only the one it
 * began when the guard is destroyed.
 */
#include "core/dados/leitura.h"

#include "core/dados/conexao.h"
#include "core/dados/erros.h"

#include <sqlite3.h>

namespace fx {

LeituraEmTransacao::LeituraEmTransacao()
    : LeituraEmTransacao(gCnnBanco)
{
}

LeituraEmTransacao::LeituraEmTransacao(Conexao &conexao)
    : m_conexao(conexao)
{
    sqlite3 *db = m_conexao.handle();
    // A closed connection, or one already in a transaction, is joined without BEGIN; m_propria
    // stays false, so the destructor leaves that transaction alone.
    if (!db || m_conexao.transacaoAberta())
        return;
    const int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw dados::erroDoSqlite(db, rc);
    m_propria = true;
}

LeituraEmTransacao::~LeituraEmTransacao()
{
    if (!m_propria)
        return;
    sqlite3 *db = m_conexao.handle();
    // Closed (and so rolled back) in between: nothing is left to end.
    if (!db || sqlite3_get_autocommit(db) != 0)
        return;
    // If COMMIT fails, ROLLBACK ends the transaction; neither result is raised from the
    // destructor.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace fx
