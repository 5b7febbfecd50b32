#include "core/procedimentos/respostasbanco.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <tuple>

namespace fx::respostas {

namespace {

// Made once: the apply reads the items of a title for every answer. `%2`:
// the condition on the nosso número's value.
const QString LeituraDosItensDe =
    QStringLiteral("SELECT I.Cod_remessa, I.Tipo, I.Cod_item, I.data_remessa,"
                   " EXISTS (SELECT 1 FROM TBREMESSA_RETOMADA R WHERE R.Cod_remessa = I.Cod_remessa) AS retomado,"
                   " %1 AS enviado,"
                   " EXISTS (SELECT 1 FROM TBTITULO_RESPOSTA P WHERE P.Remessa_par = I.Cod_remessa"
                   "  AND P.Tipo_par = I.Tipo AND P.Item_par = I.Cod_item) AS ocupado, I.Nosso_Numero,"
                   " EXISTS (SELECT 1 FROM TBTITULO_RESPOSTA P WHERE P.Remessa_par = I.Cod_remessa"
                   "  AND P.Tipo_par = I.Tipo AND P.Item_par = I.Cod_item AND P.Par_incerto = 0) AS respondido, I.Incerto"
                   " FROM TBREMESSA_ITEM I WHERE I.Cod_cedente = ? AND I.Nosso_Numero %2"
                   " ORDER BY I.Nosso_Numero, I.Cod_remessa, I.Tipo, I.Cod_item")
        .arg(condicaoItemEnviado(QStringLiteral("I")));
const QString LeituraDosItens = LeituraDosItensDe.arg(QStringLiteral("= ?"));
const QString LeituraDosItensDosTitulos = LeituraDosItensDe.arg(QStringLiteral("IN (SELECT value FROM json_each(?))"));

const QString LeituraDasRespostasDosTitulos = QStringLiteral(
    "SELECT Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta, Remessa_par, Tipo_par, Item_par,"
    " Par_incerto, Nosso_Numero FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero IN"
    " (SELECT value FROM json_each(?)) ORDER BY Nosso_Numero, Cod_resposta");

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
    i.chave.codRemessa = l.inteiro(0);
    i.chave.tipo = tipoDeLetra(l.texto(1)).value_or(TipoItem::Entrada);
    i.chave.codItem = l.inteiro(2);
    i.diaRemessa = diaDe(l.texto(3));
    i.retomado = l.inteiro(4) != 0;
    // What a restore took back is no remittance of this database.
    i.enviado = !i.retomado && l.inteiro(5) != 0;
    i.ocupado = l.inteiro(6) != 0;
    i.incerto = l.inteiro(9) != 0;
    // An answer to an item carried only by the upgrade's guess is never
    // certain.
    i.respondido = l.inteiro(8) != 0 && !i.incerto;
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
    if (const std::optional<TipoItem> tipo = tipoDeLetra(l.texto(6)))
        r.par = ChaveItem{l.inteiro(5), *tipo, l.inteiro(7)};
    r.parIncerto = l.inteiro(8) != 0;
    return r;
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

std::optional<Par> escolherPar(const RespostaGuardada &resposta, const QList<ItemLevado> &candidatos)
{
    QList<const ItemLevado *> possiveis;
    for (const ItemLevado &i : candidatos)
        if (!i.respondido && podeResponder(resposta, i))
            possiveis << &i;
    if (possiveis.isEmpty())
        return std::nullopt;
    const auto ordem = [](const ItemLevado *i) {
        return std::make_tuple(i->ocupado, !i->enviado, i->chave.codRemessa, char(i->chave.tipo), i->chave.codItem);
    };
    std::sort(possiveis.begin(), possiveis.end(), [&](auto *a, auto *b) { return ordem(a) < ordem(b); });
    const ItemLevado *escolhido = possiveis.first();
    // The title's entry is one thing the bank has, whichever remittance
    // carried it; each request is another: one carrying of each, the one
    // held as sent when one is.
    QHash<std::pair<int, qint64>, qsizetype> vistos;
    Par par{escolhido->chave, false, {}};
    for (const ItemLevado *i : std::as_const(possiveis)) {
        const std::pair<int, qint64> pedido{int(i->chave.tipo), i->chave.tipo == TipoItem::Entrada ? 0 : i->chave.codItem};
        const auto visto = vistos.constFind(pedido);
        if (visto == vistos.cend()) {
            vistos.insert(pedido, par.possiveis.size());
            par.possiveis << *i;
        } else if (i->enviado && !par.possiveis.at(*visto).enviado) {
            par.possiveis[*visto] = *i;
        }
    }
    par.incerto = par.possiveis.size() > 1 || escolhido->ocupado || escolhido->incerto;
    return par;
}

QList<ItemLevado> itensLevados(Conexao &conexao, const QString &cedente, qint64 nosso)
{
    QList<ItemLevado> r;
    conexao.ler(LeituraDosItens, {cedente, nosso}, [&r](const Linha &l) { r << itemDaLinha(l); });
    return r;
}

namespace {

// What the remittances carried of the titles of those values and the answers
// they received, read at once, each title's pairs as they hold together.
struct DosTitulos {
    QHash<qint64, QList<ItemLevado>> itens;
    QHash<qint64, QList<RespostaGuardada>> respostas;
};

DosTitulos lerDosTitulos(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos)
{
    DosTitulos r;
    if (nossos.isEmpty())
        return r;
    const QString valores = arrayJson(nossos);
    conexao.ler(LeituraDosItensDosTitulos, {cedente, valores}, [&r](const Linha &l) { r.itens[l.inteiro(7)] << itemDaLinha(l); });
    conexao.ler(LeituraDasRespostasDosTitulos, {cedente, valores},
                [&r](const Linha &l) { r.respostas[l.inteiro(9)] << respostaDaLinha(l); });
    for (auto it = r.respostas.begin(); it != r.respostas.end(); ++it)
        if (const auto itens = r.itens.find(it.key()); itens != r.itens.end())
            resolverPares(*it, *itens);
    return r;
}

} // namespace

QHash<qint64, QList<ItemLevado>> itensLevados(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos)
{
    return lerDosTitulos(conexao, cedente, nossos).itens;
}

QHash<qint64, QList<RespostaGuardada>> respostasDosTitulos(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos)
{
    return lerDosTitulos(conexao, cedente, nossos).respostas;
}

bool parCerto(const RespostaGuardada &resposta, const QList<ItemLevado> &itensDoTitulo)
{
    if (!resposta.par)
        return false;
    if (!resposta.parIncerto)
        return true;
    // The title's entry is one thing whichever remittance carried it, and so
    // is each request.
    const auto mesmo = [&resposta](const ChaveItem &c) {
        return c.tipo == resposta.par->tipo && (c.tipo == TipoItem::Entrada || c.codItem == resposta.par->codItem);
    };
    for (const ItemLevado &i : itensDoTitulo)
        if (mesmo(i.chave) ? i.chave == *resposta.par && i.incerto : !i.respondido && podeResponder(resposta, i))
            return false;
    return true;
}

void resolverPares(QList<RespostaGuardada> &respostas, QList<ItemLevado> &itens)
{
    // The requests (and the title's entry) as one node each, with their
    // carryings.
    QHash<std::pair<int, qint64>, int> noDoPedido;
    QList<QList<qsizetype>> carregamentos;
    QList<int> noDoItem(itens.size());
    for (qsizetype k = 0; k < itens.size(); ++k) {
        const ChaveItem &c = itens.at(k).chave;
        const std::pair<int, qint64> pedido{int(c.tipo), c.tipo == TipoItem::Entrada ? 0 : c.codItem};
        auto it = noDoPedido.find(pedido);
        if (it == noDoPedido.end()) {
            it = noDoPedido.insert(pedido, int(carregamentos.size()));
            carregamentos.append(QList<qsizetype>());
        }
        carregamentos[*it] << k;
        noDoItem[k] = *it;
    }
    const int nos = int(carregamentos.size());
    // The answers that answer an item, and the nodes each can answer.
    QList<qsizetype> consideradas;
    QList<QList<int>> vizinhos;
    QList<QList<int>> respostasDoNo(nos);
    for (qsizetype r = 0; r < respostas.size(); ++r) {
        const RespostaGuardada &resposta = respostas.at(r);
        if (resposta.incerta || !tiposRespondidos(resposta.codigo).algum())
            continue;
        QList<int> v;
        for (int n = 0; n < nos; ++n)
            for (const qsizetype k : std::as_const(carregamentos.at(n)))
                if (podeResponder(resposta, itens.at(k))) {
                    v << n;
                    respostasDoNo[n] << int(consideradas.size());
                    break;
                }
        consideradas << r;
        vizinhos << v;
    }
    const int total = int(consideradas.size());
    QList<int> noDa(total, -1);
    QList<int> respostaDo(nos, -1);
    // The pairs the apply made, where they fit one to one.
    for (int a = 0; a < total; ++a) {
        const RespostaGuardada &resposta = respostas.at(consideradas.at(a));
        if (!resposta.par)
            continue;
        for (const int n : std::as_const(vizinhos.at(a)))
            if (respostaDo.at(n) < 0 && itens.at(carregamentos.at(n).first()).chave.tipo == resposta.par->tipo
                && std::any_of(carregamentos.at(n).cbegin(), carregamentos.at(n).cend(),
                               [&](qsizetype k) { return itens.at(k).chave == *resposta.par; })) {
                noDa[a] = n;
                respostaDo[n] = a;
                break;
            }
    }
    // Then as many more as can be, each by a path that moves the others.
    QList<int> visitado(nos, -1);
    std::function<bool(int, int)> aumentar = [&](int a, int rodada) {
        for (const int n : std::as_const(vizinhos.at(a))) {
            if (visitado.at(n) == rodada)
                continue;
            visitado[n] = rodada;
            if (respostaDo.at(n) < 0 || aumentar(respostaDo.at(n), rodada)) {
                noDa[a] = n;
                respostaDo[n] = a;
                return true;
            }
        }
        return false;
    };
    for (int a = 0; a < total; ++a)
        if (noDa.at(a) < 0)
            (void)aumentar(a, a);
    // A node another pairing of as many leaves without an answer: reached
    // from a node without one, through an answer that can answer both.
    QList<bool> evitavel(nos, false);
    QList<int> fila;
    for (int n = 0; n < nos; ++n)
        if (respostaDo.at(n) < 0) {
            evitavel[n] = true;
            fila << n;
        }
    for (qsizetype f = 0; f < fila.size(); ++f)
        for (const int a : std::as_const(respostasDoNo.at(fila.at(f)))) {
            const int n = noDa.at(a);
            if (n >= 0 && !evitavel.at(n)) {
                evitavel[n] = true;
                fila << n;
            }
        }
    for (int a = 0; a < total; ++a) {
        RespostaGuardada &resposta = respostas[consideradas.at(a)];
        const int n = noDa.at(a);
        if (n < 0) {
            resposta.par.reset();
            resposta.parIncerto = false;
            continue;
        }
        // The carrying the apply chose, else the one held as sent, else the
        // latest one the answer can answer.
        const QList<qsizetype> &deste = carregamentos.at(n);
        std::optional<qsizetype> escolhido;
        for (const qsizetype k : deste)
            if (resposta.par && itens.at(k).chave == *resposta.par)
                escolhido = k;
        if (!escolhido)
            for (const qsizetype k : deste)
                if (podeResponder(resposta, itens.at(k))
                    && (!escolhido
                        || std::pair(itens.at(k).enviado, itens.at(k).chave.codRemessa)
                               > std::pair(itens.at(*escolhido).enviado, itens.at(*escolhido).chave.codRemessa)))
                    escolhido = k;
        resposta.par = itens.at(*escolhido).chave;
        resposta.parIncerto = evitavel.at(n) || itens.at(*escolhido).incerto;
    }
    for (qsizetype k = 0; k < itens.size(); ++k) {
        const int n = noDoItem.at(k);
        itens[k].ocupado = respostaDo.at(n) >= 0;
        itens[k].respondido = !evitavel.at(n) && !itens.at(k).incerto;
    }
}

qint64 ultimaRemessa(Conexao &conexao)
{
    return conexao
        .valorUnico(QStringLiteral("SELECT max(coalesce((SELECT max(Cod_remessa) FROM TBREMESSA), 0),"
                                   " coalesce((SELECT max(Cod_remessa) FROM TBREMESSA_RETOMADA), 0))"))
        .toLongLong();
}

Pareamento::Pareamento(Conexao &conexao, const QString &codCedente)
    : m_conexao(conexao)
    , m_cedente(codCedente)
    , m_ultimaRemessa(respostas::ultimaRemessa(conexao))
    , m_inserir(std::make_unique<ComandoSql>(
          conexao, "INSERT OR IGNORE INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                   " Ultima_remessa, Incerta, Arquivo, Linha) VALUES (?, ?, ?, ?, ?, 0, ?, ?) RETURNING Cod_resposta"))
    // The title's answers of the code and date, by the index of the four,
    // then the one of the record: the same file's, the last version's of the
    // same line (its file known by its bytes), or an earlier version's,
    // without a file; the same file's first.
    , m_ler(std::make_unique<ComandoSql>(
          conexao, "SELECT Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta, Remessa_par, Tipo_par,"
                   " Item_par, Par_incerto FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero = ?"
                   " AND cod_ocorrencia = ? AND data_ocorrencia = ? AND ((Arquivo = ? AND Linha = ?)"
                   " OR (Arquivo >= 'sha256:' AND Arquivo < 'sha256;' AND Linha = ?) OR (Arquivo = '' AND Incerta <> 0))"
                   " ORDER BY Arquivo = ? DESC, Cod_resposta LIMIT 1"))
    , m_parear(std::make_unique<ComandoSql>(conexao, "UPDATE TBTITULO_RESPOSTA SET Remessa_par = ?, Tipo_par = ?,"
                                                     " Item_par = ?, Par_incerto = ? WHERE Cod_resposta = ?"))
{ }

Pareamento::~Pareamento() = default;

std::optional<RespostaGuardada> Pareamento::guardada(const Registro &registro)
{
    // A record of no file (a list of items built by the program) is no
    // record of the bank's that could have been kept before.
    return registro.arquivo.isEmpty() ? std::nullopt : lerGuardada(registro);
}

std::optional<RespostaGuardada> Pareamento::lerGuardada(const Registro &registro)
{
    m_ler->vincular({m_cedente, registro.nosso, registro.codigo, registro.data, registro.arquivo, registro.registro,
                     registro.linha > 0 ? registro.linha : -1, registro.arquivo});
    std::optional<RespostaGuardada> r;
    if (m_ler->proxima())
        r = respostaDaLinha(m_ler->linha());
    m_ler->encerrar();
    return r;
}

Pareamento::Resultado Pareamento::guardar(const Registro &registro)
{
    Resultado r;
    std::optional<RespostaGuardada> resposta = guardada(registro);
    r.nova = !resposta;
    if (r.nova) {
        m_inserir->vincular(
            {m_cedente, registro.nosso, registro.codigo, registro.data, m_ultimaRemessa, registro.arquivo, registro.registro});
        if (m_inserir->proxima()) {
            RespostaGuardada nova;
            nova.codResposta = m_inserir->linha().inteiro(0);
            nova.codigo = registro.codigo;
            nova.data = registro.data;
            nova.dia = diaDe(registro.data);
            nova.ultimaRemessa = m_ultimaRemessa;
            resposta = nova;
        }
        m_inserir->encerrar();
        // Of no file, the same answer kept before.
        if (!resposta) {
            r.nova = false;
            resposta = lerGuardada(registro);
        }
        if (!resposta)
            throw Erro(dados::ErroComando,
                       QStringLiteral("A resposta do banco ao título %1 não pôde ser guardada.").arg(registro.nosso));
    }
    if (!tiposRespondidos(registro.codigo).algum())
        return r;
    const QList<ItemLevado> itens = itensLevados(m_conexao, m_cedente, registro.nosso);
    if (r.nova) {
        r.par = escolherPar(*resposta, itens);
        if (r.par)
            m_parear->executar({r.par->item.codRemessa, letraDoTipo(r.par->item.tipo), r.par->item.codItem, int(r.par->incerto),
                                resposta->codResposta});
    } else if (resposta->par) {
        // As the apply made it; an uncertain one with the items it could be
        // to now.
        r.par = Par{*resposta->par, resposta->parIncerto, {}};
        if (r.par->incerto)
            if (const std::optional<Par> agora = escolherPar(*resposta, itens))
                r.par->possiveis = agora->possiveis;
    }
    if (r.par)
        for (const ItemLevado &i : itens)
            if (i.chave == r.par->item)
                r.item = i;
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
