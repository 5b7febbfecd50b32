/*
 * Registers a new payer. The constructor hides the "Outros" option, starts with the CNPJ digit
 * count, and wires the inscription field, the UF key filter and "Salvar". The inscription is
 * checked when the field is left, through verificarInscricao, and again in cmdSalvar_Click. That
 * second pass repeats the CNPJ/CPF and duplicate tests and then tests name, address, CEP and city
 * in screen order. Only when every test passes does it build the payer from dadosDigitados and
 * grupoEscolhido, insert it, refresh the open payer list and close.
 */
#include "registers/sacado_inclusao.h"

#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::registers {
namespace {

// Messages used only by this dialog; the messages both payer dialogs share come from
// FormularioSacado.
const QString MsgNomeSalvar = QStringLiteral("Informe o nome do Pagador/Sacador");
const QString MsgErroConsultar = QStringLiteral("Erro ao consultar o Pagador/Sacador.");
const QString MsgErroIncluir = QStringLiteral("Erro ao incluir o Pagador/Sacador.");
const QString MsgIncluido = QStringLiteral("Pagador/Sacador cadastrado com sucesso.");

} // namespace

FrmSacado_inclusao::FrmSacado_inclusao(QWidget *pai)
    : FormularioSacado(pai)
{
    setObjectName(QStringLiteral("FrmSacado_inclusao"));
    setWindowTitle(QStringLiteral("Inclusão de Pagador/Sacador"));
    // Only CNPJ and CPF can be chosen here. m_digitos starts at the CNPJ count, so
    // mskInscricao_Change waits for a full CNPJ until CPF is picked.
    OptOutros->setVisible(false);
    m_digitos = DigitosCnpj;

    // Each option's toggled signal calls trocarTipo with both flags set. In an exclusive group,
    // toggled fires for the option turning off as well as for the one turning on, so one switch
    // runs trocarTipo twice, each time with the option whose signal fired.
    connect(OptCNPJ, &QRadioButton::toggled, this, [this] { trocarTipo(OptCNPJ, true, true); });
    connect(OptCPF, &QRadioButton::toggled, this, [this] { trocarTipo(OptCPF, true, true); });
    connect(OptOutros, &QRadioButton::toggled, this, [this] { trocarTipo(OptOutros, true, true); });
    connect(mskInscricao, &MaskField::Change, this, [this] { mskInscricao_Change(); });
    // Enter reaches the field untouched. Any other key goes through FiltroTeclaUF, which receives
    // KeyAscii by reference.
    connect(mskInscricao, &MaskField::KeyPress, this, [](int &KeyAscii) {
        if (KeyAscii != teclas::Enter)
            FiltroTeclaUF(KeyAscii);
    });
    instalarFiltroTecla(cmbUF, filtroComEnter(FiltroTeclaUF));
    // Validate passes the caller's Cancel, so a refusal can hold the focus in the field. LostFocus
    // runs the same check with a throwaway flag, so its messages and marks are shown but its
    // refusal is discarded.
    connect(eventos(mskInscricao), &EventosCampo::Validate, this, [this](bool &Cancel) { verificarInscricao(Cancel); });
    connect(eventos(mskInscricao), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        verificarInscricao(ignorado);
    });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });

    // The user starts with the inscription, as in the beneficiary entry: the
    // dialog opens with the focus there, not on the type options, so that
    // what is typed at once is not lost.
    mskInscricao->setFocus(Qt::OtherFocusReason);
}

// Moves on to the name once the text from ClipText has exactly the digits of the chosen type, e.g.
// 11 after picking CPF; a shorter or longer text leaves the focus where it is.
void FrmSacado_inclusao::mskInscricao_Change()
{
    if (mskInscricao->ClipText().size() == m_digitos)
        tentarFoco(txtNome);
}

// An empty inscription returns true after the required mark, without setting Cancel, so the field
// can be left empty and the gap is caught again at save. For CNPJ or CPF, RegraInscricao judges
// the number first and its refusal ends the check; with OptOutros checked that test is skipped.
bool FrmSacado_inclusao::verificarInscricao(bool &Cancel)
{
    const QString inscricao = mskInscricao->ClipText().trimmed();
    if (inscricao.isEmpty()) {
        MarcaCampoObrigatorio(mskInscricao, MsgInscricaoVazia);
        return true;
    }
    try {
        if (!OptOutros->isChecked()) {
            const TipoInscricao tipo = OptCNPJ->isChecked() ? TipoInscricao::Cnpj : TipoInscricao::Cpf;
            if (!RegraInscricao(mskInscricao, tipo, MsgInscricaoVazia, Cancel))
                return false;
        }
        // The duplicate lookup takes the inscription as ClipText gives it, untrimmed, together
        // with the chosen type letter.
        if (sacados::existe(gCnnBanco, mskInscricao->ClipText(), letraEscolhida())) {
            avisoCampo(mskInscricao, MsgJaCadastrado);
            Cancel = true;
            return false;
        }
    } catch (const Erro &e) {
        // An inscription whose duplicate test could not run is not taken:
        // the user is told, and "Voltar" still leaves.
        mostrarFalha(MsgErroConsultar, e);
        tentarFoco(mskInscricao);
        Cancel = true;
        return false;
    }
    // Reached only after every test passed: the required mark left by an earlier empty attempt is
    // cleared.
    DesmarcaCampoObrigatorio(mskInscricao);
    return true;
}

// Every step returns at its first refusal with one message, so nothing is written until all field
// tests pass, and the fields keep their contents for another try.
void FrmSacado_inclusao::cmdSalvar_Click()
{
    if (!validarControles(this))
        return;
    const QString inscricao = mskInscricao->ClipText();
    if (inscricao.trimmed().isEmpty()) {
        avisoCampo(mskInscricao, MsgInscricaoVazia);
        return;
    }
    try {
        if (!OptOutros->isChecked()) {
            const TipoInscricao tipo = OptCNPJ->isChecked() ? TipoInscricao::Cnpj : TipoInscricao::Cpf;
            QString falha;
            // validarInscricao tells a wrong number from a failure of the checking routine itself.
            // The first shows the type's own message; the second shows the text the routine left
            // in falha and returns the focus to the field.
            switch (validarInscricao(inscricao, tipo, &falha)) {
            case ResultadoInscricao::Valida:
                break;
            case ResultadoInscricao::Invalida:
                avisoCampo(mskInscricao, mensagemInscricaoInvalida(tipo));
                return;
            case ResultadoInscricao::FalhaBiblioteca:
                caixaSimples(falha);
                tentarFoco(mskInscricao);
                return;
            }
        }
        // The duplicate test is repeated just before writing, since the check on leaving the field
        // ran earlier and its outcome is not kept.
        if (sacados::existe(gCnnBanco, inscricao, letraEscolhida())) {
            avisoCampo(mskInscricao, MsgJaCadastrado);
            return;
        }
    } catch (const Erro &e) {
        mostrarFalha(MsgErroConsultar, e);
        return;
    }
    if (txtNome->text().trimmed().isEmpty()) {
        avisoCampo(txtNome, MsgNomeSalvar);
        return;
    }
    if (txtEndereco->text().trimmed().isEmpty()) {
        avisoCampo(txtEndereco, MsgEnderecoVazio);
        return;
    }
    if (mskCEP->ClipText().trimmed().isEmpty()) {
        avisoCampo(mskCEP, MsgCepVazio);
        return;
    }
    // A true result from BprValidaCep refuses the CEP. The look-up is given cmbUF and txtCidade,
    // which is why the city is tested only after it.
    if (BprValidaCep(mskCEP->ClipText(), cmbUF, txtCidade, false)) {
        tentarFoco(mskCEP);
        return;
    }
    if (txtCidade->text().trimmed().isEmpty()) {
        avisoCampo(txtCidade, MsgCidadeVazia);
        return;
    }

    // The group is set apart from dadosDigitados. grupoEscolhido gives 0 for "<NENHUM>", and its
    // bool tells incluir whether a group is written at all.
    sacados::Sacado s = dadosDigitados();
    qint64 grupo = 0;
    const bool comGrupo = grupoEscolhido(&grupo);
    s.grupo = grupo;
    qint64 linhas = 0;
    try {
        linhas = sacados::incluir(gCnnBanco, s, comGrupo);
    } catch (const Erro &e) {
        // Another workstation registered the same payer since the check
        // above: the payer's key, the table's only unique rule, refuses the
        // second row. The engine's answer tells it, whatever became of the
        // other row since.
        if (dados::chaveDuplicada(e))
            avisoCampo(mskInscricao, MsgJaCadastrado);
        else
            mostrarFalha(MsgErroIncluir, e);
        return;
    }
    if (linhas < 1) {
        // Nothing was written: the user is told and the data stay on the
        // screen, to be saved again.
        mostrarFalha(MsgErroIncluir, QStringLiteral("Nenhuma linha foi incluída."));
        return;
    }
    avisoInformacao(MsgIncluido);
    atualizarLista();
    close();
}

} // namespace fx::registers
