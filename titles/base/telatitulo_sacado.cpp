// The payer and the drawer taken from the payer register: the look-up that
// runs when an inscription is left complete (each frame's own), inside
// fx::protegido, and the picker buttons.

#include "titles/base/telatitulo.h"

#include "core/dados/conexao.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "registers/sacado_selecao.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"

#include <QLineEdit>
#include <QPointer>

namespace fx::titles {

void TelaTitulo::CmdPesquisa_Click()
{
    protegido(QStringLiteral("Erro ao pesquisar o Pagador."), [this] { pagador->pesquisarNoCadastro(); });
}

std::optional<SacadoCadastrado> TelaTitulo::BprPesquisaSacador()
{
    std::optional<SacadoCadastrado> copiado;
    protegido(QStringLiteral("Erro ao pesquisar o Sacador."), [this, &copiado] { copiado = sacador->pesquisarNoCadastro(); });
    return copiado;
}

void TelaTitulo::CmdPesquisa_Sacado_Click()
{
    abrirSeletorSacado(QStringLiteral("PAGADOR"), pagador->nome, pagador->endereco, pagador->inscricao);
}

void TelaTitulo::CmdPesquisa_Sacador_Click()
{
    abrirSeletorSacado(QStringLiteral("SACADOR"), sacador->nome, sacador->endereco, sacador->inscricao);
}

void TelaTitulo::abrirSeletorSacado(const QString &tag, QLineEdit *nome, QWidget *endereco, QWidget *inscricao)
{
    protegido(QStringLiteral("Erro ao abrir a seleção de Pagadores/Sacadores."), [&] {
        if (!existeSacadoCadastrado(gCnnBanco)) {
            plataforma::aviso(QStringLiteral("Não existe Pagador/Sacador cadastrado no sistema, informe os dados."));
            return;
        }
        // The picker through the registry when the program has one (its load
        // reports its own failure), else made here.
        const QString nomeTela = QStringLiteral("FrmSacado_Selecao");
        RegistroTelas *registro = RegistroTelas::atual();
        QPointer<registers::FrmSacado_Selecao> seletor;
        bool proprio = false;
        if (registro && registro->telaRegistrada(nomeTela)) {
            seletor = registro->obterNova<registers::FrmSacado_Selecao>(nomeTela);
        } else {
            seletor = new registers::FrmSacado_Selecao(this);
            proprio = true;
        }
        if (!seletor)
            return;
        seletor->setTag(tag);
        seletor->definirChamador(this);
        exibirModal(seletor);
        if (proprio && seletor)
            seletor->deleteLater();
    });
    if (!nome || nome->text().trimmed().isEmpty())
        return;
    TentaFoco(endereco);
    definirCorFundo(inscricao, corFundoJanela());
    definirCorFundo(nome, corFundoJanela());
}

} // namespace fx::titles
