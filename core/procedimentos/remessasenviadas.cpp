/*
 * Builds SQL text about the tables that keep a remittance's marks, and runs reads over them. Every
 * query walks the one list tabelasDasMarcas, so titles, requests and their cleaned-up twins are
 * always looked at together. The condition builders return fragments whose date and number are
 * expressions of the caller's statement. remessasEnviadas and nossosNumerosEnviados run one UNION
 * of a SELECT per table. Titles and requests are told apart by the table name's "TBTITULO" prefix.
 */
#include "core/procedimentos/remessasenviadas.h"

#include "core/dados/conexao.h"

#include <QStringList>

namespace fx {

const std::array<TabelaDasMarcas, 4> &tabelasDasMarcas()
{
    // The data and numero strings are column names pasted straight into SQL; each cleaned-up table
    // shares its live twin's columns.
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
    // Placeholders are %1 table, %2 date column, %3 number column, %4 caller's date, %5 caller's
    // number. ("R.d", "R.n") gives "(R.n > 0 AND (EXISTS (SELECT 1 FROM TBTITULO WHERE
    // TBTITULO.numero_registro = R.n AND TBTITULO.data_registro = R.d) OR …))".
    for (const TabelaDasMarcas &m : tabelasDasMarcas())
        existe << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %1.%3 = %5 AND %1.%2 = %4)")
                      .arg(QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero), data, numero);
    return QStringLiteral("(%1 > 0 AND (%2))").arg(numero, existe.join(QStringLiteral(" OR ")));
}

QString resumoDaRemessa(const QString &data, const QString &numero)
{
    // Several runs may share a date and number; the greatest Cod_remessa, the last run, holds the
    // marks.
    return QStringLiteral("(SELECT r.Resumo_arquivo FROM TBREMESSA r WHERE r.data_remessa = %1 AND r.num_remessa = %2"
                          " ORDER BY r.Cod_remessa DESC LIMIT 1)")
        .arg(data, numero);
}

QString condicaoArquivoDeRemessaEnviada(const QString &data, const QString &numero, const QString &resumo)
{
    // A NULL digest makes "<> ''" NULL, so the whole condition fails, just as an empty one does.
    return QStringLiteral("(%1 AND %3 <> '' AND %2 = %3)")
        .arg(condicaoRemessaEnviada(data, numero), resumoDaRemessa(data, numero), resumo);
}

QSet<ChaveRemessaEnviada> remessasEnviadas(Conexao &conexao)
{
    QStringList partes;
    for (const TabelaDasMarcas &m : tabelasDasMarcas())
        partes << QStringLiteral("SELECT %2 AS data, %3 AS numero FROM %1 WHERE %3 > 0")
                      .arg(QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero));
    QSet<ChaveRemessaEnviada> r;
    // UNION drops a pair repeated across tables; "> 0" leaves out titles never sent.
    conexao.ler(partes.join(QStringLiteral(" UNION ")), {}, [&r](const Linha &linha) {
        r.insert({linha.texto(0), linha.inteiro(1)});
    });
    return r;
}

QHash<ItemEnviado, QSet<qint64>> nossosNumerosEnviados(Conexao &conexao, const QString &codCedente, const QString &data)
{
    QStringList partes;
    QVariantList valores;
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        // A request's kind is its situation ('G' the log row of a title sent).
        const bool titulos = QLatin1String(m.tabela).startsWith(QLatin1String("TBTITULO"));
        // Each SELECT takes its own two "?", cedente then date, which is why valores grows by two
        // per table.
        partes << QStringLiteral("SELECT %4 AS tipo, CAST(Nosso_Numero AS INTEGER) AS nosso, %3 AS numero FROM %1"
                                 " WHERE Cod_cedente = ? AND %2 = ? AND %3 > 0")
                      .arg(QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero),
                           titulos ? QStringLiteral("'G'") : QStringLiteral("upper(situacao_titulo)"));
        valores << codCedente << data;
    }
    QHash<ItemEnviado, QSet<qint64>> r;
    conexao.ler(partes.join(QStringLiteral(" UNION ")), valores, [&r](const Linha &linha) {
        const QString tipo = linha.texto(0);
        // A kind longer than one letter maps to '\0'; each (kind, nosso número) gathers every
        // remittance number that carried it.
        r[{tipo.size() == 1 ? tipo.at(0).toLatin1() : '\0', linha.inteiro(1)}].insert(linha.inteiro(2));
    });
    return r;
}

QString sqlItensDasMarcas(const QString &esquema)
{
    const QString em = esquema.isEmpty() ? QString() : esquema + u'.';
    QStringList titulos;
    QStringList pedidos;
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        // Numbered parameters ?1 (date) and ?2 (number) let all four SELECTs share the same two
        // bound values.
        if (QLatin1String(m.tabela).startsWith(QLatin1String("TBTITULO")))
            titulos << QStringLiteral("SELECT 'G', Cod_Titulo, Cod_cedente, CAST(Nosso_Numero AS INTEGER) FROM %1%2"
                                      " WHERE %4 = ?2 AND %3 = ?1")
                           .arg(em, QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero));
        else
            pedidos << QStringLiteral("SELECT upper(situacao_titulo), cod_alteracao, cod_cedente, CAST(nosso_numero AS INTEGER)"
                                      " FROM %1%2 WHERE %4 = ?2 AND %3 = ?1 AND upper(situacao_titulo) IN ('A', 'B')")
                           .arg(em, QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero));
    }
    // The titles' SELECTs come first in the text. UNION ALL keeps every row, even a repeated one.
    return (titulos + pedidos).join(QStringLiteral(" UNION ALL "));
}

QString condicaoItemEnviado(const QString &i)
{
    QStringList titulo;
    QStringList pedido;
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        const bool titulos = QLatin1String(m.tabela).startsWith(QLatin1String("TBTITULO"));
        const QString chave = titulos ? QStringLiteral("Cod_Titulo") : QStringLiteral("cod_alteracao");
        // The item's Cod_item is matched against the table's own key, Cod_Titulo or cod_alteracao,
        // along with its date and number.
        const QString marca = QStringLiteral("EXISTS (SELECT 1 FROM %1 M WHERE M.%2 = %5.Cod_item AND M.%4 = %5.num_remessa"
                                             " AND M.%3 = %5.data_remessa)")
                                  .arg(QLatin1String(m.tabela), chave, QLatin1String(m.data), QLatin1String(m.numero), i);
        (titulos ? titulo : pedido) << marca;
    }
    // Tipo 'G' checks only the title tables; any other kind checks only the request tables.
    return QStringLiteral("CASE WHEN %1.Tipo = 'G' THEN %2 ELSE %3 END")
        .arg(i, titulo.join(QStringLiteral(" OR ")), pedido.join(QStringLiteral(" OR ")));
}

} // namespace fx
