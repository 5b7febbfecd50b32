#include "remittance/desfazer_dados.h"

#include "core/dados/comando.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"
#include "core/valores/datas.h"
#include "remittance/gravadas.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace fx::remittance {

namespace {

// "0, 3" for an IN list: fixed numbers of the program, never a value from
// outside.
QString listaSql(const QList<int> &codigos)
{
    QStringList r;
    for (int c : codigos)
        r << QString::number(c);
    return r.join(QStringLiteral(", "));
}

// The rows the remittance carried, for a statement's FROM and WHERE: its
// values, the beneficiary, the date and the number.
const QString LinhasDaRemessa = QStringLiteral("FROM TBALTERACAO_TITULO A WHERE A.num_remessa > 0 AND A.cod_cedente = ?"
                                               " AND A.data_remessa = ? AND A.num_remessa = ?");

QVariantList valoresDaRemessa(const ChaveRemessa &remessa) { return {remessa.codCedente, remessa.data, remessa.numero}; }

// "yyyymmdd" of a date "dd/mm/yyyy"; empty for any other text, which
// counts as no date.
QString chaveDeData(const QString &data)
{
    const std::optional<Data> d = Data::lerDdMmAaaa(data.trimmed());
    return d ? d->aaaaMmDd() : QString();
}

// An answer to an instruction a title received, as the apply kept it
// (TBTITULO_RESPOSTA).
struct RespostaGuardada {
    qint64 codigo = 0;
    QString data;
    QString chave; // chaveDeData(data)
    qint64 ultimaRemessa = 0;
    bool incerta = false;
};

// What the undo judges a remittance's requests by, read once for the
// remittance whatever the number of its items: the answers to instructions
// the titles of its requests received, and the requests of those titles
// that other remittances carried, by the nosso número's value, and the
// remittance's place among the remittances made (its greatest Cod_remessa;
// 0 for one an earlier version made, which has no record, so that every
// answer kept counts for it). The list and the undo ask the same.
class RespostasDaRemessa {
public:
    RespostasDaRemessa(Conexao &conexao, const ChaveRemessa &remessa)
        : m_chaveRemessa(chaveDeData(remessa.data))
        , m_codRemessa(conexao
                           .valorUnico(QStringLiteral("SELECT coalesce(max(Cod_remessa), 0) FROM TBREMESSA"
                                                      " WHERE data_remessa = ? AND num_remessa = ?"),
                                       {remessa.data, remessa.numero})
                           .toLongLong())
    {
        const QString titulosDosPedidos = QStringLiteral("(SELECT CAST(A.nosso_numero AS INTEGER) %1"
                                                         " AND upper(A.situacao_titulo) IN ('A', 'B'))")
                                              .arg(LinhasDaRemessa);
        conexao.ler(QStringLiteral("SELECT P.Nosso_Numero, P.cod_ocorrencia, P.data_ocorrencia, P.Ultima_remessa, P.Incerta"
                                   " FROM TBTITULO_RESPOSTA P WHERE P.Cod_cedente = ? AND P.cod_ocorrencia IN (%1)"
                                   " AND P.Nosso_Numero IN %2")
                        .arg(listaSql(codigosOcorrenciaRetemPedido()), titulosDosPedidos),
                    QVariantList{remessa.codCedente} + valoresDaRemessa(remessa), [this](const Linha &l) {
                        RespostaGuardada r;
                        r.codigo = l.inteiro(1);
                        r.data = l.texto(2);
                        r.chave = chaveDeData(r.data);
                        r.ultimaRemessa = l.inteiro(3);
                        r.incerta = l.inteiro(4) != 0;
                        m_respostas[l.inteiro(0)].append(r);
                    });
        // The remittances other than this one that carried requests of
        // those titles, each once, with its place among the remittances
        // made.
        conexao.ler(QStringLiteral("SELECT DISTINCT CAST(Q.nosso_numero AS INTEGER), Q.data_remessa,"
                                   " (SELECT coalesce(max(M.Cod_remessa), 0) FROM TBREMESSA M"
                                   "  WHERE M.data_remessa = Q.data_remessa AND M.num_remessa = Q.num_remessa)"
                                   " FROM TBALTERACAO_TITULO Q WHERE Q.cod_cedente = ? AND Q.num_remessa > 0"
                                   " AND upper(Q.situacao_titulo) IN ('A', 'B')"
                                   " AND NOT (Q.data_remessa = ? AND Q.num_remessa = ?)"
                                   " AND CAST(Q.nosso_numero AS INTEGER) IN %1")
                        .arg(titulosDosPedidos),
                    QVariantList{remessa.codCedente, remessa.data, remessa.numero} + valoresDaRemessa(remessa),
                    [this](const Linha &l) {
                        m_outras[l.inteiro(0)].append({chaveDeData(l.texto(1)), l.inteiro(2)});
                    });
    }

    // Judges the request `item` of the nosso número's value `n`: whether it
    // stays sent, whether only uncertain answers keep it, and by which
    // answer.
    void julgar(ItemRemessa &item, qint64 n) const
    {
        static const QList<RespostaGuardada> nenhuma;
        static const QList<OutraRemessa> nenhum;
        const auto guardadas = m_respostas.constFind(n);
        const QList<RespostaGuardada> &respostas = guardadas != m_respostas.cend() ? *guardadas : nenhuma;
        const auto doTitulo = m_outras.constFind(n);
        const QList<OutraRemessa> &outras = doTitulo != m_outras.cend() ? *doTitulo : nenhum;
        const RespostaGuardada *certa = nullptr;
        const RespostaGuardada *incerta = nullptr;
        const auto maisTarde = [](const RespostaGuardada *atual, const RespostaGuardada &r) {
            return !atual || chaveOrdem(r) > chaveOrdem(*atual) ? &r : atual;
        };
        // The title's current occurrence, when it is an answer kept.
        bool guardada = false;
        for (const RespostaGuardada &r : respostas) {
            if (r.codigo == item.codOcorrencia && r.data == item.dataOcorrencia)
                guardada = true;
            if (r.ultimaRemessa < m_codRemessa || anterior(r.chave))
                continue;
            if (r.incerta || deOutraRemessa(r, respostas, outras))
                incerta = maisTarde(incerta, r);
            else
                certa = maisTarde(certa, r);
        }
        item.mantido = true;
        item.incerto = !certa;
        if (const RespostaGuardada *r = certa ? certa : incerta) {
            item.codResposta = r->codigo;
            item.dataResposta = r->data;
            return;
        }
        // An answer the title holds of which no record was kept (applied
        // by an earlier version, and not carried by the upgrade) may be
        // this request's. So may, for a remittance an earlier version made,
        // one its title's answer since then came after: that version kept
        // only the title's last answer, and a tariff, a payment or a
        // write-off after the answer to a request left no trace of it.
        const qint64 atual = item.codOcorrencia;
        const bool podeSerDoPedido = ocorrenciaRetemPedido(atual)
                                     || (m_codRemessa == 0 && ocorrenciaProtegida(atual) && !ocorrenciaDeEntrada(atual));
        if (item.titulo != TituloDoItem::Ausente && !guardada && podeSerDoPedido && !anterior(chaveDeData(item.dataOcorrencia))) {
            item.codResposta = atual;
            item.dataResposta = item.dataOcorrencia;
            return;
        }
        item.mantido = false;
        item.incerto = false;
    }

private:
    // Another remittance that carried a request of the title: its day as
    // yyyymmdd and its place among the remittances made (0: unknown).
    struct OutraRemessa {
        QString chave;
        qint64 codRemessa = 0;
    };

    // Whether `r` may answer a request of the title another remittance
    // carried instead of this one's: one made before `r` was applied and
    // not dated after it, of which no other answer kept can be the answer.
    // Then the bank may never have had this remittance.
    static bool deOutraRemessa(const RespostaGuardada &r, const QList<RespostaGuardada> &respostas,
                               const QList<OutraRemessa> &outras)
    {
        const auto podeResponder = [](const RespostaGuardada &resposta, const OutraRemessa &o) {
            return o.codRemessa <= resposta.ultimaRemessa && (resposta.chave.isEmpty() || o.chave <= resposta.chave);
        };
        for (const OutraRemessa &o : outras) {
            if (!podeResponder(r, o))
                continue;
            const bool respondida = std::any_of(respostas.cbegin(), respostas.cend(), [&](const RespostaGuardada &outra) {
                return &outra != &r && podeResponder(outra, o);
            });
            if (!respondida)
                return true;
        }
        return false;
    }
    // Dated before the remittance's day: an answer to an earlier request.
    // An undated answer (never dated, or kept before the date was) is not.
    bool anterior(const QString &chave) const { return !chave.isEmpty() && !m_chaveRemessa.isEmpty() && chave < m_chaveRemessa; }
    // The latest answer is named: an undated one after every dated one.
    static QString chaveOrdem(const RespostaGuardada &r) { return r.chave.isEmpty() ? QStringLiteral("99999999") : r.chave; }

    QString m_chaveRemessa;
    qint64 m_codRemessa = 0;
    QHash<qint64, QList<RespostaGuardada>> m_respostas;
    QHash<qint64, QList<OutraRemessa>> m_outras;
};

// "00000010-37", as the list shows it.
QString nossoNumeroDoItem(const ItemRemessa &i)
{
    return i.nossoNumero.trimmed().rightJustified(8, QLatin1Char('0')) + QLatin1Char('-')
           + i.ncNossoNumero.trimmed().rightJustified(2, QLatin1Char('0'));
}

} // namespace

QList<ItemRemessa> itensDaRemessa(Conexao &conexao, const ChaveRemessa &remessa)
{
    // Each item with the beneficiary's title of the same nosso número (by
    // value: the "G" rows keep it without leading zeros), its carteira and
    // its payer in the register. A title sent is listed while it is live,
    // whatever the bank answered (marked protected when that keeps it
    // registered); a request always, with its title live, or else cleaned
    // up (the last one of that number), or none, and whether it goes back.
    // Each table is read once, the titles of the items' values only, and
    // matched here by value: no statement goes over the titles per item.
    QList<ItemRemessa> itens;
    QList<qint64> valores;
    conexao.ler(
        QStringLiteral("SELECT A.cod_alteracao, A.nosso_numero, upper(A.situacao_titulo), A.nc_nosso_numero,"
                       " CAST(A.nosso_numero AS INTEGER) AS n,"
                       " substr(A.ult_atualizacao,7,4)||substr(A.ult_atualizacao,4,2)||substr(A.ult_atualizacao,1,2) AS ordem"
                       " %1 AND upper(A.situacao_titulo) IN ('G', 'A', 'B')"
                       " ORDER BY n DESC, ordem DESC, A.cod_alteracao DESC")
            .arg(LinhasDaRemessa),
        valoresDaRemessa(remessa), [&](const Linha &l) {
            ItemRemessa i;
            i.codAlteracao = l.inteiro(0);
            i.nossoNumero = l.texto(1);
            i.situacao = l.texto(2).left(1);
            i.ncNossoNumero = l.texto(3);
            itens.append(i);
            valores.append(l.inteiro(4));
        });
    // The live titles (the first one of a value) and the cleaned-up ones
    // (the last one of a value) of those values.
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
    };
    const auto lerTitulos = [&](const QString &tabela, const QString &situacoes, bool primeiro) {
        QHash<qint64, TituloLido> porValor;
        conexao.ler(
            QStringLiteral(
                "SELECT CAST(T.Nosso_numero AS INTEGER), T.Cod_Titulo, T.Seu_Numero, S.Nome_sacado, T.tipo_vencimento,"
                " T.Data_Vencimento, T.Valor_Titulo, C.Descricao_especie, COALESCE(T.cod_ocorrencia, 0),"
                " COALESCE(T.cod_ocorrencia_rejeitada, ''), COALESCE(T.data_ocorrencia, '')"
                " FROM %1 T LEFT JOIN TBCARTEIRA C ON C.cod_carteira = T.Cod_Carteira"
                " LEFT JOIN TBSACADO S ON %2 = fmt15(T.Cod_Sacado) AND upper(S.Tipo_inscricao_sacado) = upper(T.Tipo_Sacado)"
                " WHERE T.Cod_cedente = ? AND CAST(T.Nosso_numero AS INTEGER) IN"
                " (SELECT CAST(A.nosso_numero AS INTEGER) %3 AND upper(A.situacao_titulo) IN (%4))")
                .arg(tabela, sql::chavePagador(), LinhasDaRemessa, situacoes),
            QVariantList{remessa.codCedente} + valoresDaRemessa(remessa), [&](const Linha &l) {
                const qint64 n = l.inteiro(0);
                const qint64 codigo = l.inteiro(1);
                const auto it = porValor.constFind(n);
                if (it != porValor.cend() && (primeiro ? it->codigo < codigo : it->codigo > codigo))
                    return;
                porValor.insert(n, {codigo, l.texto(2), l.texto(3), l.texto(4), l.texto(5), l.valor(6), l.texto(7), l.inteiro(8),
                                    l.texto(9), l.texto(10)});
            });
        return porValor;
    };
    const QHash<qint64, TituloLido> vivos = lerTitulos(QStringLiteral("TBTITULO"), QStringLiteral("'G', 'A', 'B'"), true);
    const QHash<qint64, TituloLido> limpos = lerTitulos(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("'A', 'B'"), false);
    const RespostasDaRemessa respostas(conexao, remessa);
    QList<ItemRemessa> listados;
    listados.reserve(itens.size());
    for (qsizetype k = 0; k < itens.size(); ++k) {
        ItemRemessa &i = itens[k];
        const qint64 n = valores.at(k);
        const bool titulo = i.situacao == QLatin1String("G");
        const auto vivo = vivos.constFind(n);
        // A log row whose title is not live is no item.
        if (titulo && vivo == vivos.cend())
            continue;
        if (vivo != vivos.cend()) {
            i.titulo = TituloDoItem::Ativo;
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
            i.dataVencimento = limpo->dataVencimento;
            i.valor = limpo->valor;
            i.codOcorrencia = limpo->codOcorrencia;
            i.motivos = limpo->motivos;
            i.dataOcorrencia = limpo->dataOcorrencia;
        } else {
            i.titulo = TituloDoItem::Ausente;
        }
        if (titulo)
            i.mantido = ocorrenciaProtegida(i.codOcorrencia);
        else
            respostas.julgar(i, n);
        listados.append(i);
    }
    return listados;
}

SituacaoDaRemessa situacaoDaRemessa(Conexao &conexao, const QString &data, qint64 numero)
{
    QStringList cedentes;
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT DISTINCT cod_cedente FROM TBALTERACAO_TITULO"
                                                         " WHERE data_remessa = ? AND num_remessa = ?"),
                                          {data, numero});
         !rs.fim(); rs.proximo())
        cedentes << rs.texto(QStringLiteral("cod_cedente"));
    for (const QString &cedente : std::as_const(cedentes))
        for (const ItemRemessa &i : itensDaRemessa(conexao, {cedente, data, numero}))
            if (!i.mantido)
                return SituacaoDaRemessa::Desfazivel;
    // The log rows stay when their titles are cleaned up: such a row is one
    // the undo would take back once its title is recovered. (A request is
    // an item whatever became of its title.)
    const bool limpa = conexao.existe(
        QStringLiteral("SELECT 1 FROM TBALTERACAO_TITULO A JOIN TBTITULO_EXCLUIDO T"
                       " ON CAST(T.Nosso_numero AS INTEGER) = CAST(A.nosso_numero AS INTEGER) AND T.Cod_cedente = A.cod_cedente"
                       " WHERE A.data_remessa = ? AND A.num_remessa = ?"
                       "  AND upper(A.situacao_titulo) = 'G' AND COALESCE(T.cod_ocorrencia, 0) IN (%1)")
            .arg(listaSql(codigosOcorrenciaDesfaziveis())),
        {data, numero});
    return limpa ? SituacaoDaRemessa::Limpa : SituacaoDaRemessa::SemItens;
}

ResultadoDesfazer desfazerRemessa(Conexao &conexao, const ChaveRemessa &remessa, const QList<ItemRemessa> &itens,
                                  const std::function<void(int, int)> &progresso)
{
    // The titles and requests taken back get the stamp that follows their
    // own: a screen that loaded one while it was sent cannot write over it
    // once it is editable again.
    // A title the bank has answered (but for the refusal of its entry) is
    // left as the bank's answer made it, by the statement's own condition.
    const QString resetTitulo =
        QStringLiteral(
            "UPDATE TBTITULO SET data_registro = '', numero_registro = 0, cod_ocorrencia = 0, cod_ocorrencia_rejeitada = '0',"
            " data_ocorrencia = '', Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
            " WHERE CAST(Nosso_numero AS INTEGER) = ? AND Cod_cedente = ? AND data_registro = ? AND numero_registro = ?"
            "  AND COALESCE(cod_ocorrencia, 0) IN (%1)")
            .arg(listaSql(codigosOcorrenciaDesfaziveis()));
    const QString tituloNaRemessa = QStringLiteral(
        "SELECT 1 FROM TBTITULO WHERE CAST(Nosso_numero AS INTEGER) = ? AND Cod_cedente = ?"
        " AND data_registro = ? AND numero_registro = ?");
    const QString apagaLog = QStringLiteral(
        "DELETE FROM TBALTERACAO_TITULO WHERE CAST(nosso_numero AS INTEGER) = ? AND cod_cedente = ?"
        " AND data_remessa = ? AND num_remessa = ? AND upper(situacao_titulo) = 'G'");
    // A request is its own row, found by its key while it is still of this
    // remittance: it goes back when the bank cannot have answered it, as
    // the database holds its title once the write has begun.
    const QString reabrePedido = QStringLiteral(
        "UPDATE TBALTERACAO_TITULO SET data_remessa = '', num_remessa = 0,"
        " ult_atualizacao = carimbo_seguinte(ult_atualizacao, ?)"
        " WHERE cod_alteracao = ? AND cod_cedente = ? AND data_remessa = ? AND num_remessa = ?"
        "  AND upper(situacao_titulo) IN ('A', 'B')");
    const QString pedidoNaRemessa = QStringLiteral(
        "SELECT 1 FROM TBALTERACAO_TITULO WHERE cod_alteracao = ? AND cod_cedente = ? AND data_remessa = ?"
        " AND num_remessa = ? AND upper(situacao_titulo) IN ('A', 'B')");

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
        ++(i.situacao == QLatin1String("G") ? r.titulosMantidos : r.pedidosMantidos);
    };
    const QVariant agora(carimboAgora());
    Transacao t(conexao);
    // The requests as the database holds them and their titles' answers
    // once the write has begun.
    QHash<qint64, ItemRemessa> pedidos;
    for (const ItemRemessa &i : itensDaRemessa(conexao, remessa))
        if (i.situacao != QLatin1String("G"))
            pedidos.insert(i.codAlteracao, i);
    const int total = int(itens.size());
    int posicao = 0;
    for (const ItemRemessa &i : itens) {
        ++posicao;
        if (progresso)
            progresso(posicao, total);
        if (i.situacao == QLatin1String("G")) {
            const qint64 n = i.nossoNumero.trimmed().toLongLong();
            const QVariantList chave{n, remessa.codCedente, remessa.data, remessa.numero};
            // What the list showed as kept is not undone.
            if (i.mantido) {
                manter(i, true, false);
                continue;
            }
            // The log row goes only with the registration it records: a
            // title the bank has taken keeps both.
            if (const qint64 titulos = conexao.executar(resetTitulo, QVariantList{agora} + chave); titulos > 0) {
                // One log row for each title the remittance registered:
                // any other count means the rows do not match the titles,
                // and nothing is undone.
                const qint64 linhas = conexao.executar(apagaLog, chave);
                if (linhas != titulos)
                    throw Erro(dados::ErroComando,
                               QStringLiteral("O Título de nosso número %1 tem %2 registros de envio nesta remessa, e"
                                              " não %3: a remessa não foi desfeita.")
                                   .arg(nossoNumeroDoItem(i), QString::number(linhas), QString::number(titulos)));
                r.titulosDesfeitos += int(titulos);
            } else {
                manter(i, conexao.existe(tituloNaRemessa, chave), false);
            }
        } else if (i.situacao == QLatin1String("A") || i.situacao == QLatin1String("B")) {
            const QVariantList chave{i.codAlteracao, remessa.codCedente, remessa.data, remessa.numero};
            const auto agoraNaRemessa = pedidos.constFind(i.codAlteracao);
            const bool incerto = agoraNaRemessa != pedidos.cend() ? agoraNaRemessa->incerto : i.incerto;
            if (i.mantido)
                manter(i, true, i.incerto);
            else if (agoraNaRemessa != pedidos.cend() && !agoraNaRemessa->mantido
                     && conexao.executar(reabrePedido, QVariantList{agora} + chave) > 0)
                ++r.pedidosDesfeitos;
            else
                manter(i, conexao.existe(pedidoNaRemessa, chave), incerto);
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
