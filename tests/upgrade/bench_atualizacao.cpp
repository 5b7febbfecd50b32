// Benchmark (label "bench", outside the test command): the upgrade of a data
// folder holding a database of 100 000 titles and 50 000 payers, of the
// version before the remittances made and the bank's answers were kept,
// backup copy included. Target: under 60 s.

#include "tests/upgrade/atualizacao_apoio.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

using namespace atualizacaoapoio;

class BenchAtualizacao : public Teste { };

TEST_F(BenchAtualizacao, PastaComBancoGrande)
{
    fx::teste::ParametrosGerador p;
    p.cedentes = 100;
    p.sacados = 50000;
    p.titulos = 100000;
    p.limpezas = 1000;
    p.titulosPorLimpeza = 3;
    fx::teste::Gerador(42).gerar(p);
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (30)"));
    // As the version before left it: the remittances made and the bank's
    // answers to instructions are derived from its titles.
    fx::gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 14 WHERE Cod_Titulo % 10 = 0"));
    fx::gCnnBanco.executar(QStringLiteral("DROP TABLE TBREMESSA"));
    fx::gCnnBanco.executar(QStringLiteral("DROP TABLE TBTITULO_RESPOSTA"));
    fx::gCnnBanco.fechar();
    const auto antigo = despejoCompleto(banco());
    colocarBancoNovo();

    QElapsedTimer relogio;
    relogio.start();
    const bool atualizado = fx::atualizacao::Main(dados());
    const qint64 ms = relogio.elapsed();
    ASSERT_TRUE(atualizado) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());

    const auto novo = despejoCompleto(banco());
    for (const char *t : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBSACADO", "TBCEDENTE"})
        EXPECT_EQ(novo.value(QLatin1String(t)), antigo.value(QLatin1String(t))) << t;
    EXPECT_EQ(novo.value(QStringLiteral("TBTITULO_RESPOSTA")).size(), 10000);

    std::printf("Atualização de uma base de %lld bytes (backup incluído): %lld ms (alvo < 60000 ms)\n",
                static_cast<long long>(QFileInfo(copiaEsperada()).size()), static_cast<long long>(ms));
    EXPECT_LT(ms, 60000);
}

} // namespace
