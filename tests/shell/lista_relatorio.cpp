// The printer object and the printed-list frame: what lands on the page
// (read back from the PDF the script's job writes), the page breaks, the end
// of the report, and the messages of success and failure.

#include "tests/shell/lista_teste.h"
#include "tests/support/pdf.h"

#include "core/erro.h"
#include "shell/impressora.h"
#include "shell/relatorio.h"
#include "shell/twips.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <QFileInfo>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>

namespace fx::teste {
namespace {

using plataforma::Icone;
using plataforma::ImpressaoRoteiro;

using fx::teste::temPdftotext;

using fx::teste::paginasDoPdf;

// pdftotext lays blanks out by position: compare with single blanks.
QString simples(const QString &s) { return s.simplified(); }

TEST(RelatorioRegras, ColunasRegrasEBrancosPelaLargura)
{
    struct Caso {
        int largura;
        int comprimento;
        int centro;
    };
    // Each expected centre is half the width minus half the length, .5 going to the even neighbour
    // and 1 as the lowest column: 57.5 − 20.5 = 37, while 10 − 30 = −20 gives 1.
    const Caso casos[] = {
        {170, 22, 74}, // "QMX - FATURIX QUORVELA"
        {170, 45, 62}, // 85 - 22.5 = 62.5: the even neighbour
        {170, 47, 62}, // 61.5 -> 62
        {115, 41, 37}, // the message report's title
        {115, 22, 46}, // 46.5 -> 46
        {20, 60, 1},   // never left of the first column
    };
    // One printer serves all cases; none of these calls starts a job, as checked below.
    Impressora imp;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.largura) + "/" + std::to_string(c.comprimento));
        ParametrosRelatorio p;
        p.largura = c.largura;
        RelatorioPadraoLista r(imp, p);
        EXPECT_EQ(r.colunaCentralizada(c.comprimento), c.centro);
    }

    ParametrosRelatorio p170;
    RelatorioPadraoLista r170(imp, p170);
    // The rule is one column short of the width: 169 em dashes for 170 columns, 114 for 115.
    EXPECT_EQ(r170.regua(), QString(169, QChar(0x2014)));
    EXPECT_EQ(r170.brancosRodape(), 69);
    // The right-hand header column is 23 less than the width in both cases: 147 and 92.
    EXPECT_EQ(r170.colunaDireita(), 147);
    ParametrosRelatorio p115;
    p115.largura = 115;
    RelatorioPadraoLista r115(imp, p115);
    EXPECT_EQ(r115.regua().size(), 114);
    EXPECT_EQ(r115.brancosRodape(), 42);
    EXPECT_EQ(r115.colunaDireita(), 92);
    EXPECT_FALSE(imp.iniciada()) << "contas de colunas não começam trabalho";

    // Half-way values go to the even integer, so −0.5 gives 0; values below half round down.
    EXPECT_EQ(RelatorioPadraoLista::arredondarPar(2.5), 2);
    EXPECT_EQ(RelatorioPadraoLista::arredondarPar(3.5), 4);
    EXPECT_EQ(RelatorioPadraoLista::arredondarPar(-0.5), 0);
    EXPECT_EQ(RelatorioPadraoLista::arredondarPar(2.49), 2);

    // campo cuts to the width or pads with blanks on the right; campos joins such fields with one
    // blank, so "Tipo Inscr." at 4 and "X" at 2 give "Tipo" + " " + "X ".
    EXPECT_EQ(RelatorioPadraoLista::campo(QStringLiteral("ABCDEF"), 4), QStringLiteral("ABCD"));
    EXPECT_EQ(RelatorioPadraoLista::campo(QStringLiteral("AB"), 4), QStringLiteral("AB  "));
    EXPECT_EQ(RelatorioPadraoLista::campos({{QStringLiteral("Tipo Inscr."), 4}, {QStringLiteral("X"), 2}}),
              QStringLiteral("Tipo X "));
}

// Each test starts from a fixed clock, a generated database and a list already searched, so its
// 150 titles are in the list view before the test body runs.
class RelatorioTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed clock makes the date and time in every page header predictable.
        amb.definirAgora(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)));
        // Seeded generator: the same 150 titles, 40 payers and 2 cedentes on each run.
        Gerador g(11);
        ParametrosGerador p;
        p.cedentes = 2;
        p.sacados = 40;
        p.titulos = 150;
        g.gerar(p);
        // The list reaches principal only through these services, whose closures point at it.
        lista = std::make_unique<ListaTitulosTeste>(principal.servicos());
        lista->CmdPesquisa_Click();
    }

    void TearDown() override
    {
        // Every scripted answer must have been used; one left over means a message box the test
        // counted on was never shown.
        EXPECT_TRUE(amb.roteiro().pendentes().isEmpty())
            << "respostas não usadas: " << amb.roteiro().pendentes().join(QStringLiteral("; ")).toStdString();
    }

    // Declared first, so it is built before, and destroyed after, principal and the list.
    Ambiente amb;
    PrincipalFalsa principal;
    std::unique_ptr<ListaTitulosTeste> lista;
};

TEST_F(RelatorioTeste, ImprimeCabecalhosPaginasEFimNumSoTrabalho)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    // Answers the success box that follows a finished report.
    amb.roteiro().responder(plataforma::Resposta::Ok);
    // true prints every row, ticked or not.
    ASSERT_TRUE(lista->BprImprimeRelatorio(true));

    // One job, ended, landscape.
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    const ImpressaoRoteiro &job = *amb.roteiro().impressoes().first();
    EXPECT_EQ(job.estado, ImpressaoRoteiro::Estado::Terminada);
    EXPECT_TRUE(job.opcoes.paisagem);

    // The success box.
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    const plataforma::Caixa caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.texto, QStringLiteral("Relatório impresso com sucesso."));
    EXPECT_EQ(caixa.icone, Icone::Exclamacao);
    EXPECT_EQ(caixa.titulo, QStringLiteral("Faturix"));
    EXPECT_EQ(amb.roteiro().nivelCursor(), 0) << "o ponteiro volta ao normal";

    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    ASSERT_GE(paginas.size(), 2) << "150 linhas não cabem numa página";
    EXPECT_EQ(job.paginas, paginas.size());
    int linhasImpressas = 0;
    const QString regua = QString(169, QChar(0x2014));
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE("página " + std::to_string(i + 1));
        const QString pagina = simples(paginas[i]);
        // Page numbers are three digits, zero-padded: page 1 shows "PÁGINA - 001".
        EXPECT_TRUE(pagina.contains(QStringLiteral("PÁGINA - %1").arg(i + 1, 3, 10, QLatin1Char('0'))));
        EXPECT_TRUE(pagina.contains(QStringLiteral("QMX - FATURIX QUORVELA DATA REF. - 15/03/2024")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("QMXRM99 - RELACIONA TÍTULOS DE TESTE DATA PROC. - 15/03/2024")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("HORA PROC. - 14:05:09")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Nosso Número Nome do Pagador Vencimento Valor")));
        EXPECT_TRUE(paginas[i].contains(regua));
        const bool ultima = i == paginas.size() - 1;
        // Every page but the last carries the page-end footer; the last ends with the rule and the
        // end text instead, as checked after the loop.
        EXPECT_EQ(pagina.contains(QStringLiteral("QMXRM99 - FIM G=T1 60 DIAS")), !ultima);
        EXPECT_EQ(pagina.endsWith(QStringLiteral("FIM G=T1 60 DIAS")), true);
        // A printed row starts with the eight-digit number and header lines never do, so the count
        // over all pages must come to the 150 titles.
        linhasImpressas += int(paginas[i].count(QRegularExpression(QStringLiteral("(?m)^\\s*\\d{8}\\s"))));
    }
    EXPECT_EQ(linhasImpressas, 150);
    EXPECT_TRUE(simples(paginas.last()).endsWith(QStringLiteral("— FIM G=T1 60 DIAS")));

    // A full page holds the rows for which Y + 7 heights of "W" stays on the
    // page; the header takes 10 lines.
    Impressora medida;
    // A separate printer set up with the same parameters measures the line height the report used.
    RelatorioPadraoLista(medida, ListaTitulosTeste::parametros()).prepararImpressora();
    const double h = medida.TextHeight(QStringLiteral("W"));
    const int cabem = int(std::floor(medida.ScaleHeight() / h)) - 16;
    // Measuring started a job on this printer, as the Impressora test shows; KillDoc ends it.
    medida.KillDoc();
    const int naPrimeira = int(paginas.first().count(QRegularExpression(QStringLiteral("(?m)^\\s*\\d{8}\\s"))));
    EXPECT_EQ(naPrimeira, cabem);
}

TEST_F(RelatorioTeste, SoAsLinhasMarcadasNaOrdemDaLista)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    ListView &l = *lista->lvwRelaciona;
    l.definirOrdenacao(true, ListaTitulosTeste::OrdenaValor, OrdemLista::Decrescente);
    // Rows 10 and 3 are ticked in that order, but the report must follow the list, printing row 3
    // first.
    l.definirMarcado(10, true);
    l.definirMarcado(3, true);
    // texto returns the key column, the number each printed row starts with.
    const QString primeiro = l.texto(3);
    const QString segundo = l.texto(10);
    amb.roteiro().responder(plataforma::Resposta::Ok);
    // false limits the report to the ticked rows.
    ASSERT_TRUE(lista->BprImprimeRelatorio(false));
    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    ASSERT_EQ(paginas.size(), 1);
    const QStringList linhas = paginas.first().split(u'\n').filter(QRegularExpression(QStringLiteral("^\\s*\\d{8}\\s")));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].trimmed().startsWith(primeiro));
    EXPECT_TRUE(linhas[1].trimmed().startsWith(segundo));
}

TEST_F(RelatorioTeste, SemImpressoraMostraAMensagemPropriaENadaImprime)
{
    // The scripted platform reports no printer, so the report must stop before any job is
    // recorded.
    amb.roteiro().falharImpressao(true);
    amb.roteiro().responder(plataforma::Resposta::Ok);
    EXPECT_FALSE(lista->BprImprimeRelatorio(true));
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
    const plataforma::Caixa caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.texto, QStringLiteral("Não foi encontrada impressora para efetuar a impressão."));
    EXPECT_EQ(caixa.icone, Icone::Critico);
    EXPECT_EQ(caixa.titulo, QStringLiteral("Faturix"));
    // The busy pointer is restored on this path too.
    EXPECT_EQ(amb.roteiro().nivelCursor(), 0);
}

TEST_F(RelatorioTeste, OutroErroParaORelatorioDescartaOTrabalhoEMostraOTexto)
{
    amb.roteiro().responder(plataforma::Resposta::Ok);
    // executarRelatorio runs the callback inside the job it manages; an Erro thrown from inside
    // comes back as false rather than escaping.
    const bool ok = executarRelatorio(QStringLiteral("Parcial"), [&](Impressora &imp) {
        RelatorioPadraoLista r(imp, ListaTitulosTeste::parametros());
        r.iniciar();
        r.imprimirLinha(QStringLiteral("uma linha"));
        throw Erro(999, QStringLiteral("Falha ao ler o título."));
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    EXPECT_EQ(amb.roteiro().impressoes().first()->estado, ImpressaoRoteiro::Estado::Abortada);
    EXPECT_FALSE(QFileInfo::exists(amb.roteiro().ultimoPdf())) << "nada de um relatório que falhou";
    // The thrown text is the only message shown: no success box follows a failure.
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Falha ao ler o título.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(amb.roteiro().nivelCursor(), 0);
}

TEST_F(RelatorioTeste, RelatorioSemSaidaNaoAbreTrabalhoEAvisaSucesso)
{
    // A report with nothing to print (the message list with no model).
    amb.roteiro().responder(plataforma::Resposta::Ok);
    EXPECT_TRUE(executarRelatorio(QStringLiteral("Vazio"), [](Impressora &imp) {
        RelatorioPadraoLista r(imp, ListaTitulosTeste::parametros());
        r.prepararImpressora();
        // EndDoc on a printer whose job never started leaves no job recorded, yet the success
        // message still appears.
        imp.EndDoc();
    }));
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Relatório impresso com sucesso.")});
}

TEST_F(RelatorioTeste, UmaPaginaPorLinhaEmRetratoNaLarguraDe115)
{
    // The message report's shape: portrait, 8 points, 115 columns, each row
    // on a page of its own ending with "FIM".
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    ParametrosRelatorio p;
    p.titulo = QStringLiteral("QMXRM61 - RELACIONA CADASTRO DE MENSAGENS");
    p.largura = 115;
    p.paisagem = false;
    p.tamanhoFonte = 8;
    p.posicaoLogo = QPointF(550, 100);
    // Heading columns of 30, three blanks and 30, matching the row printed below, then a blank
    // line and the description heading.
    p.cabecalho << RelatorioPadraoLista::campo(QStringLiteral("Título da Mensagem"), 30) + QStringLiteral("   ")
                       + RelatorioPadraoLista::campo(QStringLiteral("Local de Impressão"), 30)
                << QStringLiteral(" ") << QStringLiteral("Descrição da Mensagem");
    amb.roteiro().responder(plataforma::Resposta::Ok);
    ASSERT_TRUE(executarRelatorio(QStringLiteral("Mensagens"), [&](Impressora &imp) {
        RelatorioPadraoLista r(imp, p);
        r.prepararImpressora();
        // Measured once the printer is prepared with these parameters, so font size and
        // orientation are those of the report.
        EXPECT_LE(imp.TextWidth(QString(115, u'0')), imp.ScaleWidth()) << "115 colunas cabem na largura da folha";
        for (int i = 0; i < 2; ++i) {
            // NewPage only between rows, so two rows make exactly two pages.
            if (i > 0)
                imp.NewPage();
            r.BprImprimeCabecalho();
            r.imprimirLinha(RelatorioPadraoLista::campo(QStringLiteral("AVISO %1").arg(i + 1), 30) + QStringLiteral("   ")
                            + RelatorioPadraoLista::campo(QStringLiteral("FRENTE"), 30));
            r.preencherAteORodape();
            // Each page gets its own footer with TextoFim, which the "FIM" checks below look for.
            r.imprimirRodape(RelatorioPadraoLista::TextoFim);
        }
        imp.EndDoc();
    }));
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    EXPECT_FALSE(amb.roteiro().impressoes().first()->opcoes.paisagem);
    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    ASSERT_EQ(paginas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QString pagina = simples(paginas[i]);
        EXPECT_TRUE(pagina.contains(QStringLiteral("AVISO %1 FRENTE").arg(i + 1)));
        EXPECT_TRUE(pagina.contains(QStringLiteral("PÁGINA - 00%1").arg(i + 1)));
        // The right-hand block ends at column 115: still on the page.
        EXPECT_TRUE(pagina.contains(QStringLiteral("HORA PROC. - 14:05:09")));
        EXPECT_TRUE(paginas[i].contains(QString(114, QChar(0x2014))));
        EXPECT_TRUE(pagina.endsWith(QStringLiteral("FIM G=T1 60 DIAS")));
        // 42 is brancosRodape() for width 115, as the first test checks.
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("FIM") + QString(42, u' ') + QStringLiteral("G=T1 60 DIAS")))
            << "42 brancos numa fonte de passo fixo";
    }
}

TEST_F(RelatorioTeste, BlocosInteirosPorPaginaLinhaSemBlocoNadaImprimeEOFechoNoFim)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    // Blocks of six lines as the title reports print them; row 4 has no
    // block (a title gone since it was listed).
    ParametrosRelatorio p = ListaTitulosTeste::parametros();
    p.linhasReserva = 11;
    QList<int> linhas;
    // Rows 0 to 39, handed over in order.
    for (int i = 0; i < 40; ++i)
        linhas << i;
    QList<int> pedidas;
    bool fechoDepoisDosBlocos = false;
    amb.roteiro().responder(plataforma::Resposta::Ok);
    ASSERT_TRUE(executarRelatorio(QStringLiteral("Blocos"), [&](Impressora &imp) {
        RelatorioPadraoLista r(imp, p);
        r.iniciar();
        r.imprimirBlocos(
            linhas,
            [&](int linha) {
                pedidas << linha;
                QStringList bloco;
                // Row 4 gets an empty block, which must print nothing; the others get six numbered
                // lines.
                if (linha != 4)
                    for (int k = 1; k <= 6; ++k)
                        bloco << QStringLiteral("BLOCO%1 LINHA%2").arg(linha, 2, 10, QLatin1Char('0')).arg(k);
                return bloco;
            },
            [&] {
                // Records whether every row's block had already been asked for when the closing
                // text was asked for.
                fechoDepoisDosBlocos = pedidas.size() == linhas.size();
                return QStringLiteral("TOTAL DE BLOCOS: 40");
            });
    }));
    // Each row asked for exactly once, in the order given, row 4 included.
    EXPECT_EQ(pedidas, linhas);
    EXPECT_TRUE(fechoDepoisDosBlocos);

    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    ASSERT_GE(paginas.size(), 2) << "39 blocos de sete linhas não cabem numa página";
    const QRegularExpression linhaDeBloco(QStringLiteral("BLOCO(\\d\\d) LINHA(\\d)"));
    int blocos = 0;
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE("página " + std::to_string(i + 1));
        // Every block whole on one page: its six lines, in order.
        QHash<QString, QStringList> porBloco;
        // Groups this page's block lines by block number; a block split across pages would show as
        // a partial run of line numbers.
        for (auto it = linhaDeBloco.globalMatch(paginas[i]); it.hasNext();) {
            const auto m = it.next();
            porBloco[m.captured(1)] << m.captured(2);
        }
        for (auto it = porBloco.cbegin(); it != porBloco.cend(); ++it)
            EXPECT_EQ(it.value(), (QStringList{"1", "2", "3", "4", "5", "6"})) << it.key().toStdString();
        EXPECT_FALSE(porBloco.contains(QStringLiteral("04")));
        blocos += int(porBloco.size());
        const bool ultima = i == paginas.size() - 1;
        // Only pages before the last carry the page-end footer; the closing text appears on the
        // last page alone.
        EXPECT_EQ(simples(paginas[i]).contains(QStringLiteral("QMXRM99 - FIM G=T1 60 DIAS")), !ultima);
        EXPECT_EQ(paginas[i].contains(QStringLiteral("TOTAL DE BLOCOS: 40")), ultima);
    }
    // 40 rows less the empty row 4 gives 39 blocks.
    EXPECT_EQ(blocos, 39);
    // The last block, an empty line, the rule, the closing line.
    const QStringList fim = paginas.last().split(u'\n');
    // indexOf gives −1 when the closing line is absent; the guard below also keeps total − 3 a
    // valid index.
    const qsizetype total = fim.indexOf(QRegularExpression(QStringLiteral(".*TOTAL DE BLOCOS: 40.*")));
    ASSERT_GE(total, 3);
    EXPECT_TRUE(fim[total - 1].contains(QString(169, QChar(0x2014))));
    EXPECT_TRUE(fim[total - 2].trimmed().isEmpty());
    EXPECT_TRUE(fim[total - 3].contains(QStringLiteral("BLOCO39 LINHA6")));
}

TEST_F(RelatorioTeste, ContadorDeLinhasDaRegraDas57)
{
    // The payer list's rule: the counter is 7 after a header and grows by one
    // per row; above 57 the page closes, so 51 rows fit on a page.
    Impressora imp;
    RelatorioPadraoLista r(imp, ListaTitulosTeste::parametros());
    // The counter stays 0 until iniciar prints the first header.
    EXPECT_EQ(r.contadorLinhas(), 0);
    r.iniciar();
    EXPECT_EQ(r.contadorLinhas(), 7);
    int naPagina = 0;
    // After 51 rows the counter is 7 + 51 = 58, above 57, so the page closes and the 52nd row goes
    // on page 2, leaving the counter at 7 + 1 = 8.
    for (int i = 0; i < 52; ++i) {
        if (r.contadorLinhas() > 57) {
            EXPECT_EQ(naPagina, 51);
            r.fecharPagina();
            naPagina = 0;
        }
        r.imprimirLinha(QStringLiteral("linha"));
        ++naPagina;
    }
    EXPECT_EQ(imp.Page(), 2);
    EXPECT_EQ(r.contadorLinhas(), 8);
    // KillDoc ends the job that printing started.
    imp.KillDoc();
}

TEST(Impressora, PosicaoColunasEPaginasEmTwipsEMilimetros)
{
    Ambiente amb;
    Impressora imp(QStringLiteral("Teste"));
    imp.definirFonte(QStringLiteral("Courier New"));
    imp.definirTamanhoFonte(10);
    EXPECT_FALSE(imp.iniciada()) << "ajustes não começam o trabalho";

    // Measuring text is what starts the job here.
    const double linha = imp.TextHeight(QStringLiteral("W"));
    EXPECT_TRUE(imp.iniciada());
    // 10 points is 200 twips; the expected line height is that times 1.13, within 25 twips.
    EXPECT_NEAR(linha, 10 * 20 * 1.13, 25) << "uma linha de 10 pontos, em twips";
    // Ten digits at 0.6 of the point size each: 10 × 0.6 × 10 × 20 = 1200 twips.
    EXPECT_NEAR(imp.TextWidth(QStringLiteral("0000000000")), 10 * 0.6 * 10 * 20, 10) << "passo fixo";
    EXPECT_EQ(imp.TextHeight(QStringLiteral("a\nb")), 2 * linha);

    // Print ends the line, so X returns to 0 and Y moves down one line; PrintContinua stays on the
    // line and moves X by the text's width.
    imp.Print(QStringLiteral("abc"));
    EXPECT_EQ(imp.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(imp.CurrentY(), linha);
    imp.PrintContinua(QStringLiteral("abc"));
    EXPECT_NEAR(imp.CurrentX(), imp.TextWidth(QStringLiteral("abc")), 0.01);
    // Tab(n) counts columns from 1, so Tab(11) lands ten character widths in.
    imp.Tab(11);
    EXPECT_NEAR(imp.CurrentX(), imp.TextWidth(QStringLiteral("0000000000")), 0.01);
    imp.Tab(2); // already past column 2: the next line
    EXPECT_DOUBLE_EQ(imp.CurrentY(), 2 * linha);
    // On the new line, column 2 is one character width in.
    EXPECT_NEAR(imp.CurrentX(), imp.TextWidth(QStringLiteral("0")), 0.01);

    // The picture does not move the print position.
    QImage figura(96, 48, QImage::Format_RGB32);
    figura.fill(Qt::black);
    imp.PaintPicture(figura, 100, 1);
    EXPECT_NEAR(imp.CurrentX(), imp.TextWidth(QStringLiteral("0")), 0.01);

    // Millimetres.
    const double alturaTwips = imp.ScaleHeight();
    imp.definirEscala(EscalaImpressao::Milimetros);
    // Changing the scale only changes units: the height in millimetres is the twips height divided
    // by twips::PorMilimetro.
    EXPECT_NEAR(imp.ScaleHeight(), alturaTwips / twips::PorMilimetro, 1e-6);
    imp.definirCurrentX(25.4);
    imp.definirEscala(EscalaImpressao::Twips);
    // 25.4 mm is one inch, 1440 twips.
    EXPECT_NEAR(imp.CurrentX(), 1440, 1e-6);
    imp.Line(0, 0, 2000, 500, QColor(255, 0, 0), FormaLinha::CaixaCheia);
    // After Line, the position is the line's end point.
    EXPECT_EQ(imp.CurrentX(), 2000);
    EXPECT_EQ(imp.CurrentY(), 500);

    // A line past the foot of the page goes to the next page.
    imp.definirCurrentY(alturaTwips - linha / 2);
    imp.Print(QStringLiteral("fora"));
    EXPECT_EQ(imp.Page(), 2);
    EXPECT_DOUBLE_EQ(imp.CurrentY(), linha);
    imp.NewPage();
    EXPECT_EQ(imp.Page(), 3);
    // NewPage puts Y back at the top of the page.
    EXPECT_EQ(imp.CurrentY(), 0);

    imp.EndDoc();
    EXPECT_FALSE(imp.iniciada());
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    // EndDoc records all three pages and marks the job ended.
    EXPECT_EQ(amb.roteiro().impressoes().first()->paginas, 3);
    EXPECT_EQ(amb.roteiro().impressoes().first()->estado, ImpressaoRoteiro::Estado::Terminada);
}

TEST(Impressora, OrientacaoDefinidaAntesValeDesdeAPrimeiraPagina)
{
    Ambiente amb;
    {
        Impressora imp;
        // Set before the job starts, so the first page is already landscape.
        imp.definirPaisagem(true);
        imp.Print(QStringLiteral("x"));
        EXPECT_GT(imp.ScaleWidth(), imp.ScaleHeight());
        // Destroyed without EndDoc: dropped.
    }
    // Destroying the printer without EndDoc still records the job, marked aborted.
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    EXPECT_TRUE(amb.roteiro().impressoes().first()->opcoes.paisagem);
    EXPECT_EQ(amb.roteiro().impressoes().first()->estado, ImpressaoRoteiro::Estado::Abortada);

    // With printing set to fail, the first Print throws error 482 and the printer is left
    // unstarted.
    amb.roteiro().falharImpressao(true);
    Impressora outra;
    try {
        outra.Print(QStringLiteral("x"));
        ADD_FAILURE() << "sem trabalho, a impressão deveria falhar";
    } catch (const Erro &e) {
        EXPECT_EQ(e.numero(), 482);
    }
    EXPECT_FALSE(outra.iniciada());
}

} // namespace
} // namespace fx::teste
