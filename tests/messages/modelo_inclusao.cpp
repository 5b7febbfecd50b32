// Creating a message model: the line limits of its print place, the checks
// before saving, what reaches the table, and the list that follows.

#include "tests/messages/modelo_apoio.h"

#include "core/procedimentos/globais.h"
#include "messages/frmmensagens_inclusao.h"
#include "platform/plataforma.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fx::teste {
namespace {

using messages::FrmMensagens_inclusao;
using plataforma::Icone;
using plataforma::Resposta;

// Expected text of the line-count box for a place that allows one line. The \r\n break is part of
// the text shown.
const QString Excedida1 = QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 1");

// Selects the first item starting with the prefix and returns its index. It returns -1 when none
// matches, leaving the combo as it was.
int escolher(QComboBox *cmb, const QString &letra)
{
    for (int i = 0; i < cmb->count(); ++i)
        if (cmb->itemText(i).startsWith(letra)) {
            cmb->setCurrentIndex(i);
            return i;
        }
    return -1;
}

class InclusaoTeste : public ModeloTeste {
protected:
    // Reads every model of a table in code order, with the four columns the tests check. The table
    // name is spliced into the SQL, not bound.
    Registros linhas(const QString &tabela)
    {
        return gCnnBanco.consultar(QStringLiteral("SELECT Cod_mensagem, Titulo_mensagem, Descr_mensagem, ult_atualizacao FROM %1 "
                                                  "ORDER BY Cod_mensagem")
                                       .arg(tabela));
    }
};

TEST_F(InclusaoTeste, ModeloQueCabeEhGravadoSemBrancosNasPontasEAListaOMostra)
{
    inserirModelo(QStringLiteral("TBMENS_VERSO"), 7, QStringLiteral("OUTRO"), QStringLiteral("no verso"));
    FrmMensagens_inclusao tela;
    // Before a place is chosen, the message box is disabled and Lbl1 is hidden.
    EXPECT_FALSE(tela.txtMsg->isEnabled()) << "sem local a mensagem não se digita";
    EXPECT_FALSE(tela.controles.Lbl1->isVisibleTo(&tela));

    tela.TxtTitulo->setText(QStringLiteral("  AVISO DE JUROS "));
    escolher(tela.CmbLocal, QStringLiteral("F"));
    EXPECT_TRUE(tela.txtMsg->isEnabled());
    // Choosing the front sets 80 columns and 15 lines. The box's maximum length is their product,
    // 80 × 15 = 1200 characters.
    EXPECT_EQ(tela.controles.LbltamanhoLinha->text(), QStringLiteral("80"));
    EXPECT_EQ(tela.controles.LblQtdeLinhas->text(), QStringLiteral("15"));
    EXPECT_EQ(tela.txtMsg->larguraCaracteres(), 80);
    EXPECT_EQ(tela.txtMsg->maxLength(), 80 * 15);

    // The text starts with two blanks and ends with \r\n. The stored value loses the blanks but
    // keeps both line breaks, and the title likewise loses its end blanks.
    tela.txtMsg->definirTexto(QStringLiteral("  Pague em dia.\r\nObrigado.\r\n"));
    amb.roteiro().responder(Resposta::Ok); // cadastrada com sucesso
    tela.CmdConf_Click();

    ASSERT_EQ(textos(), QStringList{QStringLiteral("Mensagem cadastrada com sucesso.")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    Registros rs = linhas(QStringLiteral("TBMENS_FRENTE"));
    ASSERT_EQ(rs.quantidade(), 1);
    // The code is 1 although TBMENS_VERSO already holds code 7, since codes are counted per table.
    EXPECT_EQ(rs.inteiro(QStringLiteral("Cod_mensagem")), 1) << "códigos de cada tabela são independentes";
    EXPECT_EQ(rs.texto(QStringLiteral("Titulo_mensagem")), QStringLiteral("AVISO DE JUROS"));
    EXPECT_EQ(rs.texto(QStringLiteral("Descr_mensagem")), QStringLiteral("Pague em dia.\r\nObrigado.\r\n"))
        << "quebras de linha nas pontas não são brancos";
    EXPECT_EQ(rs.texto(QStringLiteral("ult_atualizacao")), QStringLiteral("15/03/2024 10:00:00"));
    EXPECT_TRUE(tela.fechada());

    // The list, closed before, was opened and shows the new model selected.
    messages::FrmMensagens_relaciona *aberta = listaAberta();
    ASSERT_TRUE(aberta);
    EXPECT_EQ(aberturas, 1);
    // After the save, the list was opened once and selects the new row, showing its title and the
    // FRENTE place. Selection is separate from the check marks, and no row is checked.
    const int sel = aberta->lvwRelaciona->linhaSelecionada();
    ASSERT_GE(sel, 0);
    EXPECT_EQ(aberta->lvwRelaciona->texto(sel), QStringLiteral("AVISO DE JUROS"));
    EXPECT_EQ(aberta->lvwRelaciona->subItem(sel, messages::FrmMensagens_relaciona::Local), QStringLiteral("FRENTE"));
    EXPECT_EQ(aberta->lvwRelaciona->quantidadeMarcada(), 0) << "selecionada, não marcada";

    // The next model of the same table takes the next code.
    FrmMensagens_inclusao outra;
    outra.TxtTitulo->setText(QStringLiteral("SEGUNDA"));
    escolher(outra.CmbLocal, QStringLiteral("F"));
    outra.txtMsg->definirTexto(QStringLiteral("x"));
    amb.roteiro().responder(Resposta::Ok);
    outra.CmdConf_Click();
    rs = linhas(QStringLiteral("TBMENS_FRENTE"));
    rs.proximo();
    // The second row in code order is the new model, numbered one above model 1.
    EXPECT_EQ(rs.inteiro(QStringLiteral("Cod_mensagem")), 2);
}

TEST_F(InclusaoTeste, TextoQuePassaDoLimiteDoLocalEhRecusadoComAMensagemDeLinhas)
{
    FrmMensagens_inclusao tela;
    tela.TxtTitulo->setText(QStringLiteral("RECIBO"));
    escolher(tela.CmbLocal, QStringLiteral("F"));
    const QString tresLinhas = QStringLiteral("Primeira linha\r\nSegunda linha\r\nTerceira linha");
    tela.txtMsg->definirTexto(tresLinhas);
    // The rule keeps the last text it accepted. Three lines fit the front's 15, so they are
    // accepted as they are.
    EXPECT_EQ(tela.regra().textoAceito(), tresLinhas);

    // The beneficiary's part holds one line of 32 characters: the text stays,
    // the label turns red, and the save refuses it with the new maximum.
    escolher(tela.CmbLocal, QStringLiteral("B"));
    // Switching to the one-line, 32-column place neither cuts nor restores the text. It only marks
    // Lbldesc bold and red.
    EXPECT_EQ(tela.txtMsg->texto(), tresLinhas);
    EXPECT_TRUE(tela.Lbldesc->font().bold());
    EXPECT_EQ(tela.Lbldesc->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    amb.roteiro().responder(Resposta::Ok);
    tela.CmdConf_Click();
    // The save is refused with the one-line maximum. This box uses the information icon and the
    // Faturix title, unlike the Aviso boxes for missing fields, and nothing reaches
    // TBMENS_CEDENTE.
    ASSERT_EQ(textos(), QStringList{Excedida1});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Faturix"));
    EXPECT_FALSE(tela.fechada());
    EXPECT_FALSE(gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBMENS_CEDENTE")));

    // Shortened to one line it is saved.
    tela.txtMsg->definirTexto(QStringLiteral("Uma linha so"));
    // A fitting text clears the bold. The record is cleared so that textos() holds only the
    // success box.
    EXPECT_FALSE(tela.Lbldesc->font().bold());
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    tela.CmdConf_Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Mensagem cadastrada com sucesso.")});
    EXPECT_TRUE(gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBMENS_CEDENTE WHERE Cod_mensagem = 1")));
}

TEST_F(InclusaoTeste, MudancaQueExcedeAsLinhasMostraAMensagemEVoltaAoUltimoTextoAceito)
{
    FrmMensagens_inclusao tela;
    escolher(tela.CmbLocal, QStringLiteral("B"));
    tela.txtMsg->definirTexto(QStringLiteral("Texto curto"));

    // A paste of two lines, and a word longer than one line (it wraps into two).
    const QString casos[] = {QStringLiteral("linha um\r\nlinha dois"), QString(40, u'A')};
    for (const QString &colado : casos) {
        SCOPED_TRACE(colado.toStdString());
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        // Each change over the limit shows Excedida1 and brings back "Texto curto". For example,
        // 40 As on a 32-column line wrap into two lines, one more than allowed.
        tela.txtMsg->definirTexto(colado);
        EXPECT_EQ(textos(), QStringList{Excedida1});
        EXPECT_EQ(tela.txtMsg->texto(), QStringLiteral("Texto curto"));
        EXPECT_FALSE(tela.Lbldesc->font().bold()) << "o texto restaurado cabe";
    }
}

TEST_F(InclusaoTeste, TeclasNaUltimaLinhaCheiaSaoDescartadasMenosOSeteEBackspace)
{
    FrmMensagens_inclusao tela;
    escolher(tela.CmbLocal, QStringLiteral("B"));
    tela.show();
    tela.txtMsg->setFocus();
    // 32 x's fill the beneficiary's single line. At its end, a letter and Enter are dropped, while
    // Backspace still works and leaves 31 characters.
    const QString cheia(32, u'x');
    tela.txtMsg->definirTexto(cheia);
    tela.txtMsg->moveCursor(QTextCursor::End);

    QTest::keyClick(tela.txtMsg, Qt::Key_A);
    EXPECT_EQ(tela.txtMsg->texto(), cheia) << "linha cheia: a letra não entra";
    QTest::keyClick(tela.txtMsg, Qt::Key_Return);
    EXPECT_EQ(tela.txtMsg->texto(), cheia) << "Enter com o máximo de linhas";
    QTest::keyClick(tela.txtMsg, Qt::Key_Backspace);
    EXPECT_EQ(tela.txtMsg->texto(), QString(31, u'x'));

    // The digit 7 always gets past the key rule: on the front's full 15th
    // line it makes the text wrap into a 16th, which the change rule refuses.
    escolher(tela.CmbLocal, QStringLiteral("F"));
    QString quinze;
    for (int i = 0; i < 14; ++i)
        quinze += QStringLiteral("a\r\n");
    quinze += QString(80, u'x');
    // Fourteen lines of "a" plus an 80-character line make exactly 15 front lines, the last one
    // full. A letter is dropped, the 7 wraps the text to a 16th line, and the text returns to
    // quinze.
    tela.txtMsg->definirTexto(quinze);
    tela.txtMsg->moveCursor(QTextCursor::End);
    QTest::keyClick(tela.txtMsg, Qt::Key_A);
    EXPECT_EQ(tela.txtMsg->texto(), quinze);
    amb.roteiro().responder(Resposta::Ok);
    QTest::keyClick(tela.txtMsg, Qt::Key_7, Qt::NoModifier);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 15")});
    EXPECT_EQ(tela.txtMsg->texto(), quinze);

    // With text selected the key replaces it.
    tela.txtMsg->selectAll();
    QTest::keyClick(tela.txtMsg, Qt::Key_B);
    EXPECT_EQ(tela.txtMsg->texto(), QStringLiteral("b"));
}

TEST_F(InclusaoTeste, VerificacoesAntesDeGravarNaOrdemEComSuasMensagens)
{
    struct Caso {
        const char *titulo;
        const char *local;
        const char *texto;
        const char *mensagem;
    };
    // Each case lacks one item. The box must name the first missing one in the order title, place,
    // text, and blanks alone count as missing.
    const Caso casos[] = {
        {"   ", "F", "texto", "Informe o Título da mensagem"},
        {"TITULO", "", "texto", "Informe o Local de impressão"},
        {"TITULO", "V", "    ", "Informe o texto da mensagem"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        amb.roteiro().limpar();
        FrmMensagens_inclusao tela;
        tela.TxtTitulo->setText(QString::fromUtf8(c.titulo));
        // Text is set only when a place is chosen, because the box is disabled before that.
        if (*c.local) {
            escolher(tela.CmbLocal, QString::fromUtf8(c.local));
            tela.txtMsg->definirTexto(QString::fromUtf8(c.texto));
        }
        amb.roteiro().responder(Resposta::Ok);
        tela.CmdConf_Click();
        ASSERT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        EXPECT_FALSE(tela.fechada());
    }
    for (const char *t : {"TBMENS_FRENTE", "TBMENS_VERSO", "TBMENS_CEDENTE"})
        EXPECT_FALSE(gCnnBanco.existe(QStringLiteral("SELECT 1 FROM %1").arg(QString::fromLatin1(t))));
}

TEST_F(InclusaoTeste, TituloSoAceitaLetrasSemAcentoDigitosEBrancoEmMaiusculas)
{
    FrmMensagens_inclusao tela;
    tela.show();
    tela.TxtTitulo->setFocus();
    // Typed as "ab-1 ", it becomes "AB1 ": letters are upper-cased and the hyphen is dropped.
    QTest::keyClicks(tela.TxtTitulo, QStringLiteral("ab-1 "));
    // Sent straight to the field as a key press carrying the text ç. The apostrophe typed next is
    // dropped, and z becomes Z.
    QKeyEvent cedilha(QEvent::KeyPress, 0xC7, Qt::NoModifier, QStringLiteral("ç"));
    QCoreApplication::sendEvent(tela.TxtTitulo, &cedilha);
    QTest::keyClicks(tela.TxtTitulo, QStringLiteral("'z"));
    // The c with cedilla is kept as its base letter.
    EXPECT_EQ(tela.TxtTitulo->text(), QStringLiteral("AB1 CZ"));
}

} // namespace
} // namespace fx::teste
