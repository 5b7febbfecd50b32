#include "titles/defaults/telas.h"

#include "core/procedimentos/globais.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "titles/defaults/frmdadospadrao.h"
#include "titles/entry/frmtitulos_inclusao.h"

namespace fx::titles::padrao {
namespace {

// "Cria/Atualiza Dados do Modelo" of the entry screen: a fresh editor, which
// copies the title being typed as it opens, shown modally; once it has
// closed after a save, the entry screen fills itself from the new model.
void abrirDoCadastro(FrmTitulos_inclusao &entrada)
{
    RegistroTelas *registro = RegistroTelas::atual();
    if (!registro)
        return;
    auto *editor = registro->obterNova<FrmDadosPadrao>(FrmDadosPadrao::Nome);
    if (!editor)
        return;
    exibirModal(editor);
    if (gbModeloSalvo)
        entrada.BprBuscaDadosPadrao();
}

} // namespace

void registrarTelas(RegistroTelas &registro)
{
    registro.registrarTela(FrmDadosPadrao::Nome, [](QWidget *pai) { return new FrmDadosPadrao(pai); },
                           ModoTela::Modal);
    FrmTitulos_inclusao::definirEditorDadosPadrao(abrirDoCadastro);
}

} // namespace fx::titles::padrao
