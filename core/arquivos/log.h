#pragma once

// The program's log, fxmain.log in the data folder: one line per event
// (payer conversion, backup, restore), for whoever looks after the
// workstation.

#include <QString>

namespace fx {

// <data folder>/fxmain.log
QString arquivoLog();

// The width of the text field of a log line.
inline constexpr int LarguraTextoLog = 120;

// Appends one line to the file (created when missing): the text left-aligned
// in a field of 120 characters (cut when longer, blank-padded when
// shorter), " - ", the current moment "dd/mm/yyyy hh:nn:ss" and CR LF, in
// Windows-1252 with "?" for a character the code page lacks and blanks for
// line breaks, so one event is always one line. The file made here gets
// mode 0660 whatever the umask; one that was there keeps its mode. Lines
// go only to the file of that name: a link, a FIFO or a device in its place
// is refused at once, and a file with other names elsewhere (a hard link)
// is left as it is, the log started anew in a new file under its name. A file that cannot be opened or written raises
// fx::Erro with the cause in Portuguese, and a write that fails half-way
// leaves the file as it was.
void BprGravaLog(const QString &caminho, const QString &texto);

} // namespace fx
