// Figures for the payer list and the payer picker at full size (50 000
// payers, 100 beneficiaries): run by hand (label "bench"); read the printed
// times and memory. Targets: each list shown in under 1 s, under 200 MB.

#include "registers/sacado_dados.h"
#include "registers/sacado_relaciona.h"
#include "registers/sacado_selecao.h"
#include "shell/listview.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <iostream>

namespace fx::teste {
namespace {

long picoMemoriaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

void relatar(const char *o_que, qint64 ms)
{
    std::cout << "[bench] " << o_que << ": " << ms << " ms; pico de memória " << picoMemoriaMb() << " MB" << std::endl;
}

TEST(BenchSacado, ListaESeletorCom50MilPagadores)
{
    Ambiente amb;
    Gerador g(11);
    QElapsedTimer t;
    t.start();
    g.gerarCedentes(100);
    g.gerarSacados(50000);
    relatar("gerar 100 beneficiários e 50 000 pagadores", t.elapsed());

    // The payer list: load (its group filter runs the search) and shown.
    t.restart();
    registers::FrmSacado_relaciona lista(nullptr, ServicosLista{});
    relatar("lista de pagadores carregada", t.elapsed());
    lista.resize(1000, 700);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    QCoreApplication::processEvents();
    const qint64 msLista = t.elapsed();
    relatar("lista de pagadores carregada e mostrada", msLista);
    EXPECT_EQ(lista.lvwRelaciona->quantidade(), 50000);

    t.restart();
    lista.CmdPesquisa_Click();
    QCoreApplication::processEvents();
    relatar("nova pesquisa sem filtro", t.elapsed());
    t.restart();
    registers::sacados::lerLista(fx::gCnnBanco, QString(), [](const Linha &) {});
    relatar("só a consulta", t.elapsed());

    t.restart();
    lista.TxtNomSacado->setText(QStringLiteral("SILVA"));
    lista.CmdPesquisa_Click();
    QCoreApplication::processEvents();
    relatar("pesquisa por parte do nome", t.elapsed());

    // The picker: loaded and shown.
    t.restart();
    {
        registers::FrmSacado_Selecao seletor;
        seletor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&seletor));
        QCoreApplication::processEvents();
        const qint64 msSeletor = t.elapsed();
        relatar("seletor de pagadores carregado e mostrado", msSeletor);
        EXPECT_EQ(seletor.lvwRelaciona->quantidade(), 50000);
        EXPECT_LT(msSeletor, 1000);
    }
    EXPECT_LT(msLista, 1000);
    EXPECT_LT(picoMemoriaMb(), 200);
}

} // namespace
} // namespace fx::teste
