/*
 * Puts into the database the rows and marks a remittance run would leave, for tests of recovery
 * and undo. donoDoBanco gathers what a row records of its run: the folder's id and inode, the
 * database's own text and its file's path. inserirGravada writes the TBREMESSA_GRAVADA row with
 * those and, for a sent row, the run's TBREMESSA record and a cleaned-up request with its date and
 * number. comoNumeracaoAnterior flips the sign of the TBREMESSA_RETOMADA numbers before and after
 * a run.
 */
#include "tests/support/gravadas.h"

#include "core/arquivos/identidadepasta.h"
#include "core/procedimentos/remessasenviadas.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace fx::teste {

DonoDaGravada donoDoBanco(const QString &pasta, Conexao &conexao)
{
    const QString ler = QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA WHERE Chave = 1");
    QString texto = conexao.valorUnico(ler).toString();
    // When row 1 is missing or empty, one is written and read back, so the text returned is what
    // the database holds, as a later run would read it.
    if (texto.isEmpty()) {
        conexao.executar(QStringLiteral("INSERT INTO TBREMESSA_MARCA (Chave, Marca) VALUES (1, 'textodobancodoteste1')"
                                        " ON CONFLICT (Chave) DO UPDATE SET Marca = excluded.Marca"));
        texto = conexao.valorUnico(ler).toString();
    }
    const QFileInfo banco(conexao.caminho());
    // As a run records its folder: its id and inode number
    // (remittance/recuperacao.h pastaDaExecucao).
    const QString id = arquivos::identidadeDaPasta(pasta);
    struct stat st { };
    // When stat fails the inode is empty, so the id ends in a bare ':'.
    const QString inode = ::stat(QFile::encodeName(pasta).constData(), &st) == 0 ? QString::number(st.st_ino) : QString();
    // canonicalFilePath is empty for a file that does not exist, so the absolute path stands in
    // for it.
    return {id + QLatin1Char(':') + inode, texto,
            banco.canonicalFilePath().isEmpty() ? banco.absoluteFilePath() : banco.canonicalFilePath()};
}

void inserirGravada(const Gravada &g, const DonoDaGravada &dono, Conexao &conexao)
{
    // A row being written ('G') is stored with no date, whatever g.data holds.
    conexao.executar(QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (Nome_temporario, Pasta, Nome_arquivo, data_remessa,"
                                    " num_remessa, Resumo_arquivo, Situacao, Id_pasta, Texto_banco, Caminho_banco)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {g.temporario, g.pasta, g.nome, g.situacao == QLatin1String("G") ? QString() : g.data, g.numero, g.resumo,
                      g.situacao, dono.idPasta, dono.textoBanco, dono.caminhoBanco});
    // A row not sent, still being written, or with a number of 0 or less gets no marks of a
    // remittance.
    if (!g.enviada || g.situacao == QLatin1String("G") || g.numero <= 0)
        return;
    // The run's record of the remittance it made, with its file's digest.
    if (!g.resumo.isEmpty())
        conexao.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa,"
                                        " Resumo_arquivo) SELECT (SELECT coalesce(max(Cod_remessa), 0) + 1 FROM TBREMESSA),"
                                        " '0001123456701', ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM TBREMESSA"
                                        " WHERE data_remessa = ? AND num_remessa = ? AND Resumo_arquivo = ?)"),
                         {g.data, g.numero, g.resumo, g.data, g.numero, g.resumo});
    // When the sent list already has this date and number, no cleaned-up request is added.
    // Otherwise one goes in with cod_alteracao one past the greatest (1 on an empty table) and
    // batch 1.
    if (remessasEnviadas(conexao).contains({g.data, g.numero}))
        return;
    conexao.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO_EXCLUIDO (cod_alteracao, cod_cedente, nosso_numero,"
                                    " situacao_titulo, data_remessa, num_remessa, COD_LIMPEZA)"
                                    " SELECT coalesce(max(cod_alteracao), 0) + 1, '0001123456701', '00000998', 'B', ?, ?, 1"
                                    " FROM TBALTERACAO_TITULO_EXCLUIDO"),
                     {g.data, g.numero});
}

void inserirGravadaDoBanco(const Gravada &gravada, Conexao &conexao)
{
    inserirGravada(gravada, donoDoBanco(gravada.pasta, conexao), conexao);
}

QString temporarioDe(const QString &nome, const QString &seis)
{
    // For example, "CB.REM" with the default gives "CB.REM.a1B2c3.gravando".
    return nome + QLatin1Char('.') + seis + QStringLiteral(".gravando");
}

void pedidoEnviadoNaRemessa(qint64 numero, const QString &data, Conexao &conexao)
{
    // INSERT OR IGNORE makes title 9999 on the first call only, so requests for several
    // remittances share it.
    conexao.executar(QStringLiteral("INSERT OR IGNORE INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero,"
                                    " numero_registro, data_registro) VALUES (9999, '0001123456701', '00000999', '00', 1, ?)"),
                     {data});
    // Each call adds a new request numbered one past the greatest cod_alteracao, changed at
    // 08:00:00 on the remittance's date.
    conexao.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                    " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                    " num_remessa) SELECT coalesce(max(cod_alteracao), 0) + 1, '0001123456701', '00000999',"
                                    " '00', 'B', ?, ?, ?, ? FROM TBALTERACAO_TITULO"),
                     {data, data + QStringLiteral(" 08:00:00"), data, numero});
}

void comoNumeracaoAnterior(const std::function<void()> &corrida, Conexao &conexao)
{
    // A number below 1 is past no number of the day.
    const QString trocar = QStringLiteral("UPDATE TBREMESSA_RETOMADA SET num_remessa = -num_remessa");
    // Negating twice gives the numbers back, so the same statement after the run restores the
    // record: 3 becomes -3 during the run, then 3 again.
    conexao.executar(trocar);
    corrida();
    conexao.executar(trocar);
}

} // namespace fx::teste
