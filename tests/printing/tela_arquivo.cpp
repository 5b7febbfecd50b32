// Printing from a remittance file, on its screen: the file chosen in the
// open dialog is read and its titles listed ticked; the ticked ones print as
// one job without touching the database; a cancelled dialog keeps the last
// file; refused, empty and missing files leave the screen usable.

#include "tests/printing/tela_apoio.h"

#include "maskfield/maskfield.h"
#include "printing/frmimpressao_arquivo_externo.h"

#include <QLineEdit>
#include <QPushButton>

namespace fx::teste::telas {
namespace {

using fx::impressao::FrmImpressao_Arquivo_Externo;
using plataforma::Icone;
using plataforma::Resposta;

// Fixture that opens the file-print screen from the registry of all screens and reads its list.
class ArquivoExterno : public TelaImpressaoTeste {
protected:
    FrmImpressao_Arquivo_Externo *abrir()
    {
        // If the screen is missing, EXPECT_NE lets abrir return null, and the callers'
        // ASSERT_TRUE(abrir()) then ends the test.
        tela = registro->obter<FrmImpressao_Arquivo_Externo>(FrmImpressao_Arquivo_Externo::Nome);
        EXPECT_NE(tela, nullptr);
        if (tela) {
            EXPECT_TRUE(ativar(*tela));
        }
        return tela;
    }
    // Two titles, the second with a front message, a drawer record and the trailer.
    QString arquivo()
    {
        DetalheArquivo a{cedente};
        DetalheArquivo b{cedente};
        b.nosso = QStringLiteral("0000012412");
        b.pagador = QStringLiteral("JOSE PEREIRA");
        // DDMMYY, shown on the screen as 01/05/2024; the value 0000000050000 is shown as 500,00.
        b.vencimento = QStringLiteral("010524");
        b.valor = QStringLiteral("0000000050000");
        return gravar(amb, {cabecalho(cedente), detalhe(a), detalhe(b),
                            remessa::mensagem(b.nosso, QStringLiteral("94"), {QStringLiteral("PAGUE EM DIA")}),
                            remessa::linha({{1, QStringLiteral("1")}, {63, b.nosso}, {109, QStringLiteral("14")}}),
                            remessa::trailer()});
    }
    QStringList linhas() const
    {
        QStringList r;
        // Each row reads as nosso|payer|due|value, with "|x" added when the row is ticked, so one
        // comparison checks both the cells and the ticks.
        for (int i = 0; i < tela->lvwTitulos->quantidade(); ++i)
            r << tela->lvwTitulos->texto(i) + u'|' + tela->lvwTitulos->celula(i, 1) + u'|' + tela->lvwTitulos->celula(i, 2) + u'|'
                     + tela->lvwTitulos->celula(i, 3) + (tela->lvwTitulos->marcado(i) ? QStringLiteral("|x") : QString());
        return r;
    }
    // The fixture registers the beneficiary but inserts no titles, so 0 here shows that neither
    // reading nor printing wrote titles.
    static qint64 titulosNoBanco() { return gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong(); }
    FrmImpressao_Arquivo_Externo *tela = nullptr;
};

TEST_F(ArquivoExterno, EscolheOArquivoListaMarcadosEImprimeSemTocarNoBanco)
{
    ASSERT_TRUE(abrir());
    // Search stays disabled until a file has been read.
    EXPECT_FALSE(tela->CmdPesquisa->isEnabled());
    // Queues the answer to the box that printing without a file shows.
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->CmdImp);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Clique no botão 'Informar Arquivo' para escolher o arquivo.")});

    // Clears the texts and dialogs recorded so far, so the checks below see only what this step
    // does.
    amb.roteiro().limpar();
    const QString caminho = arquivo();
    // Queues the path the next open dialog will return.
    amb.roteiro().arquivo(caminho);
    clicar(tela->CmdEscolhe);
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    const auto &d = amb.roteiro().dialogosMostrados().first();
    EXPECT_EQ(d.tipo, plataforma::TipoDialogo::Abrir);
    EXPECT_EQ(d.dialogo.titulo, QStringLiteral("Informe o caminho do arquivo"));
    // Compares canonical paths so that different spellings of the same folder still match.
    EXPECT_EQ(QDir(d.dialogo.pastaInicial).canonicalPath(), QDir(amb.raiz() + QStringLiteral("/remessas")).canonicalPath());
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(tela->txtremessa->text(), caminho);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Impressão de Arquivo Externo - ") + caminho);
    EXPECT_EQ(tela->TxtBanco->text(), QStringLiteral("907QUORVELA"));
    EXPECT_EQ(tela->txtCedente->text(), cedente);
    EXPECT_EQ(tela->txtDataArquivo->text(), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(tela->CmdPesquisa->isEnabled());
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("0000012305|MARIA DA SILVA|15/04/2024|1.234,56|x"),
                                     QStringLiteral("0000012412|JOSE PEREIRA|01/05/2024|500,00|x")}));
    // 1.234,56 + 500,00 = 1.734,56.
    EXPECT_EQ(tela->LblTotal->text(), QStringLiteral("Foram listado(s) 2 Título(s) para impressão no total de 1.734,56"));
    // With every row ticked, the link offers to untick them all.
    EXPECT_EQ(tela->chkMarcar->text(), QStringLiteral("Desmarcar Todos"));
    // Five lines after the header plus the blank record make six.
    EXPECT_EQ(tela->registros().size(), 6);

    // Printed twice: two jobs, nothing marked, the list as it was.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        amb.roteiro().limpar();
        // Sim answers the confirmation and Ok answers the success box; each round must create
        // exactly one job.
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        clicar(tela->CmdImp);
        EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma impressão do(s) Título(s) selecionados ?"),
                                         QStringLiteral("Título(s) impresso(s) com sucesso")}));
        ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
        EXPECT_EQ(amb.roteiro().impressoes().first()->estado, plataforma::ImpressaoRoteiro::Estado::Terminada);
        // Printing leaves the ticks as they were, so the second round prints the same two titles.
        EXPECT_EQ(tela->lvwTitulos->quantidadeMarcada(), 2);
    }
    EXPECT_EQ(titulosNoBanco(), 0);
    if (temPdftotext()) {
        const QString texto = textoImpresso();
        // The nosso number appears in the printed text as 8 digits, a dot, then the last 2.
        for (const char *esperado : {"00000123.05", "00000124.12", "MARIA DA SILVA", "JOSE PEREIRA", "R$ 1.234,56", "R$ 500,00"})
            EXPECT_TRUE(texto.contains(QString::fromLatin1(esperado))) << esperado;
    }
    // The bar-code check runs only when both external tools are installed.
    if (impressao::temFerramenta(QStringLiteral("zbarimg")) && impressao::temFerramenta(QStringLiteral("pdftoppm"))) {
        // Layout 1: both boletos on one sheet, each with its 44-digit bar code.
        const QList<QStringList> codigos = impressao::codigosDoPdf(amb.roteiro().ultimoPdf());
        ASSERT_EQ(codigos.size(), 1);
        EXPECT_EQ(codigos.first().size(), 2);
        for (const QString &c : codigos.first())
            EXPECT_EQ(c.size(), 44) << c.toStdString();
    }

    // Unticked all: the none-ticked message; ticked again by the link.
    amb.roteiro().limpar();
    // Clicking the label toggles every tick and switches its text.
    clicarRotulo(tela->chkMarcar);
    EXPECT_EQ(tela->chkMarcar->text(), QStringLiteral("Marcar Todos"));
    EXPECT_EQ(tela->lvwTitulos->quantidadeMarcada(), 0);
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->CmdImp);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Marque ao menos um Título na lista para efetuar a impressão.")});
}

TEST_F(ArquivoExterno, CancelarMantemOArquivoEAPesquisaOReleComOsFiltros)
{
    ASSERT_TRUE(abrir());
    const QString caminho = arquivo();
    // The first dialog returns the file; the second returns nothing, as a cancel does.
    amb.roteiro().arquivo(caminho).arquivo(std::nullopt);
    clicar(tela->CmdEscolhe);
    clicar(tela->CmdEscolhe);
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
    // The second dialog opens on the last chosen file.
    EXPECT_EQ(amb.roteiro().dialogosMostrados().last().dialogo.nomeArquivo, caminho);
    EXPECT_EQ(tela->txtremessa->text(), caminho);
    EXPECT_EQ(tela->lvwTitulos->quantidade(), 2);

    tela->txtNomePagador->setText(QStringLiteral("JOSE PEREIRA"));
    clicar(tela->CmdPesquisa);
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("0000012412|JOSE PEREIRA|01/05/2024|500,00|x")});
    EXPECT_EQ(tela->LblTotal->text(), QStringLiteral("Foram listado(s) 1 Título(s) para impressão no total de 500,00"));
    tela->txtNomePagador->clear();
    // The field drops the letter: "12x3" becomes "123". From 123 onward both 123 and 124 pass, so
    // both titles are listed.
    digitar(tela->TxtNN_ini, QStringLiteral("12x3"));
    EXPECT_EQ(tela->TxtNN_ini->text(), QStringLiteral("123")); // digits only
    clicar(tela->CmdPesquisa);
    EXPECT_EQ(tela->lvwTitulos->quantidade(), 2);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(ArquivoExterno, ArquivosRecusadosVaziosEInexistentes)
{
    ASSERT_TRUE(abrir());
    QString errado = cedente;
    // Index 12 is the last character of the code; it is changed the same way as in the reading
    // tests, so it is always a different digit.
    errado[12] = errado[12] == u'9' ? u'0' : QChar(errado[12].unicode() + 1);
    // 501 columns, a header length the reading refuses.
    const QString longo = gravar(amb, {cabecalho(cedente) + QString(101, u' '), detalhe({cedente})}, QStringLiteral("longo.txt"));
    const QString digitos = gravar(amb, {cabecalho(errado), detalhe({cedente})}, QStringLiteral("digitos.txt"));
    const QString vazio = remessa::gravarBytes(amb, QByteArray(), QStringLiteral("vazio.txt"));
    const QString inexistente = amb.raiz() + QStringLiteral("/remessas/nao_existe.txt");

    amb.roteiro().arquivo(longo).responder(Resposta::Ok);
    clicar(tela->CmdEscolhe);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Arquivo inválido. Impressão não permitida.")});
    EXPECT_EQ(tela->lvwTitulos->quantidade(), 0);
    // An unreadable header leaves Print enabled.
    EXPECT_TRUE(tela->CmdImp->isEnabled());

    amb.roteiro().limpar();
    amb.roteiro().arquivo(digitos).responder(Resposta::Ok);
    clicar(tela->CmdEscolhe);
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().startsWith(QStringLiteral("O arquivo possui o seguinte Código do Beneficiário inválido: ")));
    // An invalid code disables Print and clears the beneficiary field.
    EXPECT_FALSE(tela->CmdImp->isEnabled());
    EXPECT_TRUE(tela->txtCedente->text().isEmpty());

    amb.roteiro().limpar();
    // No reply is queued because an empty file shows no box.
    amb.roteiro().arquivo(vazio);
    clicar(tela->CmdEscolhe);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(tela->CmdImp->isEnabled());
    EXPECT_EQ(tela->LblTotal->text(), QStringLiteral("Foram listado(s) 0 Título(s) para impressão no total de 0,00"));
    // Nothing listed: nothing to untick.
    EXPECT_EQ(tela->chkMarcar->text(), QStringLiteral("Marcar Todos"));

    amb.roteiro().limpar();
    // A missing file is shown in one box naming the file, with no icon, and the screen stays open.
    amb.roteiro().arquivo(inexistente).responder(Resposta::Ok);
    clicar(tela->CmdEscolhe);
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().contains(QStringLiteral("nao_existe.txt"))) << textos().first().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Nenhum);
    EXPECT_EQ(tela->lvwTitulos->quantidade(), 0);
    EXPECT_EQ(tela->chkMarcar->text(), QStringLiteral("Marcar Todos"));
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(titulosNoBanco(), 0);
}

TEST_F(ArquivoExterno, TituloQueNaoPodeSerMontadoNadaImprime)
{
    ASSERT_TRUE(abrir());
    DetalheArquivo a{cedente};
    DetalheArquivo b{cedente};
    b.nosso = QStringLiteral("0000012412");
    // Carteira "Z" is still listed when the file is read, but the title cannot be built at print
    // time.
    b.carteira = QStringLiteral("Z");
    amb.roteiro().arquivo(gravar(amb, {cabecalho(cedente), detalhe(a), detalhe(b)}));
    clicar(tela->CmdEscolhe);
    ASSERT_EQ(tela->lvwTitulos->quantidade(), 2);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela->CmdImp);
    ASSERT_EQ(textos().size(), 2);
    // The second box names the title that could not be built. No job is created, so the good title
    // is not printed either.
    EXPECT_TRUE(textos().last().contains(QStringLiteral("0000012412"))) << textos().last().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
}

} // namespace
} // namespace fx::teste::telas
