#pragma once

// Registration of the payer and payer-group screens and of the main
// window's commands of their pop-up menus.

namespace fx {
class RegistroTelas;
}

namespace fx::registers {

// Screens: FrmSacado_inclusao, FrmSacado_Edicao (modal), FrmSacado_relaciona
// (MDI), FrmSacado_Selecao (modal), FrmGrupoSacado_inclusao,
// FrmGrupoSacado_Edicao (modal), FrmGrupoSacado_relaciona (MDI),
// FrmGrupoSacado_Vincula (window). Commands: MnuAltSac, MnuExcSac,
// MnuConsSac, MnuRelSac, MnuPopup_grupo_sacado_alt/_exc/_con. The two
// lists' refreshes (their search again).
void registrarTelasSacado(fx::RegistroTelas &registro);

} // namespace fx::registers
