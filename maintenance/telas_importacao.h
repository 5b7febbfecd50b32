#pragma once

// The main window's commands that load the bank's tables and convert the
// previous version's payers ("Atualização CEP", "Atualização CADBAN" and the
// hidden "Apropriação de Sacados"), with the wait window FrmEspera and the
// status bar as their progress. main() and the tests register them once,
// after the shell's own registration.

#include <functional>

namespace fx {
class RegistroTelas;
}

namespace fx::maintenance {

class Progresso;

void registrarTelasImportacao(fx::RegistroTelas &registro);

// The main window's "Atualização CEP" and "Atualização CADBAN": the file
// chosen in an open dialog, the import (executarImportacao), then the box of
// its outcome.
void MnuCargaCEP_Click(Progresso &progresso);
void MnuApropCADBAN_Click(Progresso &progresso);

// The main window's "Apropriação de Sacados" (a hidden command): the folder
// of the old table chosen in a folder dialog, the conversion
// (BprConverteSacados, asking whether to try a folder that failed once
// more), its boxes, then the end of the wait window. `aposConversao` runs
// after it whatever the result (the main program refreshes the payer list
// there).
void MnuApropSac_Click(Progresso &progresso, const std::function<void()> &aposConversao = {});

} // namespace fx::maintenance
