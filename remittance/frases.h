#pragma once

// What the user is told of the remittance files: the one place where what
// became of a file (named, kept, changed, gone) turns into a sentence.

#include "remittance/gravadas.h"

#include <QString>

namespace fx::remittance {

// The sentence that tells the user of one recovery; empty when there is
// nothing to tell (a run holds the file, a leftover went, a row without an
// owner whose file is not seen here). A file that had already taken its
// name is told of too: its run was stopped before it told its user. What
// the user can do about a changed file depends on `situacao`: the undo, or
// the recovery of the titles cleaned up before it, or only the file's
// removal.
QString textoRecuperacao(const Recuperacao &recuperacao, SituacaoDaRemessa situacao);

} // namespace fx::remittance
