// Benchmark (label "bench", outside the test command): the message list on
// every place ("Todos") at 100 000 and 1 000 000 models against its floor,
// the same rows read in the same order by bare SQLite in the same run (the
// beneficiary's models, then the front's, then the back's). No register holds
// that many models; the sizes show how the list grows. Targets: the list
// within 3 times its floor at each size, the time per row growing by at most
// half from the first size to the second, at most 300 bytes of heap per row
// beyond the text the list shows.

#include "core/dados/conexao.h"
#include "messages/frmmensagens_relaciona.h"
#include "shell/listview.h"
#include "tests/support/ambiente.h"
#include "tests/support/bench_piso.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace fx::teste {
namespace {

const QStringList TabelasNaOrdem = {QStringLiteral("TBMENS_CEDENTE"), QStringLiteral("TBMENS_FRENTE"),
                                    QStringLiteral("TBMENS_VERSO")};

// n models, a third in each place's table, one statement per table, all in
// one transaction; titles in no order.
void semearModelos(qint64 n)
{
    Transacao t;
    for (int k = 0; k < 3; ++k)
        gCnnBanco.executar(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO ")
                + TabelasNaOrdem.at(k)
                + QStringLiteral(" (Cod_mensagem, Titulo_mensagem, Descr_mensagem, ult_atualizacao)"
                                 " SELECT i, 'MENSAGEM ' || printf('%07d', i * 7919 % 1000003),"
                                 " 'PAGAVEL EM QUALQUER BANCO ATE ' || printf('%02d/%02d/2024', 1 + i % 28,"
                                 " 1 + i % 12), '01/03/2024 09:00:00' FROM n"),
            {(n + 2 - k) / 3});
    t.confirmar();
}

qint64 lerPisoModelos(bench::Piso &piso)
{
    qint64 n = 0;
    for (const QString &tabela : TabelasNaOrdem)
        n += piso.ler(
            QStringLiteral("SELECT Titulo_mensagem, Descr_mensagem, Cod_mensagem FROM %1 ORDER BY 1, 2, 3").arg(tabela));
    return n;
}

qint64 textoVisivelModelos(const ListView &l)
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

bench::Figura medirModelos(qint64 n)
{
    Ambiente amb;
    semearModelos(n);
    bench::Piso piso(amb.caminhoBanco());

    auto lista = std::make_unique<messages::FrmMensagens_relaciona>(nullptr, ServicosLista{});
    lista->resize(1000, 700);
    lista->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista.get()));
    QApplication::processEvents();
    EXPECT_EQ(lista->CmbLocal->currentText(), QStringLiteral("Todos"));
    bench::Figura f = bench::medir(
        n,
        [&] {
            lista->CmdPesquisa_Click();
            QApplication::processEvents();
            return qint64(lista->lvwRelaciona->quantidade());
        },
        [&] { return lerPisoModelos(piso); });
    // What the list holds: the heap its screen gives back when it goes,
    // the database's page cache left out (it stays with the connection).
    const qint64 comLista = bench::heapEmUso();
    const qint64 texto = 2 * textoVisivelModelos(*lista->lvwRelaciona);
    lista.reset();
    f.bytesPorLinha = double(comLista - bench::heapEmUso() - texto) / double(std::max<qint64>(n, 1));
    return f;
}

TEST(BenchMensagensPiso, ListaDeMensagensContraOPiso)
{
    const bench::Figura menor = medirModelos(100000);
    bench::relatar("lista de mensagens", menor, 3.0, 300);
    const bench::Figura maior = medirModelos(1000000);
    bench::relatar("lista de mensagens", maior, 3.0, 300);
    bench::conferirCrescimento("lista de mensagens", menor, maior);
}

} // namespace
} // namespace fx::teste
