/*
 * Opens a second connection to the test's database and starts a transaction there that holds a
 * SQLite lock. Meanwhile gCnnBanco's wait is shortened so that blocked statements fail quickly.
 * liberar rolls back, closes that connection and restores the previous wait.
 */
#include "tests/support/bloqueio.h"

#include <sqlite3.h>

#include <stdexcept>

namespace fx::teste {

BancoBloqueado::BancoBloqueado(const QString &caminhoBanco, Bloqueio bloqueio, int esperaMs)
    : m_outra(QStringLiteral("outraEstacao"))
    , m_esperaAnterior(gCnnBanco.tempoEspera())
{
    m_outra.abrir(caminhoBanco);
    // EXCLUSIVE shuts readers out as well; IMMEDIATE, as the program's own
    // writes take it, only other writers.
    const char *comando = bloqueio == Bloqueio::Tudo ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
    // On failure it throws before m_preso is set and before the wait changes.
    if (sqlite3_exec(m_outra.handle(), comando, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("BancoBloqueado: a trava exclusiva não foi obtida");
    m_preso = true;
    gCnnBanco.definirTempoEspera(esperaMs);
}

BancoBloqueado::~BancoBloqueado() { liberar(); }

void BancoBloqueado::liberar()
{
    // m_preso lets an early liberar and the destructor release only once.
    if (!m_preso)
        return;
    m_preso = false;
    sqlite3_exec(m_outra.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_outra.fechar();
    gCnnBanco.definirTempoEspera(m_esperaAnterior);
}

} // namespace fx::teste
