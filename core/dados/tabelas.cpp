#include "core/dados/tabelas.h"

#include "core/dados/conexao.h"

namespace fx {

bool BprExisteTabela(const QString &nomeTabela) { return BprExisteTabela(nomeTabela, gCnnBackup); }

bool BprExisteTabela(const QString &nomeTabela, Conexao &conexao)
{
    if (!conexao.aberta())
        return false;
    try {
        // The name is a bound value, looked up in the catalogue: whatever it
        // holds (an apostrophe, a statement) it is never run.
        return conexao.existe(QStringLiteral("SELECT 1 FROM sqlite_master"
                                             " WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE LIMIT 1"),
                              {nomeTabela});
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

} // namespace fx
