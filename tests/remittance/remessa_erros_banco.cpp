// The remittance's prepared statements report a failure of the database as
// the rest of the program does: the same number and sentence for the same
// kind of failure, the engine's text beneath it and its code kept.

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "tests/support/ambiente.h"
#include "tests/support/danificado.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

namespace {

using fx::ComandoSql;
using fx::gCnnBanco;

TEST(ComandoSqlFalhas, CadaTipoDeFalhaComSeuNumeroEFrase)
{
    fx::teste::Ambiente amb;
    fx::Conexao outra(QStringLiteral("outra"));
    outra.abrir(amb.caminhoBanco());
    fx::Conexao danificada(QStringLiteral("danificada"));
    danificada.abrir(fx::teste::criarBancoDanificado(amb.pastaDados() + QStringLiteral("/danificado.mdb")));

    const struct {
        const char *caso;
        std::function<void()> executar;
        int numero;
        int primario;
        const char *texto; // the text the user reads
        const char *motor; // the start of the engine's own text, kept for the log
    } casos[] = {
        {"chave repetida",
         [] { ComandoSql(gCnnBanco, "INSERT INTO TBLOGIN (Cod_Usuario) VALUES (?)").executar({QStringLiteral("admin")}); },
         fx::Erro::FalhaProvedor, SQLITE_CONSTRAINT,
         "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.",
         "UNIQUE constraint failed: "},
        {"comando recusado", [] { ComandoSql(gCnnBanco, "SELECT nada FROM TBNADA"); }, fx::dados::ErroComando, SQLITE_ERROR,
         "O banco de dados recusou o comando.", "no such table: TBNADA"},
        {"bloqueado",
         [&] {
             ASSERT_EQ(sqlite3_exec(outra.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
             gCnnBanco.definirTempoEspera(0);
             ComandoSql p(gCnnBanco, "INSERT INTO TBEXPURGO VALUES (?)");
             p.executar({7});
         },
         fx::dados::BancoOcupado, SQLITE_BUSY,
         "O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes.", "database is locked"},
        {"danificado",
         [&] {
             ComandoSql p(danificada, "SELECT v FROM T ORDER BY k");
             while (p.proxima()) { }
         },
         fx::dados::BancoDanificado, SQLITE_CORRUPT, "O arquivo não é um banco de dados válido ou está danificado.",
         "database disk image is malformed"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            c.executar();
            ADD_FAILURE() << "sem falha";
        } catch (const fx::Erro &e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_EQ(e.codigoBanco() & 0xff, c.primario) << e.codigoBanco();
            EXPECT_EQ(e.descricao(), QString::fromUtf8(c.texto));
            EXPECT_TRUE(e.causa().startsWith(QString::fromUtf8(c.motor))) << e.causa().toStdString();
        }
        sqlite3_exec(outra.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Nothing was written.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBEXPURGO WHERE QTDE_DIAS = 7")).toLongLong(), 0);
}

} // namespace
