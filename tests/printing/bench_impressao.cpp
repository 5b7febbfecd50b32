// Benchmark (label "bench", outside the test command): 1 000 boletos of one
// beneficiary, with instructions and messages, printed in one job to one
// PDF. Its floor, measured in the same run, draws the same pages from
// dictionaries already in memory (no database). Targets: the job within
// 1.5 times its floor (under 1.5 s on a quiet machine, printed, not
// checked), memory under 400 MB.

#include "tests/printing/apoio.h"

#include "core/dados/conexao.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace fx::teste::impressao {
namespace {

using namespace fx::impressao;

long memoriaMaximaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

// The processor time of the whole process so far, in milliseconds: on a
// loaded machine it tells what the job would take on a quiet one.
qint64 processadorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

TEST(BenchImpressao, MilBoletosDeUmBeneficiarioNumPdf)
{
    Ambiente amb;
    ASSERT_TRUE(instalarBibliotecasCodigo(amb));
    inserirCedente();
    QList<qint64> codigos;
    {
        Transacao t;
        for (int i = 1; i <= 1000; ++i) {
            Titulo ti;
            ti.cod = i;
            ti.nosso = QString::number(i);
            ti.vencimento = QStringLiteral("%1/%2/2024").arg(1 + i % 28, 2, 10, QChar(u'0')).arg(1 + i % 12, 2, 10, QChar(u'0'));
            ti.valor = 10 + i * 1.37;
            ti.seu = QStringLiteral("NF-%1").arg(i);
            inserirTitulo(ti);
            inserirInstrucao(i, 1, "", 0, 0, 5);
            inserirInstrucao(i, 8, "", 0, 2, 0);
            inserirMensagem(i, "F", QStringLiteral("Mensagem da frente do título %1\r\nSegunda linha").arg(i));
            inserirMensagem(i, "C", QStringLiteral("Não receber após 30 dias"));
            codigos << i;
        }
        t.confirmar();
    }

    OpcoesBloquetos o;
    o.layout = Layout::EnvelopeComMensagem;

    // The fonts, the pictures and the statements are made ready once.
    ASSERT_TRUE(imprimirTitulos(fx::gCnnBanco, codigos.mid(0, 10), o).terminado);

    QList<DicImpressao> dicionarios;
    for (qint64 c : codigos)
        dicionarios << BprMontaDadosTitulo(fx::gCnnBanco, c);

    auto mediana = [](std::vector<qint64> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<qint64> tempos, pisos, processador;
    for (int rodada = 0; rodada < 3; ++rodada) {
        QElapsedTimer relogio;
        relogio.start();
        const ResultadoImpressao piso = BprImprimeBloqueto(dicionarios, o);
        pisos.push_back(relogio.elapsed());
        ASSERT_TRUE(piso.terminado) << piso.erro.toStdString();
        EXPECT_EQ(piso.paginas, 1000);

        relogio.restart();
        const qint64 processadorAntes = processadorMs();
        const ResultadoImpressao r = imprimirTitulos(fx::gCnnBanco, codigos, o);
        tempos.push_back(relogio.elapsed());
        processador.push_back(processadorMs() - processadorAntes);
        ASSERT_TRUE(r.terminado) << r.erro.toStdString();
        EXPECT_EQ(r.impressos.size(), 1000);
        EXPECT_EQ(r.paginas, 1000);
    }
    const qint64 ms = mediana(tempos);
    const qint64 piso = std::max<qint64>(1, mediana(pisos));
    const double razao = double(ms) / double(piso);
    const long mb = memoriaMaximaMb();
    std::printf(
        "1000 boletos: %lld ms (processador %lld ms); piso (as mesmas páginas de dicionários em memória): %lld ms; razão %.2f "
        "(alvo <= 1.50; alvo < 1500 ms numa máquina quieta); PDF %lld KB; memória máxima %ld MB\n",
        static_cast<long long>(ms), static_cast<long long>(mediana(processador)), static_cast<long long>(piso), razao,
        static_cast<long long>(QFileInfo(amb.roteiro().ultimoPdf()).size() / 1024), mb);
    EXPECT_LE(razao, 1.5);
    EXPECT_LT(mb, 400);
}

} // namespace
} // namespace fx::teste::impressao
