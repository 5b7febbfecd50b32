// The pickers of the screen that makes titles from a remittance file: the
// instructions offered for the file's modality, the rules that differ from
// the title entry screen's picker, what "Ok" leaves on the screen and where
// the focus goes; the message picker's list, places, limits and what it
// hands the screen.

#include "tests/messages/seletor_chamador.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "messages/seletores_reaproveita.h"
#include "messages/telas.h"
#include "platform/plataforma.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "tests/support/ambiente.h"
#include "tests/support/bloqueio.h"
#include "tests/support/janelas.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace fx::teste {
namespace {

using messages::FrmInstrucao;
using messages::FrmInstrucao_REAPROVEITA;
using messages::FrmMensagem_REAPROV;
using messages::SeletorInstrucoes;
using plataforma::Icone;
using plataforma::Resposta;

// The remittance screen as the pickers see it: the title screens' controls,
// plus the control that follows "Selecionar" in its tab order. Its payer
// option "Outros" and carteira list, which the entry screen's picker reads,
// are left set against the instructions to show that these pickers ignore
// them.
class TelaReaproveitaFalsa : public TelaTituloFalsa {
public:
    // Named frmReaproveitaRemessa, the name the registry test registers it under.
    TelaReaproveitaFalsa()
    {
        setObjectName(QStringLiteral("frmReaproveitaRemessa"));
        proximo = new QLineEdit(this);
        proximo->setObjectName(QStringLiteral("proximo"));
        // proximo directly follows cmdInstrucoes in tab order, so the focus test can tell "focus
        // moved past Selecionar" apart from "focus left on Selecionar".
        QWidget::setTabOrder(cmdInstrucoes, proximo);
        OptOutros->setChecked(true);
        cmbCarteira->setCurrentIndex(1); // 8057: no interest on the entry screen
    }

    // The widget focus must reach after Ok.
    QLineEdit *proximo;
};

// Walks the tree in the iterator's pre-order and keeps only items with a positive numeroDoNo, so
// the list follows the tree's display order, not a sort.
QList<int> codigosOferecidos(const SeletorInstrucoes &s)
{
    QList<int> l;
    for (QTreeWidgetItemIterator it(s.TreeView); *it; ++it)
        if (SeletorInstrucoes::numeroDoNo(*it) > 0)
            l << SeletorInstrucoes::numeroDoNo(*it);
    return l;
}

// Fixture for the remittance screen's instruction picker; each test gets a fresh fake screen.
class ReaproveitaInstrucoesTeste : public ::testing::Test {
protected:
    void TearDown() override { esperarRespostasUsadas(amb); }

    // The screen's steps: make the picker, prepare it from the screen's ticks.
    std::unique_ptr<FrmInstrucao_REAPROVEITA> abrir(const QString &modalidade = QString())
    {
        // No second argument and an optional modality; a failing prepararSelecao is reported but
        // the picker is still returned for the test to use.
        auto s = std::make_unique<FrmInstrucao_REAPROVEITA>(&tela, nullptr, modalidade);
        EXPECT_TRUE(s->prepararSelecao());
        return s;
    }

    // Sets all 18 codes so ticks and frame visibility both match the list exactly, leaving nothing
    // from an earlier case.
    void marcarNaTela(const QList<int> &codigos)
    {
        for (int nn = 1; nn <= 18; ++nn) {
            tela.chk(nn)->setChecked(codigos.contains(nn));
            tela.fra(nn)->setVisible(codigos.contains(nn));
        }
    }

    Ambiente amb;
    TelaReaproveitaFalsa tela;
};

TEST_F(ReaproveitaInstrucoesTeste, JanelaTemOsTextosDaFamilia)
{
    // Set before construction: the next test checks carregado right after building the picker, so
    // the tree is loaded then.
    gsTipoCobrancaArquivo = QStringLiteral("C");
    FrmInstrucao_REAPROVEITA s(&tela);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Seleção de Instruções"));
    EXPECT_EQ(s.cmdOkSelSacado->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(s.cmdOkSelSacado->toolTip(), QStringLiteral("Apropria a instrução"));
    EXPECT_EQ(s.cmdCancelaSelSacado->text(), QStringLiteral("&Voltar"));
    EXPECT_EQ(s.cmdCancelaSelSacado->toolTip(), QStringLiteral("Votla à tela anterior"));
    // alvo is the screen given to the constructor.
    EXPECT_EQ(s.alvo(), &tela);
}

TEST_F(ReaproveitaInstrucoesTeste, ArvoreSegueAModalidadeDoArquivoEOfereceJurosQualquerQueSejaACarteira)
{
    // "Taxa Desconto" is a desconto type; give it an offered code, and make
    // "Baixa" a cobrança type only.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTEXTOS_INSTRUCAO SET cod_tipo_instrucao = 7 WHERE cod_texto_instrucao = 4"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'C' WHERE tipo_instrucao = 'Baixa'"));

    // Each case gives the file's modality, the argument, the title screens' modality, the codes
    // expected in tree order and the group names in order; the title screens' modality is always
    // set against the expected result to show it is ignored.
    const struct {
        const char *arquivo;   // gsTipoCobrancaArquivo
        const char *argumento; // the modality the screen hands over, if any
        const char *tela;      // gsTipoCobranca, the title screens' modality
        QList<int> codigos;
        QStringList grupos;
    } casos[] = {
        {"C",
         "",
         "D",
         {1, 2, 3, 5, 6, 7, 10, 11, 12, 15, 16, 17},
         {"Abatimento", "Desconto", "Juros", "Multa", "Baixa", "Protesto"}},
        {"D",
         "",
         "C",
         {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 16, 17},
         {"Abatimento", "Desconto", "Taxa Desconto", "Desconto", "Juros", "Multa", "Protesto"}},
        {"d",
         "",
         "C",
         {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 16, 17},
         {"Abatimento", "Desconto", "Taxa Desconto", "Desconto", "Juros", "Multa", "Protesto"}},
        {"D",
         "C",
         "D",
         {1, 2, 3, 5, 6, 7, 10, 11, 12, 15, 16, 17},
         {"Abatimento", "Desconto", "Juros", "Multa", "Baixa", "Protesto"}},
        // Before any file: the types of both modalities only.
        {"", "", "C", {1, 2, 3, 5, 6, 7, 10, 11, 12, 16, 17}, {"Abatimento", "Desconto", "Juros", "Multa", "Protesto"}},
    };
    // "C" offers 15 (Baixa) and not 4; "D" and "d" offer 4 and not 15, so case does not matter;
    // argument "C" overrides file "D"; no file offers neither.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + "/" + c.argumento);
        gsTipoCobrancaArquivo = QString::fromLatin1(c.arquivo);
        gsTipoCobranca = QString::fromLatin1(c.tela);
        FrmInstrucao_REAPROVEITA s(&tela, nullptr, QString::fromLatin1(c.argumento));
        // carregado is true when the tree was read from the database.
        ASSERT_TRUE(s.carregado());
        EXPECT_EQ(codigosOferecidos(s), c.codigos);
        EXPECT_EQ(s.grupos(), c.grupos);
        for (int nunca : {8, 9, 13, 14, 18})
            EXPECT_EQ(s.noInstrucao(nunca), nullptr) << nunca;
        EXPECT_EQ(s.selecionadas(), c.codigos) << "a carga marca todas; o chamador desmarca";
    }

    // The entry screen's picker, on the same carteira, leaves interest out.
    gsTipoCobranca = QStringLiteral("C");
    // The entry screen's picker, on the same screen with carteira index 1, is checked only for the
    // Juros group.
    FrmInstrucao entrada(&tela);
    EXPECT_FALSE(entrada.grupos().contains(QStringLiteral("Juros")));
}

TEST_F(ReaproveitaInstrucoesTeste, RegrasDeCombinacaoComSuasMensagens)
{
    // Code 4 in the desconto-only "Taxa Desconto" type; codes 10 and 12 carry
    // the dated interest and fine texts.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTEXTOS_INSTRUCAO SET cod_tipo_instrucao = 7 WHERE cod_texto_instrucao = 4"));
    // The text is bound through the ? placeholder.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTEXTOS_INSTRUCAO SET Descr_texto_instrucao = ? WHERE cod_texto_instrucao = 10"),
                       {QStringLiteral("Após <DATA> juros ao dia de R$ <VALOR>")});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTEXTOS_INSTRUCAO SET Descr_texto_instrucao = ? WHERE cod_texto_instrucao = 12"),
                       {QStringLiteral("Após <DATA> cobrar multa de R$<VALOR>")});

    struct Caso {
        const char *modalidade;
        QList<int> antes;     // ticked on the screen before the picker opens
        QList<int> clicados;  // selected in this order
        const char *mensagem; // the refusal of the last one; nullptr: all accepted
    };
    // Worked case: in 1, 2, 12, 15, 11 the fifth pick is also a third of abatimento, desconto and
    // juros, yet the refusal is the four-instruction one, so that limit is checked first.
    const Caso casos[] = {
        // The protest is taken whatever the screen's payer option says.
        {"C", {}, {16}, nullptr},
        {"C", {}, {10, 11}, "Não é permitido selecionar mais do que 1 instrução de Juros"},
        {"C", {}, {16, 17}, "Só é permitido informar 1 instrução entre 'Baixa' ou 'Protesto' ."},
        {"C", {}, {15, 16}, "Só é permitido informar 1 instrução entre 'Baixa' ou 'Protesto' ."},
        {"C", {}, {2, 3}, "Não é permitido selecionar mais do que 1 instrução de 'Desconto'."},
        {"C", {}, {1, 2, 11}, "Só é permitido informar 2 instruções entre 'Abatimento', 'Desconto' ou 'Juros'."},
        {"C", {}, {10, 12}, "Não é permitido selecionar simultaneamente as instruções de 'juros' e 'multa' que possuem data."},
        {"C", {}, {1, 2, 12, 15, 11}, "Não é permitido selecionar mais do que 4 instruções"},
        // "Taxa Desconto" counts towards the four like any other type.
        {"D", {}, {1, 4, 12, 16}, nullptr},
        {"D", {}, {1, 2, 12, 16, 4}, "Não é permitido selecionar mais do que 4 instruções"},
        // What the screen already held counts for every new choice.
        {"D", {1, 4, 12, 16}, {11}, "Não é permitido selecionar mais do que 4 instruções"},
        {"C", {15, 16}, {1}, "Só é permitido informar 1 instrução entre 'Baixa' ou 'Protesto' ."},
        {"C", {16, 17}, {15}, "Só é permitido informar 1 instrução entre 'Baixa' ou 'Protesto' ."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "aceitas");
        // Cleared for each case so textos holds only this case's refusal.
        amb.roteiro().limpar();
        marcarNaTela(c.antes);
        gsTipoCobrancaArquivo = QString::fromLatin1(c.modalidade);
        // No argument: the modality comes from gsTipoCobrancaArquivo alone.
        auto s = abrir();
        // An Ok is queued only when a refusal is expected, since the teardown check expects every
        // queued answer to be used.
        if (c.mensagem)
            amb.roteiro().responder(Resposta::Ok);
        for (int cod : c.clicados)
            s->alternar(s->noInstrucao(cod));
        // Already ticked plus clicked, minus the refused last one, then sorted because
        // selecionadas comes in code order; for "D" with 1, 4, 12, 16 ticked and 11 clicked that
        // is 1, 4, 12, 16.
        QList<int> esperadas = c.antes + c.clicados;
        if (c.mensagem) {
            ASSERT_EQ(amb.roteiro().textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
            EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
            // The refused node keeps the not-selected figure.
            EXPECT_EQ(SeletorInstrucoes::figura(s->noInstrucao(c.clicados.last())), SeletorInstrucoes::FiguraNaoSelecionada);
            esperadas.removeLast();
        } else {
            EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
        }
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(s->selecionadas(), esperadas);
    }

    // The entry screen's picker, on the same four, takes "Taxa Desconto" as
    // a fifth.
    marcarNaTela({1, 2, 12, 16});
    FrmInstrucao entrada(&tela, nullptr, QStringLiteral("D"));
    entrada.prepararSelecao();
    entrada.alternar(entrada.noInstrucao(4));
    EXPECT_EQ(entrada.selecionadas(), (QList<int>{1, 2, 4, 12, 16}));
}

TEST_F(ReaproveitaInstrucoesTeste, OkEmpilhaOsQuadrosEPassaOFocoAdianteDeSelecionar)
{
    // Boxes left ticked from an earlier file: 9 is never offered and 15 is of
    // a cobrança-only type, while this file is a desconto file.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'C' WHERE tipo_instrucao = 'Baixa'"));
    gsTipoCobrancaArquivo = QStringLiteral("D");
    // The screen is activated so focus can be checked.
    ASSERT_TRUE(ativar(tela));
    marcarNaTela({9, 15, 12});
    // A value in code 12's field, which Ok must keep.
    tela.campo(12)->setText(QStringLiteral("2"));
    tela.picespacoInstrucao->setVisible(false);

    auto s = abrir();
    // Ticks on codes the tree lacks (9, 15) are not carried into the selection; only 12 is.
    EXPECT_EQ(s->noInstrucao(15), nullptr);
    EXPECT_TRUE(s->noInstrucao(12)->parent()->isExpanded()) << "o grupo da instrução marcada abre";
    EXPECT_EQ(s->selecionadas(), QList<int>{12});
    s->alternar(s->noInstrucao(16));
    s->alternar(s->noInstrucao(1));
    s->alternar(s->noInstrucao(2));
    // Focus is put on another field first, so focus ending on proximo is Ok's doing.
    ASSERT_TRUE(focar(tela.campo(12)));
    s->cmdOkSelSacado_Click();
    EXPECT_TRUE(s->fechada());
    // Lets events queued by Ok run before the screen is checked.
    QCoreApplication::processEvents();

    const QList<int> escolhidas{1, 2, 12, 16};
    for (int nn = 1; nn <= 18; ++nn) {
        SCOPED_TRACE(nn);
        const bool escolhida = escolhidas.contains(nn);
        EXPECT_EQ(tela.fra(nn)->isVisibleTo(&tela), escolhida);
        EXPECT_EQ(tela.chk(nn)->isChecked(), escolhida);
        if (escolhida) {
            EXPECT_TRUE(tela.chk(nn)->isVisibleTo(&tela));
            EXPECT_EQ(tela.chk(nn)->width(), twips::paraPixels(1500));
        }
    }
    EXPECT_EQ(tela.campo(12)->text(), QStringLiteral("2")) << "os campos guardam o conteúdo";
    // Stacked in code order from 120 twips in steps of 360: 1 at 120, 2 at 480, 12 at 840, 16 at
    // 1200, although 16 was chosen first.
    EXPECT_EQ(tela.fra(1)->y(), twips::paraPixels(120));
    EXPECT_EQ(tela.fra(2)->y(), twips::paraPixels(480));
    EXPECT_EQ(tela.fra(12)->y(), twips::paraPixels(840));
    EXPECT_EQ(tela.fra(16)->y(), twips::paraPixels(1200));
    EXPECT_EQ(tela.chk(1)->text(), QStringLiteral("Abatimento"));
    EXPECT_EQ(tela.chk(2)->text(), QStringLiteral("Desconto"));
    EXPECT_EQ(tela.chk(12)->text(), QStringLiteral("Multa"));
    EXPECT_EQ(tela.chk(16)->text(), QStringLiteral("Protesto"));
    EXPECT_FALSE(tela.picespacoInstrucao->isVisibleTo(&tela));
    EXPECT_EQ(tela.focusWidget(), tela.proximo) << "o foco vai a Selecionar e um Tab o leva adiante";

    // Nothing chosen: every frame hidden and the placeholder back.
    auto vazio = abrir();
    for (int cod : escolhidas)
        vazio->alternar(vazio->noInstrucao(cod));
    vazio->cmdOkSelSacado_Click();
    for (int nn = 1; nn <= 18; ++nn) {
        EXPECT_FALSE(tela.fra(nn)->isVisibleTo(&tela)) << nn;
        EXPECT_FALSE(tela.chk(nn)->isChecked()) << nn;
    }
    EXPECT_TRUE(tela.picespacoInstrucao->isVisibleTo(&tela));
}

// "Voltar" writes nothing: 15 and 16 stay ticked and shown even though 15 is not offered, 2 is not
// ticked, and focus stays on cmdInstrucoes instead of moving ahead.
TEST_F(ReaproveitaInstrucoesTeste, VoltarDeixaATelaComoEstavaESemTab)
{
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'C' WHERE tipo_instrucao = 'Baixa'"));
    gsTipoCobrancaArquivo = QStringLiteral("D");
    ASSERT_TRUE(ativar(tela));
    marcarNaTela({15, 16});
    ASSERT_TRUE(focar(tela.cmdInstrucoes));
    auto s = abrir();
    s->alternar(s->noInstrucao(16));
    s->alternar(s->noInstrucao(2));
    s->cmdCancelaSelSacado_Click();
    EXPECT_TRUE(s->fechada());
    // Lets queued events run before focus is checked.
    QCoreApplication::processEvents();
    for (int nn : {15, 16}) {
        EXPECT_TRUE(tela.chk(nn)->isChecked()) << nn;
        EXPECT_TRUE(tela.fra(nn)->isVisibleTo(&tela)) << nn;
    }
    EXPECT_FALSE(tela.chk(2)->isChecked());
    EXPECT_EQ(tela.focusWidget(), tela.cmdInstrucoes);
}

// With no screen passed, a picker built before the remittance screen is loaded has no alvo; after
// obter loads it, both pickers target the loaded screen.
TEST_F(ReaproveitaInstrucoesTeste, SemTelaDadaEscreveNaTelaDeRemessaCarregada)
{
    RegistroTelas registro;
    registro.registrarTela(QStringLiteral("frmReaproveitaRemessa"), [](QWidget *) { return new TelaReaproveitaFalsa; });
    gsTipoCobrancaArquivo = QStringLiteral("C");
    {
        FrmInstrucao_REAPROVEITA antes;
        EXPECT_EQ(antes.alvo(), nullptr) << "a tela não está carregada";
    }
    // obter loads the screen through the factory; the cast gives back the fake to reach its boxes.
    auto *remessa = static_cast<TelaReaproveitaFalsa *>(registro.obter(QStringLiteral("frmReaproveitaRemessa")));
    ASSERT_NE(remessa, nullptr);
    FrmInstrucao_REAPROVEITA s;
    EXPECT_EQ(s.alvo(), remessa);
    s.prepararSelecao();
    s.alternar(s.noInstrucao(1));
    s.cmdOkSelSacado_Click();
    // Ok wrote into the loaded screen.
    EXPECT_TRUE(remessa->chk(1)->isChecked());
    FrmMensagem_REAPROV m;
    EXPECT_EQ(m.alvo(), remessa);
}

// --- the message picker ------------------------------------------------------------

class ReaproveitaMensagensTeste : public ::testing::Test {
protected:
    // Two verso models and one beneficiary model; the front has none.
    void SetUp() override
    {
        const char *modelos[][3] = {
            {"TBMENS_VERSO", "PRAZO", "Pague até o vencimento.\r\nApós, só no banco."},
            {"TBMENS_VERSO", "AVISO", "Aviso ao pagador."},
            {"TBMENS_CEDENTE", "LONGO", "uma linha\r\noutra linha"},
        };
        inserirModelosMensagem(modelos);
    }

    void TearDown() override { esperarRespostasUsadas(amb); }

    // The model list's entries in display order.
    static QStringList entradasDoModelo(const FrmMensagem_REAPROV &s) { return itensDaLista(s.CmbModelo); }

    Ambiente amb;
    TelaReaproveitaFalsa tela;
};

// Per place: caption, letter, list without "<Nenhum>", selection -1 with models or 0 on the
// notice, no count label or tooltip, "Ok" and "Voltar", line size and maximum (front 80 by 15,
// verso 80 by 22, beneficiary 32 by 1).
TEST_F(ReaproveitaMensagensTeste, LocaisListasELimites)
{
    const struct {
        const char *letra;
        const char *legenda;
        QStringList modelos;
        bool comModelos;
        int tamanho;
        int maximo;
        bool avisoBeneficiario;
    } casos[] = {
        {"F", "Seleção de Mensagem - Frente", {"Não existe modelo cadastrado para FRENTE"}, false, 80, 15, false},
        {"V", "Seleção de Mensagem - Verso", {"AVISO", "PRAZO"}, true, 80, 22, false},
        {"B", "Instrução de Beneficiário", {"LONGO"}, true, 32, 1, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.letra);
        FrmMensagem_REAPROV s(&tela);
        ASSERT_TRUE(s.preparar(QString::fromLatin1(c.letra)));
        EXPECT_EQ(s.windowTitle(), QString::fromUtf8(c.legenda));
        EXPECT_EQ(s.txt_operacao->text(), QString::fromLatin1(c.letra));
        EXPECT_FALSE(s.CmbLocal->isEnabled());
        EXPECT_EQ(entradasDoModelo(s), c.modelos) << "sem \"<Nenhum>\"";
        EXPECT_EQ(s.CmbModelo->currentIndex(), c.comModelos ? -1 : 0);
        EXPECT_EQ(s.CmbModelo->isEnabled(), c.comModelos);
        EXPECT_FALSE(s.lblAux->isVisibleTo(&s)) << "nenhuma contagem de modelos";
        EXPECT_TRUE(s.CmbModelo->toolTip().isEmpty());
        EXPECT_EQ(s.CmdConf->text(), QStringLiteral("Ok"));
        EXPECT_EQ(s.CmdCancel->text(), QStringLiteral("Voltar"));
        EXPECT_EQ(s.regra().tamanhoLinha(), c.tamanho);
        EXPECT_EQ(s.regra().maximoLinhas(), c.maximo);
        EXPECT_EQ(s.txtMsg->larguraCaracteres(), c.tamanho);
        EXPECT_EQ(s.LblInstrucaoCedente->isVisibleTo(&s), c.avisoBeneficiario);
    }
}

TEST_F(ReaproveitaMensagensTeste, OkEscreveOTextoDoLocalEMarcaSuaCaixa)
{
    const struct {
        const char *letra;
        const char *caixa;
        const char *marca;
    } locais[] = {{"F", "Frente", "ChkMsgfrente"}, {"V", "Verso", "ChkMsgverso"}, {"B", "Cedente", "chkMsgCedente"}};
    for (const auto &l : locais) {
        SCOPED_TRACE(l.letra);
        // For "F" this is "  texto de F ", two blanks in front and one behind.
        const QString texto = QStringLiteral("  texto de ") + QString::fromLatin1(l.letra) + u' ';
        FrmMensagem_REAPROV s(&tela);
        ASSERT_TRUE(s.preparar(QString::fromLatin1(l.letra)));
        s.txtMsg->definirTexto(texto);
        s.CmdConf_Click();
        EXPECT_TRUE(s.fechada());
        EXPECT_EQ(messages::textoDaCaixa(tela.caixa(l.caixa)), texto) << "o texto vai inteiro, sem aparar";
        EXPECT_TRUE(tela.marca(l.marca)->isEnabled());
        EXPECT_TRUE(tela.marca(l.marca)->isChecked());
    }
    // No dialog in any of the three places.
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());

    // A model's text with the user's own line: its breaks, none from the
    // wrapping.
    FrmMensagem_REAPROV v(&tela);
    ASSERT_TRUE(v.preparar(QStringLiteral("V")));
    // The verso box still holds the loop's text, which preparar copies into the editor.
    EXPECT_EQ(v.txtMsg->texto(), QStringLiteral("  texto de V ")) << "o texto da tela vem para o editor";
    v.CmbModelo->setCurrentIndex(v.CmbModelo->findText(QStringLiteral("PRAZO")));
    // A 100-character line is wider than verso's 80, yet the box gets only the user's CRLF before
    // it; wrapping adds no break.
    v.txtMsg->definirTexto(v.txtMsg->texto() + QStringLiteral("\r\n") + QString(100, u'x'));
    v.CmdConf_Click();
    EXPECT_EQ(messages::textoDaCaixa(tela.caixa("Verso")),
              QStringLiteral("Pague até o vencimento.\r\nApós, só no banco.\r\n") + QString(100, u'x'));
}

TEST_F(ReaproveitaMensagensTeste, EditorVazioELinhasDemaisSaoRecusadosEVoltarPergunta)
{
    FrmMensagem_REAPROV s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("V")));
    // AVISO is loaded and then deleted by the user, so Confirm sees an empty editor.
    s.CmbModelo->setCurrentIndex(s.CmbModelo->findText(QStringLiteral("AVISO")));
    s.txtMsg->definirTexto(QString()); // the user deletes the model's text
    amb.roteiro().responder(Resposta::Ok);
    s.CmdConf_Click();
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Digite a mensagem")});
    EXPECT_FALSE(s.fechada());

    s.txtMsg->definirTexto(QStringLiteral("texto novo"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Nao).responder(Resposta::Sim);
    s.CmdCancel_Click();
    EXPECT_FALSE(s.fechada());
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("O texto não foi salvo. Deseja descartar o texto digitado ?"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Pergunta);
    EXPECT_EQ(amb.roteiro().ultima().padrao, Resposta::Nao);
    s.CmdCancel_Click();
    EXPECT_TRUE(s.fechada());
    EXPECT_TRUE(tela.caixa("Verso")->toPlainText().isEmpty());
    EXPECT_FALSE(tela.marca("ChkMsgverso")->isChecked());
    // After discarding, the verso mark is unticked and also disabled.
    EXPECT_FALSE(tela.marca("ChkMsgverso")->isEnabled());

    // The beneficiary's one line: a model of two lines is refused and the
    // editor stays empty; typing stops at 32 characters and Enter does
    // nothing on the last line.
    FrmMensagem_REAPROV b(&tela);
    ASSERT_TRUE(b.preparar(QStringLiteral("B")));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    b.CmbModelo->setCurrentIndex(b.CmbModelo->findText(QStringLiteral("LONGO")));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 1")});
    EXPECT_EQ(b.txtMsg->texto(), QString());
    ASSERT_TRUE(ativar(b));
    ASSERT_TRUE(focar(b.txtMsg));
    // Forty characters typed into a 32-character line stop at 32, Return on the only line adds
    // nothing, and Backspace leaves 31, which Confirm writes.
    QTest::keyClicks(b.txtMsg, QString(40, u'a'));
    QTest::keyClick(b.txtMsg, Qt::Key_Return);
    EXPECT_EQ(b.txtMsg->texto(), QString(32, u'a'));
    QTest::keyClick(b.txtMsg, Qt::Key_Backspace);
    EXPECT_EQ(b.txtMsg->texto(), QString(31, u'a'));
    b.CmdConf_Click();
    EXPECT_EQ(messages::textoDaCaixa(tela.caixa("Cedente")), QString(31, u'a'));
    EXPECT_TRUE(tela.marca("chkMsgCedente")->isChecked());
}

TEST_F(ReaproveitaMensagensTeste, CadaUsoComecaDoZeroESemTamanhoDeLinhaNaoAbre)
{
    // A first use accepts a text on the front; the screen then hands over a
    // beneficiary text of two lines: refused, and the editor is left empty,
    // never with the text of the other use.
    FrmMensagem_REAPROV primeiro(&tela);
    ASSERT_TRUE(primeiro.preparar(QStringLiteral("F")));
    primeiro.txtMsg->definirTexto(QStringLiteral("da frente"));
    tela.caixa("Cedente")->setPlainText(QStringLiteral("linha 1\nlinha 2"));
    FrmMensagem_REAPROV b(&tela);
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(b.preparar(QStringLiteral("B")));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 1")});
    EXPECT_EQ(b.txtMsg->texto(), QString());

    amb.roteiro().limpar();
    // Without verso's line size, preparar returns false and editor and Confirm stay disabled.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBLOCAL_IMPRESSAO WHERE Local_Impressao = 'V'"));
    FrmMensagem_REAPROV v(&tela);
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(v.preparar(QStringLiteral("V")));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Erro ao ler o tamanho das linhas do local de impressão V.")});
    EXPECT_FALSE(v.txtMsg->isEnabled());
    EXPECT_FALSE(v.CmdConf->isEnabled());
}

TEST_F(ReaproveitaMensagensTeste, BancoQueNaoSeLeNaoAbreNenhumDosDois)
{
    // Each read error carries two line breaks and then the lock text.
    const QString bloqueado = QStringLiteral("\n\n") + BancoBloqueado::TextoBloqueio;
    BancoBloqueado bloqueio(amb.caminhoBanco());
    // Three Oks for the three errors textos lists: two instruction read errors, then the model
    // read error.
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok).responder(Resposta::Ok);

    FrmInstrucao_REAPROVEITA s(&tela, nullptr, QStringLiteral("C"));
    // The tree cannot be read, so the picker is not loaded and cannot prepare.
    EXPECT_FALSE(s.carregado());
    EXPECT_FALSE(s.prepararSelecao());

    // Opened by name, it does not stay loaded.
    RegistroTelas registro;
    messages::registrarTelas(registro);
    // Opened by name it gives nullptr, and the registry does not count it as loaded.
    EXPECT_EQ(registro.obter(QStringLiteral("FrmInstrucao_REAPROVEITA")), nullptr);
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmInstrucao_REAPROVEITA")));

    FrmMensagem_REAPROV m(&tela);
    EXPECT_FALSE(m.preparar(QStringLiteral("V")));
    // The models cannot be read, so preparar fails and Confirm stays disabled.
    EXPECT_FALSE(m.CmdConf->isEnabled());
    EXPECT_EQ(amb.roteiro().textos(), (QStringList{QStringLiteral("Erro ao ler as instruções.") + bloqueado,
                                                   QStringLiteral("Erro ao ler as instruções.") + bloqueado,
                                                   QStringLiteral("Erro ao ler os modelos de mensagem.") + bloqueado}));
}

} // namespace
} // namespace fx::teste
