// Benchmark (label "bench", outside the test command): a return file of
// 100 000 title records read and applied. Target: under 10 s.

#include "tests/returnfile/retorno_apoio.h"

#include <QElapsedTimer>

#include <cstdio>

namespace fx::teste::retorno400 {
namespace {

constexpr int Titulos = 100000;

TEST(BenchRetorno, CemMilRegistrosLidosEApropriados)
{
    Ambiente amb;
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
    const QString codigo = comDigitos(Base);
    inserirCedente(codigo, QStringLiteral("EMPRESA DE BENCH LTDA"));
    {
        Transacao t(gCnnBanco);
        gCnnBanco.executar(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
            " Num_Documento, Valor_Titulo, Nome_Sacado, numero_registro, data_registro, Ult_atualizacao)"
            " SELECT i, ?, printf('%08d', i), '00', 1, 1, 10.0, 'PAGADOR', 1, '14/03/2024', '01/03/2024 09:00:00'"
            " FROM n")
                               .arg(Titulos),
                           {codigo});
        t.confirmar();
    }
    QStringList linhas{cabecalho(codigo)};
    const QStringList motivos{QString(10, u' '), QStringLiteral("0102      "), QStringLiteral("03        ")};
    const QStringList ocorrencias{QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("06"), QStringLiteral("09")};
    for (int i = 1; i <= Titulos; ++i) {
        Detalhe d;
        d.nosso = QStringLiteral("%1%2").arg(i, 8, 10, QLatin1Char('0')).arg(i % 100, 2, 10, QLatin1Char('0'));
        d.ocorrencia = ocorrencias[i % ocorrencias.size()];
        d.motivos = d.ocorrencia == QStringLiteral("03") ? motivos[i % motivos.size()] : motivos[0];
        d.especie = i % 50 == 0 ? QStringLiteral("805900") : QStringLiteral("000000");
        d.valor = QStringLiteral("%1").arg(i % 100000 + 1, 13, 10, QLatin1Char('0'));
        linhas << detalhe(d, i + 1);
    }
    linhas << trailer(Titulos + 2);
    const QString caminho = gravarArquivo(amb, QStringLiteral("bench.ret"), linhas);

    QElapsedTimer relogio;
    relogio.start();
    const auto r = fx::retorno::lerArquivoRetorno(caminho);
    const qint64 leitura = relogio.elapsed();
    ASSERT_EQ(r.fim, fx::retorno::FimLeitura::Concluida);
    ASSERT_EQ(r.itens.size(), Titulos);
    const qint64 alterados = fx::retorno::apropriarItens(r.codigoCedente, r.itens);
    const qint64 total = relogio.elapsed();
    EXPECT_EQ(alterados, Titulos);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO WHERE Cod_Carteira = 12")).toLongLong(),
              Titulos / 50);
    std::printf("leitura %lld ms, leitura e apropriacao %lld ms\n", static_cast<long long>(leitura),
                static_cast<long long>(total));
    EXPECT_LT(total, 10000);
}

} // namespace
} // namespace fx::teste::retorno400
