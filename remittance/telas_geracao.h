#pragma once

// The remittance screen's side of the run: the run of the workstation's
// class started with the rows ticked on the screen, taken once before the
// run, and its outcome told to the user once the database is settled.

#include "remittance/remessa.h"

namespace fx::remittance {

// Runs the remittance; the progress goes to the first panel of the main
// window's status bar through `painel1` (may be empty). Afterwards: what
// the run did with the files earlier runs left, when it did anything (an
// exclamation box); then on success the run's message box (information, or
// exclamation when the disk did not confirm the file's name) and status
// text, on failure the panel cleared and a box with the run's text. A run
// whose file is told ready after such a recovery tells it in the
// recovery's box, after the recovery's text: no file whose row was taken
// waits behind another box. Never raises.
ResultadoRemessa executarRemessa(OpcoesRemessa opcoes, const std::function<void(const QString &)> &painel1);

} // namespace fx::remittance
