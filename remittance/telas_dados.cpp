#include "remittance/telas_dados.h"

#include "core/dados/conexao.h"
#include "core/dados/funcoessql.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/valores/datas.h"

#include <QStringList>

namespace fx::remittance {

QString enumerarNomes(const QStringList &nomes)
{
    constexpr qsizetype Mostrados = 10;
    if (nomes.size() > Mostrados)
        return nomes.first(Mostrados).join(QStringLiteral(", ")) + QStringLiteral(" e outros %1").arg(nomes.size() - Mostrados);
    if (nomes.size() <= 1)
        return nomes.join(QString());
    return nomes.first(nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + nomes.last();
}

QString nomeDoCandidato(const CandidatoRemessa &candidato)
{
    switch (candidato.tipo) {
    case TipoCandidato::Titulo:
        return candidato.nossoNumero + QStringLiteral(" (título)");
    case TipoCandidato::Alteracao:
        return candidato.nossoNumero + QStringLiteral(" (alteração)");
    case TipoCandidato::Baixa:
        break;
    }
    return candidato.nossoNumero + QStringLiteral(" (baixa)");
}

qint64 lerTitulosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const std::function<void(const Linha &)> &porLinha)
{
    QString sql =
        QStringLiteral(
            "SELECT T.Cod_Titulo, T.Nosso_Numero, T.NC_Nosso_Numero, T.Seu_Numero, T.tipo_vencimento, T.Data_Vencimento,"
            " T.Valor_Titulo, T.Nome_sacado, C.Descricao_especie, %1"
            " FROM TBTITULO T INNER JOIN TBCARTEIRA C ON C.cod_carteira = T.Cod_Carteira WHERE 1 = 1")
            .arg(respostas::sqlRespostaDoTitulo(QStringLiteral("T")));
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
        " Resposta_sem_envio AS resposta,"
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
