/*
 * Gives the shared run variables declared in globais.h their storage and start values, and
 * reiniciarGlobais writes those same values back, so a test or a fresh login begins as the program
 * did.
 */
#include "core/procedimentos/globais.h"

namespace fx {

QString gsUsuario;
QString gsPerfil;
bool gbAdminObrigatorio = false;
std::uint32_t gvCorAlerta = CorAlertaPadrao;
QString gsTiposPortadora;
QString gsTipoCobranca;
QString gsRespImpressao;
QString gsTipoCobrancaArquivo;
bool gbAtualizandoListas = false;
bool gbImprimeTodosCedentes = false;
bool gbImprimeTodosSacados = false;
bool gbImprimeTodosTitulos = false;
bool gbCedenteIncluido = false;
QString gsMensagemTitulo;
QString gsMensagemTexto;
bool gbMensagemSelecionada = false;
bool gbAlteracaoTituloNormal = false;
ComboDigitacao gComboDigitacao;
bool gbImportacaoConcluida = false;

// Each assignment mirrors an initializer above; a variable added there without a line here keeps
// its value into the next login.
void reiniciarGlobais()
{
    gsUsuario.clear();
    gsPerfil.clear();
    gbAdminObrigatorio = false;
    gvCorAlerta = CorAlertaPadrao;
    gsTiposPortadora.clear();
    gsTipoCobranca.clear();
    gsRespImpressao.clear();
    gsTipoCobrancaArquivo.clear();
    gbAtualizandoListas = false;
    gbImprimeTodosCedentes = false;
    gbImprimeTodosSacados = false;
    gbImprimeTodosTitulos = false;
    gbCedenteIncluido = false;
    gsMensagemTitulo.clear();
    gsMensagemTexto.clear();
    gbMensagemSelecionada = false;
    gbAlteracaoTituloNormal = false;
    // Value-initialising restores the member defaults: tamanho 0, empty controle, emCurso false,
    // execucoes 0.
    gComboDigitacao = {};
    gbImportacaoConcluida = false;
}

} // namespace fx
