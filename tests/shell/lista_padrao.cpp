// The base list window: the search, sorting by header clicks, ticks and
// clicks, the pop-up protocol, activation, resize, unload, and the refresh
// helpers other screens call.

#include "tests/shell/lista_teste.h"

#include "core/procedimentos/globais.h"
#include "shell/atualizacao.h"
#include "shell/twips.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace fx::teste {
namespace {

// Each test gets freshly generated data and a new list window built from the main window's
// services.
class ListaPadraoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two cedentes, 15 sacados and 25 títulos are generated; several tests below rely on the
        // 25 rows.
        Gerador g(7);
        ParametrosGerador p;
        p.cedentes = 2;
        p.sacados = 15;
        p.titulos = 25;
        // The summary is kept so a test can filter by a payer that surely exists.
        resumo = g.gerar(p);
        // The list is created after the data, so its first search sees it.
        lista = std::make_unique<ListaTitulosTeste>(principal.servicos());
    }

    void mostrar()
    {
        lista->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lista.get()));
    }

    QStringList coluna(int c) const
    {
        QStringList r;
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            r << lista->lvwRelaciona->celula(i, c);
        return r;
    }

    // Clicks the middle of header section c, taking the section's position in the header viewport
    // and half its size.
    void clicarCabecalho(int c)
    {
        QHeaderView *h = lista->lvwRelaciona->header();
        const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }

    // Goes through setData with the check-state role, so the list reacts as it does to a real
    // tick.
    void marcar(int linha, bool marcado)
    {
        // What the view does when the user clicks the box or presses space.
        ModeloListView *m = lista->lvwRelaciona->modelo();
        m->setData(m->index(linha, 0), marcado ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // Uses the Pagador column so the point is on the row's text and not on its check box.
    QPoint centroDaLinha(int linha) const
    {
        ListView *l = lista->lvwRelaciona;
        return l->visualRect(l->modelo()->index(linha, ListaTitulosTeste::Pagador)).center();
    }

    // Members are built in declaration order and destroyed in reverse, so the list goes first and
    // the environment last.
    Ambiente amb;
    ResumoGerado resumo;
    PrincipalFalsa principal;
    std::unique_ptr<ListaTitulosTeste> lista;
};

TEST_F(ListaPadraoTeste, JanelaTemOsControlesETextosDoPadrao)
{
    EXPECT_EQ(lista->LblMsg->text(),
              QStringLiteral("Para incluir, alterar, excluir, consultar e imprimir, clique com o botão direito do mouse"));
    EXPECT_TRUE(lista->LblMsg->font().bold());
    EXPECT_EQ(lista->LblMsg->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The list shows the same hint as the label in its tooltip.
    EXPECT_EQ(lista->lvwRelaciona->toolTip(), lista->LblMsg->text());
    EXPECT_EQ(lista->CmdCancel->text(), QStringLiteral("Voltar"));
    EXPECT_EQ(lista->CmdPesquisa->toolTip(), QStringLiteral("Efetua a Pesquisa"));
    // Each control must exist under this object name.
    for (const char *nome : {"fraFiltros", "CmdPesquisa", "LblMsg", "lvwRelaciona", "LblRegs", "CmdCancel"})
        EXPECT_NE(lista->findChild<QWidget *>(QString::fromLatin1(nome)), nullptr) << nome;
    // Placed as designed, in twips.
    EXPECT_EQ(lista->lvwRelaciona->pos(), twips::ponto(75, 960));
}

// A search fills the rows, the count label and the menu items, while the sort columns stay hidden.
TEST_F(ListaPadraoTeste, PesquisaPreencheLinhasContagemEItensMantendoOcultas)
{
    lista->CmdPesquisa_Click();
    // All 25 generated titles, with no filter typed.
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 25);
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foram encontrados 25 Títulos"));
    // With rows listed, MnuAltTeste is enabled.
    EXPECT_TRUE(principal.item(QStringLiteral("MnuAltTeste"))->isEnabled());
    EXPECT_TRUE(lista->lvwRelaciona->colunaOculta(ListaTitulosTeste::OrdenaData));
    EXPECT_TRUE(lista->lvwRelaciona->colunaOculta(ListaTitulosTeste::OrdenaValor));
    EXPECT_FALSE(lista->lvwRelaciona->colunaOculta(ListaTitulosTeste::Vencimento));
    // The hidden column holds the date as yyyymmdd.
    const QString venc = lista->lvwRelaciona->subItem(0, ListaTitulosTeste::Vencimento);
    // Vencimento reads dd/mm/yyyy; pieces at 6, 3 and 0 build yyyymmdd, so "05/03/2024" gives
    // "20240305".
    EXPECT_EQ(lista->lvwRelaciona->subItem(0, ListaTitulosTeste::OrdenaData), venc.mid(6, 4) + venc.mid(3, 2) + venc.mid(0, 2));

    // A filter that matches one payer; then none.
    const QString nome = resumo.sacados.first().nome;
    // Filtering by an existing payer's name must list only that payer's titles.
    lista->TxtNome->setText(nome);
    lista->CmdPesquisa_Click();
    for (const QString &n : coluna(ListaTitulosTeste::Pagador))
        EXPECT_EQ(n, nome);
    // A name no payer has gives no rows, the "nenhum" text, and disabled items that need rows.
    lista->TxtNome->setText(QStringLiteral("ZZZ INEXISTENTE"));
    lista->CmdPesquisa_Click();
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 0);
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Nenhum Título foi encontrado"));
    EXPECT_FALSE(principal.item(QStringLiteral("MnuAltTeste"))->isEnabled());
    EXPECT_FALSE(principal.item(QStringLiteral("MnuRelTeste"))->isEnabled());
}

TEST_F(ListaPadraoTeste, EnterEmQualquerCampoAcionaAPesquisa)
{
    mostrar();
    // The list counts its searches, so one more means the Enter key started one.
    const int antes = lista->pesquisas;
    QTest::keyClick(lista->TxtNome, Qt::Key_Return);
    EXPECT_EQ(lista->pesquisas, antes + 1);
}

// The sort direction is one for the whole list: each header click flips it, even when a different
// column is clicked.
TEST_F(ListaPadraoTeste, CliqueNoCabecalhoOrdenaComUmSentidoParaTodaALista)
{
    mostrar();
    lista->CmdPesquisa_Click();
    // The statement's order is kept to check that a later search restores it.
    const QStringList ordemDaConsulta = coluna(ListaTitulosTeste::NossoNumero);
    ListView &l = *lista->lvwRelaciona;

    // Ties are allowed: each neighbouring pair must not compare greater.
    auto crescente = [](const QStringList &v) {
        for (qsizetype i = 1; i < v.size(); ++i)
            if (compararTextoLista(v[i - 1], v[i]) > 0)
                return false;
        return true;
    };
    auto decrescente = [](const QStringList &v) {
        for (qsizetype i = 1; i < v.size(); ++i)
            if (compararTextoLista(v[i - 1], v[i]) < 0)
                return false;
        return true;
    };

    clicarCabecalho(ListaTitulosTeste::Pagador);
    // Clicking a header switches sorting on, with that column as the key.
    EXPECT_TRUE(l.ordenado());
    EXPECT_EQ(l.chaveOrdenacao(), int(ListaTitulosTeste::Pagador));
    EXPECT_TRUE(crescente(coluna(ListaTitulosTeste::Pagador))) << "o primeiro clique ordena crescente";

    // A second click on the same header flips to descending.
    clicarCabecalho(ListaTitulosTeste::Pagador);
    EXPECT_TRUE(decrescente(coluna(ListaTitulosTeste::Pagador)));

    // Another column goes on from the shared direction: ascending now. The
    // date column sorts through its hidden yyyymmdd column.
    clicarCabecalho(ListaTitulosTeste::Vencimento);
    // A date column sorts through its hidden yyyymmdd column, which becomes the key.
    EXPECT_EQ(l.chaveOrdenacao(), int(ListaTitulosTeste::OrdenaData));
    EXPECT_TRUE(crescente(coluna(ListaTitulosTeste::OrdenaData)));
    // Both can be true only if every date is equal; this guards against data that would make the
    // order checks prove nothing.
    EXPECT_FALSE(crescente(coluna(ListaTitulosTeste::Vencimento)) && decrescente(coluna(ListaTitulosTeste::Vencimento)));

    // The shared direction flips again, so Valor sorts descending through OrdenaValor.
    clicarCabecalho(ListaTitulosTeste::Valor);
    EXPECT_EQ(l.chaveOrdenacao(), int(ListaTitulosTeste::OrdenaValor));
    EXPECT_TRUE(decrescente(coluna(ListaTitulosTeste::OrdenaValor)));

    // A new search shows the statement's order; the direction stays for the
    // next click.
    lista->CmdPesquisa_Click();
    // A new search turns sorting off.
    EXPECT_FALSE(l.ordenado());
    EXPECT_EQ(coluna(ListaTitulosTeste::NossoNumero), ordemDaConsulta);
    // The last click left the direction descending, so this one flips it to ascending.
    clicarCabecalho(ListaTitulosTeste::Pagador);
    EXPECT_TRUE(crescente(coluna(ListaTitulosTeste::Pagador)));
}

// Ticking a row selects it; unticking the selected row leaves no selection and no current index,
// while other ticks stay.
TEST_F(ListaPadraoTeste, MarcarSelecionaDesmarcarDeixaSemLinhaCorrente)
{
    lista->CmdPesquisa_Click();
    ListView &l = *lista->lvwRelaciona;
    // A tick from the view makes that row the selected one.
    marcar(3, true);
    EXPECT_EQ(l.linhaSelecionada(), 3);
    marcar(5, true);
    EXPECT_EQ(l.linhaSelecionada(), 5);
    EXPECT_TRUE(l.marcado(3)) << "a lista de referência mantém as outras marcas";
    // Unticking the selected row clears the selection.
    marcar(5, false);
    EXPECT_EQ(l.linhaSelecionada(), -1);
    EXPECT_FALSE(l.currentIndex().isValid());
    // Only row 3 is still ticked.
    EXPECT_EQ(l.quantidadeMarcada(), 1);
}

// With unica set, a new tick clears every other tick; unticking the last one leaves nothing
// selected.
TEST_F(ListaPadraoTeste, MarcacaoUnicaLimpaAsOutrasMarcas)
{
    lista->unica = true;
    lista->CmdPesquisa_Click();
    ListView &l = *lista->lvwRelaciona;
    marcar(1, true);
    // Ticking row 4 clears the tick on row 1.
    marcar(4, true);
    EXPECT_FALSE(l.marcado(1));
    EXPECT_TRUE(l.marcado(4));
    EXPECT_EQ(l.linhaSelecionada(), 4);
    marcar(4, false);
    EXPECT_EQ(l.quantidadeMarcada(), 0);
    EXPECT_EQ(l.linhaSelecionada(), -1);
}

// The caption, not the rows' current ticks, decides whether all are ticked or all cleared; case
// does not matter, and the returned caption is the opposite one.
TEST_F(ListaPadraoTeste, MarcarTodosFazOQueALegendaDizSejaQualForAMarcaDasLinhas)
{
    struct Caso {
        const char *legenda;
        QList<int> marcadasAntes;
        bool todasMarcadas;
        const char *legendaDepois;
    };
    const Caso casos[] = {
        {"Marcar Todos", {}, true, "Desmarcar Todos"},      {"Marcar Todos", {0, 2, 24}, true, "Desmarcar Todos"},
        {"MARCAR TODOS", {}, true, "Desmarcar Todos"},      {"Desmarcar Todos", {}, false, "Marcar Todos"},
        {"Desmarcar Todos", {1, 7}, false, "Marcar Todos"},
    };
    lista->CmdPesquisa_Click();
    ListView &l = *lista->lvwRelaciona;
    ASSERT_EQ(l.quantidade(), 25);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.legenda);
        // Sets each case's starting ticks across all 25 rows.
        for (int i = 0; i < l.quantidade(); ++i)
            l.definirMarcado(i, c.marcadasAntes.contains(i));
        EXPECT_EQ(lista->marcarTodos(QString::fromUtf8(c.legenda)), QString::fromUtf8(c.legendaDepois));
        // Every row ends ticked, or none does.
        EXPECT_EQ(l.quantidadeMarcada(), c.todasMarcadas ? l.quantidade() : 0);
    }
}

// Clicking a row's text drops the current row, ticks nothing and moves focus to the search button.
TEST_F(ListaPadraoTeste, CliqueNaLinhaTiraALinhaCorrenteELevaOFocoAPesquisa)
{
    mostrar();
    // The window must be active, or the focus change could not be seen.
    lista->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(lista.get()));
    lista->CmdPesquisa_Click();
    // Focus starts elsewhere, so landing on CmdPesquisa proves the click moved it.
    lista->TxtNome->setFocus();
    QTest::mouseClick(lista->lvwRelaciona->viewport(), Qt::LeftButton, {}, centroDaLinha(2));
    EXPECT_EQ(lista->lvwRelaciona->linhaSelecionada(), -1);
    EXPECT_FALSE(lista->lvwRelaciona->marcado(2)) << "linhas só se marcam pela caixa";
    EXPECT_EQ(QApplication::focusWidget(), lista->CmdPesquisa);
}

// The right button opens the main window's menu and enables each item by how many rows are ticked.
TEST_F(ListaPadraoTeste, BotaoDireitoHabilitaItensPelaQuantidadeMarcada)
{
    mostrar();
    lista->CmdPesquisa_Click();
    struct Caso {
        QList<int> marcadas;
        bool inc, alt, exc, cons, rel;
    };
    // None ticked: include and report; one: every item; two: include, delete and report.
    const Caso casos[] = {
        {{}, true, false, false, false, true},
        {{2}, true, true, true, true, true},
        {{2, 7}, true, false, true, false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.marcadas.size());
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            lista->lvwRelaciona->definirMarcado(i, c.marcadas.contains(i));
        // The right-button click opens the menu and sets the items.
        QTest::mouseClick(lista->lvwRelaciona->viewport(), Qt::RightButton, {}, centroDaLinha(0));
        EXPECT_TRUE(principal.menu->isVisible());
        EXPECT_EQ(principal.item(QStringLiteral("MnuIncTeste"))->isEnabled(), c.inc);
        EXPECT_EQ(principal.item(QStringLiteral("MnuAltTeste"))->isEnabled(), c.alt);
        EXPECT_EQ(principal.item(QStringLiteral("MnuExcTeste"))->isEnabled(), c.exc);
        EXPECT_EQ(principal.item(QStringLiteral("MnuConsTeste"))->isEnabled(), c.cons);
        EXPECT_EQ(principal.item(QStringLiteral("MnuRelTeste"))->isEnabled(), c.rel);
        // Closed again so the next case starts from a hidden menu.
        principal.menu->hide();
    }
}

// Only the right button opens the menu; other buttons return false and leave the items as they
// were.
TEST_F(ListaPadraoTeste, OutroBotaoNaoMexeNosItensNemAbreOMenu)
{
    lista->CmdPesquisa_Click();
    lista->lvwRelaciona->definirMarcado(0, true);
    // Everything starts disabled, so any enabling would show.
    for (QAction *a : principal.menu->actions())
        a->setEnabled(false);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton}) {
        // The rule sempre would enable the item if the button were accepted.
        EXPECT_FALSE(MenuPopupLista(*lista->lvwRelaciona, b, QPoint(5, 5), principal.menu.get(),
                                    {{QStringLiteral("MnuIncTeste"), regraPopup::sempre}}));
        EXPECT_FALSE(principal.menu->isVisible());
        EXPECT_FALSE(principal.item(QStringLiteral("MnuIncTeste"))->isEnabled());
    }
    // The clean-up list's variant pops up only over a list with rows.
    lista->lvwRelaciona->limpar();
    // With the last argument true, a list with no rows shows no menu and enables nothing.
    EXPECT_FALSE(MenuPopupLista(*lista->lvwRelaciona, Qt::RightButton, QPoint(5, 5), principal.menu.get(),
                                {{QStringLiteral("MnuIncTeste"), regraPopup::sempre}}, true));
    EXPECT_FALSE(principal.item(QStringLiteral("MnuIncTeste"))->isEnabled());
}

// A double click on a row runs the main window's MnuConsTeste command.
TEST_F(ListaPadraoTeste, DuploCliqueExecutaAConsultaDaJanelaPrincipal)
{
    mostrar();
    lista->CmdPesquisa_Click();
    QTest::mouseDClick(lista->lvwRelaciona->viewport(), Qt::LeftButton, {}, centroDaLinha(1));
    EXPECT_EQ(principal.comandos, QStringList{QStringLiteral("MnuConsTeste")});
}

// BprPosicionaLista selects the row whose key equals the text given, without ticking it; an absent
// or partial key leaves the selection as it was.
TEST_F(ListaPadraoTeste, PosicionaSelecionaAChaveExataSemMarcar)
{
    lista->CmdPesquisa_Click();
    ListView &l = *lista->lvwRelaciona;
    // Row 9's key is read back from the list itself.
    const QString chave = l.texto(9);
    lista->BprPosicionaLista(chave);
    EXPECT_EQ(l.linhaSelecionada(), 9);
    EXPECT_FALSE(l.marcado(9));
    lista->BprPosicionaLista(QStringLiteral("99999999"));
    EXPECT_EQ(l.linhaSelecionada(), 9) << "uma chave ausente não muda nada";
    // Dropping the key's first character leaves a partial key, which must not match.
    lista->BprPosicionaLista(chave.mid(1));
    EXPECT_EQ(l.linhaSelecionada(), 9) << "só a chave exata";
}

// Form_Resize places the list and controls from the window size in twips, does nothing while
// gbAtualizandoListas is set, and skips a step the window is too small for.
TEST_F(ListaPadraoTeste, RedimensionarNaoFazNadaDuranteAtualizacaoDeListas)
{
    // Sizes in whole pixels (multiples of 15 twips), so the arithmetic is exact.
    lista->resize(twips::tamanho(12000, 8100));
    // Form_Resize is called directly, so the layout can be read right after.
    lista->Form_Resize();
    ListView &l = *lista->lvwRelaciona;
    // The list is 300 twips narrower than the window: 12000 - 300 = 11700 twips, or 780 pixels.
    EXPECT_EQ(l.width(), twips::paraPixels(12000 - 300));
    EXPECT_EQ(l.height(), twips::paraPixels(8100 - 1900));
    EXPECT_EQ(lista->fraFiltros->width(), twips::paraPixels(12000 - 400));
    // The list's height in pixels is converted back to twips, so the button and label follow the
    // height actually set.
    const int alturaLista = int(twips::dePixels(l.height()));
    // Voltar sits 1400 twips from the right edge and 1050 twips below the list's top offset plus
    // its height.
    EXPECT_EQ(lista->CmdCancel->pos(), twips::ponto(12000 - 1400, alturaLista + 1050));
    EXPECT_EQ(lista->LblRegs->y(), twips::paraPixels(alturaLista + 1050));

    const QRect antes = l.geometry();
    {
        // The guard sets gbAtualizandoListas for its scope, so this resize must leave the list's
        // geometry as it was.
        AtualizandoListas guarda;
        lista->resize(twips::tamanho(15000, 9000));
        lista->Form_Resize();
        EXPECT_EQ(l.geometry(), antes);
    }
    // Leaving the scope restores the flag.
    EXPECT_FALSE(gbAtualizandoListas);
    // With the flag cleared, the same window size now applies.
    lista->Form_Resize();
    EXPECT_EQ(l.width(), twips::paraPixels(15000 - 300));

    // A window too small for a step skips that step only.
    lista->resize(twips::tamanho(12000, 1005));
    // 1005 twips leaves no room for a list 1900 twips shorter, so the height keeps its earlier
    // value while the width still follows.
    lista->Form_Resize();
    EXPECT_EQ(l.height(), twips::paraPixels(9000 - 1900));
    EXPECT_EQ(l.width(), twips::paraPixels(12000 - 300));
}

// Activation opens the include screen only when the name filter is blank and the search finds
// nothing, and does so on every such activation.
TEST_F(ListaPadraoTeste, AtivacaoAbreAInclusaoSoComFiltroEmBrancoEListaVazia)
{
    // Titles exist: nothing opens.
    lista->Form_Activate();
    EXPECT_TRUE(principal.modais.isEmpty());
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 25);

    // Removes every title so searches find nothing.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
    lista->TxtNome->setText(QStringLiteral("ALGUEM"));
    lista->Form_Activate();
    EXPECT_TRUE(principal.modais.isEmpty()) << "um filtro sem resultado não abre nada";

    // A name of only spaces counts as blank.
    lista->TxtNome->setText(QStringLiteral("   "));
    lista->Form_Activate();
    EXPECT_EQ(principal.modais, QStringList{QStringLiteral("FrmTitulo_inclusao")});
    // Activating again opens it again.
    lista->Form_Activate();
    EXPECT_EQ(principal.modais.size(), 2) << "de novo a cada ativação";
}

TEST_F(ListaPadraoTeste, FecharLimpaOPainelDaBarraDeEstado)
{
    mostrar();
    // Voltar hides the window and empties the status bar panel.
    lista->CmdCancel->click();
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(principal.painel1, QString());
}

// Inside an MDI area the list opens maximised and is activated once per time it comes to the
// front.
TEST(ListaPadraoMdi, NaAreaMdiAbreMaximizadaEAtivaUmaVez)
{
    Ambiente amb;
    PrincipalFalsa principal;
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The area takes the widget into its subwindow, which is why it is created with new.
    auto *lista = new ListaTitulosTeste(principal.servicos());
    QMdiSubWindow *moldura = area.addSubWindow(lista);
    moldura->show();
    QApplication::processEvents();
    EXPECT_TRUE(moldura->isMaximized());
    // Showing the subwindow activates the list once.
    EXPECT_EQ(lista->ativacoes, 1);
    EXPECT_EQ(principal.modais, QStringList{QStringLiteral("FrmTitulo_inclusao")}) << "sem títulos, abre a inclusão";

    // Another child takes the front; coming back is a new activation.
    QMdiSubWindow *outra = area.addSubWindow(new QWidget);
    outra->show();
    // Bringing the list back to the front counts as a second activation.
    area.setActiveSubWindow(moldura);
    QApplication::processEvents();
    EXPECT_EQ(lista->ativacoes, 2);
}

// A window shown in its normal state (the title entry) takes the area out of
// maximised mode: the list behind it then keeps the size of the area instead
// of shrinking to a bare title bar.
TEST(ListaPadraoMdi, FicaDoTamanhoDaAreaQuandoOutraJanelaVoltaAoNormal)
{
    Ambiente amb;
    PrincipalFalsa principal;
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    auto *lista = new ListaTitulosTeste(principal.servicos());
    QMdiSubWindow *moldura = area.addSubWindow(lista);
    moldura->show();
    QApplication::processEvents();
    ASSERT_TRUE(moldura->isMaximized());

    // The second child is shown normal, which takes the area out of maximised mode.
    QMdiSubWindow *entrada = area.addSubWindow(new QWidget);
    entrada->show();
    entrada->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(moldura->isMaximized());
    // The list's frame keeps the full size of the area's viewport.
    EXPECT_EQ(moldura->size(), area.viewport()->size());
}

// AtualizaSeAberta refreshes a screen only if it is loaded; Atualiza also loads it; a screen
// without a registered refresh is neither loaded nor refreshed.
TEST(AtualizacaoListas, RecarregaSoAbertaOuAbrindoConformeOPedido)
{
    Ambiente amb;
    Gerador g(3);
    ParametrosGerador p;
    p.cedentes = 1; // nosso números repeat across beneficiaries
    p.titulos = 10;
    g.gerar(p);
    PrincipalFalsa principal;
    RegistroTelas registro;
    // Counts how many times the factory builds the screen.
    int cargas = 0;
    registro.registrarTela(QStringLiteral("FrmTitulos_teste"), [&](QWidget *) {
        ++cargas;
        return new ListaTitulosTeste(principal.servicos());
    });
    // The list's refresh is the one atualizacaoDeLista gives.
    registro.registrarAtualizacao(QStringLiteral("FrmTitulos_teste"), atualizacaoDeLista());
    // A screen without a refresh of its own is neither refreshed nor opened.
    registro.registrarTela(QStringLiteral("FrmOutra"), [](QWidget *) { return new QWidget; });
    // Fetches the screen the registry holds for this name.
    const auto lista = [&] { return static_cast<ListaTitulosTeste *>(registro.tela(QStringLiteral("FrmTitulos_teste"))); };

    // The screen is not loaded yet, so nothing is refreshed and the factory is not called.
    EXPECT_FALSE(AtualizaSeAberta(QStringLiteral("FrmTitulos_teste")));
    EXPECT_EQ(cargas, 0) << "uma lista fechada não é aberta";

    // Atualiza loads the screen, and loading runs one search.
    EXPECT_TRUE(Atualiza(QStringLiteral("FrmTitulos_teste")));
    ASSERT_NE(lista(), nullptr);
    EXPECT_EQ(lista()->pesquisas, 1);
    ASSERT_EQ(lista()->lvwRelaciona->quantidade(), 10);

    const QString chave = lista()->lvwRelaciona->texto(6);
    // The name matches regardless of case; the key given selects its row after the new search.
    EXPECT_TRUE(AtualizaSeAberta(QStringLiteral("frmtitulos_TESTE"), chave));
    EXPECT_EQ(lista()->pesquisas, 2);
    EXPECT_EQ(lista()->lvwRelaciona->linhaSelecionada(), 6);
    // The refresh reused the loaded screen instead of building another.
    EXPECT_EQ(cargas, 1);

    // No refresh is registered for FrmOutra, so it returns false and the screen stays unloaded.
    EXPECT_FALSE(Atualiza(QStringLiteral("FrmOutra")));
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmOutra")));
    EXPECT_FALSE(Atualiza(QStringLiteral("FrmNaoRegistrada")));

    // After unloading, a refresh of a closed screen neither runs nor loads it.
    ASSERT_TRUE(registro.descarregar(QStringLiteral("FrmTitulos_teste")));
    EXPECT_FALSE(AtualizaSeAberta(QStringLiteral("FrmTitulos_teste"), chave));
    EXPECT_EQ(cargas, 1);
}

// AtualizandoListas sets the flag and restores the value it found, also when its scope is left by
// an exception.
TEST(AtualizacaoListas, GuardaRestauraOValorAnteriorMesmoComErro)
{
    ASSERT_FALSE(gbAtualizandoListas);
    try {
        AtualizandoListas externa;
        EXPECT_TRUE(gbAtualizandoListas);
        {
            // The inner guard finds the flag set, so it restores true on exit.
            AtualizandoListas interna;
        }
        EXPECT_TRUE(gbAtualizandoListas) << "a guarda interna devolve o valor da externa";
        // Throwing out of the outer scope checks that unwinding still restores false.
        throw Erro(999, QStringLiteral("falha no meio"));
    } catch (const Erro &) { }
    EXPECT_FALSE(gbAtualizandoListas);
}

} // namespace
} // namespace fx::teste
