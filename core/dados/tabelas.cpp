#include "core/dados/tabelas.h"

#include "core/dados/conexao.h"

namespace fx {

bool BprExisteTabela(const QString &nomeTabela) { return BprExisteTabela(nomeTabela, gCnnBackup); }

namespace {

// Raises fx::Erro when the catalogue cannot be read.
bool existeTabela(const QString &nomeTabela, Conexao &conexao)
{
    // The name is a bound value, looked up in the catalogue: whatever it
    // holds (an apostrophe, a statement) it is never run.
    return conexao.existe(QStringLiteral("SELECT 1 FROM sqlite_master"
                                         " WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE LIMIT 1"),
                          {nomeTabela});
}

QString aspas(const QString &identificador)
{
    QString s = identificador;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

bool BprExisteTabela(const QString &nomeTabela, Conexao &conexao)
{
    if (!conexao.aberta())
        return false;
    try {
        return existeTabela(nomeTabela, conexao);
    } catch (const Erro &) {
        return false;
    }
}

QStringList tabelasEsperadas()
{
    return {
        // the records
        QStringLiteral("TBTITULO"),
        QStringLiteral("TBTITULO_INSTRUCAO"),
        QStringLiteral("TBTITULO_MENSAGEM"),
        QStringLiteral("TBSACADO"),
        QStringLiteral("TBGRUPO_SACADO"),
        QStringLiteral("TBCEDENTE"),
        QStringLiteral("TBALTERACAO_TITULO"),
        QStringLiteral("TBCAMPOS_ALTERADOS"),
        QStringLiteral("TBLOGIN"),
        QStringLiteral("TBMENS_FRENTE"),
        QStringLiteral("TBMENS_VERSO"),
        QStringLiteral("TBMENS_CEDENTE"),
        // the clean-up: its copies, batches and purge period
        QStringLiteral("TBTITULO_EXCLUIDO"),
        QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"),
        QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"),
        QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO"),
        QStringLiteral("TBCAMPOS_ALTERADOS_EXCLUIDO"),
        QStringLiteral("TBLIMPEZA"),
        QStringLiteral("TBEXPURGO"),
        // the remittance files recorded and not yet under their names
        QStringLiteral("TBREMESSA_GRAVADA"),
        QStringLiteral("TBREMESSA_MARCA"),
        // the remittances made, what each carried, those a restore took
        // back, and the bank's answers to the titles
        QStringLiteral("TBREMESSA"),
        QStringLiteral("TBREMESSA_ITEM"),
        QStringLiteral("TBREMESSA_RETOMADA"),
        QStringLiteral("TBTITULO_RESPOSTA"),
        // the code tables shipped with the database
        QStringLiteral("TBCARTEIRA"),
        QStringLiteral("TBBLOQUETO"),
        QStringLiteral("TBDOCUMENTO"),
        QStringLiteral("TBTEXTOS_INSTRUCAO"),
        QStringLiteral("TBTIPOS_INSTRUCAO"),
        QStringLiteral("TBLOCAL_IMPRESSAO"),
        QStringLiteral("TBOCORRENCIA"),
        QStringLiteral("TBOCORRENCIA_REJEITADA"),
        // the bank's tables, imported
        QStringLiteral("TBCEP_PORTADORA"),
        QStringLiteral("TBBanco"),
        QStringLiteral("TBAgencia"),
    };
}

QStringList tabelasAusentes(Conexao &conexao)
{
    QStringList ausentes;
    for (const QString &t : tabelasEsperadas())
        if (!BprExisteTabela(t, conexao))
            ausentes << t;
    return ausentes;
}

QStringList tabelasDeVersoesPosteriores()
{
    // The record of the remittance files not yet under their names, and the
    // database's own text that tells it from a copy; the remittances made,
    // with the digest of each one's file, what each carried and those a
    // restore took back, and the bank's answers each title received.
    return {QStringLiteral("TBREMESSA_GRAVADA"), QStringLiteral("TBREMESSA_MARCA"),    QStringLiteral("TBREMESSA"),
            QStringLiteral("TBREMESSA_ITEM"),    QStringLiteral("TBREMESSA_RETOMADA"), QStringLiteral("TBTITULO_RESPOSTA")};
}

QStringList colunasDeVersoesPosteriores()
{
    // The digest of a recorded remittance file, the state of its row, and
    // the folder and database whose run wrote it; the date of the bank's
    // answer a title holds, live or cleaned up; the tellings of a recorded
    // file and the mark of its removal, and whether a restore recorded it
    // again; the answer of the bank a request not sent may already have;
    // where a remittance's file was written; the file and line of each
    // answer of the bank, and the item it pairs with.
    return {QStringLiteral("TBREMESSA_GRAVADA.Resumo_arquivo"),
            QStringLiteral("TBREMESSA_GRAVADA.Situacao"),
            QStringLiteral("TBREMESSA_GRAVADA.Id_pasta"),
            QStringLiteral("TBREMESSA_GRAVADA.Texto_banco"),
            QStringLiteral("TBREMESSA_GRAVADA.Caminho_banco"),
            QStringLiteral("TBREMESSA_GRAVADA.Outro_arquivo"),
            QStringLiteral("TBREMESSA_GRAVADA.Avisos"),
            QStringLiteral("TBREMESSA_GRAVADA.Marca_remocao"),
            QStringLiteral("TBREMESSA_GRAVADA.Do_backup"),
            QStringLiteral("TBTITULO.data_ocorrencia"),
            QStringLiteral("TBTITULO_EXCLUIDO.data_ocorrencia"),
            QStringLiteral("TBALTERACAO_TITULO.Resposta_sem_envio"),
            QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO.Resposta_sem_envio"),
            QStringLiteral("TBREMESSA.Pasta"),
            QStringLiteral("TBREMESSA.Nome_arquivo"),
            QStringLiteral("TBREMESSA.Id_pasta"),
            QStringLiteral("TBTITULO_RESPOSTA.Cod_resposta"),
            QStringLiteral("TBTITULO_RESPOSTA.Arquivo"),
            QStringLiteral("TBTITULO_RESPOSTA.Linha"),
            QStringLiteral("TBTITULO_RESPOSTA.Remessa_par"),
            QStringLiteral("TBTITULO_RESPOSTA.Tipo_par"),
            QStringLiteral("TBTITULO_RESPOSTA.Item_par"),
            QStringLiteral("TBTITULO_RESPOSTA.Registro"),
            QStringLiteral("TBTITULO_RESPOSTA.Repeticao"),
            QStringLiteral("TBREMESSA_ITEM.Incerto"),
            QStringLiteral("TBREMESSA_ITEM.Registros")};
}

bool Ausencias::deVersaoAnterior() const
{
    if (nenhuma() || falha)
        return false;
    const QStringList posteriores = tabelasDeVersoesPosteriores();
    for (const QString &t : tabelas)
        if (!posteriores.contains(t, Qt::CaseInsensitive))
            return false;
    // Only the later versions' columns are looked up.
    return true;
}

QString Ausencias::lista() const
{
    QStringList partes;
    if (!tabelas.isEmpty())
        partes << QStringLiteral("Tabelas não encontradas: %1.").arg(tabelas.join(QStringLiteral(", ")));
    if (!colunas.isEmpty())
        partes << QStringLiteral("Colunas não encontradas: %1.").arg(colunas.join(QStringLiteral(", ")));
    return partes.join(QLatin1Char(' '));
}

QString Ausencias::texto() const
{
    if (falha)
        return falha->descricao();
    if (!deVersaoAnterior())
        return lista();
    return QStringLiteral("A base de dados é de uma versão anterior do programa: não tem %1, que as versões seguintes "
                          "acrescentaram. Para usá-la nesta versão, feche o programa em todas as estações, copie o fxupgrade "
                          "e o fxdata_NEW.mdb desta versão para a pasta da base de dados e execute o fxupgrade lá: ele traz "
                          "os dados para esta versão.")
        .arg((tabelas + colunas).join(QStringLiteral(", ")));
}

Ausencias ausencias(Conexao &conexao)
{
    Ausencias a;
    // Only what the database says is not there is missing: a look-up it
    // fails (a damaged page, a disk that fails, a lock held beyond the wait)
    // is told as that failure, never as tables or columns an earlier
    // version lacked, which would send the user to the upgrade tool.
    try {
        for (const QString &t : tabelasEsperadas())
            if (!existeTabela(t, conexao))
                a.tabelas << t;
        for (const QString &nome : colunasDeVersoesPosteriores()) {
            const QString tabela = nome.section(QLatin1Char('.'), 0, 0);
            const QString coluna = nome.section(QLatin1Char('.'), 1);
            if (a.tabelas.contains(tabela, Qt::CaseInsensitive))
                continue; // the missing table tells it already
            if (!conexao.existe(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                                {tabela, coluna})) {
                a.colunas << nome;
                continue;
            }
            // The table's description is the catalogue's, whole even when
            // the table's own pages are not: its first row is read, so a
            // table the database cannot read is told here, at the start.
            (void)conexao.existe(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(aspas(coluna), aspas(tabela)));
        }
    } catch (const Erro &e) {
        a.falha = e;
    }
    return a;
}

} // namespace fx
