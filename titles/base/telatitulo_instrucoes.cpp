// The instruction area and the message places of the title screens.

#include "titles/base/telatitulo.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/modal.h"
#include "shell/twips.h"
#include "titles/base/modelotitulo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace fx::titles {
namespace {

// Label3, the "%" after the rate of instruction 18, is never switched.
bool segueACaixa(const ParteInstrucao &p) { return qstrcmp(p.nome, "Label3") != 0; }

} // namespace

void TelaTitulo::chkInstrucao_Click(int nn)
{
    QCheckBox *chk = m_chk[nn];
    if (!chk)
        return;
    const bool marcada = chk->isChecked();
    if (nn == 16 && marcada && recusaProtesto())
        return;
    for (const ParteInstrucao &p : partesQuadro(nn))
        if (segueACaixa(p))
            if (QWidget *w = m_fra[nn]->findChild<QWidget *>(QString::fromLatin1(p.nome)))
                w->setEnabled(marcada);
}

bool TelaTitulo::recusaProtesto()
{
    if (!OptOutros || !OptOutros->isChecked())
        return false;
    plataforma::mensagem(QStringLiteral("Instrução de protesto não pode ser marcada quando o tipo de inscrição do "
                                        "pagador for 'outros'"),
                         plataforma::Botoes::Ok, plataforma::Icone::Informacao);
    // Unticking runs the box's handler again, which disables the frame.
    m_chk[16]->setChecked(false);
    return true;
}

void TelaTitulo::BprLimpaInstrucoes()
{
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        m_chk[nn]->setChecked(false);
        m_chk[nn]->setVisible(false);
    }
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn)
        m_fra[nn]->setVisible(false);
    for (const QString &nome : camposInstrucoes()) {
        QWidget *w = controleInstrucao(nome);
        if (auto *m = qobject_cast<fx::MaskField *>(w))
            m->setClipText(QString());
        else if (auto *t = qobject_cast<QLineEdit *>(w))
            t->clear();
    }
    picespacoInstrucao->setVisible(true);
    m_chk[18]->resize(twips::paraPixels(1800), m_chk[18]->height());
}

void TelaTitulo::BprBloqueiaInstrucoes()
{
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        m_chk[nn]->setEnabled(false);
        for (const ParteInstrucao &p : partesQuadro(nn))
            if (segueACaixa(p))
                if (QWidget *w = m_fra[nn]->findChild<QWidget *>(QString::fromLatin1(p.nome)))
                    w->setEnabled(false);
    }
}

void TelaTitulo::dispoeInstrucoesMarcadas()
{
    int topo = 120;
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        QCheckBox *chk = m_chk[nn];
        if (!chk->isChecked())
            continue;
        mostrarInstrucaoMarcada(nn, topo, 1500);
        topo += 360;
    }
}

void TelaTitulo::mostrarInstrucaoMarcada(int nn, int topo, int largura)
{
    QCheckBox *chk = m_chk[nn];
    QFrame *fra = m_fra[nn];
    fra->setVisible(true);
    fra->move(fra->x(), twips::paraPixels(topo));
    chk->setVisible(true);
    chk->resize(twips::paraPixels(largura), chk->height());
    QFont f = chk->font();
    f.setBold(true);
    chk->setFont(f);
    const QString legenda = legendaInstrucaoModelo(nn);
    if (!legenda.isEmpty())
        chk->setText(legenda);
}

void TelaTitulo::dispoeInstrucoesDoTitulo(const QHash<int, QString> &tipos)
{
    int topo = 120;
    int quantidade = 0;
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        QCheckBox *chk = m_chk[nn];
        QFrame *fra = m_fra[nn];
        if (!chk->isChecked()) {
            fra->setVisible(false);
            continue;
        }
        ++quantidade;
        fra->setVisible(true);
        fra->move(fra->x(), twips::paraPixels(topo));
        chk->setVisible(true);
        chk->resize(twips::paraPixels(nn == 18 ? 1800 : 1500), chk->height());
        chk->setText(tipos.value(nn));
        topo += 360;
    }
    picespacoInstrucao->setVisible(quantidade == 0);
}

bool TelaTitulo::carteiraSemJuros() const { return cmbCarteira && EspeciesSemJuros.contains(cmbCarteira->currentText().left(4)); }

void TelaTitulo::aplicarTravaJuros()
{
    const bool travada = carteiraSemJuros();
    for (int nn : {8, 9, 10}) {
        m_chk[nn]->setEnabled(!travada);
        if (travada)
            m_chk[nn]->setChecked(false);
    }
}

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
