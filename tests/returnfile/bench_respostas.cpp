// Benchmark (label "bench", outside the test command): the apply of a return
// file whose records all answer one title with many requests out, where the
// judgement of the title's answers (respostasbanco.h julgarRespostas) is
// what costs. The apply judges each title once, after all of its records,
// and one judgement grows gently with the title's requests and answers.
//
// The floor, measured in the same run, round by round: the same file
// applied over a title with one request out. Cases, each within 3 times of
// its floor:
//   - a title with 60 alteration requests out, each sent by a remittance of
//     its own, and a file of 150 answers to it (the codes that answer an
//     alteration, each record another);
//   - a damaged file of 1 000 equal records of one title (each one answer of
//     the bank: equal records are told apart by their place among them) with
//     5 requests out.
// Each round applies the file to a title that holds none of its answers
// (they are taken away, outside the time, before each round).

#include "tests/returnfile/retorno_apoio.h"
#include "tests/support/bench_piso.h"

#include <QStringList>

#include <array>

namespace fx::teste::retorno400 {
namespace {

using fx::retorno::apropriarArquivo;
using fx::retorno::FimLeitura;
using fx::retorno::LeituraRetorno;
using fx::retorno::lerArquivoRetorno;

constexpr int Rodadas = 11;

// The two live titles of RetornoBase the cases use: the floor's, with one
// request out, and the case's, with many.
struct Titulo {
    qint64 cod;
    qint64 nosso;
    const char *noArquivo; // the nosso número with its check digits, as a record holds it
};
constexpr Titulo DoPiso{1, 12345, "0001234500"};
constexpr Titulo DoCaso{4, 12348, "0001234803"};

class BenchRespostas : public RetornoBase {
protected:
    // `pedidos` alteration requests of the title, each held as sent by a
    // remittance of its own made before the answers, which carried it
    // (codes from `primeiro`).
    void pedidosFora(const Titulo &t, int pedidos, qint64 primeiro)
    {
        Transacao tr(gCnnBanco);
        for (qint64 k = primeiro; k < primeiro + pedidos; ++k) {
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                              " VALUES (?, ?, '10/03/2024', ?)"),
                               {k, codigo, k});
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                              " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao,"
                                              " data_remessa, num_remessa) VALUES (?, ?, ?, '00', 'A', '09/03/2024',"
                                              " '09/03/2024 08:00:00', '10/03/2024', ?)"),
                               {k, codigo, QStringLiteral("%1").arg(t.nosso, 8, 10, QLatin1Char('0')), k});
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                              " ult_atualizacao) VALUES (?, 6, '30/04/2024', '09/03/2024 08:00:00')"),
                               {k});
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                                              " Nosso_Numero, data_remessa, num_remessa) VALUES (?, 'A', ?, ?, ?,"
                                              " '10/03/2024', ?)"),
                               {k, k, codigo, t.nosso, k});
        }
        tr.confirmar();
    }

    // A file of `registros` records of the title, read: each a code that
    // answers an alteration, another record each (its value differs), or,
    // `iguais`, the same record every time.
    LeituraRetorno arquivo(const Titulo &t, int registros, bool iguais, const QString &nome)
    {
        static constexpr std::array<const char *, 12> Codigos{"14", "12", "13", "19", "20", "21",
                                                              "22", "30", "31", "32", "33", "42"};
        QStringList linhas{cabecalho(codigo)};
        for (int i = 0; i < registros; ++i) {
            Detalhe d;
            d.nosso = QLatin1String(t.noArquivo);
            d.ocorrencia = QLatin1String(iguais ? Codigos[0] : Codigos[size_t(i) % Codigos.size()]);
            d.data = QStringLiteral("150324");
            if (!iguais)
                d.valor = QStringLiteral("%1").arg(i + 1, 13, 10, QLatin1Char('0'));
            linhas << detalhe(d, int(linhas.size()) + 1);
        }
        linhas << trailer(int(linhas.size()) + 1);
        LeituraRetorno l = lerArquivoRetorno(gCnnBanco, gravarArquivo(amb, nome, linhas));
        EXPECT_EQ(l.fim, FimLeitura::Concluida) << textosDasCaixas(l.mensagens).join(u'\n').toStdString();
        EXPECT_EQ(l.itens.size(), registros);
        return l;
    }

    // One apply of the file to the title, which holds none of its answers
    // first; its time in ms, or -1 when it did not write every record.
    static double aplicar(const Titulo &t, const LeituraRetorno &leitura)
    {
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_RESPOSTA WHERE Nosso_Numero = ?"), {t.nosso});
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 0, data_ocorrencia = '' WHERE Cod_Titulo = ?"),
                           {t.cod});
        fx::retorno::ApropriacaoRetorno a;
        const double ms = bench::medirMs([&] { a = apropriarArquivo(gCnnBanco, leitura); });
        const qint64 guardadas = gCnnBanco
                                     .valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA WHERE Nosso_Numero = ?"),
                                                 {t.nosso})
                                     .toLongLong();
        EXPECT_TRUE(a.apropriado) << a.mensagem.texto.toStdString();
        EXPECT_EQ(guardadas, leitura.itens.size());
        return a.apropriado && guardadas == leitura.itens.size() ? ms : -1;
    }

    void medir(const char *caso, int pedidos, int registros, bool iguais)
    {
        pedidosFora(DoPiso, 1, 1);
        pedidosFora(DoCaso, pedidos, 1001);
        const LeituraRetorno piso = arquivo(DoPiso, registros, iguais, QStringLiteral("piso.ret"));
        const LeituraRetorno trabalho = arquivo(DoCaso, registros, iguais, QStringLiteral("caso.ret"));
        // One of each first, outside the figures.
        ASSERT_GE(aplicar(DoPiso, piso), 0);
        ASSERT_GE(aplicar(DoCaso, trabalho), 0);
        const bench::Pares p = bench::alternar(
            Rodadas, [&] { return aplicar(DoCaso, trabalho); }, [&] { return aplicar(DoPiso, piso); });
        bench::relatarPares(caso, p, 3.0);
    }
};

TEST_F(BenchRespostas, SessentaPedidosForaECentoECinquentaRespostas)
{
    medir("um título com 60 pedidos fora e um arquivo de 150 respostas a ele", 60, 150, false);
}

TEST_F(BenchRespostas, MilRegistrosIguaisDeUmTituloComCincoPedidosFora)
{
    medir("um arquivo de 1 000 registros iguais de um título com 5 pedidos fora", 5, 1000, true);
}

} // namespace
} // namespace fx::teste::retorno400
