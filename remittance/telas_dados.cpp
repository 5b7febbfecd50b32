#include "remittance/telas_dados.h"

#include "core/dados/conexao.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"
#include "core/valores/datas.h"
#include "remittance/gravadas.h"

#include <QSet>
#include <QStringList>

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

// The rows the remittance carried (R, with its nosso número's value n),
// and the titles of its beneficiary of those values: live (V) and cleaned
// up (L), each with its value n. Each table is read once, whatever the
// number of items. Its values: the beneficiary, the date and the number,
// then the beneficiary twice more.
QString cteDaRemessa()
{
    return QStringLiteral(
        "WITH R AS MATERIALIZED (SELECT A.cod_alteracao, A.nosso_numero, upper(A.situacao_titulo) AS situacao,"
        "  A.nc_nosso_numero, A.data_remessa, A.ult_atualizacao, CAST(A.nosso_numero AS INTEGER) AS n"
        "  FROM TBALTERACAO_TITULO A"
        "  WHERE A.num_remessa > 0 AND A.cod_cedente = ? AND A.data_remessa = ? AND A.num_remessa = ?),"
        " V AS MATERIALIZED (SELECT CAST(Nosso_numero AS INTEGER) AS n, * FROM TBTITULO"
        "  WHERE Cod_cedente = ? AND CAST(Nosso_numero AS INTEGER) IN (SELECT n FROM R)),"
        " L AS MATERIALIZED (SELECT CAST(Nosso_numero AS INTEGER) AS n, * FROM TBTITULO_EXCLUIDO"
        "  WHERE Cod_cedente = ? AND CAST(Nosso_numero AS INTEGER) IN (SELECT n FROM R WHERE situacao IN ('A', 'B')))");
}

QVariantList valoresDaRemessa(const ChaveRemessa &remessa)
{
    return {remessa.codCedente, remessa.data, remessa.numero, remessa.codCedente, remessa.codCedente};
}

// Whether the request row R of cteDaRemessa can go back to waiting: no
// title of its beneficiary and nosso número holds an answer the bank can
// have given to it, an answer to an instruction not dated before the
// request's remittance. The live title decides; without one, the cleaned-up
// title; without either, the request goes back. The list and the undo ask
// the same.
QString pedidoVolta()
{
    // A date of another form than "dd/mm/yyyy" counts as none.
    const QString retem = QStringLiteral(" AND COALESCE(P.cod_ocorrencia, 0) IN (%1)"
                                         " AND NOT (length(COALESCE(P.data_ocorrencia, '')) = 10 AND %2 < %3)")
                              .arg(listaSql(codigosOcorrenciaRetemPedido()), sql::anoMesDia(QStringLiteral("P.data_ocorrencia")),
                                   sql::anoMesDia(QStringLiteral("R.data_remessa")));
    return QStringLiteral("(NOT EXISTS (SELECT 1 FROM V P WHERE P.n = R.n%1) AND (EXISTS (SELECT 1 FROM V P WHERE P.n = R.n)"
                          " OR NOT EXISTS (SELECT 1 FROM L P WHERE P.n = R.n%1)))")
        .arg(retem);
}

// "00000010-37", as the list shows it.
QString nossoNumeroDoItem(const ItemRemessa &i)
{
    return i.nossoNumero.trimmed().rightJustified(8, QLatin1Char('0')) + QLatin1Char('-')
           + i.ncNossoNumero.trimmed().rightJustified(2, QLatin1Char('0'));
}

} // namespace

QList<ItemRemessa> itensDaRemessa(Conexao &conexao, const ChaveRemessa &remessa)
{
    // Each item joined to the beneficiary's title of the same nosso número
    // (by value: the "G" rows keep it without leading zeros), to its
    // carteira and to its payer in the register. A title sent is listed
    // while it is live, whatever the bank answered (marked protected when
    // that keeps it registered); a request always, with its title live, or
    // else cleaned up (the last one of that number), or none, and whether
    // it goes back.
    const QString sql =
        cteDaRemessa()
        + QStringLiteral(
              " SELECT DISTINCT R.cod_alteracao, R.nosso_numero, R.situacao, R.nc_nosso_numero,"
              " T.Seu_Numero, S.Nome_sacado, T.tipo_vencimento, COALESCE(T.Data_Vencimento, X.Data_Vencimento) AS vencimento,"
              " CASE WHEN T.Cod_Titulo IS NOT NULL THEN T.Valor_Titulo ELSE X.Valor_Titulo END AS valor, C.Descricao_especie,"
              " COALESCE(T.cod_ocorrencia, X.cod_ocorrencia, 0) AS ocorrencia,"
              " COALESCE(T.cod_ocorrencia_rejeitada, X.cod_ocorrencia_rejeitada, '') AS motivos,"
              " COALESCE(T.data_ocorrencia, X.data_ocorrencia, '') AS data_ocorrencia,"
              " CASE WHEN T.Cod_Titulo IS NOT NULL THEN 0 WHEN X.Cod_Titulo IS NOT NULL THEN 1 ELSE 2 END AS origem,"
              " CASE WHEN R.situacao IN ('A', 'B') THEN %1 ELSE 1 END AS pedido_volta,"
              " substr(R.ult_atualizacao,7,4)||substr(R.ult_atualizacao,4,2)||substr(R.ult_atualizacao,1,2) AS ordem"
              " FROM R"
              " LEFT JOIN V T ON T.n = R.n"
              " LEFT JOIN L X ON T.Cod_Titulo IS NULL AND R.situacao IN ('A', 'B')"
              "  AND X.Cod_Titulo = (SELECT max(L.Cod_Titulo) FROM L WHERE L.n = R.n)"
              " LEFT JOIN TBCARTEIRA C ON C.cod_carteira = T.Cod_Carteira"
              " LEFT JOIN TBSACADO S ON S.Tipo_inscricao_sacado = T.Tipo_Sacado"
              "  AND fmt15(S.Cod_inscricao_sacado) = fmt15(T.Cod_Sacado)"
              " WHERE (R.situacao = 'G' AND T.Cod_Titulo IS NOT NULL) OR R.situacao IN ('A', 'B')"
              " ORDER BY R.n DESC, ordem DESC, R.cod_alteracao DESC")
              .arg(pedidoVolta());
    QList<ItemRemessa> itens;
    for (Registros rs = conexao.consultar(sql, valoresDaRemessa(remessa)); !rs.fim(); rs.proximo()) {
        ItemRemessa i;
        i.codAlteracao = rs.inteiro(QStringLiteral("cod_alteracao"));
        i.nossoNumero = rs.texto(QStringLiteral("nosso_numero"));
        i.ncNossoNumero = rs.texto(QStringLiteral("nc_nosso_numero"));
        i.situacao = rs.texto(QStringLiteral("situacao")).left(1);
        i.seuNumero = rs.texto(QStringLiteral("Seu_Numero"));
        i.nomeSacado = rs.texto(QStringLiteral("Nome_sacado"));
        i.tipoVencimento = rs.texto(QStringLiteral("tipo_vencimento"));
        i.dataVencimento = rs.texto(QStringLiteral("vencimento"));
        i.valor = rs.valor(QStringLiteral("valor"));
        i.carteira = rs.texto(QStringLiteral("Descricao_especie"));
        i.codOcorrencia = rs.inteiro(QStringLiteral("ocorrencia"));
        i.motivos = rs.texto(QStringLiteral("motivos"));
        i.dataOcorrencia = rs.texto(QStringLiteral("data_ocorrencia"));
        const qint64 origem = rs.inteiro(QStringLiteral("origem"));
        i.titulo = origem == 0 ? TituloDoItem::Ativo : origem == 1 ? TituloDoItem::Limpo : TituloDoItem::Ausente;
        i.mantido = i.situacao == QLatin1String("G") ? ocorrenciaProtegida(i.codOcorrencia)
                                                     : rs.inteiro(QStringLiteral("pedido_volta")) == 0;
        itens.append(i);
    }
    return itens;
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
    // whether it still is of this remittance.
    const auto manter = [&r](const ItemRemessa &i, bool naRemessa) {
        r.mantidos.append({i, i.mantido   ? MotivoMantido::Listado
                              : naRemessa ? MotivoMantido::RespondidoDepois
                                          : MotivoMantido::ForaDaRemessa});
        ++(i.situacao == QLatin1String("G") ? r.titulosMantidos : r.pedidosMantidos);
    };
    const QVariant agora(carimboAgora());
    Transacao t(conexao);
    QSet<qint64> voltam;
    for (Registros rs = conexao.consultar(
             cteDaRemessa() + QStringLiteral(" SELECT R.cod_alteracao FROM R WHERE R.situacao IN ('A', 'B') AND ")
                 + pedidoVolta(),
             valoresDaRemessa(remessa));
         !rs.fim(); rs.proximo())
        voltam.insert(rs.inteiro(QStringLiteral("cod_alteracao")));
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
                manter(i, true);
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
                manter(i, conexao.existe(tituloNaRemessa, chave));
            }
        } else if (i.situacao == QLatin1String("A") || i.situacao == QLatin1String("B")) {
            const QVariantList chave{i.codAlteracao, remessa.codCedente, remessa.data, remessa.numero};
            if (i.mantido)
                manter(i, true);
            else if (voltam.contains(i.codAlteracao) && conexao.executar(reabrePedido, QVariantList{agora} + chave) > 0)
                ++r.pedidosDesfeitos;
            else
                manter(i, conexao.existe(pedidoNaRemessa, chave));
        }
    }
    // A file of this remittance still under its temporary name must never
    // be named now: it carries what was just undone. Its workstation removes
    // it while it is what the run wrote.
    descartarRemessaGravada(conexao, remessa.data, remessa.numero);
    t.confirmar();
    return r;
}

qint64 lerTitulosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const std::function<void(const Linha &)> &porLinha)
{
    QString sql = QStringLiteral(
        "SELECT T.Cod_Titulo, T.Nosso_Numero, T.NC_Nosso_Numero, T.Seu_Numero, T.tipo_vencimento, T.Data_Vencimento,"
        " T.Valor_Titulo, T.Nome_sacado, C.Descricao_especie"
        " FROM TBTITULO T INNER JOIN TBCARTEIRA C ON C.cod_carteira = T.Cod_Carteira WHERE 1 = 1");
    QVariantList valores;
    if (filtro.cedente) {
        sql += QStringLiteral(" AND T.Cod_cedente = ?");
        valores << *filtro.cedente;
    }
    sql += QStringLiteral(" AND COALESCE(T.numero_registro, 0) = 0 AND ucase(T.Tipo_Cobranca) = ?");
    valores << (filtro.desconto ? QStringLiteral("D") : QStringLiteral("C"));
    const auto data = [&](const std::optional<QString> &valor, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND %1 %2 ?").arg(sql::anoMesDia(QStringLiteral("T.Data_Vencimento")), QLatin1String(op));
        valores << *valor;
    };
    data(filtro.vencimentoInicio, ">=");
    data(filtro.vencimentoFim, "<=");
    const auto numero = [&](const std::optional<qint64> &valor, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND CAST(T.Nosso_Numero AS INTEGER) %1 ?").arg(QLatin1String(op));
        valores << *valor;
    };
    numero(filtro.nossoInicio, ">=");
    numero(filtro.nossoFim, "<=");
    if (!filtro.inicioNomeSacado.isEmpty()) {
        sql += QStringLiteral(" AND ucase(T.Nome_sacado) LIKE ? ESCAPE '\\'");
        valores << sql::likeComecaCom(sql::ucase(filtro.inicioNomeSacado));
    }
    sql += QStringLiteral(" ORDER BY T.Nosso_Numero, T.Cod_Titulo");
    return conexao.ler(sql, valores, porLinha);
}

Registros pedidosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const QString &situacao)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT cod_alteracao, nosso_numero, upper(situacao_titulo) AS situacao, nc_nosso_numero, data_remessa,"
        " substr(ult_atualizacao,7,4)||substr(ult_atualizacao,4,2)||substr(ult_atualizacao,1,2) AS ordem"
        " FROM TBALTERACAO_TITULO WHERE num_remessa = 0 AND upper(situacao_titulo) IN ('A', 'B')");
    QVariantList valores;
    if (filtro.cedente) {
        sql += QStringLiteral(" AND cod_cedente = ?");
        valores << *filtro.cedente;
    }
    if (situacao == QLatin1String("A") || situacao == QLatin1String("B")) {
        sql += QStringLiteral(" AND upper(situacao_titulo) = ?");
        valores << situacao;
    }
    const auto numero = [&](const std::optional<qint64> &valor, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND CAST(nosso_numero AS INTEGER) %1 ?").arg(QLatin1String(op));
        valores << *valor;
    };
    numero(filtro.nossoInicio, ">=");
    numero(filtro.nossoFim, "<=");
    sql += QStringLiteral(" ORDER BY CAST(nosso_numero AS INTEGER), ordem, cod_alteracao");
    return conexao.consultar(sql, valores);
}

namespace {

// The statement of the sent-titles list and its values.
QString sqlTitulosGerados(const FiltroGerados &filtro, QVariantList &valores)
{
    QString sql = QStringLiteral(
        "SELECT T.Nosso_numero, T.NC_Nosso_Numero, T.Seu_Numero, T.Data_Vencimento, T.Valor_Titulo,"
        " C.Descricao_especie, T.Nome_sacado, T.Cod_Titulo, T.tipo_vencimento, T.Ult_atualizacao, T.numero_registro,"
        " T.data_registro, COALESCE(T.cod_ocorrencia, 0) AS ocorrencia, T.cod_ocorrencia_rejeitada"
        " FROM TBCARTEIRA C INNER JOIN TBTITULO T ON C.cod_carteira = T.Cod_Carteira"
        " INNER JOIN TBCEDENTE CE ON T.Cod_cedente = CE.Cod_cedente"
        " WHERE T.numero_registro > 0");
    if (filtro.cedente) {
        sql += QStringLiteral(" AND CE.Cod_cedente = ?");
        valores << *filtro.cedente;
    }
    if (filtro.ocorrencia) {
        sql += QStringLiteral(" AND COALESCE(T.cod_ocorrencia, 0) = ?");
        valores << *filtro.ocorrencia;
    }
    const auto numero = [&](const std::optional<qint64> &valor, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND CAST(T.Nosso_numero AS INTEGER) %1 ?").arg(QLatin1String(op));
        valores << *valor;
    };
    numero(filtro.nossoInicio, ">=");
    numero(filtro.nossoFim, "<=");
    const auto data = [&](const std::optional<QString> &valor, const QString &coluna, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND %1 %2 ?").arg(sql::anoMesDia(coluna), QLatin1String(op));
        valores << *valor;
    };
    data(filtro.remessaInicio, QStringLiteral("T.data_registro"), ">=");
    data(filtro.remessaFim, QStringLiteral("T.data_registro"), "<=");
    data(filtro.vencimentoInicio, QStringLiteral("T.Data_Vencimento"), ">=");
    data(filtro.vencimentoFim, QStringLiteral("T.Data_Vencimento"), "<=");
    sql += QStringLiteral(" ORDER BY T.Nosso_numero DESC, T.Seu_Numero DESC");
    return sql;
}

} // namespace

Registros titulosGerados(Conexao &conexao, const FiltroGerados &filtro)
{
    QVariantList valores;
    const QString sql = sqlTitulosGerados(filtro, valores);
    return conexao.consultar(sql, valores);
}

qint64 lerTitulosGerados(Conexao &conexao, const FiltroGerados &filtro, const std::function<void(const Linha &)> &porLinha)
{
    QVariantList valores;
    const QString sql = sqlTitulosGerados(filtro, valores);
    return conexao.ler(sql, valores, porLinha);
}

QList<ItemOcorrencia> listarOcorrenciasRejeitadas(Conexao &conexao)
{
    QList<ItemOcorrencia> r;
    for (Registros rs = conexao.consultar(QStringLiteral(
             "SELECT descricao_ocorrencia_REJEITADA, cod_ocorrencia_rejeitada FROM TBOCORRENCIA_REJEITADA ORDER BY 1"));
         !rs.fim(); rs.proximo())
        r.append(
            {rs.inteiro(QStringLiteral("cod_ocorrencia_rejeitada")), rs.texto(QStringLiteral("descricao_ocorrencia_REJEITADA"))});
    return r;
}

} // namespace fx::remittance
