#pragma once

// The printing folder's screens, registered once from main() and from the
// tests:
//  - FrmImpressao_IMP (modal): the one-title print dialog the title screens
//    open ("Salvar e Imprimir", the consultation's print command);
//  - FrmImpressao_rel (MDI list, refreshed by name after changes of titles):
//    the main window's "Impressão de Bloquetos" and its toolbar button;
//  - FrmImpressao_Arquivo_Externo (MDI): "Impressão de Bloqueto de Arquivo
//    Externo" and its toolbar button.

namespace fx {
class RegistroTelas;
}

namespace fx::impressao {

struct ResultadoImpressao;

void registrarTelas(RegistroTelas &registro);

// Shows the critical boxes of a print command that did not print
// everything (textosDasFalhas, printing/bloqueto.h).
void mostrarFalhas(const ResultadoImpressao &r);

} // namespace fx::impressao
