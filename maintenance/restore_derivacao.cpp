#include "maintenance/restore_derivacao.h"

#include "core/dados/conexao.h"
#include "core/dados/funcoessql.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/remessasenviadas.h"
#include "maintenance/copia.h"
#include "maintenance/restore_colunas.h"
#include "maintenance/restore_gravadas.h"

#include <QStringList>

namespace fx::restauracao {

// The remittances made, for a backup of a version that did not keep them:
// one for each file its record holds with a remittance and a digest (as
// recorded or undone, not one a restore gave to another file's remittance),
// of the beneficiary the marks of its date and number name, numbered by
// date, number and the order of the record.
void derivarRemessas(Conexao &destino)
{
    (void)destino.executar(QStringLiteral("DELETE FROM main.TBREMESSA"));
    const QList<Coluna> registro = colunasDe(destino, EsquemaCopia, QStringLiteral("TBREMESSA_GRAVADA"));
    if (!temColunas(registro, kColunasDoRegistro) || !temColuna(registro, QStringLiteral("Resumo_arquivo")))
        return;
    QStringList filtro{QStringLiteral("num_remessa > 0"), QStringLiteral("Resumo_arquivo <> ''")};
    if (temColuna(registro, QStringLiteral("Situacao")))
        filtro << QStringLiteral("Situacao IN ('R', 'D')");
    if (temColuna(registro, QStringLiteral("Outro_arquivo")))
        filtro << QStringLiteral("Outro_arquivo = 0");

    // The beneficiary: of a title sent in it, or of a request, live or
    // cleaned up (the cleaned-up ones as the backup holds them: the restore
    // empties the open database's).
    QStringList cedentes;
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        const QString esquema = m.limpeza ? EsquemaCopia : QStringLiteral("main");
        if (!temColunas(colunasDe(destino, esquema, QLatin1String(m.tabela)),
                        {QStringLiteral("Cod_cedente"), QLatin1String(m.data), QLatin1String(m.numero)}))
            continue;
        cedentes << QStringLiteral("(SELECT %1 FROM %2.%3 WHERE %5 = r.n AND %4 = r.d LIMIT 1)")
                        .arg(CopiaBackup::codigoCedenteGravadoSql(QStringLiteral("Cod_cedente")), esquema,
                             QLatin1String(m.tabela), QLatin1String(m.data), QLatin1String(m.numero));
    }
    cedentes << QStringLiteral("''");
    (void)destino.executar(
        QStringLiteral("INSERT INTO main.TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo)"
                       " SELECT row_number() OVER (ORDER BY %1, r.n, r.primeira), coalesce(%2), r.d, r.n, r.resumo FROM"
                       " (SELECT data_remessa AS d, num_remessa AS n, Resumo_arquivo AS resumo, min(rowid) AS primeira"
                       " FROM %3.TBREMESSA_GRAVADA WHERE %4 GROUP BY 1, 2, 3) r")
            .arg(sql::anoMesDia(QStringLiteral("r.d")), cedentes.join(QStringLiteral(", ")), EsquemaCopia,
                 filtro.join(QStringLiteral(" AND "))));
}

// The bank's answers to instructions, for a backup of a version that did
// not keep them: the answer each title holds (live or cleaned up), when it
// is one, applied at a moment not known, after every remittance made
// (Incerta).
void derivarRespostas(Conexao &destino)
{
    (void)destino.executar(QStringLiteral("DELETE FROM main.TBTITULO_RESPOSTA"));
    const qint64 ultima =
        destino.valorUnico(QStringLiteral("SELECT coalesce(max(Cod_remessa), 0) FROM main.TBREMESSA")).toLongLong();
    QStringList codigos;
    for (const int c : codigosOcorrenciaRetemPedido())
        codigos << QString::number(c);
    for (const QString &tabela : {QStringLiteral("TBTITULO"), QStringLiteral("TBTITULO_EXCLUIDO")}) {
        const QList<Coluna> colunas = colunasDe(destino, EsquemaCopia, tabela);
        if (!temColunas(colunas,
                        {QStringLiteral("Cod_cedente"), QStringLiteral("Nosso_Numero"), QStringLiteral("cod_ocorrencia")}))
            continue;
        const QString data = temColuna(colunas, QStringLiteral("data_ocorrencia"))
                                 ? QStringLiteral("coalesce(data_ocorrencia, '')")
                                 : QStringLiteral("''");
        (void)destino.executar(
            QStringLiteral(
                "INSERT OR IGNORE INTO main.TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                " data_ocorrencia, Ultima_remessa, Incerta) SELECT %1, CAST(n.nosso AS INTEGER), n.codigo, n.data, ?, 1"
                " FROM (SELECT Cod_cedente, trim(coalesce(Nosso_Numero, '')) AS nosso, CAST(cod_ocorrencia AS"
                " INTEGER) AS codigo, %2 AS data FROM %3.%4) n WHERE n.codigo IN (%5) AND n.nosso <> ''"
                " AND n.nosso NOT GLOB '*[^0-9]*'")
                .arg(CopiaBackup::codigoCedenteGravadoSql(QStringLiteral("n.Cod_cedente")), data, EsquemaCopia, tabela,
                     codigos.join(QStringLiteral(", "))),
            {ultima});
    }
}

} // namespace fx::restauracao
