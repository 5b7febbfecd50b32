#pragma once

// At the program's start: the remittance files that runs recorded and that
// never took their names (gravadas.h) take them now, and the user is told.

class QObject;

namespace fx::remittance {

// Reads the recorded files on the program's connection and looks at them on
// a thread of its own (recuperacao.h: every look at what a row names, its
// folder's id among them), so that a folder that does not answer (a network
// folder gone) neither holds nor fails the start. Back on the thread of
// `contexto` once that is done, and as soon as no write transaction is
// open, drops the rows of the files that have their names and tells the
// user in a box what was named or kept, and which file had taken its name
// already when its run was stopped. Nothing happens when there is no
// recorded file, nor once `contexto` is gone or the connection closed.
// Never raises: a database failure goes to standard error only.
void recuperarRemessasAoIniciar(QObject *contexto);

} // namespace fx::remittance
