// Filling a title screen from a stored title: the list rows chosen by code,
// the options, the dates, the instructions with their values and the
// messages, all without running the controls' handlers, so that no field
// check or message box is raised while the screen is filled.

#include "titles/base/telatitulo.h"

#include "core/erro.h"
#include "maskfield/maskfield.h"
#include "messages/seletormensagens.h"
#include "shell/twips.h"
#include "titles/base/controlestitulo.h"
#include "titles/base/dadostitulo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace fx::titles {
namespace {

// Chooses the combo's item whose row matches, without its Click; true when
// one does.
template <class Registro, class Igual>
bool escolherLinha(QComboBox *combo, const QList<Registro> &linhas, Igual igual)
{
    if (!combo)
        return false;
    // Each item's data is its row's position counted from 1. Items with missing or out-of-range
    // data are skipped, and the first matching item is chosen.
    for (int item = 0; item < combo->count(); ++item) {
        bool ok = false;
        const int posicao = combo->itemData(item).toInt(&ok);
        if (!ok || posicao < 1 || posicao > linhas.size() || !igual(linhas.at(posicao - 1)))
            continue;
        // The blocker keeps the list's Click from running and ends at the return.
        const QSignalBlocker bloqueio(combo);
        combo->setCurrentIndex(item);
        // The edit text is set to the item's text so that linhaEscolhida treats the item as chosen
        // and not as typed over.
        if (combo->isEditable())
            combo->setEditText(combo->itemText(item));
        return true;
    }
    // With no match, the current choice is left as it was.
    return false;
}

// A date as stored ("dd/mm/yyyy") into a date field, quietly; a blank one,
// or one the field refuses, leaves it empty.
void escreverData(fx::MaskField *campo, const QString &data)
{
    const QSignalBlocker bloqueio(campo);
    // The date is trimmed first. If the field throws Erro on a text it cannot take, the field is
    // emptied instead.
    try {
        if (data.trimmed().isEmpty())
            campo->setClipText(QString());
        else
            campo->setText(data.trimmed());
    } catch (const Erro &) {
        campo->setClipText(QString());
    }
}

// The option chosen quietly; the other one of its group falls by itself.
void escolherQuieta(QRadioButton *opcao)
{
    if (!opcao)
        return;
    // Only this button's signals are blocked.
    const QSignalBlocker bloqueio(opcao);
    opcao->setChecked(true);
}

} // namespace

TelaTitulo::Preenchimento::Preenchimento(TelaTitulo &tela)
    : m_tela(tela)
{
    // A count rather than a flag, so fillings nested inside one another keep m_preenchendo raised
    // until the outermost one ends.
    ++m_tela.m_preenchendo;
}

TelaTitulo::Preenchimento::~Preenchimento() { --m_tela.m_preenchendo; }

bool TelaTitulo::escolherCedentePorCodigo(const QString &codCedente)
{
    if (!CmbCedente)
        return false;
    const QString procurado = codCedente.trimmed();
    for (int item = 0; item < CmbCedente->count(); ++item) {
        // The code taken from each item's text is compared with the trimmed code that was asked
        // for, and the first item that matches is chosen.
        if (codigoDoItemCedente(CmbCedente->itemText(item)) != procurado)
            continue;
        const QSignalBlocker bloqueio(CmbCedente);
        CmbCedente->setCurrentIndex(item);
        CmbCedente->setEditText(CmbCedente->itemText(item));
        return true;
    }
    return false;
}

bool TelaTitulo::escolherBloquetoPorCodigo(qint64 codBloqueto)
{
    return escolherLinha(CmbBloqueto, colCmbBloqueto,
                         [codBloqueto](const RegistroBloqueto &r) { return r.codBloqueto == codBloqueto; });
}

bool TelaTitulo::escolherCarteiraPorCodigo(qint64 codCarteira)
{
    return escolherLinha(cmbCarteira, colCmbCarteira,
                         [codCarteira](const RegistroCarteira &r) { return r.codCarteira == codCarteira; });
}

bool TelaTitulo::escolherDocumentoPorCodigo(qint64 numDocumento)
{
    return escolherLinha(cmbDocumento, colCmbDocumento,
                         [numDocumento](const RegistroDocumento &r) { return r.numeroDocumento == numDocumento; });
}

void TelaTitulo::escolherModalidade(const QString &tipoCobranca)
{
    const QString t = tipoCobranca.trimmed().toUpper();
    // The letter is compared after trimming and without regard to case; any other letter leaves
    // both options as they were.
    if (t == QLatin1String("C"))
        escolherQuieta(OptCobranca);
    else if (t == QLatin1String("D"))
        escolherQuieta(optDesconto);
}

void TelaTitulo::escolherImpressao(const QString &respImpressao)
{
    const QString r = respImpressao.trimmed().toUpper();
    if (r == QLatin1String("B"))
        escolherQuieta(optImprimeBanco);
    else if (r == QLatin1String("C"))
        escolherQuieta(OptImprimeCliente);
}

void TelaTitulo::escolherNossoNumero(bool automatico) { escolherQuieta(automatico ? OptAutomatico : OptManual); }

void TelaTitulo::definirNossoNumero(const QString &nossoNumero, const QString &digitos)
{
    // 32767 is the QLineEdit default, so a limit set earlier does not cut the stored number. The
    // number is padded with zeros to 8 digits and its check digits to 2.
    txtNosso_numero->setMaxLength(32767);
    txtNosso_numero->setText(numeroComZeros(nossoNumero, 8));
    txtNC_nossonumero->setText(numeroComZeros(digitos, 2));
}

void TelaTitulo::definirDataEmissao(const QString &data) { escreverData(mskdataEmissao, data); }

void TelaTitulo::definirVencimento(const QString &tipoVencimento, const QString &data)
{
    const QString t = tipoVencimento.trimmed().toUpper();
    // "1" chooses À Vista, "9" chooses Apresentação, and any other type chooses Data. An item the
    // combo does not have gives index -1.
    const QString item = t == QLatin1String("1")   ? QStringLiteral("À Vista")
                         : t == QLatin1String("9") ? QStringLiteral("Apresentação")
                                                   : QStringLiteral("Data");
    if (CmbVCTO) {
        const QSignalBlocker bloqueio(CmbVCTO);
        CmbVCTO->setCurrentIndex(CmbVCTO->findText(item));
        if (CmbVCTO->isEditable())
            CmbVCTO->setEditText(item);
    }
    fx::MaskField *campo = t == QLatin1String("1")   ? mskVencimento_AVISTA
                           : t == QLatin1String("9") ? mskVencimento_APRESENTACAO
                                                     : mskVencimento;
    // Only the field for that type gets the date; the other two are emptied. For example, type "9"
    // writes mskVencimento_APRESENTACAO, empties the other two fields and disables mskVencimento.
    for (fx::MaskField *m : {mskVencimento, mskVencimento_AVISTA, mskVencimento_APRESENTACAO})
        if (m)
            escreverData(m, m == campo ? data : QString());
    if (mskVencimento)
        mskVencimento->setEnabled(campo == mskVencimento);
}

void TelaTitulo::definirAceite(const QString &aceite)
{
    const QString texto = aceite.trimmed().toUpper();
    const QSignalBlocker bloqueio(cmbAceite);
    // An aceite the combo lacks leaves it with no item chosen, though an editable combo still
    // shows the text.
    cmbAceite->setCurrentIndex(cmbAceite->findText(texto));
    if (cmbAceite->isEditable())
        cmbAceite->setEditText(texto);
}

void TelaTitulo::definirMensagem(const QString &letra, const QString &texto)
{
    const QString l = letra.trimmed().toUpper();
    // Any letter other than F or V goes to the cedente message.
    QCheckBox *marca = l == QLatin1String("F")   ? ChkMsgfrente
                       : l == QLatin1String("V") ? ChkMsgverso
                                                 : chkMsgCedente; // "B" in the models, "C" in the title's rows
    QPlainTextEdit *caixa = l == QLatin1String("F")   ? txtmensagem_Frente
                            : l == QLatin1String("V") ? txtmensagem_Verso
                                                      : txtmensagem_Cedente;
    if (!marca || !caixa)
        return;
    const bool presente = !texto.trimmed().isEmpty();
    {
        const QSignalBlocker bloqueio(marca);
        // The box is enabled when a text is present but never disabled here; a blank text only
        // unticks it and clears the text.
        if (presente)
            marca->setEnabled(true);
        marca->setChecked(presente);
    }
    const QSignalBlocker bloqueio(caixa);
    if (presente)
        messages::escreverTextoNaCaixa(caixa, texto);
    else
        caixa->clear();
}

// --- read for a save -------------------------------------------------------------------------

void TelaTitulo::lerInstrucoesEMensagens(std::array<InstrucaoTitulo, NumeroInstrucoes> &instrucoes,
                                         MensagensTitulo &mensagens) const
{
    this->instrucoes->ler(instrucoes);
    // Each message is read as its box's tick together with its text, taken apart from each other,
    // so a text is kept even when its box is unticked.
    mensagens.frente = {ChkMsgfrente->isChecked(), messages::textoDaCaixa(txtmensagem_Frente)};
    mensagens.verso = {ChkMsgverso->isChecked(), messages::textoDaCaixa(txtmensagem_Verso)};
    mensagens.cedente = {chkMsgCedente->isChecked(), messages::textoDaCaixa(txtmensagem_Cedente)};
}

} // namespace fx::titles
