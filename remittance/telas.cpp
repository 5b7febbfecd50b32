/*
 * Registers the remittance folder's three screens, their refreshes and two pop-up commands with
 * the screen registry. Each screen factory and each command runs its work under `protegido` with
 * its own message. The undo screen gets a refresh of its own; the other two take the registry's
 * list refresh.
 */
#include "remittance/telas.h"

#include "core/widgets/falhas.h"
#include "remittance/frmremessa_desfazer.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/frmtitulos_relaciona_gerados.h"
#include "shell/atualizacao.h"
#include "shell/registrotelas.h"

#include <functional>

namespace fx::remittance {
namespace {

// A screen whose load reads the database: a failure is shown and nothing
// stays loaded.
FabricaTela carregandoTela(const QString &mensagem, std::function<QWidget *(QWidget *)> criar)
{
    // `tela` starts as nullptr, so when `criar` fails inside `protegido` the factory returns
    // nullptr instead of a half-built screen.
    return [mensagem, criar = std::move(criar)](QWidget *principal) -> QWidget * {
        QWidget *tela = nullptr;
        protegido(mensagem, [&] { tela = criar(principal); });
        return tela;
    };
}

// Wraps a plain function so that a failure of the command goes through `protegido` with one shared
// message.
Comando comandoRemessa(void (*f)())
{
    return [f] { protegido(QStringLiteral("Erro ao executar o comando."), f); };
}

} // namespace

void registrarTelas(RegistroTelas &r)
{
    r.registrarTela(FrmTitulos_relaciona_Gerados::Nome,
                    carregandoTela(QStringLiteral("Erro ao abrir a lista de Títulos gerados."),
                                   [](QWidget *) { return new FrmTitulos_relaciona_Gerados; }));
    r.registrarAtualizacao(FrmTitulos_relaciona_Gerados::Nome, atualizacaoDeLista());
    r.registrarComando(QStringLiteral("mnupopup_consultagerados"), comandoRemessa(&mnupopup_consultagerados_Click));
    r.registrarComando(QStringLiteral("mnuPopupImprimeGerados_IMprime"), comandoRemessa(&mnuPopupImprimeGerados_IMprime_Click));

    r.registrarTela(FrmRemessa_REL::Nome, carregandoTela(QStringLiteral("Erro ao abrir a Geração de Arquivo Remessa."),
                                                         [](QWidget *) { return new FrmRemessa_REL; }));
    r.registrarAtualizacao(FrmRemessa_REL::Nome, atualizacaoDeLista());

    r.registrarTela(FrmRemessa_DESFAZER::Nome, carregandoTela(QStringLiteral("Erro ao abrir o Desfazer Remessa."),
                                                              [](QWidget *) { return new FrmRemessa_DESFAZER; }));
    // The cast yields null for a widget of another type, and then nothing is refreshed. The name
    // argument is ignored.
    r.registrarAtualizacao(FrmRemessa_DESFAZER::Nome, [](QWidget *tela, const QString &) {
        if (auto *d = qobject_cast<FrmRemessa_DESFAZER *>(tela))
            d->BprRefreshDesfazRemessa();
    });
}

} // namespace fx::remittance
