// The recorder of query plans (tests/support/planos.h) on the program's own
// database: which plan lines it takes for a walk over the office's history,
// which statements it counts as run per item, and the connections it
// follows.

#include "tests/support/ambiente.h"
#include "tests/support/planos.h"
#include "tests/support/qtgtest.h"

#include <QFile>

#include <gtest/gtest.h>

namespace fx::teste {
namespace {

constexpr int Itens = 25;

// The lines judged of each statement's plan on the built database, run per
// item or once: the tables it walks over, as the recorder names them.
TEST(PlanosDeComandos, LinhasQuePercorremOHistorico)
{
    Ambiente amb;
    struct Caso {
        const char *sql;
        bool porItem;
        QStringList tabelas;
    };
    const QList<Caso> casos{
        // A title by the value of its nosso número: no index has it.
        {"SELECT Cod_Titulo FROM TBTITULO WHERE CAST(Nosso_Numero AS INTEGER) = ?", true, {"TBTITULO"}},
        {"SELECT Cod_Titulo FROM TBTITULO WHERE Cod_Titulo = ?", true, {}},
        {"SELECT 1 FROM TBTITULO WHERE Cod_cedente = ? AND Nosso_Numero = ?", true, {}},
        // The beneficiary alone is a walk over its history; so is the day's
        // number without its date, and a kind of request.
        {"SELECT T.Cod_Titulo FROM TBTITULO T WHERE T.Cod_cedente = ? AND CAST(T.Nosso_Numero AS INTEGER) = ?",
         true,
         {"TBTITULO"}},
        {"SELECT 1 FROM TBTITULO WHERE numero_registro = ? AND data_registro = ?", true, {}},
        {"DELETE FROM TBALTERACAO_TITULO WHERE cod_cedente = ? AND situacao_titulo = ?", true, {"TBALTERACAO_TITULO"}},
        {"SELECT 1 FROM TBALTERACAO_TITULO WHERE num_remessa = ? AND data_remessa = ?", true, {}},
        // A table that does not grow with the history, a function's rows, a
        // common table expression.
        {"SELECT Nome_cedente FROM TBCEDENTE WHERE upper(Nome_cedente) = ?", true, {}},
        {"SELECT value FROM json_each(?)", true, {}},
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) SELECT i FROM n", true, {}},
        // Through an index that holds every column it reads, still a walk.
        {"SELECT count(*) FROM TBREMESSA_ITEM WHERE Nosso_Numero = ?", true, {"TBREMESSA_ITEM"}},
        {"SELECT Cod_remessa FROM main.TBREMESSA WHERE Resumo_arquivo = ?", true, {"TBREMESSA"}},
        {"UPDATE TBTITULO_EXCLUIDO SET cod_ocorrencia = 0 WHERE Cod_Titulo IN"
         " (SELECT Cod_item FROM TBREMESSA_ITEM WHERE Tipo = 'G' AND data_remessa = ?)",
         true,
         {"TBREMESSA_ITEM"}},
        // A search with no constraint walks until a row matches; min() or
        // max() of a table read whole takes one row.
        {"SELECT max(r.Cod_remessa) FROM TBREMESSA r WHERE trim(r.data_remessa) = ? AND r.num_remessa = ?", true, {"TBREMESSA"}},
        {"SELECT coalesce(max(Cod_remessa), 0) + 1 FROM main.TBREMESSA_ITEM", true, {}},
        {"SELECT max(c) FROM (SELECT max(Cod_remessa) AS c FROM TBREMESSA UNION ALL SELECT max(Cod_remessa)"
         " FROM TBREMESSA_RETOMADA)",
         true,
         {}},
        // Run once, a walk is one; under a correlated subquery it is one
        // for each row around it.
        {"SELECT Cod_Titulo FROM TBTITULO WHERE CAST(Nosso_Numero AS INTEGER) = ?", false, {}},
        {"SELECT G.rowid FROM TBREMESSA_GRAVADA G WHERE EXISTS (SELECT 1 FROM TBTITULO_EXCLUIDO X"
         " WHERE X.numero_registro = G.num_remessa AND X.Ult_atualizacao = G.data_remessa)",
         false,
         {"TBTITULO_EXCLUIDO"}},
        {"SELECT G.rowid, (SELECT count(*) FROM TBREMESSA R WHERE R.Cod_remessa = G.num_remessa) FROM TBREMESSA_GRAVADA G",
         false,
         {}},
        // A common table expression materialized is read once, even where
        // the plan shows it under a correlated subquery.
        {"WITH d AS MATERIALIZED (SELECT num_remessa AS n, count(*) AS c FROM TBALTERACAO_TITULO GROUP BY 1)"
         " SELECT T.Cod_Titulo, (SELECT d.c FROM d WHERE d.n = T.numero_registro) FROM TBTITULO T",
         false,
         {}},
    };
    for (const Caso &c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        QStringList tabelas;
        for (const Varredura &v : varredurasDoPlano(sql, planoDe(gCnnBanco, sql), c.porItem))
            tabelas << v.tabela;
        QStringList esperadas;
        for (const QString &t : c.tabelas)
            esperadas << t;
        EXPECT_EQ(tabelas, esperadas) << c.sql << (c.porItem ? " (por item)" : " (uma vez)");
    }
}

// What ran as many times as the items is judged whole: the scan by the
// nosso número's value is found, named with its plan line; the same title
// by its key is not; a scan run once is not; a correlated subquery that
// scans is, whatever the count.
TEST(PlanosDeComandos, OGravadorContaCadaComandoEJulgaOsDeCadaItem)
{
    Ambiente amb;
    const QString porValor = QStringLiteral("SELECT Cod_Titulo FROM TBTITULO WHERE CAST(Nosso_Numero AS INTEGER) = ?");
    const QString porChave = QStringLiteral("SELECT Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = ?");
    const QString umaVez = QStringLiteral("SELECT count(*) FROM TBALTERACAO_TITULO WHERE upper(situacao_titulo) = 'G'");
    const QString correlacionado = QStringLiteral(
        "SELECT Cod_Titulo, (SELECT count(*) FROM TBALTERACAO_TITULO A WHERE CAST(A.nosso_numero AS INTEGER) ="
        " CAST(T.Nosso_Numero AS INTEGER)) FROM TBTITULO T WHERE Cod_Titulo = 1");
    GravadorDePlanos gravador;
    for (int i = 1; i <= Itens; ++i) {
        gCnnBanco.consultar(porValor, {i});
        gCnnBanco.consultar(porChave, {i});
    }
    gCnnBanco.consultar(umaVez);
    gCnnBanco.consultar(correlacionado);
    gravador.parar();
    // Not recorded once stopped.
    gCnnBanco.consultar(porValor, {1});

    QHash<QString, qint64> vezes;
    for (const ComandoGravado &c : gravador.comandos())
        vezes.insert(c.sql, c.vezes);
    EXPECT_EQ(vezes.value(porValor), Itens);
    EXPECT_EQ(vezes.value(porChave), Itens);
    EXPECT_EQ(vezes.value(umaVez), 1);
    QStringList porItem;
    for (const ComandoGravado &c : gravador.porItem(Itens))
        porItem << c.sql;
    porItem.sort();
    EXPECT_EQ(porItem, (QStringList{porValor, porChave}));

    const QList<Varredura> v = gravador.varreduras(Itens);
    ASSERT_EQ(v.size(), 2) << gravador.semVarreduras(Itens).message();
    EXPECT_EQ(v[0].sql, porValor);
    EXPECT_EQ(v[0].vezes, Itens);
    // The index of the beneficiary and the nosso número holds every column
    // it reads: all of it is read.
    EXPECT_EQ(v[0].linha, QStringLiteral("SCAN TBTITULO USING COVERING INDEX ux_tbtitulo_nosso_numero"));
    EXPECT_EQ(v[1].sql, correlacionado);
    EXPECT_EQ(v[1].linha, QStringLiteral("SCAN A"));
    EXPECT_EQ(v[1].tabela, QStringLiteral("TBALTERACAO_TITULO"));
    const ::testing::AssertionResult r = gravador.semVarreduras(Itens);
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("25 vez(es): " + porValor.toStdString() + "\n    SCAN TBTITULO"), std::string::npos)
        << r.message();
    EXPECT_TRUE(gravador.relatorio(Itens).contains(QStringLiteral("SEARCH TBTITULO USING INTEGER PRIMARY KEY (rowid=?)")))
        << gravador.relatorio(Itens).toStdString();
}

// A remittance of as many titles as the items, and a statement run for each
// title that finds it by the remittance's number and date: by its key too,
// the index narrows to the title; by its key's value, to the remittance,
// and each run reads every title of it. The plans are both searches; the
// second one's runs are what fails.
TEST(PlanosDeComandos, UmaBuscaQueLeTodosOsItensACadaItem)
{
    Ambiente amb;
    for (int i = 1; i <= Itens; ++i)
        inserirTituloNaoEnviado(i, QStringLiteral("0001123456701"), i);
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 1, data_registro = '14/03/2024'"));
    const struct {
        const char *sql;
        bool falha;
    } casos[] = {
        {"SELECT 1 FROM TBTITULO WHERE Cod_Titulo = ? AND numero_registro = 1 AND data_registro = '14/03/2024'", false},
        {"SELECT 1 FROM TBTITULO WHERE CAST(Cod_Titulo AS INTEGER) = ? AND numero_registro = 1"
         " AND data_registro = '14/03/2024'",
         true},
        {"UPDATE TBTITULO SET Ind_Instrucao = 'S' WHERE CAST(Cod_Titulo AS INTEGER) = ? AND numero_registro = 1"
         " AND data_registro = '14/03/2024'",
         true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.sql);
        const QString sql = QString::fromUtf8(k.sql);
        GravadorDePlanos gravador;
        for (int i = 1; i <= Itens; ++i)
            gCnnBanco.executar(sql, {i});
        gravador.parar();
        QStringList linhas;
        for (const Varredura &v : gravador.varreduras(Itens))
            linhas << v.linha + QStringLiteral(" <- ") + v.tabela;
        ASSERT_EQ(linhas.size(), k.falha ? 1 : 0) << linhas.join(u'\n').toStdString();
        if (k.falha) {
            EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("uma execução deu "))) << linhas[0].toStdString();
            EXPECT_TRUE(linhas[0].endsWith(QStringLiteral(" <- TBTITULO"))) << linhas[0].toStdString();
        }
        EXPECT_EQ(bool(gravador.semVarreduras(Itens)), !k.falha);
    }
}

// A connection opened while it records is followed too, and a plan is read
// as the statement first runs: a table of an attached file is known then,
// and not after it is detached.
TEST(PlanosDeComandos, ConexoesAbertasDepoisEEsquemasAnexados)
{
    Ambiente amb;
    const QString outro = amb.raiz() + QStringLiteral("/outro.mdb");
    ASSERT_TRUE(QFile::copy(Ambiente::bancoConstruido(), outro));
    QFile::setPermissions(outro, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString anexada = QStringLiteral(
        "SELECT Cod_Titulo FROM copia.TBTITULO_EXCLUIDO WHERE CAST(Nosso_Numero AS INTEGER) = ?");
    const QString naOutra = QStringLiteral("SELECT 1 FROM TBREMESSA WHERE Nome_arquivo = ?");
    GravadorDePlanos gravador;
    Conexao c(QStringLiteral("outra"));
    c.abrir(outro);
    for (int i = 0; i < Itens; ++i)
        c.consultar(naOutra, {QString::number(i)});
    c.fechar();
    gCnnBanco.executar(QStringLiteral("ATTACH DATABASE ? AS copia"), {outro});
    for (int i = 0; i < Itens; ++i)
        gCnnBanco.consultar(anexada, {i});
    gCnnBanco.executar(QStringLiteral("DETACH DATABASE copia"));
    gravador.parar();

    QStringList achados;
    for (const Varredura &v : gravador.varreduras(Itens))
        achados << v.linha + QStringLiteral(" <- ") + v.tabela;
    EXPECT_EQ(achados,
              (QStringList{QStringLiteral("SCAN TBREMESSA <- TBREMESSA"),
                           QStringLiteral("SCAN copia.TBTITULO_EXCLUIDO USING COVERING INDEX ix_tbtitulo_excluido_nosso_numero"
                                          " <- TBTITULO_EXCLUIDO")}));
}

} // namespace
} // namespace fx::teste
