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
QString gsTipoCobrancaReaproveita;
QString gsRespImpressaoReaproveita;
bool gbAtualizandoListas = false;
bool gbImprimeTodosCedentes = false;
bool gbImprimeTodosSacados = false;
bool gbImprimeTodosTitulos = false;
bool gbImprimeTodasAlteracoes = false;
bool gbCedenteIncluido = false;
QString gsMensagemTitulo;
QString gsMensagemTexto;
bool gbMensagemSelecionada = false;
bool gbInscricaoAlterada = false;
bool gbAlteracaoTituloNormal = false;
bool gbModeloSalvo = false;
ComboDigitacao gComboDigitacao;
bool gbImportacaoConcluida = false;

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
    gsTipoCobrancaReaproveita.clear();
    gsRespImpressaoReaproveita.clear();
    gbAtualizandoListas = false;
    gbImprimeTodosCedentes = false;
    gbImprimeTodosSacados = false;
    gbImprimeTodosTitulos = false;
    gbImprimeTodasAlteracoes = false;
    gbCedenteIncluido = false;
    gsMensagemTitulo.clear();
    gsMensagemTexto.clear();
    gbMensagemSelecionada = false;
    gbInscricaoAlterada = false;
    gbAlteracaoTituloNormal = false;
    gbModeloSalvo = false;
    gComboDigitacao = {};
    gbImportacaoConcluida = false;
}

} // namespace fx
