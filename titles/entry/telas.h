#pragma once

// The title entry folder's screens, registered once from main() and from the
// tests. The names and refreshes of the title list and the print dialog the
// entry screen reaches are the title screens' (titles/base/telas.h).

#include "titles/base/telas.h"

namespace fx {
class RegistroTelas;
}

namespace fx::titles {

// Registers FrmTitulos_inclusao (an MDI child; the main window's "Incluir"
// of the title pop-up opens it).
void registrarTelas(RegistroTelas &registro);

} // namespace fx::titles
