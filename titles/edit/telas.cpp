/*
 * Registers the title edit screen with the screen registry: a factory for
 * FrmTitulos_alteracao_normal, a loader that fills it from a title code, and the main window's
 * edit procedure. The procedure takes the single ticked title of the title list and asks the
 * registry to open a fresh screen loaded with it. registrarTelas must run first, because the
 * procedure opens the screen by the name registered here.
 */
#include "titles/edit/telas.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "titles/edit/frmtitulos_alteracao_normal.h"
#include "titles/list/listasabertas.h"

namespace fx::titles::edicao {

bool BprExplodeTitulo_Alteracao_NORMAL()
{
    // Set before any check, so it stays true even when the procedure returns early.
    gbAlteracaoTituloNormal = true;
    RegistroTelas *registro = RegistroTelas::atual();
    if (!registro)
        return false;
    const QList<qint64> marcados = lista::titulosMarcados();
    if (marcados.size() > 1) {
        plataforma::aviso(MensagemMarqueApenasUm);
        return false;
    }
    // No ticked title yields 0, which the next test reports as none ticked.
    const qint64 codTitulo = marcados.isEmpty() ? 0 : marcados.first();
    if (codTitulo <= 0) {
        plataforma::aviso(MensagemMarqueUm);
        return false;
    }
    plataforma::processarEventos();
    QWidget *tela = nullptr;
    protegido(QStringLiteral("Erro ao carregar o Título para alteração."),
              [&] { tela = registro->abrirFresco(FrmTitulos_alteracao_normal::Nome, codTitulo); });
    return tela != nullptr;
}

void registrarTelas(RegistroTelas &registro)
{
    registro.registrarTela(FrmTitulos_alteracao_normal::Nome, [](QWidget *) -> QWidget * {
        QWidget *tela = nullptr;
        protegido(QStringLiteral("Erro ao abrir a Alteração de Títulos."), [&] { tela = new FrmTitulos_alteracao_normal; });
        return tela;
    });
    registro.registrarCarga(FrmTitulos_alteracao_normal::Nome, [](QWidget *tela, const QVariant &chave) {
        auto *t = qobject_cast<FrmTitulos_alteracao_normal *>(tela);
        return t && t->carregar(chave.toLongLong());
    });
    registro.registrarProcedimento(FrmPrincipal::ProcAlteracaoNormal,
                                   [](const QVariantList &) { return QVariant(BprExplodeTitulo_Alteracao_NORMAL()); });
}

} // namespace fx::titles::edicao
