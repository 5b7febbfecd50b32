// Benchmark (label "bench", outside the test command): the title model read
// into the defaults record, as the entry screen and the defaults editor load
// it, from a modelo.fxt near the bound of the program's files (1 MiB), in long
// lines and in many: every key the defaults editor writes, its three messages
// some 160 KB each, and 20 000 short lines without a key after them, as a
// message whose line breaks were typed into the file by hand leaves it.
// Beside it, in the same run, its floor: the same file read and split into
// lines once. The two take turns in rounds and the ratio is the median of the
// rounds' own ratios (tests/support/bench_piso.h). Target: within twice the
// floor (measured: under it, since the floor makes a text of every line). A
// loader that reads the file again for each of its some eighty keys is
// hundreds of times the floor.

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/modelo.h"
#include "tests/support/ambiente.h"
#include "tests/support/bench_piso.h"
#include "titles/base/modelotitulo.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace fx::titles;

constexpr int Rodadas = 41;
constexpr double RazaoMaxima = 2.0;
// Lines of 80 characters in each message ("¨¨¨" in place of each break),
// and the lines without a key: some 500 000 bytes each part.
constexpr int LinhasPorMensagem = 2000;
constexpr int LinhasSemChave = 20000;

QString mensagem(QChar letra)
{
    QStringList linhas;
    for (int i = 0; i < LinhasPorMensagem; ++i)
        linhas << QString(80, letra);
    return linhas.join(QStringLiteral("\r\n"));
}

// Every key the defaults editor writes, each instruction ticked with its
// four values.
ModeloParaGravar modeloCheio()
{
    ModeloParaGravar m;
    m.dataEmissao = QStringLiteral("15/03/2024");
    m.valorTitulo = QStringLiteral("1234,56");
    m.tipoVencimento = QStringLiteral("Data");
    m.dataVencimento = QStringLiteral("15/04/2024");
    m.aceite = QStringLiteral("S");
    m.tipoCobranca = QStringLiteral("C");
    m.tipoImpressao = QStringLiteral("B");
    m.instrucoes = true;
    m.mensagemFrente = mensagem(u'f');
    m.mensagemVerso = mensagem(u'v');
    m.mensagemCedente = mensagem(u'c');
    for (auto &i : m.instrucao)
        i = InstrucaoPadrao{QStringLiteral("05/04/2024"), QStringLiteral("5"), QStringLiteral("2,000"), QStringLiteral("10,00")};
    m.bloqueto = 2;
    m.carteira = 1;
    m.documento = 3;
    return m;
}

TEST(BenchModelo, DadosPadraoDeUmModeloDeUmMega)
{
    fx::teste::Ambiente amb;
    const ModeloParaGravar gravado = modeloCheio();
    QStringList linhas = linhasModelo(gravado);
    for (int i = 0; i < LinhasSemChave; ++i)
        linhas << QStringLiteral("texto solto linha %1").arg(i, 5, 10, QLatin1Char('0'));
    fx::ArquivoTexto::escreverLinhas(fx::arquivoModelo(), linhas);
    const qint64 tamanho = QFileInfo(fx::arquivoModelo()).size();
    ASSERT_GT(tamanho, 990 * 1000);
    ASSERT_LE(tamanho, fx::ArquivoTexto::LimiteArquivoPrograma);

    DadosPadrao lido;
    qsizetype linhasLidas = 0;
    const fx::teste::bench::Pares pares = fx::teste::bench::alternar(
        Rodadas, [&] { return fx::teste::bench::medirMs([&] { lido = lerDadosPadrao(); }); },
        [&] {
            return fx::teste::bench::medirMs([&] { linhasLidas = fx::ArquivoTexto::lerLinhas(fx::arquivoModelo()).size(); });
        });

    // What was timed read the whole model.
    EXPECT_EQ(linhasLidas, linhas.size());
    EXPECT_EQ(lido.tipoCobranca, QStringLiteral("C"));
    EXPECT_EQ(lido.mensagemFrente, gravado.mensagemFrente);
    EXPECT_EQ(lido.mensagemVerso, gravado.mensagemVerso);
    EXPECT_EQ(lido.mensagemCedente, gravado.mensagemCedente);
    EXPECT_EQ(lido.instrucao(18).valor, QStringLiteral("10,00"));
    EXPECT_EQ(lido.documento.numero(), 3);

    std::printf("[bench] modelo.fxt de %lld bytes, %lld linhas\n", static_cast<long long>(tamanho),
                static_cast<long long>(linhasLidas));
    fx::teste::bench::relatarPares("dados padrão do modelo", pares, RazaoMaxima);
}

} // namespace
