// The defaults of the title model file applied to the entry screen: each
// option, list row and box is chosen as the user would choose it, so that
// its own handler carries the screen along (the modality rebuilds the
// bloquetos, the bloqueto the carteiras and documents, a ticked instruction
// enables its fields).

#include "titles/entry/frmtitulos_inclusao.h"

#include "core/erro.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "titles/base/modelotitulo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles {
namespace {

// The number of the error of a value that is not of the kind expected.
constexpr int ErroTipo = 13;

void escreverData(fx::MaskField *campo, const QString &valor)
{
    if (valor.trimmed().isEmpty())
        campo->setClipText(QString());
    else
        campo->setText(valor);
}

// The list's row whose number (its item data) is the stored one; nothing
// chosen when none is. A value that is not a number fails, unless the list
// is empty.
void escolherLinha(QComboBox *combo, const QString &chave, const LinhaModelo &linha)
{
    if (linha.vazia() || combo->count() == 0)
        return;
    if (linha.invalida())
        throw Erro(ErroTipo, descricaoLinhaInvalida(chave, linha));
    const int numero = *linha.numero();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == numero) {
            combo->setCurrentIndex(i);
            return;
        }
}

} // namespace

void FrmTitulos_inclusao::BprBuscaDadosPadrao()
{
    try {
        aplicarDadosPadrao(lerDadosPadrao());
    } catch (const std::exception &e) {
        // What the earlier steps set stays; the caller goes on.
        mostrarCaixaDaFalha(mensagemErroModelo(causaDaFalha(e)), plataforma::Icone::Critico, e);
    }
}

void FrmTitulos_inclusao::avisarModeloIlegivel(const QString &recusa)
{
    if (recusa.isEmpty())
        return;
    plataforma::mensagem(mensagemModeloIlegivel(recusa), plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
}

void FrmTitulos_inclusao::aplicarDadosPadrao(const DadosPadrao &p)
{
    // Modality and printing party; an option the modality has disabled
    // (Beneficiário under Desconto) is left alone.
    if (p.tipoCobranca == QLatin1String("C"))
        OptCobranca->setChecked(true);
    else
        optDesconto->setChecked(true);
    if (p.tipoImpressao == QLatin1String("B"))
        escolherSeHabilitada(optImprimeBanco);
    else if (p.tipoImpressao == QLatin1String("C"))
        escolherSeHabilitada(OptImprimeCliente);

    // The rows, each in the lists the one before it left.
    escolherLinha(CmbBloqueto, QStringLiteral("Bloqueto"), p.bloqueto);
    escolherLinha(cmbCarteira, QStringLiteral("Carteira"), p.carteira);
    escolherLinha(cmbDocumento, QStringLiteral("Documento"), p.documento);

    escreverData(mskdataEmissao, p.dataEmissao);
    if (p.valorTitulo.trimmed().isEmpty()) {
        txtValorTitulo->clear();
    } else {
        // The value as stored, with no length limit.
        txtValorTitulo->setMaxLength(32767);
        txtValorTitulo->setText(p.valorTitulo);
    }
    if (p.tipoVencimento.trimmed().isEmpty()) {
        CmbVCTO->setEditText(QString());
        CmbVCTO->setCurrentIndex(-1);
        CmbVCTO->setCurrentIndex(0);
    } else {
        for (int i = 0; i < CmbVCTO->count(); ++i)
            if (CmbVCTO->itemText(i).compare(p.tipoVencimento, Qt::CaseInsensitive) == 0) {
                CmbVCTO->setCurrentIndex(i);
                break;
            }
    }
    escreverData(mskVencimento, p.dataVencimento);
    if (!p.aceite.trimmed().isEmpty()) {
        cmbAceite->setEditText(p.aceite);
        for (int i = 0; i < cmbAceite->count(); ++i)
            if (cmbAceite->itemText(i).compare(p.aceite, Qt::CaseInsensitive) == 0) {
                cmbAceite->setCurrentIndex(i);
                break;
            }
    }

    // The messages. With the document list's fifth row chosen the front and
    // the beneficiary's message are not restored; neither is a message whose
    // place the chosen bloqueto or document does not allow (its button is
    // disabled), and the bloqueto's flags are applied again at the end: a
    // document choice may have offered the beneficiary's message that the
    // bloqueto does not print.
    const bool quintoDocumento = cmbDocumento->currentIndex() == 4;
    const RegistroBloqueto *bloqueto = bloquetoEscolhido();
    const auto bloquetoAdmite = [bloqueto](const QString RegistroBloqueto::*indicador) {
        return !bloqueto || bloqueto->*indicador == QLatin1String("S");
    };
    const struct {
        const QString &texto;
        QCheckBox *marca;
        QPlainTextEdit *caixa;
        QPushButton *botao;
        bool regraQuinto;
        bool admitida;
    } mensagens[] = {
        {p.mensagemFrente, ChkMsgfrente, txtmensagem_Frente, cmdSelMensagemFrente, true,
         bloquetoAdmite(&RegistroBloqueto::indMsgFrente)},
        {p.mensagemCedente, chkMsgCedente, txtmensagem_Cedente, cmdmsgcedente, true,
         bloquetoAdmite(&RegistroBloqueto::indMsgCedente)},
        {p.mensagemVerso, ChkMsgverso, txtmensagem_Verso, CmdMsgVerso, false, bloquetoAdmite(&RegistroBloqueto::indMsgVerso)}};
    for (const auto &m : mensagens) {
        const bool restaura = !m.texto.trimmed().isEmpty() && !(m.regraQuinto && quintoDocumento) && m.botao->isEnabled()
                              && m.admitida;
        if (!m.texto.trimmed().isEmpty())
            m.marca->setEnabled(true);
        if (restaura) {
            m.marca->setChecked(true);
            messages::escreverTextoNaCaixa(m.caixa, m.texto);
        } else {
            m.marca->setChecked(false);
            m.caixa->clear();
        }
    }
    if (bloqueto)
        aplicarMensagensDoBloqueto(*bloqueto);

    // The instructions of the modality; 08 to 10 stay off while the chosen
    // carteira locks them.
    const QString modalidade = OptCobranca->isChecked() ? QStringLiteral("C") : QStringLiteral("D");
    if (OptCobranca->isChecked() || optDesconto->isChecked()) {
        for (int nn : instrucoesDoModelo(modalidade)) {
            const InstrucaoPadrao &ip = p.instrucao(nn);
            if (!ip.preenchida())
                continue;
            if ((nn == 8 || nn == 9 || nn == 10) && carteiraSemJuros())
                continue;
            if (nn == 18)
                instrucoes->txtperc_instr_18->setText(ip.percentual);
            instrucoes->picespacoInstrucao->setVisible(false);
            instrucoes->Fra_instrucao(nn)->setVisible(true);
            instrucoes->chkInstrucao(nn)->setChecked(true);
            switch (nn) {
            case 1:
                instrucoes->txtValor_instr01->setText(ip.valor);
                break;
            case 2:
                escreverData(instrucoes->mskData_instr02, ip.data);
                instrucoes->txtValor_instr02->setText(ip.valor);
                break;
            case 4:
                instrucoes->txtValor_instr04->setText(ip.valor);
                break;
            case 8:
                instrucoes->txtValor_instr08->setText(ip.valor);
                break;
            case 9:
                escreverData(instrucoes->mskData_instr09, ip.data);
                instrucoes->txtValor_instr09->setText(ip.valor);
                break;
            case 10:
                instrucoes->txtperc_instr10->setText(ip.percentual);
                break;
            case 12:
                instrucoes->txtPrazo_instr12->setText(ip.prazo);
                instrucoes->txtPerc_instr12->setText(ip.percentual);
                break;
            case 13:
                instrucoes->txtPrazo_instr13->setText(ip.prazo);
                instrucoes->txtPerc_instr13->setText(ip.percentual);
                break;
            case 14:
                escreverData(instrucoes->mskdata_instr14, ip.data);
                instrucoes->txtValor_instr_14->setText(ip.valor);
                break;
            case 15:
                instrucoes->txtPrazo_instr15->setText(ip.prazo);
                break;
            case 16:
                instrucoes->txtPrazo_instr16->setText(ip.prazo);
                break;
            default:
                break;
            }
        }
    }
    instrucoes->dispoeMarcadas();
}

} // namespace fx::titles
