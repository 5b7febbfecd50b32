// Statements of the connection's cache and rows read as they are stepped.

#include "core/dados/comando.h"
#include "tests/core/banco_apoio.h"

#include <QDir>

#include <stdexcept>

using fx::ComandoSql;
using fx::Conexao;
using fx::gCnnBanco;
using fx::Linha;
using fx::Transacao;
namespace dados = fx::dados;
using fx::teste::BancoTest;
using fx::teste::contar;
using fx::teste::numeroDoErro;

namespace {

class ComandosTest : public BancoTest {
protected:
    void SetUp() override
    {
        gCnnBanco.executar("CREATE TABLE T (k INTEGER PRIMARY KEY, v TEXT)");
        for (int k = 1; k <= 5; ++k)
            gCnnBanco.executar("INSERT INTO T VALUES (?, ?)", {k, QStringLiteral("v%1").arg(k)});
    }
};

TEST_F(ComandosTest, ComandoRepetidoComValoresNovosACadaVez)
{
    ComandoSql ler(gCnnBanco, "SELECT v, k AS Chave FROM T WHERE k = ?");
    for (int k : {3, 1, 9, 5}) {
        ler.vincular({k});
        if (k > 5) {
            EXPECT_FALSE(ler.proxima());
            continue;
        }
        ASSERT_TRUE(ler.proxima());
        EXPECT_EQ(ler.texto("V"), QStringLiteral("v%1").arg(k));
        EXPECT_EQ(ler.inteiro("chave"), k);
        EXPECT_FALSE(ler.nulo("v"));
        EXPECT_FALSE(ler.proxima());
    }
    EXPECT_EQ(numeroDoErro([&] { ler.texto("nada"); }), dados::CampoInexistente);

    ComandoSql gravar(gCnnBanco, "UPDATE T SET v = ? WHERE k >= ?");
    EXPECT_EQ(gravar.executar({QStringLiteral("x"), 4}), 2);
    EXPECT_EQ(gravar.executar({QStringLiteral("y"), 6}), 0);
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT group_concat(v, ',') FROM T").toString(), "v1,v2,v3,x,x");
}

// A row handed to the caller may lead it to run the same statement again
// (a look-up inside a list): each gets a statement of its own.
TEST_F(ComandosTest, MesmoComandoDentroDaLeituraDeleMesmo)
{
    const QString sql = QStringLiteral("SELECT k FROM T WHERE k >= ? ORDER BY k");
    QStringList pares;
    const qint64 n = gCnnBanco.ler(sql, {4}, [&](const Linha &externa) {
        gCnnBanco.ler(sql, {externa.inteiro(0)}, [&](const Linha &interna) {
            pares << QStringLiteral("%1-%2").arg(externa.inteiro(0)).arg(interna.inteiro(0));
        });
    });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(pares, (QStringList{"4-4", "4-5", "5-5"}));
    // And the cached statement is whole afterwards.
    EXPECT_EQ(gCnnBanco.ler(sql, {1}, [](const Linha &) {}), 5);
}

// A reading stopped by the caller's exception leaves no statement open: the
// transaction after it commits and the table can be dropped.
TEST_F(ComandosTest, LeituraInterrompidaNaoPrendeOBanco)
{
    EXPECT_THROW(gCnnBanco.ler("SELECT k FROM T", {}, [](const Linha &) { throw std::runtime_error("parou"); }),
                 std::runtime_error);
    {
        Transacao t;
        gCnnBanco.executar("DELETE FROM T WHERE k = 1");
        t.confirmar();
    }
    {
        ComandoSql c(gCnnBanco, "SELECT k FROM T");
        ASSERT_TRUE(c.proxima()); // left in the middle of its rows
    }
    gCnnBanco.executar("DROP TABLE T");
    gCnnBanco.executar("VACUUM");
    EXPECT_EQ(numeroDoErro([] { gCnnBanco.valorUnico("SELECT k FROM T"); }), dados::ErroComando);
}

// The cache keeps a statement across changes of the schema: a column added
// is seen by the cached SELECT *, and one that no longer matches fails.
TEST_F(ComandosTest, ComandoGuardadoAcompanhaOEsquema)
{
    const QString todos = QStringLiteral("SELECT * FROM T WHERE k = 1");
    EXPECT_EQ(gCnnBanco.consultar(todos).colunas(), 2);
    gCnnBanco.executar("ALTER TABLE T ADD COLUMN w TEXT DEFAULT 'novo'");
    fx::Registros rs = gCnnBanco.consultar(todos);
    ASSERT_EQ(rs.colunas(), 3);
    EXPECT_EQ(rs.texto("W"), "novo");
    gCnnBanco.executar("ALTER TABLE T RENAME COLUMN v TO outro");
    EXPECT_EQ(numeroDoErro([] { gCnnBanco.consultar("SELECT v FROM T"); }), dados::ErroComando);
}

// Many different statements: the oldest leave the cache, and each still runs.
TEST_F(ComandosTest, MuitosComandosDiferentes)
{
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) + %1 FROM T").arg(i)).toLongLong(), 5 + i);
    ComandoSql presa(gCnnBanco, "SELECT k FROM T ORDER BY k");
    ASSERT_TRUE(presa.proxima());
    for (int i = 0; i < 600; ++i)
        gCnnBanco.valorUnico(QStringLiteral("SELECT %1").arg(i));
    // The statement held through all that still reads its rows.
    EXPECT_EQ(presa.inteiro("k"), 1);
    ASSERT_TRUE(presa.proxima());
    EXPECT_EQ(presa.inteiro("k"), 2);
}

// A statement held when its connection closes fails with "not open" from
// then on, also after the connection opens again; new ones run.
TEST_F(ComandosTest, ComandoDeConexaoFechada)
{
    Conexao outra("outra");
    outra.abrir(amb.caminhoBanco());
    ComandoSql c(outra, "SELECT count(*) FROM T");
    ASSERT_TRUE(c.proxima());
    outra.fechar();
    EXPECT_EQ(numeroDoErro([&] { c.vincular({}); }), dados::ConexaoFechada);
    EXPECT_EQ(numeroDoErro([&] { c.proxima(); }), dados::ConexaoFechada);
    outra.abrir();
    EXPECT_EQ(numeroDoErro([&] { c.executar(); }), dados::ConexaoFechada);
    EXPECT_EQ(outra.valorUnico("SELECT count(*) FROM T").toLongLong(), 5);
    EXPECT_EQ(numeroDoErro([&] {
                  ComandoSql(gCnnBanco, "SELECT 1");
                  gCnnBanco.fechar();
                  ComandoSql(gCnnBanco, "SELECT 1");
              }),
              dados::ConexaoFechada);
}

TEST_F(ComandosTest, ValoresDaLinhaComoOBancoGuarda)
{
    QVariantList valores;
    gCnnBanco.ler("SELECT 7, 2.5, 'texto', x'00ff', NULL, ''", {}, [&](const Linha &l) {
        for (int i = 0; i < l.colunas(); ++i)
            valores << l.valor(i);
        EXPECT_TRUE(l.nula(4));
        EXPECT_FALSE(l.nula(5));
        EXPECT_EQ(l.texto(4), QString());
        EXPECT_EQ(l.inteiro(4), 0);
    });
    ASSERT_EQ(valores.size(), 6);
    EXPECT_EQ(valores[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(valores[1].typeId(), QMetaType::Double);
    EXPECT_EQ(valores[2], QVariant(QStringLiteral("texto")));
    EXPECT_EQ(valores[3], QVariant(QByteArray("\x00\xff", 2)));
    EXPECT_TRUE(valores[4].isNull());
    EXPECT_FALSE(valores[5].isNull());
}

} // namespace
