#include "printing/listaimpressao.h"

#include "printing/frmimpressao_imp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace fx::impressao {

void ListaImpressao::montarBloqueto(const QRect &grupo, int yCarne, const QRect &opcao)
{
    auto *bloqueto = new QGroupBox(QStringLiteral("Bloqueto"), fraFiltros);
    bloqueto->setObjectName(QStringLiteral("fraBloqueto"));
    posicionar(bloqueto, grupo);
    OptCCB = new QRadioButton(QStringLiteral("Envelope - CCB"), bloqueto);
    OptCCB->setObjectName(QStringLiteral("OptCCB"));
    posicionar(OptCCB, QRect(120, 240, 1700, 255));
    // The envelope starts chosen, so the first search and layout are for envelopes.
    OptCCB->setChecked(true);
    OptCSB = new QRadioButton(QStringLiteral("Carnê - CSB"), bloqueto);
    OptCSB->setObjectName(QStringLiteral("OptCSB"));
    posicionar(OptCSB, QRect(120, yCarne, 1700, 255));
    chkCSB3 = new QCheckBox(QStringLiteral("3 carnês por página"), bloqueto);
    chkCSB3->setObjectName(QStringLiteral("chkCSB3"));
    chkCSB3->setChecked(true);
    posicionar(chkCSB3, opcao);
    // ChkImagens starts hidden and shares chkCSB3's place. BprAjustaOpcoes never shows both, since
    // one needs the envelope and the other the carnê.
    ChkImagens = new QCheckBox(QStringLiteral("Inserir Imagens de Verso"), bloqueto);
    ChkImagens->setObjectName(QStringLiteral("ChkImagens"));
    ChkImagens->setVisible(false);
    posicionar(ChkImagens, opcao);
}

void ListaImpressao::montarFolha(const QRect &semMensagem, const QRect &lugarLado)
{
    chkSemMensagem = new QCheckBox(QStringLiteral("Sem Mensagem de Frente - 2 bloquetos por folha"), fraFiltros);
    chkSemMensagem->setObjectName(QStringLiteral("chkSemMensagem"));
    chkSemMensagem->setToolTip(QStringLiteral("Dois bloquetos por folha"));
    chkSemMensagem->setChecked(true);
    posicionar(chkSemMensagem, semMensagem);
    auto *lado = new QWidget(fraFiltros);
    lado->setObjectName(QStringLiteral("fraLado"));
    posicionar(lado, lugarLado);
    OptDuplexFALSE = new QRadioButton(QStringLiteral("Imprimir Frente"), lado);
    OptDuplexFALSE->setObjectName(QStringLiteral("OptDuplexFALSE"));
    OptDuplexFALSE->setToolTip(QStringLiteral("Imprime somente a frente do bloqueto"));
    OptDuplexFALSE->setChecked(true);
    posicionar(OptDuplexFALSE, QRect(0, 60, 2000, 255));
    OptDuplexTRUE = new QRadioButton(QStringLiteral("Imprimir Frente e Verso"), lado);
    OptDuplexTRUE->setObjectName(QStringLiteral("OptDuplexTRUE"));
    OptDuplexTRUE->setToolTip(QStringLiteral("Imprime frente e verso sem pausas (indicado para impressoras que permitam a"
                                             " impressão no verso)"));
    posicionar(OptDuplexTRUE, QRect(2200, 60, 2800, 255));
    // Each duplex choice reruns BprAjustaOpcoes, because the back images and the two-a-sheet
    // option depend on it.
    connect(OptDuplexFALSE, &QRadioButton::clicked, this, [this] { BprAjustaOpcoes(); });
    connect(OptDuplexTRUE, &QRadioButton::clicked, this, [this] { BprAjustaOpcoes(); });
}

void ListaImpressao::montarMarcarTodos(const QRect &lugar)
{
    chkMarcar = new QLabel(TextoMarcarTodos, this);
    chkMarcar->setObjectName(QStringLiteral("chkMarcar"));
    QFont link = chkMarcar->font();
    link.setBold(true);
    link.setUnderline(true);
    chkMarcar->setFont(link);
    chkMarcar->setCursor(Qt::PointingHandCursor);
    posicionar(chkMarcar, lugar);
    // A QLabel has no click signal, so the filter below turns a left-button release into the
    // click.
    chkMarcar->installEventFilter(this);
}

void ListaImpressao::montarBotaoImprimir(const QRect &lugar)
{
    CmdImp = new QPushButton(QStringLiteral("Enviar para Impressora"), this);
    CmdImp->setObjectName(QStringLiteral("CmdImp"));
    CmdImp->setToolTip(QStringLiteral("Efetua a impressão dos Títulos marcados na lista"));
    QFont negrito = CmdImp->font();
    negrito.setBold(true);
    CmdImp->setFont(negrito);
    posicionar(CmdImp, lugar);
    // The click goes through comandoDeImpressao, so a print failure is shown in a critical box
    // instead of escaping.
    connect(CmdImp, &QPushButton::clicked, this, [this] { comandoDeImpressao([this] { CmdImp_Click(); }); });
}

bool ListaImpressao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == chkMarcar && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        chkMarcar_Click();
        // The release is consumed here and does not reach the base filter.
        return true;
    }
    return ListaPadrao::eventFilter(objeto, evento);
}

// marcarTodos receives the link's current text, and the text it returns becomes the link's new
// text.
void ListaImpressao::chkMarcar_Click() { chkMarcar->setText(marcarTodos(chkMarcar->text())); }

void ListaImpressao::BprAjustaOpcoes()
{
    const bool envelope = OptCCB->isChecked();
    ChkImagens->setVisible(envelope && OptDuplexTRUE->isChecked());
    // For example, an envelope printed front and back shows the back images and hides two a sheet.
    // A carnê hides both and shows three a page.
    chkSemMensagem->setVisible(envelope && OptDuplexFALSE->isChecked());
    chkCSB3->setVisible(OptCSB->isChecked());
}

void ListaImpressao::envelopeEscolhido()
{
    // Front and back becomes available again only when the envelope is actually chosen.
    if (OptCCB->isChecked())
        OptDuplexTRUE->setEnabled(true);
    BprAjustaOpcoes();
}

void ListaImpressao::carneEscolhido()
{
    if (OptCSB->isChecked()) {
        // A carnê prints only the front, so front and back is disabled and the choice is reset to
        // the front.
        OptDuplexTRUE->setEnabled(false);
        OptDuplexFALSE->setChecked(true);
    }
    BprAjustaOpcoes();
}

Layout ListaImpressao::layoutEscolhido() const
{
    // The carnê decides first, whatever the duplex and message options say. Front and back comes
    // next, and otherwise the message checkbox picks between the two front-only layouts.
    if (OptCSB->isChecked())
        return chkCSB3->isChecked() ? Layout::Carne3 : Layout::Carne2;
    if (OptDuplexTRUE->isChecked())
        return Layout::EnvelopeFrenteVerso;
    return chkSemMensagem->isChecked() ? Layout::EnvelopeSemMensagem : Layout::EnvelopeComMensagem;
}

bool ListaImpressao::imagensEscolhidas() const { return ChkImagens->isChecked(); }

} // namespace fx::impressao
