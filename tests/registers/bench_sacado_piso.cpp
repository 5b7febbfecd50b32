// Benchmark (label "bench", outside the test command): the payer list and
// the payer picker at 100 000 and 1 000 000 payers against their floor, the
// same rows read in the same order by bare SQLite in the same run. Targets:
// each within 3 times its floor at each size, the time per row growing by at
// most half from the first size to the second, at most 300 bytes of heap per
// row beyond the text the list shows.

#include "core/dados/conexao.h"
#include "registers/sacado_relaciona.h"
#include "registers/sacado_selecao.h"
#include "shell/listview.h"
#include "tests/support/ambiente.h"
#include "tests/support/bench_piso.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace fx::teste {
namespace {

// n payers, in one statement and one transaction; names in no order.
void semearPagadores(qint64 n)
{
    Transacao t;
    gCnnBanco.executar(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                       " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao, cod_grupo_sacado)"
                       " SELECT printf('%011d', i), 'F', 'PAGADOR ' || printf('%07d', i * 7919 % 1000003),"
                       " 'RUA DAS FLORES, ' || (i % 2000), 'SAO PAULO', printf('%08d', 1000000 + i % 999999), 'SP',"
                       " '01/03/2024 09:00:00', 0 FROM n"),
        {n});
    t.confirmar();
}

const QString SqlPagadores = QStringLiteral(
    "SELECT Nome_sacado, Cod_inscricao_sacado, Tipo_inscricao_sacado, Endereco_sacado, Cidade_sacado, "
    "CEP_sacado, UF_sacado, Ult_atualizacao, cod_grupo_sacado FROM TBSACADO ORDER BY Nome_sacado");

qint64 textoVisivel(const ListView &l)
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

struct Figuras {
    bench::Figura lista;
    bench::Figura seletor;
};

Figuras medirPagadores(qint64 n)
{
    Ambiente amb;
    semearPagadores(n);
    Figuras r;
    bench::Piso piso(amb.caminhoBanco());

    auto lista = std::make_unique<registers::FrmSacado_relaciona>(nullptr, ServicosLista{});
    lista->resize(1000, 700);
    lista->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista.get()));
    QApplication::processEvents();
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), n);
    r.lista = bench::medir(
        n,
        [&] {
            lista->CmdPesquisa_Click();
            QApplication::processEvents();
            return qint64(lista->lvwRelaciona->quantidade());
        },
        [&] { return piso.ler(SqlPagadores); });
    // What the list holds: the heap its screen gives back when it goes,
    // the database's page cache left out (it stays with the connection).
    const qint64 comLista = bench::heapEmUso();
    const qint64 texto = 2 * textoVisivel(*lista->lvwRelaciona);
    lista.reset();
    r.lista.bytesPorLinha = double(comLista - bench::heapEmUso() - texto) / double(std::max<qint64>(n, 1));

    r.seletor = bench::medir(
        n,
        [&] {
            registers::FrmSacado_Selecao seletor;
            seletor.show();
            QApplication::processEvents();
            return qint64(seletor.lvwRelaciona->quantidade());
        },
        [&] { return piso.ler(SqlPagadores); });
    return r;
}

TEST(BenchSacadoPiso, ListaESeletorContraOPiso)
{
    const Figuras menor = medirPagadores(100000);
    bench::relatar("lista de pagadores", menor.lista, 3.0, 300);
    bench::relatar("seletor de pagadores", menor.seletor, 3.0, 300);
    const Figuras maior = medirPagadores(1000000);
    bench::relatar("lista de pagadores", maior.lista, 3.0, 300);
    bench::relatar("seletor de pagadores", maior.seletor, 3.0, 300);
    bench::conferirCrescimento("lista de pagadores", menor.lista, maior.lista);
    bench::conferirCrescimento("seletor de pagadores", menor.seletor, maior.seletor);
}

} // namespace
} // namespace fx::teste
