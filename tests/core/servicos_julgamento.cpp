// The judgement of a title's answers against a model of it that finds each
// maximum matching anew: the pairing, then, for each request, one without its
// records and, for each answer and each item it can answer, one without both.
// Slow (it grows with the fourth power of the answers and items), plain,
// and the one the judgement must agree with, pair by pair and word by word,
// over thousands of small titles drawn at random: items of every kind,
// carried once or again, of one record, of several, of none, of a count not
// known, held as sent or not, guessed by the upgrade; answers of every kind
// of code, dated or not, paired when read or not, kept by an earlier
// version.

#include "core/procedimentos/respostasbanco.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <random>

namespace {

using namespace fx::respostas;

namespace modelo {

// The pairing of a title's answers with its items' records: the answers
// considered (a node each) and the items (a node each, with the records it
// can take), an edge where the answer can answer the item.
class Grafo {
public:
    Grafo(const QList<RespostaGuardada> &respostas, const QList<ItemLevado> &itens)
    {
        for (qsizetype r = 0; r < respostas.size(); ++r)
            if (!respostas.at(r).incerta && tiposRespondidos(respostas.at(r).codigo).algum())
                m_respostas << r;
        const int total = int(m_respostas.size());
        m_capacidade.reserve(itens.size());
        for (const ItemLevado &i : itens)
            m_capacidade << int(i.registros < 0 ? total : std::min<qint64>(i.registros, total));
        m_vizinhos.resize(total);
        for (int a = 0; a < total; ++a) {
            const RespostaGuardada &resposta = respostas.at(m_respostas.at(a));
            for (int k = 0; k < int(itens.size()); ++k)
                if (podeResponder(resposta, itens.at(k)))
                    m_vizinhos[a] << k;
            // The item held as sent first, then the latest remittance's:
            // the one the pair names where more than one fit.
            std::stable_sort(m_vizinhos[a].begin(), m_vizinhos[a].end(), [&itens](int x, int y) {
                return std::pair(itens.at(x).enviado, itens.at(x).chave.codRemessa)
                       > std::pair(itens.at(y).enviado, itens.at(y).chave.codRemessa);
            });
        }
    }

    int respostas() const { return int(m_respostas.size()); }
    qsizetype resposta(int a) const { return m_respostas.at(a); }
    const QList<int> &vizinhos(int a) const { return m_vizinhos.at(a); }

    // A maximum matching: the item each answer takes (-1: none), starting
    // from `inicial` where it fits; `sem` an answer left out, `capacidades`
    // the records of each item.
    struct Emparelhamento {
        QList<int> itemDa;
        int tamanho = 0;
    };
    Emparelhamento emparelhar(const QList<int> &capacidades, int sem = -1, const QList<int> &inicial = {}) const
    {
        const int total = respostas();
        Emparelhamento e;
        e.itemDa.fill(-1, total);
        QList<QList<int>> ocupantes(capacidades.size());
        const auto atribuir = [&](int a, int k) {
            if (e.itemDa.at(a) >= 0)
                ocupantes[e.itemDa.at(a)].removeOne(a);
            e.itemDa[a] = k;
            ocupantes[k] << a;
        };
        for (int a = 0; a < total && a < inicial.size(); ++a) {
            const int k = inicial.at(a);
            if (a != sem && k >= 0 && m_vizinhos.at(a).contains(k) && ocupantes.at(k).size() < capacidades.at(k)) {
                atribuir(a, k);
                ++e.tamanho;
            }
        }
        // An augmenting path from answer `a`: an item with a record free,
        // or one whose answer can move to another.
        QList<int> visto(capacidades.size(), -1);
        std::function<bool(int, int)> aumentar = [&](int a, int rodada) {
            for (const int k : m_vizinhos.at(a)) {
                if (visto.at(k) == rodada || capacidades.at(k) <= 0)
                    continue;
                visto[k] = rodada;
                if (ocupantes.at(k).size() < capacidades.at(k)) {
                    atribuir(a, k);
                    return true;
                }
                const QList<int> deste = ocupantes.at(k);
                for (const int outra : deste)
                    if (aumentar(outra, rodada)) {
                        atribuir(a, k);
                        return true;
                    }
            }
            return false;
        };
        for (int a = 0; a < total; ++a)
            if (a != sem && e.itemDa.at(a) < 0 && aumentar(a, a))
                ++e.tamanho;
        return e;
    }

    const QList<int> &capacidades() const { return m_capacidade; }

private:
    QList<qsizetype> m_respostas; // the answers considered, by their place in the title's list
    QList<int> m_capacidade;      // the records each item can take
    QList<QList<int>> m_vizinhos; // the items each answer considered can answer
};

// The judgement, each question answered by a maximum matching of its own.
void julgar(QList<RespostaGuardada> &respostas, QList<ItemLevado> &itens)
{
    const Grafo grafo(respostas, itens);
    // Each request (and the entry) one node, whichever items carried it.
    QHash<Pedido, int> nos;
    QList<int> noDoItem(itens.size());
    for (qsizetype k = 0; k < itens.size(); ++k) {
        const Pedido p = itens.at(k).chave.pedido();
        auto it = nos.constFind(p);
        if (it == nos.cend())
            it = nos.insert(p, int(nos.size()));
        noDoItem[k] = *it;
    }

    // The pairs as read, where they fit; then as many more as can be.
    QList<int> inicial(grafo.respostas(), -1);
    for (int a = 0; a < grafo.respostas(); ++a)
        if (const std::optional<ChaveItem> &par = respostas.at(grafo.resposta(a)).par)
            for (qsizetype k = 0; k < itens.size(); ++k)
                if (itens.at(k).chave == *par)
                    inicial[a] = int(k);
    const Grafo::Emparelhamento todas = grafo.emparelhar(grafo.capacidades(), -1, inicial);
    const int maximo = todas.tamanho;

    // A request is answered for certain when fewer answers pair without
    // its records.
    QList<bool> certo(nos.size(), false);
    QList<bool> coberto(nos.size(), false);
    for (const int k : todas.itemDa)
        if (k >= 0)
            coberto[noDoItem.at(k)] = true;
    for (int n = 0; n < int(nos.size()); ++n) {
        if (!coberto.at(n))
            continue;
        QList<int> sem = grafo.capacidades();
        for (qsizetype k = 0; k < itens.size(); ++k)
            if (noDoItem.at(k) == n)
                sem[k] = 0;
        certo[n] = grafo.emparelhar(sem).tamanho < maximo;
    }

    // What each answer may be to: a request some maximum matching pairs it
    // with (without the answer, and with one record fewer of the item,
    // the others still pair as many less one).
    QList<bool> talvez(nos.size(), false);
    for (int a = 0; a < grafo.respostas(); ++a) {
        RespostaGuardada &resposta = respostas[grafo.resposta(a)];
        const int meu = todas.itemDa.at(a);
        QList<int> possiveis; // an item of each request
        QList<int> vistos;    // the requests judged
        if (meu >= 0) {
            possiveis << meu;
            vistos << noDoItem.at(meu);
        }
        for (const int k : grafo.vizinhos(a)) {
            const int n = noDoItem.at(k);
            if (vistos.contains(n) || grafo.capacidades().at(k) <= 0)
                continue;
            QList<int> menos = grafo.capacidades();
            --menos[k];
            if (grafo.emparelhar(menos, a).tamanho == maximo - 1) {
                possiveis << k;
                vistos << n;
            }
        }
        for (const int n : std::as_const(vistos))
            talvez[n] = true;
        resposta.par = meu >= 0 ? std::optional<ChaveItem>(itens.at(meu).chave) : std::nullopt;
        resposta.possiveis.clear();
        for (const int k : std::as_const(possiveis))
            resposta.possiveis << itens.at(k).chave;
    }
    // The answers that are not paired: an earlier version's may have
    // answered any item of a kind it answers.
    for (qsizetype r = 0; r < respostas.size(); ++r) {
        RespostaGuardada &resposta = respostas[r];
        if (resposta.incerta || !tiposRespondidos(resposta.codigo).algum()) {
            resposta.par.reset();
            resposta.possiveis.clear();
            if (resposta.incerta)
                for (qsizetype k = 0; k < itens.size(); ++k)
                    if (podeResponder(resposta, itens.at(k)))
                        talvez[noDoItem.at(k)] = true;
        }
    }
    for (qsizetype k = 0; k < itens.size(); ++k) {
        ItemLevado &i = itens[k];
        const int n = noDoItem.at(k);
        i.ocupado = todas.itemDa.contains(int(k));
        i.respondido = certo.at(n) && !i.incerto;
        i.talvez = talvez.at(n);
    }
}

} // namespace modelo

const QString Cedente = QStringLiteral("0001123456730");
constexpr qint64 Nosso = 1;

// A title drawn from `semente`: up to `maxItens` items and `maxRespostas`
// answers, of few remittances, requests and days, so that they meet.
struct Titulo {
    QList<ItemLevado> itens;
    QList<RespostaGuardada> respostas;
};

Titulo sortear(std::mt19937 &gerador, int maxItens, int maxRespostas)
{
    const auto ate = [&gerador](int n) { return int(gerador() % std::uint32_t(n + 1)); };
    const char *dias[] = {"", "20240301", "20240302", "20240303", "20240304"};
    const qint64 registros[] = {-1, 0, 1, 1, 1, 1, 2, 3};
    const qint64 codigos[] = {2, 3, 10, 12, 14, 16, 16, 18, 21, 21, 30, 6, 28};
    const TipoItem tipos[] = {TipoItem::Entrada, TipoItem::Alteracao, TipoItem::Baixa};
    Titulo t;
    const int itens = ate(maxItens);
    for (int k = 0; k < itens; ++k) {
        ItemLevado i;
        i.chave = {ate(4), tipos[ate(2)], 1 + ate(2), Cedente, Nosso};
        i.diaRemessa = QString::fromLatin1(dias[ate(3)]);
        i.enviado = ate(1) == 1;
        i.retomado = ate(7) == 0;
        i.incerto = ate(7) == 0;
        i.registros = registros[ate(7)];
        t.itens << i;
    }
    const int respostas = ate(maxRespostas);
    for (int r = 0; r < respostas; ++r) {
        RespostaGuardada x;
        x.codResposta = r + 1;
        x.codigo = codigos[ate(12)];
        x.dia = QString::fromLatin1(dias[ate(4)]);
        x.ultimaRemessa = ate(5);
        x.incerta = ate(9) == 0;
        if (const int par = ate(9); par < 4 && !t.itens.isEmpty())
            x.par = t.itens.at(ate(int(t.itens.size()) - 1)).chave;
        else if (par == 4)
            x.par = ChaveItem{9, tipos[ate(2)], 1, Cedente, Nosso}; // of no item the title holds
        else if (par == 5)
            x.possiveis = {ChaveItem{9, TipoItem::Baixa, 1, Cedente, Nosso}}; // left from an earlier judgement
        t.respostas << x;
    }
    return t;
}

QString chave(const ChaveItem &c)
{
    return QStringLiteral("%1/%2/%3 %4 %5")
        .arg(c.codRemessa)
        .arg(letraDoTipo(c.tipo))
        .arg(c.codItem)
        .arg(c.codCedente)
        .arg(c.nossoNumero);
}

// What a judgement said, in words, one line for each item and answer.
QStringList julgamento(const Titulo &t)
{
    QStringList linhas;
    for (const ItemLevado &i : t.itens)
        linhas << QStringLiteral("item %1 registros %2 enviado %3 incerto %4: ocupado %5 respondido %6 talvez %7")
                      .arg(chave(i.chave))
                      .arg(i.registros)
                      .arg(i.enviado)
                      .arg(i.incerto)
                      .arg(i.ocupado)
                      .arg(i.respondido)
                      .arg(i.talvez);
    for (const RespostaGuardada &r : t.respostas) {
        QStringList possiveis;
        for (const ChaveItem &c : r.possiveis)
            possiveis << chave(c);
        linhas << QStringLiteral("resposta %1 código %2 dia %3 última remessa %4 incerta %5: par %6 possíveis [%7]")
                      .arg(r.codResposta)
                      .arg(r.codigo)
                      .arg(r.dia)
                      .arg(r.ultimaRemessa)
                      .arg(r.incerta)
                      .arg(r.par ? chave(*r.par) : QStringLiteral("nenhum"))
                      .arg(possiveis.join(QStringLiteral(", ")));
    }
    return linhas;
}

TEST(RespostasBanco, OJulgamentoDeUmTituloEODoModeloQueRefazCadaEmparelhamento)
{
    const struct {
        const char *tamanho;
        int maxItens, maxRespostas, titulos;
    } tamanhos[] = {
        {"pequenos", 4, 5, 3000},
        {"médios", 8, 10, 2000},
        {"com muitas respostas", 5, 24, 400},
        {"com muitos itens", 14, 12, 300},
    };
    std::mt19937 gerador(20240302);
    for (const auto &tam : tamanhos)
        for (int n = 0; n < tam.titulos; ++n) {
            const Titulo lido = sortear(gerador, tam.maxItens, tam.maxRespostas);
            Titulo esperado = lido;
            modelo::julgar(esperado.respostas, esperado.itens);
            Titulo julgado = lido;
            julgarRespostas(julgado.respostas, julgado.itens);
            const QStringList antes = julgamento(lido);
            ASSERT_EQ(julgamento(julgado), julgamento(esperado)) << tam.tamanho << ", título " << n << ":\n"
                                                                 << antes.join(u'\n').toStdString();
        }
}

} // namespace
