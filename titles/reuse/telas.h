#pragma once

// The screens that make titles from a remittance file, registered once from
// main() and from the tests.

namespace fx {
class RegistroTelas;
}

namespace fx::titles::reaproveita {

// Registers frmReaproveitaRemessa (an MDI child; the main window's
// "Inclusão de Títulos Utilizando Remessa Gerada" and its toolbar button
// open it) and its preview frmVisualizaInclusaoArquivo (modal).
void registrarTelas(RegistroTelas &registro);

} // namespace fx::titles::reaproveita
