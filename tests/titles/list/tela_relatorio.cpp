// The typed-titles report, from the main window's "Relatório", read back
// from its PDF.

#include "tests/titles/list/apoio.h"

#include "tests/support/pdf.h"
#include "titles/list/frmtitulos_relaciona.h"

namespace fx::teste::lista {
namespace {

using fx::plataforma::Resposta;
using fx::titles::lista::FrmTitulos_relaciona;

// The fixture builds on AmbienteLista and is skipped when pdftotext is missing, because every
// check reads the report back as PDF text.
class RelatorioTitulos : public AmbienteLista {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, since it prepares the amb and registro used below.
        AmbienteLista::SetUp();
        // GTEST_SKIP in SetUp skips the test body, and the cedente is not inserted.
        if (!temPdftotext())
            GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
    }

    // This fetches the list screen from the registry. EXPECT is used because the helper returns a
    // value, and callers then ASSERT on the pointer.
    FrmTitulos_relaciona *abrir()
    {
        auto *lista = registro->obter<FrmTitulos_relaciona>(FrmTitulos_relaciona::Nome);
        EXPECT_TRUE(lista);
        return lista;
    }

    // Pages are joined with form feeds so one search spans the whole report. Callers use
    // simplified() to fold the line breaks and column gaps that pdftotext leaves.
    QString textoDoPdf() { return paginasDoPdf(amb.roteiro().ultimoPdf()).join(QStringLiteral("\f")); }
};

TEST_F(RelatorioTitulos, TodosOsTitulosComCadaCampoContagemETotal)
{
    // The two values are 1234,56 and 0,50. Traced: 1234,56 + 0,50 = 1235,06, the total expected in
    // the footer check.
    inserirTitulo({.cod = 1,
                   .nosso = QStringLiteral("00000041"),
                   .vencimento = QStringLiteral("10/04/2024"),
                   .valor = 1234.56,
                   .seu = QStringLiteral("NF-41"),
                   .sacado = QStringLiteral("ANA COMERCIO")});
    inserirTitulo({.cod = 2,
                   .nosso = QStringLiteral("00000042"),
                   .vencimento = QStringLiteral("11/04/2024"),
                   .valor = 0.5,
                   .seu = QStringLiteral("NF-42"),
                   .sacado = QStringLiteral("BETO SERVICOS")});
    FrmTitulos_relaciona *lista = abrir();
    ASSERT_TRUE(lista);

    // Sim answers the question about printing all titles, and Ok dismisses the success message.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuImpressaoTit")));
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Deseja imprimir o relatório com todos os títulos ?"),
                                     QStringLiteral("Relatório impresso com sucesso.")}));
    EXPECT_EQ(amb.roteiro().mostradas().first().titulo, QStringLiteral("Impressão"));
    // No row is ticked in this test. The command therefore asks about all titles and sets
    // gbImprimeTodosTitulos.
    EXPECT_TRUE(gbImprimeTodosTitulos);

    const QString texto = textoDoPdf();
    const QString simples = texto.simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("QMXRM71 - RELACIONA TÍTULOS DIGITADOS")));
    EXPECT_TRUE(simples.contains(QStringLiteral("Tipo Cobrança Resp.Impressão Beneficiário Nosso Número Bloqueto")));
    // Each value is checked on its own, and the one that fails is printed with it.
    for (const char *t : {"0000004137", "0000004237", "NF-41", "NF-42", "ANA COMERCIO", "BETO SERVICOS"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(t))) << t;
    EXPECT_TRUE(simples.contains(QStringLiteral("Cobrança Banco BENEFICIARIO UM 0000004137 EMITIDO PELO BANCO")));
    EXPECT_TRUE(simples.contains(QStringLiteral("CPF 529.982.247-25 ANA COMERCIO")));
    EXPECT_TRUE(simples.contains(QStringLiteral("RUA A, 10 01310-100 SAO PAULO SP CNPJ")));
    EXPECT_TRUE(simples.contains(QStringLiteral("11.222.333/0001-81 SACADOR LTDA SIM")));
    EXPECT_TRUE(simples.contains(QStringLiteral("1.234,56")));
    // The leading space checks that 0,50 prints as ",50", with nothing before the comma.
    EXPECT_TRUE(simples.contains(QStringLiteral(" ,50")));
    EXPECT_TRUE(simples.contains(QStringLiteral("QUANTIDADE DE TÍTULOS: 2 VALOR TOTAL: 1.235,06")));
    EXPECT_TRUE(simples.contains(QStringLiteral("FIM G=T1 60 DIAS")));
}

TEST_F(RelatorioTitulos, SoOsMarcadosEPaginaQueviraComOFimDaPagina)
{
    // Fourteen titles of 10,00 each. The nosso número is 100 + c padded to 8 digits, so c = 14
    // gives 00000114.
    for (qint64 c = 1; c <= 14; ++c)
        inserirTitulo({.cod = c,
                       .nosso = QStringLiteral("%1").arg(100 + c, 8, 10, QChar(u'0')),
                       .vencimento = QStringLiteral("10/04/2024"),
                       .valor = 10.0});
    FrmTitulos_relaciona *lista = abrir();
    ASSERT_TRUE(lista);
    // Thirteen rows are ticked. Traced: 13 × 10,00 = 130,00, the total expected below.
    for (int i = 0; i < 14; ++i)
        lista->lvwRelaciona->definirMarcado(i, i != 0); // every title but the first row (00000114)
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuImpressaoTit")));
    EXPECT_EQ(textos().first(), QStringLiteral("Deseja imprimir o relatório com os títulos selecionados ?"));
    EXPECT_FALSE(gbImprimeTodosTitulos);

    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    // Thirteen titles must fill at least two pages. The FIM line is expected on the first page and
    // not on the last.
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas.first().simplified().contains(QStringLiteral("QMXRM01 - FIM G=T1 60 DIAS")));
    EXPECT_FALSE(paginas.last().contains(QStringLiteral("QMXRM01 - FIM")));
    const QString texto = paginas.join(u'\f');
    // The unticked title 00000114 must be absent, while 00000101 must be printed.
    EXPECT_FALSE(texto.contains(QStringLiteral("0000011437")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0000010137")));
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("QUANTIDADE DE TÍTULOS: 13 VALOR TOTAL: 130,00")));
}

TEST_F(RelatorioTitulos, UmTituloQueSumiuContaMasNaoImprime)
{
    inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000041"), .vencimento = QStringLiteral("10/04/2024"), .valor = 7.0});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000042"), .vencimento = QStringLiteral("10/04/2024"), .valor = 9.0});
    FrmTitulos_relaciona *lista = abrir();
    ASSERT_TRUE(lista);
    // Title 2 is deleted after the list has loaded its rows, so the screen still holds a row whose
    // title is gone.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 2"));
    // The flag is set by hand because BprImprimeRelatorio is called directly, without the
    // question. Only the final Ok is scripted.
    gbImprimeTodosTitulos = true;
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(lista->BprImprimeRelatorio());
    const QString texto = textoDoPdf();
    EXPECT_FALSE(texto.contains(QStringLiteral("0000004237")));
    // The count is 2 while the total is 7,00: the vanished title is counted but adds no value and
    // no line.
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("QUANTIDADE DE TÍTULOS: 2 VALOR TOTAL: 7,00")));
}

TEST_F(RelatorioTitulos, SemImpressoraUmaMensagemENenhumTrabalhoTerminado)
{
    inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000041"), .vencimento = QStringLiteral("10/04/2024")});
    FrmTitulos_relaciona *lista = abrir();
    ASSERT_TRUE(lista);
    // Printing is made to fail. The call must return false, show a critical message, and leave no
    // print job Terminada.
    amb.roteiro().falharImpressao(true);
    gbImprimeTodosTitulos = true;
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(lista->BprImprimeRelatorio());
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Critico);
    for (const auto &i : amb.roteiro().impressoes())
        EXPECT_NE(i->estado, plataforma::ImpressaoRoteiro::Estado::Terminada);
}

} // namespace
} // namespace fx::teste::lista
