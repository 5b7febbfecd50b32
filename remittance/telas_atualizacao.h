#pragma once

// The lists that show what a remittance or its undo changed, refreshed by
// name through the screen registry, each only while it is open, with
// gbAtualizandoListas set meanwhile.

#include <QString>

namespace fx::remittance {

inline const QString NomeRemessa = QStringLiteral("FrmRemessa_REL");
inline const QString NomeGerados = QStringLiteral("FrmTitulos_relaciona_Gerados");
inline const QString NomeDesfazer = QStringLiteral("FrmRemessa_DESFAZER");

// The clean-up, the title list, the request list, the batch printing, the
// remittance screen and the undo screen, in that order; after an undo
// (`aposDesfazer`) the sent-titles list too, which a remittance leaves to its
// next activation. Errors of a refresh go on to the caller; the lists after
// it are not refreshed.
void atualizarListasAposRemessa(bool aposDesfazer);

} // namespace fx::remittance
