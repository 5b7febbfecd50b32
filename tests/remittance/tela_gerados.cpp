// The sent-titles list: what it lists with the bank's situation, its
// filters, its pop-up commands and its report read back from the PDF.

#include "tests/remittance/tela_apoio.h"

#include "maskfield/maskfield.h"
#include "remittance/frmtitulos_relaciona_gerados.h"
#include "tests/support/janelas.h"
#include "tests/support/pdf.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmTitulos_relaciona_Gerados;
using G = FrmTitulos_relaciona_Gerados;

// Fixture with two beneficiaries and five titles. Titles 1 to 3 belong to the first beneficiary
// and carry a remittance number, so the list shows them. Titles 4 and 5 test what the list leaves
// out.
class TitulosGerados : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        // A second beneficiary lets the print test switch the combo to a list that is empty once
        // title 5 is deleted.
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        inserirCedente(OutroCedente, QStringLiteral("BENEFICIARIO DOIS"));
        // The three listed values add up to the total the tests expect: 1234.5 + 0.5 + 100.0 =
        // 1.335,00.
        inserirTitulo({.cod = 1,
                       .nosso = QStringLiteral("00000010"),
                       .vencimento = QStringLiteral("05/04/2024"),
                       .valor = 1234.5,
                       .seu = QStringLiteral("S1"),
                       .numeroRegistro = 9});
        inserirTitulo({.cod = 2,
                       .nosso = QStringLiteral("00000011"),
                       .vencimento = QStringLiteral("25/04/2024"),
                       .valor = 0.5,
                       .seu = QStringLiteral("S2"),
                       .numeroRegistro = 10});
        // Title 3 holds a real due date, 30/03/2024, but its due-date type makes the list show
        // "AVISTA" in place of that date.
        inserirTitulo({.cod = 3,
                       .nosso = QStringLiteral("00000012"),
                       .vencimento = QStringLiteral("30/03/2024"),
                       .valor = 100.0,
                       .tipoVencimento = QStringLiteral("1"),
                       .numeroRegistro = 1});
        // Title 2 then reads "Registro" in the list and "ENTRADA CONFIRMADA" in the report. Title
        // 3 gets the rejected-entry situation. Title 1 has no occurrence, so it stays "Gerado".
        definirOcorrencia(2, 2);
        definirOcorrencia(3, 3, QStringLiteral("03"));
        // Not listed: never sent, or of the other beneficiary.
        inserirTitulo({.cod = 4, .nosso = QStringLiteral("00000013"), .vencimento = QStringLiteral("05/04/2024")});
        inserirTitulo({.cod = 5,
                       .nosso = QStringLiteral("00000014"),
                       .vencimento = QStringLiteral("05/04/2024"),
                       .cedente = OutroCedente,
                       .numeroRegistro = 1});
    }

    // Fetches the screen by name from the registry. EXPECT is used here, not ASSERT, because the
    // helper returns a value; each caller ASSERTs on the pointer.
    FrmTitulos_relaciona_Gerados *abrir()
    {
        auto *t = registro->obter<FrmTitulos_relaciona_Gerados>(G::Nome);
        EXPECT_TRUE(t);
        return t;
    }

    // Reads one column's texts in the list's current row order, so comparisons also check the
    // sorting.
    static QStringList coluna(const FrmTitulos_relaciona_Gerados &t, int c)
    {
        QStringList r;
        for (int i = 0; i < t.lvwRelaciona->quantidade(); ++i)
            r << t.lvwRelaciona->celula(i, c);
        return r;
    }
};

TEST_F(TitulosGerados, ListaOsEnviadosComSituacaoContagemETotal)
{
    FrmTitulos_relaciona_Gerados *t = abrir();
    ASSERT_TRUE(t);
    // Rows come in descending title code (3, 2, 1). Nosso números are shown with the "-37" suffix.
    EXPECT_EQ(coluna(*t, G::NossoNumero), (QStringList{"00000012-37", "00000011-37", "00000010-37"}));
    EXPECT_EQ(coluna(*t, G::Situacao).at(0).left(17), QStringLiteral("ENTRADA REJEITADA"));
    EXPECT_TRUE(coluna(*t, G::Situacao).at(0).contains(QStringLiteral(" - Motivo: - ")));
    EXPECT_EQ(coluna(*t, G::Situacao).mid(1), (QStringList{"Registro", "Gerado"}));
    EXPECT_EQ(coluna(*t, G::Vencimento), (QStringList{"AVISTA", "25/04/2024", "05/04/2024"}));
    // The hidden date key is yyyymmdd. An à vista title gets 99999998, so it sorts after every
    // real date.
    EXPECT_EQ(coluna(*t, G::OrdenaData), (QStringList{"99999998", "20240425", "20240405"}));
    EXPECT_EQ(coluna(*t, G::NumRemessa), (QStringList{"1", "10", "9"}));
    EXPECT_EQ(coluna(*t, G::DataRemessa).first(), DataRemessa);
    EXPECT_EQ(coluna(*t, G::CodTitulo), (QStringList{"3", "2", "1"}));
    // Plural text, with the 1.335,00 total worked out in SetUp.
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 3 Títulos gerados no valor total de 1.335,00"));
    // "Situação" is shown as the second column, whatever its logical index.
    EXPECT_EQ(t->lvwRelaciona->header()->visualIndex(G::Situacao), 1);
    // The hidden sort and code columns are kept at zero width.
    for (int c : {G::OrdenaValor, G::OrdenaData, G::CodTitulo, G::UA, G::OrdenaRemessa})
        EXPECT_EQ(t->lvwRelaciona->larguraColuna(c), 0) << c;

    // Sorting by "Nº Remessa" compares texts: 10 before 9.
    t->lvwRelaciona_ColumnClick(G::NumRemessa);
    const QStringList numeros = coluna(*t, G::NumRemessa);
    // Either direction is accepted, because the first click's direction belongs to the list. Text
    // comparison puts "10" between "1" and "9" in both.
    EXPECT_TRUE(numeros == (QStringList{"1", "10", "9"}) || numeros == (QStringList{"9", "10", "1"}));

    // The nosso-número filter typed as a user does: 11 becomes 00000011.
    ASSERT_TRUE(ativar(*t));
    ASSERT_TRUE(focar(t->txtNNumIni));
    QTest::keyClicks(t->txtNNumIni, QStringLiteral("11"));
    ASSERT_TRUE(focar(t->txtNNumFim));
    // Leaving the field pads the typed 11 to eight digits. The lower bound 00000011 then keeps
    // titles 3 and 2.
    EXPECT_EQ(t->txtNNumIni->ClipText(), QStringLiteral("00000011"));
    t->CmdPesquisa->click();
    EXPECT_EQ(coluna(*t, G::CodTitulo), (QStringList{"3", "2"}));

    // Remittance dates: only the lower bound.
    t->txtNNumIni->setClipText(QString());
    // Only the lower remittance-date bound is set. 03/03/2024 falls after the seeded remittance
    // date (02/03/2024 in the report), so nothing matches.
    t->dtRemessaIni->setClipText(QStringLiteral("03032024"));
    t->CmdPesquisa->click();
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum Título gerado foi encontrado"));
    // The column order survives an empty result.
    EXPECT_EQ(t->lvwRelaciona->header()->visualIndex(G::Situacao), 1);
    t->dtRemessaIni->setClipText(QStringLiteral("02032024"));
    t->dtVencFim->setClipText(QStringLiteral("05042024"));
    t->CmdPesquisa->click();
    // The à vista title keeps the due date it holds.
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 2 Títulos gerados no valor total de 1.334,50"));
    t->dtVencIni->setClipText(QStringLiteral("01042024"));
    t->CmdPesquisa->click();
    // The lower bound 01/04/2024 now drops title 3 too, which switches the text to its singular
    // form.
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título gerado no valor de 1.234,50"));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(TitulosGerados, ConsultarPedeUmaMarcaERelatorioPedeLinhas)
{
    FrmTitulos_relaciona_Gerados *t = abrir();
    ASSERT_TRUE(t);
    amb.roteiro().aceitarAvisos(true);
    // With no row ticked, the command only warns, giving the first expected text.
    ASSERT_TRUE(registro->executarComando(QStringLiteral("mnupopup_consultagerados")));
    t->lvwRelaciona->definirMarcado(0, true);
    t->lvwRelaciona->definirMarcado(1, true);
    // Two ticked rows give the second warning.
    ASSERT_TRUE(registro->executarComando(QStringLiteral("mnupopup_consultagerados")));
    // Only row 1 stays ticked, which is title 2 (00000011).
    t->lvwRelaciona->definirMarcado(0, false);
    QVariantList chamada;
    // Captures the arguments the command passes, so they can be checked.
    registro->registrarProcedimento(QStringLiteral("BprExplodeAlteracaoTitulo_ConsultaTituloOriginal"),
                                    [&](const QVariantList &a) {
                                        chamada = a;
                                        return QVariant();
                                    });
    ASSERT_TRUE(registro->executarComando(QStringLiteral("mnupopup_consultagerados")));
    // The registered title by the row's nosso número and the list's beneficiary.
    EXPECT_EQ(chamada, (QVariantList{QStringLiteral("00000011"), t->CmbCedente->currentText()}));
    EXPECT_EQ(textos(), (QStringList{"Marque um registro na lista para efetuar a consulta",
                                     "Marque somente um registro na lista para efetuar a consulta"}));

    // An empty list has nothing to print; "Não" prints nothing.
    amb.roteiro().limpar();
    t->CmbCedente->setCurrentIndex(1);
    // With title 5 gone, the second beneficiary has no listed titles, so the print gives the "Não
    // existem" message.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 5"));
    t->CmdPesquisa->click();
    t->CmdImprimir->click();
    t->CmbCedente->setCurrentIndex(0);
    amb.roteiro().aceitarAvisos(false);
    // "Não" at the confirmation must leave the print list empty.
    amb.roteiro().responder(Resposta::Nao);
    t->CmdImprimir->click();
    EXPECT_EQ(textos(), (QStringList{"Não existem Títulos gerados para efetuar a impressão do relatório.",
                                     "Confirma impressão do(s) Título(s) gerado(s) ?"}));
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
}

TEST_F(TitulosGerados, RelatorioDosMarcadosComOcorrenciaRemessaEValor)
{
    // The report is read back through pdftotext, so the test cannot run without it.
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    FrmTitulos_relaciona_Gerados *t = abrir();
    ASSERT_TRUE(t);
    // In list order, rows 1 and 2 are titles 2 and 1.
    t->lvwRelaciona->definirMarcado(1, true); // 00000011, registered
    t->lvwRelaciona->definirMarcado(2, true); // 00000010
    // "Sim" answers the confirmation and "Ok" closes the success box.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("mnuPopupImprimeGerados_IMprime")));
    EXPECT_EQ(textos(), (QStringList{"Confirma impressão do(s) Título(s) gerado(s) ?", "Relatório impresso com sucesso."}));
    // Printing from the ticked rows leaves the print-all switch off.
    EXPECT_FALSE(t->ChvImprimeTodosTitulos);

    // Pages are joined with form feeds. The simplified copy collapses whitespace, so phrases
    // broken across PDF lines still match.
    const QString texto = paginasDoPdf(amb.roteiro().ultimoPdf()).join(u'\f');
    const QString simples = texto.simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("QMXRM72 - RELACIONA TÍTULOS GERADOS")));
    EXPECT_TRUE(simples.contains(QStringLiteral("Instruções Impresso Data registro Nº Remessa Ocorrência Valor Título")));
    // The report prints the nosso número without its dash.
    EXPECT_TRUE(simples.contains(QStringLiteral("0000001137")));
    EXPECT_TRUE(simples.contains(QStringLiteral("0000001037")));
    // Title 3 was not ticked and must be absent.
    EXPECT_FALSE(simples.contains(QStringLiteral("0000001237")));
    EXPECT_TRUE(simples.contains(QStringLiteral("02/03/2024 10 ENTRADA CONFIRMADA ,50")));
    EXPECT_TRUE(simples.contains(QStringLiteral("02/03/2024 9 1.234,50")));
    // The two ticked values add up as 1234.5 + 0.5 = 1.235,00.
    EXPECT_TRUE(simples.contains(QStringLiteral("QUANTIDADE DE TÍTULOS: 2 VALOR TOTAL: 1.235,00")));
    EXPECT_TRUE(simples.contains(QStringLiteral("FIM G=T1 60 DIAS")));
}

} // namespace
} // namespace fx::teste::remessa
