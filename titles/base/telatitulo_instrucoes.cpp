// What the title screens do with their instruction area and their message
// places: the boxes' Click, the protest refused, the carteira's lock of the
// interest instructions and the pickers.

#include "titles/base/telatitulo.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace fx::titles {

void TelaTitulo::chkInstrucao_Click(int nn)
{
    QCheckBox *chk = instrucoes->chkInstrucao(nn);
    if (nn == 16 && chk->isChecked() && recusaProtesto())
        return;
    instrucoes->seguirCaixa(nn);
}

bool TelaTitulo::recusaProtesto()
{
    if (!pagador || !pagador->outros || !pagador->outros->isChecked())
        return false;
    plataforma::mensagem(QStringLiteral("Instrução de protesto não pode ser marcada quando o tipo de inscrição do "
                                        "pagador for 'outros'"),
                         plataforma::Botoes::Ok, plataforma::Icone::Informacao);
    // Unticking runs the box's handler again, which disables the frame.
    instrucoes->chkInstrucao(16)->setChecked(false);
    return true;
}

void TelaTitulo::BprLimpaInstrucoes() { instrucoes->limpar(); }

bool TelaTitulo::carteiraSemJuros() const { return cmbCarteira && EspeciesSemJuros.contains(cmbCarteira->currentText().left(4)); }

void TelaTitulo::aplicarTravaJuros() { instrucoes->travarJuros(carteiraSemJuros()); }

messages::SeletorInstrucoes *TelaTitulo::criarSeletorInstrucoes()
{
    // The instructions of this screen's modality, whatever another title
    // screen has chosen since.
    return new messages::FrmInstrucao(this, this, modalidadeEscolhida());
}

messages::SeletorMensagens *TelaTitulo::criarSeletorMensagens() { return new messages::FrmMensagem_Selecao(this, this); }

void TelaTitulo::cmdInstrucoes_Click()
{
    QPointer<messages::SeletorInstrucoes> seletor;
    protegido(QStringLiteral("Erro ao abrir a seleção de instruções."), [&] {
        // Making the picker reads its tree (a failure was shown by it).
        seletor = criarSeletorInstrucoes();
        if (seletor && seletor->prepararSelecao())
            exibirModal(seletor);
    });
    if (seletor)
        seletor->deleteLater();
}

void TelaTitulo::abrirSeletorMensagem(const QString &letra)
{
    QPointer<messages::SeletorMensagens> seletor;
    protegido(QStringLiteral("Erro ao abrir a seleção de mensagens."), [&] {
        gsMensagemTitulo.clear();
        gsMensagemTexto.clear();
        gbMensagemSelecionada = false;
        seletor = criarSeletorMensagens();
        if (seletor && seletor->preparar(letra))
            exibirModal(seletor);
    });
    if (seletor)
        seletor->deleteLater();
}

} // namespace fx::titles
