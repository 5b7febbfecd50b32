#include "core/procedimentos/remessasenviadas.h"

#include "core/dados/conexao.h"

#include <QHashFunctions>
#include <QStringList>

namespace fx {

namespace {

// Each table that keeps a remittance's marks, with its date and number
// columns.
struct Marcas {
    const char *tabela;
    const char *data;
    const char *numero;
};
constexpr Marcas TabelasDasMarcas[] = {
    {"TBTITULO", "data_registro", "numero_registro"},
    {"TBALTERACAO_TITULO", "data_remessa", "num_remessa"},
    {"TBTITULO_EXCLUIDO", "data_registro", "numero_registro"},
    {"TBALTERACAO_TITULO_EXCLUIDO", "data_remessa", "num_remessa"},
};

} // namespace

QString condicaoRemessaEnviada(const QString &data, const QString &numero)
{
    // A title not sent has number 0: no remittance has that number.
    QStringList existe;
    for (const Marcas &m : TabelasDasMarcas)
        existe << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %1.%3 = %5 AND %1.%2 = %4)")
                      .arg(QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero), data, numero);
    return QStringLiteral("(%1 > 0 AND (%2))").arg(numero, existe.join(QStringLiteral(" OR ")));
}

QString condicaoArquivoDeRemessaEnviada(const QString &data, const QString &numero, const QString &resumo)
{
    return QStringLiteral("(%1 AND %4 <> '' AND EXISTS (SELECT 1 FROM TBREMESSA WHERE TBREMESSA.data_remessa = %2"
                          " AND TBREMESSA.num_remessa = %3 AND TBREMESSA.Resumo_arquivo = %4))")
        .arg(condicaoRemessaEnviada(data, numero), data, numero, resumo);
}

size_t qHash(const ArquivoDeRemessa &arquivo, size_t semente) noexcept
{
    return qHashMulti(semente, arquivo.data, arquivo.numero, arquivo.resumo);
}

QSet<ArquivoDeRemessa> arquivosDeRemessasEnviadas(Conexao &conexao)
{
    const QSet<ChaveRemessaEnviada> enviadas = remessasEnviadas(conexao);
    QSet<ArquivoDeRemessa> r;
    if (enviadas.isEmpty())
        return r;
    conexao.ler(QStringLiteral("SELECT data_remessa, num_remessa, Resumo_arquivo FROM TBREMESSA WHERE Resumo_arquivo <> ''"), {},
                [&](const Linha &linha) {
                    ArquivoDeRemessa a{linha.texto(0), linha.inteiro(1), linha.texto(2)};
                    if (enviadas.contains({a.data, a.numero}))
                        r.insert(std::move(a));
                });
    return r;
}

QSet<ChaveRemessaEnviada> remessasEnviadas(Conexao &conexao)
{
    QStringList partes;
    for (const Marcas &m : TabelasDasMarcas)
        partes << QStringLiteral("SELECT %2 AS data, %3 AS numero FROM %1 WHERE %3 > 0")
                      .arg(QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero));
    QSet<ChaveRemessaEnviada> r;
    conexao.ler(partes.join(QStringLiteral(" UNION ")), {}, [&r](const Linha &linha) {
        r.insert({linha.texto(0), linha.inteiro(1)});
    });
    return r;
}

} // namespace fx
