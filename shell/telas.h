#pragma once

namespace fx {

class RegistroTelas;

// Registers the shell's own screens (user administration, about window,
// wait window).
// main() calls it first, then the registrarTelas function of every other
// folder.
void registrarTelasShell(RegistroTelas &registro);

} // namespace fx
