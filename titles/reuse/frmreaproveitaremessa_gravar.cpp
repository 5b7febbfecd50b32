// "Gravar Títulos": the checks, the question, the choices handed to the
// creation of the file's titles and its answer shown once it returned.

#include "titles/reuse/frmreaproveitaremessa.h"

#include "core/dados/conexao.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/principal.h"
#include "titles/base/campostitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/reuse/titulosremessa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace fx::titles::reaproveita {

// Only a confirmed request reaches gravarTitulos. The control validation runs first, then
// BprCritica_TELA, where true stops the save, and then a Yes/No question. The save runs inside
// protegido under the caption "Erro ao incluir os títulos.".
void FrmReaproveitaRemessa::CmdConfirma_Click()
{
    if (!validarControles(this))
        return;
    if (BprCritica_TELA())
        return;
    if (plataforma::mensagem(PerguntaConfirma, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta)
        != plataforma::Resposta::Sim)
        return;
    protegido(QStringLiteral("Erro ao incluir os títulos."), [this] { gravarTitulos(); });
}

// A bloqueto, a carteira and a document must all be chosen. The first one missing, in that order,
// takes the focus: with a bloqueto chosen but no carteira, cmbCarteira is focused.
void FrmReaproveitaRemessa::gravarTitulos()
{
    const RegistroBloqueto *bloqueto = bloquetoEscolhido();
    const RegistroCarteira *carteira = carteiraEscolhida();
    const RegistroDocumento *documento = documentoEscolhido();
    if (!bloqueto || !carteira || !documento) {
        plataforma::mensagem(MensagemOpcaoValida, plataforma::Botoes::Ok, plataforma::Icone::Informacao);
        TentaFoco(!bloqueto ? CmbBloqueto : !carteira ? cmbCarteira : cmbDocumento);
        return;
    }

    reuso::EscolhasReuso e;
    // The screen's own options at this moment.
    const QString modalidade = modalidadeEscolhida();
    // When no modality is chosen on the screen, the m_tipoCobranca the form already holds is used.
    e.tipoCobranca = modalidade.isEmpty() ? m_tipoCobranca : modalidade;
    e.respImpressao = optImprimeBanco->isChecked() ? QStringLiteral("B") : QStringLiteral("C");
    e.codBloqueto = bloqueto->codBloqueto;
    e.codCarteira = carteira->codCarteira;
    e.numDocumento = documento->numeroDocumento;
    e.dataEmissao = mskdataEmissao->Text();
    e.tipoVencimento = QStringLiteral("D");
    e.dataVencimento = mskVencimento->Text();
    // A blank value field leaves e.valor as it was built. A value lerValor cannot read stops the
    // save before anything is created.
    if (!vazio(txtValor->text())) {
        e.valor = lerValor(txtValor->text().trimmed());
        if (!e.valor) {
            plataforma::mensagem(QStringLiteral("O valor do título deve ser numérico"));
            TentaFoco(txtValor);
            return;
        }
    }
    // Position n of the nosso número goes to index n - 1. An unchecked position is sent as an
    // empty string, so with chkNN[2] unchecked, index 1 is empty.
    for (int n = 1; n <= Posicoes; ++n)
        e.posicoesSeuNumero.at(size_t(n - 1)) = chkNN[n]->isChecked() ? TxtNN[n]->text() : QString();
    // The drawer's kind, inscription and name are read only while its inscription field is
    // enabled.
    e.comSacador = sacador->inscricao->isEnabled();
    if (e.comSacador) {
        e.tipoSacador = sacador->tipo();
        e.inscricaoSacador = sacador->inscricao->ClipText();
        e.nomeSacador = sacador->nome->text().trimmed();
    }
    lerInstrucoesEMensagens(e.instrucoes, e.mensagens);

    reuso::ResultadoReuso r;
    {
        // The wait cursor lasts only as long as the creation. The callback puts each nosso
        // número's progress text on the status bar.
        const plataforma::CursorEspera espera;
        r = reuso::criarTitulosRemessa(gCnnBanco, RegistrosRemessa, e,
                                       [](const QString &nosso) { definirTextoStatus(reuso::textoProgressoReuso(nosso)); });
    }
    // The status text is cleared only when titles were created; otherwise the last progress text
    // stays.
    if (r.criados())
        definirTextoStatus(QString());
    // The boxes come after the commit or the rollback.
    for (const plataforma::Caixa &c : r.mensagens)
        plataforma::mensagem(c);
    // When nothing was created, the form stays open with every choice kept. Otherwise it is raised
    // and pending events are processed before it closes.
    if (!r.criados())
        return;
    raise();
    plataforma::processarEventos();
    close();
}

} // namespace fx::titles::reaproveita
