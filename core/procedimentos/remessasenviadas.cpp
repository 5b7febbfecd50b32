#include "core/procedimentos/remessasenviadas.h"

#include "core/dados/conexao.h"

#include <QHashFunctions>
#include <QStringList>

namespace fx {

const std::array<TabelaDasMarcas, 4> &tabelasDasMarcas()
{
    static constexpr std::array<TabelaDasMarcas, 4> tabelas{{
        {"TBTITULO", "data_registro", "numero_registro", false},
        {"TBALTERACAO_TITULO", "data_remessa", "num_remessa", false},
        {"TBTITULO_EXCLUIDO", "data_registro", "numero_registro", true},
        {"TBALTERACAO_TITULO_EXCLUIDO", "data_remessa", "num_remessa", true},
    }};
    return tabelas;
}

QString condicaoRemessaEnviada(const QString &data, const QString &numero)
{
    // A title not sent has number 0: no remittance has that number.
    QStringList existe;
    for (const TabelaDasMarcas &m : tabelasDasMarcas())
        existe << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %1.%3 = %5 AND %1.%2 = %4)")
                      .arg(QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero), data, numero);
    return QStringLiteral("(%1 > 0 AND (%2))").arg(numero, existe.join(QStringLiteral(" OR ")));
}

QString resumoDaRemessa(const QString &data, const QString &numero)
{
    return QStringLiteral("(SELECT r.Resumo_arquivo FROM TBREMESSA r WHERE r.data_remessa = %1 AND r.num_remessa = %2"
                          " ORDER BY r.Cod_remessa DESC LIMIT 1)")
        .arg(data, numero);
}

QString condicaoArquivoDeRemessaEnviada(const QString &data, const QString &numero, const QString &resumo)
{
    return QStringLiteral("(%1 AND %3 <> '' AND %2 = %3)")
        .arg(condicaoRemessaEnviada(data, numero), resumoDaRemessa(data, numero), resumo);
}

size_t qHash(const ArquivoDeRemessa &arquivo, size_t semente) noexcept
{
    return qHashMulti(semente, arquivo.data, arquivo.numero, arquivo.resumo);
}

QSet<ArquivoDeRemessa> arquivosDeRemessasEnviadas(Conexao &conexao)
{
    return arquivosDeRemessasEnviadas(conexao, remessasEnviadas(conexao));
}

QSet<ArquivoDeRemessa> arquivosDeRemessasEnviadas(Conexao &conexao, const QSet<ChaveRemessaEnviada> &enviadas)
{
    QSet<ArquivoDeRemessa> r;
    if (enviadas.isEmpty())
        return r;
    // Of the runs that made one date and number, the last one made: the
    // marks are its own.
    conexao.ler(
        QStringLiteral("SELECT t.data_remessa, t.num_remessa, t.Resumo_arquivo FROM TBREMESSA t WHERE t.Resumo_arquivo <> ''"
                       " AND t.Cod_remessa = (SELECT max(u.Cod_remessa) FROM TBREMESSA u WHERE u.data_remessa = t.data_remessa"
                       " AND u.num_remessa = t.num_remessa)"),
        {}, [&](const Linha &linha) {
            ArquivoDeRemessa a{linha.texto(0), linha.inteiro(1), linha.texto(2)};
            if (enviadas.contains({a.data, a.numero}))
                r.insert(std::move(a));
        });
    return r;
}

QSet<ChaveRemessaEnviada> remessasEnviadas(Conexao &conexao)
{
    QStringList partes;
    for (const TabelaDasMarcas &m : tabelasDasMarcas())
        partes << QStringLiteral("SELECT %2 AS data, %3 AS numero FROM %1 WHERE %3 > 0")
                      .arg(QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero));
    QSet<ChaveRemessaEnviada> r;
    conexao.ler(partes.join(QStringLiteral(" UNION ")), {}, [&r](const Linha &linha) {
        r.insert({linha.texto(0), linha.inteiro(1)});
    });
    return r;
}

QHash<qint64, QSet<qint64>> nossosNumerosEnviados(Conexao &conexao, const QString &codCedente, const QString &data)
{
    QStringList partes;
    QVariantList valores;
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        partes << QStringLiteral("SELECT CAST(Nosso_Numero AS INTEGER) AS nosso, %3 AS numero FROM %1 WHERE Cod_cedente = ?"
                                 " AND %2 = ? AND %3 > 0")
                      .arg(QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero));
        valores << codCedente << data;
    }
    QHash<qint64, QSet<qint64>> r;
    conexao.ler(partes.join(QStringLiteral(" UNION ")), valores,
                [&r](const Linha &linha) { r[linha.inteiro(0)].insert(linha.inteiro(1)); });
    return r;
}

} // namespace fx
