#pragma once

// What the program does once its main window is open, beyond the shell's
// own start: the features that look after what an earlier run of the
// program left unfinished (the remittance files recorded that never took
// their names). fxmain and the tests of the start hang it on the start
// alike.

namespace fx {

class Inicio;

void prepararInicio(Inicio &inicio);

} // namespace fx
