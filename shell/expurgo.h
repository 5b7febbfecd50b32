#pragma once

// The purge at start-up of titles cleaned up long enough ago.
//
// The clean-up moves titles into the _EXCLUIDO copies of their tables and
// records each run as a batch in TBLIMPEZA. TBEXPURGO holds the purge period
// in days (one row, or none: then nothing is purged). At every start the
// rows of each batch run on or before today minus that period are deleted
// from the five copies; TBLIMPEZA keeps its rows, so an old batch is simply
// purged again (finding nothing) at the next start. Each batch goes in one
// transaction; a failure is written to fxmain.log and the start goes on.

#include <QList>
#include <QString>

#include <functional>

namespace fx {

inline const QString TextoExpurgoAutomatico = QStringLiteral("Efetuando limpeza automatizada...");

struct ResultadoExpurgo {
    bool periodoDefinido = false;  // TBEXPURGO had a row with a number
    QList<qint64> lotesExpurgados; // COD_LIMPEZA of the batches purged
    int falhas = 0;                // batches (or reads) that failed and were logged
};

// The tables the purge empties batch by batch, in this order.
QStringList tabelasExpurgo();

// Runs the purge. `status` receives the status-bar text while it works and
// "" at the end.
ResultadoExpurgo BprExpurgoAutomatico(const std::function<void(const QString &)> &status = {});

} // namespace fx
