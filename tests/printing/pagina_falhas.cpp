// Commands that do not print everything: a job that fails half-way, titles
// refused before drawing, no printer. No title is reported printed unless
// its job ended well.

#include "tests/printing/apoio.h"

#include "core/erro.h"

#include <QFileInfo>

namespace fx::teste::impressao {
namespace {

using namespace fx::impressao;
using plataforma::ImpressaoRoteiro;

// Checks how imprimirTitulos behaves on commands that stop short. SetUp installs the code
// libraries into the fixture's Ambiente, adds a beneficiary and inserts titles 1 to 3, each with
// nosso número 1000 plus its code. Each test then reads the ResultadoImpressao and the jobs that
// the Ambiente's roteiro recorded. A job failing part-way, titles refused before drawing, a print
// that cannot start and a missing library all end with terminado false and no title reported
// printed. Refused titles can be left out on request, and a forced PDF tells in one shown message
// where the file went.
class FalhasImpressao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasCodigo(amb));
        inserirCedente();
        for (int i = 1; i <= 3; ++i) {
            Titulo t;
            t.cod = i;
            t.nosso = QString::number(1000 + i);
            t.vencimento = QStringLiteral("10/05/2024");
            inserirTitulo(t);
        }
    }

    Ambiente amb;
};

TEST_F(FalhasImpressao, JobFailingHalfWayIsDroppedAndReportsNothingPrinted)
{
    OpcoesBloquetos o;
    o.layout = Layout::EnvelopeSemMensagem;
    QList<qsizetype> vistos;
    // antesDeCada receives each title's index in the requested list, so throwing on index 2 fails
    // the job at its third and last title, after the hook has already run for the first two.
    o.antesDeCada = [&](qsizetype i) {
        vistos << i;
        if (i == 2)
            throw Erro(Erro::SemImpressora, QStringLiteral("A impressora parou."));
    };
    const ResultadoImpressao r = imprimirTitulos(gCnnBanco, {1, 2, 3}, o);
    // The hook ran for every index up to the throw. Even so, none of those titles is reported
    // printed, and the error's number and text reach the result as thrown.
    EXPECT_EQ(vistos, (QList<qsizetype>{0, 1, 2}));
    EXPECT_FALSE(r.terminado);
    EXPECT_TRUE(r.impressos.isEmpty());
    EXPECT_TRUE(r.indicesImpressos.isEmpty());
    EXPECT_EQ(r.numeroErro, Erro::SemImpressora);
    EXPECT_EQ(r.erro, QStringLiteral("A impressora parou."));
    // Exactly one job was opened; it must end Abortada, with its PDF no longer on disk.
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    const auto &job = *amb.roteiro().impressoes().first();
    EXPECT_EQ(job.estado, ImpressaoRoteiro::Estado::Abortada);
    EXPECT_FALSE(QFileInfo::exists(job.pdf));

    // The next command is a job of its own, with its own orientation.
    o.antesDeCada = nullptr;
    // Carne2 puts the same three titles on two pages in landscape.
    o.layout = Layout::Carne2;
    const ResultadoImpressao depois = imprimirTitulos(gCnnBanco, {1, 2, 3}, o);
    ASSERT_TRUE(depois.terminado) << depois.erro.toStdString();
    EXPECT_EQ(depois.impressos, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(depois.paginas, 2);
    ASSERT_EQ(amb.roteiro().impressoes().size(), 2);
    // The second command is recorded as a job apart from the aborted one and carries the landscape
    // option of Carne2.
    EXPECT_TRUE(amb.roteiro().impressoes().last()->opcoes.paisagem);
    EXPECT_EQ(amb.roteiro().impressoes().last()->estado, ImpressaoRoteiro::Estado::Terminada);
    EXPECT_EQ(amb.roteiro().impressoes().last()->paginas, 2);
}

TEST_F(FalhasImpressao, RefusedTitleStopsTheCommandBeforeAnythingIsDrawn)
{
    // Title 2 gets a due date that the checks refuse. Code 99 has no title at all, so two of the
    // four requested titles are refused.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Data_Vencimento = '02/07/2000' WHERE Cod_Titulo = 2"));
    const ResultadoImpressao r = imprimirTitulos(gCnnBanco, {1, 2, 3, 99}, OpcoesBloquetos());
    EXPECT_FALSE(r.terminado);
    EXPECT_TRUE(r.impressos.isEmpty());
    // Refusals are found before any job is opened, so the roteiro records none.
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
    ASSERT_EQ(r.recusas.size(), 2);
    // indice is the position in the requested list, not the code: title 2 sits at index 1 and code
    // 99 at index 3.
    EXPECT_EQ(r.recusas[0].indice, 1);
    EXPECT_EQ(r.recusas[0].codTitulo, 2);
    // The message names the title by its formatted nosso número, 1002 padded to eight digits and
    // followed by its check digits, and it quotes 03/07/2000 rather than the stored due date.
    EXPECT_TRUE(r.recusas[0].mensagem.contains(QStringLiteral("00001002.05"))) << r.recusas[0].mensagem.toStdString();
    EXPECT_TRUE(r.recusas[0].mensagem.contains(QStringLiteral("03/07/2000")));
    EXPECT_EQ(r.recusas[1].indice, 3);
    EXPECT_EQ(r.recusas[1].codTitulo, 99);
    EXPECT_TRUE(r.recusas[1].mensagem.contains(QStringLiteral("99")));

    // One box lists every refusal.
    EXPECT_EQ(textosDasFalhas(r), QStringList{r.recusas[0].mensagem + u'\n' + r.recusas[1].mensagem});
}

TEST_F(FalhasImpressao, RefusedTitlesCanBeLeftOutWhenTheCallerAsks)
{
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Data_Vencimento = '02/07/2000' WHERE Cod_Titulo = 2"));
    OpcoesBloquetos o;
    // With imprimirAceitos the command prints the accepted titles and keeps the refusals in the
    // result instead of stopping.
    o.imprimirAceitos = true;
    o.layout = Layout::Carne3;
    QList<qsizetype> vistos;
    o.antesDeCada = [&](qsizetype i) { vistos << i; };
    const ResultadoImpressao r = imprimirTitulos(gCnnBanco, {1, 2, 3, 99}, o);
    ASSERT_TRUE(r.terminado) << r.erro.toStdString();
    EXPECT_EQ(r.impressos, (QList<qint64>{1, 3}));
    EXPECT_EQ(r.indicesImpressos, (QList<qsizetype>{0, 2}));
    // The hook runs only for titles that are actually drawn, and it keeps their indices in the
    // requested list: 0 and 2, not 0 and 1.
    EXPECT_EQ(vistos, (QList<qsizetype>{0, 2}));
    ASSERT_EQ(r.recusas.size(), 2);
    EXPECT_EQ(r.recusas[0].codTitulo, 2);
    EXPECT_EQ(r.recusas[1].codTitulo, 99);
    ASSERT_TRUE(temFerramenta("pdftoppm") && temFerramenta("zbarimg")) << "scripts/install-deps.sh installs them";
    // Carne3 places both printed boletos on the first page, so exactly two bar codes are read from
    // it.
    EXPECT_EQ(codigosDoPdf(amb.roteiro().ultimoPdf()).value(0).size(), 2);
}

TEST_F(FalhasImpressao, NoPrinterIsReportedWithTheSystemsMessage)
{
    // The roteiro is told to fail the print. The result must carry SemImpressora, and
    // textosDasFalhas must give the system's fixed message.
    amb.roteiro().falharImpressao(true);
    const ResultadoImpressao r = imprimirTitulos(gCnnBanco, {1}, OpcoesBloquetos());
    EXPECT_FALSE(r.terminado);
    EXPECT_TRUE(r.impressos.isEmpty());
    EXPECT_EQ(r.numeroErro, Erro::SemImpressora);
    EXPECT_EQ(textosDasFalhas(r), QStringList{QStringLiteral("Não foi encontrada impressora para efetuar a impressão.")});
}

// This test uses no fixture. Its own Ambiente receives only chkdigit and nnumcalc, and it prints a
// default Titulo, whose nosso número the refusal shows as 00000123.05.
TEST(FalhasImpressaoBiblioteca, MissingLibraryRefusesTheTitleByName)
{
    // A world without barcodegen.
    Ambiente outro;
    ASSERT_TRUE(instalarBibliotecasReais(outro, {QStringLiteral("chkdigit"), QStringLiteral("nnumcalc")}));
    inserirCedente();
    Titulo t;
    inserirTitulo(t);
    const ResultadoImpressao r = imprimirTitulos(gCnnBanco, {1}, OpcoesBloquetos());
    // The missing library becomes a refusal that names both the library and the title, and no job
    // is opened.
    EXPECT_FALSE(r.terminado);
    ASSERT_EQ(r.recusas.size(), 1);
    EXPECT_TRUE(r.recusas[0].mensagem.contains(QStringLiteral("barcodegen"))) << r.recusas[0].mensagem.toStdString();
    EXPECT_TRUE(r.recusas[0].mensagem.contains(QStringLiteral("00000123.05")));
    EXPECT_TRUE(outro.roteiro().impressoes().isEmpty());
}

TEST_F(FalhasImpressao, AForcedPdfTellsWhereItWent)
{
    // aceitarAvisos makes the roteiro answer the notices the command shows. Exactly one notice
    // appears, and it names the file given in r.destino.
    amb.roteiro().aceitarAvisos(true);
    OpcoesBloquetos o;
    o.forcarPdf = true;
    const ResultadoImpressao r = imprimirTitulos(gCnnBanco, {1, 2}, o);
    ASSERT_TRUE(r.terminado) << r.erro.toStdString();
    EXPECT_EQ(r.impressos, (QList<qint64>{1, 2}));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_TRUE(amb.roteiro().ultima().texto.contains(QFileInfo(r.destino).fileName()));
}

} // namespace
} // namespace fx::teste::impressao
