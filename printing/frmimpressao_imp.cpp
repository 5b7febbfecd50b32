/*
 * A fixed-size dialog that prints one database title in the layout its options choose, then marks
 * the title as printed. Hidden line edits carry its state: the title code, CCB or CSB kind,
 * beneficiary code, nosso número, last-update stamp, print summary and a refusal flag. Of these,
 * the dialog writes only the stamp and the flag. A non-spontaneous show runs Form_Activate, which
 * resets the options to the kind. The print button runs btnImprimir_Click through
 * comandoDeImpressao, which checks the title is still as loaded, confirms, prints, marks it
 * printed, then accepts.
 */
#include "printing/frmimpressao_imp.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/titulos.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "printing/impressao_dados.h"
#include "printing/telas.h"
#include "remittance/impresso.h"
#include "shell/principal.h"
#include "shell/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace fx::impressao {
namespace {

// Converts each twips value separately to pixels, so the dialog's layout follows the same twips
// units as the other screens.
void posicionar(QWidget *w, int x, int y, int largura, int altura)
{
    w->setGeometry(twips::paraPixels(x), twips::paraPixels(y), twips::paraPixels(largura), twips::paraPixels(altura));
}

} // namespace

// The function is noexcept and catches everything, so no exception from a print command reaches
// Qt's signal dispatch. A missing printer gets a fixed text; other Erro values show their
// description and engine text; std::exception shows its cause; anything else gets a generic
// message.
void comandoDeImpressao(const std::function<void()> &comando) noexcept
{
    try {
        comando();
    } catch (const Erro &e) {
        if (e.numero() == Erro::SemImpressora)
            mostrarFalha(TextoSemImpressora, QString());
        else
            mostrarFalha(e.descricao(), QString(), e.textoDoMotor());
    } catch (const std::exception &e) {
        mostrarFalha(causaDaFalha(e), QString());
    } catch (...) {
        mostrarFalha(QStringLiteral("Erro ao imprimir."), QString());
    }
}

FrmImpressao_IMP::FrmImpressao_IMP(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Impressão de Títulos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size is 4605 by 2880 twips. Front only is the default mode until Form_Activate resets
    // it.
    setFixedSize(twips::paraPixels(4605), twips::paraPixels(2880));

    frmModoImpressao = new QGroupBox(QStringLiteral("Modo de Impressão"), this);
    frmModoImpressao->setObjectName(QStringLiteral("frmModoImpressao"));
    posicionar(frmModoImpressao, 120, 90, 4350, 975);
    optFrente = new QRadioButton(QStringLiteral("Imprimir Frente"), frmModoImpressao);
    optFrente->setObjectName(QStringLiteral("optFrente"));
    posicionar(optFrente, 240, 300, 3000, 255);
    optFrente->setChecked(true);
    optFrenteVerso = new QRadioButton(QStringLiteral("Imprimir Frente e Verso"), frmModoImpressao);
    optFrenteVerso->setObjectName(QStringLiteral("optFrenteVerso"));
    posicionar(optFrenteVerso, 240, 600, 3000, 255);

    frmOpcoesImpressao = new QGroupBox(QStringLiteral("Opções de Impressão"), this);
    frmOpcoesImpressao->setObjectName(QStringLiteral("frmOpcoesImpressao"));
    posicionar(frmOpcoesImpressao, 120, 1140, 4350, 975);
    chkSemMensagem = new QCheckBox(QStringLiteral("Sem Mensagem"), frmOpcoesImpressao);
    chkSemMensagem->setObjectName(QStringLiteral("chkSemMensagem"));
    posicionar(chkSemMensagem, 240, 300, 3000, 255);
    chkImagemVerso = new QCheckBox(QStringLiteral("Imagens no Verso"), frmOpcoesImpressao);
    chkImagemVerso->setObjectName(QStringLiteral("chkImagemVerso"));
    posicionar(chkImagemVerso, 240, 600, 3000, 255);

    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setToolTip(QStringLiteral("Efetua a impressão do Título"));
    btnImprimir->setDefault(true);
    posicionar(btnImprimir, 1920, 2250, 1170, 390);
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setToolTip(QStringLiteral("Retorna para a tela anterior"));
    posicionar(btnVoltar, 3240, 2250, 1170, 390);
    definirCausaValidacao(btnVoltar, false);

    // These boxes are never shown. They are the title the dialog was opened for, read by envelope,
    // tituloMostrado, layoutEscolhido and btnImprimir_Click.
    txt_cod_titulo = new QLineEdit(this);
    txt_cod_titulo->setObjectName(QStringLiteral("txt_cod_titulo"));
    txt_cod_titulo->setVisible(false);
    txt_CCB_CSB = new QLineEdit(this);
    txt_CCB_CSB->setObjectName(QStringLiteral("txt_CCB_CSB"));
    txt_CCB_CSB->setVisible(false);
    txt_cod_cedente = new QLineEdit(this);
    txt_cod_cedente->setObjectName(QStringLiteral("txt_cod_cedente"));
    txt_cod_cedente->setVisible(false);
    txt_nosso_numero = new QLineEdit(this);
    txt_nosso_numero->setObjectName(QStringLiteral("txt_nosso_numero"));
    txt_nosso_numero->setVisible(false);
    txt_ult_atualizacao = new QLineEdit(this);
    txt_ult_atualizacao->setObjectName(QStringLiteral("txt_ult_atualizacao"));
    txt_ult_atualizacao->setVisible(false);
    txt_resumo_impresso = new QLineEdit(this);
    txt_resumo_impresso->setObjectName(QStringLiteral("txt_resumo_impresso"));
    txt_resumo_impresso->setVisible(false);
    txt_recusado = new QLineEdit(this);
    txt_recusado->setObjectName(QStringLiteral("txt_recusado"));
    txt_recusado->setVisible(false);

    connect(optFrente, &QRadioButton::clicked, this, [this] { optFrente_Click(); });
    connect(optFrenteVerso, &QRadioButton::clicked, this, [this] { optFrenteVerso_Click(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { comandoDeImpressao([this] { btnImprimir_Click(); }); });
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
}

// The kind is compared without case here, but layoutEscolhido compares it exactly.
bool FrmImpressao_IMP::envelope() const { return txt_CCB_CSB->text().toUpper() == QLatin1String("CCB"); }

std::optional<TituloMostrado> FrmImpressao_IMP::tituloMostrado() const
{
    // With no beneficiary code there is no loaded title to compare. Printing then goes by the code
    // alone, and no stamp is taken over.
    if (txt_cod_cedente->text().isEmpty())
        return std::nullopt;
    // A code that does not parse becomes 0 here.
    return TituloMostrado{{txt_cod_titulo->text().trimmed().toLongLong(), txt_cod_cedente->text(), txt_nosso_numero->text(),
                           txt_ult_atualizacao->text()},
                          txt_resumo_impresso->text()};
}

void FrmImpressao_IMP::recusarOutroTitulo()
{
    plataforma::aviso(MensagemImpressaoNaoPermitida, QStringLiteral("Aviso"));
    // The "S" remains in txt_recusado after reject() closes the dialog.
    txt_recusado->setText(QStringLiteral("S"));
    reject();
}

void FrmImpressao_IMP::marcarImpresso(const std::optional<TituloMostrado> &mostrado, const QList<QString> &impressos)
{
    std::optional<QString> carimbo;
    {
        // The title with the stamp the screen holds before its mark, then
        // its stamp after it, in one transaction: the screen takes over only
        // the mark's own stamp, never one another write gave the title.
        Transacao t(gCnnBanco);
        // Checking the title, marking it and reading its new stamp in one transaction keeps
        // another write from slipping in between. A missing or changed title leaves
        // txt_ult_atualizacao as it was.
        const bool comoMostrado = mostrado && tituloComoCarregado(gCnnBanco, mostrado->titulo);
        remittance::marcarTitulosImpressos(gCnnBanco, impressos);
        if (comoMostrado)
            carimbo = carimboDoTitulo(gCnnBanco, mostrado->titulo);
        t.confirmar();
    }
    if (carimbo)
        txt_ult_atualizacao->setText(*carimbo);
}

void FrmImpressao_IMP::Form_Activate()
{
    const bool env = envelope();
    optFrente->setEnabled(true);
    // Only an envelope (CCB) offers front and back, no-message and back images; a carnê prints the
    // front only. Each activation returns to front only.
    optFrenteVerso->setEnabled(env);
    chkSemMensagem->setEnabled(env);
    chkImagemVerso->setEnabled(env);
    optFrente->setChecked(true);
    optFrente_Click();
}

void FrmImpressao_IMP::optFrente_Click()
{
    chkSemMensagem->setEnabled(envelope());
    chkImagemVerso->setEnabled(false);
}

void FrmImpressao_IMP::optFrenteVerso_Click()
{
    chkSemMensagem->setEnabled(envelope());
    chkImagemVerso->setEnabled(true);
}

// Any kind other than exactly "CCB" gives Carne2 whatever the options say. For CCB, front and back
// wins over Sem Mensagem; otherwise Sem Mensagem chooses between the two front-only envelope
// layouts.
Layout FrmImpressao_IMP::layoutEscolhido() const
{
    if (txt_CCB_CSB->text() != QLatin1String("CCB"))
        return Layout::Carne2;
    if (optFrenteVerso->isChecked())
        return Layout::EnvelopeFrenteVerso;
    return chkSemMensagem->isChecked() ? Layout::EnvelopeSemMensagem : Layout::EnvelopeComMensagem;
}

void FrmImpressao_IMP::btnImprimir_Click()
{
    OpcoesBloquetos opcoes;
    opcoes.imagensVerso = chkImagemVerso->isChecked();
    opcoes.layout = layoutEscolhido();
    // For example, a code of " 123 " names the document "Titulo_123".
    opcoes.nomeDocumento = QStringLiteral("Titulo_") + txt_cod_titulo->text().trimmed();
    // A title that is no longer the one shown, or not as shown, is refused
    // before the question, and again in the job's own read.
    const std::optional<TituloMostrado> mostrado = tituloMostrado();
    if (mostrado && !impressoComoCarregado(gCnnBanco, *mostrado)) {
        recusarOutroTitulo();
        return;
    }
    if (plataforma::mensagem(PerguntaConfirma, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, QStringLiteral("Aviso"))
        != plataforma::Resposta::Sim)
        return;

    // The code is checked only after the user confirms. A non-numeric code prints nothing.
    bool numero = false;
    const qint64 codigo = txt_cod_titulo->text().trimmed().toLongLong(&numero);
    if (!numero) {
        plataforma::mensagem(QStringLiteral("Título não informado para a impressão."), plataforma::Botoes::Ok,
                             plataforma::Icone::Critico);
        return;
    }
    ResultadoImpressao r;
    {
        plataforma::CursorEspera espera;
        // A loaded title is printed through imprimirTituloMostrado, which checks it again and can
        // report outroTitulo; otherwise the title is printed by its code.
        r = mostrado ? imprimirTituloMostrado(gCnnBanco, *mostrado, opcoes) : imprimirTitulos(gCnnBanco, {codigo}, opcoes);
    }
    if (r.outroTitulo) {
        recusarOutroTitulo();
        return;
    }
    if (!r.terminado) {
        // Nothing went out: the title stays unmarked and the window open.
        mostrarFalhas(r);
        return;
    }
    // The printed codes are passed as text. If marking fails, protegido reports it and the dialog
    // stays open without the success message.
    QList<QString> impressos;
    for (qint64 c : std::as_const(r.impressos))
        impressos << QString::number(c);
    if (!protegido(QStringLiteral("Erro ao marcar o Título como impresso."), [&] { marcarImpresso(mostrado, impressos); }))
        return;
    plataforma::mensagem(MensagemSucesso, plataforma::Botoes::Ok, plataforma::Icone::Informacao);
    accept();
}

void FrmImpressao_IMP::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Only a show requested by the program resets the options. A spontaneous show from the window
    // system, such as restoring a minimized window, keeps the user's choices.
    if (!evento->spontaneous())
        Form_Activate();
}

void FrmImpressao_IMP::done(int resultado)
{
    // Every way of closing (accept, reject or Voltar) clears the status text first.
    definirTextoStatus(QString());
    QDialog::done(resultado);
}

} // namespace fx::impressao
