/*
 * Refreshes, by registry name and in a fixed order, the lists a remittance or an undo may have
 * changed.
 */
#include "remittance/telas_atualizacao.h"

#include "shell/atualizacao.h"

#include <QStringList>

namespace fx::remittance {

void atualizarListasAposRemessa(bool aposDesfazer)
{
    // The guard lives across the whole loop, so the flag stays set while every list refreshes.
    AtualizandoListas guarda;
    QStringList telas{QStringLiteral("FrmTitulos_Limpeza"),
                      QStringLiteral("FrmTitulos_relaciona"),
                      QStringLiteral("FrmAlteracaoTitulos_relaciona"),
                      QStringLiteral("FrmImpressao_rel"),
                      NomeRemessa,
                      NomeDesfazer};
    if (aposDesfazer)
        telas << NomeGerados;
    for (const QString &t : std::as_const(telas))
        AtualizaSeAberta(t);
}

} // namespace fx::remittance
