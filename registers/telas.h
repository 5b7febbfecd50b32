#pragma once

// The registration of the register screens (beneficiaries, payers, payer
// groups) and of the main-window commands that act on them. main() and the
// tests call it once, after the shell's own registration.

namespace fx {
class RegistroTelas;
}

namespace fx::registers {

void registrarTelas(fx::RegistroTelas &registro);

} // namespace fx::registers
