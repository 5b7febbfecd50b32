// What the options, the lists, the instruction boxes and the payer's fields
// of the edit screen do to the screen when they change.

#include "titles/edit/frmtitulos_alteracao_normal.h"

#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/registrotelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles {

void FrmTitulos_alteracao_normal::ligarHandlers()
{
    const auto opcao = [this](QRadioButton *o, void (FrmTitulos_alteracao_normal::*h)()) {
        connect(o, &QRadioButton::toggled, this, [this, h](bool marcada) {
            if (marcada)
                protegido(QStringLiteral("Erro ao mudar a opção."), [this, h] { (this->*h)(); });
        });
    };
    opcao(OptCobranca, &FrmTitulos_alteracao_normal::OptCobranca_Click);
    opcao(optDesconto, &FrmTitulos_alteracao_normal::optDesconto_Click);
    opcao(optImprimeBanco, &FrmTitulos_alteracao_normal::optImprimeBanco_Click);
    opcao(OptImprimeCliente, &FrmTitulos_alteracao_normal::OptImprimeCliente_Click);
    opcao(OptCNPJSAC, &FrmTitulos_alteracao_normal::OptCNPJSAC_Click);
    opcao(OptCPFSAC, &FrmTitulos_alteracao_normal::OptCPFSAC_Click);
    opcao(OptOutros, &FrmTitulos_alteracao_normal::OptOutros_Click);
    opcao(optCnpjSacador, &FrmTitulos_alteracao_normal::optCnpjSacador_Click);
    opcao(optCPFSacador, &FrmTitulos_alteracao_normal::optCPFSacador_Click);

    // A list's Click runs on a choice, by the user or by code.
    const auto lista = [this](QComboBox *c, void (FrmTitulos_alteracao_normal::*h)()) {
        aoClicarCombo(c, this, [this, h](int indice) {
            if (indice >= 0)
                protegido(QStringLiteral("Erro ao escolher na lista."), [this, h] { (this->*h)(); });
        });
    };
    lista(CmbBloqueto, &FrmTitulos_alteracao_normal::CmbBloqueto_Click);
    lista(cmbCarteira, &FrmTitulos_alteracao_normal::cmbCarteira_Click);
    lista(cmbDocumento, &FrmTitulos_alteracao_normal::cmbDocumento_Click);
    lista(CmbVCTO, &FrmTitulos_alteracao_normal::CmbVCTO_Click);

    connect(mskInscricao_sac, &MaskField::Change, this, [this] { mskInscricao_sac_Change(); });
    connect(eventos(mskInscricao_sac), &EventosCampo::LostFocus, this, [this] { mskInscricao_sac_LostFocus(); });
    connect(CmdPesquisa, &QPushButton::clicked, this, [this] { CmdPesquisa_Click(); });
    connect(CmdIncluiSacado, &QPushButton::clicked, this, [this] { CmdIncluiSacado_Click(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(CmdSalvarImprimir, &QPushButton::clicked, this, [this] { CmdSalvarImprimir_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

// --- modality and printing party ------------------------------------------------------------------

void FrmTitulos_alteracao_normal::esvaziarCascata()
{
    for (QComboBox *c : {cmbDocumento, cmbCarteira}) {
        c->setEditText(QString());
        c->setEnabled(false);
    }
    BprMontaBloquetos(modalidadeEscolhida().isEmpty() ? gsTipoCobranca : modalidadeEscolhida(),
                      impressaoEscolhida().isEmpty() ? gsRespImpressao : impressaoEscolhida());
}

void FrmTitulos_alteracao_normal::OptCobranca_Click()
{
    gsTipoCobranca = QStringLiteral("C");
    OptOutros->setEnabled(true);
    esvaziarCascata();
    habilitarSacador(false);
    OptCobParcelada->setEnabled(true);
    OptImprimeCliente->setEnabled(true);
    BprLimpaInstrucoes();
}

void FrmTitulos_alteracao_normal::optDesconto_Click()
{
    gsTipoCobranca = QStringLiteral("D");
    for (QComboBox *c : {cmbDocumento, cmbCarteira}) {
        c->setEditText(QString());
        c->setEnabled(false);
    }
    OptOutros->setEnabled(false);
    desmarcar(OptOutros);
    esvaziarCascata();
    habilitarSacador(false);
    OptCobParcelada->setEnabled(false);
    OptCobUn->setChecked(true);
    // A desconto title is printed by the bank.
    optImprimeBanco->setChecked(true);
    OptImprimeCliente->setEnabled(false);
    BprLimpaInstrucoes();
}

void FrmTitulos_alteracao_normal::optImprimeBanco_Click()
{
    CmdSalvarImprimir->setVisible(false);
    gsRespImpressao = QStringLiteral("B");
    esvaziarCascata();
}

void FrmTitulos_alteracao_normal::OptImprimeCliente_Click()
{
    CmdSalvarImprimir->setVisible(true);
    gsRespImpressao = QStringLiteral("C");
    esvaziarCascata();
    habilitarSacador(false);
}

// --- the lists -------------------------------------------------------------------------------------------

void FrmTitulos_alteracao_normal::CmbBloqueto_Click()
{
    const RegistroBloqueto *escolhido = bloquetoEscolhido();
    if (!escolhido)
        return;
    aplicarMensagensDoBloqueto(*escolhido);
    BprMontaCarteiras();
    BprMontaDocumentos();
}

void FrmTitulos_alteracao_normal::aplicarMensagensDoBloqueto(const RegistroBloqueto &b)
{
    const struct {
        const QString &indicador;
        QPushButton *botao;
        QCheckBox *marca;
    } locais[] = {{b.indMsgFrente, cmdSelMensagemFrente, ChkMsgfrente},
                  {b.indMsgVerso, CmdMsgVerso, ChkMsgverso},
                  {b.indMsgCedente, cmdmsgcedente, chkMsgCedente}};
    for (const auto &l : locais) {
        if (l.indicador == QLatin1String("S")) {
            l.botao->setEnabled(true);
        } else {
            l.marca->setChecked(false);
            l.botao->setEnabled(false);
        }
    }
}

void FrmTitulos_alteracao_normal::cmbCarteira_Click() { aplicarTravaJuros(); }

void FrmTitulos_alteracao_normal::cmbDocumento_Click()
{
    if (cmbDocumento->currentText().trimmed().isEmpty())
        return;
    aplicarRegraDocumento();
}

void FrmTitulos_alteracao_normal::aplicarRegraDocumento()
{
    const RegistroDocumento *d = documentoEscolhido();
    if (!d)
        return;
    if (d->comSacador()) {
        // A drawer, and no beneficiary message.
        cmdmsgcedente->setEnabled(false);
        chkMsgCedente->setChecked(false);
        txtmensagem_Cedente->clear();
        habilitarSacador(true);
    } else {
        cmdmsgcedente->setEnabled(true);
        habilitarSacador(false);
    }
}

void FrmTitulos_alteracao_normal::CmbVCTO_Click()
{
    const QString tipo = CmbVCTO->currentText().trimmed().toUpper();
    if (tipo.isEmpty())
        return;
    if (tipo == QLatin1String("DATA")) {
        mskVencimento_APRESENTACAO->setClipText(QString());
        mskVencimento_AVISTA->setClipText(QString());
        mskVencimento->setEnabled(true);
        OptCobParcelada->setEnabled(true);
        return;
    }
    const bool apresentacao = tipo == QStringLiteral("APRESENTAÇÃO");
    if (!apresentacao && tipo != QStringLiteral("À VISTA"))
        return;
    mskVencimento->setEnabled(false);
    mskVencimento->setClipText(QString());
    OptCobParcelada->setEnabled(false);
    OptCobUn->setChecked(true);
    (apresentacao ? mskVencimento_AVISTA : mskVencimento_APRESENTACAO)->setClipText(QString());
    if (!mskdataEmissao->ClipText().isEmpty())
        (apresentacao ? mskVencimento_APRESENTACAO : mskVencimento_AVISTA)->setText(Data::hoje().somarDias(15).ddMmAaaa());
}

// --- payer and drawer --------------------------------------------------------------------------------------

void FrmTitulos_alteracao_normal::trocarMascaraPagador(const QString &mascara, int tamanho)
{
    mskInscricao_sac->setMask(mascara);
    if (mascara.isEmpty())
        mskInscricao_sac->setMaxLength(tamanho);
    mskInscricao_sac->setClipText(QString());
}

void FrmTitulos_alteracao_normal::OptCNPJSAC_Click()
{
    trocarMascaraPagador(MascarasPadrao::Cnpj, 0);
    if (!gbAlteracaoTituloNormal)
        TentaFoco(mskInscricao_sac);
}

void FrmTitulos_alteracao_normal::OptCPFSAC_Click()
{
    trocarMascaraPagador(MascarasPadrao::Cpf, 0);
    if (!gbAlteracaoTituloNormal)
        TentaFoco(mskInscricao_sac);
}

void FrmTitulos_alteracao_normal::OptOutros_Click()
{
    trocarMascaraPagador(QString(), 14);
    if (gbAlteracaoTituloNormal)
        return;
    TentaFoco(mskInscricao_sac);
    // No protest for such a payer.
    Fra_instrucao(16)->setVisible(false);
    chkInstrucao(16)->setChecked(false);
    txtPrazo_instr16->clear();
}

void FrmTitulos_alteracao_normal::optCnpjSacador_Click()
{
    mskInscricao_sacador->setMask(MascarasPadrao::Cnpj);
    limitarDigitacao(txtsacador, 17);
}

void FrmTitulos_alteracao_normal::optCPFSacador_Click()
{
    mskInscricao_sacador->setMask(MascarasPadrao::Cpf);
    limitarDigitacao(txtsacador, 20);
}

void FrmTitulos_alteracao_normal::mskInscricao_sac_Change()
{
    if (preenchendo())
        return;
    txtnomesacado->clear();
    const int necessarios = OptCNPJSAC->isChecked() ? 14 : OptCPFSAC->isChecked() ? 11 : 15;
    if (mskInscricao_sac->ClipText().size() >= necessarios)
        return;
    txtEnderecoSacado->clear();
    MskCEPSacado->setClipText(QString());
    txtCidade->clear();
    cmbEstadoSacado->setCurrentIndex(-1);
}

void FrmTitulos_alteracao_normal::mskInscricao_sac_LostFocus() { CmdPesquisa_Click(); }

void FrmTitulos_alteracao_normal::CmdPesquisa_Click()
{
    if (gbAlteracaoTituloNormal || preenchendo())
        return;
    if (!OptCNPJSAC->isChecked() && !OptCPFSAC->isChecked() && !OptOutros->isChecked()) {
        plataforma::aviso(MensagemTipoInscricao);
        return;
    }
    TelaTitulo::CmdPesquisa_Click();
}

void FrmTitulos_alteracao_normal::CmdIncluiSacado_Click()
{
    if (RegistroTelas *r = RegistroTelas::atual())
        protegido(QStringLiteral("Erro ao abrir a Inclusão de Pagador/Sacador."),
                  [r] { r->mostrarModal(QStringLiteral("FrmSacado_inclusao")); });
}

} // namespace fx::titles
