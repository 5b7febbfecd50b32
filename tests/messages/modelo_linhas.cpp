// What the user sees in a model's message box is what is counted and what
// the printed list prints: a front model that shows 15 lines is accepted
// and printed in those lines, one more line is refused, and generated models
// of every place print in the lines their box shows. The box shows every
// line its place allows, each beside its line number.

#include "tests/messages/modelo_apoio.h"
#include "tests/support/janelas.h"
#include "tests/support/pdf.h"
#include "tests/support/textosmensagem.h"

#include "core/procedimentos/quebralinhas.h"
#include "messages/frmmensagens_inclusao.h"
#include "platform/plataforma.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace fx::teste {
namespace {

using messages::FrmMensagens_inclusao;
using messages::FrmMensagens_relaciona;
using plataforma::Resposta;

void escolherLocal(QComboBox *cmb, const QString &letra)
{
    for (int i = 0; i < cmb->count(); ++i)
        if (cmb->itemText(i).startsWith(letra))
            cmb->setCurrentIndex(i);
}

QString semBrancosAoFim(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

QStringList semBrancosAoFim(const QStringList &l)
{
    QStringList r;
    for (const QString &s : l)
        r << semBrancosAoFim(s);
    return r;
}

// The PDF's text gives a run of blanks only about as wide as it was
// printed: lines with runs are compared with each run as one blank.
QStringList comBrancosSimples(const QStringList &l)
{
    QStringList r;
    for (const QString &s : l)
        r << s.simplified();
    return r;
}

// The printed lines of a model's text on its page of the printed list: the
// `n` lines after the line that names the model and the blank line below it,
// taken from the column where the name starts.
QStringList linhasImpressas(const QString &pagina, const QString &titulo, int n)
{
    const QStringList linhas = pagina.split(u'\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const qsizetype coluna = linhas.at(i).indexOf(titulo + u' ');
        if (coluna < 0
            || (!linhas.at(i).contains(QStringLiteral("FRENTE") /* the row, not the header */)
                && !linhas.at(i).contains(QStringLiteral("VERSO")) && !linhas.at(i).contains(QStringLiteral("BENEFICIÁRIO"))))
            continue;
        QStringList texto;
        for (qsizetype k = i + 2; k < linhas.size() && texto.size() < n + 1; ++k)
            texto << semBrancosAoFim(linhas.at(k).mid(coluna));
        return texto;
    }
    return {};
}

class LinhasTeste : public ModeloTeste {
protected:
    void SetUp() override
    {
        ModeloTeste::SetUp();
        lista = std::make_unique<FrmMensagens_relaciona>();
    }

    // Prints the list as it stands and gives the PDF's pages.
    QStringList imprimir()
    {
        lista->CmdPesquisa_Click();
        amb.roteiro().responder(Resposta::Ok); // "Relatório impresso com sucesso."
        EXPECT_TRUE(lista->BprImprimeRelatorio());
        return paginasDoPdf(amb.roteiro().ultimoPdf());
    }
};

TEST_F(LinhasTeste, ModeloDeFrenteQueMostraQuinzeLinhasEhAceitoEImpressoComoSeVe)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    // Paragraphs that break at blanks only: the hyphenated and slashed words
    // and the dates stay whole at the end of a line, where the text engine's
    // own word wrap would have cut them.
    const QString paragrafo = QStringLiteral(
        "Sr. Caixa: nao receber apos o vencimento-limite de 30/04/2024; apos essa data somente nas "
        "agencias do Quorvela S/A, com multa de 2% e juros-de-mora/dia.");
    QStringList paragrafos(7, paragrafo);
    paragrafos << QStringLiteral("Documento quitado somente apos a compensacao.");
    const QString texto = paragrafos.join(QStringLiteral("\r\n"));
    ASSERT_EQ(QuebraLinhas(texto, 80).size(), 15);

    FrmMensagens_inclusao tela;
    tela.TxtTitulo->setText(QStringLiteral("COBRANCA"));
    escolherLocal(tela.CmbLocal, QStringLiteral("F"));
    ASSERT_TRUE(ativar(tela));
    ASSERT_TRUE(focar(tela.txtMsg));
    QGuiApplication::clipboard()->setText(texto);
    QTest::keyClick(tela.txtMsg, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(tela.txtMsg->texto(), texto);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << "as 15 linhas cabem";

    // The box shows 15 lines, all of them on screen.
    const QStringList naTela = tela.txtMsg->linhasExibidas();
    ASSERT_EQ(naTela.size(), 15);
    EXPECT_LE(tela.txtMsg->document()->documentLayout()->documentSize().height(), tela.txtMsg->viewport()->height());
    EXPECT_EQ(naTela.first(), QStringLiteral("Sr. Caixa: nao receber apos o vencimento-limite de 30/04/2024; apos essa data "));

    // Typing on the 15th line stops where the line is full; the one key the
    // rule lets past, the digit 7, makes a 16th line: refused, and the 15
    // lines come back.
    tela.txtMsg->moveCursor(QTextCursor::End);
    QTest::keyClicks(tela.txtMsg, QStringLiteral(" Obrigado pela preferencia, volte sempre."));
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(tela.txtMsg->linhasExibidas().size(), 15);
    EXPECT_EQ(tela.txtMsg->linhasExibidas().last().trimmed().size(), 80);
    const QString cheio = tela.txtMsg->texto();
    amb.roteiro().responder(Resposta::Ok);
    QTest::keyClick(tela.txtMsg, Qt::Key_7);
    ASSERT_EQ(textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 15")});
    EXPECT_EQ(tela.txtMsg->texto(), cheio);
    EXPECT_EQ(tela.txtMsg->linhasExibidas().size(), 15);

    amb.roteiro().limpar();
    tela.txtMsg->definirTexto(texto);
    amb.roteiro().responder(Resposta::Ok); // "Mensagem cadastrada com sucesso."
    tela.CmdConf_Click();
    ASSERT_EQ(textos(), QStringList{QStringLiteral("Mensagem cadastrada com sucesso.")});
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Descr_mensagem FROM TBMENS_FRENTE")).toString(), texto);

    amb.roteiro().limpar();
    const QStringList paginas = imprimir();
    ASSERT_EQ(paginas.size(), 1);
    const QStringList impressas = linhasImpressas(paginas.first(), QStringLiteral("COBRANCA"), 15);
    ASSERT_EQ(impressas.size(), 16);
    EXPECT_EQ(impressas.mid(0, 15), semBrancosAoFim(naTela));
    EXPECT_EQ(impressas.at(15), QString()) << "a linha em branco depois do texto";
}

TEST_F(LinhasTeste, ModelosGeradosSaoImpressosNasLinhasQueACaixaMostra)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    struct Modelo {
        QString titulo;
        QString letra;
        QStringList naTela;
    };
    const struct {
        const char *letra;
        const char *tabela;
        int largura;
        int maximo;
    } locais[] = {{"F", "TBMENS_FRENTE", 80, 15}, {"V", "TBMENS_VERSO", 80, 22}, {"B", "TBMENS_CEDENTE", 32, 1}};
    TextosMensagem g(7);
    QList<Modelo> modelos;
    for (int n = 0; n < 18; ++n) {
        const auto &local = locais[n % 3];
        // A text that fits its place, as the box lets it be saved.
        QString texto;
        do
            texto = g.texto(local.largura, local.maximo == 1 ? 1 : 5);
        while (QuebraLinhas(texto, local.largura).size() > local.maximo || texto.trimmed().isEmpty());
        Modelo m{QStringLiteral("M%1").arg(n, 2, 10, QLatin1Char('0')), QString::fromLatin1(local.letra), {}};
        FrmMensagens_inclusao tela;
        escolherLocal(tela.CmbLocal, m.letra);
        tela.txtMsg->definirTexto(texto);
        ASSERT_TRUE(amb.roteiro().mostradas().isEmpty()) << n;
        m.naTela = tela.txtMsg->linhasExibidas();
        ASSERT_EQ(m.naTela.size(), tela.regra().linhas()) << "a contagem é o que a caixa mostra";
        inserirModelo(QString::fromLatin1(local.tabela), n + 1, m.titulo, texto);
        modelos << m;
    }

    const QStringList paginas = imprimir();
    ASSERT_EQ(paginas.size(), modelos.size());
    for (const Modelo &m : modelos) {
        SCOPED_TRACE(m.titulo.toStdString());
        const auto pagina = std::find_if(paginas.begin(), paginas.end(),
                                         [&](const QString &p) { return !linhasImpressas(p, m.titulo, 0).isEmpty(); });
        ASSERT_NE(pagina, paginas.end());
        const QStringList impressas = linhasImpressas(*pagina, m.titulo, int(m.naTela.size()));
        ASSERT_EQ(impressas.size(), m.naTela.size() + 1);
        EXPECT_EQ(comBrancosSimples(impressas.mid(0, m.naTela.size())), comBrancosSimples(m.naTela));
        EXPECT_EQ(impressas.last(), QString());
    }
}

TEST_F(LinhasTeste, CaixaMostraTodasAsLinhasDoLocalCadaUmaAoLadoDoSeuNumero)
{
    FrmMensagens_inclusao tela;
    escolherLocal(tela.CmbLocal, QStringLiteral("V")); // the place with the most lines: 22
    QStringList linhas;
    for (int i = 1; i <= 22; ++i)
        linhas << QStringLiteral("linha %1").arg(i);
    tela.txtMsg->definirTexto(linhas.join(QStringLiteral("\r\n")));
    ASSERT_TRUE(ativar(tela));
    ASSERT_EQ(tela.txtMsg->linhasExibidas().size(), 22);

    QTextEdit *numeros = tela.controles.Text1;
    for (int k = 0; k < 22; ++k) {
        SCOPED_TRACE(k);
        const QTextBlock linha = tela.txtMsg->document()->findBlockByNumber(k);
        const QRectF r = tela.txtMsg->document()->documentLayout()->blockBoundingRect(linha);
        const QPoint topo = tela.txtMsg->viewport()->mapTo(&tela, r.topLeft().toPoint());
        const QTextBlock numero = numeros->document()->findBlockByNumber(k);
        ASSERT_EQ(numero.text().trimmed(), QString::number(k + 1));
        const QRectF rn = numeros->document()->documentLayout()->blockBoundingRect(numero);
        EXPECT_EQ(topo.y(), numeros->viewport()->mapTo(&tela, rn.topLeft().toPoint()).y());
        EXPECT_LE(r.bottom(), tela.txtMsg->viewport()->height()) << "a linha está à vista";
    }
}

} // namespace
} // namespace fx::teste
