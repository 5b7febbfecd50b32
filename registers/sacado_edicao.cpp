/*
 * Runs the dialog for one stored payer. BprBuscaDados() loads it through carregar(), which fills
 * the fields and keeps the payer in m_carregado. cmdSalvar_Click() acts on the letter in the
 * hidden txt_operacao: "C" closes, "A" validates and calls sacados::alterar(), and "E" calls
 * sacados::excluir(). Both writes pass m_carregado, so they reach the row only while it is
 * unchanged. So txt_operacao must be set, and the payer loaded, before Salvar is pressed. After a
 * write, the payer list is refreshed and the dialog closes.
 */
#include "registers/sacado_edicao.h"

#include "core/dados/concorrencia.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "shell/modal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::registers {
namespace {

const QString MsgAlterado = QStringLiteral("Pagador/Sacador Alterado com sucesso.");
const QString MsgExcluido = QStringLiteral("Pagador/Sacador Excluído com sucesso.");
// Shown when the alteration returns Excluido, meaning the row was gone.
const QString MsgErroAlterar = QStringLiteral("Erro ao Alter.");

} // namespace

FrmSacado_Edicao::FrmSacado_Edicao(QWidget *pai)
    : FormularioSacado(pai)
{
    setObjectName(QStringLiteral("FrmSacado_Edicao"));
    setWindowTitle(QStringLiteral("Edição de Pagador/Sacador (A, E, C)"));
    // Both hidden boxes are children of the dialog. UA holds the stamp as it was loaded.
    txt_operacao = caixaOculta(this, QStringLiteral("txt_operacao"));
    UA = caixaOculta(this, QStringLiteral("UA"));

    // toggled fires for the button being unchecked as well as the one being checked. trocarTipo()
    // returns early for the unchecked one. CNPJ and CPF move the focus to the inscription; Outros
    // does not.
    connect(OptCNPJ, &QRadioButton::toggled, this, [this] { trocarTipo(OptCNPJ, true, false); });
    connect(OptCPF, &QRadioButton::toggled, this, [this] { trocarTipo(OptCPF, true, false); });
    connect(OptOutros, &QRadioButton::toggled, this, [this] { trocarTipo(OptOutros, false, false); });
    // On leaving an empty field it is marked with its message. The save still runs its own checks.
    connect(eventos(txtNome), &EventosCampo::LostFocus, this, [this] { marcarSeVazio(txtNome, MsgNomeVazio); });
    connect(eventos(txtEndereco), &EventosCampo::LostFocus, this, [this] { marcarSeVazio(txtEndereco, MsgEnderecoVazio); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
}

void FrmSacado_Edicao::BprHabilita(bool habilitado)
{
    habilitarControles({txtNome, OptCNPJ, OptCPF, OptOutros, txtEndereco, mskCEP, cmb_grupo_sacados}, habilitado);
}

bool FrmSacado_Edicao::carregar(const QString &inscricao, const QString &tipo)
{
    // Any Erro raised by the read propagates to BprBuscaDados(), which reports it.
    std::optional<sacados::Sacado> s = sacados::carregar(gCnnBanco, inscricao, tipo);
    if (!s) {
        avisoCritico(MensagemRegistroExcluido);
        return false;
    }
    // The loaded payer is kept exactly as read, because alterar() and excluir() compare every one
    // of its columns against the row.
    m_carregado = *s;
    txtNome->setText(s->nome);
    const QString letra = s->tipo.trimmed().toUpper();
    auto colocar = [this](const QString &texto) {
        try {
            mskInscricao->setClipText(texto);
        } catch (const Erro &) {
            // A stored inscription the mask cannot hold is shown as it is.
            mskInscricao->setMask(QString());
            mskInscricao->setClipText(texto);
        }
    };
    // The option is checked before the text is put in, because the toggled handler swaps the mask.
    // A letter other than J, F or O changes neither the option nor the inscription.
    if (letra == sacados::LetraCnpj) {
        OptCNPJ->setChecked(true);
        // The digits are padded to fill the mask. For example, CNPJ "123" becomes
        // "00000000000123".
        colocar(sacados::inscricaoDigitos(s->inscricao, letra));
    } else if (letra == sacados::LetraCpf) {
        OptCPF->setChecked(true);
        colocar(sacados::inscricaoDigitos(s->inscricao, letra));
    } else if (letra == sacados::LetraOutros) {
        OptOutros->setChecked(true);
        colocar(s->inscricao);
    }
    txtNome->setText(s->nome);
    txtEndereco->setText(s->endereco);
    txtCidade->setText(s->cidade);
    // Setting the CEP runs its look-up, which may replace the city with the
    // CEP table's; the stored UF is put back after it.
    try {
        mskCEP->setClipText(s->cep);
    } catch (const Erro &) { }
    const int uf = cmbUF->findText(s->uf.trimmed().toUpper());
    // findText returns -1 for a UF that is not in the list, and index -1 leaves no UF selected.
    cmbUF->setCurrentIndex(uf);
    UA->setText(s->ultAtualizacao);
    // Group 0, or a code missing from the list, leaves the combo as it was.
    if (s->grupo != 0) {
        const int i = cmb_grupo_sacados->findData(s->grupo);
        if (i >= 0)
            cmb_grupo_sacados->setCurrentIndex(i);
    }
    return true;
}

bool FrmSacado_Edicao::BprBuscaDados(const QString &inscricao, const QString &tipo)
{
    bool achou = false;
    // A read error is reported and then handled like a missing payer: the dialog is closed, never
    // shown, and false is returned.
    try {
        achou = carregar(inscricao, tipo);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao ler o Pagador/Sacador."), e);
    }
    if (!achou) {
        close();
        return false;
    }
    // This returns only after the modal dialog has closed, whatever was done in it.
    exibirModal(this);
    return true;
}

bool FrmSacado_Edicao::validarCampos()
{
    // The checks run in screen order and stop at the first empty field, which avisoCampo() points
    // out.
    if (mskInscricao->ClipText().trimmed().isEmpty()) {
        avisoCampo(mskInscricao, MsgInscricaoVazia);
        return false;
    }
    if (txtNome->text().trimmed().isEmpty()) {
        avisoCampo(txtNome, MsgNomeVazio);
        return false;
    }
    if (txtEndereco->text().trimmed().isEmpty()) {
        avisoCampo(txtEndereco, MsgEnderecoVazio);
        return false;
    }
    if (mskCEP->ClipText().trimmed().isEmpty()) {
        avisoCampo(mskCEP, MsgCepVazio);
        return false;
    }
    if (txtCidade->text().trimmed().isEmpty()) {
        avisoCampo(txtCidade, MsgCidadeVazia);
        return false;
    }
    // A true result from BprValidaCep refuses the CEP. It is passed cmbUF and txtCidade, the
    // fields it may fill.
    if (BprValidaCep(mskCEP->ClipText(), cmbUF, txtCidade, false)) {
        tentarFoco(mskCEP);
        return false;
    }
    return true;
}

void FrmSacado_Edicao::cmdSalvar_Click()
{
    // The letter is trimmed and upper-cased, so " a" counts as an alteration.
    const QString operacao = txt_operacao->text().trimmed().toUpper();
    // A consultation closes without validating, writing or refreshing the list.
    if (operacao == u"C") {
        close();
        return;
    }
    if (!validarControles(this))
        return;
    const sacados::Sacado digitado = dadosDigitados();
    if (operacao == u"A") {
        if (!validarCampos())
            return;
        sacados::Sacado s = digitado;
        qint64 grupo = 0;
        // With no group chosen, comGrupo is false and alterar() leaves the stored group as it is.
        // With "<NENHUM>", a group of 0 is written.
        const bool comGrupo = grupoEscolhido(&grupo);
        s.grupo = grupo;
        sacados::Resultado r;
        try {
            r = sacados::alterar(gCnnBanco, m_carregado, s, comGrupo);
        } catch (const Erro &e) {
            mostrarFalha(QStringLiteral("Erro ao alterar o Pagador/Sacador."), e);
            return;
        }
        // The dialog stays open and the list is not refreshed, so the user still sees what they
        // typed.
        if (r == sacados::Resultado::AlteradoPorOutro) {
            avisoInformacao(MensagemAlteracaoNaoPermitida);
            return;
        }
        avisoInformacao(r == sacados::Resultado::Gravado ? MsgAlterado : MsgErroAlterar);
    } else if (operacao == u"E") {
        // A deletion does not validate the fields on the screen, so an old
        // row with an incomplete field can still be deleted; it reaches the
        // row only while it is still as loaded.
        sacados::Resultado r;
        try {
            r = sacados::excluir(gCnnBanco, m_carregado);
        } catch (const Erro &e) {
            mostrarFalha(QStringLiteral("Erro ao excluir o Pagador/Sacador."), e);
            return;
        }
        if (r == sacados::Resultado::AlteradoPorOutro) {
            avisoInformacao(MensagemExclusaoNaoPermitida);
            return;
        }
        // A payer that is already gone gets no message, but the list is still refreshed and the
        // dialog closed.
        if (r == sacados::Resultado::Gravado)
            avisoInformacao(MsgExcluido);
    }
    // An operation letter other than A, E or C also reaches this point, with nothing written.
    atualizarLista();
    close();
}

} // namespace fx::registers
