// The defaults editor with a title entry screen open: the menu item takes the
// copy road, "Cria/Atualiza Dados do Modelo" hands the typed title over, and
// how the entry screen stands after "Voltar", the close box, a clearing and a
// saving "Aplicar".

#include "tests/titles/entry/tela_apoio.h"

#include "core/arquivos/modelo.h"
#include "shell/principal.h"
#include "shell/twips.h"
#include "shell/usuarios.h"
#include "titles/defaults/frmdadospadrao.h"
#include "titles/defaults/telas.h"

namespace fx::teste::titulos {
namespace {

using plataforma::Resposta;
using titles::FrmDadosPadrao;

// Each test opens the entry screen with abrir() and reaches the defaults editor through the entry
// screen's button, the registry or the main window's menu item.
class EntregaDadosPadrao : public TelaTituloTeste {
protected:
    void SetUp() override
    {
        TelaTituloTeste::SetUp();
        // Registers the defaults screens on the registry that the base SetUp prepares. The tests
        // later ask that registry for FrmDadosPadrao by name.
        titles::padrao::registrarTelas(*registro);
    }

    // The title typed on the entry screen: Desconto, the first bloqueto,
    // issue and due dates, the value, aceite S, instructions 01, 05 and 16
    // ticked (03 with all its fields) and a two-line front message.
    void digitarTitulo()
    {
        clicar(tela->optDesconto);
        // Picks the first bloqueto only when the list has rows and nothing is chosen. A bloqueto
        // already chosen is kept, and an empty list stays at -1.
        if (tela->CmbBloqueto->count() > 0 && tela->CmbBloqueto->currentIndex() < 0)
            tela->CmbBloqueto->setCurrentIndex(0);
        tela->mskdataEmissao->setText(QStringLiteral("10/03/2024"));
        tela->txtValorTitulo->setText(QStringLiteral("1500"));
        // findText gives -1 when "Data" is missing, which would clear the choice. The editor test
        // later expects "Data", so the row must exist.
        tela->CmbVCTO->setCurrentIndex(tela->CmbVCTO->findText(QStringLiteral("Data")));
        tela->mskVencimento->setText(QStringLiteral("10/04/2024"));
        tela->cmbAceite->setCurrentIndex(tela->cmbAceite->findText(QStringLiteral("S")));
        // Instruction 03 gets the date 01/04/2024, "2" and "10,00". Instruction 16 gets only "5".
        // Instructions 01 and 05 get only "10,00". All four are ticked.
        for (int nn : {1, 3, 5, 16})
            tela->instrucoes->definirInstrucao(
                nn, titles::InstrucaoNaTela{true, nn == 3 ? QStringLiteral("01/04/2024") : QString(),
                                            nn == 16 ? QStringLiteral("5") : QString(), nn == 3 ? QStringLiteral("2") : QString(),
                                            nn == 16 ? QString() : QStringLiteral("10,00")});
        // The two lines are joined by CRLF. The editor later shows them with a single newline.
        tela->definirMensagem(QStringLiteral("F"), QStringLiteral("Linha A\r\nLinha B"));
    }

    // The editor that the hand-over shows, handed to `agir` while it is open.
    void pelaEntrega(const std::function<void(FrmDadosPadrao &)> &agir)
    {
        // Counts the modal displays so the hand-over can be shown to open exactly one window.
        int vezes = 0;
        // Each window shown modally while exibidor lives reaches this lambda. Its return value 1
        // is what that display answers.
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            ++vezes;
            auto *e = qobject_cast<FrmDadosPadrao *>(janela);
            EXPECT_NE(e, nullptr);
            // Skipping agir on a failed cast lets EXPECT_NE report the problem instead of
            // dereferencing null.
            if (e)
                agir(*e);
            return 1;
        });
        // agir runs inside this click. When the click returns, the editor has already been
        // dismissed.
        clicar(tela->cmdDadosPadrao);
        EXPECT_EQ(vezes, 1);
    }
};

TEST_F(EntregaDadosPadrao, OTituloDigitadoChegaAoEditor)
{
    ASSERT_TRUE(abrir());
    digitarTitulo();
    pelaEntrega([&](FrmDadosPadrao &e) {
        EXPECT_TRUE(e.optDesconto->isChecked());
        EXPECT_TRUE(e.optImprimeBanco->isChecked());
        EXPECT_EQ(e.CmbBloqueto->currentIndex(), tela->CmbBloqueto->currentIndex());
        EXPECT_EQ(e.chkBloqueto->isChecked(), tela->CmbBloqueto->currentIndex() >= 0);
        // The lists' boxes follow what was copied, not the rows found.
        EXPECT_EQ(e.chkCarteira->isChecked(), tela->cmbCarteira->currentIndex() >= 0);
        EXPECT_EQ(e.chkDocumento->isChecked(), tela->cmbDocumento->currentIndex() >= 0);
        // The carteira list is filled whether or not a carteira was copied, so only the box tracks
        // the copy.
        EXPECT_GT(e.cmbCarteira->count(), 1);
        EXPECT_TRUE(e.chkDataEmissao->isChecked());
        EXPECT_EQ(e.mskdataEmissao->Text(), QStringLiteral("10/03/2024"));
        EXPECT_TRUE(e.ChkValorTitulo->isChecked());
        // The typed "1500" arrives formatted as 1.500,00, with a thousands dot and two decimals.
        EXPECT_EQ(e.txtValorTitulo->text(), QStringLiteral("1.500,00"));
        EXPECT_TRUE(e.ChkTipoVencimento->isChecked());
        EXPECT_EQ(e.CmbVCTO->currentText(), QStringLiteral("Data"));
        EXPECT_TRUE(e.ChkDataVencimento->isChecked());
        EXPECT_EQ(e.mskVencimento->Text(), QStringLiteral("10/04/2024"));
        EXPECT_TRUE(e.ChkAceite->isChecked());
        EXPECT_EQ(e.cmbAceite->currentText(), QStringLiteral("S"));
        // 01, 03 (its value only) and 16 from 190 twips; 05 not handed over.
        for (int nn = 1; nn <= 18; ++nn)
            EXPECT_EQ(e.instrucoes->chkInstrucao(nn)->isChecked(), nn == 1 || nn == 3 || nn == 16) << nn;
        // Ticked frames stack 360 twips apart from 190: 01 at 190, 03 at 190+360=550, 16 at
        // 550+360=910. Instruction 05 is not handed over, so 16 takes the third slot.
        EXPECT_EQ(e.instrucoes->Fra_instrucao(1)->y(), twips::paraPixels(190));
        EXPECT_EQ(e.instrucoes->Fra_instrucao(3)->y(), twips::paraPixels(550));
        EXPECT_EQ(e.instrucoes->Fra_instrucao(16)->y(), twips::paraPixels(910));
        EXPECT_EQ(e.instrucoes->chkInstrucao(3)->text(), QStringLiteral("Desconto"));
        EXPECT_EQ(e.instrucoes->txtValor_instr03->text(), QStringLiteral("10,00"));
        // Only 03's value came across. The date and percentage typed on the entry screen stay
        // empty here.
        EXPECT_TRUE(e.instrucoes->MSKDATA_INSTR_03->ClipText().isEmpty());
        EXPECT_TRUE(e.instrucoes->txtPerc_Instr03->text().isEmpty());
        EXPECT_EQ(e.instrucoes->txtPrazo_instr16->text(), QStringLiteral("5"));
        EXPECT_FALSE(e.instrucoes->picespacoInstrucao->isVisibleTo(&e));
        EXPECT_TRUE(e.ChkMsgfrente->isChecked());
        // The CRLF typed on the entry screen reads back as a single LF in the editor's plain text.
        EXPECT_EQ(e.txtmensagem_Frente->toPlainText(), QStringLiteral("Linha A\nLinha B"));
        // Leaves without saving so that pelaEntrega's click can return.
        e.CancelButton_Click();
    });
}

TEST_F(EntregaDadosPadrao, VoltarFecharELimparDeixamATelaComoEstava)
{
    ASSERT_TRUE(abrir());
    digitarTitulo();
    // Taken after typing, so each way out of the editor can be compared with the screen as it
    // stood.
    const QString valor = tela->txtValorTitulo->text();
    const auto conferir = [&](const char *como) {
        SCOPED_TRACE(como);
        EXPECT_EQ(tela->txtValorTitulo->text(), valor);
        EXPECT_TRUE(tela->optDesconto->isChecked());
        EXPECT_TRUE(tela->instrucoes->chkInstrucao(5)->isChecked());
        EXPECT_EQ(gsTipoCobranca, QStringLiteral("D")) << "a modalidade volta à da tela de entrada";
    };
    pelaEntrega([](FrmDadosPadrao &e) {
        // Clicks at x=6, halfway down OptCobranca, to switch the mode inside the editor. conferir
        // then shows gsTipoCobranca back at "D" after Voltar.
        QTest::mouseClick(e.OptCobranca, Qt::LeftButton, {}, QPoint(6, e.OptCobranca->height() / 2));
        e.CancelButton_Click();
    });
    conferir("Voltar");
    // Voltar never marks a model as saved.
    EXPECT_FALSE(titles::gbModeloSalvo);

    // Set by hand so that the close box is seen to reset it.
    titles::gbModeloSalvo = true; // an earlier save of this run
    pelaEntrega([](FrmDadosPadrao &e) { e.close(); });
    conferir("fechar");
    EXPECT_FALSE(titles::gbModeloSalvo) << "fechar conta como Voltar";

    pelaEntrega([this](FrmDadosPadrao &e) {
        // With every box unticked and the instructions cleared, OK becomes a clearing. It asks for
        // confirmation (Sim) and then reports (Ok). Both answers are queued before OKButton_Click
        // because the messages appear during it.
        for (QCheckBox *c : {e.chkBloqueto, e.chkCarteira, e.chkDocumento, e.chkDataEmissao, e.ChkValorTitulo,
                             e.ChkTipoVencimento, e.ChkDataVencimento, e.ChkAceite, e.ChkMsgfrente})
            c->setChecked(false);
        e.BprLimpaInstrucoes();
        amb.roteiro().responder(Resposta::Sim);
        amb.roteiro().responder(Resposta::Ok);
        e.OKButton_Click();
    });
    // textos() lists the messages shown so far, in order.
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Os Dados Padrão serão limpos, confirma ?"),
                                     QStringLiteral("Dados padrão foram limpos com sucesso.")}));
    // Empties the script so later steps start with no queued answers or recorded texts.
    amb.roteiro().limpar();
    conferir("limpar");
    // After a clearing, the button offers to create a model again.
    EXPECT_EQ(tela->cmdDadosPadrao->text(), QStringLiteral("Criar Dados do Modelo"));
}

TEST_F(EntregaDadosPadrao, AplicarQueGravaRecarregaATelaEOProximoTituloTambem)
{
    ASSERT_TRUE(abrir());
    digitarTitulo();
    pelaEntrega([this](FrmDadosPadrao &e) {
        // Edits made in the editor must come back to the entry screen once the model is saved.
        e.txtValorTitulo->setText(QStringLiteral("2.000,00"));
        e.instrucoes->txtValor_instr01->setText(QStringLiteral("20,00"));
        // 03 came with its value only: its date would be refused.
        e.instrucoes->chkInstrucao(3)->setChecked(false);
        // A single Ok answers the success message; no confirmation is asked when saving.
        amb.roteiro().responder(Resposta::Ok);
        e.OKButton_Click();
    });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Dados apropriados com sucesso.")});
    amb.roteiro().limpar();
    EXPECT_TRUE(titles::gbModeloSalvo);
    EXPECT_EQ(tela->cmdDadosPadrao->text(), QStringLiteral("Atualiza Dados do Modelo"));
    // The entry screen now fills itself from the defaults model.
    EXPECT_TRUE(tela->CHV_USAR_DADOS_PADRAO);
    // The entry screen filled again from the new model.
    EXPECT_EQ(tela->txtValorTitulo->text(), QStringLiteral("2.000,00"));
    EXPECT_TRUE(tela->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_EQ(tela->instrucoes->txtValor_instr01->text(), QStringLiteral("20,00"));
    // Reads the model file raw. If it cannot be opened, the array is empty and the contains checks
    // fail without crashing.
    const QByteArray modelo = [] {
        QFile f(arquivoModelo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Instruction 16's prazo is written as its own key line ending in CRLF.
    EXPECT_TRUE(modelo.contains("instrucao16_prazo=5\r\n"));
    // Both message lines go into one entry of the file, joined by the bytes shown rather than by
    // CRLF.
    EXPECT_TRUE(modelo.contains("msgfrente=Linha A\xA8\xA8\xA8Linha B\r\n"));
}

TEST_F(EntregaDadosPadrao, OMenuComATelaAbertaCopiaSemElaLeOModelo)
{
    // The model on disk says aceite N, so any S the editor shows must come from the entry screen.
    escreverModelo({QStringLiteral("[DADOSPADRAO]"), QStringLiteral("aceite=N")});
    amb.roteiro().responder(Resposta::Nao); // the entry screen's question at opening
    ASSERT_TRUE(abrir());
    amb.roteiro().limpar();
    // The entry screen differs from the model, so the source of the editor's value can be told
    // apart.
    tela->cmbAceite->setCurrentIndex(tela->cmbAceite->findText(QStringLiteral("S")));
    auto *e = registro->obterNova<FrmDadosPadrao>(FrmDadosPadrao::Nome);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cmbAceite->currentText(), QStringLiteral("S")) << "a cópia da tela de entrada";
    // Both screens are unloaded. The next obterNova then finds no entry screen and falls back to
    // the model.
    registro->descarregar(FrmDadosPadrao::Nome);
    registro->descarregar(titles::FrmTitulos_inclusao::Nome);

    e = registro->obterNova<FrmDadosPadrao>(FrmDadosPadrao::Nome);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cmbAceite->currentText(), QStringLiteral("N")) << "o modelo";
}

TEST_F(EntregaDadosPadrao, OItemDoMenuDaJanelaPrincipalEscolheOCaminho)
{
    escreverModelo({QStringLiteral("[DADOSPADRAO]"), QStringLiteral("aceite=N")});
    amb.roteiro().responder(Resposta::Nao); // the entry screen's question at opening
    ASSERT_TRUE(abrir());
    amb.roteiro().limpar();
    tela->cmbAceite->setCurrentIndex(tela->cmbAceite->findText(QStringLiteral("S")));

    // Built on the same registry, so the menu sees whether the entry screen is loaded.
    FrmPrincipal principal(*registro);
    QAction *item = principal.acao(QStringLiteral("MnuDadosPadrao"));
    ASSERT_NE(item, nullptr);
    QString aceite;
    int vezes = 0;
    // Returns 0 as the display's answer. Unlike pelaEntrega, this counts the displays itself
    // across two triggers.
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        ++vezes;
        auto *e = qobject_cast<FrmDadosPadrao *>(janela);
        EXPECT_NE(e, nullptr);
        // A wrong window is returned at once, without cancelling, so the count still shows it.
        if (!e)
            return 0;
        aceite = e->cmbAceite->currentText();
        e->CancelButton_Click();
        return 0;
    });

    // With the entry screen open: the title typed there.
    item->trigger();
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(aceite, QStringLiteral("S"));
    // The menu path unloads the editor once the display ends.
    EXPECT_FALSE(registro->carregada(FrmDadosPadrao::Nome)) << "fechado ao sair";

    // Without it: the model.
    registro->descarregar(titles::FrmTitulos_inclusao::Nome);
    // The entry screen is unloaded now, so this second trigger reads aceite N from the model.
    item->trigger();
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(aceite, QStringLiteral("N"));
    // Both displays were cancelled, so no model was saved.
    EXPECT_FALSE(titles::gbModeloSalvo);
}

TEST_F(EntregaDadosPadrao, DepoisDeAplicarOProximoTituloSalvoVoltaAoModelo)
{
    ASSERT_TRUE(abrir());
    pelaEntrega([this](FrmDadosPadrao &e) {
        // The value box stays ticked below, so OK saves a model holding only the value instead of
        // clearing.
        for (QCheckBox *c : {e.chkBloqueto, e.chkCarteira, e.chkDocumento, e.chkDataEmissao, e.ChkTipoVencimento,
                             e.ChkDataVencimento, e.ChkAceite})
            c->setChecked(false);
        e.BprLimpaInstrucoes();
        e.ChkValorTitulo->setChecked(true);
        e.txtValorTitulo->setText(QStringLiteral("2.000,00"));
        amb.roteiro().responder(Resposta::Ok);
        e.OKButton_Click();
    });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Dados apropriados com sucesso.")});
    amb.roteiro().limpar();
    // An ASSERT, because the rest depends on the entry screen using the model.
    ASSERT_TRUE(tela->CHV_USAR_DADOS_PADRAO);
    EXPECT_EQ(tela->txtValorTitulo->text(), QStringLiteral("2.000,00"));

    // This title with a value of its own; the next one starts from the model.
    ASSERT_TRUE(focar(tela->txtValorTitulo));
    tela->txtValorTitulo->selectAll();
    teclar(tela->txtValorTitulo, QStringLiteral("300,00"));
    completarObrigatorios(QStringLiteral("PROXIMO"));
    // Clears the script after the required fields are filled, so only the save's message is
    // counted.
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    amb.roteiro().limpar();
    // The stored value is the typed 300, while the screen is refilled with the model's 2.000,00.
    EXPECT_EQ(coluna(QStringLiteral("SELECT Valor_Titulo FROM TBTITULO")), QStringList{QStringLiteral("300")});
    EXPECT_EQ(tela->txtValorTitulo->text(), QStringLiteral("2.000,00"));
    // An empty seu número shows the screen has moved on to a new title.
    EXPECT_TRUE(tela->txtseuNumero->text().trimmed().isEmpty()) << "um título novo";
}

} // namespace
} // namespace fx::teste::titulos
