// The message picker of the title entry screen: the models it offers for a
// place, the text and place it hands the screen, the line guard, "Voltar",
// and a place whose line size is unknown.

#include "tests/messages/seletor_chamador.h"

#include "core/dados/conexao.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "tests/support/ambiente.h"
#include "tests/support/combos.h"
#include "tests/support/janelas.h"

#include <QAbstractTextDocumentLayout>

#include <gtest/gtest.h>

namespace fx::teste {
namespace {

using messages::FrmMensagem_Selecao;
using plataforma::Icone;
using plataforma::Resposta;

class MensagensTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each row is table, title, text. Verso gets three models, the beneficiary one model of
        // two lines, and the front none; the second test depends on the front having no model.
        const char *modelos[][3] = {
            {"TBMENS_VERSO", "PRAZO", "Pague até o vencimento.\r\nApós, só no banco."},
            {"TBMENS_VERSO", "AVISO", "Aviso ao pagador."},
            {"TBMENS_VERSO", "MULTA", "Multa de 2%."},
            {"TBMENS_CEDENTE", "LONGO", "uma linha\r\noutra linha"},
        };
        inserirModelosMensagem(modelos);
    }

    // Runs after every test on the environment's script of dialog answers, which the tests fill
    // with responder before each expected dialog.
    void TearDown() override { esperarRespostasUsadas(amb); }

    // The model list's entries in display order, so a test can compare the whole list, "<Nenhum>"
    // included.
    static QStringList entradas(const FrmMensagem_Selecao &s) { return itensDaLista(s.CmbModelo); }

    // QComboBox::findText gives -1 for an absent title, which setCurrentIndex would take as "no
    // selection".
    static int indice(const FrmMensagem_Selecao &s, const QString &titulo) { return s.CmbModelo->findText(titulo); }

    // The environment: its script answers dialogs and records the text, icon and default of each
    // one shown.
    Ambiente amb;
    // The fake title screen whose boxes and marks the pickers write into.
    TelaTituloFalsa tela;
};

// Verso place "V" end to end: the picker opens with no model chosen, loads a model's text on
// choice, clears it on "<Nenhum>", and Confirm writes the edited text into the screen's verso box
// without asking anything.
TEST_F(MensagensTeste, ModeloEscolhidoVaiParaACaixaDoLocalNaTelaEMarcaOLocal)
{
    FrmMensagem_Selecao s(&tela);
    // The letter picks the place; preparar is true when that place's line size could be read.
    ASSERT_TRUE(s.preparar(QStringLiteral("V")));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Seleção de Mensagem - Verso"));
    EXPECT_EQ(s.txt_operacao->text(), QStringLiteral("V"));
    EXPECT_FALSE(s.CmbLocal->isEnabled());
    // Seeded as PRAZO, AVISO, MULTA and listed as AVISO, MULTA, PRAZO after "<Nenhum>", so the
    // list is sorted by title; the count of 3 leaves "<Nenhum>" out.
    EXPECT_EQ(entradas(s), (QStringList{QStringLiteral("<Nenhum>"), QStringLiteral("AVISO"), QStringLiteral("MULTA"),
                                        QStringLiteral("PRAZO")}));
    EXPECT_EQ(s.CmbModelo->currentIndex(), -1) << "nenhum modelo escolhido ao abrir";
    EXPECT_EQ(s.lblAux->text(), QStringLiteral("Total de mensagens disponíveis: 3"));
    // Verso lines are 80 characters wide.
    EXPECT_EQ(s.txtMsg->larguraCaracteres(), 80);
    EXPECT_FALSE(s.LblInstrucaoCedente->isVisibleTo(&s));

    // Choosing a model replaces the editor's text with the model's own, CRLF break kept.
    s.CmbModelo->setCurrentIndex(indice(s, QStringLiteral("PRAZO")));
    EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("Pague até o vencimento.\r\nApós, só no banco."));
    s.CmbModelo->setCurrentIndex(0); // "<Nenhum>" empties the editor
    EXPECT_EQ(s.txtMsg->texto(), QString());
    s.CmbModelo->setCurrentIndex(indice(s, QStringLiteral("PRAZO")));
    // A user line with blanks on both sides, to show Confirm trims nothing.
    s.txtMsg->definirTexto(s.txtMsg->texto() + QStringLiteral("\r\n  Obrigado.  "));
    // No answer is queued, so Confirm must show no dialog; mostradas below confirms it.
    s.CmdConf_Click();

    EXPECT_TRUE(s.fechada());
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(messages::textoDaCaixa(tela.caixa("Verso")),
              QStringLiteral("Pague até o vencimento.\r\nApós, só no banco.\r\n  Obrigado.  "))
        << "o texto vai inteiro, com seus brancos e só as quebras do usuário";
    // Only the verso mark is enabled and ticked; the front box and mark and the beneficiary mark
    // are left as they were.
    EXPECT_TRUE(tela.marca("ChkMsgverso")->isEnabled());
    EXPECT_TRUE(tela.marca("ChkMsgverso")->isChecked());
    EXPECT_TRUE(tela.caixa("Frente")->toPlainText().isEmpty());
    EXPECT_FALSE(tela.marca("ChkMsgfrente")->isChecked());
    EXPECT_FALSE(tela.marca("chkMsgCedente")->isEnabled());
}

// A place with no model gets "<Nenhum>" plus a notice entry, selected and disabled, with no count
// label; the screen's current text for that place is loaded into the editor.
TEST_F(MensagensTeste, LocalSemModelosTextoDaTelaEDoBeneficiario)
{
    // Filled before the picker is built, because preparar copies the screen's text at that point.
    tela.caixa("Frente")->setPlainText(QStringLiteral("Mensagem atual da frente"));
    FrmMensagem_Selecao s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("F")));
    EXPECT_EQ(entradas(s), (QStringList{QStringLiteral("<Nenhum>"), QStringLiteral("Não existe modelo cadastrado para FRENTE")}));
    EXPECT_EQ(s.CmbModelo->currentIndex(), 1);
    EXPECT_FALSE(s.CmbModelo->isEnabled());
    EXPECT_FALSE(s.lblAux->isVisibleTo(&s));
    EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("Mensagem atual da frente")) << "o texto da tela vem para o editor";

    // The beneficiary's place: its warning, its one line of 32 characters,
    // and the caption of its own.
    FrmMensagem_Selecao b(&tela);
    // Queued early: preparar for "B" shows no dialog, as textos below holds only the line refusal,
    // so that refusal is what takes this Ok.
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(b.preparar(QStringLiteral("B")));
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Instrução de Beneficiário"));
    EXPECT_TRUE(b.LblInstrucaoCedente->isVisibleTo(&b));
    // One line of 32 characters for the beneficiary.
    EXPECT_EQ(b.regra().maximoLinhas(), 1);
    EXPECT_EQ(b.regra().tamanhoLinha(), 32);
    // A model with more lines than the place holds: the message, and the
    // editor stays empty.
    b.CmbModelo->setCurrentIndex(indice(b, QStringLiteral("LONGO")));
    // LONGO has two lines against a maximum of 1; the refusal names the maximum after a CRLF, and
    // the model's text is not loaded.
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 1")});
    EXPECT_EQ(b.txtMsg->texto(), QString());
}

// QComboBox signals no index change when the current index is set again, so reloading on a repeat
// choice needs the picker to react to the user's choice itself; the window is activated first so
// escolherNaLista can drive the shown list.
TEST_F(MensagensTeste, EscolherNaListaOMesmoModeloDeNovoRecarregaOTexto)
{
    FrmMensagem_Selecao s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("V")));
    ASSERT_TRUE(ativar(s));
    const int prazo = indice(s, QStringLiteral("PRAZO"));
    ASSERT_TRUE(escolherNaLista(s.CmbModelo, prazo));
    EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("Pague até o vencimento.\r\nApós, só no banco."));

    // The user edits the text, then chooses the same model again: its text
    // comes back.
    s.txtMsg->definirTexto(QStringLiteral("mudei tudo"));
    // Same index as before, yet "mudei tudo" is replaced by the model's text.
    ASSERT_TRUE(escolherNaLista(s.CmbModelo, prazo));
    EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("Pague até o vencimento.\r\nApós, só no banco."));

    // Another model is loaded once: a text too long for the beneficiary's
    // single line is refused with one message, not two.
    FrmMensagem_Selecao b(&tela);
    ASSERT_TRUE(b.preparar(QStringLiteral("B")));
    ASSERT_TRUE(ativar(b));
    // A single Ok: a choice that both picks an entry and changes the index must still give only
    // one refusal, which textos checks.
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(escolherNaLista(b.CmbModelo, indice(b, QStringLiteral("LONGO"))));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 1")});
    EXPECT_EQ(b.txtMsg->texto(), QString());
}

// Per place, a text of exactly its maximum lines (front 15, verso 22, beneficiary 1) must be shown
// in full without scrolling.
TEST_F(MensagensTeste, EditorMostraTodasAsLinhasQueOLocalPermite)
{
    const struct {
        const char *letra;
        int maximo;
    } locais[] = {{"F", 15}, {"V", 22}, {"B", 1}};
    for (const auto &l : locais) {
        SCOPED_TRACE(l.letra);
        FrmMensagem_Selecao s(&tela);
        ASSERT_TRUE(s.preparar(QString::fromLatin1(l.letra)));
        QStringList linhas;
        // Builds "linha 1" to "linha N" joined by CRLF; for "B" it is the single line "linha 1".
        for (int i = 1; i <= l.maximo; ++i)
            linhas << QStringLiteral("linha %1").arg(i);
        s.txtMsg->definirTexto(linhas.join(QStringLiteral("\r\n")));
        // Shown and activated before measuring, as the viewport and layout sizes depend on the
        // window being on screen.
        ASSERT_TRUE(ativar(s));
        EXPECT_EQ(s.txtMsg->linhasExibidas().size(), l.maximo);
        // The laid-out document height not exceeding the viewport height means the last line is
        // visible.
        EXPECT_LE(s.txtMsg->document()->documentLayout()->documentSize().height(), s.txtMsg->viewport()->height())
            << "a última linha está à vista sem rolar";
    }
}

// Confirm on blanks only is refused and the picker stays open; "Voltar" after an edit asks first
// and closes only on "Sim".
TEST_F(MensagensTeste, ConfirmarRecusaTextoEmBrancoEVoltarPerguntaAntesDeDescartar)
{
    FrmMensagem_Selecao s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("V")));
    // Three spaces count as no message, while the first test shows blanks around real text are
    // kept.
    s.txtMsg->definirTexto(QStringLiteral("   "));
    amb.roteiro().responder(Resposta::Ok);
    s.CmdConf_Click();
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Digite a mensagem")});
    EXPECT_FALSE(s.fechada());

    s.txtMsg->definirTexto(QStringLiteral("texto novo"));
    amb.roteiro().limpar();
    // Não for the first "Voltar" keeps the picker open; Sim for the second discards and closes it.
    amb.roteiro().responder(Resposta::Nao).responder(Resposta::Sim);
    s.CmdCancel_Click();
    EXPECT_FALSE(s.fechada());
    // ultima is the last dialog shown: the discard question, with the question icon and Não as
    // default.
    const plataforma::Caixa pergunta = amb.roteiro().ultima();
    EXPECT_EQ(pergunta.texto, QStringLiteral("O texto não foi salvo. Deseja descartar o texto digitado ?"));
    EXPECT_EQ(pergunta.icone, Icone::Pergunta);
    EXPECT_EQ(pergunta.padrao, Resposta::Nao);
    s.CmdCancel_Click();
    EXPECT_TRUE(s.fechada());
    // Discarding writes nothing: verso box empty and its mark unticked.
    EXPECT_TRUE(tela.caixa("Verso")->toPlainText().isEmpty());
    EXPECT_FALSE(tela.marca("ChkMsgverso")->isChecked());
}

// A second picker must not start from the first one's editor text, even when its own incoming text
// is refused.
TEST_F(MensagensTeste, TextoLongoDemaisDaTelaNaoFicaNoEditorECadaUsoComecaDoZero)
{
    // A first use accepts a text of two lines on the front.
    FrmMensagem_Selecao primeiro(&tela);
    ASSERT_TRUE(primeiro.preparar(QStringLiteral("F")));
    primeiro.txtMsg->definirTexto(QStringLiteral("da frente"));

    // The screen hands over a beneficiary text of two lines: refused, and the
    // editor is left empty, never with a text of another use.
    tela.caixa("Cedente")->setPlainText(QStringLiteral("linha 1\nlinha 2"));
    FrmMensagem_Selecao s(&tela);
    // Queued before preparar, since the refusal of the screen's text is shown during preparar.
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(s.preparar(QStringLiteral("B")));
    EXPECT_EQ(amb.roteiro().textos().size(), 1);
    // Empty rather than "da frente" from the first picker.
    EXPECT_EQ(s.txtMsg->texto(), QString());
}

TEST_F(MensagensTeste, LocalSemTamanhoDeLinhaNaoAbreOEditor)
{
    // Removing the verso row of TBLOCAL_IMPRESSAO leaves "V" without a line size: preparar returns
    // false after a critical message naming the letter, and editor and Confirm are disabled so
    // nothing can be typed or confirmed.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBLOCAL_IMPRESSAO WHERE Local_Impressao = 'V'"));
    FrmMensagem_Selecao s(&tela);
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(s.preparar(QStringLiteral("V")));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Erro ao ler o tamanho das linhas do local de impressão V.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_FALSE(s.txtMsg->isEnabled());
    EXPECT_FALSE(s.CmdConf->isEnabled());
}

} // namespace
} // namespace fx::teste
