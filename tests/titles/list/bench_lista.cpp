// Benchmark (label "bench", outside the test command): the title list of one
// beneficiary with 100 000 titles, and a clean-up of 10 000 of them with the
// compaction and the refresh of the open list that follow it. Targets: list
// shown under 1 s, clean-up under 5 s, memory under 300 MB.

#include "tests/titles/list/apoio.h"

#include "tests/support/gerador.h"
#include "titles/list/frmtitulos_relaciona.h"
#include "titles/list/limpeza.h"
#include "titles/list/listasabertas.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

namespace fx::teste::lista {
namespace {

using fx::plataforma::Resposta;
using fx::titles::lista::FrmTitulos_relaciona;

long memoriaMaximaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

class BenchLista : public AmbienteLista { };

TEST_F(BenchLista, CemMilTitulosDeUmBeneficiarioEDezMilLimpos)
{
    ParametrosGerador p;
    p.cedentes = 1;
    p.sacados = 5000;
    p.titulos = 100000;
    p.fracaoEnviados = 0;
    Gerador(42).gerar(p);
    ASSERT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("numero_registro = 0")), 100000);

    // The generated due dates reach far back: the list offers a clean-up; No.
    amb.roteiro().aceitarAvisos(true);
    amb.roteiro().responder(Resposta::Nao);
    QElapsedTimer relogio;
    relogio.start();
    auto *lista = registro->obter<FrmTitulos_relaciona>(FrmTitulos_relaciona::Nome);
    const qint64 msLista = relogio.elapsed();
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 100000);

    QList<qint64> codigos;
    for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO ORDER BY 1 LIMIT 10000")); !rs.fim();
         rs.proximo())
        codigos << rs.inteiro(QStringLiteral("Cod_Titulo"));
    amb.roteiro().responder(Resposta::Nao); // the offer of the refreshed list
    relogio.restart();
    const auto r = fx::titles::limpeza::limparTitulos(gCnnBanco, codigos, QStringLiteral("D"), QStringLiteral("O'BRIEN"));
    const qint64 msMovidos = relogio.elapsed();
    fx::titles::limpeza::compactarBase(gCnnBanco);
    fx::titles::lista::BprAtualizaListasDeTitulos();
    const qint64 msLimpeza = relogio.elapsed();
    EXPECT_EQ(r.titulos, 10000);
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 90000);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO")), 10000);

    const long mb = memoriaMaximaMb();
    std::printf("Lista de 100 000 títulos: %lld ms (alvo < 1000 ms); limpeza de 10 000: %lld ms, dos quais %lld ms"
                " movendo (alvo < 5000 ms); memória máxima %ld MB (alvo < 300 MB)\n",
                static_cast<long long>(msLista), static_cast<long long>(msLimpeza), static_cast<long long>(msMovidos), mb);
    EXPECT_LT(msLista, 1000);
    EXPECT_LT(msLimpeza, 5000);
    EXPECT_LT(mb, 300);
}

} // namespace
} // namespace fx::teste::lista
