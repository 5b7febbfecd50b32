#include "core/procedimentos/respostasbanco.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <span>
#include <unordered_map>
#include <vector>

namespace fx::respostas {

namespace {

// What the remittances carried of a title, and the answers it received.
// `%2`: the condition on the nosso número's value.
const QString LeituraDosItensDe =
    QStringLiteral("SELECT I.Cod_remessa, I.Tipo, I.Cod_item, I.data_remessa,"
                   " EXISTS (SELECT 1 FROM TBREMESSA_RETOMADA R WHERE R.Cod_remessa = I.Cod_remessa) AS retomado,"
                   " %1 AS enviado, I.Incerto, I.Registros, I.Cod_cedente, I.Nosso_Numero"
                   " FROM TBREMESSA_ITEM I WHERE I.Cod_cedente = ? AND I.Nosso_Numero %2"
                   " ORDER BY I.Nosso_Numero, I.Cod_remessa, I.Tipo, I.Cod_item")
        .arg(condicaoItemEnviado(QStringLiteral("I")));
const QString LeituraDasRespostasDe = QStringLiteral(
    "SELECT Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta, Remessa_par, Tipo_par,"
    " Item_par, Cod_cedente, Nosso_Numero FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero %1"
    " ORDER BY Nosso_Numero, Cod_resposta");
const QString DoTituloDosValores = QStringLiteral("IN (SELECT value FROM json_each(?))");

// The values as a JSON array, for json_each.
QString arrayJson(const QList<qint64> &valores)
{
    QStringList partes;
    partes.reserve(valores.size());
    for (const qint64 n : valores)
        partes << QString::number(n);
    return u'[' + partes.join(u',') + u']';
}

ItemLevado itemDaLinha(const Linha &l)
{
    ItemLevado i;
    i.chave = {l.inteiro(0), tipoDeLetra(l.texto(1)).value_or(TipoItem::Entrada), l.inteiro(2), l.texto(8), l.inteiro(9)};
    i.diaRemessa = diaDe(l.texto(3));
    i.retomado = l.inteiro(4) != 0;
    // What a restore took back is no remittance of this database.
    i.enviado = !i.retomado && l.inteiro(5) != 0;
    i.incerto = l.inteiro(6) != 0;
    i.registros = l.inteiro(7);
    return i;
}

RespostaGuardada respostaDaLinha(const Linha &l)
{
    RespostaGuardada r;
    r.codResposta = l.inteiro(0);
    r.codigo = l.inteiro(1);
    r.data = l.texto(2);
    r.dia = diaDe(r.data);
    r.ultimaRemessa = l.inteiro(3);
    r.incerta = l.inteiro(4) != 0;
    // The item of the pair is of the answer's own title.
    if (const std::optional<TipoItem> tipo = tipoDeLetra(l.texto(6)))
        r.par = ChaveItem{l.inteiro(5), *tipo, l.inteiro(7), l.texto(8), l.inteiro(9)};
    return r;
}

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
        // The item held as sent first, then the latest remittance's: the one
        // the pair names where more than one fit. Each answer's items keep
        // this one order.
        std::vector<int> ordem(std::size_t(itens.size()));
        std::iota(ordem.begin(), ordem.end(), 0);
        std::stable_sort(ordem.begin(), ordem.end(), [&itens](int x, int y) {
            return std::pair(itens.at(x).enviado, itens.at(x).chave.codRemessa)
                   > std::pair(itens.at(y).enviado, itens.at(y).chave.codRemessa);
        });
        // Each answer's items, one list after another, and each item's
        // answers, the same way.
        m_inicioVizinhos.reserve(std::size_t(total) + 1);
        std::vector<int> quantasDo(std::size_t(itens.size()) + 1, 0);
        for (int a = 0; a < total; ++a) {
            m_inicioVizinhos.push_back(int(m_vizinhos.size()));
            const RespostaGuardada &resposta = respostas.at(m_respostas.at(a));
            for (const int k : ordem)
                if (podeResponder(resposta, itens.at(k))) {
                    m_vizinhos.push_back(k);
                    ++quantasDo[std::size_t(k) + 1];
                }
        }
        m_inicioVizinhos.push_back(int(m_vizinhos.size()));
        std::partial_sum(quantasDo.begin(), quantasDo.end(), quantasDo.begin());
        m_inicioRespostasDo = quantasDo;
        m_respostasDo.resize(m_vizinhos.size());
        for (int a = 0; a < total; ++a)
            for (const int k : vizinhos(a))
                m_respostasDo[std::size_t(quantasDo[std::size_t(k)]++)] = a;
        // The answers that can answer the same items, one class each (the
        // equal records of a file, the answers of one code and day).
        std::unordered_map<std::size_t, std::vector<int>> classesPorResumo;
        m_classe.reserve(std::size_t(total));
        for (int a = 0; a < total; ++a) {
            const std::span<const int> meus = vizinhos(a);
            std::vector<int> &mesmoResumo = classesPorResumo[qHashRange(meus.begin(), meus.end())];
            const auto igual = std::ranges::find_if(
                mesmoResumo, [&](int c) { return std::ranges::equal(vizinhos(m_primeiraDaClasse[std::size_t(c)]), meus); });
            if (igual != mesmoResumo.end()) {
                m_classe.push_back(*igual);
                continue;
            }
            m_classe.push_back(int(m_primeiraDaClasse.size()));
            mesmoResumo.push_back(int(m_primeiraDaClasse.size()));
            m_primeiraDaClasse.push_back(a);
        }
    }

    int respostas() const { return int(m_respostas.size()); }
    int itens() const { return int(m_capacidade.size()); }
    qsizetype resposta(int a) const { return m_respostas.at(a); }
    // The items answer `a` can answer, those held as sent first, then the
    // latest remittance's.
    std::span<const int> vizinhos(int a) const { return trecho(m_vizinhos, m_inicioVizinhos, a); }
    // The answers that can answer item `k`.
    std::span<const int> respostasDo(int k) const { return trecho(m_respostasDo, m_inicioRespostasDo, k); }
    const QList<int> &capacidades() const { return m_capacidade; }
    // The class of answer `a`: those that can answer the same items.
    int classe(int a) const { return m_classe[std::size_t(a)]; }
    int classes() const { return int(m_primeiraDaClasse.size()); }

private:
    QList<qsizetype> m_respostas; // the answers considered, by their place in the title's list
    QList<int> m_capacidade;      // the records each item can take
    // The items each answer considered can answer, from m_inicioVizinhos[a];
    // the answers considered that can answer each item, from
    // m_inicioRespostasDo[k].
    std::vector<int> m_vizinhos;
    std::vector<int> m_inicioVizinhos;
    std::vector<int> m_respostasDo;
    std::vector<int> m_inicioRespostasDo;
    std::vector<int> m_classe;           // of each answer
    std::vector<int> m_primeiraDaClasse; // the first answer of each class

    static std::span<const int> trecho(const std::vector<int> &lista, const std::vector<int> &inicio, int i)
    {
        return std::span<const int>(lista).subspan(std::size_t(inicio[std::size_t(i)]),
                                                   std::size_t(inicio[std::size_t(i) + 1] - inicio[std::size_t(i)]));
    }
};

// A pairing: the item each answer takes (-1: none), the answers each item
// holds, in the order they took it, and how many answers are paired. With
// `trilha`, each move is written down, so that desfazer() puts every answer
// back (the answers an item holds, not their order).
struct Emparelhamento {
    Emparelhamento(int respostas, int itens)
        : itemDa(std::size_t(respostas), -1)
        , ocupantes(std::size_t(itens))
    { }
    std::vector<int> itemDa;
    std::vector<std::vector<int>> ocupantes;
    int tamanho = 0;
    std::vector<std::pair<int, int>> *trilha = nullptr; // each answer moved and the item it had

    int ocupadas(int k) const { return int(ocupantes[std::size_t(k)].size()); }
    // Answer `a` to item `k` (-1: to none).
    void atribuir(int a, int k)
    {
        const int antes = itemDa[std::size_t(a)];
        if (trilha)
            trilha->emplace_back(a, antes);
        mover(a, k);
    }
    void desfazer()
    {
        for (auto passo = trilha->rbegin(); passo != trilha->rend(); ++passo)
            mover(passo->first, passo->second);
        trilha->clear();
    }

private:
    void mover(int a, int k)
    {
        if (const int antes = itemDa[std::size_t(a)]; antes >= 0) {
            std::vector<int> &deste = ocupantes[std::size_t(antes)];
            deste.erase(std::find(deste.begin(), deste.end(), a));
        }
        itemDa[std::size_t(a)] = k;
        if (k >= 0)
            ocupantes[std::size_t(k)].push_back(a);
    }
};

// The search for a path that gives an answer a record: depth first, through
// the answer's items in their order and, where an item has no record free,
// each answer it holds, in the order they took it, moved to another of its
// items; along the path found, each answer takes the next item. An item
// a search went through in vain (`fecharBecos`) is a dead end for good: its
// records are all taken, and so are those of every item its answers can
// move to, and only a path found moves an answer, never one of those; the
// later searches skip it and find the same paths. And within a search, the
// items an answer skips are those another answer of its class skipped or
// went through already: each class's items are looked at once a search.
class Busca {
public:
    explicit Busca(const Grafo &grafo)
        : m_grafo(grafo)
        , m_rodada(std::size_t(grafo.itens()), 0)
        , m_beco(std::size_t(grafo.itens()), false)
        , m_rodadaDaClasse(std::size_t(grafo.classes()), 0)
        , m_vistosDaClasse(std::size_t(grafo.classes()), 0)
    { }

    // A path from answer `a`, not paired in `e`, to a free record of the
    // items' `capacidades`; found, `e` takes it.
    bool aumentar(Emparelhamento &e, const QList<int> &capacidades, int a, bool fecharBecos)
    {
        ++m_contador;
        m_vistos.clear();
        m_pilha.assign(1, Passo{a});
        while (!m_pilha.empty()) {
            Passo &passo = m_pilha.back();
            if (passo.item >= 0) {
                const std::vector<int> &deste = e.ocupantes[std::size_t(passo.item)];
                if (passo.ocupante < deste.size()) {
                    const int outra = deste[passo.ocupante++];
                    m_pilha.push_back(Passo{outra});
                    continue;
                }
                passo.item = -1;
            }
            const std::span<const int> vizinhos = m_grafo.vizinhos(passo.resposta);
            const std::size_t classe = std::size_t(m_grafo.classe(passo.resposta));
            if (m_rodadaDaClasse[classe] != m_contador) {
                m_rodadaDaClasse[classe] = m_contador;
                m_vistosDaClasse[classe] = 0;
            }
            passo.vizinho = std::max(passo.vizinho, m_vistosDaClasse[classe]);
            while (passo.vizinho < vizinhos.size()) {
                const int k = vizinhos[passo.vizinho++];
                if (m_rodada[std::size_t(k)] == m_contador || capacidades.at(k) <= 0 || m_beco[std::size_t(k)])
                    continue;
                m_rodada[std::size_t(k)] = m_contador;
                m_vistos.push_back(k);
                passo.item = k;
                passo.ocupante = 0;
                break;
            }
            m_vistosDaClasse[classe] = passo.vizinho;
            if (passo.item < 0) {
                m_pilha.pop_back();
                continue;
            }
            if (e.ocupadas(passo.item) < capacidades.at(passo.item)) {
                // The deepest answer first, as each step gives way to the one
                // before it.
                for (auto p = m_pilha.rbegin(); p != m_pilha.rend(); ++p)
                    e.atribuir(p->resposta, p->item);
                return true;
            }
        }
        if (fecharBecos)
            for (const int k : m_vistos)
                m_beco[std::size_t(k)] = true;
        return false;
    }

private:
    struct Passo {
        int resposta;
        std::size_t vizinho = 0;  // the next of its items to try
        int item = -1;            // the item being gone through, -1: none
        std::size_t ocupante = 0; // the next of its answers to move
    };

    const Grafo &m_grafo;
    std::vector<quint32> m_rodada; // the search that went through each item
    quint32 m_contador = 0;
    std::vector<bool> m_beco;
    // Of each class, the search that looked at its items last and how many
    // of them it looked at.
    std::vector<quint32> m_rodadaDaClasse;
    std::vector<std::size_t> m_vistosDaClasse;
    std::vector<int> m_vistos;
    std::vector<Passo> m_pilha;
};

// The strongly connected components of a directed graph, the successors of
// node u being destinos[inicio[u]] .. destinos[inicio[u + 1] - 1]: the
// component of each node (Tarjan's, without recursion).
std::vector<int> componentes(const std::vector<int> &inicio, const std::vector<int> &destinos)
{
    const std::size_t nos = inicio.size() - 1;
    std::vector<int> ordem(nos, -1), baixo(nos, 0), componente(nos, -1), proxima(nos, 0);
    std::vector<int> abertos, caminho;
    int contador = 0;
    int total = 0;
    const auto entrar = [&](int u) {
        ordem[std::size_t(u)] = baixo[std::size_t(u)] = contador++;
        proxima[std::size_t(u)] = inicio[std::size_t(u)];
        abertos.push_back(u);
        caminho.push_back(u);
    };
    for (std::size_t raiz = 0; raiz < nos; ++raiz) {
        if (ordem[raiz] >= 0)
            continue;
        entrar(int(raiz));
        while (!caminho.empty()) {
            const std::size_t u = std::size_t(caminho.back());
            if (proxima[u] < inicio[u + 1]) {
                const std::size_t v = std::size_t(destinos[std::size_t(proxima[u]++)]);
                if (ordem[v] < 0)
                    entrar(int(v));
                else if (componente[v] < 0)
                    baixo[u] = std::min(baixo[u], ordem[v]);
                continue;
            }
            caminho.pop_back();
            if (!caminho.empty()) {
                const std::size_t p = std::size_t(caminho.back());
                baixo[p] = std::min(baixo[p], baixo[u]);
            }
            if (baixo[u] == ordem[u]) {
                int w = -1;
                do {
                    w = abertos.back();
                    abertos.pop_back();
                    componente[std::size_t(w)] = total;
                } while (std::size_t(w) != u);
                ++total;
            }
        }
    }
    return componente;
}

} // namespace

QString diaDe(const QString &data)
{
    const std::optional<Data> d = Data::lerDdMmAaaa(data.trimmed());
    return d ? d->aaaaMmDd() : QString();
}

QString letraDoTipo(TipoItem tipo) { return QString(QChar::fromLatin1(char(tipo))); }

std::optional<TipoItem> tipoDeLetra(QStringView letra)
{
    const QString l = letra.trimmed().toString().toUpper();
    if (l == QLatin1String("G"))
        return TipoItem::Entrada;
    if (l == QLatin1String("A"))
        return TipoItem::Alteracao;
    if (l == QLatin1String("B"))
        return TipoItem::Baixa;
    return std::nullopt;
}

bool TiposRespondidos::contem(TipoItem tipo) const
{
    switch (tipo) {
    case TipoItem::Entrada:
        return entrada;
    case TipoItem::Alteracao:
        return alteracao;
    case TipoItem::Baixa:
        return baixa;
    }
    return false;
}

TiposRespondidos tiposRespondidos(qint64 codigo)
{
    TiposRespondidos t;
    switch (codigo) {
    case 2:
    case 3:
        t.entrada = true;
        break;
    case 10:
        t.baixa = true;
        break;
    case 12:
    case 13:
    case 14:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 30:
    case 31:
    case 32:
    case 33:
    case 42:
        t.alteracao = true;
        break;
    case 16:
        t.alteracao = true;
        t.baixa = true;
        break;
    default:
        break;
    }
    return t;
}

size_t qHash(const Pedido &pedido, size_t semente) noexcept
{
    return qHashMulti(semente, pedido.codCedente, pedido.nossoNumero, int(pedido.tipo), pedido.codAlteracao);
}

Pedido ChaveItem::pedido() const { return {codCedente, nossoNumero, tipo, tipo == TipoItem::Entrada ? 0 : codItem}; }

size_t qHash(const ChaveItem &chave, size_t semente) noexcept
{
    return qHashMulti(semente, chave.codRemessa, int(chave.tipo), chave.codItem);
}

bool podeResponder(const RespostaGuardada &resposta, const ItemLevado &item)
{
    if (!responde(resposta.codigo, item.chave.tipo))
        return false;
    if (item.chave.codRemessa > resposta.ultimaRemessa)
        return false;
    return resposta.dia.isEmpty() || item.diaRemessa.isEmpty() || item.diaRemessa <= resposta.dia;
}

void julgarRespostas(QList<RespostaGuardada> &respostas, QList<ItemLevado> &itens)
{
    const Grafo grafo(respostas, itens);
    const int total = grafo.respostas();
    const int quantos = grafo.itens();
    const QList<int> &capacidades = grafo.capacidades();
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
    QList<QList<int>> itensDoNo(nos.size());
    for (int k = 0; k < quantos; ++k)
        itensDoNo[noDoItem.at(k)] << k;

    // The pairs as read, where they fit; then as many more as can be, a path
    // from each answer left.
    QList<int> inicial(total, -1);
    for (int a = 0; a < total; ++a)
        if (const std::optional<ChaveItem> &par = respostas.at(grafo.resposta(a)).par)
            for (qsizetype k = 0; k < itens.size(); ++k)
                if (itens.at(k).chave == *par)
                    inicial[a] = int(k);
    Emparelhamento todas(total, quantos);
    for (int a = 0; a < total; ++a) {
        const int k = inicial.at(a);
        if (k >= 0 && std::ranges::find(grafo.vizinhos(a), k) != grafo.vizinhos(a).end()
            && todas.ocupadas(k) < capacidades.at(k)) {
            todas.atribuir(a, k);
            ++todas.tamanho;
        }
    }
    Busca busca(grafo);
    for (int a = 0; a < total; ++a)
        if (todas.itemDa[std::size_t(a)] < 0 && busca.aumentar(todas, capacidades, a, true))
            ++todas.tamanho;

    // The items one of whose records some maximum matching leaves free:
    // those with a record free, and those an answer of which can move to
    // one (one path of answers each moving on frees a record of the first
    // item; a path through an answer left out would give it a record, and
    // the pairing has as many as can be).
    std::vector<bool> liberavel(std::size_t(quantos), false);
    std::vector<int> fila;
    for (int k = 0; k < quantos; ++k)
        if (todas.ocupadas(k) < capacidades.at(k)) {
            liberavel[std::size_t(k)] = true;
            fila.push_back(k);
        }
    for (std::size_t i = 0; i < fila.size(); ++i)
        for (const int a : grafo.respostasDo(fila[i]))
            if (const int k = todas.itemDa[std::size_t(a)]; k >= 0 && !liberavel[std::size_t(k)]) {
                liberavel[std::size_t(k)] = true;
                fila.push_back(k);
            }

    // A request is answered for certain when fewer answers pair without its
    // records: when one of its items keeps all its records taken in every
    // maximum matching, or its answers cannot all move elsewhere (a path
    // each, the others' records as the earlier paths left them: an answer
    // left out of the pairing has no path without them either).
    QList<bool> certo(nos.size(), false);
    QList<int> capacidadesSem = capacidades; // without the records of the request judged
    std::vector<std::pair<int, int>> trilha;
    for (int n = 0; n < int(nos.size()); ++n) {
        bool levado = false;
        bool preso = false;
        for (const int k : itensDoNo.at(n))
            if (todas.ocupadas(k) > 0) {
                levado = true;
                preso = preso || !liberavel[std::size_t(k)];
            }
        if (!levado || preso) {
            certo[n] = preso;
            continue;
        }
        // Tried on the pairing itself, then put back.
        std::vector<int> soltas;
        for (const int k : itensDoNo.at(n)) {
            capacidadesSem[k] = 0;
            soltas.insert(soltas.end(), todas.ocupantes[std::size_t(k)].begin(), todas.ocupantes[std::size_t(k)].end());
        }
        todas.trilha = &trilha;
        for (const int a : soltas)
            todas.atribuir(a, -1);
        for (const int a : soltas)
            if (!busca.aumentar(todas, capacidadesSem, a, false)) {
                certo[n] = true;
                break;
            }
        todas.desfazer();
        todas.trilha = nullptr;
        for (const int k : itensDoNo.at(n))
            capacidadesSem[k] = capacidades.at(k);
    }

    // An answer may be to an item when some maximum matching pairs them:
    // when it is paired with it, or when the answer and the item lie on a
    // cycle of the residual graph of the pairing as a flow (source, answers,
    // items, sink): an answer can move to an item it is not paired with, an
    // item can give up each answer it holds, the source feeds the answers
    // left out and takes back those paired, the sink gives up a record
    // taken and takes a record free. One strongly connected component
    // each such cycle.
    const int fonte = total + quantos;
    const int sumidouro = fonte + 1;
    std::vector<int> inicio(std::size_t(sumidouro) + 2, 0);
    std::vector<int> destinos;
    const auto ligar = [&destinos](int v) { destinos.push_back(v); };
    for (int a = 0; a < total; ++a) {
        inicio[std::size_t(a)] = int(destinos.size());
        const int meu = todas.itemDa[std::size_t(a)];
        if (meu >= 0)
            ligar(fonte);
        for (const int k : grafo.vizinhos(a))
            if (k != meu && capacidades.at(k) > 0)
                ligar(total + k);
    }
    for (int k = 0; k < quantos; ++k) {
        inicio[std::size_t(total + k)] = int(destinos.size());
        for (const int a : todas.ocupantes[std::size_t(k)])
            ligar(a);
        if (todas.ocupadas(k) < capacidades.at(k))
            ligar(sumidouro);
    }
    inicio[std::size_t(fonte)] = int(destinos.size());
    for (int a = 0; a < total; ++a)
        if (todas.itemDa[std::size_t(a)] < 0)
            ligar(a);
    inicio[std::size_t(sumidouro)] = int(destinos.size());
    for (int k = 0; k < quantos; ++k)
        if (todas.ocupadas(k) > 0)
            ligar(total + k);
    inicio[std::size_t(sumidouro) + 1] = int(destinos.size());
    const std::vector<int> componente = componentes(inicio, destinos);

    QList<bool> talvez(nos.size(), false);
    QList<int> julgadoPor(nos.size(), -1); // the answer that judged each request last
    std::vector<int> possiveis;            // an item of each request
    for (int a = 0; a < total; ++a) {
        RespostaGuardada &resposta = respostas[grafo.resposta(a)];
        const int meu = todas.itemDa[std::size_t(a)];
        possiveis.clear();
        if (meu >= 0) {
            possiveis.push_back(meu);
            julgadoPor[noDoItem.at(meu)] = a;
        }
        for (const int k : grafo.vizinhos(a)) {
            const int n = noDoItem.at(k);
            if (julgadoPor.at(n) == a || capacidades.at(k) <= 0)
                continue;
            if (componente[std::size_t(a)] == componente[std::size_t(total + k)]) {
                possiveis.push_back(k);
                julgadoPor[n] = a;
            }
        }
        resposta.par = meu >= 0 ? std::optional<ChaveItem>(itens.at(meu).chave) : std::nullopt;
        resposta.possiveis.clear();
        resposta.possiveis.reserve(qsizetype(possiveis.size()));
        for (const int k : possiveis) {
            talvez[noDoItem.at(k)] = true;
            resposta.possiveis << itens.at(k).chave;
        }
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
        i.ocupado = todas.ocupadas(int(k)) > 0;
        i.respondido = certo.at(n) && !i.incerto;
        i.talvez = talvez.at(n);
    }
}

QHash<qint64, DoTitulo> julgadosDosTitulos(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos)
{
    QHash<qint64, DoTitulo> r;
    if (nossos.isEmpty())
        return r;
    const QString valores = arrayJson(nossos);
    conexao.ler(LeituraDosItensDe.arg(DoTituloDosValores), {cedente, valores},
                [&r](const Linha &l) { r[l.inteiro(9)].itens << itemDaLinha(l); });
    conexao.ler(LeituraDasRespostasDe.arg(DoTituloDosValores), {cedente, valores},
                [&r](const Linha &l) { r[l.inteiro(9)].respostas << respostaDaLinha(l); });
    for (DoTitulo &t : r)
        julgarRespostas(t.respostas, t.itens);
    return r;
}

qint64 ultimaRemessa(Conexao &conexao)
{
    return conexao
        .valorUnico(QStringLiteral("SELECT max(coalesce((SELECT max(Cod_remessa) FROM TBREMESSA), 0),"
                                   " coalesce((SELECT max(Cod_remessa) FROM TBREMESSA_RETOMADA), 0))"))
        .toLongLong();
}

namespace {

const QString ColunasDaResposta = QStringLiteral("Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta,"
                                                 " Remessa_par, Tipo_par, Item_par, Cod_cedente, Nosso_Numero");

} // namespace

Pareamento::Pareamento(Conexao &conexao, const QString &codCedente)
    : m_conexao(conexao)
    , m_cedente(codCedente)
    , m_ultimaRemessa(respostas::ultimaRemessa(conexao))
    // A plain insert: a row the database would not write is a failure,
    // never a record taken as kept.
    , m_inserir(std::make_unique<ComandoSql>(
          conexao, "INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                   " Ultima_remessa, Incerta, Arquivo, Linha, Registro, Repeticao) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"
                   " RETURNING Cod_resposta"))
    // A record by its own identity, by the index of it.
    , m_lerPorIdentidade(std::make_unique<ComandoSql>(
          conexao, QStringLiteral("SELECT %1 FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Registro = ? AND Repeticao = ?"
                                  " AND Registro <> ''")
                       .arg(ColunasDaResposta)))
    // A row of no identity of the title, code and date, kept from that file
    // and place, by the index of them.
    , m_lerNoLugar(std::make_unique<ComandoSql>(
          conexao, QStringLiteral("SELECT %1 FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero = ?"
                                  " AND cod_ocorrencia = ? AND data_ocorrencia = ? AND Arquivo = ? AND Linha = ?"
                                  " AND Registro = ''")
                       .arg(ColunasDaResposta)))
    // An answer an earlier version kept of the title, code and date, that
    // no record took yet: kept by its file and place, or by its file's bytes
    // and line, or without a file (Incerta); not one a list of no file kept.
    , m_lerAnterior(std::make_unique<ComandoSql>(
          conexao, QStringLiteral("SELECT %1 FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero = ?"
                                  " AND cod_ocorrencia = ? AND data_ocorrencia = ? AND Registro = ''"
                                  " AND (Arquivo <> '' OR Incerta <> 0) ORDER BY Cod_resposta LIMIT 1")
                       .arg(ColunasDaResposta)))
    , m_tomarAnterior(std::make_unique<ComandoSql>(
          conexao, "UPDATE TBTITULO_RESPOSTA SET Registro = ?, Repeticao = ? WHERE Cod_resposta = ? AND Registro = ''"))
    , m_lerItens(std::make_unique<ComandoSql>(conexao, LeituraDosItensDe.arg(QStringLiteral("= ?"))))
    , m_lerRespostas(std::make_unique<ComandoSql>(conexao, LeituraDasRespostasDe.arg(QStringLiteral("= ?"))))
    , m_parear(std::make_unique<ComandoSql>(
          conexao, "UPDATE TBTITULO_RESPOSTA SET Remessa_par = ?, Tipo_par = ?, Item_par = ? WHERE Cod_resposta = ?"))
{ }

Pareamento::~Pareamento() = default;

std::optional<RespostaGuardada> Pareamento::lerUma(ComandoSql &comando, const QVariantList &valores)
{
    std::optional<RespostaGuardada> r;
    comando.vincular(valores);
    if (comando.proxima())
        r = respostaDaLinha(comando.linha());
    comando.encerrar();
    return r;
}

std::optional<Pareamento::Guardada> Pareamento::guardada(const Registro &registro)
{
    // A record of no file (a list of items built by the program) is no
    // record of the bank's that could have been kept before.
    if (registro.resumoRegistro.isEmpty())
        return std::nullopt;
    if (std::optional<RespostaGuardada> r = lerUma(*m_lerPorIdentidade, {m_cedente, registro.resumoRegistro, registro.repeticao}))
        return Guardada{*r, false};
    // The earlier version's row of this file and place is this record; any
    // other of the title, code and date may have been another record.
    std::optional<Guardada> g;
    if (!registro.arquivo.isEmpty())
        if (std::optional<RespostaGuardada> r = lerUma(
                *m_lerNoLugar, {m_cedente, registro.nosso, registro.codigo, registro.data, registro.arquivo, registro.registro}))
            g = Guardada{*r, false};
    if (!g)
        if (std::optional<RespostaGuardada> r = lerUma(*m_lerAnterior,
                                                       {m_cedente, registro.nosso, registro.codigo, registro.data}))
            g = Guardada{*r, true};
    if (g && m_tomarAnterior->executar({registro.resumoRegistro, registro.repeticao, g->resposta.codResposta}) != 1)
        throw Erro(dados::ErroComando,
                   QStringLiteral("A resposta do banco ao título %1 não pôde ser guardada.").arg(registro.nosso));
    return g;
}

Pareamento::Mantida Pareamento::manter(const Registro &registro)
{
    const auto falha = [&registro] {
        return Erro(dados::ErroComando,
                    QStringLiteral("A resposta do banco ao título %1 não pôde ser guardada.").arg(registro.nosso));
    };
    // Of no identity, the same answer kept before (the same title, code,
    // date, file and place) is that row.
    if (registro.resumoRegistro.isEmpty())
        if (const std::optional<RespostaGuardada> r = lerUma(
                *m_lerNoLugar, {m_cedente, registro.nosso, registro.codigo, registro.data, registro.arquivo, registro.registro}))
            return {r->codResposta, false};
    Mantida m;
    m_inserir->vincular({m_cedente, registro.nosso, registro.codigo, registro.data, m_ultimaRemessa, registro.arquivo,
                         registro.registro, registro.resumoRegistro, registro.repeticao});
    if (m_inserir->proxima()) {
        m.codResposta = m_inserir->linha().inteiro(0);
        m.nova = true;
    }
    m_inserir->encerrar();
    if (!m.nova)
        throw falha();
    return m;
}

DoTitulo Pareamento::julgar(qint64 nosso)
{
    DoTitulo t;
    m_lerItens->vincular({m_cedente, nosso});
    while (m_lerItens->proxima())
        t.itens << itemDaLinha(m_lerItens->linha());
    m_lerItens->encerrar();
    m_lerRespostas->vincular({m_cedente, nosso});
    while (m_lerRespostas->proxima())
        t.respostas << respostaDaLinha(m_lerRespostas->linha());
    m_lerRespostas->encerrar();
    QList<std::optional<ChaveItem>> antes;
    antes.reserve(t.respostas.size());
    for (const RespostaGuardada &r : std::as_const(t.respostas))
        antes << r.par;
    julgarRespostas(t.respostas, t.itens);
    // The pairs as judged now, where they changed.
    for (qsizetype r = 0; r < t.respostas.size(); ++r) {
        const std::optional<ChaveItem> &par = t.respostas.at(r).par;
        const bool igual = par.has_value() == antes.at(r).has_value() && (!par || (*par == *antes.at(r)));
        if (!igual
            && m_parear->executar({par ? par->codRemessa : 0, par ? letraDoTipo(par->tipo) : QString(), par ? par->codItem : 0,
                                   t.respostas.at(r).codResposta})
                   != 1)
            throw Erro(dados::ErroComando, QStringLiteral("A resposta do banco ao título %1 não pôde ser guardada.").arg(nosso));
    }
    return t;
}

Pareamento::Resultado Pareamento::guardar(const Registro &registro)
{
    Resultado r;
    qint64 codResposta = 0;
    if (const std::optional<Guardada> g = guardada(registro)) {
        codResposta = g->resposta.codResposta;
    } else {
        const Mantida m = manter(registro);
        codResposta = m.codResposta;
        r.nova = m.nova;
    }
    if (!tiposRespondidos(registro.codigo).algum())
        return r;
    r.titulo = julgar(registro.nosso);
    for (qsizetype k = 0; k < r.titulo.respostas.size(); ++k)
        if (r.titulo.respostas.at(k).codResposta == codResposta)
            r.resposta = k;
    return r;
}

QString sqlRespostaDoTitulo(const QString &t)
{
    QStringList desfaziveis;
    for (const int c : codigosOcorrenciaDesfaziveis())
        desfaziveis << QString::number(c);
    // An entry the bank confirmed stays confirmed after a later refusal of
    // it (a 03 to a copy of the entry it already holds): the title's latest
    // 02 among its answers, found by the index of the beneficiary and the
    // value of the nosso número.
    return QStringLiteral("CASE WHEN COALESCE(%1.numero_registro, 0) = 0 AND COALESCE(%1.cod_ocorrencia, 0) NOT IN (%2)"
                          " THEN CASE WHEN %1.cod_ocorrencia BETWEEN 0 AND 9 THEN '0' ELSE '' END || %1.cod_ocorrencia || ' '"
                          "  || COALESCE(%1.data_ocorrencia, '')"
                          " WHEN COALESCE(%1.numero_registro, 0) = 0 AND %1.cod_ocorrencia = %3"
                          " THEN COALESCE((SELECT '0' || P.cod_ocorrencia || ' ' || P.data_ocorrencia FROM TBTITULO_RESPOSTA P"
                          " WHERE P.Cod_cedente = %1.Cod_cedente AND P.Nosso_Numero = CAST(%1.Nosso_Numero AS INTEGER)"
                          " AND P.cod_ocorrencia = %4 ORDER BY %5 DESC, P.Cod_resposta DESC LIMIT 1), '') ELSE '' END")
        .arg(t, desfaziveis.join(QStringLiteral(", ")))
        .arg(3) // the entry refused
        .arg(2) // the entry confirmed
        .arg(sql::anoMesDia(QStringLiteral("P.data_ocorrencia")));
}

QString textoResposta(const QString &resposta, const QList<ItemOcorrencia> &descricoes)
{
    const QString r = resposta.trimmed();
    if (r.isEmpty())
        return QString();
    const qsizetype espaco = r.indexOf(u' ');
    const QString codigo = espaco < 0 ? r : r.left(espaco);
    const QString data = espaco < 0 ? QString() : r.mid(espaco + 1).trimmed();
    const qint64 n = codigo.toLongLong();
    QString texto = QStringLiteral("OCORRÊNCIA %1").arg(codigo);
    for (const ItemOcorrencia &o : descricoes)
        if (o.codigo == n) {
            texto = o.descricao;
            break;
        }
    return data.isEmpty() ? texto : texto + QStringLiteral(" em ") + data;
}

QString itensEmPalavras(const QList<ChaveItem> &itens, FormaDosItens forma)
{
    constexpr int Nomeados = 10;
    const bool frase = forma == FormaDosItens::Frase;
    QStringList titulos;
    QStringList pedidos;
    int titulosAMais = 0;
    int pedidosAMais = 0;
    for (const ChaveItem &item : itens) {
        const bool titulo = item.tipo == TipoItem::Entrada;
        const QString nosso = numeracao::textoNossoNumero(item.nossoNumero);
        if (titulos.size() + pedidos.size() >= Nomeados)
            ++(titulo ? titulosAMais : pedidosAMais);
        else if (titulo)
            titulos << nosso;
        else
            pedidos << (frase ? QStringLiteral("o ") : QString())
                           + (item.tipo == TipoItem::Baixa ? QStringLiteral("pedido de baixa do título %1")
                                                           : QStringLiteral("pedido de alteração do título %1"))
                                 .arg(nosso);
    }
    QStringList partes;
    if (!titulos.isEmpty()) {
        const bool um = titulos.size() == 1;
        partes << (frase ? (um ? QStringLiteral("o título ") : QStringLiteral("os títulos "))
                         : (um ? QStringLiteral("título ") : QStringLiteral("títulos ")))
                      + emFrase(titulos);
    }
    partes << pedidos;
    if (frase) {
        // A sentence counts the rest as one.
        const int aMais = titulosAMais + pedidosAMais;
        if (aMais > 0)
            partes << (aMais == 1 ? QStringLiteral("mais um título ou pedido")
                                  : QStringLiteral("mais %1 títulos ou pedidos").arg(aMais));
        return emFrase(partes);
    }
    QString texto = partes.join(QStringLiteral("; "));
    QStringList aMais;
    if (titulosAMais > 0)
        aMais << (titulosAMais == 1 ? QStringLiteral("1 título") : QStringLiteral("%1 títulos").arg(titulosAMais));
    if (pedidosAMais > 0)
        aMais << (pedidosAMais == 1 ? QStringLiteral("1 pedido") : QStringLiteral("%1 pedidos").arg(pedidosAMais));
    if (!aMais.isEmpty())
        texto += QStringLiteral("; e mais ") + emFrase(aMais);
    return texto;
}

} // namespace fx::respostas
