// The complete check of the edit screen before a save: the screen's picture
// handed to the check (titles/edit/critica_alteracao.h), its answer shown.

#include "titles/edit/frmtitulos_alteracao_normal.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/camposcomuns.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/edit/critica_alteracao.h"

#include <QComboBox>

namespace fx::titles {

bool FrmTitulos_alteracao_normal::BprCritica()
{
    try {
        AcoesCriticaAlteracao acoes;
        acoes.perguntar = [](const QString &texto) {
            return plataforma::mensagem(texto, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, TituloAviso)
                   == plataforma::Resposta::Sim;
        };
        acoes.validarCepSacado = [this](bool recusarNaoAtendido) {
            CepSacadoConferido c;
            // The city is the user's: the CEP's leave check wrote the CEP's
            // own into it, and what was typed after it is saved as typed.
            c.recusado = BprValidaCep(pagador->cep->ClipText(), pagador->uf, nullptr, recusarNaoAtendido);
            c.uf = pagador->uf->currentText();
            return c;
        };
        const std::optional<FalhaCritica> f = criticarAlteracao(fotoTela(), gCnnBanco, acoes);
        if (!f)
            return false;
        mostrarFalhaCritica(*f);
        return true;
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao verificar o título."), e);
    } catch (const std::exception &e) {
        mostrarFalha(QStringLiteral("Erro ao verificar o título."), e);
    }
    return true;
}

} // namespace fx::titles
