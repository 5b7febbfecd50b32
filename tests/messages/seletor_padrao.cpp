// The pickers of the title defaults editor: the instruction tree follows the
// editor's own modality options (every modality without one), keeps the
// interest group whatever the carteira, refuses the protest only while an
// entry screen is open with "Outros"; "Ok" clears what it never offers. The
// message picker writes only into the editor's place and never asks.

#include "tests/messages/seletor_chamador.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "messages/telas.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "tests/support/ambiente.h"

#include <QTest>
#include <gtest/gtest.h>

namespace fx::teste {
namespace {

using messages::FrmInstrucao_padrao;
using messages::FrmMensagem_Selecao_padrao;
using messages::SeletorInstrucoes;
using plataforma::Resposta;

// The editor as the pickers see it: the entry screen's stand-in renamed,
// with the two modality options.
class EditorFalso : public TelaComModalidadeFalsa {
public:
    // Takes the name FrmDadosPadrao, the name the registry test replaces with its own fake.
    EditorFalso()
        : TelaComModalidadeFalsa(QStringLiteral("FrmDadosPadrao"))
    {
        // The editor has no payer: its own "Outros" never counts.
        delete OptOutros;
        // Cleared after the delete so the member does not point at a freed widget.
        OptOutros = nullptr;
    }
};

// Fixture for the defaults editor's pickers; every picker here is built with the fake editor as
// parent.
class SeletorPadrao : public ::testing::Test {
protected:
    void TearDown() override { esperarRespostasUsadas(amb); }

    static QList<int> codigos(const SeletorInstrucoes &s) { return codigosArvore(s); }

    Ambiente amb;
    // The fake defaults editor with its cobrança and desconto options, boxes and instruction
    // frames.
    EditorFalso editor;
};

TEST_F(SeletorPadrao, ArvoreSegueAsOpcoesDoEditor)
{
    // Baixa only for "D": offered to "D" and to an editor with neither option.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'D' WHERE tipo_instrucao = 'Baixa'"));
    // Set to "D" yet the cobrança-only case still gets no Baixa, so the editor's options decide,
    // not this global.
    gsTipoCobranca = QStringLiteral("D"); // the shared modality is not what counts
    struct Caso {
        bool cobranca, desconto, temBaixa;
    };
    // Cobrança only: no 15; desconto only: 15; neither option: 15, every modality being offered.
    for (const Caso c : {Caso{true, false, false}, Caso{false, true, true}, Caso{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.cobranca << c.desconto);
        editor.OptCobranca->setChecked(c.cobranca);
        editor.optDesconto->setChecked(c.desconto);
        FrmInstrucao_padrao s(&editor);
        EXPECT_EQ(s.noInstrucao(15) != nullptr, c.temBaixa);
        // Codes 8, 9, 13, 14 and 18 are never in the tree, whatever the options.
        for (int nunca : {8, 9, 13, 14, 18})
            EXPECT_EQ(s.noInstrucao(nunca), nullptr) << nunca;
    }
    // The carteira of a species without interest does not hide "Juros" here.
    editor.OptCobranca->setChecked(true);
    editor.optDesconto->setChecked(false);
    editor.cmbCarteira->setCurrentIndex(1); // 8057
    FrmInstrucao_padrao s(&editor);
    EXPECT_EQ(s.cmdCancelaSelSacado->toolTip(), QStringLiteral("Votla à tela anterior"));
    // The Juros group and its code 10 stay offered on this carteira.
    EXPECT_TRUE(s.grupos().contains(QStringLiteral("Juros")));
    EXPECT_NE(s.noInstrucao(10), nullptr);
}

TEST_F(SeletorPadrao, ProtestoSoERecusadoComATelaDeEntradaAbertaEmOutros)
{
    editor.OptCobranca->setChecked(true);
    RegistroTelas registro;
    // Registered under the entry screen's name but not yet loaded; the first picker is built
    // before obter loads it, so protest 16 is accepted.
    auto *entrada = new TelaTituloFalsa; // named FrmTitulos_inclusao
    registro.registrarTela(QStringLiteral("FrmTitulos_inclusao"), [entrada](QWidget *) { return entrada; });

    {
        FrmInstrucao_padrao s(&editor);
        s.prepararSelecao();
        s.alternar(s.noInstrucao(16));
        EXPECT_EQ(s.selecionadas(), QList<int>{16}) << "sem a tela de entrada";
    }
    // obter runs the factory and hands back the same fake; with its "Outros" ticked the next
    // picker refuses 16.
    ASSERT_EQ(registro.obter(QStringLiteral("FrmTitulos_inclusao")), entrada);
    entrada->OptOutros->setChecked(true);
    FrmInstrucao_padrao s(&editor);
    s.prepararSelecao();
    // One Ok for the single refusal.
    amb.roteiro().responder(Resposta::Ok);
    s.alternar(s.noInstrucao(16));
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral(
                  "Não é permitido selecionar a instrução de protesto quando a inscrição do sacado for do tipo 'outros'.")});
    // The refused protest is left unselected, and nothing else was chosen.
    EXPECT_TRUE(s.selecionadas().isEmpty());
}

TEST_F(SeletorPadrao, OkEmpilhaDesde120EDesmarcaOQueNaoOferece)
{
    editor.OptCobranca->setChecked(true);
    editor.show();
    // Code 8 ticked with its frame shown beforehand; Ok unticks and hides it, since the tree never
    // offers it.
    editor.chk(8)->setChecked(true); // never offered
    editor.fra(8)->setVisible(true);
    FrmInstrucao_padrao s(&editor);
    s.prepararSelecao();
    s.alternar(s.noInstrucao(16));
    // Chosen as 16 then 3, but stacked by code: 3 at 120 twips, 16 at 480, one 360-twip step
    // below.
    s.alternar(s.noInstrucao(3));
    s.cmdOkSelSacado_Click();
    EXPECT_TRUE(s.fechada());
    for (int nn = 1; nn <= 18; ++nn) {
        SCOPED_TRACE(nn);
        EXPECT_EQ(editor.chk(nn)->isChecked(), nn == 3 || nn == 16);
        EXPECT_EQ(editor.fra(nn)->isVisibleTo(&editor), nn == 3 || nn == 16);
    }
    EXPECT_EQ(editor.fra(3)->y(), twips::paraPixels(120));
    EXPECT_EQ(editor.fra(16)->y(), twips::paraPixels(480));
    // Each shown check takes its instruction's group name, "Desconto" for code 3.
    EXPECT_EQ(editor.chk(3)->text(), QStringLiteral("Desconto"));
    // The placeholder is hidden while any instruction frame shows.
    EXPECT_FALSE(editor.picespacoInstrucao->isVisibleTo(&editor));
}

TEST_F(SeletorPadrao, MensagemVaiSoParaOLugarEscolhidoSemPerguntar)
{
    // The front's only model, inserted directly.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBMENS_FRENTE (Cod_mensagem, Titulo_mensagem, Descr_mensagem, "
                                      "ult_atualizacao) VALUES (1, 'JUROS', 'Cobrar juros.', '')"));
    {
        FrmMensagem_Selecao_padrao s(&editor);
        ASSERT_TRUE(s.preparar(QStringLiteral("F")));
        // Just JUROS: no "<Nenhum>" entry, no model chosen on opening and no count label.
        EXPECT_EQ(s.CmbModelo->count(), 1) << "a lista começa pelos modelos";
        EXPECT_EQ(s.CmbModelo->currentIndex(), -1);
        EXPECT_FALSE(s.lblAux->isVisibleTo(&s));
        s.CmbModelo->setCurrentIndex(0);
        EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("Cobrar juros."));
        s.CmdCancel_Click(); // never asks
        EXPECT_TRUE(s.fechada());
    }
    // Cancel wrote nothing: the front mark stays unticked.
    EXPECT_FALSE(editor.marca("ChkMsgfrente")->isChecked());

    FrmMensagem_Selecao_padrao v(&editor);
    ASSERT_TRUE(v.preparar(QStringLiteral("V")));
    // Verso has no model: the notice entry, selected and disabled.
    EXPECT_EQ(v.CmbModelo->currentText(), QStringLiteral("Não existe modelo cadastrado para VERSO"));
    EXPECT_FALSE(v.CmbModelo->isEnabled());
    amb.roteiro().responder(Resposta::Ok);
    // An empty editor is refused with the same text as in the title screen's picker; the queued Ok
    // answers it.
    v.CmdConf_Click();
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Digite a mensagem")});
    // The box receives the text unchanged, "\n" included, and only the verso mark changes.
    v.txtMsg->setPlainText(QStringLiteral("Linha A\nLinha B"));
    v.CmdConf_Click();
    EXPECT_TRUE(v.fechada());
    EXPECT_EQ(editor.caixa("Verso")->toPlainText(), QStringLiteral("Linha A\nLinha B"));
    EXPECT_TRUE(editor.marca("ChkMsgverso")->isChecked());
    EXPECT_TRUE(editor.marca("ChkMsgverso")->isEnabled());
    EXPECT_FALSE(editor.marca("ChkMsgfrente")->isChecked());
    EXPECT_FALSE(editor.marca("chkMsgCedente")->isChecked());
}

// registrarTelas registers both pickers by name; with FrmDadosPadrao's factory replaced, each
// picker opened by name takes the replacement as its alvo.
TEST_F(SeletorPadrao, AsDuasSeAbremPeloNome)
{
    RegistroTelas registro;
    messages::registrarTelas(registro);
    auto *outro = new EditorFalso;
    registro.registrarTela(QStringLiteral("FrmDadosPadrao"), [outro](QWidget *) { return outro; });
    ASSERT_EQ(registro.obter(QStringLiteral("FrmDadosPadrao")), outro);
    auto *i = registro.obter<FrmInstrucao_padrao>(QStringLiteral("FrmInstrucao_padrao"));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->alvo(), outro);
    auto *m = registro.obter<FrmMensagem_Selecao_padrao>(QStringLiteral("FrmMensagem_Selecao_padrao"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->alvo(), outro);
}

} // namespace
} // namespace fx::teste
