#pragma once

// The main window's commands of the payer pop-up (Mnupopup_Sacado) and of
// the payer-group pop-up (MnuPopup_grupo_sacado), which act on the ticked
// rows of the open list.

#include <QString>

namespace fx::registers {

void MnuAltSac_Click();
void MnuConsSac_Click();
// One ticked payer: the edition dialog in deletion. Several: one question,
// then all of them in one transaction under the same stamp check, and the
// count deleted reported.
void MnuExcSac_Click();
void MnuRelSac_Click();

void MnuPopup_grupo_sacado_alt_Click();
void MnuPopup_grupo_sacado_con_Click();
void MnuPopup_grupo_sacado_exc_Click();

// The question and the count of the deletion of several payers.
inline const QString PerguntaExcluirVarios = QStringLiteral("Confirma exclusão dos Pagadores/Sacadores selecionados ?");
QString mensagemExcluidos(qint64 quantidade);

} // namespace fx::registers
