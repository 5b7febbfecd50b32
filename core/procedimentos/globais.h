#pragma once

// The shared variables of the run. Each lives as long as the program; the
// screens that write and read them are named beside each one. The database
// connections gCnnBanco and gCnnBackup are in core/dados/conexao.h.

#include <QString>
#include <cstdint>

namespace fx {

// The logged-in user's code and profile ("A" administrator, "U" user).
extern QString gsUsuario;
extern QString gsPerfil;
// True while the program runs as the built-in administrator and a real
// administrator must still be created.
extern bool gbAdminObrigatorio;

// The back colour of a field that is empty or wrong, as the Windows COLORREF
// 0x00BBGGRR that cor.ini stores (255 is red).
inline constexpr std::uint32_t CorAlertaPadrao = 255;
extern std::uint32_t gvCorAlerta;
// The carrier-type letters the CEP check accepts ("BAT" from start-up).
extern QString gsTiposPortadora;

// Modality ("C" cobrança, "D" desconto) and printing party ("B" bank, "C"
// beneficiary) of the title screen in use; nothing resets them when a
// screen closes.
extern QString gsTipoCobranca;
extern QString gsRespImpressao;
// Modality ("C" or "D") of the remittance file last read to make titles
// from; empty until one is read. Its instruction picker follows it.
extern QString gsTipoCobrancaArquivo;

// True while a batch operation refreshes several open lists: their resize
// handlers do nothing meanwhile.
extern bool gbAtualizandoListas;

// Report flags set by the main window's report menus: print every row (true)
// or only the checked ones.
extern bool gbImprimeTodosCedentes;
extern bool gbImprimeTodosSacados;
extern bool gbImprimeTodosTitulos;

extern bool gbCedenteIncluido;

// A picked message model: the title screens empty these before a picker opens.
extern QString gsMensagemTitulo;
extern QString gsMensagemTexto;
extern bool gbMensagemSelecionada;

// True only while the main window fills the title edit screen.
extern bool gbAlteracaoTituloNormal;

// Private state of the combo type-ahead: the length last typed and the
// screen and combo it was typed in; true while a type-ahead runs (the item
// it chooses changes the text again, and that change completes nothing);
// the number of type-aheads run, to tell whether a change ran one.
struct ComboDigitacao {
    int tamanho = 0;
    QString controle;
    bool emCurso = false;
    unsigned execucoes = 0;
};
extern ComboDigitacao gComboDigitacao;

// While false, the wait window refuses to close.
extern bool gbImportacaoConcluida;

// Puts every shared variable back to its value at program start (tests, and
// a fresh login).
void reiniciarGlobais();

} // namespace fx
