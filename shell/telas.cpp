#include "shell/telas.h"

#include "shell/espera.h"
#include "shell/frmusuarios.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/sobre.h"

namespace fx {

void registrarTelasShell(RegistroTelas &registro)
{
    registro.registrarTela(
        QStringLiteral("FrmUsuarios"),
        [](QWidget *principal) { return new FrmUsuarios(FrmUsuarios::Modo::Administracao, principal); }, ModoTela::Modal);
    registro.registrarTela(
        QStringLiteral("FrmSobre"), [](QWidget *principal) { return new FrmSobre(principal); }, ModoTela::Modal);
    // The wait window of the long operations, found by name like any screen.
    registro.registrarTela(
        QStringLiteral("FrmEspera"), [](QWidget *principal) { return new FrmEspera(principal, &definirTextoStatus); },
        ModoTela::Janela);
}

} // namespace fx
