// Benchmark (label "bench", outside the test command): the upgrade of a data
// folder holding a year of an office's history, of a version that kept
// neither the remittances made nor the bank's answers (both derived, with
// what each remittance carried, from what it holds): 100 000 titles, 50 000
// of them cleaned up, 20 000 requests (half of them cleaned up) and the
// record of 10 000 remittance files, backup copy included. Its floor is the
// same upgrade without the cleaned-up titles and the requests, measured in
// the same run: the history costs what it moves, so the upgrade stays
// within 2x of its floor.

#include "tests/upgrade/atualizacao_apoio.h"

#include "tests/support/bench_piso.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <tuple>
#include <vector>

namespace {

using namespace atualizacaoapoio;

constexpr double kRazaoMaxima = 2.0;
constexpr int kRodadas = 5;
constexpr int kArquivos = 10000;

class BenchAtualizacao : public Teste {
protected:
    // A data folder of its own under the test's root, for each database.
    QString pasta(const QString &nome) const { return amb.raiz() + u'/' + nome + QStringLiteral("/dados"); }

    // The year's history in the database open on gCnnBanco: the recorded
    // files numbered by day (20 a day, the oldest first; one in ten undone),
    // the cleaned-up titles sent in the older half of them, the live ones
    // in the newer half, and a request of every other title, sent with it.
    static void povoarHistorico()
    {
        fx::teste::ParametrosGerador p;
        p.cedentes = 100;
        p.sacados = 20000;
        p.titulos = 50000;
        p.limpezas = 1000;
        p.titulosPorLimpeza = 50;
        fx::teste::Gerador(42).gerar(p);
        fx::Conexao &c = fx::gCnnBanco;
        fx::Transacao t(c);
        c.executar(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (30)"));
        // File k: 01/01/2023 plus k / 20 days, number k % 20 + 1.
        const auto data = [](const QString &k) {
            return QStringLiteral("strftime('%d/%m/%Y', '2023-01-01', '+' || ((%1) / 20) || ' days')").arg(k);
        };
        const auto numero = [](const QString &k) { return QStringLiteral("((%1) % 20 + 1)").arg(k); };
        c.executar(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < %1)"
                                  " INSERT INTO TBREMESSA_GRAVADA (Nome_temporario, Pasta, Nome_arquivo, data_remessa,"
                                  " num_remessa, Resumo_arquivo, Situacao) SELECT 'R' || i || '.txt.a1B2c3.gravando',"
                                  " '/remessas', 'R' || i || '.txt', %2, %3, 'sha256:9:' || i,"
                                  " CASE WHEN i % 10 = 9 THEN 'D' ELSE 'R' END FROM k")
                       .arg(kArquivos)
                       .arg(data(QStringLiteral("i")), numero(QStringLiteral("i"))));
        // Ten titles a file, in the order of their codes, as the titles of
        // a remittance were made together.
        const int metade = kArquivos / 2;
        for (const auto &[tabela, primeiro] :
             {std::pair{QStringLiteral("TBTITULO_EXCLUIDO"), 0}, std::pair{QStringLiteral("TBTITULO"), metade}}) {
            const QString k = QStringLiteral("%1 + o.j / 10").arg(primeiro);
            c.executar(QStringLiteral("UPDATE %1 SET data_registro = %2, numero_registro = %3, cod_ocorrencia = CASE"
                                      " WHEN %1.Cod_Titulo % 10 = 0 THEN 14 ELSE cod_ocorrencia END FROM (SELECT"
                                      " Cod_Titulo AS cod, row_number() OVER (ORDER BY Cod_Titulo) - 1 AS j FROM %1) o"
                                      " WHERE %1.Cod_Titulo = o.cod")
                           .arg(tabela, data(k), numero(k)));
        }
        for (const auto &[pedidos, titulos, primeiro] :
             {std::tuple{QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("TBTITULO"), 0},
              std::tuple{QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO"), QStringLiteral("TBTITULO_EXCLUIDO"), 1000000}})
            c.executar(QStringLiteral("INSERT INTO %1 (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo,"
                                      " data_situacao, data_remessa, num_remessa, COD_LIMPEZA) SELECT %3 + Cod_Titulo,"
                                      " Cod_cedente, Nosso_Numero, CASE WHEN Cod_Titulo % 4 = 0 THEN 'A' ELSE 'B' END,"
                                      " data_registro, data_registro, numero_registro, COD_LIMPEZA FROM %2"
                                      " WHERE Cod_Titulo % 5 < 2 LIMIT 10000")
                           .arg(pedidos, titulos)
                           .arg(primeiro));
        t.confirmar();
    }

    // The time of one upgrade: on the wall clock, and the processor's (the
    // work itself: the upgrade runs in this process, on this thread).
    struct Tempo {
        double parede = 0;
        double processador = 0;
    };

    // The upgrade of the folder, from a fresh copy of `antigo` and of the
    // new version's empty database; its time in ms.
    Tempo atualizar(const QString &dados, const QString &antigo)
    {
        QFile::remove(dados + QStringLiteral("/fxdata.mdb"));
        QFile::remove(dados + QStringLiteral("/fxdata_NEW.mdb"));
        EXPECT_TRUE(QFile::copy(antigo, dados + QStringLiteral("/fxdata.mdb")));
        EXPECT_TRUE(QFile::copy(fx::teste::Ambiente::bancoConstruido(), dados + QStringLiteral("/fxdata_NEW.mdb")));
        QFile::setPermissions(dados + QStringLiteral("/fxdata_NEW.mdb"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        bool atualizado = false;
        Tempo t;
        const double antes = fx::teste::bench::processadorMs();
        t.parede = fx::teste::bench::medirMs([&] { atualizado = fx::atualizacao::Main(dados); });
        t.processador = fx::teste::bench::processadorMs() - antes;
        EXPECT_TRUE(atualizado) << caixas().toStdString();
        return t;
    }
};

TEST_F(BenchAtualizacao, OHistoricoCustaOQueMoveNaoOQueOBancoGuarda)
{
    ASSERT_NO_FATAL_FAILURE(povoarHistorico());
    fx::Conexao &c = fx::gCnnBanco;
    ASSERT_EQ(c.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_EXCLUIDO")).toLongLong(), 50000);
    ASSERT_EQ(c.valorUnico(QStringLiteral("SELECT count(*) FROM TBALTERACAO_TITULO")).toLongLong()
                  + c.valorUnico(QStringLiteral("SELECT count(*) FROM TBALTERACAO_TITULO_EXCLUIDO")).toLongLong(),
              20000);
    c.fechar();
    comoAVersaoSemRemessas(banco());
    const QString comHistorico = amb.raiz() + QStringLiteral("/historico.mdb");
    ASSERT_TRUE(QFile::copy(banco(), comHistorico));
    // The floor: the same database without the cleaned-up titles and the
    // requests.
    const QString semHistorico = amb.raiz() + QStringLiteral("/piso.mdb");
    ASSERT_TRUE(QFile::copy(banco(), semHistorico));
    alterar(semHistorico,
            {QStringLiteral("DELETE FROM TBTITULO_EXCLUIDO"), QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO_EXCLUIDO"),
             QStringLiteral("DELETE FROM TBTITULO_MENSAGEM_EXCLUIDO"), QStringLiteral("DELETE FROM TBALTERACAO_TITULO"),
             QStringLiteral("DELETE FROM TBALTERACAO_TITULO_EXCLUIDO"), QStringLiteral("VACUUM")});
    for (const QString &nome : {QStringLiteral("historico"), QStringLiteral("piso")})
        ASSERT_TRUE(QDir().mkpath(pasta(nome)));

    // Rounds of both, which one goes first alternating; the ratio is the
    // median of the rounds' own, in processor time: a round takes seconds,
    // and a machine's load that comes and goes stretches the wall clock of
    // one upgrade and not of the other (both figures are printed).
    std::vector<double> razoes;
    std::vector<double> paredes;
    std::vector<double> tempos;
    std::vector<double> pisos;
    for (int i = 0; i < kRodadas; ++i) {
        Tempo com;
        Tempo sem;
        if (i % 2 == 0) {
            com = atualizar(pasta(QStringLiteral("historico")), comHistorico);
            sem = atualizar(pasta(QStringLiteral("piso")), semHistorico);
        } else {
            sem = atualizar(pasta(QStringLiteral("piso")), semHistorico);
            com = atualizar(pasta(QStringLiteral("historico")), comHistorico);
        }
        ASSERT_FALSE(HasFailure());
        tempos.push_back(com.processador);
        pisos.push_back(sem.processador);
        razoes.push_back(com.processador / sem.processador);
        paredes.push_back(com.parede / sem.parede);
        std::printf("Rodada %d: com o histórico %.0f ms (%.0f ms de processador), sem ele %.0f ms (%.0f ms de processador):"
                    " razão %.2f (%.2f no relógio)\n",
                    i + 1, com.parede, com.processador, sem.parede, sem.processador, razoes.back(), paredes.back());
    }
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();

    // What the derivation made of the history.
    {
        fx::Conexao n(QStringLiteral("novo"));
        n.abrir(pasta(QStringLiteral("historico")) + QStringLiteral("/fxdata.mdb"));
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA")).toLongLong(), kArquivos - kArquivos / 10);
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_ITEM")).toLongLong(), 120000);
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA WHERE Cod_cedente = ''")).toLongLong(), 0);
        n.fechar();
    }

    const double razao = fx::teste::bench::mediana(razoes);
    std::printf("Atualização de %lld bytes com um ano de histórico: %.0f ms de processador; sem o histórico: %.0f ms;"
                " razão %.2f (alvo < %.1f; %.2f no relógio)\n",
                static_cast<long long>(QFileInfo(comHistorico).size()), fx::teste::bench::mediana(tempos),
                fx::teste::bench::mediana(pisos), razao, kRazaoMaxima, fx::teste::bench::mediana(paredes));
    EXPECT_LT(razao, kRazaoMaxima);
}

} // namespace
