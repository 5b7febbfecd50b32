// Compaction of the database file in place.

#include "core/dados/compactacao.h"

#include "tests/core/banco_apoio.h"
#include "tests/core/texto_apoio.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using fx::gCnnBanco;

// Each test starts from a file that has free pages and one title. The size taken afterwards counts
// those pages, so a compaction that gives them back shows up as a smaller file.
class CompactacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test gives the program's connection a short wait here. In BancoEmUsoFicaComoEstava,
        // the compaction meets the reader's lock soon and returns, rather than waiting.
        gCnnBanco.definirTempoEspera(100); // a busy database answers at once
        // Free pages for the compaction to give back.
        gCnnBanco.executar(QStringLiteral("CREATE TABLE lixo (x)"));
        // The recursive query yields i from 1 to 300, so 300 rows of 4000 random bytes each, about
        // 1.2 million bytes in all, are written to the file.
        gCnnBanco.executar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                                          " INSERT INTO lixo SELECT randomblob(4000) FROM n"));
        // Dropping the table frees those pages inside the file, but the file keeps its size until
        // it is compacted.
        gCnnBanco.executar(QStringLiteral("DROP TABLE lixo"));
        // This is the one title that integro and the row counts expect to find after any
        // compaction.
        fx::teste::inserirTitulo(1, QStringLiteral("0001123456701"), QStringLiteral("00000001"));
        // The size is read after the drop, so it still includes the freed pages that the
        // compaction should remove.
        tamanhoAntes = QFileInfo(amb.caminhoBanco()).size();
    }

    // The size is read from disk on each call, so it reflects what the compaction did to the file
    // itself.
    qint64 tamanho() const { return QFileInfo(amb.caminhoBanco()).size(); }
    // The list holds only file names, sorted, so comparing it before and after shows any file
    // added, left behind, renamed or removed.
    QStringList arquivosDaPasta() const { return QDir(amb.pastaDados()).entryList(QDir::Files, QDir::Name); }

    // The check opens a connection of its own, so it does not depend on gCnnBanco being open. It
    // needs both a clean integrity check and exactly the one title inserted in SetUp.
    static bool integro(const QString &caminho)
    {
        fx::Conexao c(QStringLiteral("verificacao"));
        c.abrir(caminho);
        return c.valorUnico(QStringLiteral("PRAGMA integrity_check")).toString() == QStringLiteral("ok")
               && fx::teste::contar(QStringLiteral("TBTITULO"), c) == 1;
    }

    fx::teste::Ambiente amb;
    qint64 tamanhoAntes = 0;
};

// The call returns false for a name that does not exist, for the data folder itself and for an
// empty path. The database file is left untouched in each case.
TEST_F(CompactacaoTest, ArquivoInexistenteDaFalso)
{
    EXPECT_FALSE(fx::BprCompactaBancoDados(amb.pastaDados() + QStringLiteral("/nao_existe.mdb")));
    EXPECT_FALSE(fx::BprCompactaBancoDados(amb.pastaDados()));
    EXPECT_FALSE(fx::BprCompactaBancoDados(QString()));
    EXPECT_EQ(tamanho(), tamanhoAntes);
}

TEST_F(CompactacaoTest, NaConexaoAbertaDoPrograma)
{
    const QStringList arquivos = arquivosDaPasta();
    // The compaction runs while gCnnBanco is still open on the file.
    EXPECT_TRUE(fx::BprCompactaBancoDados(amb.caminhoBanco(), 5, QString()));
    EXPECT_LT(tamanho(), tamanhoAntes);
    // The program's connection is still open afterwards, so the program can go on using it without
    // reopening.
    ASSERT_TRUE(gCnnBanco.aberta());
    EXPECT_EQ(fx::teste::contar(QStringLiteral("TBTITULO")), 1);
    EXPECT_EQ(arquivosDaPasta(), arquivos); // nothing renamed, left behind or deleted
}

TEST_F(CompactacaoTest, ComAConexaoFechada)
{
    // With the program's connection closed, the compaction has to work on a connection of its own.
    gCnnBanco.fechar();
    const QStringList arquivos = arquivosDaPasta();
    EXPECT_TRUE(fx::BprCompactaBancoDados(amb.caminhoBanco()));
    EXPECT_LT(tamanho(), tamanhoAntes);
    EXPECT_EQ(arquivosDaPasta(), arquivos);
    EXPECT_TRUE(integro(amb.caminhoBanco()));
    EXPECT_FALSE(gCnnBanco.aberta()); // the caller reopens it
}

// Another program (another workstation) is reading the file: the compaction
// gives up, the file stays whole, and the callers go on as after a success.
TEST_F(CompactacaoTest, BancoEmUsoFicaComoEstava)
{
    sqlite3 *outro = nullptr;
    // The file is opened read-only through the SQLite library directly, which stands for another
    // program outside fx::Conexao.
    ASSERT_EQ(sqlite3_open_v2(amb.caminhoBanco().toUtf8().constData(), &outro, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // BEGIN followed by a read keeps a read lock on the file until the COMMIT further down, so
    // both compaction attempts meet that lock.
    ASSERT_EQ(sqlite3_exec(outro, "BEGIN; SELECT count(*) FROM TBTITULO;", nullptr, nullptr, nullptr), SQLITE_OK);

    // The whole file is kept byte for byte, to prove that neither attempt wrote anything.
    const QByteArray bytes = textoapoio::bytesDe(amb.caminhoBanco());
    bool avisado = false;
    // The callback only records whether it was called. A file in use must give no message, and the
    // call still returns true.
    const auto aviso = [&](const QString &, const QString &) { avisado = true; };
    EXPECT_TRUE(fx::BprCompactaBancoDados(amb.caminhoBanco(), 5, QString(), aviso)); // on the program's connection
    EXPECT_TRUE(gCnnBanco.aberta());
    gCnnBanco.fechar();
    EXPECT_TRUE(fx::BprCompactaBancoDados(amb.caminhoBanco(), 5, QString(), aviso)); // on a connection of its own
    EXPECT_FALSE(avisado);
    EXPECT_EQ(textoapoio::bytesDe(amb.caminhoBanco()), bytes);

    // The reader still reads, and once it is gone the file is whole.
    sqlite3_stmt *st = nullptr;
    // The reader's transaction is still usable after both attempts, and it still sees the one
    // title.
    ASSERT_EQ(sqlite3_prepare_v2(outro, "SELECT count(*) FROM TBTITULO", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    // COMMIT releases the read lock before the connection is closed, and only then is the
    // integrity of the file checked.
    sqlite3_exec(outro, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(outro);
    EXPECT_TRUE(integro(amb.caminhoBanco()));
    // After a compaction that gave up, no file with either extension is left in the data folder.
    EXPECT_TRUE(QDir(amb.pastaDados()).entryList({QStringLiteral("*.bak"), QStringLiteral("*.new")}).isEmpty());
}

TEST_F(CompactacaoTest, ArquivoQueNaoEhBancoFicaComoEstava)
{
    const QString texto = amb.pastaDados() + QStringLiteral("/texto.mdb");
    // The text is written with its own bytes, ending in CR LF. The same bytes are compared after
    // the call, so any rewrite would show.
    textoapoio::gravar(texto, "isto não é um banco de dados\r\n");
    // A file that is not a database counts as a success, and its bytes stay exactly as written.
    EXPECT_TRUE(fx::BprCompactaBancoDados(texto));
    EXPECT_EQ(textoapoio::bytesDe(texto), QByteArray("isto não é um banco de dados\r\n"));
}

// The disk-full rule: the message, then one more try, never more; a failure
// the message did not tell is handed back to the caller.
TEST(CompactacaoRepeticao, DiscoCheioAvisaETentaMaisUmaVez)
{
    // Each case lists the error for each run of the step, in order. A run past the end of the
    // list, or an error of 0, succeeds.
    struct Caso {
        const char *nome;
        QList<int> falhas; // the error of each run of the step in turn; 0 = it succeeds
        bool comAviso;
        bool resultado;
        int execucoes;
        int avisos;
        const char *naoAvisada; // the failure handed back
    };
    // For example, "sem mensagem, disco cheio sempre" fails twice with no callback: two runs, no
    // message, false, and "falha 2" handed back. With a callback, "disco cheio sempre" tells both
    // failures and hands nothing back.
    const Caso casos[] = {
        {"sucesso", {0}, true, true, 1, 0, ""},
        {"disco cheio uma vez", {fx::Erro::DiscoCheio, 0}, true, true, 2, 1, ""},
        {"disco cheio sempre", {fx::Erro::DiscoCheio, fx::Erro::DiscoCheio, 0}, true, false, 2, 2, ""},
        {"erro 5 do motor antigo", {fx::Erro::DiscoCheioCompactacao, 0}, true, true, 2, 1, ""},
        {"outro erro", {fx::dados::BancoOcupado, 0}, true, false, 1, 0, "falha 1"},
        {"disco cheio e depois outro erro", {fx::Erro::DiscoCheio, fx::dados::ErroDisco}, true, false, 2, 1, "falha 2"},
        {"sem mensagem, como no atualizador", {fx::Erro::DiscoCheio, 0}, false, true, 2, 0, ""},
        {"sem mensagem, disco cheio sempre", {fx::Erro::DiscoCheio, fx::Erro::DiscoCheio}, false, false, 2, 0, "falha 2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        int execucoes = 0;
        QStringList avisos;
        const auto passo = [&] {
            // QList::value gives 0 past the end of the list, so extra runs succeed. The counter is
            // raised before the text is built, so the message carries the 1-based run number.
            const int e = c.falhas.value(execucoes++);
            if (e != 0)
                throw fx::Erro(e, QStringLiteral("falha %1").arg(execucoes));
        };
        fx::AvisoCompactacao aviso;
        if (c.comAviso)
            aviso = [&](const QString &m, const QString &t) { avisos << m + QStringLiteral(" | ") + t; };
        // Starting from a non-empty text shows that the function overwrites it, even with an empty
        // text when every failure was told.
        QString naoAvisada = QStringLiteral("de antes");
        EXPECT_EQ(fx::compactacao::executarComRepeticao(passo, aviso, &naoAvisada), c.resultado);
        EXPECT_EQ(execucoes, c.execucoes);
        EXPECT_EQ(naoAvisada, QString::fromUtf8(c.naoAvisada));
        // The count is checked before the loop, so the text check below only runs over the
        // expected number of messages.
        ASSERT_EQ(avisos.size(), c.avisos);
        for (const QString &a : avisos)
            EXPECT_EQ(a, QStringLiteral("Não há mais espaço em disco para salvar os dados. Verifique. | "
                                        "Compactando Base de Dados"));
    }
}

} // namespace
