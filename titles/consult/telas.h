#pragma once

// The title consultation folder's screen and the main window's procedures it
// owns, registered once from main() and from the tests:
//  - FrmTitulos_CONSULTA_EXCLUI (MDI), loaded fresh for each title by its
//    registered loader: the title's code, or the list [nosso número,
//    beneficiary text] of a sent title's row;
//  - BprExplodeTitulo_Consulta_exclui(code, "C" | "E"), which the title
//    list's "Consultar" (and its double click) and "Excluir" with one row
//    run: the title opened to be reprinted ("Imprimir") or deleted
//    ("Excluir", the window captioned "Exclusão de Título");
//  - BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(nosso número,
//    beneficiary text), which "Consultar" of the sent-titles list and of a
//    request list's sent row run: the registered title, to be reprinted.
// The message viewer the screen opens (FrmMensagem_Selecao_CONSULTA) is the
// message folder's; the print dialog (FrmImpressao_IMP) the printing folder's.

#include <QString>

namespace fx {
class RegistroTelas;
}

namespace fx::titles::consulta {

void registrarTelas(RegistroTelas &registro);

// The title of that code on a fresh consultation screen, set up for the
// operation ("C" consult and reprint, "E" delete). A title gone since it
// was listed leaves no screen, without a word; a failure is told. True
// when the screen shows the title.
bool BprExplodeTitulo_Consulta_exclui(qint64 codTitulo, const QString &operacao);
// The registered title of that nosso número and beneficiary text on a fresh
// consultation screen, to be reprinted. True when the screen shows it.
bool BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(const QString &nossoNumero, const QString &textoCedente);

} // namespace fx::titles::consulta
