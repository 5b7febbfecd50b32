/*
 * Registers the payer and payer-group screens with the shell's registry by name, each with a
 * factory and, where given, a display mode, and registers the payer pop-up commands. Screens whose
 * construction reads the database are wrapped by carregando, so a failure is reported through
 * protegido and the factory yields null. Commands are wrapped by comando, so an error inside one
 * is shown with a common message. The two list screens also get atualizacaoDeLista as their
 * refresh.
 */
#include "registers/telas_sacado.h"

#include "core/erro.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "registers/grupo_edicao.h"
#include "registers/grupo_relaciona.h"
#include "registers/grupo_vincula.h"
#include "registers/sacado_edicao.h"
#include "registers/sacado_inclusao.h"
#include "registers/sacado_popup.h"
#include "registers/sacado_relaciona.h"
#include "registers/sacado_selecao.h"
#include "shell/atualizacao.h"
#include "shell/registrotelas.h"

#include <functional>

namespace fx::registers {
namespace {

// A screen whose load reads the database: a failure is shown and nothing
// stays loaded.
FabricaTela carregando(const QString &mensagem, std::function<QWidget *(QWidget *)> criar)
{
    // The message and the creator are captured by value because the factory outlives this call.
    return [mensagem, criar = std::move(criar)](QWidget *principal) -> QWidget * {
        // If criar fails, protegido reports it and tela stays null, which is what the factory
        // returns.
        QWidget *tela = nullptr;
        protegido(mensagem, [&] { tela = criar(principal); });
        return tela;
    };
}

// A command run from a menu: an error is shown, since no caller is there
// to handle it.
Comando comando(void (*f)())
{
    // f is a plain function pointer, so each command holds no state beyond it.
    return [f] { protegido(QStringLiteral("Erro ao executar o comando."), f); };
}

} // namespace

void registrarTelasSacado(RegistroTelas &r)
{
    r.registrarTela(
        QStringLiteral("FrmSacado_inclusao"), [](QWidget *p) { return new FrmSacado_inclusao(p); }, ModoTela::Modal);
    r.registrarTela(
        QStringLiteral("FrmSacado_Edicao"), [](QWidget *p) { return new FrmSacado_Edicao(p); }, ModoTela::Modal);
    // Registered without a mode; the factory ignores the widget it is given and creates the list
    // without a parent.
    r.registrarTela(QStringLiteral("FrmSacado_relaciona"),
                    carregando(QStringLiteral("Erro ao abrir a lista de Pagadores/Sacadores."),
                               [](QWidget *) { return new FrmSacado_relaciona; }));
    // Modal, and wrapped by carregando because its constructor loads the payer list.
    r.registrarTela(
        QStringLiteral("FrmSacado_Selecao"),
        carregando(QStringLiteral("Erro ao ler os Pagadores/Sacadores."), [](QWidget *p) { return new FrmSacado_Selecao(p); }),
        ModoTela::Modal);
    r.registrarTela(
        QStringLiteral("FrmGrupoSacado_inclusao"), [](QWidget *p) { return new FrmGrupoSacado_inclusao(p); }, ModoTela::Modal);
    r.registrarTela(
        QStringLiteral("FrmGrupoSacado_Edicao"), [](QWidget *p) { return new FrmGrupoSacado_Edicao(p); }, ModoTela::Modal);
    r.registrarTela(QStringLiteral("FrmGrupoSacado_relaciona"),
                    carregando(QStringLiteral("Erro ao abrir a lista de Grupos de Sacados."),
                               [](QWidget *) { return new FrmGrupoSacado_relaciona; }));
    // Each refresh is registered under the same name as the list screen it refreshes.
    r.registrarAtualizacao(QStringLiteral("FrmSacado_relaciona"), atualizacaoDeLista());
    r.registrarAtualizacao(QStringLiteral("FrmGrupoSacado_relaciona"), atualizacaoDeLista());
    r.registrarTela(
        QStringLiteral("FrmGrupoSacado_Vincula"),
        carregando(QStringLiteral("Erro ao ler os Grupos de Sacados."), [](QWidget *p) { return new FrmGrupoSacado_Vincula(p); }),
        ModoTela::Janela);

    // Each pop-up handler runs through comando, so any error it raises is shown rather than
    // escaping the menu.
    r.registrarComando(QStringLiteral("MnuAltSac"), comando(&MnuAltSac_Click));
    r.registrarComando(QStringLiteral("MnuExcSac"), comando(&MnuExcSac_Click));
    r.registrarComando(QStringLiteral("MnuConsSac"), comando(&MnuConsSac_Click));
    r.registrarComando(QStringLiteral("MnuRelSac"), comando(&MnuRelSac_Click));
    r.registrarComando(QStringLiteral("MnuPopup_grupo_sacado_alt"), comando(&MnuPopup_grupo_sacado_alt_Click));
    r.registrarComando(QStringLiteral("MnuPopup_grupo_sacado_exc"), comando(&MnuPopup_grupo_sacado_exc_Click));
    r.registrarComando(QStringLiteral("MnuPopup_grupo_sacado_con"), comando(&MnuPopup_grupo_sacado_con_Click));
}

} // namespace fx::registers
