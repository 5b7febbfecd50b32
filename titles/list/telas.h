#pragma once

// The title list folder's screens and the main-window commands it owns,
// registered once from main() and from the tests:
//  - FrmTitulos_relaciona (MDI list, refreshed by name after every change of
//    titles), FrmTitulos_Limpeza and FrmTitulos_Limpeza_desfazer (MDI
//    lists), frmPrazoExpurgo (modal);
//  - the title pop-up's "Excluir" (MnuExcTit: several ticked titles deleted
//    here, after one question naming those the bank answered though no
//    remittance holds them as sent, whose "Não" deletes none; one title goes
//    to the consultation screen), "Consultar"
//    (MnuConsTit) and "Relatório" (MnuImpressaoTit), the clean-up's "Limpar
//    Títulos" (MnuLimparTitulos) and the undo's "Desfazer Limpeza".
// The consultation screen is reached through the main window's hosted
// procedure BprExplodeTitulo_Consulta_exclui, called with the title's code
// and "C" (consult) or "E" (delete); until a folder registers it, the
// commands say it is not available.

#include <QString>

namespace fx {
class RegistroTelas;
}

namespace fx::titles::lista {

void registrarTelas(RegistroTelas &registro);

// The main window's commands, as the menu items run them.
void MnuExcTit_Click();
void MnuConsTit_Click();
void MnuImpressaoTit_Click();
void MnuLimparTitulos_Click();
void MnuPopup_Desfaz_limpeza_action_Click();

inline const QString MensagemConsultaIndisponivel = QStringLiteral("A consulta de Títulos não está disponível nesta versão.");

} // namespace fx::titles::lista
