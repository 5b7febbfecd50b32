// Figures for the list view and the test-data generator at full size: run
// by hand (label "bench"), read the printed times and memory.

#include "tests/shell/lista_teste.h"

#include "shell/listview.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <iostream>

namespace fx::teste {
namespace {

// Returns the process's peak resident memory as getrusage reports it. Because uso starts zeroed, a
// failed call yields 0 rather than garbage.
long picoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Every line carries the peak memory so far, not the current use, so the figure can only grow:
// after "limpeza" it still shows the high point of the load.
void relatar(const char *o_que, qint64 ms)
{
    std::cout << "[bench] " << o_que << ": " << ms << " ms; pico de memória " << picoMemoriaKb() / 1024 << " MB" << std::endl;
}

TEST(Bench, ListViewCemMilLinhas)
{
    // The largest value, 99999 * 7919 = 791 892 081, still fits in an int, so the name key below
    // cannot overflow.
    constexpr int Linhas = 100000;
    ListView l;
    for (const char *c : {"Nome", "Código", "Tipo", "Inscrição", "Endereço", "Cidade", "CEP", "UF"})
        l.adicionarColuna(QString::fromUtf8(c), 1440);
    l.resize(1000, 600);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));

    QList<QStringList> dados;
    dados.reserve(Linhas);
    for (int i = 0; i < Linhas; ++i)
        dados << QStringList{QStringLiteral("BENEFICIÁRIO %1").arg((i * 7919) % Linhas, 6, 10, QLatin1Char('0')),
                             QStringLiteral("0001.%1-00").arg(i, 7, 10, QLatin1Char('0')),
                             QStringLiteral("CNPJ"),
                             QStringLiteral("12345678/0001-%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                             QStringLiteral("RUA DAS FLORES, %1").arg(i % 2000),
                             QStringLiteral("SAO PAULO"),
                             QStringLiteral("01310-100"),
                             QStringLiteral("SP")};
    // A time of 0 marks this line as a memory reading only, taken before the list holds anything.
    relatar("dados prontos", 0);

    QElapsedTimer t;
    t.start();
    {
        // The braces end carga before the events are processed. The processEvents call then brings
        // the painting inside the timed span.
        ListView::Carga carga(l);
        l.reservar(Linhas);
        for (const QStringList &d : dados)
            l.adicionar(d);
    }
    QApplication::processEvents();
    relatar("carga de 100 000 linhas (com a pintura)", t.elapsed());
    ASSERT_EQ(l.quantidade(), Linhas);

    t.restart();
    l.definirOrdenacao(true, 0, OrdemLista::Crescente);
    QApplication::processEvents();
    relatar("ordenação pelo texto", t.elapsed());

    t.restart();
    l.definirOrdem(OrdemLista::Decrescente);
    QApplication::processEvents();
    relatar("inversão do sentido", t.elapsed());

    t.restart();
    // Sorting is switched off before the clear, and both steps count in one figure.
    l.definirOrdenado(false);
    l.limpar();
    QApplication::processEvents();
    relatar("limpeza", t.elapsed());
}

TEST(Bench, GeradorEPesquisaNaListaDeTitulos)
{
    Ambiente amb;
    Gerador g(2024);
    ParametrosGerador p;
    p.cedentes = 20;
    p.sacados = 50000;
    p.titulos = 100000;
    p.limpezas = 1000;
    p.titulosPorLimpeza = 2;

    QElapsedTimer t;
    t.start();
    g.gerarCedentes(p.cedentes);
    // restart() returns the time since the last start and starts again, so each figure covers one
    // step alone.
    relatar("gerador: 20 beneficiários", t.restart());
    g.gerarSacados(p.sacados);
    relatar("gerador: 50 000 pagadores", t.restart());
    ResumoGerado r;
    g.gerarTitulos(p.titulos, p, r);
    relatar("gerador: 100 000 títulos com instruções e mensagens", t.restart());
    g.gerarLimpezas(p.limpezas, p.titulosPorLimpeza, p.diasEntreLimpezas, r);
    relatar("gerador: 1 000 lotes de limpeza", t.restart());
    std::cout << "[bench] instruções " << r.instrucoes << ", mensagens " << r.mensagens << ", títulos excluídos "
              << r.titulosExcluidos << std::endl;

    PrincipalFalsa principal;
    ListaTitulosTeste lista(principal.servicos());
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    // Started only after the window is exposed, so the figure covers the search and its painting,
    // not the showing.
    t.restart();
    lista.CmdPesquisa_Click();
    QApplication::processEvents();
    relatar("pesquisa de 100 000 títulos na lista", t.elapsed());
    ASSERT_EQ(lista.lvwRelaciona->quantidade(), 100000);
}

} // namespace
} // namespace fx::teste
