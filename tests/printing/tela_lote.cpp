// The batch boleto screen: its list by beneficiary, kind of bloqueto,
// situation, dates, nosso número and the start of the payer's name (typed
// text never changes the statement); the options and the layout they
// choose; printing the ticked titles as one job that marks them printed only
// when it ended well; the main window's menu and toolbar open it.

#include "tests/printing/tela_apoio.h"

#include "maskfield/maskfield.h"
#include "printing/frmimpressao_rel.h"
#include "shell/principal.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::teste::telas {
namespace {

using fx::impressao::FrmImpressao_rel;
using fx::impressao::Layout;
using plataforma::Icone;
using plataforma::Resposta;

// Fixture that seeds five titles for the screen's beneficiary. Titles 1 to 3 are listed under the
// screen's default kind and titles 4 and 5 under OptCSB. The fourth argument is the printed
// situation: "S" appears only under "Impressos", while "N" and null both appear under "Não
// Impressos".
class LoteImpressao : public TelaImpressaoTeste {
protected:
    void SetUp() override
    {
        TelaImpressaoTeste::SetUp();
        // Title 1 carries nosso número 00000103 but sorts after title 2 (00000101), so tests that
        // read Cod_Titulo from the row tag see 2 first. Its 1234.56 is the value the label and the
        // sort key round.
        titulo(1, QStringLiteral("00000103"), 5, QStringLiteral("N"), QStringLiteral("ANA 50% DESCONTO"), QStringLiteral("D"),
               QStringLiteral("10/04/2024"), 1234.56);
        // The null situation is kept on purpose: after a failed print it must still read back as
        // "null", not "N".
        titulo(2, QStringLiteral("00000101"), 5, QVariant(), QStringLiteral("ANA_B"), QStringLiteral("1"),
               QStringLiteral("30/03/2024"), 10.0);
        titulo(3, QStringLiteral("00000102"), 5, QStringLiteral("S"), QStringLiteral("O'HARA LTDA"), QStringLiteral("9"),
               QStringLiteral("30/03/2024"), 20.0);
        titulo(4, QStringLiteral("00000104"), 6, QStringLiteral("N"), QStringLiteral("CARNE UM"));
        titulo(5, QStringLiteral("00000105"), 6, QStringLiteral("N"), QStringLiteral("CARNE DOIS"));
    }
    // Calls ativar and then Form_Activate, in that order, and stores the result in tela. linhas
    // and nossos dereference tela, so every test asserts on this result before using them.
    FrmImpressao_rel *abrir()
    {
        auto *t = registro->obter<FrmImpressao_rel>(FrmImpressao_rel::Nome);
        EXPECT_NE(t, nullptr);
        if (t) {
            EXPECT_TRUE(ativar(*t));
            // What the MDI area runs when the window becomes the active one.
            t->Form_Activate();
        }
        tela = t;
        return t;
    }
    // Joins every column of each row with '|' so one comparison checks situation, nosso número,
    // document, payer, due date, value, wallet and the hidden sort key together.
    QStringList linhas() const
    {
        QStringList r;
        for (int i = 0; i < tela->lvwRelaciona->quantidade(); ++i) {
            QStringList c;
            for (int col = 0; col < tela->lvwRelaciona->colunas(); ++col)
                c << tela->lvwRelaciona->celula(i, col);
            r << c.join(u'|');
        }
        return r;
    }
    // Keeps the first 8 characters of the nosso número cell and drops the dash and check digits.
    // For example, "00000101-" followed by its digits gives "00000101", so order can be checked
    // without recomputing digits.
    QStringList nossos() const
    {
        QStringList r;
        for (int i = 0; i < tela->lvwRelaciona->quantidade(); ++i)
            r << tela->lvwRelaciona->celula(i, FrmImpressao_rel::NossoNumero).left(8);
        return r;
    }
    FrmImpressao_rel *tela = nullptr;
};

TEST_F(LoteImpressao, ListaDoBeneficiarioPorSituacao)
{
    ASSERT_TRUE(abrir());
    // The combo shows the code grouped 4-7-2 with dashes, so a 13-character code such as
    // "1234567890123" reads "1234-5678901-23", which is exactly the 15 characters compared.
    EXPECT_EQ(tela->CmbCedente->currentText().left(15), cedente.left(4) + u'-' + cedente.mid(4, 7) + u'-' + cedente.right(2));
    EXPECT_EQ(tela->CmbSituacao->currentText(), QStringLiteral("Não Impressos"));
    const QString nc101 = digitosNossoNumero(QStringLiteral("00000101"));
    const QString nc103 = digitosNossoNumero(QStringLiteral("00000103"));
    // The last column is the due date as yyyymmdd followed by the value rounded to whole units and
    // zero-padded to 25 digits. 10,00 becomes 23 zeros then "10", and 1.234,56 becomes 21 zeros
    // then "1235".
    EXPECT_EQ(linhas(), (QStringList{
                            QStringLiteral("Não Impresso|00000101-") + nc101
                                + QStringLiteral("| NF-77 |ANA_B|AVISTA|10,00|COBRANÇA SIMPLES|20240330|") + QString(23, u'0')
                                + QStringLiteral("10"),
                            QStringLiteral("Não Impresso|00000103-") + nc103
                                + QStringLiteral("| NF-77 |ANA 50% DESCONTO|10/04/2024|1.234,56|COBRANÇA SIMPLES|20240410|")
                                + QString(21, u'0') + QStringLiteral("1235"),
                        }));
    // The label sums the listed values, 10,00 + 1.234,56 = 1.244,56, and uses the plural wording
    // for two rows.
    EXPECT_EQ(tela->LblRegs->text(), QStringLiteral("Foram listados 2 Títulos para impressão no valor de 1.244,56"));
    // The row tag holds the title's code, so the first row, nosso número 00000101, carries 2.
    EXPECT_EQ(tela->lvwRelaciona->tag(0).toLongLong(), 2);

    escolher(tela->CmbSituacao, QStringLiteral("Impressos"));
    EXPECT_EQ(nossos(), QStringList{QStringLiteral("00000102")});
    // Title 3's due-date cell shows APREST instead of a date, just as title 2's shows AVISTA.
    EXPECT_EQ(tela->lvwRelaciona->celula(0, FrmImpressao_rel::Vencimento), QStringLiteral("APREST"));
    // With a single row the label switches to the singular wording.
    EXPECT_EQ(tela->LblRegs->text(), QStringLiteral("Foi listado 1 Título para impressão no valor de 20,00"));
    escolher(tela->CmbSituacao, QStringLiteral("Todos"));
    EXPECT_EQ(nossos(), (QStringList{QStringLiteral("00000101"), QStringLiteral("00000102"), QStringLiteral("00000103")}));
    clicar(tela->OptCSB);
    EXPECT_EQ(nossos(), (QStringList{QStringLiteral("00000104"), QStringLiteral("00000105")}));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(LoteImpressao, NomeDoPagadorEIntervalosComoDigitados)
{
    ASSERT_TRUE(abrir());
    escolher(tela->CmbSituacao, QStringLiteral("Todos"));
    const struct {
        const char *nome;
        QStringList listados;
    } casos[] = {
        {"ANA", {"00000101", "00000103"}},
        {"ANA 50%", {"00000103"}}, // "%" is a letter here
        {"ANA_", {"00000101"}},    // and "_" too
        {"ana", {"00000101", "00000103"}},
        {"O'HARA", {"00000102"}}, // an apostrophe is only a letter
        {"X' OR '1'='1", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases show that "%", "_" and the apostrophe match only themselves and that lowercase
        // input still matches. The typed text reaches the search as a value and never alters the
        // query.
        tela->txtNomePagador->setText(QString::fromLatin1(c.nome));
        clicar(tela->CmdPesquisa);
        EXPECT_EQ(nossos(), c.listados);
    }
    // The last case lists nothing, so the label shows its empty-result wording.
    EXPECT_EQ(tela->LblRegs->text(), QStringLiteral("Nenhum Título foi encontrado para impressão"));
    tela->txtNomePagador->clear();

    // Nosso-número and due-date ranges; a start date fills an empty end.
    digitar(tela->txtNNumIni, QStringLiteral("102"));
    digitar(tela->txtNNumFim, QStringLiteral("00000103"));
    clicar(tela->CmdPesquisa);
    EXPECT_EQ(nossos(), (QStringList{QStringLiteral("00000102"), QStringLiteral("00000103")}));
    // setClipText empties the fields directly, without keystrokes, so no focus moves happen.
    tela->txtNNumIni->setClipText(QString());
    tela->txtNNumFim->setClipText(QString());
    // A complete date moves focus on to the end field by itself.
    digitar(tela->MskDtVencIni, QStringLiteral("30032024"));
    EXPECT_EQ(QApplication::focusWidget(), tela->MskDtVencFim);
    // Leaving the end field empty copies the start date into it, so the range becomes the single
    // day 30/03/2024.
    QTest::keyClick(tela->MskDtVencFim, Qt::Key_Tab);
    EXPECT_EQ(tela->MskDtVencFim->Text(), QStringLiteral("30/03/2024"));
    clicar(tela->CmdPesquisa);
    // Only titles 2 and 3 fall due that day; title 1 is due 10/04/2024.
    EXPECT_EQ(nossos(), (QStringList{QStringLiteral("00000101"), QStringLiteral("00000102")}));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();

    // Refused filters leave the list empty.
    const struct {
        const char *ini, *fim, *nnIni, *nnFim, *mensagem;
    } recusas[] = {
        {"31022024", "", "", "", "Data inicial inválida"},
        {"02042024", "01042024", "", "", "A data final deve ser maior ou igual a data inicial"},
        {"", "", "20", "19", "O nosso número final deve ser maior ou igual ao nosso número final"},
    };
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.mensagem);
        tela->MskDtVencIni->setClipText(QString::fromLatin1(r.ini));
        tela->MskDtVencFim->setClipText(QString::fromLatin1(r.fim));
        tela->txtNNumIni->setClipText(QString::fromLatin1(r.nnIni));
        tela->txtNNumFim->setClipText(QString::fromLatin1(r.nnFim));
        // Clears the recorded messages and queues one Ok answer, so each refusal must raise
        // exactly one box.
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        clicar(tela->CmdPesquisa);
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(r.mensagem)});
        // A refused filter also empties the list instead of leaving the previous result.
        EXPECT_EQ(tela->lvwRelaciona->quantidade(), 0);
    }
}

TEST_F(LoteImpressao, OpcoesEscolhemOLayout)
{
    ASSERT_TRUE(abrir());
    // With nothing ticked and simplex chosen, the default layout is the envelope without message,
    // and the duplex-only and CSB-only boxes stay hidden.
    EXPECT_EQ(tela->layoutEscolhido(), Layout::EnvelopeSemMensagem);
    EXPECT_FALSE(tela->ChkImagens->isVisible());
    EXPECT_FALSE(tela->chkCSB3->isVisible());
    clicar(tela->chkSemMensagem);
    EXPECT_EQ(tela->layoutEscolhido(), Layout::EnvelopeComMensagem);
    // Duplex shows the images box and hides the message box.
    clicar(tela->OptDuplexTRUE);
    EXPECT_TRUE(tela->ChkImagens->isVisible());
    EXPECT_FALSE(tela->chkSemMensagem->isVisible());
    clicar(tela->ChkImagens);
    EXPECT_EQ(tela->layoutEscolhido(), Layout::EnvelopeFrenteVerso);
    // Hidden again, the images box keeps its tick.
    clicar(tela->OptDuplexFALSE);
    EXPECT_FALSE(tela->ChkImagens->isVisible());
    EXPECT_TRUE(tela->imagensEscolhidas());
    // The CSB kind disables duplex, forces simplex and shows chkCSB3. Ticking chkCSB3 moves the
    // layout from Carne3 to Carne2.
    clicar(tela->OptCSB);
    EXPECT_FALSE(tela->OptDuplexTRUE->isEnabled());
    EXPECT_TRUE(tela->OptDuplexFALSE->isChecked());
    EXPECT_TRUE(tela->chkCSB3->isVisible());
    EXPECT_EQ(tela->layoutEscolhido(), Layout::Carne3);
    clicar(tela->chkCSB3);
    EXPECT_EQ(tela->layoutEscolhido(), Layout::Carne2);
    // Returning to CCB re-enables duplex but leaves simplex selected.
    clicar(tela->OptCCB);
    EXPECT_TRUE(tela->OptDuplexTRUE->isEnabled());
    EXPECT_TRUE(tela->OptDuplexFALSE->isChecked());
}

TEST_F(LoteImpressao, ImprimeOsMarcadosNumTrabalhoEMarcaDepoisQueTerminou)
{
    ASSERT_TRUE(abrir());
    // The Ok answer is queued before the click because the refusal box appears with nothing
    // ticked.
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->CmdImp);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Marque ao menos um Título na lista para efetuar a impressão.")});

    // clicarRotulo clicks the link's text. It ticks both listed rows and flips its caption.
    clicarRotulo(tela->chkMarcar);
    EXPECT_EQ(tela->chkMarcar->text(), QStringLiteral("Desmarcar Todos"));
    EXPECT_EQ(tela->lvwRelaciona->quantidadeMarcada(), 2);

    // The job cannot start: nothing marked, the list as it was.
    amb.roteiro().limpar();
    // The job is made to fail at start, and the answers are queued in the order the boxes appear:
    // Sim to confirm, then Ok for the error.
    amb.roteiro().falharImpressao(true);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela->CmdImp);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma impressão do(s) Título(s) selecionados ?"),
                                     QStringLiteral("Não foi encontrada impressora para efetuar a impressão.")}));
    // impresso gives the situation and the stamp; both stay as seeded because nothing is written
    // when the job fails.
    EXPECT_EQ(impresso(1), QStringLiteral("N 01/03/2024 09:00:00"));
    EXPECT_EQ(impresso(2), QStringLiteral("null 01/03/2024 09:00:00"));
    EXPECT_EQ(tela->lvwRelaciona->quantidadeMarcada(), 2);

    // One title whose boleto cannot be composed refuses the whole command.
    amb.roteiro().limpar();
    amb.roteiro().falharImpressao(false);
    // A 1990 due date makes title 1's boleto impossible to compose. The whole command stops with a
    // critical box naming 00000103, and even title 2 is not marked.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Data_Vencimento = '01/01/1990' WHERE Cod_Titulo = 1"));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela->CmdImp);
    ASSERT_EQ(textos().size(), 2);
    EXPECT_TRUE(textos().last().contains(QStringLiteral("00000103"))) << textos().last().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(impresso(1), QStringLiteral("N 01/03/2024 09:00:00"));
    EXPECT_EQ(impresso(2), QStringLiteral("null 01/03/2024 09:00:00"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Data_Vencimento = '10/04/2024' WHERE Cod_Titulo = 1"));

    // Sorted by value, descending: printed in that order, in one job.
    amb.roteiro().limpar();
    // The two clicks untick and then tick all again, so both rows are ticked before sorting.
    clicarRotulo(tela->chkMarcar);
    clicarRotulo(tela->chkMarcar);
    // The second click on the same column leaves the value order descending, 1.234,56 before
    // 10,00.
    tela->lvwRelaciona_ColumnClick(FrmImpressao_rel::Valor);
    tela->lvwRelaciona_ColumnClick(FrmImpressao_rel::Valor);
    EXPECT_EQ(nossos(), (QStringList{QStringLiteral("00000103"), QStringLiteral("00000101")}));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela->CmdImp);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma impressão do(s) Título(s) selecionados ?"),
                                     QStringLiteral("Título(s) impresso(s) com sucesso")}));
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    EXPECT_EQ(amb.roteiro().impressoes().first()->estado, plataforma::ImpressaoRoteiro::Estado::Terminada);
    // Both ticked boletos fit on one sheet, so the single finished job has one page.
    EXPECT_EQ(amb.roteiro().impressoes().first()->paginas, 1); // layout 1: two boletos on one sheet
    // Only the printed titles get "S" and the new stamp. Title 3 was already printed and title 4
    // belongs to the other kind, so both keep their seeded stamps.
    EXPECT_EQ(impresso(1), QStringLiteral("S 15/03/2024 10:00:00"));
    EXPECT_EQ(impresso(2), QStringLiteral("S 15/03/2024 10:00:00"));
    EXPECT_EQ(impresso(3), QStringLiteral("S 01/03/2024 09:00:00"));
    EXPECT_EQ(impresso(4), QStringLiteral("N 01/03/2024 09:00:00"));
    // The printed titles leave the "Não Impressos" list, and with nothing
    // left to untick the link offers to tick again.
    EXPECT_EQ(tela->lvwRelaciona->quantidade(), 0);
    EXPECT_EQ(tela->chkMarcar->text(), QStringLiteral("Marcar Todos"));
    // The PDF text check runs only where pdftotext is available. It confirms 00000103 is printed
    // before 00000101, following the sorted order.
    if (temPdftotext()) {
        const QString texto = textoImpresso();
        EXPECT_LT(texto.indexOf(QStringLiteral("00000103.")), texto.indexOf(QStringLiteral("00000101."))) << texto.toStdString();
    }
}

TEST_F(LoteImpressao, OLinkVoltaAMarcarTodosQuandoAListaEsvazia)
{
    ASSERT_TRUE(abrir());
    const struct {
        const char *caso;
        const char *nome;   // payer filter
        const char *inicio; // start date typed
        qsizetype linhas;
        const char *legenda;
    } casos[] = {
        {"a pesquisa ainda lista títulos", "ANA", "", 2, "Desmarcar Todos"},
        {"a pesquisa não encontra nada", "NINGUEM", "", 0, "Marcar Todos"},
        {"a pesquisa é recusada", "", "31022024", 0, "Marcar Todos"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case first clears the filters and searches, to start from the same two ticked rows.
        tela->txtNomePagador->clear();
        tela->MskDtVencIni->setClipText(QString());
        tela->MskDtVencFim->setClipText(QString());
        clicar(tela->CmdPesquisa);
        ASSERT_EQ(tela->lvwRelaciona->quantidade(), 2);
        if (tela->chkMarcar->text() == QStringLiteral("Marcar Todos"))
            clicarRotulo(tela->chkMarcar);
        ASSERT_EQ(tela->chkMarcar->text(), QStringLiteral("Desmarcar Todos"));

        tela->txtNomePagador->setText(QString::fromLatin1(c.nome));
        tela->MskDtVencIni->setClipText(QString::fromLatin1(c.inicio));
        // Only the invalid start date raises a box, so an Ok answer is queued only for that case.
        if (*c.inicio)
            amb.roteiro().responder(Resposta::Ok);
        clicar(tela->CmdPesquisa);
        EXPECT_EQ(tela->lvwRelaciona->quantidade(), c.linhas);
        EXPECT_EQ(tela->chkMarcar->text(), QString::fromLatin1(c.legenda));
    }
    // Across the three cases the refused search is the only one that shows a message.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Data inicial inválida")});
}

TEST_F(LoteImpressao, MenuEBotaoDaJanelaPrincipalAbremATela)
{
    // A profile-'A' login with a hashed password and an open session are in place before
    // Form_Load, and the test then expects both print menu items to be enabled.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                       {QStringLiteral("GERENTE"), Senhas::gerarHash(QStringLiteral("senha"))});
    Usuarios::iniciarSessao(*Usuarios::buscar(QStringLiteral("GERENTE")));
    auto principal = std::make_unique<FrmPrincipal>(*registro);
    ASSERT_TRUE(principal->Form_Load());
    for (const char *item : {"MnuImpBloq", "MnuImpressao_arquivo_ext"})
        EXPECT_TRUE(principal->acao(QString::fromLatin1(item))->isEnabled()) << item;
    principal->acao(QStringLiteral("MnuImpBloq"))->trigger();
    auto *lote = qobject_cast<FrmImpressao_rel *>(registro->tela(FrmImpressao_rel::Nome));
    ASSERT_TRUE(lote);
    EXPECT_EQ(lote->lvwRelaciona->quantidade(), 2);
    // Closing every registered screen before the toolbar clicks lets carregada prove that buttons
    // 11 and 17 load their screens themselves.
    registro->destruirTodas();
    principal->TlbModalidade_ButtonClick(11);
    EXPECT_TRUE(registro->carregada(FrmImpressao_rel::Nome));
    principal->TlbModalidade_ButtonClick(17);
    EXPECT_TRUE(registro->carregada(QStringLiteral("FrmImpressao_Arquivo_Externo")));
    // Refreshed by name while open, as the screens that change titles do.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ind_Impressao = 'S' WHERE Cod_Titulo = 1"));
    EXPECT_TRUE(registro->atualizarSeAberta(FrmImpressao_rel::Nome));
    lote = qobject_cast<FrmImpressao_rel *>(registro->tela(FrmImpressao_rel::Nome));
    ASSERT_TRUE(lote);
    EXPECT_EQ(lote->lvwRelaciona->quantidade(), 1);
    registro->destruirTodas();
    principal.reset();
}

} // namespace
} // namespace fx::teste::telas
