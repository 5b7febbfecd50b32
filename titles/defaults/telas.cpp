#include "titles/defaults/telas.h"

#include "core/widgets/falhas.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "titles/base/fototela.h"
#include "titles/base/telas.h"
#include "titles/defaults/frmdadospadrao.h"

namespace fx::titles::padrao {
namespace {

// "Cria/Atualiza Dados do Modelo" of the entry screen: a fresh editor, which
// copies the title being typed as it opens (options and lists included),
// its fields copied once more from the entry screen's picture, shown
// modally; true once it has closed after a save (the entry screen then
// fills itself from the new model). A failing copy is reported once and the
// editor still opens with what it holds.
bool abrirDoCadastro(const FotoTela &entrada)
{
    RegistroTelas *registro = RegistroTelas::atual();
    if (!registro)
        return false;
    auto *editor = registro->obterNova<FrmDadosPadrao>(FrmDadosPadrao::Nome);
    if (!editor)
        return false;
    protegido(QStringLiteral("Erro ao copiar o título para os Dados Padrão."), [&] { editor->copiarCampos(entrada); });
    exibirModal(editor);
    return gbModeloSalvo;
}

} // namespace

void registrarTelas(RegistroTelas &registro)
{
    registro.registrarTela(
        FrmDadosPadrao::Nome, [](QWidget *pai) { return new FrmDadosPadrao(pai); }, ModoTela::Modal);
    definirEditorDadosPadrao(abrirDoCadastro);
}

} // namespace fx::titles::padrao
