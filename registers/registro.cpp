// The register folder's screens, each family registering its own.

#include "registers/registro.h"

#include "registers/cedente.h"
#include "shell/registrotelas.h"

namespace fx::registers {

void registrarTelas(RegistroTelas &registro)
{
    // --- beneficiaries ---
    registrarTelasCedente(registro);

    // --- payers (their registration calls go below this line) ---
}

} // namespace fx::registers
