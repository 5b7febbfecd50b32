// Benchmark (label "bench", outside the test command): 1 000 boletos of one
// beneficiary, with instructions and messages, printed in one job to one
// PDF. Targets: under 30 s, memory under 400 MB.

#include "tests/printing/apoio.h"

#include "core/dados/conexao.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>

namespace fx::teste::impressao {
namespace {

using namespace fx::impressao;

long memoriaMaximaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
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
            ti.vencimento = QStringLiteral("%1/%2/2024").arg(1 + i % 28, 2, 10, QChar(u'0')).arg(1 + i % 12, 2, 10,
                                                                                                  QChar(u'0'));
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

    QElapsedTimer relogio;
    relogio.start();
    OpcoesBloquetos o;
    o.layout = Layout::EnvelopeComMensagem;
    const ResultadoImpressao r = BprImprimeTitulos(codigos, o);
    const qint64 ms = relogio.elapsed();
    ASSERT_TRUE(r.terminado) << r.erro.toStdString();
    EXPECT_EQ(r.impressos.size(), 1000);
    EXPECT_EQ(r.paginas, 1000);
    const long mb = memoriaMaximaMb();
    std::printf("1000 boletos: %lld ms, PDF %lld KB, memória máxima %ld MB\n", static_cast<long long>(ms),
                static_cast<long long>(QFileInfo(amb.roteiro().ultimoPdf()).size() / 1024), mb);
    EXPECT_LT(ms, 30000);
    EXPECT_LT(mb, 400);
}

} // namespace
} // namespace fx::teste::impressao
