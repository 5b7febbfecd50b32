#pragma once

// The title edit folder's screen and the main window's procedure it owns,
// registered once from main() and from the tests:
//  - FrmTitulos_alteracao_normal (MDI), loaded fresh for each title by its
//    registered loader (the title's code as the key);
//  - the procedure BprExplodeTitulo_Alteracao_NORMAL, which the title
//    pop-up's "Alterar" runs: the one title ticked in the title list opened
//    on the edit screen.
// The pickers the screen opens (FrmInstrucao_ALT,
// FrmMensagem_Selecao_ALTERACAO) are the message folder's.

#include <QString>

namespace fx {
class RegistroTelas;
}

namespace fx::titles::edicao {

void registrarTelas(RegistroTelas &registro);

inline const QString MensagemMarqueApenasUm = QStringLiteral("Marque apenas 1 Título na lista para efetuar a alteração");
inline const QString MensagemMarqueUm = QStringLiteral("Marque um Título na lista para efetuar a alteração");

// The ticked title of the title list on a fresh edit screen. Two or more
// ticked, or none, is told; a title gone since it was listed leaves no
// screen, without a word. True when the screen shows the title.
bool BprExplodeTitulo_Alteracao_NORMAL();

} // namespace fx::titles::edicao
