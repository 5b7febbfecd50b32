/*
 * Builds the SQL for the title list and the clean-up lists and hands it to Conexao. Each optional
 * filter appends an " AND ... ?" clause and pushes its value onto a QVariantList in the same
 * order, so the placeholders and their values stay paired. Rows go one at a time to the caller's
 * callback through Conexao::ler, which also returns the count. Due dates are stored as dd/mm/yyyy
 * text and are rebuilt as yyyymmdd inside the SQL, so a text comparison with the filter's bounds
 * follows date order.
 */
#include "titles/list/lista_dados.h"

#include "core/dados/funcoessql.h"
#include "core/procedimentos/ocorrencias.h"

namespace fx::titles::consultas {

// The two fragments fill %1 and %2 in a single multi-argument arg() call, so a percent sign inside
// the first fragment is not taken for %2. The CASE has no ELSE, so the last column is NULL for any
// title the first fragment does not match.
qint64 lerDigitados(Conexao &conexao, const FiltroDigitados &filtro, const std::function<void(const Linha &)> &porLinha)
{
    // Cod_Titulo is in every row and the joins are on keys, so the rows are
    // distinct as they come.
    QString sql = QStringLiteral(
                      "SELECT TBTITULO.Nosso_numero, TBTITULO.NC_Nosso_Numero, TBTITULO.Seu_Numero, TBTITULO.Data_Vencimento,"
                      " TBTITULO.Valor_Titulo, TBCARTEIRA.Descricao_especie, TBTITULO.Nome_sacado, TBTITULO.Cod_Titulo,"
                      " TBTITULO.tipo_vencimento, TBTITULO.Ult_atualizacao, TBTITULO.Cod_cedente,"
                      " CASE WHEN %1 THEN %2 END"
                      " FROM (TBCARTEIRA INNER JOIN TBTITULO ON TBCARTEIRA.cod_carteira = TBTITULO.Cod_Carteira)"
                      " INNER JOIN TBCEDENTE ON TBTITULO.Cod_cedente = TBCEDENTE.Cod_cedente"
                      " WHERE TBTITULO.numero_registro = 0")
                      .arg(sqlPagoSemRegistro(QStringLiteral("TBTITULO")), sqlRespostaDoNaoEnviado(QStringLiteral("TBTITULO")));
    // Values must be appended in the same order as their clauses: the cedente first, then the
    // start bound, then the end bound.
    QVariantList valores;
    if (filtro.cedente) {
        sql += QStringLiteral(" AND TBCEDENTE.Cod_cedente = ?");
        valores << *filtro.cedente;
    }
    // The substr positions 7–10, 4–5 and 1–2 take the year, month and day from dd/mm/yyyy, giving
    // yyyymmdd, whose text order is date order.
    const QString vencimentoAaaaMmDd = QStringLiteral(
        "substr(TBTITULO.Data_Vencimento,7,4)||substr(TBTITULO.Data_Vencimento,4,2)||substr(TBTITULO.Data_Vencimento,1,2)");
    // An absent bound adds no clause, so with both bounds absent every unsent title of the chosen
    // beneficiary is read.
    if (filtro.vencimentoInicio) {
        sql += QStringLiteral(" AND ") + vencimentoAaaaMmDd + QStringLiteral(" >= ?");
        valores << *filtro.vencimentoInicio;
    }
    if (filtro.vencimentoFim) {
        sql += QStringLiteral(" AND ") + vencimentoAaaaMmDd + QStringLiteral(" <= ?");
        valores << *filtro.vencimentoFim;
    }
    // Titles with the same Nosso_numero fall back to Seu_Numero; both sort descending.
    sql += QStringLiteral(" ORDER BY TBTITULO.Nosso_numero DESC, TBTITULO.Seu_Numero DESC");
    return conexao.ler(sql, valores, porLinha);
}

bool existeTituloNaoEnviado(Conexao &conexao)
{
    // LIMIT 1 lets the query stop at the first unsent title, since only its existence matters.
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE numero_registro = 0 LIMIT 1"));
}

Registros tituloDoRelatorio(Conexao &conexao, qint64 codTitulo)
{
    // The inner joins drop the title when its cedente, carteira, documento or bloqueto row is
    // missing, which leaves an empty record set. The occurrence is a LEFT JOIN with a NULL code
    // read as 0, so the title keeps its row even without a matching occurrence and then gets a
    // NULL description.
    return conexao.consultar(
        QStringLiteral("SELECT TBTITULO.Tipo_Cobranca, TBTITULO.resp_impressao, TBTITULO.Nosso_numero,"
                       " TBTITULO.NC_Nosso_Numero, TBTITULO.Data_Emissao, TBTITULO.Seu_Numero, TBTITULO.Valor_Titulo,"
                       " TBTITULO.Data_Vencimento, TBTITULO.Ind_Aceite, TBTITULO.Chave_Cliente,"
                       " TBCARTEIRA.Descricao_especie, TBDOCUMENTO.descricao_documento, TBCEDENTE.Nome_cedente,"
                       " TBBLOQUETO.descricao_bloqueto, TBTITULO.Tipo_Sacado, TBTITULO.Cod_Sacado, TBTITULO.Nome_sacado,"
                       " TBTITULO.endereco_sacado, TBTITULO.cep_sacado, TBTITULO.cidade_sacado, TBTITULO.UF_sacado,"
                       " TBTITULO.Tipo_Sacador, TBTITULO.Cod_Sacador, TBTITULO.Nome_Sacador, TBTITULO.Ind_Msg_Cedente,"
                       " TBTITULO.Ind_Msg_Frente, TBTITULO.Ind_msg_verso, TBTITULO.Ind_instrucao, TBTITULO.ind_impressao,"
                       " TBTITULO.data_registro, TBTITULO.numero_registro, TBOCORRENCIA.descricao_ocorrencia"
                       " FROM TBTITULO INNER JOIN TBCEDENTE ON TBTITULO.Cod_cedente = TBCEDENTE.Cod_cedente"
                       " INNER JOIN TBCARTEIRA ON TBCARTEIRA.cod_carteira = TBTITULO.Cod_Carteira"
                       " INNER JOIN TBDOCUMENTO ON TBDOCUMENTO.Numero_Documento = TBTITULO.Num_Documento"
                       " INNER JOIN TBBLOQUETO ON TBTITULO.Cod_Bloqueto = TBBLOQUETO.Cod_bloqueto"
                       " LEFT JOIN TBOCORRENCIA ON COALESCE(TBTITULO.cod_ocorrencia, 0) = TBOCORRENCIA.cod_ocorrencia"
                       " WHERE TBTITULO.Cod_Titulo = ?"),
        {codTitulo});
}

// tabela is spliced into the text because a table name cannot be a bound parameter; every %1 below
// takes that same name.
qint64 lerTitulosLimpeza(Conexao &conexao, const QString &tabela, const FiltroLimpeza &filtro,
                         const std::function<void(const Linha &)> &porLinha)
{
    const QString &t = tabela;
    // The payer is a LEFT JOIN, so a title with no matching TBSACADO row is still listed, with a
    // NULL name. The join compares the key expression from sql::chavePagador() with fmt15 of the
    // stored code, and compares the inscription types without regard to case. "WHERE 1 = 1" lets
    // every filter begin with " AND".
    QString sql = QStringLiteral("SELECT %1.cod_titulo, %1.Nosso_numero, %1.nc_Nosso_numero, %1.data_registro AS data_remessa,"
                                 " %1.numero_registro AS num_remessa, %1.Seu_Numero, TBSACADO.Nome_sacado, %1.Data_Vencimento,"
                                 " %1.Valor_Titulo, TBCARTEIRA.Descricao_especie, %1.tipo_vencimento, %1.COD_OCORRENCIA,"
                                 " %1.COD_OCORRENCIA_REJEITADA, %1.Cod_cedente, %1.ult_atualizacao"
                                 " FROM (TBCARTEIRA INNER JOIN %1 ON TBCARTEIRA.cod_carteira = %1.Cod_Carteira)"
                                 " LEFT JOIN TBSACADO ON %2 = fmt15(%1.Cod_Sacado)"
                                 " AND upper(Tipo_inscricao_sacado) = upper(%1.Tipo_Sacado) WHERE 1 = 1")
                      .arg(t, sql::chavePagador());
    QVariantList valores;
    if (filtro.cedente) {
        sql += QStringLiteral(" AND %1.Cod_cedente = ?").arg(t);
        valores << *filtro.cedente;
    }
    if (filtro.situacao == SituacaoLimpeza::Digitados)
        sql += QStringLiteral(" AND %1.numero_registro = 0").arg(t);
    else if (filtro.situacao == SituacaoLimpeza::Gerados)
        sql += QStringLiteral(" AND %1.numero_registro > 0").arg(t);
    // This is the same yyyymmdd rebuild as in lerDigitados, qualified with the chosen table.
    const QString venc =
        QStringLiteral("substr(%1.Data_Vencimento,7,4)||substr(%1.Data_Vencimento,4,2)||substr(%1.Data_Vencimento,1,2)").arg(t);
    if (filtro.vencimentoInicio) {
        sql += QStringLiteral(" AND ") + venc + QStringLiteral(" >= ?");
        valores << *filtro.vencimentoInicio;
    }
    if (filtro.vencimentoFim) {
        sql += QStringLiteral(" AND ") + venc + QStringLiteral(" <= ?");
        valores << *filtro.vencimentoFim;
    }
    // Only Nosso_numero orders these rows, so titles that share one come back in whatever order
    // the database returns.
    sql += QStringLiteral(" ORDER BY %1.Nosso_numero DESC").arg(t);
    return conexao.ler(sql, valores, porLinha);
}

} // namespace fx::titles::consultas
