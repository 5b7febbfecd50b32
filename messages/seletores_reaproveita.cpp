/*
 * Adapts the shared instruction and message pickers to the remittance-reuse screen. Both
 * constructors fall back through alvoOuTela to the loaded frmReaproveitaRemessa. The message
 * picker takes a fixed variant, and the instruction picker builds its tree at construction from
 * the file's modality.
 */
#include "messages/seletores_reaproveita.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/campos_foco.h"
#include "shell/registrotelas.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace fx::messages {
namespace {

const QString NomeTelaReaproveita = QStringLiteral("frmReaproveitaRemessa");

VarianteSeletorMensagens varianteReaproveita()
{
    VarianteSeletorMensagens v;
    v.legendaConfirmar = QStringLiteral("Ok");
    v.primeiraEntrada.clear();
    v.contagem = false;
    v.dicaModelo = false;
    return v;
}

} // namespace

FrmInstrucao_REAPROVEITA::FrmInstrucao_REAPROVEITA(QWidget *alvo, QWidget *pai, const QString &modalidade)
    : SeletorInstrucoes(alvoOuTela(alvo, NomeTelaReaproveita), pai)
    , m_modalidade(modalidade)
{
    setObjectName(QStringLiteral("FrmInstrucao_REAPROVEITA"));
    cmdCancelaSelSacado->setToolTip(QStringLiteral("Votla à tela anterior"));
    // Called here and not in the base constructor, so the tree is built through this class's
    // modalidade() with m_modalidade already set.
    Form_Load();
}

// gsTipoCobrancaArquivo is read on each call, not captured at construction.
QString FrmInstrucao_REAPROVEITA::modalidade() const { return m_modalidade.isEmpty() ? gsTipoCobrancaArquivo : m_modalidade; }

void FrmInstrucao_REAPROVEITA::cmdOkSelSacado_Click()
{
    escreverNoAlvo();
    done(QDialog::Accepted);
    // The focus goes to "Selecionar" and one Tab moves it on along the
    // screen's tab order. A button that cannot take the focus gets no Tab.
    QWidget *botao = controleAlvo<QWidget>(QStringLiteral("cmdInstrucoes"));
    // No Tab is sent when TentaFoco answers false; the dialog is already closed either way.
    if (!TentaFoco(botao))
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(botao, &tab);
}

FrmMensagem_REAPROV::FrmMensagem_REAPROV(QWidget *alvo, QWidget *pai)
    : SeletorMensagens(alvoOuTela(alvo, NomeTelaReaproveita), varianteReaproveita(), pai)
{
    setObjectName(QStringLiteral("FrmMensagem_REAPROV"));
}

} // namespace fx::messages
