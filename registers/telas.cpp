// The register folder's screens, each family registering its own.

#include "registers/telas.h"

#include "registers/cedente.h"
#include "registers/telas_sacado.h"
#include "shell/registrotelas.h"

namespace fx::registers {

void registrarTelas(RegistroTelas &registro)
{
    // --- beneficiaries ---
    registrarTelasCedente(registro);

    // --- payers and payer groups ---
    registrarTelasSacado(registro);
}

} // namespace fx::registers
