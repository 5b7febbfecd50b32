/*
 * Provides the dialog base shared by the payer screens. The constructor builds the widgets, the
 * layout, the tab order, the key filters and the CEP rules; every widget is parented to the
 * dialog, so Qt deletes it along with the dialog. Helpers turn the screen into a sacados::Sacado,
 * a type letter or a group choice. trocarTipo() swaps the inscription mask when the type changes,
 * keeping what was typed. After a save, atualizarLista() refreshes the payer list screen if that
 * screen is open. Escape is ignored, and closing clears the status text.
 */
#include "registers/sacado_formulario.h"

#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/nomeado.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "registers/sacado_relaciona.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::registers {

const QString FormularioSacado::MsgInscricaoVazia = QStringLiteral("Informe o Código da inscrição do Pagador/Sacador");
const QString FormularioSacado::MsgJaCadastrado = QStringLiteral("Código do Pagador/Sacador já cadastrado.");
const QString FormularioSacado::MsgNomeVazio = QStringLiteral("Informe o Nome do Pagador/Sacador");
const QString FormularioSacado::MsgEnderecoVazio = QStringLiteral("Informe o endereço do Pagador/Sacador");
const QString FormularioSacado::MsgCepVazio = QStringLiteral("Informe o CEP do Pagador/Sacador");
const QString FormularioSacado::MsgCidadeVazia = QStringLiteral("Informe a cidade do Pagador/Sacador");

FormularioSacado::FormularioSacado(QWidget *pai)
    : QDialog(pai)
{
    // The dialog shows only a title and a close button. MSWindowsFixedSizeDialogHint asks Windows
    // for a frame that cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraSacado = nomeado(new QGroupBox(this), "fraSacado");
    fraInscricao = nomeado(new QGroupBox(QStringLiteral("Inscrição"), fraSacado), "fraInscricao");
    OptCNPJ = nomeado(new QRadioButton(QStringLiteral("CNPJ"), fraInscricao), "OptCNPJ");
    OptCPF = nomeado(new QRadioButton(QStringLiteral("CPF"), fraInscricao), "OptCPF");
    OptOutros = nomeado(new QRadioButton(QStringLiteral("Outros"), fraInscricao), "OptOutros");
    mskInscricao = nomeado(new MaskField(fraInscricao), "mskInscricao");
    lblSacado = nomeado(new QLabel(QStringLiteral("Nome:"), fraSacado), "lblSacado");
    txtNome = nomeado(new QLineEdit(fraSacado), "txtNome");
    lblEndereco = nomeado(new QLabel(QStringLiteral("Endereço:"), fraSacado), "lblEndereco");
    txtEndereco = nomeado(new QLineEdit(fraSacado), "txtEndereco");
    lblCep = nomeado(new QLabel(QStringLiteral("Cep:"), fraSacado), "lblCep");
    mskCEP = nomeado(new MaskField(fraSacado), "mskCEP");
    lblEstado = nomeado(new QLabel(QStringLiteral("UF:"), fraSacado), "lblEstado");
    cmbUF = nomeado(new QComboBox(fraSacado), "cmbUF");
    lblCidade = nomeado(new QLabel(QStringLiteral("Cidade:"), fraSacado), "lblCidade");
    txtCidade = nomeado(new QLineEdit(fraSacado), "txtCidade");
    Frame1 = nomeado(new QGroupBox(QStringLiteral("Grupo"), fraSacado), "Frame1");
    Label1 = nomeado(new QLabel(QStringLiteral("Nome do Grupo:"), Frame1), "Label1");
    cmb_grupo_sacados = nomeado(new QComboBox(Frame1), "cmb_grupo_sacados");
    cmdSalvar = nomeado(new QPushButton(QStringLiteral("Salvar"), this), "cmdSalvar");
    CmdCancel = nomeado(new QPushButton(QStringLiteral("Voltar"), this), "CmdCancel");

    // The CNPJ mask is set by hand. Derived dialogs connect their toggled handlers after this
    // constructor has run, so setChecked here does not run trocarTipo().
    OptCNPJ->setChecked(true);
    mskInscricao->setMask(MascarasPadrao::Cnpj);
    mskCEP->setMask(MascarasPadrao::Cep);
    txtNome->setMaxLength(35);
    txtEndereco->setMaxLength(40);
    txtCidade->setMaxLength(15);
    preencherListaUF(cmbUF);
    // UF and city are disabled because the CEP rules fill them; BprValidaCep() and RegraCep()
    // receive both fields.
    cmbUF->setEnabled(false);
    txtCidade->setEnabled(false);
    Frame1->setVisible(false);
    cmdSalvar->setDefault(true);
    cmdSalvar->setAutoDefault(true);
    // Because Voltar is not autoDefault, Enter keeps pressing Salvar even while Voltar has the
    // focus.
    CmdCancel->setAutoDefault(false);
    definirCausaValidacao(CmdCancel, false);

    // Layout.
    auto *ins = new QHBoxLayout(fraInscricao);
    ins->addWidget(OptCNPJ);
    ins->addWidget(OptCPF);
    ins->addWidget(OptOutros);
    // A stretch factor of 1 gives the inscription field the width left over by the three options.
    ins->addWidget(mskInscricao, 1);
    auto *grupo = new QHBoxLayout(Frame1);
    grupo->addWidget(Label1);
    grupo->addWidget(cmb_grupo_sacados, 1);
    auto *g = new QGridLayout(fraSacado);
    g->addWidget(fraInscricao, 0, 0, 1, 4);
    g->addWidget(lblSacado, 1, 0);
    g->addWidget(txtNome, 1, 1, 1, 3);
    g->addWidget(lblEndereco, 2, 0);
    g->addWidget(txtEndereco, 2, 1, 1, 3);
    g->addWidget(lblCep, 3, 0);
    g->addWidget(mskCEP, 3, 1);
    g->addWidget(lblEstado, 3, 2);
    g->addWidget(cmbUF, 3, 3);
    g->addWidget(lblCidade, 4, 0);
    g->addWidget(txtCidade, 4, 1, 1, 3);
    g->addWidget(Frame1, 5, 0, 1, 4);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(CmdCancel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(fraSacado);
    v->addLayout(botoes);
    // The type options are not in this chain, so tabbing out of the inscription goes straight to
    // the name.
    setTabOrder(mskInscricao, txtNome);
    setTabOrder(txtNome, txtEndereco);
    setTabOrder(txtEndereco, mskCEP);
    setTabOrder(mskCEP, cmbUF);
    setTabOrder(cmbUF, txtCidade);
    setTabOrder(txtCidade, cmdSalvar);
    setTabOrder(cmdSalvar, CmdCancel);

    // Field rules both dialogs share.
    instalarFiltroTecla(txtNome, filtroComEnter(FiltroTeclaTexto));
    instalarFiltroTecla(txtCidade, filtroComEnter(FiltroTeclaTexto));
    instalarFiltroTecla(txtEndereco, filtroComEnter(FiltroTeclaEndereco));
    // Each of the five typed fields selects its whole text when entered.
    for (QWidget *w : {static_cast<QWidget *>(mskInscricao), static_cast<QWidget *>(mskCEP), static_cast<QWidget *>(txtNome),
                       static_cast<QWidget *>(txtEndereco), static_cast<QWidget *>(txtCidade)})
        selecionarAoEntrar(w);
    // Change fires on every edit. mskCEP_Change() acts only once the CEP is complete.
    connect(mskCEP, &MaskField::Change, this, [this] { mskCEP_Change(); });
    connect(eventos(mskCEP), &EventosCampo::Validate, this, [this](bool &Cancel) { mskCEP_Validate(Cancel); });
    // Leaving the field runs the same rule as Validate, with a flag nobody reads, so the focus is
    // not held back.
    connect(eventos(mskCEP), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        mskCEP_Validate(ignorado);
    });
    // Validate only marks the empty field. Cancel is never set, so the focus may leave.
    connect(eventos(txtNome), &EventosCampo::Validate, this, [this](bool &) { marcarSeVazio(txtNome, MsgNomeVazio); });
    connect(eventos(txtEndereco), &EventosCampo::Validate, this,
            [this](bool &) { marcarSeVazio(txtEndereco, MsgEnderecoVazio); });
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

// Anything other than CNPJ or CPF counts as Outros, including no option checked at all.
QString FormularioSacado::letraEscolhida() const
{
    if (OptCNPJ->isChecked())
        return sacados::LetraCnpj;
    if (OptCPF->isChecked())
        return sacados::LetraCpf;
    return sacados::LetraOutros;
}

QString FormularioSacado::nomeEscolhido() const { return sacados::nomeTipo(letraEscolhida()); }

// The group and the stamp are left at their defaults, 0 and empty. Callers set the group through
// grupoEscolhido().
sacados::Sacado FormularioSacado::dadosDigitados() const
{
    sacados::Sacado s;
    s.inscricao = mskInscricao->ClipText();
    s.tipo = letraEscolhida();
    s.nome = txtNome->text().trimmed();
    s.endereco = txtEndereco->text().trimmed();
    s.cidade = txtCidade->text().trimmed();
    s.cep = mskCEP->ClipText();
    // The UF is upper-cased so it compares with the stored one.
    s.uf = cmbUF->currentText().toUpper();
    return s;
}

bool FormularioSacado::grupoEscolhido(qint64 *codigo) const
{
    const QString texto = cmb_grupo_sacados->currentText().trimmed();
    // No item selected, or a blank text, means no choice. In that case *codigo is left untouched
    // and the caller leaves the group column out.
    if (cmb_grupo_sacados->currentIndex() < 0 || texto.isEmpty())
        return false;
    // "<NENHUM>" in any case means "no group": the code is 0 and the return is true, so the 0 is
    // written.
    if (texto.toUpper() == u"<NENHUM>")
        *codigo = 0;
    else
        *codigo = cmb_grupo_sacados->currentData().toLongLong();
    return true;
}

void FormularioSacado::trocarTipo(QRadioButton *opcao, bool moverFoco, bool limitarOutros)
{
    // Both the unchecked and the checked radio button call this. Only the checked one acts.
    if (!opcao->isChecked())
        return;
    // The text is read under the old mask and put back under the new one.
    const QString mantido = mskInscricao->ClipText();
    if (opcao == OptCNPJ || opcao == OptCPF) {
        const TipoInscricao tipo = opcao == OptCNPJ ? TipoInscricao::Cnpj : TipoInscricao::Cpf;
        mskInscricao->setMask(mascaraInscricao(tipo));
        // m_digitos is updated only for CNPJ and CPF. Under Outros it keeps its last value.
        m_digitos = fx::digitosNecessarios(tipo);
    } else {
        mskInscricao->setMask(QString());
    }
    if (moverFoco)
        tentarFoco(mskInscricao);
    try {
        mskInscricao->setClipText(mantido);
    } catch (const Erro &) {
        // Digits the new mask cannot take are dropped with the old mask.
    }
    // The 15-character limit applies only when a caller asks for it. The edition dialog never
    // does.
    if (opcao == OptOutros && limitarOutros)
        mskInscricao->setMaxLength(15);
}

void FormularioSacado::mskCEP_Change()
{
    const QString cep = mskCEP->ClipText();
    // Lookup runs only on a CEP of exactly DigitosCep digits, so partial typing does not trigger
    // it.
    if (cep.size() != DigitosCep)
        return;
    // A CEP that passes sends the focus to Salvar.
    if (!BprValidaCep(cep, cmbUF, txtCidade, false))
        tentarFoco(cmdSalvar);
}

void FormularioSacado::mskCEP_Validate(bool &Cancel) { RegraCep(mskCEP, cmbUF, txtCidade, MsgCepVazio, Cancel); }

void FormularioSacado::atualizarLista()
{
    // Nothing is done when the list screen is not open. The qobject_cast gives null if the
    // registered screen is of another type.
    if (!BprFormCarregado(QStringLiteral("FrmSacado_relaciona")))
        return;
    RegistroTelas *r = RegistroTelas::atual();
    auto *lista = r ? qobject_cast<FrmSacado_relaciona *>(r->tela(QStringLiteral("FrmSacado_relaciona"))) : nullptr;
    if (!lista)
        return;
    // The payer is saved; only the list could fail to show it.
    protegido(QStringLiteral("Erro ao atualizar a lista de Pagadores/Sacadores."), [&] {
        // The group combo is rebuilt before the search reruns, then the list is positioned on this
        // payer by the inscription field's Text() and the type word.
        lista->BprMontaComboGrupo();
        lista->CmdPesquisa_Click();
        lista->BprPosicionaLista(mskInscricao->Text(), nomeEscolhido());
    });
}

void FormularioSacado::keyPressEvent(QKeyEvent *evento)
{
    // "Voltar" is not the cancel button: Escape does nothing.
    if (!ignorarEscape(evento))
        QDialog::keyPressEvent(evento);
}

void FormularioSacado::closeEvent(QCloseEvent *evento)
{
    // The status text is cleared on every close, whether it comes from Voltar, from Salvar or from
    // the window's close button.
    definirTextoStatus(QString());
    QDialog::closeEvent(evento);
}

} // namespace fx::registers
