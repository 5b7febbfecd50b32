// Benchmark (label "bench", outside the test command): the request list of
// one beneficiary filled from a database of 100 000 titles, 100 000 log rows
// of sent titles and 1 000 requests, against bare SQLite reading the same
// rows in the same run, in alternating rounds; the ratio is the median of
// the rounds' own ratios (see tests/support/bench_piso.h). Target: within 3
// times of the floor, and under 1 s.

#include "tests/titles/alteration/tela_apoio.h"

#include "tests/support/bench_piso.h"
#include "titles/alteration/pedidos.h"

#include <sqlite3.h>

#include <cstdio>

namespace fx::teste::alteracao {
namespace {

using namespace fx::titles::alteracao;

class BenchPedidos : public TelaPedidoBase { };

// The same rows read straight through SQLite, on a connection of its own
// opened once: the statement the list runs, every column of every row taken
// as the list takes it. The rows read.
qint64 lerDireto(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_bind_text(st, 1, "0001123456701", -1, SQLITE_STATIC);
    qint64 linhas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            (void)QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        ++linhas;
    }
    sqlite3_finalize(st);
    return linhas;
}

// The rounds: the list and its floor take a few milliseconds each.
constexpr int Rodadas = 41;

TEST_F(BenchPedidos, TheListOfOneBeneficiaryAmongAHundredThousandTitlesAndLogRows)
{
    {
        Transacao t(gCnnBanco);
        gCnnBanco.executar(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
                           " INSERT INTO TBTITULO (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                           " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao, Seu_Numero,"
                           " Valor_Titulo, Data_Vencimento, Nome_Sacado, Ult_atualizacao, numero_registro)"
                           " SELECT i, 'D', 'C', 'B', ?, printf('%08d', i), '37', 1, 1, 1, '01/03/2024', 'NF-' || i, i * 1.5,"
                           " '20/04/2024', 'PAGADOR ' || i, '01/03/2024 09:00:00', 1 FROM n"),
            {Cedente});
        gCnnBanco.executar(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
                " INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                " situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa)"
                " SELECT i, ?, CAST(i AS TEXT), '37', 'G', '02/03/2024', '02/03/2024 00:00:00', '02/03/2024', 1 FROM n"),
            {Cedente});
        gCnnBanco.executar(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
                           " INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                           " situacao_titulo, data_situacao, ult_atualizacao)"
                           " SELECT 100000 + i, ?, printf('%08d', i * 97), '37', CASE WHEN i % 3 = 0 THEN 'B' ELSE 'A' END,"
                           " printf('%02d/03/2024', 1 + i % 28), printf('%02d/03/2024 10:00:00', 1 + i % 28) FROM n"),
            {Cedente});
        t.confirmar();
    }

    auto *l = registro->obter<FrmAlteracaoTitulos_relaciona>(FrmAlteracaoTitulos_relaciona::Nome);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->lvwRelaciona->quantidade(), 1000);
    EXPECT_FALSE(l->lvwRelaciona->subItem(0, FrmAlteracaoTitulos_relaciona::SeuNumero).isEmpty());

    const QByteArray sql = QByteArrayLiteral(
        "SELECT DISTINCT a.situacao_titulo, a.data_situacao, a.nosso_numero, a.nc_nosso_numero, a.data_remessa,"
        " a.num_remessa, t.Seu_Numero, t.Nome_Sacado, t.tipo_vencimento, t.Data_Vencimento, t.Valor_Titulo,"
        " c.Descricao_especie,"
        " substr(a.ult_atualizacao, 7, 4) || substr(a.ult_atualizacao, 4, 2) || substr(a.ult_atualizacao, 1, 2)"
        " AS ordenado, a.cod_alteracao"
        " FROM TBALTERACAO_TITULO a"
        " LEFT JOIN TBTITULO t ON t.Cod_cedente = a.cod_cedente"
        " AND t.Nosso_Numero = printf('%08d', CAST(a.nosso_numero AS INTEGER))"
        " LEFT JOIN TBCARTEIRA c ON c.cod_carteira = t.Cod_Carteira"
        " WHERE a.cod_cedente = ? AND a.situacao_titulo IN ('A', 'B') ORDER BY ordenado DESC");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(amb.caminhoBanco().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(lerDireto(db, sql), 1000); // the schema and the pages read once, as the list's connection has them

    const bench::Pares pares = bench::alternar(
        Rodadas,
        [&] {
            const double ms = bench::medirMs([&] { l->CmdPesquisa_Click(); });
            return l->lvwRelaciona->quantidade() == 1000 ? ms : -1.0;
        },
        [&] {
            qint64 linhas = 0;
            const double ms = bench::medirMs([&] { linhas = lerDireto(db, sql); });
            return linhas == 1000 ? ms : -1.0;
        });
    sqlite3_close(db);

    std::printf("Lista de 1 000 pedidos entre 100 000 títulos e 100 000 linhas G (piso: a mesma consulta no SQLite direto):\n");
    bench::relatarPares("lista de pedidos", pares, 3.0);
    EXPECT_LT(pares.trabalhoMs(), 1000);
}

} // namespace
} // namespace fx::teste::alteracao
