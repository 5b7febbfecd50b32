/*
 * Records boleto titles as printed in TBTITULO: one title per call, by its numeric key, inside
 * whatever transaction the caller holds, or a whole list under one transaction of its own.
 */
#include "remittance/impresso.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/valores/datas.h"

namespace fx::remittance {

bool BprMarcaTituloImpresso(Conexao &conexao, const QString &codTitulo)
{
    // The key is a bare number; anything else would mark nothing silently.
    bool numero = false;
    // Trimmed first, so " 42 " reads as 42, while "42a" or an empty key fails the check below.
    const qint64 codigo = codTitulo.trimmed().toLongLong(&numero);
    if (!numero)
        throw Erro(dados::ErroComando, QStringLiteral("Código de Título inválido para marcar a impressão: '%1'.").arg(codTitulo));
    const qint64 alterados = conexao.executar(QStringLiteral("UPDATE TBTITULO SET Ind_impressao = 'S',"
                                                             " ULT_ATUALIZACAO = carimbo_seguinte(ULT_ATUALIZACAO, ?)"
                                                             " WHERE cod_titulo = ?"),
                                              {carimboAgora(), codigo});
    // A count of zero means no title had that key.
    return alterados > 0;
}

int marcarTitulosImpressos(Conexao &conexao, const QList<QString> &codigos)
{
    int marcados = 0;
    Transacao t(conexao);
    for (const QString &codigo : codigos)
        if (BprMarcaTituloImpresso(conexao, codigo))
            ++marcados;
    // Reached only when no mark threw; a failure leaves before confirmation.
    t.confirmar();
    return marcados;
}

} // namespace fx::remittance
