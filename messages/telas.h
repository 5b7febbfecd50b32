#pragma once

// The message screens and the main window's message commands, registered
// once from main() and from the tests.

namespace fx {
class RegistroTelas;
}

namespace fx::messages {

// Registers FrmMensagens_relaciona, FrmMensagens_inclusao,
// FrmMensagens_edicao, the instruction pickers (FrmInstrucao,
// FrmInstrucao_padrao, FrmInstrucao_ALT) and the message pickers
// (FrmMensagem_Selecao, FrmMensagem_Selecao_padrao,
// FrmMensagem_Selecao_ALTERACAO), and the
// commands of the message pop-up menu (MnuAltMsg, MnuConMsg, MnuExcMsg,
// MnuRelMsg; MnuIncMsg opens the inclusion screen by itself), and the
// list's refresh (its search again, selecting the given model code).
void registrarTelas(RegistroTelas &registro);

// The pop-up commands, on the registry's loaded message list.
void MnuAltMsg_Click(RegistroTelas &registro);
void MnuConMsg_Click(RegistroTelas &registro);
void MnuExcMsg_Click(RegistroTelas &registro);
void MnuRelMsg_Click(RegistroTelas &registro);

} // namespace fx::messages
