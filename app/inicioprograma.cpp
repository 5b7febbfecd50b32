/*
 * Runs the remittance recovery each time the start reports that the main window has opened.
 */
#include "app/inicioprograma.h"

#include "remittance/telas_recuperacao.h"
#include "shell/inicio.h"

#include <QObject>

namespace fx {

void prepararInicio(Inicio &inicio)
{
    QObject::connect(&inicio, &Inicio::principalAberta, &inicio, [&inicio] { remittance::recuperarRemessasAoIniciar(&inicio); });
}

} // namespace fx
