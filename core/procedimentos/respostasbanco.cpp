#include "core/procedimentos/respostasbanco.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"

#include <QStringList>

#include <algorithm>
#include <functional>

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
    return QStringLiteral("CASE WHEN COALESCE(%1.numero_registro, 0) = 0 AND COALESCE(%1.cod_ocorrencia, 0) NOT IN (%2)"
                          " THEN CASE WHEN %1.cod_ocorrencia BETWEEN 0 AND 9 THEN '0' ELSE '' END || %1.cod_ocorrencia || ' '"
                          "  || COALESCE(%1.data_ocorrencia, '') ELSE '' END")
        .arg(t, desfaziveis.join(QStringLiteral(", ")));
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
