/*
 * Builds the queries the print screens read. titulosParaImpressao adds one AND clause for each
 * filter that is set. carimboDoTitulo, resumoImpressoDoTitulo and impressoComoCarregado check
 * whether a title a screen shows is still that title and still prints the same boleto.
 */
#include "printing/impressao_dados.h"

#include "core/dados/erros.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"
#include "printing/dicionario.h"

namespace fx::impressao {

// Each optional clause appends its placeholder and its value together, so the order of valores
// always matches the order of the ? marks.
Registros titulosParaImpressao(Conexao &conexao, const FiltroImpressao &filtro)
{
    QString sql = QStringLiteral(
        "SELECT TBTITULO.Cod_Titulo, TBTITULO.Ind_Impressao, TBTITULO.Nosso_numero, TBTITULO.NC_Nosso_Numero,"
        " TBTITULO.Seu_Numero, TBTITULO.tipo_vencimento, TBTITULO.Data_Vencimento, TBTITULO.Valor_Titulo,"
        " TBCARTEIRA.Descricao_especie, TBTITULO.nome_sacado"
        " FROM TBCARTEIRA INNER JOIN TBTITULO ON TBCARTEIRA.cod_carteira = TBTITULO.Cod_Carteira"
        " WHERE TBTITULO.Cod_Bloqueto = ?");
    QVariantList valores{filtro.bloqueto};
    if (filtro.cedente) {
        sql += QStringLiteral(" AND TBTITULO.Cod_cedente = ?");
        valores << *filtro.cedente;
    }
    // The due date is compared through sql::anoMesDia against yyyymmdd strings, the form the
    // screen builds.
    const QString vencimento = sql::anoMesDia(QStringLiteral("TBTITULO.Data_Vencimento"));
    if (!filtro.vencimentoInicio.isEmpty()) {
        sql += QStringLiteral(" AND ") + vencimento + QStringLiteral(" >= ?");
        valores << filtro.vencimentoInicio;
    }
    if (!filtro.vencimentoFim.isEmpty()) {
        sql += QStringLiteral(" AND ") + vencimento + QStringLiteral(" <= ?");
        valores << filtro.vencimentoFim;
    }
    if (filtro.nossoInicio) {
        // The cast compares nosso números as numbers, so a stored "0012" falls within a bound of
        // 12.
        sql += QStringLiteral(" AND CAST(TBTITULO.Nosso_numero AS INTEGER) >= ?");
        valores << *filtro.nossoInicio;
    }
    if (filtro.nossoFim) {
        sql += QStringLiteral(" AND CAST(TBTITULO.Nosso_numero AS INTEGER) <= ?");
        valores << *filtro.nossoFim;
    }
    // A null Ind_Impressao counts as not printed. Any other situacao adds no clause and lists both
    // states.
    if (filtro.situacao == QLatin1String("I"))
        sql += QStringLiteral(" AND upper(TBTITULO.Ind_Impressao) = 'S'");
    else if (filtro.situacao == QLatin1String("N"))
        sql += QStringLiteral(" AND (upper(TBTITULO.Ind_Impressao) = 'N' OR TBTITULO.Ind_Impressao IS NULL)");
    if (!filtro.inicioNomeSacado.isEmpty()) {
        // Matches names that begin with the text; the pattern comes from sql::likeComecaCom, with
        // backslash declared as its escape character.
        sql += QStringLiteral(" AND TBTITULO.nome_sacado LIKE ? ESCAPE '\\'");
        valores << sql::likeComecaCom(filtro.inicioNomeSacado);
    }
    sql += QStringLiteral(" ORDER BY TBTITULO.Nosso_numero");
    return conexao.consultar(sql, valores);
}

std::optional<QString> carimboDoTitulo(Conexao &conexao, const TituloCarregado &titulo)
{
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT Ult_atualizacao FROM TBTITULO WHERE Cod_Titulo = ? AND Cod_cedente = ?"
                       " AND CAST(Nosso_Numero AS INTEGER) = CAST(? AS INTEGER)"),
        {titulo.codTitulo, titulo.codCedente, titulo.nossoNumero});
    // No row means the code now holds another title, or none.
    if (rs.fim())
        return std::nullopt;
    return rs.texto(QStringLiteral("Ult_atualizacao"));
}

QString resumoImpressoDoTitulo(Conexao &conexao, qint64 codTitulo)
{
    try {
        return resumoImpresso(BprMontaDadosTitulo(conexao, codTitulo));
    } catch (const Erro &e) {
        // The title's own data, which its print refuses by name.
        if (e.numero() == dados::SemRegistroAtual || e.numero() == dados::TipoIncompativel || e.numero() == Erro::Estouro)
            return QString();
        throw;
    }
}

bool impressoComoCarregado(Conexao &conexao, const TituloMostrado &mostrado)
{
    // The read transaction spans the reads below, so the stamp check and the summary see the same
    // state.
    TransacaoLeitura leitura(conexao);
    if (mostrado.resumo.isEmpty())
        return tituloComoCarregado(conexao, mostrado.titulo);
    // The title must still match its code, beneficiary and nosso número, and its summary must
    // equal the one the screen holds; a changed stamp alone does not refuse.
    return carimboDoTitulo(conexao, mostrado.titulo)
           && resumoImpressoDoTitulo(conexao, mostrado.titulo.codTitulo) == mostrado.resumo;
}

} // namespace fx::impressao
