// Boletos printed to PDF and read back: the bar codes with zbarimg, the
// texts with pdftotext, the pages of each layout.

#include "tests/printing/apoio.h"

#include "core/erro.h"

#include <QFile>

namespace fx::teste::impressao {
namespace {

using namespace fx::impressao;

// Prints boletos through imprimirTitulos into the PDF that the Ambiente's roteiro records, then
// reads the file back with outside tools: bar codes per page, page text and page sizes. SetUp
// installs the code libraries and a beneficiary. titulos() inserts numbered titles,
// codigosEsperados() builds the bar code each title should carry from its own data, and imprimir()
// sends one command with a chosen layout. When a needed tool is absent, some tests fail and others
// skip.
class Impressao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasCodigo(amb));
        inserirCedente();
    }

    // `n` titles 1..n, nosso número 1000 + code, due dates a day apart.
    QList<qint64> titulos(int n)
    {
        QList<qint64> codigos;
        for (int i = 1; i <= n; ++i) {
            Titulo t;
            t.cod = i;
            t.nosso = QString::number(1000 + i);
            // Day i is padded to two digits, so title 7 falls due on 07/04/2024.
            t.vencimento = QStringLiteral("%1/04/2024").arg(i, 2, 10, QChar(u'0'));
            // Each title gets its own amount: title 3 is 300,50 and title 7 is 700,50.
            t.valor = 100 * i + 0.5;
            t.seu = QStringLiteral("DOC-%1").arg(i);
            inserirTitulo(t);
            // Codes come back in insertion order, 1 to n, which the layout table slices with
            // mid().
            codigos << i;
        }
        return codigos;
    }

    QStringList codigosEsperados(const QList<qint64> &codigos)
    {
        // Builds one expected bar code per code, in the given order, from BprMontaDadosTitulo
        // passed through BprMontaCodigoBarras.
        QStringList r;
        for (qint64 c : codigos)
            r << BprMontaCodigoBarras(BprMontaDadosTitulo(fx::gCnnBanco, c)).codigoBarras;
        return r;
    }

    ResultadoImpressao imprimir(const QList<qint64> &codigos, Layout layout, bool imagens = false)
    {
        OpcoesBloquetos o;
        o.layout = layout;
        // imagensVerso stays false unless the caller asks for it.
        o.imagensVerso = imagens;
        return imprimirTitulos(fx::gCnnBanco, codigos, o);
    }

    Ambiente amb;
};

TEST_F(Impressao, OneBoletoCarriesItsBarCodeLinhaDigitavelAndTexts)
{
    // When poppler or zbar is absent, this test fails rather than skips.
    if (!temFerramenta("pdftoppm") || !temFerramenta("zbarimg") || !temPdftotext())
        FAIL() << "poppler-utils and zbar-tools are needed: scripts/install-deps.sh installs them";
    Titulo t;
    t.vencimento = QStringLiteral("15/03/2024");
    inserirTitulo(t);
    // Title 1 gets two instructions and a C and an F message; their texts are among those expected
    // on the page below.
    inserirInstrucao(1, 1, "", 0, 0, 10);
    inserirInstrucao(1, 17, "", 0, 0, 0);
    inserirMensagem(1, "C", "Pagavel em qualquer agencia");
    inserirMensagem(1, "F", "Mensagem da frente");

    const ResultadoImpressao r = imprimir({1}, Layout::EnvelopeComMensagem);
    ASSERT_TRUE(r.terminado) << r.erro.toStdString();
    EXPECT_EQ(r.impressos, QList<qint64>{1});
    EXPECT_TRUE(r.recusas.isEmpty());
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    const QString pdf = amb.roteiro().ultimoPdf();
    // destino must be set even when the command prints to a printer.
    EXPECT_FALSE(r.destino.isEmpty());

    const CodigosBoleto c = BprMontaCodigoBarras(BprMontaDadosTitulo(fx::gCnnBanco, 1));
    // The single page must hold exactly one bar code, the one the library builds for title 1.
    EXPECT_EQ(codigosDoPdf(pdf), (QList<QStringList>{{c.codigoBarras}}));

    const QStringList paginas = paginasDoPdf(pdf);
    ASSERT_EQ(paginas.size(), 1);
    const QString texto = paginas[0];
    // Each fixed label, the instruction and message texts, and the title's and beneficiary's data
    // must appear somewhere on that one page. On failure the whole page text is printed.
    for (const QString &esperado : {c.linhaFormatada,
                                    QStringLiteral("RECIBO DO PAGADOR"),
                                    QStringLiteral("FICHA DE COMPENSAÇÃO"),
                                    QStringLiteral("AUTENTICAÇÃO MECÂNICA"),
                                    QStringLiteral("LOCAL DE PAGAMENTO"),
                                    QStringLiteral("PAGUE PREFERENCIALMENTE NA REDE INTEGRADA QUORVELA"),
                                    QStringLiteral("|907-5|"),
                                    QStringLiteral("No pagamento, abater R$ 10,00"),
                                    QStringLiteral("Não protestar"),
                                    QStringLiteral("***** MENSAGEM DO BENEFICIÁRIO *****"),
                                    QStringLiteral("Pagavel em qualquer agencia"),
                                    QStringLiteral("Mensagem da frente"),
                                    QStringLiteral("00000123.05"),
                                    QStringLiteral("R$ 1.234,56"),
                                    QStringLiteral("15/03/2024"),
                                    QStringLiteral("0123.4567890-12"),
                                    QStringLiteral("CPF/CNPJ:529.982.247-25"),
                                    QStringLiteral("SAC QUORVELA:"),
                                    QStringLiteral("OUVIDORIA QUORVELA:"),
                                    QStringLiteral("QMX"),
                                    QStringLiteral("INSTRUÇÕES (Informações de responsabilidade do beneficiário)"),
                                    QStringLiteral("AUTENTICAÇÃO MECÂNICA NO VERSO"),
                                    QStringLiteral("DATA PROCESSAMENTO"),
                                    QStringLiteral("8050/DM")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

TEST_F(Impressao, EachLayoutPlacesItsBoletosOnItsPages)
{
    if (!temFerramenta("pdftoppm") || !temFerramenta("zbarimg") || !temPdftotext() || !temFerramenta("pdfinfo"))
        FAIL() << "poppler-utils and zbar-tools are needed: scripts/install-deps.sh installs them";
    // One row per layout: how many titles to print, how many boletos each page carries, the page
    // size pdfinfo reports, and texts that must or must not appear on page one.
    struct Caso {
        Layout layout;
        int titulos;
        QList<int> porPagina; // boletos (bar codes) on each page
        QString tamanho;      // page size in points
        QStringList textos;   // on the first page
        QStringList ausentes; // nowhere on the first page
    };
    // EnvelopeFrenteVerso has a second page with no bar code, Carne3 splits seven titles as 3, 3
    // and 1, and Carne2 is the only landscape size.
    const QList<Caso> casos = {
        {Layout::EnvelopeComMensagem,
         2,
         {1, 1},
         "595x842",
         // 15/03/2024 is the day of printing (the test's clock), no date of the titles.
         {"NÚMERO DO DOCUMENTO", "QUANTIDADE", "ESPÉCIE", "15/03/2024"},
         {"RECIBO DE ENTREGA", "NÚMERO DOCUMENTO "}},
        {Layout::EnvelopeSemMensagem,
         3,
         {2, 1},
         "595x842",
         {"RECIBO DE ENTREGA", "ASSINATURA", "DATA DE ENTREGA", "DATA VENCIMENTO"},
         {"MOTIVOS DA NÃO ENTREGA"}},
        {Layout::EnvelopeFrenteVerso, 1, {1, 0}, "595x842", {"RECIBO DO PAGADOR"}, {"RECIBO DE ENTREGA"}},
        {Layout::Carne2, 3, {2, 1}, "842x595", {"NÚMERO DOCUMENTO", "CPF/CNPJ BENEFICIÁRIO", "CIDADE/UF"}, {}},
        {Layout::Carne3, 7, {3, 3, 1}, "595x842", {"NÚMERO DOCUMENTO", "CPF/CNPJ BENEFICIÁRIO"}, {}},
    };
    // Seven titles cover the largest case. Each case prints the first c.titulos of them, and all
    // of them share the same expected codes.
    const QList<qint64> codigos = titulos(7);
    const QStringList todos = codigosEsperados(codigos);
    for (const Caso &c : casos) {
        // The trace shows the layout's number, so a failure can be told apart among the rows.
        SCOPED_TRACE(int(c.layout));
        const ResultadoImpressao r = imprimir(codigos.mid(0, c.titulos), c.layout);
        ASSERT_TRUE(r.terminado) << r.erro.toStdString();
        EXPECT_EQ(r.impressos, codigos.mid(0, c.titulos));
        const QString pdf = amb.roteiro().ultimoPdf();
        // When FX_GUARDAR_PDF names a directory, each layout's PDF is kept there as layoutN.pdf,
        // where N is the layout's number.
        if (!qEnvironmentVariableIsEmpty("FX_GUARDAR_PDF"))
            QFile::copy(pdf, QStringLiteral("%1/layout%2.pdf").arg(qEnvironmentVariable("FX_GUARDAR_PDF")).arg(int(c.layout)));
        // The page count in the result must equal the number of porPagina entries, and every page
        // must have the layout's size.
        EXPECT_EQ(r.paginas, c.porPagina.size());
        EXPECT_EQ(tamanhosDePagina(pdf), QStringList(c.porPagina.size(), c.tamanho));

        const QList<QStringList> lidos = codigosDoPdf(pdf);
        ASSERT_EQ(lidos.size(), c.porPagina.size());
        QStringList esperados = todos.mid(0, c.titulos);
        QStringList encontrados;
        // For each page only the number of bar codes is checked, not which titles land there. The
        // codes are then pooled across pages.
        for (qsizetype i = 0; i < lidos.size(); ++i) {
            EXPECT_EQ(lidos[i].size(), c.porPagina[i]) << "page " << i;
            encontrados += lidos[i];
        }
        // Sorting both lists compares the pooled codes regardless of page order.
        encontrados.sort();
        esperados.sort();
        EXPECT_EQ(encontrados, esperados);

        const QStringList paginas = paginasDoPdf(pdf);
        ASSERT_FALSE(paginas.isEmpty());
        for (const QString &t : c.textos)
            EXPECT_TRUE(paginas[0].contains(t)) << t.toStdString() << "\n" << paginas[0].toStdString();
        for (const QString &t : c.ausentes)
            EXPECT_FALSE(paginas[0].contains(t)) << t.toStdString();
    }
}

TEST_F(Impressao, LongNamesAreCutButDocumentsAndStatesStayWhole)
{
    if (!temPdftotext())
        GTEST_SKIP() << "poppler-utils is needed";
    // The name ends with a " FIM" marker after 100 W's, far wider than the field. Finding no "
    // FIM" shows the name was cut.
    const QString nome = QStringLiteral("MARIA ") + QString(100, u'W') + QStringLiteral(" FIM");
    Titulo t;
    t.sacado = nome;
    t.cidade = QStringLiteral("CIDADE ") + QString(60, u'Y') + QStringLiteral(" FIM");
    inserirTitulo(t);
    for (Layout layout : {Layout::EnvelopeComMensagem, Layout::EnvelopeSemMensagem}) {
        const ResultadoImpressao r = imprimir({1}, layout);
        ASSERT_TRUE(r.terminado) << r.erro.toStdString();
        const QString texto = paginasDoPdf(amb.roteiro().ultimoPdf()).value(0);
        EXPECT_FALSE(texto.contains(QStringLiteral(" FIM"))) << texto.toStdString();
        // The document in brackets follows the cut name in full, and the cut city still ends in "
        // - SP".
        EXPECT_TRUE(texto.contains(QStringLiteral("WWWW [529.982.247-25]"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("YYYY - SP"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("CPF/CNPJ:529.982.247-25")));
    }
}

TEST_F(Impressao, BackSideCarriesTheBackMessageAddresseeAndSender)
{
    if (!temPdftotext())
        GTEST_SKIP() << "poppler-utils is needed";
    titulos(1);
    // The back message is stored with a CRLF between its two lines; each line must come out on the
    // back page.
    inserirMensagem(1, "V", "Primeira linha do verso\r\nSegunda linha do verso");
    // The check runs both with and without imagensVerso, and both runs must keep the same texts
    // and two pages.
    for (bool imagens : {false, true}) {
        const ResultadoImpressao r = imprimir({1}, Layout::EnvelopeFrenteVerso, imagens);
        ASSERT_TRUE(r.terminado) << r.erro.toStdString();
        const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
        ASSERT_EQ(paginas.size(), 2);
        const QString verso = paginas[1];
        for (const QString &t :
             {QStringLiteral("Primeira linha do verso"), QStringLiteral("Segunda linha do verso"),
              QStringLiteral("MARIA DA SILVA"), QStringLiteral("RUA DAS FLORES, 10"), QStringLiteral("CAMPINAS - SP"),
              QStringLiteral("COMERCIO EXEMPLO LTDA"), QStringLiteral("SAO PAULO - SP"), QStringLiteral("MOTIVOS DA NÃO ENTREGA"),
              QStringLiteral("PARA USO DO CORREIO"), QStringLiteral("Mudou-se"), QStringLiteral("Outros (anotar no verso)"),
              QStringLiteral("Entregador")})
            EXPECT_TRUE(verso.contains(t)) << t.toStdString() << "\n" << verso.toStdString();
        // The back message must not appear on the front page.
        EXPECT_FALSE(paginas[0].contains(QStringLiteral("Primeira linha do verso")));
    }
}

} // namespace
} // namespace fx::teste::impressao
