#pragma once

// The alteration requests' screens and the main-window commands they own,
// registered once from main() and from the tests:
//  - FrmAlteracaoTitulos_relaciona (MDI list, refreshed by name);
//  - FrmAlteracaoTitulos_INCLUI, FrmAlteracaoTitulos_ALTERA and
//    FrmAlteracaoTitulos_Consulta_exclui (MDI request screens);
//  - the procedure BprExplodeAlteracaoTitulo (a stored request into a
//    fresh edit or consultation screen, by the screen's name);
//  - the pop-up's "Alterar", "Excluir", "Consultar", "Relatório" (the
//    printed list "QMXRM81") and the hidden "Consulta Título".
// The registered title behind a sent title's log row ("G") is shown by the
// consultation's procedure BprExplodeAlteracaoTitulo_ConsultaTituloOriginal;
// until a folder registers it, the commands say it is not available.

#include <QString>

namespace fx {
class RegistroTelas;
}

namespace fx::titles::alteracao {

void registrarTelas(RegistroTelas &registro);

void MnuAlt_alt_TIT_Click();
void MnuCons_alt_tit_Click();
void MnuExclui_alt_TIT_Click();
void MnuConsulta_Titulo_alterado_Click();
void MnuRelat_AlteracaoTIT_Click();

// The request of the list's first ticked row, loaded into a fresh screen of
// that name (edit or consultation). False when it could not be loaded (the
// screen is then closed).
bool BprExplodeAlteracaoTitulo(const QString &nomeTela);

inline const QString MensagemConsultaTituloIndisponivel = QStringLiteral(
    "A consulta de Títulos não está disponível nesta versão.");

} // namespace fx::titles::alteracao
