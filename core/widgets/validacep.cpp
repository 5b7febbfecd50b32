#include "core/widgets/validacep.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/validacoes.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"

#include <QComboBox>
#include <QLineEdit>

namespace fx {

bool BprValidaCep(const QString &cep, QComboBox *uf, QLineEdit *cidade, bool recusaNaoAtendida)
{
    if (cep.size() != 8) {
        plataforma::aviso(MensagemCepOitoDigitos);
        return true;
    }
    try {
        if (contaFaixasCepAtendidas(gCnnBanco, cep) == 0) {
            plataforma::aviso(MensagemPracaNaoAtendida);
            if (uf)
                uf->setEnabled(true);
            if (cidade)
                cidade->setEnabled(true);
            return recusaNaoAtendida;
        }
        if (!uf)
            return false;
        const std::optional<LocalidadeCep> local = localidadeDoCep(gCnnBanco, cep);
        if (!local)
            return false;
        // A drop-down list takes only a UF it holds; an editable one takes any.
        uf->setCurrentText(local->uf);
        if (cidade) {
            cidade->setText(local->cidade);
            cidade->setFocus(); // a box that cannot take the focus just keeps it where it was
        }
        return false;
    } catch (const Erro &e) {
        // The user learns that the CEP could not be checked; the field's
        // own rule decides: a caller that takes places not served takes this
        // one too, the others refuse it.
        mostrarFalha(QStringLiteral("Erro ao consultar o CEP %1.").arg(cep), e);
        return recusaNaoAtendida;
    }
}

bool BprValidaAgenciaCedente(const QString &agencia)
{
    if (agenciaCedenteCadastrada(gCnnBanco, agencia))
        return true;
    plataforma::aviso(MensagemAgenciaInvalida);
    return false;
}

} // namespace fx
