// Alteration, consultation and deletion of a beneficiary.

#include "registers/cedente.h"

#include "core/dados/concorrencia.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "registers/cedente_dados.h"
#include "shell/modal.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::registers {

FrmCedente_Edicao::FrmCedente_Edicao(QWidget *pai)
    : FormularioCedente(pai, true)
{
    setObjectName(TelaCedenteEdicao);
    setWindowTitle(QStringLiteral("Edição de Beneficiários (A,E,C)"));
    mskCod_cedente->setEnabled(false);
    txt_operacao = caixaOculta(this, QStringLiteral("txt_operacao"));
    UA = caixaOculta(this, QStringLiteral("UA"));
    connect(CmdConf, &QPushButton::clicked, this, [this] { CmdConf_Click(); });
}

QString FrmCedente_Edicao::operacao() const { return txt_operacao->text().trimmed().toUpper(); }

void FrmCedente_Edicao::BprHabilita(bool habilitado)
{
    habilitarControles({mskCod_cedente, txtNome_cedente, OptCNPJ, OptCPF, mskcod_inscricao, Txtendereco, mskCEP}, habilitado);
}

bool FrmCedente_Edicao::BprBuscaDados(const QString &codigo)
{
    // A failed load (the row gone, or the database failing) leaves nothing
    // behind: the dialog is closed unshown, and the next command builds it
    // afresh.
    bool achou = false;
    if (!protegido(QStringLiteral("Erro ao ler o Beneficiário."), [&] { achou = carregar(codigo); }) || !achou) {
        close();
        return false;
    }
    exibirModal(this);
    return true;
}

bool FrmCedente_Edicao::carregar(const QString &codigo)
{
    const std::optional<cedentes::Cedente> c = cedentes::carregar(gCnnBanco, codigo);
    if (!c) {
        avisoCritico(MensagemRegistroExcluido);
        return false;
    }
    m_carregado = *c;

    const auto colocar = [](MaskField *campo, const QString &valor) {
        try {
            campo->setClipText(valor.trimmed());
        } catch (const Erro &) {
            // a stored value the mask cannot take leaves the field empty
        }
    };
    colocar(mskCod_cedente, c->codigo);
    txtNome_cedente->setText(c->nome);
    const QString tipo = c->tipo.trimmed().toUpper();
    if (tipo == cedentes::LetraCnpj) {
        OptCNPJ->setChecked(true);
        m_digitosInscricao = DigitosCnpj;
    } else if (tipo == cedentes::LetraCpf) {
        OptCPF->setChecked(true);
        m_digitosInscricao = DigitosCpf;
    }
    colocar(mskcod_inscricao, c->inscricao);
    Txtendereco->setText(c->endereco);
    txtCidade->setText(c->cidade);
    // The CEP runs its look-up, which may replace the stored city with the
    // one of the CEP table; the UF placed after it keeps the stored value.
    colocar(mskCEP, c->cep);
    cmbUF->setCurrentIndex(cmbUF->findText(c->uf.trimmed().toUpper()));
    // Kept exactly as stored: the write compares it as stored.
    UA->setText(c->ultAtualizacao);
    return true;
}

void FrmCedente_Edicao::CmdConf_Click()
{
    if (operacao() == QStringLiteral("C")) {
        close();
        return;
    }
    if (operacao() == QStringLiteral("E")) {
        // A deletion needs no valid data: only the titles and the row as loaded count.
        excluir();
        return;
    }

    if (!validarControles(this))
        return;
    if (!checarInscricaoNaSalva())
        return;
    if (txtNome_cedente->text().trimmed().isEmpty()) {
        avisoCampo(txtNome_cedente, QStringLiteral("Informe o nome do Beneficiário"));
        return;
    }
    if (Txtendereco->text().trimmed().isEmpty()) {
        avisoCampo(Txtendereco, QStringLiteral("Informe o endereço do Beneficiário"));
        return;
    }
    if (!checarCepNaSalva())
        return;
    if (txtCidade->text().trimmed().isEmpty()) {
        avisoCampo(txtCidade, QStringLiteral("Informe a cidade do Beneficiário"));
        return;
    }
    if (operacao() == QStringLiteral("A"))
        alterar();
}

void FrmCedente_Edicao::alterar()
{
    cedentes::Cedente c;
    c.codigo = mskCod_cedente->ClipText();
    c.nome = txtNome_cedente->text().trimmed();
    c.tipo = tipoInscricao() == TipoInscricao::Cnpj ? cedentes::LetraCnpj : cedentes::LetraCpf;
    c.inscricao = mskcod_inscricao->ClipText();
    c.endereco = Txtendereco->text().trimmed();
    c.cidade = txtCidade->text().trimmed();
    c.cep = mskCEP->ClipText();
    c.uf = cmbUF->currentText().trimmed().toUpper();
    cedentes::Resultado r = cedentes::Resultado::Excluido;
    try {
        r = cedentes::alterar(gCnnBanco, m_carregado, c);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao alterar o Beneficiário."), e);
        return;
    }

    switch (r) {
    case cedentes::Resultado::AlteradoPorOutro:
        // Nothing written; the user's changes stay on the screen.
        avisoInformacao(MensagemAlteracaoNaoPermitida);
        return;
    case cedentes::Resultado::Excluido:
    case cedentes::Resultado::TemTitulos:
        avisoCritico(MensagemRegistroExcluido);
        break;
    case cedentes::Resultado::Gravado:
        avisoInformacao(QStringLiteral("Beneficiário Alterado com sucesso."));
        break;
    }
    atualizarDepoisDaGravacao();
    close();
}

void FrmCedente_Edicao::excluir()
{
    cedentes::Resultado r = cedentes::Resultado::Excluido;
    try {
        r = cedentes::excluir(gCnnBanco, m_carregado);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao excluir o Beneficiário."), e);
        return;
    }

    switch (r) {
    case cedentes::Resultado::TemTitulos:
        avisoCritico(QStringLiteral("Existem títulos cadastrados com esse Beneficiário. Exclusão não permitida"));
        return;
    case cedentes::Resultado::AlteradoPorOutro:
        avisoInformacao(MensagemExclusaoNaoPermitida);
        return;
    case cedentes::Resultado::Excluido:
        avisoCritico(MensagemRegistroExcluido);
        break;
    case cedentes::Resultado::Gravado:
        avisoInformacao(QStringLiteral("Beneficiário Excluído com sucesso."));
        break;
    }

    // The deletion is committed: a failure from here on is told apart.
    protegido(QStringLiteral("Erro ao verificar os Beneficiários restantes."), [&] {
        const bool restamCedentes = cedentes::algumCadastrado(gCnnBanco);
        // Without a beneficiary no title can be entered.
        if (FrmPrincipal *p = FrmPrincipal::atual())
            p->HabilitaComandosTitulo(restamCedentes);
    });
    atualizarDepoisDaGravacao();
    close();
}

} // namespace fx::registers
