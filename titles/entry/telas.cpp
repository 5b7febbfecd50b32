/*
 * Adds the title entry screen to the registry under its name, built anew on each call; the parent
 * passed is not used.
 */
#include "titles/entry/telas.h"

#include "shell/registrotelas.h"
#include "titles/entry/frmtitulos_inclusao.h"

namespace fx::titles {

void registrarTelas(RegistroTelas &registro)
{
    registro.registrarTela(FrmTitulos_inclusao::Nome, [](QWidget *) { return new FrmTitulos_inclusao; });
}

} // namespace fx::titles
