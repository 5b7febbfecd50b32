/*
 * Fills one screen registry by calling each folder's registration in turn: the shell's own first,
 * then registers, messages, the title folders, printing, remittance, return files, and the import
 * and copy maintenance screens. The function only passes the same registry to each call. A folder
 * whose registration is not called here has no screens in any program or test that builds its
 * registry through this function.
 */
#include "app/todasastelas.h"

#include "maintenance/telas_copias.h"
#include "maintenance/telas_importacao.h"
#include "messages/telas.h"
#include "printing/telas.h"
#include "registers/telas.h"
#include "remittance/telas.h"
#include "returnfile/telas.h"
#include "shell/registrotelas.h"
#include "shell/telas.h"
#include "titles/alteration/telas.h"
#include "titles/consult/telas.h"
#include "titles/defaults/telas.h"
#include "titles/edit/telas.h"
#include "titles/entry/telas.h"
#include "titles/list/telas.h"
#include "titles/reuse/telas.h"

namespace fx {

void registrarTodasAsTelas(RegistroTelas &registro)
{
    registrarTelasShell(registro);
    registers::registrarTelas(registro);
    messages::registrarTelas(registro);
    titles::registrarTelas(registro);
    titles::padrao::registrarTelas(registro);
    titles::lista::registrarTelas(registro);
    titles::edicao::registrarTelas(registro);
    titles::consulta::registrarTelas(registro);
    titles::alteracao::registrarTelas(registro);
    titles::reaproveita::registrarTelas(registro);
    impressao::registrarTelas(registro);
    remittance::registrarTelas(registro);
    retorno::registrarTelas(registro);
    maintenance::registrarTelasImportacao(registro);
    maintenance::registrarTelasCopias(registro);
}

} // namespace fx
