#pragma once

// The database made to fail, as it fails in real use: another workstation
// holds the file locked. While a BancoBloqueado lives, a second connection
// keeps a lock on the test's database and gCnnBanco waits only a moment:
//  - Bloqueio::Tudo, an exclusive lock: every statement on gCnnBanco, reads
//    too, fails with fx::dados::BancoOcupado (SQLite's own "database is
//    locked", which goes to the log, never to a box);
//  - Bloqueio::Escrita, another workstation in the middle of its own write:
//    reads go on, and every write (the transaction guard's BEGIN) fails so.
//
//   {
//       fx::teste::BancoBloqueado bloqueio(amb.caminhoBanco());
//       QTest::mouseClick(tela->CmdConf, Qt::LeftButton);   // the save fails
//   }                                                        // the lock is gone
//   QTest::mouseClick(tela->CmdConf, Qt::LeftButton);       // and it works again

#include "core/dados/conexao.h"

#include <QString>

namespace fx::teste {

class BancoBloqueado {
public:
    // The screens' boxes tell the cause under their message: the sentence
    // for a lock.
    static inline const QString TextoBloqueio = QStringLiteral(
        "O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes.");

    enum class Bloqueio { Tudo, Escrita };

    explicit BancoBloqueado(const QString &caminhoBanco, Bloqueio bloqueio = Bloqueio::Tudo, int esperaMs = 10);
    ~BancoBloqueado();
    BancoBloqueado(const BancoBloqueado &) = delete;
    BancoBloqueado &operator=(const BancoBloqueado &) = delete;

    // Lets the database go before the end of the object's life.
    void liberar();

private:
    Conexao m_outra;
    int m_esperaAnterior;
    bool m_preso = false;
};

} // namespace fx::teste
