/*
 * Registers the printing screens with the shell's registry, each with a factory that builds its
 * widget: the one-title dialog as modal and the list screen with a refresh hook. The list's
 * factory goes through carregando, which runs construction inside protegido under an error
 * message. mostrarFalhas shows each failure text of a print result as an error box.
 */
#include "printing/telas.h"

#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "printing/bloqueto.h"
#include "printing/frmimpressao_arquivo_externo.h"
#include "printing/frmimpressao_imp.h"
#include "printing/frmimpressao_rel.h"
#include "shell/atualizacao.h"
#include "shell/registrotelas.h"

#include <functional>

namespace fx::impressao {
namespace {

// A screen whose load reads the database: a failure is shown and nothing
// stays loaded.
FabricaTela carregando(const QString &mensagem, std::function<QWidget *(QWidget *)> criar)
{
    // The creator is moved into the returned factory; tela stays null unless criar returns inside
    // protegido.
    return [mensagem, criar = std::move(criar)](QWidget *principal) -> QWidget * {
        QWidget *tela = nullptr;
        protegido(mensagem, [&] { tela = criar(principal); });
        return tela;
    };
}

} // namespace

void mostrarFalhas(const ResultadoImpressao &r)
{
    // One error box per text, in the order textosDasFalhas returns them.
    for (const QString &texto : textosDasFalhas(r))
        plataforma::erro(texto);
}

void registrarTelas(RegistroTelas &r)
{
    r.registrarTela(
        FrmImpressao_IMP::Nome, [](QWidget *principal) { return new FrmImpressao_IMP(principal); }, ModoTela::Modal);
    r.registrarTela(FrmImpressao_rel::Nome, carregando(QStringLiteral("Erro ao abrir a Impressão de Bloquetos."),
                                                       [](QWidget *) { return new FrmImpressao_rel; }));
    r.registrarAtualizacao(FrmImpressao_rel::Nome, atualizacaoDeLista());
    r.registrarTela(FrmImpressao_Arquivo_Externo::Nome, [](QWidget *) { return new FrmImpressao_Arquivo_Externo; });
}

} // namespace fx::impressao
