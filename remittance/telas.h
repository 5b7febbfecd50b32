#pragma once

// The remittance folder's screens and the main-window commands it owns,
// registered once from main() and from the tests:
//  - FrmRemessa_REL (MDI): "Geração Arquivo Remessa", the candidates of the
//    next remittance and its generation;
//  - FrmTitulos_relaciona_Gerados (MDI): "Relaciona Títulos Gerados", with
//    its pop-up's "Consultar" (mnupopup_consultagerados) and "Relatório"
//    (mnuPopupImprimeGerados_IMprime);
//  - FrmRemessa_DESFAZER (MDI): "Desfaz Remessa".
// Each registers its refresh, so that the screens that change titles or
// requests refresh it by name while it is open.

namespace fx {
class RegistroTelas;
}

namespace fx::remittance {

void registrarTelas(RegistroTelas &registro);

} // namespace fx::remittance
