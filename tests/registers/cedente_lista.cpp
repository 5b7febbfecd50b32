// The beneficiary list: search, columns, sorting, the pop-up's items, the
// inclusion opened on an empty register, and the printed list read back
// from its PDF.

#include "tests/registers/cedente_apoio.h"
#include "tests/support/pdf.h"

#include "shell/principal.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

namespace fx::registers::teste {
namespace {

using plataforma::Icone;
using plataforma::Resposta;

class ListaTeste : public CedenteTeste {
protected:
    void povoar()
    {
        // The rows are inserted out of code order (2222, 1111, 3333), so the list's code ordering
        // is visible. BETA carries a CPF of "191" and a 7-digit CEP, which the list pads. ABACO
        // carries type "X", for which the list shows blank type and inscription.
        inserirCedente(QStringLiteral("0001000002222"), QStringLiteral("BETA LTDA"), QStringLiteral("F"), QStringLiteral("191"),
                       QStringLiteral("1310100"));
        inserirCedente(QStringLiteral("0001000001111"), QStringLiteral("ABC COMERCIO"));
        inserirCedente(QStringLiteral("0001000003333"), QStringLiteral("ABACO"), QStringLiteral("X"));
    }

    // The list with a main window's pop-up of its own, whose commands go to
    // the registry.
    std::unique_ptr<FrmCedente_relaciona> listaComMenu()
    {
        // The menu's object name must be "Mnupopup_Cedente", because the menu service below
        // returns it only for that name and nullptr for any other.
        menu = std::make_unique<QMenu>();
        menu->setObjectName(QStringLiteral("Mnupopup_Cedente"));
        for (const char *n : {"MnuIncCed", "MnuAltCed", "MnuExcCed", "MnuConsCed", "MnuRelCed"})
            menu->addAction(QString::fromLatin1(n))->setObjectName(QString::fromLatin1(n));
        // The list reaches menu items, its pop-up, commands and modal screens only through these
        // four services; here they resolve to this fixture's menu and registry.
        ServicosLista s;
        s.item = [this](const QString &n) { return acaoDoMenu(menu.get(), n); };
        s.menu = [this](const QString &n) { return n == menu->objectName() ? menu.get() : nullptr; };
        s.executar = [this](const QString &n) { registro.executarComando(n); };
        s.mostrarModal = [this](const QString &t) { registro.mostrarModal(t); };
        return std::make_unique<FrmCedente_relaciona>(nullptr, s);
    }

    bool habilitado(const char *item) { return acaoDoMenu(menu.get(), QString::fromLatin1(item))->isEnabled(); }

    // The menu is kept as a fixture member because the service lambdas capture this and use it for
    // as long as the list exists.
    std::unique_ptr<QMenu> menu;
};

TEST_F(ListaTeste, PesquisaPorInicioDoNomeContagemEColunas)
{
    povoar();
    auto l = listaComMenu();
    l->CmdPesquisa_Click();
    ASSERT_EQ(l->lvwRelaciona->quantidade(), 3);
    EXPECT_EQ(l->LblRegs->text(), QStringLiteral("Foram encontrados 3 Beneficiários"));
    // Code order.
    EXPECT_EQ(l->lvwRelaciona->texto(0), QStringLiteral("ABC COMERCIO"));
    // A 13-digit code is shown as 4 digits, a dot, 7 digits, a dash and 2 digits: "0001000001111"
    // appears as "0001.0000011-11".
    EXPECT_EQ(l->lvwRelaciona->subItem(0, FrmCedente_relaciona::Codigo), QStringLiteral("0001.0000011-11"));
    EXPECT_EQ(l->lvwRelaciona->subItem(0, FrmCedente_relaciona::Inscricao), QStringLiteral("11222333/0001-81"));
    EXPECT_EQ(l->lvwRelaciona->subItem(1, FrmCedente_relaciona::TipoInscr), QStringLiteral("CPF"));
    EXPECT_EQ(l->lvwRelaciona->subItem(1, FrmCedente_relaciona::Inscricao), QStringLiteral("000000001-91"));
    EXPECT_EQ(l->lvwRelaciona->subItem(1, FrmCedente_relaciona::Cep), QStringLiteral("01310-100"));
    EXPECT_TRUE(l->lvwRelaciona->subItem(2, FrmCedente_relaciona::TipoInscr).isEmpty());
    EXPECT_TRUE(l->lvwRelaciona->subItem(2, FrmCedente_relaciona::Inscricao).isEmpty());
    EXPECT_TRUE(habilitado("MnuAltCed"));

    // Typed as a user: the filter upper-cases and drops what it refuses.
    ativar(l.get());
    digitar(l->TxtNomeCedente, QStringLiteral("ab%"));
    // The typed "%" is dropped and the letters are upper-cased.
    EXPECT_EQ(l->TxtNomeCedente->text(), QStringLiteral("AB"));
    l->CmdPesquisa_Click();
    // A prefix of "AB" matches ABC COMERCIO and ABACO, but not BETA LTDA.
    EXPECT_EQ(l->lvwRelaciona->quantidade(), 2);
    // The typed "a" is added to the "AB" already in the box, so the search runs on "ABA" and only
    // ABACO matches. The label then switches to its singular wording.
    digitar(l->TxtNomeCedente, QStringLiteral("a"));
    l->CmdPesquisa_Click();
    EXPECT_EQ(l->LblRegs->text(), QStringLiteral("Foi encontrado 1 Beneficiário"));
    EXPECT_EQ(l->lvwRelaciona->texto(0), QStringLiteral("ABACO"));

    // A filter that matches nothing opens nothing.
    l->TxtNomeCedente->setText(QStringLiteral("ZZ"));
    int inclusoes = 0;
    // The counter records every modal shown; a search with no match on a non-empty register must
    // open no inclusion.
    ExibidorModalTemporario ex([&](QWidget *) {
        ++inclusoes;
        return 0;
    });
    l->Form_Activate();
    EXPECT_EQ(l->LblRegs->text(), QStringLiteral("Nenhum Beneficiário foi encontrado"));
    // With no rows, the items that act on rows (Alterar, Relatório) are disabled.
    EXPECT_FALSE(habilitado("MnuAltCed"));
    EXPECT_FALSE(habilitado("MnuRelCed"));
    EXPECT_EQ(inclusoes, 0);
}

TEST_F(ListaTeste, EnterNaCaixaDoNomePesquisa)
{
    povoar();
    auto l = listaComMenu();
    ativar(l.get());
    digitar(l->TxtNomeCedente, QStringLiteral("aba"));
    QTest::keyClick(l->TxtNomeCedente, Qt::Key_Return); // the search is the default button
    EXPECT_EQ(l->LblRegs->text(), QStringLiteral("Foi encontrado 1 Beneficiário"));
    EXPECT_EQ(l->lvwRelaciona->texto(0), QStringLiteral("ABACO"));
}

TEST_F(ListaTeste, CabecalhoOrdenaNosDoisSentidosEAPesquisaVoltaAOrdemDoCodigo)
{
    povoar();
    auto l = listaComMenu();
    l->CmdPesquisa_Click();
    // Clicking the name header twice reverses the order. Because the first click's direction is
    // not fixed here, either ABACO or BETA LTDA may lead first, and the other must lead after the
    // second click.
    l->lvwRelaciona_ColumnClick(FrmCedente_relaciona::Nome);
    const QString primeiro = l->lvwRelaciona->texto(0);
    l->lvwRelaciona_ColumnClick(FrmCedente_relaciona::Nome);
    const QString depois = l->lvwRelaciona->texto(0);
    EXPECT_NE(primeiro, depois);
    EXPECT_TRUE((QStringList{primeiro, depois} == QStringList{QStringLiteral("ABACO"), QStringLiteral("BETA LTDA")})
                || (QStringList{primeiro, depois} == QStringList{QStringLiteral("BETA LTDA"), QStringLiteral("ABACO")}));
    // A new search puts rows back in code order, so ABC COMERCIO (code ending 1111) comes first
    // again.
    l->CmdPesquisa_Click();
    EXPECT_EQ(l->lvwRelaciona->texto(0), QStringLiteral("ABC COMERCIO"));
}

TEST_F(ListaTeste, BotaoDireitoHabilitaOsItensPelaQuantidadeMarcada)
{
    povoar();
    auto l = listaComMenu();
    l->CmdPesquisa_Click();
    struct Caso {
        QList<int> marcadas;
        bool umaSo;
    };
    // The cases mark no row, one row and two rows. Only exactly one marked row enables Alterar,
    // Excluir and Consultar, while Incluir and Relatório stay enabled in every case.
    const Caso casos[] = {{{}, false}, {{1}, true}, {{0, 2}, false}};
    for (const Caso &c : casos) {
        for (int i = 0; i < l->lvwRelaciona->quantidade(); ++i)
            l->lvwRelaciona->definirMarcado(i, c.marcadas.contains(i));
        l->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
        // Hides the pop-up the right-click may have opened, so the next case starts with it
        // closed.
        menu->hide();
        EXPECT_TRUE(habilitado("MnuIncCed"));
        EXPECT_TRUE(habilitado("MnuRelCed"));
        for (const char *item : {"MnuAltCed", "MnuExcCed", "MnuConsCed"})
            EXPECT_EQ(habilitado(item), c.umaSo) << item << " com " << c.marcadas.size() << " marcadas";
    }
}

TEST_F(ListaTeste, DuploCliqueSemLinhaMarcadaPedeUmaENaoAbreNada)
{
    povoar();
    // The registry's own list is searched, but the list built below has no rows, so its
    // double-click finds nothing marked.
    registro.obter<FrmCedente_relaciona>(TelaCedenteLista)->CmdPesquisa_Click();
    int mostrados = 0;
    ExibidorModalTemporario ex([&](QWidget *) {
        ++mostrados;
        return 0;
    });
    auto l = listaComMenu();
    l->lvwRelaciona_DblClick();
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Marque um Beneficiário na lista para efetuar a consulta")});
    EXPECT_EQ(mostrados, 0);
}

// On an empty register, activating the list opens the inclusion. The modal stub closes it at once,
// which hands the focus back to the list.
TEST_F(ListaTeste, CadastroVazioAbreAInclusaoUmaVezPorAtivacaoSemLaco)
{
    FrmPrincipal principal(registro);
    QStringList mostradas;
    ExibidorModalTemporario ex([&](QWidget *w) {
        mostradas << w->objectName();
        // Closing the inclusion gives the focus back to the list.
        w->close();
        QCoreApplication::processEvents();
        return 0;
    });
    principal.show();
    registro.mostrar(TelaCedenteLista);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_GE(mostradas.size(), 1);
    // One or two shows are accepted; more would mean activations feeding each other in a loop.
    EXPECT_LE(mostradas.size(), 2);
    for (const QString &n : mostradas)
        EXPECT_EQ(n, TelaCedenteInclusao);

    // Each later activation asks again while the register stays empty.
    const int antes = int(mostradas.size());
    auto *l = qobject_cast<FrmCedente_relaciona *>(registro.tela(TelaCedenteLista));
    ASSERT_NE(l, nullptr);
    // An explicit activation while the register is still empty asks exactly once more.
    l->Form_Activate();
    EXPECT_EQ(mostradas.size(), antes + 1);
    EXPECT_EQ(l->LblRegs->text(), QStringLiteral("Nenhum Beneficiário foi encontrado"));
    principal.hide();
}

using fx::teste::paginasDoPdf;

TEST_F(ListaTeste, RelatorioImpressoComCabecalhoLinhasMarcadasEFim)
{
    // paginasDoPdf needs the pdftotext program to read the printed PDF, so the test is skipped
    // without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    povoar();
    // Row 1 in code order is BETA LTDA, the only row expected in the first report.
    FrmCedente_relaciona *l = listaComMarcadas({1});
    // Answers are queued in order: Sim to the question about the selection, then Ok to the success
    // box.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    registro.executarComando(QStringLiteral("MnuRelCed"));

    ASSERT_EQ(amb.roteiro().textos(),
              (QStringList{QStringLiteral("Deseja imprimir o relatório com os beneficiários selecionados ?"),
                           QStringLiteral("Relatório impresso com sucesso.")}));
    EXPECT_EQ(amb.roteiro().mostradas().first().titulo, QStringLiteral("Impressão"));
    // With a row ticked, the report covers only the ticked rows, so the print-all flag stays off.
    EXPECT_FALSE(gbImprimeTodosCedentes);
    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    ASSERT_EQ(paginas.size(), 1);
    const QString texto = paginas.first().simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("QMX - FATURIX QUORVELA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("QMXRM31 - RELACIONA CADASTRO DE BENEFICIÁRIOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PÁGINA - 001")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DATA PROC. - 15/03/2024")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Nome do Beneficiário Código Tipo Inscrição Endereço Cidade CEP UF")));
    EXPECT_TRUE(texto.contains(QStringLiteral("BETA LTDA 0001.0000022-22 CPF 000000001-91 RUA A SAMPA 01310-100 SP")));
    EXPECT_FALSE(texto.contains(QStringLiteral("ABC COMERCIO")));
    // A report that fits on one page ends with the plain "FIM G=T1 60 DIAS" line and never the
    // "QMXRM31 - FIM" variant.
    EXPECT_TRUE(texto.endsWith(QStringLiteral("FIM G=T1 60 DIAS")));
    EXPECT_FALSE(texto.contains(QStringLiteral("QMXRM31 - FIM")));

    // Nothing ticked: every row, in the list's order.
    amb.roteiro().limpar();
    // With nothing ticked, the question changes to all beneficiaries and the report follows the
    // list's code order.
    l->lvwRelaciona->definirMarcado(1, false);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    registro.executarComando(QStringLiteral("MnuRelCed"));
    EXPECT_EQ(amb.roteiro().textos().first(), QStringLiteral("Deseja imprimir o relatório com todos beneficiários ?"));
    const QString todas = paginasDoPdf(amb.roteiro().ultimoPdf()).join(QString()).simplified();
    EXPECT_LT(todas.indexOf(QStringLiteral("ABC COMERCIO")), todas.indexOf(QStringLiteral("BETA LTDA")));
    EXPECT_LT(todas.indexOf(QStringLiteral("BETA LTDA")), todas.indexOf(QStringLiteral("ABACO")));
}

TEST_F(ListaTeste, RelatorioLongoFechaCadaPaginaComOFimDaPagina)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    // The codes are "0001" followed by i padded to 9 digits; for example, i = 7 gives
    // "0001000000007". This gives 120 rows, enough for more than one page.
    for (int i = 0; i < 120; ++i)
        inserirCedente(QStringLiteral("0001%1").arg(i, 9, 10, QChar(u'0')), QStringLiteral("EMPRESA %1").arg(i));
    FrmCedente_relaciona *l = lista();
    l->CmdPesquisa_Click();
    // BprImprimeRelatorio is called directly with the print-all flag set, so no question is asked
    // and only the success box's Ok is queued.
    gbImprimeTodosCedentes = true;
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(l->BprImprimeRelatorio());
    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    ASSERT_GE(paginas.size(), 2);
    // Every page that has another page after it ends with "QMXRM31 - FIM G=T1 60 DIAS". Only the
    // last page carries the plain end line.
    EXPECT_TRUE(paginas.first().simplified().endsWith(QStringLiteral("QMXRM31 - FIM G=T1 60 DIAS")));
    // The page number is padded to three digits: a two-page report shows "PÁGINA - 002" on its
    // last page.
    EXPECT_TRUE(paginas.last().simplified().contains(QStringLiteral("PÁGINA - %1").arg(paginas.size(), 3, 10, QChar(u'0'))));
    EXPECT_TRUE(paginas.last().simplified().endsWith(QStringLiteral("FIM G=T1 60 DIAS")));
    EXPECT_FALSE(paginas.last().simplified().endsWith(QStringLiteral("QMXRM31 - FIM G=T1 60 DIAS")));
}

} // namespace
} // namespace fx::registers::teste
