// The list's streaming reads report a failure of the database as the rest of
// the program does: the same number and sentence for the same kind of
// failure, whatever extended code the engine gives, its text beneath.

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "tests/support/ambiente.h"
#include "tests/support/danificado.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

namespace {

using fx::gCnnBanco;
using fx::Linha;

// Each case must throw fx::Erro; the test checks its number, its primary engine code, the sentence
// the user reads and the start of the engine's text kept as the cause.
TEST(LeituraFalhas, CadaTipoDeFalhaComSeuNumeroEFrase)
{
    fx::teste::Ambiente amb;
    // A second connection to the same file, used only by the "bloqueado" case to hold an exclusive
    // lock against gCnnBanco.
    fx::Conexao outra(QStringLiteral("outra"));
    outra.abrir(amb.caminhoBanco());
    fx::Conexao danificada(QStringLiteral("danificada"));
    // Reading table T through this connection fails with SQLITE_CORRUPT.
    danificada.abrir(fx::teste::criarBancoDanificado(amb.pastaDados() + QStringLiteral("/danificado.mdb")));
    // Discards every row, since each case only needs the read to fail.
    const auto nada = [](const Linha &) {};

    const struct {
        const char *caso;
        std::function<void()> executar;
        int numero;
        // The primary result code, compared with the low byte of the extended code the error
        // carries.
        int primario;
        const char *texto; // the text the user reads
        const char *motor; // the start of the engine's own text, kept for the log
    } casos[] = {
        {"chave repetida",
         [&] { gCnnBanco.ler(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario) VALUES (?)"), {QStringLiteral("admin")}, nada); },
         fx::Erro::FalhaProvedor, SQLITE_CONSTRAINT,
         "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.",
         "UNIQUE constraint failed: "},
        {"comando recusado", [&] { gCnnBanco.ler(QStringLiteral("SELECT nada FROM TBNADA"), {}, nada); }, fx::dados::ErroComando,
         SQLITE_ERROR, "O banco de dados recusou o comando.", "no such table: TBNADA"},
        {"bloqueado",
         [&] {
             // The open exclusive transaction on the other connection makes the main connection's
             // read fail.
             ASSERT_EQ(sqlite3_exec(outra.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
             // With no busy wait the read reports SQLITE_BUSY at once instead of retrying.
             gCnnBanco.definirTempoEspera(0);
             gCnnBanco.ler(QStringLiteral("SELECT Cod_Usuario FROM TBLOGIN"), {}, nada);
         },
         fx::dados::BancoOcupado, SQLITE_BUSY,
         "O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes.", "database is locked"},
        {"danificado", [&] { danificada.ler(QStringLiteral("SELECT v FROM T ORDER BY k"), {}, nada); },
         fx::dados::BancoDanificado, SQLITE_CORRUPT, "O arquivo não é um banco de dados válido ou está danificado.",
         "database disk image is malformed"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            c.executar();
            // Reached only when the case threw nothing.
            ADD_FAILURE() << "sem falha";
        } catch (const fx::Erro &e) {
            EXPECT_EQ(e.numero(), c.numero);
            // The mask keeps the primary code, so a unique-constraint failure's extended code 2067
            // becomes 19, SQLITE_CONSTRAINT.
            EXPECT_EQ(e.codigoBanco() & 0xff, c.primario) << e.codigoBanco();
            EXPECT_EQ(e.descricao(), QString::fromUtf8(c.texto));
            EXPECT_TRUE(e.causa().startsWith(QString::fromUtf8(c.motor))) << e.causa().toStdString();
        }
        // Ends the lock after each case so the next ones can read; with no transaction open SQLite
        // returns an error, which is ignored.
        sqlite3_exec(outra.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

} // namespace
