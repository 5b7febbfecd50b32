// The complete check of the title entry screen before a save: the screen's
// picture handed to the check (titles/entry/critica.h), its answer shown.

#include "titles/entry/frmtitulos_inclusao.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/entry/critica.h"

#include <QComboBox>

namespace fx::titles {

// Returns true when the title must not be saved (a refusal shown, or an error while checking),
// false only when the check found nothing.
bool FrmTitulos_inclusao::BprCritica()
{
    try {
        AcoesCritica acoes;
        acoes.perguntar = [](const QString &texto) {
            return plataforma::mensagem(texto, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, TituloAviso)
                   == plataforma::Resposta::Sim;
        };
        // The payer's CEP is validated for its side effect on the UF and city, and the UF as it
        // then stands is what the check receives.
        acoes.validarCepSacado = [this] {
            (void)BprValidaCep(pagador->cep->ClipText(), pagador->uf, pagador->cidade, false);
            return pagador->uf->currentText();
        };
        const std::optional<FalhaCritica> f = criticarTitulo(fotoTela(), gCnnBanco, acoes);
        if (!f)
            return false;
        mostrarFalhaCritica(*f);
        return true;
    } catch (const Erro &e) {
        if (e.numero() == Erro::Estouro)
            plataforma::mensagem(MensagemEstouro, plataforma::Botoes::Ok, plataforma::Icone::Critico);
        else
            mostrarFalha(QStringLiteral("Erro ao verificar o título."), e);
    } catch (const std::exception &e) {
        mostrarFalha(QStringLiteral("Erro ao verificar o título."), e);
    }
    // Reached only after an exception, which counts as a refusal so that nothing is saved.
    return true;
}

} // namespace fx::titles
