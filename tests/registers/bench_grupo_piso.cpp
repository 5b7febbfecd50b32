// Benchmark (label "bench", outside the test command): the list of payer
// groups at 100 000 and 1 000 000 groups against its floor, the same rows
// read in the same order by bare SQLite in the same run. No register holds
// that many groups; the sizes show how the list grows. Targets: the list
// within 3 times its floor at each size, the time per row growing by at most
// half from the first size to the second, at most 300 bytes of heap per row
// beyond the text the list shows.

#include "core/dados/conexao.h"
#include "registers/grupo_relaciona.h"
#include "shell/listview.h"
#include "tests/support/ambiente.h"
#include "tests/support/bench_piso.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace fx::teste {
namespace {

// n groups, in one statement and one transaction; names in no order.
void semearGrupos(qint64 n)
{
    Transacao t;
    gCnnBanco.executar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                      " INSERT INTO TBGRUPO_SACADO (cod_grupo_sacado, nome_grupo_sacado, ult_atualizacao)"
                                      " SELECT i, 'GRUPO ' || printf('%07d', i * 7919 % 1000003), '01/03/2024 09:00:00' FROM n"),
                       {n});
    t.confirmar();
}

const QString SqlGrupos = QStringLiteral("SELECT cod_grupo_sacado, nome_grupo_sacado FROM TBGRUPO_SACADO "
                                         "ORDER BY nome_grupo_sacado, cod_grupo_sacado");

qint64 textoVisivelGrupos(const ListView &l)
{
    qint64 n = 0;
    for (int c = 0; c < l.colunas(); ++c) {
        if (l.colunaOculta(c))
            continue;
        for (int i = 0; i < l.quantidade(); ++i)
            n += l.celula(i, c).size();
    }
    return n;
}

bench::Figura medirGrupos(qint64 n)
{
    Ambiente amb;
    semearGrupos(n);
    bench::Piso piso(amb.caminhoBanco());

    auto lista = std::make_unique<registers::FrmGrupoSacado_relaciona>(nullptr, ServicosLista{});
    lista->resize(1000, 700);
    lista->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista.get()));
    QApplication::processEvents();
    bench::Figura f = bench::medir(
        n,
        [&] {
            lista->CmdPesquisa_Click();
            QApplication::processEvents();
            return qint64(lista->lvwRelaciona->quantidade());
        },
        [&] { return piso.ler(SqlGrupos); });
    // What the list holds: the heap its screen gives back when it goes,
    // the database's page cache left out (it stays with the connection).
    const qint64 comLista = bench::heapEmUso();
    const qint64 texto = 2 * textoVisivelGrupos(*lista->lvwRelaciona);
    lista.reset();
    f.bytesPorLinha = double(comLista - bench::heapEmUso() - texto) / double(std::max<qint64>(n, 1));
    return f;
}

TEST(BenchGrupoPiso, ListaDeGruposContraOPiso)
{
    const bench::Figura menor = medirGrupos(100000);
    bench::relatar("lista de grupos de pagadores", menor, 3.0, 300);
    const bench::Figura maior = medirGrupos(1000000);
    bench::relatar("lista de grupos de pagadores", maior, 3.0, 300);
    bench::conferirCrescimento("lista de grupos de pagadores", menor, maior);
}

} // namespace
} // namespace fx::teste
