#pragma once

// At the program's start: the remittance files that runs recorded and that
// never took their names (gravadas.h) take them now, and the user is told.

#include <functional>

class QObject;

namespace fx::remittance {

// Reads the recorded files and looks at them on a thread of its own, on a
// connection of its own to the program's database that only reads
// (recuperacao.h: every look at what a row names, its folder's id among
// them; and what the undo can still do for their remittances, for the
// sentences), so that neither a folder that does not answer (a network
// folder gone) nor a table of any size holds or fails the start. Back on the
// thread of `contexto` once that is done, and as soon as no write
// transaction is open, takes the rows on the program's connection
// (gravadas.h concluirRecuperacao), waiting a moment at most for another
// program that writes into the database, and trying again a while later
// when it could not; the files of the taken removals then go on a thread of
// their own, their rows after them; and then the user is told in one box
// what was named or kept, which file had taken its name already when its run
// was stopped, and what could not be removed. The rows of the files told
// ready are taken only right before that box: a program that ends before it
// (during a removal on a slow folder, say) leaves them to the next start,
// which tells them. Nothing is told of what was not done. Nothing happens when there is no recorded file, nor once
// `contexto` is gone or the connection closed. Never raises: a failure goes
// to standard error only. A thread that never ends is left to the end of
// the program, which never waits for it; what a removal stopped by the
// program's end left is done by the next recovery. The removals' thread
// holds a use of the database of its own while it removes, so that no
// restore (which may bring a remittance back as sent) is made meanwhile.
void recuperarRemessasAoIniciar(QObject *contexto);

// Whether a thread of that recovery is still running: the program ends
// without waiting for it (core's exit would).
bool recuperacaoEmCurso();

// For tests only (the program never sets it): called on the recovery's
// thread once it has read the rows, before it looks at their files, as a
// folder that stops answering holds it.
void definirOlharDeTeste(std::function<void()> olhar);
// For tests only: called on the removal's thread before it removes the
// files of the removals taken, as a folder that stops answering holds it.
void definirRemocaoDeTeste(std::function<void()> remocao);

} // namespace fx::remittance
