// "Salvar e Imprimir" on the title entry screen: when the button is offered,
// the title saved and handed to the one-title print dialog with its print
// kind, the screen cleared afterwards; without a print dialog the title
// stays stored and on the screen.

#include "tests/titles/entry/tela_apoio.h"

#include "core/erro.h"

namespace fx::teste::titulos {
namespace {

using plataforma::Icone;
using plataforma::Resposta;

// Drives the title entry screen through its save-and-print button. Most tests open the screen and
// pick the beneficiary-prints option. They fill a complete single title through preencher, queue
// message answers on the environment's script and click the button. A temporary modal shower
// stands in for the print dialog: it closes the dialog and records what it was given. Results are
// read back from the messages shown, the TBTITULO and TBTITULO_MENSAGEM rows and the screen's
// fields. A print dialog exists only in tests that call registrarImpressao.
class SalvarImprimir : public TelaTituloTeste {
protected:
    // The beneficiary prints: the chosen bloqueto, the first carteira and
    // document, the dates and a beneficiary's message.
    void preencher(const QString &bloqueto, const QString &seuNumero = QStringLiteral("CX-9"))
    {
        ASSERT_TRUE(abrir());
        // The button stays hidden until the beneficiary is made responsible for printing. The
        // bloqueto list then offers two entries with none chosen, and carteira waits disabled
        // until a bloqueto is picked.
        EXPECT_FALSE(tela->CmdSalvarImprimir->isVisible());
        clicar(tela->OptImprimeCliente);
        EXPECT_TRUE(tela->CmdSalvarImprimir->isVisible());
        EXPECT_EQ(tela->CmbBloqueto->count(), 2);
        EXPECT_EQ(tela->CmbBloqueto->currentIndex(), -1);
        EXPECT_FALSE(tela->cmbCarteira->isEnabled());
        escolher(tela->CmbBloqueto, bloqueto);
        escolher(tela->cmbCarteira, QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
        escolher(tela->cmbDocumento, QStringLiteral("DM - DUPLICATA MERCANTIL"));
        ASSERT_TRUE(tela->CmdSalvarImprimir->isVisible());
        digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
        digitar(tela->txtseuNumero, seuNumero);
        digitar(tela->txtValorTitulo, QStringLiteral("80,00"));
        digitar(tela->mskVencimento, QStringLiteral("15042024"));
        escolherMensagem(tela->cmdmsgcedente, {QStringLiteral("Não receber após o vencimento")});
        EXPECT_TRUE(tela->chkMsgCedente->isChecked());
        completarObrigatorios(seuNumero);
    }
};

TEST_F(SalvarImprimir, GravaEEntregaOTituloAoDialogoDeImpressao)
{
    // Each case pairs a bloqueto with the print kind the dialog must receive and its orientation:
    // the envelope gives CCB in portrait, the carnê gives CSB in landscape.
    const struct {
        const char *bloqueto;
        const char *tipo;
        bool paisagem;
    } casos[] = {{"ENVELOPE - CCB (01)", "CCB", false}, {"CARNÊ - CSB (01)", "CSB", true}};
    // Registered once for both cases, so each click finds a print dialog.
    registrarImpressao();
    qint64 codigo = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        // Windows and answers left by the previous case are dropped, so each round starts from an
        // empty script.
        registro->destruirTodas();
        amb.roteiro().limpar();
        // codigo follows the number of titles saved so far, 1 then 2. It serves as the expected
        // Cod_Titulo and as a distinct seuNumero, CX-1 then CX-2.
        ++codigo;
        preencher(QString::fromUtf8(caso.bloqueto), QStringLiteral("CX-%1").arg(codigo));
        ASSERT_FALSE(HasFatalFailure());

        QString tipo, cod, nomeado;
        QVariant paisagem;
        QStringList mostradosAntes;
        // The shower reads the dialog's fields, the messages and the database at the moment the
        // dialog opens, then closes the dialog and returns 0.
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *d = dynamic_cast<ImpressaoSubstituta *>(janela);
            EXPECT_NE(d, nullptr);
            if (d) {
                tipo = d->campo("txt_CCB_CSB");
                cod = d->campo("txt_cod_titulo");
                nomeado = QStringList{d->campo("txt_cod_cedente"), d->campo("txt_nosso_numero"), d->campo("txt_ult_atualizacao")}
                              .join(u' ');
                paisagem = d->property("paisagem");
            }
            // The title is committed and told before the dialog opens.
            mostradosAntes = textos();
            EXPECT_EQ(contar(QStringLiteral("TBTITULO")), codigo);
            janela->close();
            return 0;
        });
        // A single Ok, for the success message.
        amb.roteiro().responder(Resposta::Ok);
        clicar(tela->CmdSalvarImprimir);

        EXPECT_EQ(mostradosAntes, QStringList{QStringLiteral("Título cadastrado com sucesso.")});
        EXPECT_EQ(tipo, QString::fromLatin1(caso.tipo));
        EXPECT_EQ(cod, QString::number(codigo));
        // The title as saved: its beneficiary, nosso número and stamp.
        EXPECT_EQ(QStringList{nomeado},
                  coluna(QStringLiteral("SELECT Cod_cedente || ' ' || Nosso_Numero || ' ' || Ult_atualizacao FROM TBTITULO"
                                        " WHERE Cod_Titulo = ?"),
                         {codigo}));
        EXPECT_EQ(paisagem, QVariant(caso.paisagem));
        // For CCB the concatenation reads C5SNU: resp_impressao C, bloqueto 5, message flag S,
        // print flag N and forma de cobrança U. CSB differs only in bloqueto 6.
        EXPECT_EQ(coluna(QStringLiteral("SELECT resp_impressao || Cod_Bloqueto || Ind_Msg_Cedente || Ind_Impressao ||"
                                        " Forma_Cobranca FROM TBTITULO WHERE Cod_Titulo = ?"),
                         {codigo}),
                  QStringList{QStringLiteral("C%1SNU").arg(caso.tipo == QLatin1String("CCB") ? 5 : 6)});
        // The beneficiary's message is stored with Local_Impressao C.
        EXPECT_EQ(coluna(QStringLiteral("SELECT Local_Impressao || ':' || Descr_mensagem FROM TBTITULO_MENSAGEM"
                                        " WHERE cod_titulo = ?"),
                         {codigo}),
                  QStringList{QStringLiteral("C:Não receber após o vencimento")});
        // Cleared for the next title once the dialog closed.
        EXPECT_TRUE(tela->txtseuNumero->text().isEmpty());
        EXPECT_FALSE(tela->chkMsgCedente->isChecked());
        // The next nosso número is shown padded after the clear: 00000043 after the first title,
        // 00000044 after the second.
        EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("000000%1").arg(42 + codigo));
        // The saved flag goes back to false together with the clear.
        EXPECT_FALSE(tela->mbolTituloSalvo);
    }
}

TEST_F(SalvarImprimir, SemDialogoDeImpressaoOTituloFicaGravadoENaTela)
{
    // registrarImpressao is not called here, so no print dialog is available.
    preencher(QStringLiteral("ENVELOPE - CCB (01)"));
    ASSERT_FALSE(HasFatalFailure());
    amb.roteiro().limpar();
    // Two Ok answers: one for the success message, one for the critical notice that printing is
    // unavailable.
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    clicar(tela->CmdSalvarImprimir);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Título cadastrado com sucesso."),
                                     QStringLiteral("A impressão de títulos não está disponível.")}));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
    // The screen is not cleared. The typed seuNumero and the saved code 1 remain.
    EXPECT_EQ(tela->txtseuNumero->text(), QStringLiteral("CX-9"));
    EXPECT_EQ(tela->mstrCodTitulo, QStringLiteral("1"));
}

TEST_F(SalvarImprimir, ORecusoDaGravacaoNaoAbreODialogo)
{
    registrarImpressao();
    preencher(QStringLiteral("ENVELOPE - CCB (01)"));
    ASSERT_FALSE(HasFatalFailure());
    // The whole-screen check refuses: the aceite taken away.
    tela->cmbAceite->setCurrentIndex(-1);
    tela->cmbAceite->setEditText(QString());
    // Counts every modal window; none may open when the save is refused.
    int dialogos = 0;
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        ++dialogos;
        janela->close();
        return 0;
    });
    amb.roteiro().limpar();
    // A single Ok, for the aceite warning.
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->CmdSalvarImprimir);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe o aceite")});
    EXPECT_EQ(dialogos, 0);
    // No row is written, and the typed values stay on the screen.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(tela->txtseuNumero->text(), QStringLiteral("CX-9"));
}

TEST_F(SalvarImprimir, OBotaoSegueImpressaoParcelasEBloqueto)
{
    // The button shows with beneficiary printing and single charge. It hides under parcelada or
    // bank printing.
    ASSERT_TRUE(abrir());
    clicar(tela->OptImprimeCliente);
    EXPECT_TRUE(tela->CmdSalvarImprimir->isVisible());
    clicar(tela->OptCobParcelada);
    EXPECT_FALSE(tela->CmdSalvarImprimir->isVisible());
    // A bloqueto 5 chosen during a series leaves it hidden.
    escolher(tela->CmbBloqueto, QStringLiteral("ENVELOPE - CCB (01)"));
    EXPECT_FALSE(tela->CmdSalvarImprimir->isVisible());
    clicar(tela->OptCobUnica);
    EXPECT_TRUE(tela->CmdSalvarImprimir->isVisible());
    // Switching to bank printing hides the button and selects OptAutomatico.
    clicar(tela->optImprimeBanco);
    EXPECT_FALSE(tela->CmdSalvarImprimir->isVisible());
    EXPECT_TRUE(tela->OptAutomatico->isChecked());
}

} // namespace
} // namespace fx::teste::titulos

namespace fx::teste::titulos {
namespace {

TEST_F(SalvarImprimir, FalhaDaListaDepoisDaGravacaoNaoImpedeAImpressao)
{
    // The list fails to refresh once the title is committed: told apart,
    // the title stays saved and is printed all the same. The save takes the
    // modality from the screen's options, not from a shared value another
    // screen may have left.
    registro->registrarAtualizacao(titles::NomeListaTitulos,
                                   [](QWidget *, const QString &) { throw Erro(3021, QStringLiteral("lista indisponível")); });
    registrarImpressao();
    preencher(QStringLiteral("CARNÊ - CSB (01)"));
    ASSERT_FALSE(HasFatalFailure());
    // Set after filling and just before the click, so a stale D is present when the save runs.
    gsTipoCobranca = QStringLiteral("D");
    int dialogos = 0;
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        ++dialogos;
        janela->close();
        return 0;
    });
    amb.roteiro().limpar();
    // Two Ok answers: one for the success message, one for the list error.
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    clicar(tela->CmdSalvarImprimir);
    const QStringList mostrados = textos();
    // The refresh error comes second, after the commit has already been told.
    ASSERT_EQ(mostrados.size(), 2);
    EXPECT_EQ(mostrados[0], QStringLiteral("Título cadastrado com sucesso."));
    EXPECT_TRUE(mostrados[1].startsWith(QStringLiteral("Erro ao atualizar a lista de Títulos."))) << mostrados[1].toStdString();
    EXPECT_TRUE(mostrados[1].contains(QStringLiteral("lista indisponível")));
    // The print dialog still opens once despite the list failure.
    EXPECT_EQ(dialogos, 1);
    // Tipo_cobranca C comes from the screen and not from the D set above; with resp_impressao C
    // this gives CC.
    EXPECT_EQ(coluna(QStringLiteral("SELECT Tipo_cobranca || resp_impressao FROM TBTITULO")), QStringList{QStringLiteral("CC")});
}

} // namespace
} // namespace fx::teste::titulos
