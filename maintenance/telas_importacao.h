#pragma once

// The main window's commands that load the bank's tables and convert the
// previous version's payers ("Atualização CEP", "Atualização CADBAN" and the
// hidden "Apropriação de Sacados"), with the wait window FrmEspera and the
// status bar as their progress. main() and the tests register them once,
// after the shell's own registration.

namespace fx {
class RegistroTelas;
}

namespace fx::maintenance {

void registrarTelasImportacao(fx::RegistroTelas &registro);

} // namespace fx::maintenance
