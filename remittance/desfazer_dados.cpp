#include "remittance/desfazer_dados.h"

#include "core/dados/comando.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/valores/datas.h"
#include "remittance/gravadas.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

namespace fx::remittance {

namespace {

using respostas::diaDe;
using respostas::RespostaGuardada;

// "0, 3" for an IN list: fixed numbers of the program, never a value from
// outside.
QString listaSql(const QList<int> &codigos)
{
    QStringList r;
    for (int c : codigos)
        r << QString::number(c);
    return r.join(QStringLiteral(", "));
}

// The rows the remittance carried, for a statement's FROM and WHERE, found by
// the remittance's index (num_remessa, data_remessa): its values, the number,
// the date and the beneficiary.
const QString LinhasDaRemessa = QStringLiteral("FROM TBALTERACAO_TITULO A WHERE A.num_remessa > 0 AND A.num_remessa = ?"
                                               " AND A.data_remessa = ? AND A.cod_cedente = ?");

QVariantList valoresDaRemessa(const ChaveRemessa &remessa) { return {remessa.numero, remessa.data, remessa.codCedente}; }

// The texts the nossos números of these values may be stored as
// (numeracao::formasNossoNumero), as a JSON array: the titles are found by
// the unique index of (Cod_cedente, Nosso_Numero).
QString formasJson(const QList<qint64> &valores)
{
    QStringList partes;
    partes.reserve(valores.size() * 8);
    std::array<QString, 8> formas;
    for (const qint64 v : valores) {
        const int n = numeracao::formasNossoNumero(v, formas);
        for (int i = 0; i < n; ++i)
            partes << u'"' + formas[size_t(i)] + u'"';
    }
    return u'[' + partes.join(u',') + u']';
}

// The remittance as the judgment of its items needs it: its place among the
// remittances made (0 for one an earlier version made) and its day.
struct Lugar {
    qint64 codRemessa = 0;
    QString dia; // yyyymmdd
};

Lugar lugarDaRemessa(Conexao &conexao, const ChaveRemessa &remessa)
{
    return {conexao
                .valorUnico(QStringLiteral("SELECT coalesce(max(Cod_remessa), 0) FROM TBREMESSA"
                                           " WHERE data_remessa = ? AND num_remessa = ?"),
                            {remessa.data, remessa.numero})
                .toLongLong(),
            diaDe(remessa.data)};
}

// What the marks of the remittance's date and number hold that is not its
// own: the items of a remittance of that date and number that a restore
// took back ("Banco já tem" records a row under the remittance that carried
// it), when this one did not carry them too. Before the day's number
// counted past the remittances a restore took back, a later run could be
// given the same date and number. This remittance's own items are those
// kept under its record (TBREMESSA_ITEM), or, for one an earlier version
// made without a record, those the upgrade derived under key 0. Read once,
// and only when a restore took back a remittance of that date and number.
struct Alheios {
    QSet<respostas::Pedido> pedidos; // titles' entries and requests
    bool vazio() const { return pedidos.isEmpty(); }
};

Alheios alheiosDaRemessa(Conexao &conexao, const ChaveRemessa &remessa, const Lugar &lugar)
{
    Alheios r;
    // Each row as the request (or entry) it is, of the remittance's
    // beneficiary.
    const auto ler = [&](const QString &sql, const QVariantList &valores,
                         const std::function<void(const respostas::Pedido &)> &f) {
        conexao.ler(sql, valores, [&](const Linha &l) {
            if (const std::optional<respostas::TipoItem> tipo = respostas::tipoDeLetra(l.texto(0)))
                f({remessa.codCedente, l.inteiro(2), *tipo, *tipo == respostas::TipoItem::Entrada ? 0 : l.inteiro(1)});
        });
    };
    ler(QStringLiteral("SELECT I.Tipo, I.Cod_item, I.Nosso_Numero FROM TBREMESSA_RETOMADA R CROSS JOIN TBREMESSA_ITEM I"
                       " ON I.Cod_remessa = R.Cod_remessa WHERE R.data_remessa = ? AND R.num_remessa = ? AND +I.Cod_cedente = ?"),
        {remessa.data, remessa.numero, remessa.codCedente}, [&r](const respostas::Pedido &p) { r.pedidos.insert(p); });
    if (r.vazio())
        return r;
    ler(QStringLiteral("SELECT Tipo, Cod_item, Nosso_Numero FROM TBREMESSA_ITEM WHERE Cod_remessa = ? AND +Cod_cedente = ?"
                       " AND data_remessa = ? AND num_remessa = ?"),
        {lugar.codRemessa, remessa.codCedente, remessa.data, remessa.numero},
        [&r](const respostas::Pedido &p) { r.pedidos.remove(p); });
    return r;
}

// Whether a mark of the remittance's date and number is another
// remittance's item (Alheios).
bool alheio(const Alheios &alheios, const respostas::Pedido &pedido) { return alheios.pedidos.contains(pedido); }

// Dated before the remittance's day. An undated answer is not.
bool anteriorAoDia(const QString &dia, const Lugar &lugar) { return !dia.isEmpty() && !lugar.dia.isEmpty() && dia < lugar.dia; }

// Of two answers, the one named: the later date, an undated one after every
// dated one.
const RespostaGuardada *maisTarde(const RespostaGuardada *atual, const RespostaGuardada &r)
{
    const auto ordem = [](const RespostaGuardada &x) { return x.dia.isEmpty() ? QStringLiteral("99999999") : x.dia; };
    return !atual || ordem(r) >= ordem(*atual) ? &r : atual;
}

// The answer kept of code `codigo` given on `data`: the title's occurrence,
// when a record of it was kept.
const RespostaGuardada *guardadaComo(const QList<RespostaGuardada> &respostas, qint64 codigo, const QString &data)
{
    for (const RespostaGuardada &r : respostas)
        if (r.codigo == codigo && r.data == data)
            return &r;
    return nullptr;
}

// Whether the title sent stays registered: an answer of the bank applied
// after the remittance was made (kept, or its occurrence of which no record
// was kept); the answer that keeps it is named.
void julgarTitulo(ItemRemessa &i, const QList<RespostaGuardada> &respostas, const Lugar &lugar)
{
    const RespostaGuardada *depois = nullptr;
    for (const RespostaGuardada &r : respostas)
        if (ocorrenciaProtegida(r.codigo) && r.ultimaRemessa >= lugar.codRemessa && !anteriorAoDia(r.dia, lugar))
            depois = maisTarde(depois, r);
    if (depois) {
        i.mantido = true;
        i.codResposta = depois->codigo;
        i.dataResposta = depois->data;
        return;
    }
    if (i.titulo == TituloDoItem::Ativo && ocorrenciaProtegida(i.codOcorrencia)
        && !guardadaComo(respostas, i.codOcorrencia, i.dataOcorrencia)) {
        i.mantido = true;
        i.codResposta = i.codOcorrencia;
        i.dataResposta = i.dataOcorrencia;
        return;
    }
    i.mantido = false;
    i.respostaAnterior = ocorrenciaProtegida(i.codOcorrencia);
}

// Whether the request `i` stays sent, and on which answer, as the title's
// answers judged together say (respostasbanco.h julgarRespostas) of the
// item this remittance carried: answered for certain, the latest answer
// paired with its request names it; one an answer may be to, the latest
// such answer (or one an earlier version kept).
void julgarPedido(ItemRemessa &i, const respostas::DoTitulo &titulo, const Lugar &lugar, const respostas::Pedido &pedido)
{
    // This remittance's item of the request as judged; else any item of the
    // request (a database whose items a version numbered otherwise); else
    // the item as the remittance gives it, which no answer was paired with
    // (a remittance of an earlier version whose items the database lacks).
    const respostas::ChaveItem desta{lugar.codRemessa, i.tipo, i.codAlteracao, pedido.codCedente, pedido.nossoNumero};
    const respostas::ItemLevado *achado = nullptr;
    for (const respostas::ItemLevado &x : titulo.itens)
        if (x.chave.pedido() == pedido && (!achado || x.chave == desta))
            achado = &x;
    respostas::ItemLevado item;
    if (achado) {
        item = *achado;
    } else {
        item.chave = desta;
        item.diaRemessa = lugar.dia;
    }
    const RespostaGuardada *certa = nullptr;
    const RespostaGuardada *incerta = nullptr;
    for (const RespostaGuardada &r : titulo.respostas) {
        if (item.respondido && r.par && r.par->pedido() == pedido)
            certa = maisTarde(certa, r);
        else if (std::any_of(r.possiveis.cbegin(), r.possiveis.cend(),
                             [&pedido](const respostas::ChaveItem &c) { return c.pedido() == pedido; })
                 || (r.incerta && respostas::podeResponder(r, item)))
            // Paired, in a pairing of as many, with this request or with
            // another that it may be to; or kept by a version that did not
            // pair answers.
            incerta = maisTarde(incerta, r);
    }
    i.mantido = true;
    i.incerto = !certa;
    if (const RespostaGuardada *r = certa ? certa : incerta) {
        i.codResposta = r->codigo;
        i.dataResposta = r->data;
        return;
    }
    // The title's occurrence, of which no record was kept: an earlier version
    // applied it, and it may be this request's.
    const bool temTitulo = i.titulo != TituloDoItem::Ausente;
    const RespostaGuardada *ocorrencia = temTitulo ? guardadaComo(titulo.respostas, i.codOcorrencia, i.dataOcorrencia) : nullptr;
    const bool anterior = anteriorAoDia(diaDe(i.dataOcorrencia), lugar);
    if (temTitulo && !ocorrencia && respostas::responde(i.codOcorrencia, i.tipo) && !anterior) {
        i.codResposta = i.codOcorrencia;
        i.dataResposta = i.dataOcorrencia;
        return;
    }
    i.mantido = false;
    i.incerto = false;
    // Why the answer its title shows is not this request's: it came before
    // the remittance, or it is another item's.
    if (ocorrencia)
        i.respostaAnterior = ocorrencia->ultimaRemessa < lugar.codRemessa || anteriorAoDia(ocorrencia->dia, lugar)
                             || (ocorrencia->par && ocorrencia->par->codRemessa < lugar.codRemessa);
    else
        i.respostaAnterior = temTitulo && anterior;
}

// A title as the list shows it.
struct TituloLido {
    qint64 codigo = 0;
    QString seuNumero;
    QString nomeSacado;
    QString tipoVencimento;
    QString dataVencimento;
    QVariant valor;
    QString carteira;
    qint64 codOcorrencia = 0;
    QString motivos;
    QString dataOcorrencia;
    bool naRemessa = false; // registered by the remittance
};

// What the undo knows of a remittance, read once whatever the number of its
// items: its items judged, and the "G" rows of each value.
struct LeituraDaRemessa {
    QList<ItemRemessa> itens;
    QHash<qint64, int> registrosDeEnvio; // "G" rows of the remittance, by the nosso número's value
    QHash<qint64, qint64> valorDoItem;   // cod_alteracao -> the nosso número's value
    QSet<qint64> alheios;                // cod_alteracao of the marks that are another remittance's items
    // Of those, the titles (by the nosso número's value) and the requests.
    QSet<qint64> titulosAlheios;
    int pedidosAlheios = 0;
};

LeituraDaRemessa lerRemessa(Conexao &conexao, const ChaveRemessa &remessa)
{
    // Each item with the beneficiary's title of the same nosso número (by
    // value: the "G" rows keep it without leading zeros), its carteira and
    // its payer in the register. A title sent is listed while it is live
    // (the one the remittance registered, if any); a request always, with
    // its title live, or else cleaned up (the last one of that number), or
    // none. Each table is read once, only the rows of the items' values, by
    // an index, and matched here by value.
    LeituraDaRemessa leitura;
    const Lugar lugar = lugarDaRemessa(conexao, remessa);
    const Alheios alheios = alheiosDaRemessa(conexao, remessa, lugar);
    QList<ItemRemessa> itens;
    QList<qint64> valores;
    QList<qint64> todos;
    QList<qint64> dosPedidos;
    QSet<qint64> vistos;
    QSet<qint64> vistosPedidos;
    conexao.ler(
        QStringLiteral("SELECT A.cod_alteracao, A.nosso_numero, upper(A.situacao_titulo), A.nc_nosso_numero,"
                       " CAST(A.nosso_numero AS INTEGER) AS n,"
                       " substr(A.ult_atualizacao,7,4)||substr(A.ult_atualizacao,4,2)||substr(A.ult_atualizacao,1,2) AS ordem"
                       " %1 AND A.situacao_titulo IN ('G', 'A', 'B')"
                       " ORDER BY n DESC, ordem DESC, A.cod_alteracao DESC")
            .arg(LinhasDaRemessa),
        valoresDaRemessa(remessa), [&](const Linha &l) {
            const std::optional<respostas::TipoItem> tipo = respostas::tipoDeLetra(l.texto(2));
            if (!tipo)
                return;
            ItemRemessa i;
            i.codAlteracao = l.inteiro(0);
            i.nossoNumero = l.texto(1);
            i.tipo = *tipo;
            i.ncNossoNumero = l.texto(3);
            const qint64 n = l.inteiro(4);
            if (alheio(alheios, {remessa.codCedente, n, i.tipo, i.tipo == respostas::TipoItem::Entrada ? 0 : i.codAlteracao})) {
                leitura.alheios.insert(i.codAlteracao);
                if (i.tipo == respostas::TipoItem::Entrada)
                    leitura.titulosAlheios.insert(n);
                else
                    ++leitura.pedidosAlheios;
                return;
            }
            itens.append(i);
            valores.append(n);
            leitura.valorDoItem.insert(i.codAlteracao, n);
            if (i.tipo == respostas::TipoItem::Entrada)
                ++leitura.registrosDeEnvio[n];
            else if (!vistosPedidos.contains(n)) {
                vistosPedidos.insert(n);
                dosPedidos.append(n);
            }
            if (!vistos.contains(n)) {
                vistos.insert(n);
                todos.append(n);
            }
        });
    if (itens.isEmpty())
        return leitura;
    // The live titles of those values (the one the remittance registered,
    // else the first one) and the cleaned-up ones of the requests' values
    // (the last one).
    const auto lerTitulos = [&](const QString &tabela, const QList<qint64> &deValores, bool vivos) {
        QHash<qint64, TituloLido> porValor;
        if (deValores.isEmpty())
            return porValor;
        conexao.ler(
            QStringLiteral(
                "SELECT CAST(T.Nosso_numero AS INTEGER), T.Cod_Titulo, T.Seu_Numero, S.Nome_sacado, T.tipo_vencimento,"
                " T.Data_Vencimento, T.Valor_Titulo, C.Descricao_especie, COALESCE(T.cod_ocorrencia, 0),"
                " COALESCE(T.cod_ocorrencia_rejeitada, ''), COALESCE(T.data_ocorrencia, ''),"
                " T.numero_registro = ? AND T.data_registro = ?"
                " FROM %1 T LEFT JOIN TBCARTEIRA C ON C.cod_carteira = T.Cod_Carteira"
                " LEFT JOIN TBSACADO S ON %2 = fmt15(T.Cod_Sacado) AND upper(S.Tipo_inscricao_sacado) = upper(T.Tipo_Sacado)"
                " WHERE T.Cod_cedente = ? AND T.Nosso_Numero IN (SELECT value FROM json_each(?))")
                .arg(tabela, sql::chavePagador()),
            {remessa.numero, remessa.data, remessa.codCedente, formasJson(deValores)}, [&](const Linha &l) {
                TituloLido t{l.inteiro(1), l.texto(2),   l.texto(3), l.texto(4),  l.texto(5),        l.valor(6),
                             l.texto(7),   l.inteiro(8), l.texto(9), l.texto(10), l.inteiro(11) != 0};
                const qint64 n = l.inteiro(0);
                const auto it = porValor.constFind(n);
                if (it != porValor.cend()) {
                    const bool melhor = vivos ? std::pair(!t.naRemessa, t.codigo) < std::pair(!it->naRemessa, it->codigo)
                                              : t.codigo > it->codigo;
                    if (!melhor)
                        return;
                }
                porValor.insert(n, t);
            });
        return porValor;
    };
    const QHash<qint64, TituloLido> vivos = lerTitulos(QStringLiteral("TBTITULO"), todos, true);
    const QHash<qint64, TituloLido> limpos = lerTitulos(QStringLiteral("TBTITULO_EXCLUIDO"), dosPedidos, false);
    // The titles' answers, judged with what the remittances carried.
    const QHash<qint64, respostas::DoTitulo> julgados = respostas::julgadosDosTitulos(conexao, remessa.codCedente, todos);
    static const respostas::DoTitulo nenhum;
    leitura.itens.reserve(itens.size());
    for (qsizetype k = 0; k < itens.size(); ++k) {
        ItemRemessa &i = itens[k];
        const qint64 n = valores.at(k);
        const bool titulo = i.tipo == respostas::TipoItem::Entrada;
        const auto vivo = vivos.constFind(n);
        // A log row whose title is not live is no item.
        if (titulo && vivo == vivos.cend())
            continue;
        if (vivo != vivos.cend()) {
            i.titulo = TituloDoItem::Ativo;
            i.codTitulo = vivo->codigo;
            i.seuNumero = vivo->seuNumero;
            i.nomeSacado = vivo->nomeSacado;
            i.tipoVencimento = vivo->tipoVencimento;
            i.dataVencimento = vivo->dataVencimento;
            i.valor = vivo->valor;
            i.carteira = vivo->carteira;
            i.codOcorrencia = vivo->codOcorrencia;
            i.motivos = vivo->motivos;
            i.dataOcorrencia = vivo->dataOcorrencia;
        } else if (const auto limpo = limpos.constFind(n); limpo != limpos.cend()) {
            i.titulo = TituloDoItem::Limpo;
            i.codTitulo = limpo->codigo;
            i.dataVencimento = limpo->dataVencimento;
            i.valor = limpo->valor;
            i.codOcorrencia = limpo->codOcorrencia;
            i.motivos = limpo->motivos;
            i.dataOcorrencia = limpo->dataOcorrencia;
        } else {
            i.titulo = TituloDoItem::Ausente;
        }
        const auto doTitulo = julgados.constFind(n);
        const respostas::DoTitulo &julgado = doTitulo != julgados.cend() ? *doTitulo : nenhum;
        if (titulo)
            julgarTitulo(i, julgado.respostas, lugar);
        else
            julgarPedido(i, julgado, lugar, {remessa.codCedente, n, i.tipo, i.codAlteracao});
        leitura.itens.append(i);
    }
    return leitura;
}

// "00000010-37", as the list shows it.
QString nossoNumeroDoItem(const ItemRemessa &i)
{
    return i.nossoNumero.trimmed().rightJustified(8, QLatin1Char('0')) + QLatin1Char('-')
           + i.ncNossoNumero.trimmed().rightJustified(2, QLatin1Char('0'));
}

} // namespace

QList<ItemRemessa> itensDaRemessa(Conexao &conexao, const ChaveRemessa &remessa) { return lerRemessa(conexao, remessa).itens; }

ListaDaRemessa listaDaRemessa(Conexao &conexao, const ChaveRemessa &remessa)
{
    LeituraDaRemessa leitura = lerRemessa(conexao, remessa);
    return {std::move(leitura.itens), int(leitura.titulosAlheios.size()), leitura.pedidosAlheios};
}

SituacaoDaRemessa situacaoDaRemessa(Conexao &conexao, const QString &data, qint64 numero)
{
    QStringList cedentes;
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT DISTINCT cod_cedente FROM TBALTERACAO_TITULO"
                                                         " WHERE num_remessa = ? AND data_remessa = ?"),
                                          {numero, data});
         !rs.fim(); rs.proximo())
        cedentes << rs.texto(QStringLiteral("cod_cedente"));
    for (const QString &cedente : std::as_const(cedentes))
        for (const ItemRemessa &i : itensDaRemessa(conexao, {cedente, data, numero}))
            if (!i.mantido)
                return SituacaoDaRemessa::Desfazivel;
    // The log rows stay when their titles are cleaned up: such a row is one
    // the undo would take back once its title is recovered. (A request is
    // an item whatever became of its title.) The cleaned-up titles the
    // remittance registered are found by its index.
    struct Limpo {
        ItemRemessa item;
        qint64 valor = 0;
    };
    QHash<QString, QList<Limpo>> limpos;
    conexao.ler(
        QStringLiteral("SELECT T.Cod_cedente, T.Cod_Titulo, COALESCE(T.cod_ocorrencia, 0), COALESCE(T.data_ocorrencia, ''),"
                       " CAST(T.Nosso_numero AS INTEGER) FROM TBTITULO_EXCLUIDO T"
                       " WHERE T.numero_registro = ? AND T.data_registro = ?"
                       " AND EXISTS (SELECT 1 FROM TBALTERACAO_TITULO A WHERE A.num_remessa = T.numero_registro"
                       "  AND A.data_remessa = T.data_registro AND A.cod_cedente = T.Cod_cedente"
                       "  AND A.situacao_titulo = 'G' AND CAST(A.nosso_numero AS INTEGER) = CAST(T.Nosso_numero AS INTEGER))"),
        {numero, data}, [&limpos](const Linha &l) {
            Limpo c;
            c.item.tipo = respostas::TipoItem::Entrada;
            c.item.codTitulo = l.inteiro(1);
            c.item.codOcorrencia = l.inteiro(2);
            c.item.dataOcorrencia = l.texto(3);
            // Judged as it would be once recovered.
            c.item.titulo = TituloDoItem::Ativo;
            c.valor = l.inteiro(4);
            limpos[l.texto(0)].append(c);
        });
    for (auto it = limpos.begin(); it != limpos.end(); ++it) {
        QList<qint64> valores;
        for (const Limpo &c : std::as_const(*it))
            valores << c.valor;
        const QHash<qint64, respostas::DoTitulo> julgados = respostas::julgadosDosTitulos(conexao, it.key(), valores);
        const ChaveRemessa remessa{it.key(), data, numero};
        const Lugar lugar = lugarDaRemessa(conexao, remessa);
        const Alheios alheios = alheiosDaRemessa(conexao, remessa, lugar);
        for (Limpo &c : *it) {
            if (alheio(alheios, {it.key(), c.valor, respostas::TipoItem::Entrada, 0}))
                continue;
            julgarTitulo(c.item, julgados.value(c.valor).respostas, lugar);
            if (!c.item.mantido)
                return SituacaoDaRemessa::Limpa;
        }
    }
    return SituacaoDaRemessa::SemItens;
}

ResultadoDesfazer desfazerRemessa(Conexao &conexao, const ChaveRemessa &remessa, const QList<ItemRemessa> &itens,
                                  const std::function<void(int, int)> &progresso)
{
    // The titles and requests taken back get the stamp that follows their
    // own: a screen that loaded one while it was sent cannot write over it
    // once it is editable again. A title keeps the bank's answer it holds
    // unless it is none or the refusal of its entry.
    ComandoSql desfazTitulo(
        conexao,
        QStringLiteral("UPDATE TBTITULO SET data_registro = '', numero_registro = 0,"
                       " cod_ocorrencia = CASE WHEN COALESCE(cod_ocorrencia, 0) IN (%1) THEN 0 ELSE cod_ocorrencia END,"
                       " cod_ocorrencia_rejeitada = CASE WHEN COALESCE(cod_ocorrencia, 0) IN (%1) THEN '0'"
                       "  ELSE cod_ocorrencia_rejeitada END,"
                       " data_ocorrencia = CASE WHEN COALESCE(cod_ocorrencia, 0) IN (%1) THEN '' ELSE data_ocorrencia END,"
                       " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                       " WHERE Cod_Titulo = ? AND Cod_cedente = ? AND data_registro = ? AND numero_registro = ?")
            .arg(listaSql(codigosOcorrenciaDesfaziveis())));
    ComandoSql tituloNaRemessa(conexao, "SELECT 1 FROM TBTITULO WHERE Cod_Titulo = ? AND Cod_cedente = ?"
                                        " AND data_registro = ? AND numero_registro = ?");
    ComandoSql apagaLog(conexao, "DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = ? AND cod_cedente = ?"
                                 " AND data_remessa = ? AND num_remessa = ? AND situacao_titulo = 'G'");
    // A request is its own row, found by its key while it is still of this
    // remittance.
    ComandoSql reabrePedido(conexao, "UPDATE TBALTERACAO_TITULO SET data_remessa = '', num_remessa = 0,"
                                     " ult_atualizacao = carimbo_seguinte(ult_atualizacao, ?)"
                                     " WHERE cod_alteracao = ? AND cod_cedente = ? AND data_remessa = ? AND num_remessa = ?"
                                     "  AND situacao_titulo IN ('A', 'B')");
    ComandoSql pedidoNaRemessa(conexao, "SELECT 1 FROM TBALTERACAO_TITULO WHERE cod_alteracao = ? AND cod_cedente = ?"
                                        " AND data_remessa = ? AND num_remessa = ? AND situacao_titulo IN ('A', 'B')");
    const auto existe = [](ComandoSql &c, const QVariantList &valores) {
        c.vincular(valores);
        const bool r = c.proxima();
        c.encerrar();
        return r;
    };

    ResultadoDesfazer r;
    // An item left: why, asked inside the transaction; `naRemessa` tells
    // whether it still is of this remittance, `incerto` whether the bank
    // only may have answered it.
    const auto manter = [&r](const ItemRemessa &i, bool naRemessa, bool incerto) {
        r.mantidos.append({i,
                           i.mantido   ? MotivoMantido::Listado
                           : naRemessa ? MotivoMantido::RespondidoDepois
                                       : MotivoMantido::ForaDaRemessa,
                           incerto});
        ++(i.tipo == respostas::TipoItem::Entrada ? r.titulosMantidos : r.pedidosMantidos);
    };
    const QVariant agora(carimboAgora());
    Transacao t(conexao);
    // The items as the database holds them and their titles' answers once
    // the write has begun.
    const LeituraDaRemessa leitura = lerRemessa(conexao, remessa);
    QHash<qint64, const ItemRemessa *> agoraNaRemessa;
    for (const ItemRemessa &i : leitura.itens)
        agoraNaRemessa.insert(i.codAlteracao, &i);
    const int total = int(itens.size());
    int posicao = 0;
    for (const ItemRemessa &i : itens) {
        ++posicao;
        if (progresso)
            progresso(posicao, total);
        const ItemRemessa *agoraItem = agoraNaRemessa.value(i.codAlteracao);
        // A mark of another remittance of the same date and number (one a
        // restore took back) is never this one's to take back.
        if (leitura.alheios.contains(i.codAlteracao)) {
            manter(i, false, false);
            continue;
        }
        if (i.tipo == respostas::TipoItem::Entrada) {
            // What the list showed as kept is not undone.
            if (i.mantido) {
                manter(i, true, false);
                continue;
            }
            const qint64 codTitulo = agoraItem ? agoraItem->codTitulo : i.codTitulo;
            const QVariantList titulo{codTitulo, remessa.codCedente, remessa.data, remessa.numero};
            if (!existe(tituloNaRemessa, titulo)) {
                manter(i, false, false);
                continue;
            }
            if (agoraItem && agoraItem->mantido) {
                manter(i, true, false);
                continue;
            }
            // One log row for the title the remittance registered: any other
            // count means the rows do not match the titles, and nothing is
            // undone.
            const qint64 n = leitura.valorDoItem.value(i.codAlteracao, i.nossoNumero.trimmed().toLongLong());
            const int linhas = agoraItem ? leitura.registrosDeEnvio.value(n) : 0;
            if (linhas != 1)
                throw Erro(dados::ErroComando,
                           QStringLiteral("O Título de nosso número %1 tem %2 registros de envio nesta remessa, e não 1: a"
                                          " remessa não foi desfeita.")
                               .arg(nossoNumeroDoItem(i), QString::number(linhas)));
            if (desfazTitulo.executar(QVariantList{agora} + titulo) != 1
                || apagaLog.executar({i.codAlteracao, remessa.codCedente, remessa.data, remessa.numero}) != 1)
                throw Erro(dados::ErroComando,
                           QStringLiteral("O Título de nosso número %1 não pôde ser desfeito: a remessa não foi desfeita.")
                               .arg(nossoNumeroDoItem(i)));
            ++r.titulosDesfeitos;
        } else {
            const QVariantList chave{i.codAlteracao, remessa.codCedente, remessa.data, remessa.numero};
            const bool incerto = agoraItem ? agoraItem->incerto : i.incerto;
            if (i.mantido)
                manter(i, true, i.incerto);
            else if (agoraItem && !agoraItem->mantido && reabrePedido.executar(QVariantList{agora} + chave) > 0)
                ++r.pedidosDesfeitos;
            else
                manter(i, existe(pedidoNaRemessa, chave), incerto);
        }
    }
    // A file of this remittance still under its temporary name must never
    // be named now: it carries what was just undone. Its workstation removes
    // it while it is what the run wrote.
    descartarRemessaGravada(conexao, remessa.data, remessa.numero);
    t.confirmar();
    return r;
}

} // namespace fx::remittance
