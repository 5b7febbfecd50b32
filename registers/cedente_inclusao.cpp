// The inclusion of a beneficiary.

#include "registers/cedente.h"

#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "registers/cedente_dados.h"
#include "shell/principal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace fx::registers {

FrmCedente_inclusao::FrmCedente_inclusao(QWidget *pai)
    : FormularioCedente(pai, false)
{
    setObjectName(TelaCedenteInclusao);
    setWindowTitle(QStringLiteral("Inclusão de Beneficiário"));
    m_digitosInscricao = DigitosCnpj;
    connect(CmdConf, &QPushButton::clicked, this, [this] { CmdConf_Click(); });
}

void FrmCedente_inclusao::CmdConf_Click()
{
    if (!validarControles(this))
        return;

    bool ignorado = false;
    if (!checarCodigo(ignorado, true))
        return;
    if (txtNome_cedente->text().trimmed().isEmpty()) {
        avisoCampo(txtNome_cedente, QStringLiteral("Informe o nome do Beneficiário"));
        return;
    }
    if (!checarInscricaoNaSalva())
        return;
    if (Txtendereco->text().trimmed().isEmpty()) {
        avisoCampo(Txtendereco, QStringLiteral("Informe o endereço do Beneficiário"));
        return;
    }
    if (!checarCepNaSalva())
        return;
    if (cmbUF->currentText().trimmed().isEmpty()) {
        avisoCampo(cmbUF, QStringLiteral("Informe a UF"));
        return;
    }
    if (txtCidade->text().trimmed().isEmpty()) {
        avisoCampo(txtCidade, QStringLiteral("Informe a cidade do Beneficiário"));
        return;
    }

    cedentes::Cedente c;
    c.codigo = mskCod_cedente->ClipText();
    c.nome = txtNome_cedente->text().trimmed();
    c.tipo = tipoInscricao() == TipoInscricao::Cnpj ? cedentes::LetraCnpj : cedentes::LetraCpf;
    c.inscricao = mskcod_inscricao->ClipText();
    c.endereco = Txtendereco->text().trimmed();
    c.cidade = txtCidade->text().trimmed();
    c.cep = mskCEP->ClipText();
    c.uf = cmbUF->currentText().trimmed().toUpper();
    // Nothing written on any failure: the dialog stays open with what was typed.
    const QString MsgErroIncluir = QStringLiteral("Erro ao incluir o Beneficiário.");
    try {
        cedentes::incluir(gCnnBanco, c);
    } catch (const Erro &e) {
        // Another workstation registered the same code since the check: the
        // table's key, its only unique rule, refused the second row, and the
        // user gets the screen's own message for it, whatever became of the
        // other row since.
        if (dados::chaveDuplicada(e))
            avisarCodigoDuplicado();
        else
            mostrarFalha(MsgErroIncluir, e);
        return;
    }

    avisoInformacao(QStringLiteral("Beneficiário cadastrado com sucesso."));
    atualizarDepoisDaGravacao();
    // The first beneficiary makes title work possible.
    if (FrmPrincipal *p = FrmPrincipal::atual())
        p->HabilitaComandosTitulo(true);
    close();
}

} // namespace fx::registers
