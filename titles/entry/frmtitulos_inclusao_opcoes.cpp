// The option groups and the lists of the title entry screen: what choosing
// each option or list row does to the screen.

#include "titles/entry/frmtitulos_inclusao.h"

#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace fx::titles {
namespace {

// The three due-date types as CmbVCTO_Click compares them, against the list's trimmed, upper-cased
// text; the list's "À Vista" reads as TipoAVista after toUpper.
const QString TipoData = QStringLiteral("DATA");
const QString TipoAVista = QStringLiteral("À VISTA");
const QString TipoApresentacao = QStringLiteral("APRESENTAÇÃO");

// Puts the window's background colour back on a field that the current choice takes out of use.
void normal(QWidget *w) { definirCorFundo(w, corFundoJanela()); }

} // namespace

// --- modality and printing party --------------------------------------------------------------

void FrmTitulos_inclusao::OptCobranca_Click()
{
    // gsTipoCobranca is shared state; CmbBloqueto_Click falls back on it when no modality can be
    // read from the options.
    gsTipoCobranca = QStringLiteral("C");
    pagador->outros->setEnabled(true);
    esvaziarCascata();
    HabilitaParcelas(false);
    HabilitaSacador(false);
    // Parcels are offered only with an automatic nosso número, and the next test withdraws them
    // again unless the due type is Data; an empty CmbVCTO or "À Vista" leaves OptCobParcelada
    // disabled.
    if (!OptManual->isChecked())
        OptCobParcelada->setEnabled(true);
    if (CmbVCTO->currentText().trimmed().toUpper() != TipoData) {
        OptCobParcelada->setEnabled(false);
        HabilitaParcelas(false);
    }
    OptImprimeCliente->setEnabled(true);
    BprLimpaInstrucoes();
    OptManual->setEnabled(true);
    cmdSelMensagemFrente->setEnabled(true);
}

void FrmTitulos_inclusao::optDesconto_Click()
{
    gsTipoCobranca = QStringLiteral("D");
    // The payer's "outros" inscription is disabled and unticked, so a desconto title cannot keep
    // it.
    pagador->outros->setEnabled(false);
    desmarcar(pagador->outros);
    esvaziarCascata();
    HabilitaParcelas(false);
    HabilitaSacador(false);
    // A desconto title is single, automatically numbered and printed by the bank.
    OptCobParcelada->setEnabled(false);
    OptCobUnica->setChecked(true);
    OptAutomatico->setChecked(true);
    optImprimeBanco->setChecked(true);
    OptImprimeCliente->setEnabled(false);
    BprLimpaInstrucoes();
}

void FrmTitulos_inclusao::optImprimeBanco_Click()
{
    // With the bank printing, save-and-print is hidden and the number is made automatic.
    CmdSalvarImprimir->setVisible(false);
    gsRespImpressao = QStringLiteral("B");
    esvaziarCascata();
    OptAutomatico->setChecked(true);
    HabilitaSacador(false);
}

void FrmTitulos_inclusao::OptImprimeCliente_Click()
{
    // Save-and-print is shown only for a single title; OptCobParcelada_Click hides it for a
    // series.
    if (!OptCobParcelada->isChecked())
        CmdSalvarImprimir->setVisible(true);
    gsRespImpressao = QStringLiteral("C");
    esvaziarCascata();
    OptManual->setEnabled(true);
    HabilitaSacador(false);
    // The focus goes to the first of the cedente or bloqueto lists that is still empty, else to
    // the single-title option.
    if (CmbCedente->currentText().trimmed().isEmpty())
        TentaFoco(CmbCedente);
    else if (CmbBloqueto->currentText().trimmed().isEmpty())
        TentaFoco(CmbBloqueto);
    else
        TentaFoco(OptCobUnica);
}

// --- nosso número ------------------------------------------------------------------------------

void FrmTitulos_inclusao::OptAutomatico_Click()
{
    // The typed number is disabled and emptied; it is computed again only once a cedente is
    // chosen, and parcels come back only under cobrança.
    txtNosso_numero->setEnabled(false);
    txtNosso_numero->clear();
    txtNC_nossonumero->clear();
    if (OptCobranca->isChecked())
        OptCobParcelada->setEnabled(true);
    if (!CmbCedente->currentText().trimmed().isEmpty())
        BprCalculaNossoNumero();
}

void FrmTitulos_inclusao::OptManual_Click()
{
    // The number and its check digit are shown, enabled and emptied for typing.
    lblNossoNumero->setVisible(true);
    txtNosso_numero->setVisible(true);
    txtNC_nossonumero->setVisible(true);
    txtNosso_numero->setEnabled(true);
    txtNosso_numero->clear();
    txtNC_nossonumero->clear();
    // A typed number is for one title: a series always takes automatic ones.
    OptCobParcelada->setEnabled(false);
    desmarcar(OptCobParcelada);
    TentaFoco(CmbCedente);
}

// --- single title or parcels ----------------------------------------------------------------------

void FrmTitulos_inclusao::definirTiposVencimento(const QStringList &itens, int escolher)
{
    {
        // The blocker keeps clear, addItems and the reset to no row from emitting CmbVCTO's
        // signals; only the choice made after the block ends is signalled.
        const QSignalBlocker bloqueio(CmbVCTO);
        CmbVCTO->clear();
        CmbVCTO->addItems(itens);
        CmbVCTO->setCurrentIndex(-1);
    }
    // An index outside the new list, such as -1 or 1 on a one-row list, leaves no row chosen.
    if (escolher >= 0 && escolher < CmbVCTO->count())
        CmbVCTO->setCurrentIndex(escolher);
}

void FrmTitulos_inclusao::OptCobUnica_Click()
{
    // Read before the list is rebuilt, so a single title keeps the row it had: row 0 (Data) stays
    // Data, and -1 leaves none.
    const int tipo = CmbVCTO->currentIndex();
    // Seu número takes ten characters for a single title and six for a series.
    limitarDigitacao(txtseuNumero, 10);
    Fraparcelas->setEnabled(false);
    HabilitaParcelas(false);
    if (!optImprimeBanco->isChecked())
        CmdSalvarImprimir->setVisible(true);
    definirTiposVencimento({QStringLiteral("Data"), QStringLiteral("À Vista"), QStringLiteral("Apresentação")}, tipo);
    // The parcel fields are out of use, so their background is set back to the window's.
    for (QWidget *w : {static_cast<QWidget *>(TxtQtdParc), static_cast<QWidget *>(cmbDia), static_cast<QWidget *>(TxtPrazo)})
        normal(w);
}

void FrmTitulos_inclusao::OptCobParcelada_Click()
{
    Fraparcelas->setEnabled(true);
    FraVectoparcelas->setEnabled(true);
    HabilitaParcelas(true);
    CmdSalvarImprimir->setVisible(false);
    limitarDigitacao(txtseuNumero, 6);
    // A number already longer than six, typed while ten were allowed, is reported and focused; it
    // is not cut here.
    if (txtseuNumero->text().size() > 6) {
        plataforma::mensagem(MensagemSeuNumeroParcelado, plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
        TentaFoco(txtseuNumero);
    }
    // A series always has dated due dates.
    definirTiposVencimento({QStringLiteral("Data")}, 0);
}

void FrmTitulos_inclusao::optPrazo_Click()
{
    // Due dates by period: the day list is disabled with no row, and the focus moves only while
    // the screen is visible.
    cmbDia->setEnabled(false);
    cmbDia->setCurrentIndex(-1);
    TxtPrazo->setEnabled(true);
    if (isVisible())
        TentaFoco(TxtPrazo);
    normal(cmbDia);
}

void FrmTitulos_inclusao::optDia_Click()
{
    // Due dates by day: the period is disabled and emptied.
    TxtPrazo->setEnabled(false);
    TxtPrazo->clear();
    cmbDia->setEnabled(true);
    TentaFoco(cmbDia);
    normal(TxtPrazo);
}

// --- payer and drawer types ------------------------------------------------------------------------

void FrmTitulos_inclusao::OptCNPJSAC_Click()
{
    // The field is emptied because what was typed under the other mask does not fit the new one.
    pagador->inscricao->setMask(MascarasPadrao::Cnpj);
    pagador->inscricao->setClipText(QString());
    TentaFoco(pagador->inscricao);
}

void FrmTitulos_inclusao::OptCPFSAC_Click()
{
    pagador->inscricao->setMask(MascarasPadrao::Cpf);
    pagador->inscricao->setClipText(QString());
    TentaFoco(pagador->inscricao);
}

void FrmTitulos_inclusao::OptOutros_Click()
{
    // Instruction 16 does not allow "outros": the choice is undone by ticking CNPJ and the
    // inscription emptied, and nothing else changes.
    if (instrucoes->chkInstrucao(16)->isChecked()) {
        plataforma::aviso(
            QStringLiteral("Tipo de Inscrição do Sacado não pode ser 'outros' quando existe instrução de protesto."));
        pagador->cnpj->setChecked(true);
        pagador->inscricao->setClipText(QString());
        return;
    }
    // Without a mask the inscription takes up to 15 characters, and instruction 16 is hidden,
    // unticked and emptied.
    pagador->inscricao->setMask(QString());
    pagador->inscricao->setMaxLength(15);
    pagador->inscricao->setClipText(QString());
    instrucoes->Fra_instrucao(16)->setVisible(false);
    instrucoes->chkInstrucao(16)->setChecked(false);
    instrucoes->txtPrazo_instr16->clear();
}

void FrmTitulos_inclusao::optCnpjSacador_Click()
{
    // The drawer's name is limited to 17 characters with a CNPJ and 20 with a CPF.
    trocarMascaraInscricao(sacador->inscricao, TipoInscricao::Cnpj, true);
    limitarDigitacao(sacador->nome, 17);
}

void FrmTitulos_inclusao::optCPFSacador_Click()
{
    trocarMascaraInscricao(sacador->inscricao, TipoInscricao::Cpf, true);
    limitarDigitacao(sacador->nome, 20);
}

// --- the lists ---------------------------------------------------------------------------------------

void FrmTitulos_inclusao::CmbCedente_Click()
{
    // An empty cedente does nothing; the flag its check sets is not read, and the number is
    // recomputed only when automatic.
    if (CmbCedente->currentText().trimmed().isEmpty())
        return;
    bool cancelar = false;
    CmbCedente_Validate(cancelar);
    if (OptAutomatico->isChecked())
        BprCalculaNossoNumero();
}

QString FrmTitulos_inclusao::mensagemSemCarteiras(const QString &bloqueto, const QString &modalidade)
{
    // "D" names Desconto and any other value Cobrança; bloqueto "  X1 " with "D" gives
    // "...bloqueto X1 na modalidade Desconto...".
    return QStringLiteral("Não existem carteiras para o bloqueto %1 na modalidade %2. Escolha outro bloqueto ou outra"
                          " modalidade para incluir o título.")
        .arg(bloqueto.trimmed(), modalidade == QLatin1String("D") ? QStringLiteral("Desconto") : QStringLiteral("Cobrança"));
}

void FrmTitulos_inclusao::CmbBloqueto_Click()
{
    const RegistroBloqueto *escolhido = bloquetoEscolhido();
    if (!escolhido)
        return;
    const QString bloqueto = escolhido->texto;
    // The bloqueto's message flags go first, then the carteira and document lists are rebuilt from
    // it, then its check runs on them.
    aplicarMensagensDoBloqueto(*escolhido);
    BprMontaCarteiras();
    BprMontaDocumentos();
    bool cancelar = false;
    CmbBloqueto_Validate(cancelar);
    if (cmbCarteira->count() == 0) {
        // The Carteira stays empty and disabled, and its check lets the
        // focus go anywhere: the user learns now, not at the save, what it
        // needs.
        const QString modalidade = modalidadeEscolhida();
        // When no modality can be read from the options, gsTipoCobranca names it.
        avisoInformacao(mensagemSemCarteiras(bloqueto, modalidade.isEmpty() ? gsTipoCobranca : modalidade));
        return;
    }
    // The focus moves on only when both the carteira and the document have a row.
    if (!cmbCarteira->currentText().trimmed().isEmpty() && !cmbDocumento->currentText().trimmed().isEmpty())
        TentaFoco(OptCobUnica);
}

void FrmTitulos_inclusao::cmbCarteira_Click()
{
    // The carteira's interest lock is applied before its check runs.
    aplicarTravaJuros();
    bool cancelar = false;
    cmbCarteira_Validate(cancelar);
}

void FrmTitulos_inclusao::cmbDocumento_Click()
{
    // An empty document does nothing; otherwise it is checked and then its rule applied.
    if (cmbDocumento->currentText().trimmed().isEmpty())
        return;
    bool cancelar = false;
    cmbDocumento_Validate(cancelar);
    aplicarRegraDocumento();
}

void FrmTitulos_inclusao::CmbVCTO_Click()
{
    const QString tipo = CmbVCTO->currentText().trimmed().toUpper();
    if (tipo.isEmpty())
        return;
    if (tipo == TipoData) {
        // Data empties both other date fields, enables the date field, and offers parcels again
        // except under desconto or with a typed number.
        mskVencimento_AVISTA->setClipText(QString());
        mskVencimento_APRESENTACAO->setClipText(QString());
        mskVencimento->setEnabled(true);
        if (!optDesconto->isChecked() && !OptManual->isChecked())
            OptCobParcelada->setEnabled(true);
        return;
    }
    const bool apresentacao = tipo == TipoApresentacao;
    // A text that is none of the three types leaves the screen as it is.
    if (!apresentacao && tipo != TipoAVista)
        return;
    // À Vista and Apresentação disable and empty the date field, withdraw parcels and empty the
    // field of the other type; the chosen type's field then gets today plus 15 days.
    normal(mskVencimento);
    mskVencimento->setClipText(QString());
    mskVencimento->setEnabled(false);
    OptCobParcelada->setEnabled(false);
    (apresentacao ? mskVencimento_AVISTA : mskVencimento_APRESENTACAO)->setClipText(QString());
    // Counted from the day of the choice; only once an issue date is typed.
    if (!mskdataEmissao->ClipText().isEmpty())
        (apresentacao ? mskVencimento_APRESENTACAO : mskVencimento_AVISTA)->setText(Data::hoje().somarDias(15).ddMmAaaa());
}

void FrmTitulos_inclusao::cmbDia_Click()
{
    bool cancelar = false;
    // The flag the check sets is not read; the check runs for its messages.
    cmbDia_Validate(cancelar);
}

// Choosing the aceite moves the focus to the identification field.
void FrmTitulos_inclusao::cmbAceite_Click() { TentaFoco(txtIdentificacao); }

} // namespace fx::titles
