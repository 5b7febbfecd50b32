/*
 * Registers the two remittance-reuse screens in RegistroTelas, each under its Nome with a factory
 * that builds it.
 */
#include "titles/reuse/telas.h"

#include "shell/registrotelas.h"
#include "titles/reuse/frmreaproveitaremessa.h"
#include "titles/reuse/frmvisualizainclusaoarquivo.h"

namespace fx::titles::reaproveita {

void registrarTelas(RegistroTelas &registro)
{
    // This factory ignores the parent it is given, while the preview's factory below passes its
    // parent on and is registered as modal.
    registro.registrarTela(FrmReaproveitaRemessa::Nome, [](QWidget *) { return new FrmReaproveitaRemessa; });
    registro.registrarTela(
        FrmVisualizaInclusaoArquivo::Nome, [](QWidget *pai) { return new FrmVisualizaInclusaoArquivo(pai); }, ModoTela::Modal);
}

} // namespace fx::titles::reaproveita
