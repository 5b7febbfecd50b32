#pragma once

// The file a remittance run may put its own in place of, after the user
// agreed in the save dialog to replace it: never one that carries a
// remittance the database holds as sent, whose titles and requests would
// then be held as sent and in no file. The save dialog asks it before it
// gives the name to the run (the dialog comes back), and the run asks it
// again before it writes or marks anything: a run never replaces such a
// file, whatever the screen did.
//
// A file is known by what it carries:
// - by its digest (resumo.h), when a run whose remittance is held as sent
//   recorded it (TBREMESSA);
// - otherwise (a remittance an earlier version made, which recorded no
//   digest, a file changed by hand, or a file whose run's remittance is not
//   held as sent, which may still carry titles another remittance holds as
//   sent), by its records: a header of the writer's ("01REMESSA"), its
//   beneficiary and date, and the nosso números of its title and request
//   records, which the database holds as sent by that beneficiary with that
//   date; or, when that date sent none of them (its header's date changed
//   by hand) or the header cannot be read, by the remittances that carried
//   each record's beneficiary and nosso número and hold them as sent
//   (TBREMESSA_ITEM). A record counts only against what the remittance
//   carried of its own kind (bankfiles/layout_remessa.h tipoDoRegistro): a
//   title's entry against titles sent, a request's record against requests
//   of its kind. The records are read as the file's text
//   (bankfiles/linhas.h reconhecerTexto), with a line ending at a CR, an LF
//   or a CR LF alike, blank lines passed over, a byte-order mark before the
//   first line passed over too, and a file saved as UTF-16 (with its mark or
//   without it) read as its text: a file an editor saved with LF ends, with
//   a blank line added, with a mark or as UTF-16, is still the remittance it
//   carries.
// The file is read through the opener of outside files
// (core/arquivos/arquivoexterno.h), never through a link, and never further
// than a remittance file can hold: a file larger than the largest
// remittance file in its form (the program's bytes, or UTF-16 with its
// mark) is no remittance, known by its size and its first bytes alone, and
// the digest reads the file once at most, however many runs recorded one.
//
// A name that holds no regular file (a symbolic link, even one that leads
// nowhere, a FIFO, a device, a socket) never takes a remittance's file: the
// save dialog and the run refuse it before anything is written (a folder,
// the making of the file refuses).
//
// A file the database records as the file of a remittance held as sent
// (TBREMESSA: its folder's id, its name) is refused whatever it carries now,
// as a file the program keeps (core/procedimentos/arquivosguardados.h),
// before this check.

#include "remittance/arquivoremessa.h"

#include <QString>

#include <optional>

namespace fx {
class Conexao;
}

namespace fx::remittance {

// Why the file under `caminho` may not be replaced by a remittance's, as the
// user reads it, without its end (the caller says what was not done and
// what to do): a name that holds no regular file, "O caminho '<caminho>' não
// é um arquivo comum, mas um link simbólico, e não pode ser substituído" (a
// link that leads nowhere, a FIFO, a device, a socket said as such), whether
// or not the user agreed to replace a file there; "O arquivo '<caminho>' é o
// da remessa <n> de <data>, que consta como enviada, e não pode ser
// substituído" ("leva títulos ou pedidos da remessa", when known by its nosso
// números alone); or, when it could not be read, that it could not be
// checked, and why. Nothing when it may be replaced, or when nothing (or a
// folder, which the making of the file refuses) is there. `acordado` is
// the file the user agreed to replace (none when the name was free): a
// regular file under the name that is another is not judged, the run never
// replaces it either (arquivoremessa.h nomear). Database failures raise
// fx::Erro. Outside a transaction or inside one alike.
std::optional<QString> recusaDeSubstituicao(Conexao &conexao, const QString &caminho,
                                            const std::optional<IdentidadeArquivo> &acordado);

} // namespace fx::remittance
