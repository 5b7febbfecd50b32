// How a failure of the database engine reaches the program: its number, the
// sentence the user reads (Portuguese only), and the engine's extended
// result code and own text, kept apart for the log.

#include "core/dados/erros.h"
#include "platform/plataforma.h"
#include "tests/core/banco_apoio.h"

#include <QFile>

#include <sqlite3.h>

using fx::Conexao;
using fx::gCnnBanco;
namespace dados = fx::dados;
namespace plataforma = fx::plataforma;
using fx::plataforma::Resposta;
using fx::teste::BancoTest;

namespace {

// Every primary result code that is a failure, each with one of its extended
// codes where it has them: the number the callers test, and the sentence.
TEST(ErrosDoBanco, CadaCodigoTemSeuNumeroESuaFrase)
{
    const struct {
        int codigo;
        int numero;
        const char *frase;
    } casos[] = {
        {SQLITE_ERROR, dados::ErroComando, "O banco de dados recusou o comando."},
        {SQLITE_ERROR_MISSING_COLLSEQ, dados::ErroComando, "O banco de dados recusou o comando."},
        {SQLITE_INTERNAL, fx::Erro::FalhaInterna, "Falha interna do banco de dados."},
        {SQLITE_PERM, fx::Erro::PermissaoNegada, "Não há permissão de acesso ao banco de dados."},
        {SQLITE_ABORT, dados::Interrompido, "A operação no banco de dados foi interrompida antes do fim."},
        {SQLITE_ABORT_ROLLBACK, dados::Interrompido, "A operação no banco de dados foi interrompida antes do fim."},
        {SQLITE_BUSY, dados::BancoOcupado,
         "O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes."},
        {SQLITE_BUSY_SNAPSHOT, dados::BancoOcupado,
         "O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes."},
        {SQLITE_LOCKED, dados::BancoOcupado,
         "O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes."},
        {SQLITE_LOCKED_SHAREDCACHE, dados::BancoOcupado,
         "O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes."},
        {SQLITE_NOMEM, dados::SemMemoria, "Não há memória suficiente para a operação no banco de dados."},
        {SQLITE_READONLY, fx::Erro::PermissaoNegada, "O banco de dados está somente para leitura e não pode ser alterado."},
        {SQLITE_READONLY_DBMOVED, fx::Erro::PermissaoNegada,
         "O banco de dados está somente para leitura e não pode ser alterado."},
        {SQLITE_READONLY_DIRECTORY, fx::Erro::PermissaoNegada,
         "A pasta do banco de dados não aceita gravação, e por isso o banco de dados não pode ser alterado."},
        {SQLITE_INTERRUPT, dados::Interrompido, "A operação no banco de dados foi interrompida antes do fim."},
        {SQLITE_IOERR, dados::ErroDisco, "Erro de leitura ou gravação no disco."},
        {SQLITE_IOERR_READ, dados::ErroDisco, "Erro de leitura ou gravação no disco."},
        {SQLITE_IOERR_SHORT_READ, dados::ErroDisco, "Erro de leitura ou gravação no disco."},
        {SQLITE_IOERR_WRITE, dados::ErroDisco, "Erro de leitura ou gravação no disco."},
        {SQLITE_IOERR_FSYNC, dados::ErroDisco, "Erro de leitura ou gravação no disco."},
        {SQLITE_CORRUPT, dados::BancoDanificado, "O arquivo não é um banco de dados válido ou está danificado."},
        {SQLITE_CORRUPT_INDEX, dados::BancoDanificado, "O arquivo não é um banco de dados válido ou está danificado."},
        {SQLITE_NOTFOUND, fx::Erro::FalhaInterna, "Falha interna do banco de dados."},
        {SQLITE_FULL, fx::Erro::DiscoCheio, "Não há espaço livre no disco para gravar o banco de dados."},
        {SQLITE_CANTOPEN, fx::Erro::ErroCaminho, "Não foi possível abrir o arquivo do banco de dados."},
        {SQLITE_CANTOPEN_ISDIR, fx::Erro::ErroCaminho, "Não foi possível abrir o arquivo do banco de dados."},
        {SQLITE_PROTOCOL, dados::BancoOcupado,
         "O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes."},
        {SQLITE_EMPTY, fx::Erro::FalhaInterna, "Falha interna do banco de dados."},
        {SQLITE_SCHEMA, dados::ErroComando, "O banco de dados recusou o comando."},
        {SQLITE_TOOBIG, dados::ValorGrande, "Um valor é grande demais para o banco de dados."},
        {SQLITE_CONSTRAINT, fx::Erro::FalhaProvedor,
         "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido."},
        {SQLITE_CONSTRAINT_UNIQUE, fx::Erro::FalhaProvedor,
         "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido."},
        {SQLITE_CONSTRAINT_NOTNULL, fx::Erro::FalhaProvedor,
         "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido."},
        {SQLITE_MISMATCH, fx::Erro::FalhaProvedor,
         "O banco de dados recusou a gravação de um valor de tipo diferente do da coluna."},
        {SQLITE_MISUSE, dados::ErroComando, "O banco de dados recusou o comando."},
        {SQLITE_NOLFS, dados::ErroDisco, "O arquivo do banco de dados ficou grande demais para o disco em que está."},
        {SQLITE_AUTH, fx::Erro::PermissaoNegada, "Não há permissão de acesso ao banco de dados."},
        {SQLITE_FORMAT, fx::Erro::FalhaInterna, "Falha interna do banco de dados."},
        {SQLITE_RANGE, dados::ErroComando, "O banco de dados recusou o comando."},
        {SQLITE_NOTADB, dados::BancoDanificado, "O arquivo não é um banco de dados válido ou está danificado."},
        {SQLITE_NOTICE, fx::Erro::FalhaInterna, "Falha interna do banco de dados."},
        {SQLITE_WARNING, fx::Erro::FalhaInterna, "Falha interna do banco de dados."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(sqlite3_errstr(c.codigo));
        SCOPED_TRACE(c.codigo);
        const fx::Erro e = dados::erroDoBanco(c.codigo, QStringLiteral("texto do motor"));
        EXPECT_EQ(e.numero(), c.numero);
        EXPECT_EQ(e.descricao(), QString::fromUtf8(c.frase));
        EXPECT_EQ(e.codigoBanco(), c.codigo);
        EXPECT_EQ(e.causa(), QStringLiteral("texto do motor"));
        // The box the screens show has the same text.
        EXPECT_EQ(fx::causaDaFalha(e), e.descricao());
        EXPECT_EQ(dados::numeroDoCodigo(c.codigo), c.numero);
    }
}

// Only a rule of the database makes a row the one at fault; a duplicate key
// is told apart by its code, whatever the engine's text says.
TEST(ErrosDoBanco, RegraEChaveDuplicadaPeloCodigo)
{
    const struct {
        int codigo;
        bool regra;
        bool duplicada;
    } casos[] = {
        {SQLITE_CONSTRAINT_UNIQUE, true, true},
        {SQLITE_CONSTRAINT_PRIMARYKEY, true, true},
        {SQLITE_CONSTRAINT_NOTNULL, true, false},
        {SQLITE_CONSTRAINT_CHECK, true, false},
        {SQLITE_CONSTRAINT, true, false},
        {SQLITE_MISMATCH, true, false},
        {SQLITE_CORRUPT, false, false},
        {SQLITE_NOTADB, false, false},
        {SQLITE_IOERR_READ, false, false},
        {SQLITE_FULL, false, false},
        {SQLITE_BUSY, false, false},
        {SQLITE_ERROR, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        // A text that says UNIQUE never makes a duplicate, and a duplicate
        // needs no English text.
        EXPECT_EQ(dados::violacaoDeRegra(dados::erroDoBanco(c.codigo, QStringLiteral("UNIQUE constraint failed"))), c.regra);
        EXPECT_EQ(dados::chaveDuplicada(dados::erroDoBanco(c.codigo, QStringLiteral("UNIQUE constraint failed"))), c.duplicada);
        EXPECT_EQ(dados::chaveDuplicada(dados::erroDoBanco(c.codigo, QStringLiteral("chave repetida"))), c.duplicada);
    }
    // The program's own errors are never the engine's.
    const fx::Erro proprio(fx::Erro::FalhaProvedor, QStringLiteral("UNIQUE constraint failed"));
    EXPECT_EQ(proprio.codigoBanco(), 0);
    EXPECT_TRUE(proprio.causa().isEmpty());
    EXPECT_FALSE(dados::violacaoDeRegra(proprio));
    EXPECT_FALSE(dados::chaveDuplicada(proprio));
}

// Without a text of its own, the engine's text for the code is the cause.
TEST(ErrosDoBanco, SemTextoDoMotorUsaOTextoDoCodigo)
{
    const fx::Erro e = dados::erroDoBanco(SQLITE_IOERR_READ, QString());
    EXPECT_EQ(e.descricao(), QStringLiteral("Erro de leitura ou gravação no disco."));
    EXPECT_EQ(e.causa(), QStringLiteral("disk I/O error"));
    // A connection's last error is taken with its extended code and text.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_exec(db, "CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT UNIQUE)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO t VALUES (1, 'a')", nullptr, nullptr, nullptr);
    const int rc = sqlite3_exec(db, "INSERT INTO t VALUES (2, 'a')", nullptr, nullptr, nullptr);
    const fx::Erro d = dados::erroDoSqlite(db, rc);
    sqlite3_close(db);
    EXPECT_EQ(d.numero(), fx::Erro::FalhaProvedor);
    EXPECT_EQ(d.codigoBanco(), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(d.causa(), QStringLiteral("UNIQUE constraint failed: t.v"));
    EXPECT_TRUE(dados::chaveDuplicada(d));
}

// A failure handled without a box (a row refused and then copied on a
// second try, a lock waited out) leaves nothing for the log: a later box of
// the same sentence writes the engine's text of the failure it tells, and a
// box that tells none writes nothing.
TEST_F(BancoTest, FalhaSemCaixaNaoVaiParaOLogDeOutraCaixaDaMesmaFrase)
{
    const QString tratado = QStringLiteral("UNIQUE constraint failed: TBSACADO.Cod_inscricao_sacado");
    (void)dados::erroDoBanco(SQLITE_CONSTRAINT_UNIQUE, tratado);
    const fx::Erro mostrado = dados::erroDoBanco(SQLITE_CONSTRAINT_CHECK, QStringLiteral("CHECK constraint failed: Valor"));
    ASSERT_EQ(mostrado.descricao(), dados::fraseDoCodigo(SQLITE_CONSTRAINT_UNIQUE));
    const QString texto = QStringLiteral("Erro ao incluir o Título.\n\n") + mostrado.descricao();

    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    plataforma::Caixa semMotor;
    semMotor.texto = texto;
    plataforma::mensagem(semMotor);
    EXPECT_EQ(amb.textoDoLog(), QString());

    plataforma::Caixa caixa;
    caixa.texto = texto;
    caixa.textosDoMotor << mostrado.textoDoMotor();
    plataforma::mensagem(caixa);
    const QString log = amb.textoDoLog();
    EXPECT_EQ(
        log.count(
            QStringLiteral("Erro do banco de dados (código %1): CHECK constraint failed: Valor").arg(SQLITE_CONSTRAINT_CHECK)),
        1)
        << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Mensagem mostrada: Erro ao incluir o Título.")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(tratado)) << log.toStdString();
}

// A text on its way to a box as a plain string (a rule's result its screen
// shows) waits for the box that shows its sentence. Many such texts of one
// kind, the refusal of many rows, take one place: the first text waits for
// its box through them, and reaches the log with that box, each text once;
// the box after it finds nothing more to write.
TEST_F(BancoTest, TextoQueSeRepeteNaoTiraOsOutrosDaEsperaDoLog)
{
    const QString sacado = QStringLiteral("UNIQUE constraint failed: TBSACADO.Cod_inscricao_sacado");
    const QString titulo = QStringLiteral("UNIQUE constraint failed: TBTITULO.Nosso_Numero");
    const QString frase = dados::fraseDoCodigo(SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(dados::textoParaCaixa(dados::erroDoBanco(SQLITE_CONSTRAINT_UNIQUE, sacado)), frase);
    for (int linha = 0; linha < 200; ++linha)
        (void)dados::textoParaCaixa(dados::erroDoBanco(SQLITE_CONSTRAINT_UNIQUE, titulo));
    dados::registrarMostrado(QStringLiteral("Erro ao incluir registro Nome_tabela: TBSACADO\nCod_inscricao_sacado = 1: ") + frase,
                             {});
    const QString log = amb.textoDoLog();
    EXPECT_EQ(log.count(sacado), 1) << log.toStdString();
    EXPECT_EQ(log.count(titulo), 1) << log.toStdString();
    dados::registrarMostrado(QStringLiteral("Erro ao incluir registro Nome_tabela: TBTITULO\nCod_Titulo = 9: ") + frase, {});
    EXPECT_EQ(amb.textoDoLog().count(QStringLiteral("Erro do banco de dados")),
              log.count(QStringLiteral("Erro do banco de dados")));
}

} // namespace
