// The instruction picker of the title entry screen: the tree it offers, the
// bank's combination rules, the press on a node's picture, and what "Ok"
// writes into the screen.

#include "tests/messages/seletor_chamador.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "messages/seletorinstrucoes.h"
#include "platform/plataforma.h"
#include "shell/twips.h"
#include "tests/support/ambiente.h"

#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace fx::teste {
namespace {

using messages::FrmInstrucao;
using messages::SeletorInstrucoes;
using plataforma::Icone;
using plataforma::Resposta;

// Each test gets a fresh environment and entry-screen double; TearDown passes the environment to
// esperarRespostasUsadas, so the answers queued with responder are checked after every test.
class InstrucoesTeste : public ::testing::Test {
protected:
    void TearDown() override { esperarRespostasUsadas(amb); }

    // The opener's steps: make the picker, prepare it from the screen's ticks.
    std::unique_ptr<FrmInstrucao> abrir()
    {
        // The picker is built over the fixture's screen, so it must not outlive the fixture.
        auto s = std::make_unique<FrmInstrucao>(&tela);
        // The result of prepararSelecao is not checked here; the load-failure cases live in their
        // own tests.
        s->prepararSelecao();
        return s;
    }

    static QList<int> codigos(const SeletorInstrucoes &s) { return codigosArvore(s); }

    Ambiente amb;
    TelaTituloFalsa tela;
};

TEST_F(InstrucoesTeste, ArvoreNuncaOfereceOitoNoveTrezeQuatorzeEDezoitoEFiltraPelaModalidade)
{
    // gsTipoCobranca is a global that is read when the picker is constructed, so it is set before
    // each construction. The lowercase "d" must give the same tree as "C" and "D".
    for (const char *modalidade : {"C", "D", "d"}) {
        SCOPED_TRACE(modalidade);
        gsTipoCobranca = QString::fromLatin1(modalidade);
        FrmInstrucao s(&tela);
        const QList<int> oferecidos = codigos(s);
        // Thirteen of the eighteen codes, in ascending order, with 8, 9, 13, 14 and 18 left out.
        EXPECT_EQ(oferecidos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 15, 16, 17}));
        for (int nunca : {8, 9, 13, 14, 18})
            EXPECT_EQ(s.noInstrucao(nunca), nullptr) << nunca;
        EXPECT_EQ(s.grupos(), (QStringList{QStringLiteral("Abatimento"), QStringLiteral("Desconto"), QStringLiteral("Juros"),
                                           QStringLiteral("Multa"), QStringLiteral("Baixa"), QStringLiteral("Protesto")}));
        // A bare construction ticks every offered node. abrir then calls prepararSelecao, which
        // leaves only the screen's ticked codes selected; that is why the other tests start empty.
        EXPECT_EQ(s.selecionadas(), oferecidos) << "a carga marca todas; o chamador desmarca";
    }

    // A type of the other modality only: a "D" type is not offered to "C".
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'D' WHERE tipo_instrucao = 'Baixa'"));
    gsTipoCobranca = QStringLiteral("C");
    FrmInstrucao c(&tela);
    EXPECT_EQ(c.noInstrucao(15), nullptr);
    gsTipoCobranca = QStringLiteral("D");
    FrmInstrucao d(&tela);
    EXPECT_NE(d.noInstrucao(15), nullptr);
}

TEST_F(InstrucoesTeste, CarteiraDeEspecieSemJurosNaoTemOGrupoJuros)
{
    gsTipoCobranca = QStringLiteral("C");
    // The picker reads the screen's wallet when it is constructed, so the index is set first.
    tela.cmbCarteira->setCurrentIndex(1); // 8057
    FrmInstrucao s(&tela);
    EXPECT_FALSE(s.grupos().contains(QStringLiteral("Juros")));
    EXPECT_EQ(s.noInstrucao(10), nullptr);
}

TEST_F(InstrucoesTeste, CombinacoesProibidasSaoRecusadasComSuasMensagens)
{
    struct Caso {
        QList<int> antes;    // ticked on the screen before the picker opens
        QList<int> clicados; // selected in this order; the last one is refused
        bool outros;
        const char *mensagem;
    };
    const Caso casos[] = {
        {{}, {16}, true, "Não é permitido selecionar a instrução de protesto quando a inscrição do sacado for do tipo 'outros'."},
        {{}, {10, 11}, false, "Não é permitido selecionar mais do que 1 instrução de Juros"},
        {{}, {16, 17}, false, "Só é permitido informar 1 instrução entre 'Baixa' ou 'Protesto' ."},
        {{}, {15, 16}, false, "Só é permitido informar 1 instrução entre 'Baixa' ou 'Protesto' ."},
        {{}, {2, 3}, false, "Não é permitido selecionar mais do que 1 instrução de 'Desconto'."},
        {{}, {1, 2, 10}, false, "Só é permitido informar 2 instruções entre 'Abatimento', 'Desconto' ou 'Juros'."},
        {{}, {1, 2, 12, 15, 11}, false, "Não é permitido selecionar mais do que 4 instruções"},
        // A combination the screen already held is enforced on every new choice.
        {{15, 16}, {1}, false, "Só é permitido informar 1 instrução entre 'Baixa' ou 'Protesto' ."},
    };
    gsTipoCobranca = QStringLiteral("C");
    // The same screen serves every case, so the messages are cleared and all eighteen ticks are
    // reset before each picker opens.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        amb.roteiro().limpar();
        for (int nn = 1; nn <= 18; ++nn)
            tela.chk(nn)->setChecked(c.antes.contains(nn));
        tela.OptOutros->setChecked(c.outros);
        tela.OptCNPJSAC->setChecked(!c.outros);
        auto s = abrir();
        // Each case expects exactly one refusal, so one Ok is queued.
        amb.roteiro().responder(Resposta::Ok);
        for (int cod : c.clicados)
            s->alternar(s->noInstrucao(cod));
        ASSERT_EQ(amb.roteiro().textos(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(SeletorInstrucoes::figura(s->noInstrucao(c.clicados.last())), SeletorInstrucoes::FiguraNaoSelecionada);
        // The expected selection is the pre-ticked codes plus every click but the refused last
        // one, sorted because selecionadas lists codes in ascending order. For example, clicks {1,
        // 2, 10} keep {1, 2}. With 15 and 16 already ticked and a click on 1, the result stays
        // {15, 16}.
        QList<int> esperadas = c.antes + c.clicados.mid(0, c.clicados.size() - 1);
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(s->selecionadas(), esperadas);
    }
}

// Codes 10 and 12 are given texts containing <DATA>. The second choice is refused, and only 10
// stays selected.
TEST_F(InstrucoesTeste, JurosEMultaComDataNaoAndamJuntos)
{
    // The shipped dated texts belong to codes never offered; here two offered
    // codes carry them.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTEXTOS_INSTRUCAO SET Descr_texto_instrucao = ? WHERE cod_texto_instrucao = 10"),
                       {QStringLiteral("Após <DATA> juros ao dia de R$ <VALOR>")});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTEXTOS_INSTRUCAO SET Descr_texto_instrucao = ? WHERE cod_texto_instrucao = 12"),
                       {QStringLiteral("Após <DATA> cobrar multa de R$<VALOR>")});
    gsTipoCobranca = QStringLiteral("C");
    auto s = abrir();
    amb.roteiro().responder(Resposta::Ok);
    s->alternar(s->noInstrucao(10));
    s->alternar(s->noInstrucao(12));
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral(
                  "Não é permitido selecionar simultaneamente as instruções de 'juros' e 'multa' que possuem data.")});
    EXPECT_EQ(s->selecionadas(), QList<int>{10});
}

// The screen starts with the forbidden pair 15 and 16. Unticking 16 raises no box, and toggling a
// top-level group node leaves its group picture unchanged.
TEST_F(InstrucoesTeste, DesmarcarNuncaEhRecusadoEGrupoNaoMuda)
{
    gsTipoCobranca = QStringLiteral("C");
    tela.chk(15)->setChecked(true);
    tela.chk(16)->setChecked(true);
    auto s = abrir();
    s->alternar(s->noInstrucao(16));
    EXPECT_EQ(s->selecionadas(), QList<int>{15});
    QTreeWidgetItem *grupo = s->TreeView->topLevelItem(0);
    s->alternar(grupo);
    EXPECT_EQ(SeletorInstrucoes::figura(grupo), SeletorInstrucoes::FiguraGrupo);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
}

// Clicks 60 pixels into the row land on the text and change nothing. Clicks 8 pixels in hit the
// picture and toggle the node with either mouse button.
TEST_F(InstrucoesTeste, SoOCliqueNaFiguraDoNoMarcaOuDesmarca)
{
    gsTipoCobranca = QStringLiteral("C");
    auto s = abrir();
    s->show();
    QTreeWidgetItem *no = s->noInstrucao(1);
    no->parent()->setExpanded(true);
    // Pending events are processed so that the expanded group is laid out before visualItemRect is
    // read.
    QCoreApplication::processEvents();
    const QRect r = s->TreeView->visualItemRect(no);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(s->TreeView->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 60, r.center().y()));
    EXPECT_TRUE(s->selecionadas().isEmpty()) << "clique no texto";
    QTest::mouseClick(s->TreeView->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    EXPECT_EQ(s->selecionadas(), QList<int>{1});
    QTest::mouseClick(s->TreeView->viewport(), Qt::RightButton, {}, QPoint(r.left() + 8, r.center().y()));
    EXPECT_TRUE(s->selecionadas().isEmpty()) << "qualquer botão conta";
}

// Code 9 is ticked and code 12 is filled in on the screen. Code 12 is then unticked in the picker,
// and 16 is chosen before 1.
TEST_F(InstrucoesTeste, OkEmpilhaOsQuadrosEscolhidosNaOrdemDosCodigos)
{
    gsTipoCobranca = QStringLiteral("C");
    tela.show();
    tela.chk(9)->setChecked(true); // never offered: Ok clears it
    tela.fra(9)->setVisible(true);
    tela.chk(12)->setChecked(true);
    tela.fra(12)->setVisible(true);
    tela.campo(12)->setText(QStringLiteral("2"));
    auto s = abrir();
    EXPECT_TRUE(s->noInstrucao(12)->parent()->isExpanded()) << "o grupo da instrução marcada abre";
    s->alternar(s->noInstrucao(12)); // deselected
    s->alternar(s->noInstrucao(16));
    s->alternar(s->noInstrucao(1));
    s->cmdOkSelSacado_Click();
    EXPECT_TRUE(s->fechada());

    // After Ok, only frames 1 and 16 are shown and ticked. Their fields are enabled through the
    // screen's own check-box handler.
    for (int nn = 1; nn <= 18; ++nn) {
        SCOPED_TRACE(nn);
        const bool escolhida = nn == 1 || nn == 16;
        EXPECT_EQ(tela.fra(nn)->isVisibleTo(&tela), escolhida);
        EXPECT_EQ(tela.chk(nn)->isChecked(), escolhida);
        EXPECT_EQ(tela.campo(nn)->isEnabled(), escolhida) << "o tratador da caixa da tela rodou";
    }
    EXPECT_EQ(tela.campo(12)->text(), QStringLiteral("2")) << "os campos guardam o conteúdo";
    // The frames stack in code order, whatever order they were clicked in: frame 1 sits at 120
    // twips and frame 16 below it at 480 twips.
    EXPECT_EQ(tela.fra(1)->y(), twips::paraPixels(120));
    EXPECT_EQ(tela.fra(16)->y(), twips::paraPixels(480));
    EXPECT_EQ(tela.chk(1)->text(), QStringLiteral("Abatimento"));
    EXPECT_EQ(tela.chk(16)->text(), QStringLiteral("Protesto"));
    EXPECT_EQ(tela.chk(16)->width(), twips::paraPixels(1500));
    // The instruction placeholder hides while any frame is shown.
    EXPECT_FALSE(tela.picespacoInstrucao->isVisibleTo(&tela));

    // Nothing chosen: every frame hidden and the placeholder back.
    auto vazio = abrir();
    vazio->alternar(vazio->noInstrucao(1));
    vazio->alternar(vazio->noInstrucao(16));
    vazio->cmdOkSelSacado_Click();
    for (int nn = 1; nn <= 18; ++nn)
        EXPECT_FALSE(tela.fra(nn)->isVisibleTo(&tela)) << nn;
    EXPECT_TRUE(tela.picespacoInstrucao->isVisibleTo(&tela));
}

// Cancelling throws away the toggles. Code 15 stays ticked with its frame visible, and code 2
// never reaches the screen.
TEST_F(InstrucoesTeste, VoltarDeixaATelaComoEstava)
{
    gsTipoCobranca = QStringLiteral("C");
    tela.chk(15)->setChecked(true);
    tela.fra(15)->setVisible(true);
    auto s = abrir();
    s->alternar(s->noInstrucao(15));
    s->alternar(s->noInstrucao(2));
    s->cmdCancelaSelSacado_Click();
    EXPECT_TRUE(s->fechada());
    EXPECT_TRUE(tela.chk(15)->isChecked());
    EXPECT_FALSE(tela.chk(2)->isChecked());
    EXPECT_TRUE(tela.fra(15)->isVisibleTo(&tela));
}

} // namespace
} // namespace fx::teste
