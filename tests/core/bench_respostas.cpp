// Benchmark (label "bench", outside the test command): the judgement of one
// title's answers, alone, over two titles a clerk's files can bring:
//   - 60 requests out (the entry, alterations of one record and of two,
//     write-offs; some carried by an undone remittance and sent again) and a
//     file of 150 answers of the codes that answer them, more answers than
//     records, none paired yet;
//   - the same four times over: 240 requests out and 600 answers;
//   - 5 requests out and a damaged file of 1 000 equal records (16, which
//     may answer an alteration or a write-off).
// The floor of each is the least any judgement of that title does: whether
// each answer can answer each item (podeResponder over every pair), timed
// round by round in the same run. Target (the median of the rounds'
// ratios): the judgement within 8 times its floor, at either size; a
// judgement that grows faster than the pairs it looks at leaves it far
// behind (a matching found anew for each request and each pair took minutes
// on the first title, and more than four minutes on the last).

#include "core/procedimentos/respostasbanco.h"
#include "tests/support/bench_piso.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using namespace fx::respostas;
namespace bench = fx::teste::bench;

constexpr int Rodadas = 21;
constexpr int Repeticoes = 10; // judgements timed in a round
constexpr double RazaoMaxima = 8;

const QString Cedente = QStringLiteral("0001123456730");
constexpr qint64 Nosso = 1;

struct Titulo {
    QList<ItemLevado> itens;
    QList<RespostaGuardada> respostas;
};

ItemLevado item(qint64 remessa, TipoItem tipo, qint64 codigo, qint64 registros, bool enviado)
{
    ItemLevado i;
    i.chave = {remessa, tipo, codigo, Cedente, Nosso};
    i.diaRemessa = QStringLiteral("202403%1").arg(1 + remessa % 28, 2, 10, QLatin1Char('0'));
    i.enviado = enviado;
    i.registros = registros;
    return i;
}

RespostaGuardada resposta(qint64 cod, qint64 codigo, qint64 ultimaRemessa)
{
    RespostaGuardada r;
    r.codResposta = cod;
    r.codigo = codigo;
    r.data = QStringLiteral("30/03/2024");
    r.dia = diaDe(r.data);
    r.ultimaRemessa = ultimaRemessa;
    return r;
}

// Request j (1 to `pedidos`) sent in remittance j + 10: the entry first,
// every third one a write-off, the others alterations, every fourth of two
// records; every tenth carried before by a remittance undone (j).
Titulo sessentaPedidos(int pedidos, int respostas)
{
    Titulo t;
    for (int j = 1; j <= pedidos; ++j) {
        const TipoItem tipo = j == 1 ? TipoItem::Entrada : j % 3 == 0 ? TipoItem::Baixa : TipoItem::Alteracao;
        const qint64 registros = tipo == TipoItem::Alteracao && j % 4 == 0 ? 2 : 1;
        if (j % 10 == 0)
            t.itens << item(j, tipo, j, registros, false);
        t.itens << item(j + 10, tipo, j, registros, true);
    }
    const qint64 codigos[] = {21, 14, 16, 30, 10, 21, 2, 12, 16, 31};
    for (int r = 0; r < respostas; ++r)
        t.respostas << resposta(r + 1, codigos[r % 10], pedidos + 11);
    return t;
}

// The entry, three alterations and a write-off, and `respostas` equal
// answers 16.
Titulo respostasIguais(int respostas)
{
    Titulo t;
    t.itens << item(1, TipoItem::Entrada, 1, 1, true) << item(2, TipoItem::Alteracao, 2, 1, true)
            << item(3, TipoItem::Alteracao, 3, 1, true) << item(4, TipoItem::Alteracao, 4, 2, true)
            << item(5, TipoItem::Baixa, 5, 1, true);
    for (int r = 0; r < respostas; ++r)
        t.respostas << resposta(r + 1, 16, 6);
    return t;
}

// The judgement of `titulo`, Repeticoes times, each over a copy made before
// the clock starts; and its floor, every answer against every item as many
// times.
void medir(const char *o_que, const Titulo &titulo, int certos)
{
    qint64 pares = 0;
    for (const RespostaGuardada &r : titulo.respostas)
        for (const ItemLevado &i : titulo.itens)
            pares += podeResponder(r, i) ? 1 : 0;
    const auto julgar = [&] {
        std::vector<Titulo> copias(Repeticoes, titulo);
        const double ms = bench::medirMs([&] {
            for (Titulo &t : copias)
                julgarRespostas(t.respostas, t.itens);
        });
        int respondidos = 0;
        for (const ItemLevado &i : copias.front().itens)
            respondidos += i.respondido ? 1 : 0;
        EXPECT_EQ(respondidos, certos) << o_que;
        return respondidos == certos ? ms : -1.0;
    };
    const auto piso = [&] {
        qint64 achados = 0;
        const double ms = bench::medirMs([&] {
            for (int n = 0; n < Repeticoes; ++n)
                for (const RespostaGuardada &r : titulo.respostas)
                    for (const ItemLevado &i : titulo.itens)
                        achados += podeResponder(r, i) ? 1 : 0;
        });
        return achados == pares * Repeticoes ? ms : -1.0;
    };
    const bench::Pares p = bench::alternar(Rodadas, julgar, piso);
    std::printf("[bench] %s: %lld itens, %lld respostas, %lld pares que podem se responder (o piso: podeResponder sobre"
                " cada resposta e cada item, %d vezes como o julgamento)\n",
                o_que, static_cast<long long>(titulo.itens.size()), static_cast<long long>(titulo.respostas.size()),
                static_cast<long long>(pares), Repeticoes);
    bench::relatarPares(o_que, p, RazaoMaxima);
}

TEST(BenchRespostas, SessentaPedidosECentoECinquentaRespostas)
{
    // Every item's records are taken, and none can be freed: each request
    // answered for certain.
    medir("Julgamento de 60 pedidos e 150 respostas", sessentaPedidos(60, 150), 66);
}

TEST(BenchRespostas, QuatroVezesMaior) { medir("Julgamento de 240 pedidos e 600 respostas", sessentaPedidos(240, 600), 264); }

TEST(BenchRespostas, MilRespostasIguaisACincoPedidos)
{
    // The entry is no 16's; the alterations and the write-off all answered.
    medir("Julgamento de 1000 respostas iguais a 5 pedidos", respostasIguais(1000), 4);
}

} // namespace
