// The pickers of the title edit screen. The instruction tree offers the
// title's modality, no interest group for the carteiras of a species without
// interest, refuses the protest while the screen itself has "Outros"; "Ok"
// keeps a ticked instruction the tree does not offer, stacked with the
// chosen ones by code, where the other pickers untick it, but not an
// interest instruction that the carteira withholds. The message picker
// holds the beneficiary's text to that place's line size and hands it back
// to the screen's beneficiary box, also when asked for the title's "C".

#include "tests/messages/seletor_chamador.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "messages/telas.h"
#include "platform/plataforma.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "tests/support/ambiente.h"

#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <memory>

namespace fx::teste {
namespace {

using messages::FrmInstrucao;
using messages::FrmInstrucao_ALT;
using messages::FrmInstrucao_padrao;
using messages::FrmMensagem_Selecao_ALTERACAO;
using messages::SeletorInstrucoes;
using plataforma::Icone;
using plataforma::Resposta;

// The edit screen as the pickers see it: the entry screen's stand-in under
// the edit screen's name, with its modality options and every carteira.
class TelaAlteracaoFalsa : public TelaComModalidadeFalsa {
public:
    TelaAlteracaoFalsa()
        : TelaComModalidadeFalsa(QStringLiteral("FrmTitulos_alteracao_normal"))
    {
        OptCobranca->setChecked(true);
        cmbCarteira->addItems(
            {QStringLiteral("8153 - CARTEIRA B"), QStringLiteral("8257 - CARTEIRA C"), QStringLiteral("8450 - CARTEIRA D")});
    }
    void escolherCarteira(const QString &especie)
    {
        cmbCarteira->setCurrentIndex(cmbCarteira->findText(especie, Qt::MatchStartsWith));
    }
};

class SeletorAlteracao : public ::testing::Test {
protected:
    void TearDown() override { esperarRespostasUsadas(amb); }

    // The edit screen's "Selecionar": make the picker, prepare it from the
    // screen's ticks.
    std::unique_ptr<FrmInstrucao_ALT> abrir()
    {
        auto s = std::make_unique<FrmInstrucao_ALT>(&tela);
        EXPECT_TRUE(s->prepararSelecao());
        return s;
    }

    // A ticked instruction of the screen: its box ticked and its frame shown,
    // under the caption the screen gave it.
    void marcarNaTela(int nn, const QString &legenda)
    {
        tela.chk(nn)->setChecked(true);
        tela.chk(nn)->setText(legenda);
        tela.fra(nn)->setVisible(true);
        tela.picespacoInstrucao->setVisible(false);
    }

    static QList<int> codigos(const SeletorInstrucoes &s) { return codigosArvore(s); }

    Ambiente amb;
    TelaAlteracaoFalsa tela;
};

TEST_F(SeletorAlteracao, ArvoreOfereceAModalidadeDoTituloEOsTiposDeAmbas)
{
    // Baixa only for "C", Protesto only for "D", the rest for both.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'C' WHERE tipo_instrucao = 'Baixa'"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'd' WHERE tipo_instrucao = 'Protesto'"));
    const QStringList ambas{QStringLiteral("Abatimento"), QStringLiteral("Desconto"), QStringLiteral("Juros"),
                            QStringLiteral("Multa")};
    struct Caso {
        bool cobranca, desconto;
        const char *partilhada; // gsTipoCobranca
        const char *dada;       // the modality the opener gives
        QStringList grupos;
    };
    const Caso casos[] = {
        {false, true, "C", "", ambas + QStringList{QStringLiteral("Protesto")}}, // the screen's option wins
        {true, false, "D", "", ambas + QStringList{QStringLiteral("Baixa")}},
        {false, false, "d", "", ambas + QStringList{QStringLiteral("Protesto")}}, // neither: the shared one
        {false, false, "", "", ambas},                                            // blank: both modalities' types only
        {true, false, "C", "D", ambas + QStringList{QStringLiteral("Protesto")}}, // the opener's own
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.cobranca << c.desconto << c.partilhada << c.dada);
        tela.OptCobranca->setChecked(c.cobranca);
        tela.optDesconto->setChecked(c.desconto);
        gsTipoCobranca = QString::fromLatin1(c.partilhada);
        FrmInstrucao_ALT s(&tela, nullptr, QString::fromLatin1(c.dada));
        EXPECT_TRUE(s.carregado());
        EXPECT_EQ(s.grupos(), c.grupos);
        for (int nunca : {8, 9, 13, 14, 18})
            EXPECT_EQ(s.noInstrucao(nunca), nullptr) << nunca;
    }
    tela.OptCobranca->setChecked(false);
    tela.optDesconto->setChecked(true);
    FrmInstrucao_ALT d(&tela);
    EXPECT_EQ(codigos(d), (QList<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 16, 17}));
}

TEST_F(SeletorAlteracao, CarteirasSemJurosNaoOferecemJuros)
{
    for (const char *especie : {"8057", "8153", "8257", "8450"}) {
        SCOPED_TRACE(especie);
        tela.escolherCarteira(QString::fromLatin1(especie));
        ASSERT_TRUE(tela.cmbCarteira->currentText().startsWith(QString::fromLatin1(especie)));
        FrmInstrucao_ALT s(&tela);
        EXPECT_EQ(s.grupos(), (QStringList{QStringLiteral("Abatimento"), QStringLiteral("Desconto"), QStringLiteral("Multa"),
                                           QStringLiteral("Baixa"), QStringLiteral("Protesto")}));
        EXPECT_EQ(s.noInstrucao(10), nullptr);
        EXPECT_EQ(s.noInstrucao(11), nullptr);
    }
    tela.escolherCarteira(QStringLiteral("8001"));
    FrmInstrucao_ALT s(&tela);
    EXPECT_TRUE(s.grupos().contains(QStringLiteral("Juros")));
    EXPECT_NE(s.noInstrucao(10), nullptr);
    EXPECT_NE(s.noInstrucao(11), nullptr);
}

TEST_F(SeletorAlteracao, ProtestoRecusadoPeloOutrosDaPropriaTela)
{
    // An entry screen open with "Outros" does not count here.
    RegistroTelas registro;
    auto *entrada = new TelaTituloFalsa; // named FrmTitulos_inclusao
    registro.registrarTela(QStringLiteral("FrmTitulos_inclusao"), [entrada](QWidget *) { return entrada; });
    ASSERT_EQ(registro.obter(QStringLiteral("FrmTitulos_inclusao")), entrada);
    entrada->OptOutros->setChecked(true);
    {
        auto s = abrir();
        s->alternar(s->noInstrucao(16));
        EXPECT_EQ(s->selecionadas(), QList<int>{16});
    }
    registro.destruirTodas();

    // The edit screen's own "Outros", with no entry screen open.
    tela.OptOutros->setChecked(true);
    auto s = abrir();
    amb.roteiro().responder(Resposta::Ok);
    s->alternar(s->noInstrucao(16));
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral(
                  "Não é permitido selecionar a instrução de protesto quando a inscrição do sacado for do tipo 'outros'.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(s->selecionadas().isEmpty());
    s->alternar(s->noInstrucao(17)); // "Não protestar" passes
    EXPECT_EQ(s->selecionadas(), QList<int>{17});
}

TEST_F(SeletorAlteracao, OkMantemAInstrucaoQueAArvoreNaoMostraEmpilhadaPeloCodigo)
{
    // The title holds 08 and 14 (never offered) beside 12, which the user
    // unticks; 03 and 16 are chosen.
    tela.show();
    marcarNaTela(8, QStringLiteral("Juros"));
    marcarNaTela(14, QStringLiteral("Multa"));
    marcarNaTela(12, QStringLiteral("Multa"));
    tela.campo(8)->setText(QStringLiteral("1,50"));
    auto s = abrir();
    EXPECT_EQ(s->selecionadas(), QList<int>{12});
    s->alternar(s->noInstrucao(12));
    s->alternar(s->noInstrucao(16));
    s->alternar(s->noInstrucao(3));
    s->cmdOkSelSacado_Click();
    EXPECT_TRUE(s->fechada());
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());

    const QList<int> empilhadas{3, 8, 14, 16};
    for (int nn = 1; nn <= 18; ++nn) {
        SCOPED_TRACE(nn);
        const bool mostrada = empilhadas.contains(nn);
        EXPECT_EQ(tela.chk(nn)->isChecked(), mostrada);
        EXPECT_EQ(tela.fra(nn)->isVisibleTo(&tela), mostrada);
        EXPECT_EQ(tela.campo(nn)->isEnabled(), mostrada);
    }
    for (int i = 0; i < empilhadas.size(); ++i)
        EXPECT_EQ(tela.fra(empilhadas[i])->y(), twips::paraPixels(120 + 360 * i)) << empilhadas[i];
    EXPECT_EQ(tela.chk(3)->text(), QStringLiteral("Desconto"));
    EXPECT_EQ(tela.chk(8)->text(), QStringLiteral("Juros")) << "a mantida guarda a legenda da tela";
    EXPECT_EQ(tela.chk(16)->text(), QStringLiteral("Protesto"));
    EXPECT_EQ(tela.chk(8)->width(), twips::paraPixels(1500));
    EXPECT_EQ(tela.campo(8)->text(), QStringLiteral("1,50"));
    EXPECT_FALSE(tela.picespacoInstrucao->isVisibleTo(&tela));

    // Only kept ones, nothing chosen: the kept frame alone, from the top,
    // and no placeholder.
    auto so = abrir();
    so->alternar(so->noInstrucao(3));
    so->alternar(so->noInstrucao(16));
    ASSERT_TRUE(so->selecionadas().isEmpty());
    so->cmdOkSelSacado_Click();
    for (int nn = 1; nn <= 18; ++nn)
        EXPECT_EQ(tela.chk(nn)->isChecked(), nn == 8 || nn == 14) << nn;
    EXPECT_EQ(tela.fra(8)->y(), twips::paraPixels(120));
    EXPECT_EQ(tela.fra(14)->y(), twips::paraPixels(480));
    EXPECT_FALSE(tela.picespacoInstrucao->isVisibleTo(&tela));

    // "Voltar" leaves the screen as it stood.
    auto v = abrir();
    v->alternar(v->noInstrucao(1));
    v->cmdCancelaSelSacado_Click();
    for (int nn = 1; nn <= 18; ++nn)
        EXPECT_EQ(tela.chk(nn)->isChecked(), nn == 8 || nn == 14) << nn;
}

// A carteira of a species without interest withholds the interest
// instructions: one the title holds is not kept by "Ok" as the others the
// tree does not offer are, but unticked (its fields disabled, their values
// left) and hidden; "Voltar" changes nothing. A carteira with interest
// offers 11 and keeps 08.
TEST_F(SeletorAlteracao, OkTiraAsInstrucoesDeJurosQueACarteiraRetem)
{
    tela.show();
    const struct {
        const char *especie;
        QList<int> ficam;
    } casos[] = {
        {"8057", {12, 14}}, {"8153", {12, 14}}, {"8257", {12, 14}}, {"8450", {12, 14}}, {"8001", {8, 11, 12, 14}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.especie);
        for (int nn = 1; nn <= 18; ++nn) {
            tela.chk(nn)->setChecked(false);
            tela.fra(nn)->setVisible(false);
        }
        tela.escolherCarteira(QString::fromLatin1(c.especie));
        marcarNaTela(8, QStringLiteral("Juros"));
        marcarNaTela(11, QStringLiteral("Juros"));
        marcarNaTela(12, QStringLiteral("Multa"));
        marcarNaTela(14, QStringLiteral("Multa"));
        tela.campo(11)->setText(QStringLiteral("5"));

        auto v = abrir();
        v->cmdCancelaSelSacado_Click();
        for (int nn : {8, 11, 12, 14})
            EXPECT_TRUE(tela.chk(nn)->isChecked()) << nn;

        auto s = abrir();
        s->cmdOkSelSacado_Click();
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
        for (int nn = 1; nn <= 18; ++nn) {
            SCOPED_TRACE(nn);
            const bool fica = c.ficam.contains(nn);
            EXPECT_EQ(tela.chk(nn)->isChecked(), fica);
            EXPECT_EQ(tela.fra(nn)->isVisibleTo(&tela), fica);
        }
        EXPECT_EQ(tela.campo(11)->isEnabled(), c.ficam.contains(11));
        EXPECT_EQ(tela.campo(11)->text(), QStringLiteral("5"));
        for (int i = 0; i < c.ficam.size(); ++i)
            EXPECT_EQ(tela.fra(c.ficam[i])->y(), twips::paraPixels(120 + 360 * i)) << c.ficam[i];
    }
}

// The dialog's own wording, and "Ok" showing each chosen box in bold (a kept
// one too), as the edit screen's loader shows the title's.
TEST_F(SeletorAlteracao, OkMostraAsEscolhidasEmNegritoComAsLegendasDoDialogo)
{
    tela.show();
    marcarNaTela(8, QStringLiteral("Juros"));
    auto s = abrir();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Seleção de Instruções"));
    EXPECT_EQ(s->cmdOkSelSacado->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(s->cmdOkSelSacado->toolTip(), QStringLiteral("Apropria a instrução"));
    EXPECT_EQ(s->cmdCancelaSelSacado->text(), QStringLiteral("&Voltar"));
    EXPECT_EQ(s->cmdCancelaSelSacado->toolTip(), QStringLiteral("Votla à tela anterior"));

    for (int nn : {3, 8, 16})
        ASSERT_FALSE(tela.chk(nn)->font().bold()) << nn;
    s->alternar(s->noInstrucao(3));
    s->alternar(s->noInstrucao(16));
    s->cmdOkSelSacado_Click();
    for (int nn : {3, 8, 16}) {
        EXPECT_TRUE(tela.chk(nn)->isChecked()) << nn;
        EXPECT_TRUE(tela.chk(nn)->font().bold()) << nn;
    }
}

TEST_F(SeletorAlteracao, OsOutrosSeletoresDesmarcamOQueNaoMostram)
{
    tela.show();
    gsTipoCobranca = QStringLiteral("C");
    const auto fazer = [this](const char *qual) -> std::unique_ptr<SeletorInstrucoes> {
        if (qstrcmp(qual, "padrao") == 0)
            return std::make_unique<FrmInstrucao_padrao>(&tela);
        if (qstrcmp(qual, "entrada") == 0)
            return std::make_unique<FrmInstrucao>(&tela);
        return std::make_unique<FrmInstrucao_ALT>(&tela);
    };
    for (const char *qual : {"padrao", "entrada", "alteracao"}) {
        SCOPED_TRACE(qual);
        for (int nn = 1; nn <= 18; ++nn) {
            tela.chk(nn)->setChecked(false);
            tela.fra(nn)->setVisible(false);
        }
        marcarNaTela(8, QStringLiteral("Juros"));
        std::unique_ptr<SeletorInstrucoes> s = fazer(qual);
        ASSERT_TRUE(s->prepararSelecao());
        ASSERT_EQ(s->noInstrucao(8), nullptr);
        s->alternar(s->noInstrucao(16));
        s->cmdOkSelSacado_Click();
        const bool mantem = qstrcmp(qual, "alteracao") == 0;
        EXPECT_EQ(tela.chk(8)->isChecked(), mantem);
        EXPECT_EQ(tela.fra(8)->isVisibleTo(&tela), mantem);
        EXPECT_EQ(tela.campo(8)->isEnabled(), mantem);
        EXPECT_TRUE(tela.chk(16)->isChecked());
        EXPECT_EQ(tela.fra(16)->y(), twips::paraPixels(mantem ? 480 : 120));
    }
}

// --- the message picker -----------------------------------------------------------

class MensagemAlteracao : public SeletorAlteracao {
protected:
    void SetUp() override
    {
        // The title's "C" row differs from the beneficiary's "B" here, so
        // that the place's line size shows where it came from.
        gCnnBanco.executar(
            QStringLiteral("UPDATE TBLOCAL_IMPRESSAO SET Tamanho_Linha = 50, Maximo_Linhas = 3 WHERE Local_Impressao = 'C'"));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBMENS_CEDENTE (Cod_mensagem, Titulo_mensagem, Descr_mensagem, "
                                          "ult_atualizacao) VALUES (1, 'RECIBO', 'Recibo do beneficiário', '')"));
    }
};

TEST_F(MensagemAlteracao, BeneficiarioTemOTamanhoDoLocalBEVoltaParaACaixaDoTitulo)
{
    for (const char *pedida : {"B", "C"}) {
        SCOPED_TRACE(pedida);
        tela.caixa("Cedente")->clear();
        tela.marca("chkMsgCedente")->setChecked(false);
        tela.marca("chkMsgCedente")->setEnabled(false);
        FrmMensagem_Selecao_ALTERACAO s(&tela);
        ASSERT_TRUE(s.preparar(QString::fromLatin1(pedida)));
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Seleção de Mensagem - Beneficiário"));
        EXPECT_EQ(s.letra(), QStringLiteral("B"));
        EXPECT_TRUE(s.LblInstrucaoCedente->isVisibleTo(&s));
        EXPECT_EQ(s.CmbModelo->itemText(0), QStringLiteral("<Nenhuma>"));
        EXPECT_EQ(s.lblAux->text(), QStringLiteral("Total de mensagens disponíveis: 1"));
        EXPECT_EQ(s.regra().tamanhoLinha(), 32);
        EXPECT_EQ(s.regra().maximoLinhas(), 1);
        EXPECT_EQ(s.controles.LbltamanhoLinha->text(), QStringLiteral("32"));
        EXPECT_EQ(s.controles.LblQtdeLinhas->text(), QStringLiteral("1"));
        EXPECT_TRUE(s.controles.Lbl1->isVisibleTo(&s));
        EXPECT_EQ(s.txtMsg->larguraCaracteres(), 32);

        s.CmbModelo->setCurrentIndex(s.CmbModelo->findText(QStringLiteral("RECIBO")));
        EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("Recibo do beneficiário"));
        s.txtMsg->definirTexto(s.txtMsg->texto() + QStringLiteral(" "));
        s.CmdConf_Click();
        EXPECT_TRUE(s.fechada());
        EXPECT_EQ(messages::textoDaCaixa(tela.caixa("Cedente")), QStringLiteral("Recibo do beneficiário "));
        EXPECT_TRUE(tela.marca("chkMsgCedente")->isEnabled());
        EXPECT_TRUE(tela.marca("chkMsgCedente")->isChecked());
        EXPECT_FALSE(tela.marca("ChkMsgfrente")->isChecked());
        EXPECT_TRUE(tela.caixa("Frente")->toPlainText().isEmpty());
    }
}

TEST_F(MensagemAlteracao, LinhaAMaisERecusadaEVoltarNaoPergunta)
{
    tela.caixa("Cedente")->setPlainText(QStringLiteral("atual"));
    FrmMensagem_Selecao_ALTERACAO s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("B")));
    EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("atual"));

    // A second line: the message and the last text back; an accepted change
    // leaves the label unmarked.
    amb.roteiro().responder(Resposta::Ok);
    s.txtMsg->definirTexto(QStringLiteral("atual\r\nsegunda"));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 1")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("atual"));
    s.txtMsg->definirTexto(QStringLiteral("outra"));
    EXPECT_FALSE(s.Lbldesc->font().bold());
    EXPECT_EQ(s.Lbldesc->palette().color(QPalette::WindowText), QColor(0, 0, 0));

    s.CmdCancel_Click();
    EXPECT_TRUE(s.fechada()) << "fecha sem perguntar";
    EXPECT_EQ(tela.caixa("Cedente")->toPlainText(), QStringLiteral("atual"));
    EXPECT_FALSE(tela.marca("chkMsgCedente")->isChecked());
}

TEST_F(MensagemAlteracao, TeclasNaUltimaLinhaCheiaPassamSoOSeteBackspaceESobreSelecao)
{
    FrmMensagem_Selecao_ALTERACAO s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("F")));
    s.show();
    s.txtMsg->setFocus();
    QString quinze;
    for (int i = 0; i < 14; ++i)
        quinze += QStringLiteral("a\r\n");
    quinze += QString(80, u'x');
    s.txtMsg->definirTexto(quinze);
    s.txtMsg->moveCursor(QTextCursor::End);

    QTest::keyClick(s.txtMsg, Qt::Key_A);
    EXPECT_EQ(s.txtMsg->texto(), quinze) << "última linha cheia: a letra não entra";
    QTest::keyClick(s.txtMsg, Qt::Key_Return);
    EXPECT_EQ(s.txtMsg->texto(), quinze) << "Enter com o máximo de linhas";
    // The digit 7 gets past the key rule; the line rule then refuses the
    // sixteenth line it makes.
    amb.roteiro().responder(Resposta::Ok);
    QTest::keyClick(s.txtMsg, Qt::Key_7, Qt::NoModifier);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 15")});
    EXPECT_EQ(s.txtMsg->texto(), quinze);
    QTest::keyClick(s.txtMsg, Qt::Key_Backspace);
    EXPECT_EQ(s.txtMsg->texto(), quinze.chopped(1));

    // With part of the full text selected the key replaces it.
    s.txtMsg->definirTexto(quinze);
    QTextCursor c = s.txtMsg->textCursor();
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 4);
    s.txtMsg->setTextCursor(c);
    QTest::keyClick(s.txtMsg, Qt::Key_B);
    EXPECT_EQ(s.txtMsg->texto(), quinze.chopped(4) + QStringLiteral("b"));
}

TEST_F(SeletorAlteracao, OsDoisAbremPeloNomeSobreATelaDeAlteracao)
{
    RegistroTelas registro;
    messages::registrarTelas(registro);
    auto *alteracao = new TelaAlteracaoFalsa;
    registro.registrarTela(QStringLiteral("FrmTitulos_alteracao_normal"), [alteracao](QWidget *) { return alteracao; });
    ASSERT_EQ(registro.obter(QStringLiteral("FrmTitulos_alteracao_normal")), alteracao);
    auto *i = registro.obter<FrmInstrucao_ALT>(QStringLiteral("FrmInstrucao_ALT"));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->alvo(), alteracao);
    EXPECT_EQ(i->windowTitle(), QStringLiteral("Seleção de Instruções"));
    auto *m = registro.obter<FrmMensagem_Selecao_ALTERACAO>(QStringLiteral("FrmMensagem_Selecao_ALTERACAO"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->alvo(), alteracao);
}

} // namespace
} // namespace fx::teste
