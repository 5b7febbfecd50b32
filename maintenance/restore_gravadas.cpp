#include "maintenance/restore_gravadas.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/remessasenviadas.h"
#include "maintenance/copia.h"
#include "maintenance/restore_colunas.h"

#include <algorithm>

namespace fx::restauracao {

const QStringList kColunasDoRegistro = {QStringLiteral("Nome_temporario"), QStringLiteral("Pasta"),
                                        QStringLiteral("Nome_arquivo"), QStringLiteral("data_remessa"),
                                        QStringLiteral("num_remessa")};

QString arquivoEnviado(const QString &data, const QString &numero, const QString &resumo)
{
    return QStringLiteral("(CASE WHEN %1 = '' THEN %2 ELSE %3 END)")
        .arg(resumo, condicaoRemessaEnviada(data, numero), condicaoArquivoDeRemessaEnviada(data, numero, resumo));
}

namespace {

// The parts of a recorded file's Id_pasta as the versions before kept them:
// the folder's id, then "|avisos:n" (how many recoveries told the row) and
// "|removendo:mark" (the mark of the take that took it for the removal of
// its file), which now have columns of their own (Avisos, Marca_remocao).
struct IdPastaAntigo {
    QString idPasta;
    qint64 avisos = 0;
    QString remocao;
};

// The most tellings a row counts (as the recovery counts them).
constexpr qint64 kMaximoAvisos = 1000000000;

IdPastaAntigo dividirIdPasta(const QString &texto)
{
    static const QLatin1String avisos("|avisos:");
    static const QLatin1String remocao("|removendo:");
    IdPastaAntigo r;
    QString resto = texto;
    if (const qsizetype marca = resto.indexOf(remocao); marca >= 0) {
        r.remocao = resto.sliced(marca + remocao.size());
        // A mark emptied by hand is still a removal taken.
        if (r.remocao.isEmpty())
            r.remocao = QStringLiteral("?");
        resto.truncate(marca);
    }
    if (const qsizetype marca = resto.indexOf(avisos); marca >= 0) {
        bool numero = false;
        const qint64 n = QStringView(resto).sliced(marca + avisos.size()).toLongLong(&numero);
        r.avisos = numero && n > 0 ? std::min(n, kMaximoAvisos) : 0;
        resto.truncate(marca);
    }
    r.idPasta = resto;
    return r;
}
// The rows registrosATrazer found, of the remittances the restored data
// hold as sent: recorded again (R), with the folder's id alone, so that the
// next start tells the file ready, or that it is gone and what to do; and
// marked so (Do_backup): the open database keeps no trace of a file told
// ready, so this one may have been told, and transmitted, before a restore
// took its remittance back, which the start tells of a file it finds under
// its name.
void trazerRegistros(Conexao &destino, const QList<qint64> &linhas)
{
    if (linhas.isEmpty())
        return;
    const QList<Coluna> colunas = colunasDe(destino, EsquemaCopia, QStringLiteral("TBREMESSA_GRAVADA"));
    const auto coluna = [&colunas](const char *nome) {
        return temColuna(colunas, QLatin1String(nome)) ? QStringLiteral("b.") + QLatin1String(nome) : QStringLiteral("''");
    };
    const QString resumo = coluna("Resumo_arquivo");
    const QString leitura = QStringLiteral(
                                "SELECT b.Nome_temporario, b.Pasta, b.Nome_arquivo, b.data_remessa, b.num_remessa, %1, %2, %3, %4"
                                " FROM %5.TBREMESSA_GRAVADA b WHERE b.rowid = ? AND %6")
                                .arg(resumo, coluna("Id_pasta"), coluna("Texto_banco"), coluna("Caminho_banco"), EsquemaCopia,
                                     arquivoEnviado(QStringLiteral("b.data_remessa"), QStringLiteral("b.num_remessa"), resumo));
    QList<QVariantList> trazidos;
    for (const qint64 linha : linhas)
        destino.ler(leitura, {linha}, [&trazidos](const Linha &b) {
            trazidos.append({b.valor(0), b.valor(1), b.valor(2), b.valor(3), b.valor(4), b.texto(5),
                             dividirIdPasta(b.texto(6)).idPasta, b.texto(7), b.texto(8)});
        });
    for (const QVariantList &valores : std::as_const(trazidos))
        (void)destino.executar(
            QStringLiteral("INSERT OR IGNORE INTO main.TBREMESSA_GRAVADA (Nome_temporario, Pasta, Nome_arquivo, data_remessa,"
                           " num_remessa, Resumo_arquivo, Situacao, Id_pasta, Texto_banco, Caminho_banco, Outro_arquivo,"
                           " Avisos, Marca_remocao, Do_backup) VALUES (?, ?, ?, ?, ?, ?, 'R', ?, ?, ?, 0, 0, '', 1)"),
            valores);
}

} // namespace

// The record of the remittance files not yet under their names, and the
// database's own text that tells it from a copy, carried from the backup: the
// columns both tables have, when the backup has every one that has no
// default (a backup of an earlier version carries its rows with the newer
// columns at their defaults, its tellings and removal marks taken out of
// Id_pasta into their columns); a backup without them, or of another shape,
// carries nothing.
void levarRemessasGravadas(Conexao &destino)
{
    for (const QString &tabela : {QStringLiteral("TBREMESSA_GRAVADA"), QStringLiteral("TBREMESSA_MARCA")}) {
        const QList<Coluna> doBackup = colunasDe(destino, EsquemaCopia, tabela);
        if (doBackup.isEmpty())
            continue;
        bool completa = true;
        QStringList comuns;
        for (const Coluna &c : colunasDe(destino, QStringLiteral("main"), tabela)) {
            const bool noBackup = temColuna(doBackup, c.nome);
            completa = completa && (noBackup || !c.obrigatoria);
            if (noBackup)
                comuns << QLatin1Char('"') + c.nome + QLatin1Char('"');
        }
        if (!completa || comuns.isEmpty())
            continue;
        const QString lista = comuns.join(QStringLiteral(", "));
        (void)destino.executar(
            QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %2 FROM %3.%1").arg(tabela, lista, EsquemaCopia));
    }

    const QList<Coluna> registro = colunasDe(destino, EsquemaCopia, QStringLiteral("TBREMESSA_GRAVADA"));
    if (!temColuna(registro, QStringLiteral("Id_pasta"))
        || (temColuna(registro, QStringLiteral("Avisos")) && temColuna(registro, QStringLiteral("Marca_remocao"))))
        return;
    struct Dividida {
        qint64 linha;
        IdPastaAntigo partes;
    };
    QList<Dividida> divididas;
    destino.ler(QStringLiteral("SELECT rowid, Id_pasta FROM main.TBREMESSA_GRAVADA WHERE instr(Id_pasta, '|avisos:') > 0"
                               " OR instr(Id_pasta, '|removendo:') > 0"),
                {}, [&divididas](const Linha &l) {
                    divididas.append({l.inteiro(0), dividirIdPasta(l.texto(1))});
                });
    for (const Dividida &d : std::as_const(divididas))
        (void)destino.executar(
            QStringLiteral("UPDATE main.TBREMESSA_GRAVADA SET Id_pasta = ?, Avisos = ?, Marca_remocao = ? WHERE rowid = ?"),
            {d.partes.idPasta, d.partes.avisos, d.partes.remocao, d.linha});
}

// The backup's rows of the files of remittances its data hold as sent that
// the open database no longer records, and whose remittance the open data
// do not hold as sent (under them its file was told ready, or is not
// theirs): read before the copy, and brought back after it
// (trazerRegistros).
QList<qint64> registrosATrazer(Conexao &destino)
{
    const QList<Coluna> colunas = colunasDe(destino, EsquemaCopia, QStringLiteral("TBREMESSA_GRAVADA"));
    if (!temColunas(colunas, kColunasDoRegistro))
        return {};
    const QString resumo = temColuna(colunas, QStringLiteral("Resumo_arquivo")) ? QStringLiteral("b.Resumo_arquivo")
                                                                                : QStringLiteral("''");
    // A row of an earlier version has no state: it is R.
    const QString registrada = temColuna(colunas, QStringLiteral("Situacao")) ? QStringLiteral(" AND b.Situacao = 'R'")
                                                                              : QString();
    QList<qint64> r;
    destino.ler(QStringLiteral("SELECT b.rowid FROM %1.TBREMESSA_GRAVADA b WHERE b.num_remessa > 0%2 AND NOT EXISTS"
                               " (SELECT 1 FROM main.TBREMESSA_GRAVADA m WHERE m.Nome_temporario = b.Nome_temporario"
                               " AND m.Pasta = b.Pasta) AND NOT %3")
                    .arg(EsquemaCopia, registrada,
                         arquivoEnviado(QStringLiteral("b.data_remessa"), QStringLiteral("b.num_remessa"), resumo)),
                {}, [&r](const Linha &l) { r << l.inteiro(0); });
    return r;
}

// The open database's record of the remittance files not yet under their
// names made to agree with the data the restore brought from another time
// (see Opcoes::levarRemessasGravadas), by what each file carries and what
// the backup's own record says of it; `aTrazer`: the backup's rows
// registrosATrazer read before the copy.
void acertarRemessasGravadas(Conexao &destino, const QList<qint64> &aTrazer)
{
    const QString linha = QStringLiteral("main.TBREMESSA_GRAVADA");
    const QString marcas = condicaoRemessaEnviada(linha + QStringLiteral(".data_remessa"),
                                                  linha + QStringLiteral(".num_remessa"));
    const QString enviada = arquivoEnviado(linha + QStringLiteral(".data_remessa"), linha + QStringLiteral(".num_remessa"),
                                           linha + QStringLiteral(".Resumo_arquivo"));

    // What the backup's record says: that it holds this very file (its row,
    // the same remittance and digest) as its data's remittance, or another
    // file under the same date and number. A backup without a record of its
    // own, or of another shape, says neither.
    // The backup's record is looked at by the key of each row (the file's
    // folder and temporary name), and its rows of each date and number are
    // counted once beforehand (porDia): another file of the row's date and
    // number is one more than its own.
    QString doBackup = QStringLiteral("0");
    QString outraDoBackup = QStringLiteral("0");
    QString porDia;
    const QList<Coluna> colunas = colunasDe(destino, EsquemaCopia, QStringLiteral("TBREMESSA_GRAVADA"));
    if (temColunas(colunas, kColunasDoRegistro)) {
        // A row of an earlier version has no state (it is R) nor digest.
        const QString registrada = temColuna(colunas, QStringLiteral("Situacao")) ? QStringLiteral(" AND b.Situacao = 'R'")
                                                                                  : QString();
        QString mesmoArquivo = QStringLiteral("b.Nome_temporario = %1.Nome_temporario AND b.Pasta = %1.Pasta").arg(linha);
        if (temColuna(colunas, QStringLiteral("Resumo_arquivo")))
            mesmoArquivo += QStringLiteral(" AND b.Resumo_arquivo = %1.Resumo_arquivo").arg(linha);
        doBackup = QStringLiteral("EXISTS (SELECT 1 FROM %1.TBREMESSA_GRAVADA b WHERE %2 AND b.data_remessa = %3.data_remessa"
                                  " AND b.num_remessa = %3.num_remessa%4)")
                       .arg(EsquemaCopia, mesmoArquivo, linha, registrada);
        porDia = QStringLiteral("WITH porDia (data_remessa, num_remessa, arquivos) AS MATERIALIZED (SELECT b.data_remessa,"
                                " b.num_remessa, count(*) FROM %1.TBREMESSA_GRAVADA b WHERE 1%2 GROUP BY 1, 2) ")
                     .arg(EsquemaCopia, registrada);
        outraDoBackup = QStringLiteral("(coalesce((SELECT d.arquivos FROM porDia d WHERE d.data_remessa = %1.data_remessa AND"
                                       " d.num_remessa = %1.num_remessa), 0) > %2)")
                            .arg(linha, doBackup);
    }

    // The restored data hold the row's date and number as sent, but not as
    // the remittance its file carries, or the backup's record gives them to
    // another file (a number given again after a restore of an earlier
    // backup, to a run whose file may even carry the same): undone, and
    // marked so.
    (void)destino.executar(QStringLiteral("%1UPDATE main.TBREMESSA_GRAVADA SET Situacao = 'D', Outro_arquivo = 1"
                                          " WHERE Situacao IN ('R', 'D') AND %2 AND (NOT %3 OR (NOT %4 AND %5))")
                               .arg(porDia, marcas, enviada, doBackup, outraDoBackup));
    // No remittance of the restored data.
    (void)destino.executar(
        QStringLiteral("UPDATE main.TBREMESSA_GRAVADA SET Situacao = 'D' WHERE Situacao = 'R' AND NOT %1").arg(enviada));
    // The restored data's remittance, whose file the backup records: told
    // ready again, and no longer taken for a removal (a row D may carry the
    // mark of one taken and not finished).
    (void)destino.executar(QStringLiteral("UPDATE main.TBREMESSA_GRAVADA SET Situacao = 'R', Outro_arquivo = 0,"
                                          " Marca_remocao = '' WHERE Situacao = 'D' AND %1 AND %2")
                               .arg(enviada, doBackup));
    // The restored data's remittance, whose file the open database no longer
    // records (a start removed it after a restore of an earlier backup):
    // recorded again from the backup's record.
    trazerRegistros(destino, aTrazer);
}

} // namespace fx::restauracao
