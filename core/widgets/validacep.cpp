#include "core/widgets/validacep.h"

#include "core/erro.h"
#include "core/registro.h"
#include "core/validacoes.h"
#include "platform/plataforma.h"

#include <QComboBox>
#include <QLineEdit>

namespace fx {

namespace {

// A failed look-up must not pass unnoticed, yet the user can do nothing
// about it at this point: it goes to the log.
void registrarFalha(const QString &cep, const Erro &e)
{
    try {
        BprGravaLog(arquivoLog(), QStringLiteral("Erro na consulta do CEP %1: %2").arg(cep, e.descricao()));
    } catch (...) {
        // the log itself cannot be written; the answer stands
    }
}

} // namespace

bool BprValidaCep(const QString &cep, QComboBox *uf, QLineEdit *cidade, bool recusaNaoAtendida)
{
    if (cep.size() != 8) {
        plataforma::aviso(MensagemCepOitoDigitos);
        return true;
    }
    try {
        if (contaFaixasCepAtendidas(cep) == 0) {
            plataforma::aviso(MensagemPracaNaoAtendida);
            if (uf)
                uf->setEnabled(true);
            if (cidade)
                cidade->setEnabled(true);
            return recusaNaoAtendida;
        }
        if (!uf)
            return false;
        const std::optional<LocalidadeCep> local = localidadeDoCep(cep);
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
        registrarFalha(cep, e);
        return recusaNaoAtendida;
    }
}

bool BprValidaAgenciaCedente(const QString &agencia)
{
    if (agenciaCedenteCadastrada(agencia))
        return true;
    plataforma::aviso(MensagemAgenciaInvalida);
    return false;
}

} // namespace fx
