#pragma once

// The warning beep of the masked-edit control, for a key the mask cannot
// take. Each build of the control brings its own: the one fxmain carries
// beeps through the program's platform layer (bipe_programa.cpp), so that
// tests hear it through their script; libfxmask.so beeps through the hook
// its host may install, QApplication::beep() by default
// (bipe_biblioteca.cpp), and carries no platform layer of its own.

namespace fx::mascara {

void bipe();

} // namespace fx::mascara
