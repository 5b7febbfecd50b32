// The check when a field is left: a small screen with two fields, a save
// button and a "Voltar" button, driven by keyboard, mouse and code.

#include "core/widgets/campos.h"
#include "tests/core/campos_apoio.h"
#include "tests/support/ambiente.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using camposapoio::ativar;
using camposapoio::focar;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;

// The one text both kinds of notice in verificarA show; esperarUmaMensagem and the other tests
// compare the recorded boxes against it.
const QString MensagemA = QStringLiteral("Informe o campo A");

// The screen: field A refuses to be left while empty (its message by
// AvisoValidacao) and repeats its check when it loses the focus, as the title
// screens do (so that leaving for a control that does not cause validation
// still tells the user); field B counts its entries.
class TelaTeste : public QWidget {
public:
    // Every widget is parented to the screen, so it is destroyed with the TelaTeste that each
    // fixture holds by value.
    TelaTeste()
    {
        setObjectName(QStringLiteral("FrmTeste"));
        auto *layout = new QVBoxLayout(this);
        txtA = new QLineEdit(this);
        txtA->setObjectName(QStringLiteral("txtA"));
        txtB = new QLineEdit(this);
        txtB->setObjectName(QStringLiteral("txtB"));
        cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
        cmdVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
        for (QWidget *w : {static_cast<QWidget *>(txtA), static_cast<QWidget *>(txtB), static_cast<QWidget *>(cmdSalvar),
                           static_cast<QWidget *>(cmdVoltar)})
            layout->addWidget(w);
        // Runs after both buttons exist; VoltarSaiSemVerificar then expects causaValidacao to be
        // false for cmdVoltar and true for cmdSalvar.
        fx::desligarValidacaoBotoesVoltar(this);

        // Counts each check and passes the cancel flag through to verificarA; the tests read a
        // refused leave as the focus staying on txtA with perdasA still 0.
        QObject::connect(fx::eventos(txtA), &fx::EventosCampo::Validate, this, [this](bool &cancelar) {
            ++validacoesA;
            verificarA(cancelar);
        });
        // The repeat's own flag is thrown away: on a real loss its only effect is the message,
        // which tells the user even when the new control causes no validation.
        QObject::connect(fx::eventos(txtA), &fx::EventosCampo::LostFocus, this, [this] {
            ++perdasA;
            bool descarte = false;
            if (repeteAoPerder)
                verificarA(descarte);
        });
        // Counts only real entries into txtB; a refused leave from txtA must leave it at 0.
        QObject::connect(fx::eventos(txtB), &fx::EventosCampo::GotFocus, this, [this] { ++entradasB; });
        QObject::connect(cmdSalvar, &QPushButton::clicked, this, [this] { ++cliquesSalvar; });
        QObject::connect(cmdVoltar, &QPushButton::clicked, this, [this] { ++cliquesVoltar; });
    }

    // Text made of spaces counts as empty because of the trim.
    void verificarA(bool &cancelar)
    {
        if (!txtA->text().trimmed().isEmpty())
            return;
        // soAvisa picks the notice without refusal (the focus moves on, see
        // AvisoSemRecusaDeixaOFocoSeguir); otherwise AvisoValidacao receives the flag and may
        // refuse.
        if (soAvisa)
            fx::AlertaValidacao(txtA, MensagemA);
        else
            fx::AvisoValidacao(txtA, MensagemA, cancelar);
    }

    QLineEdit *txtA;
    QLineEdit *txtB;
    QPushButton *cmdSalvar;
    QPushButton *cmdVoltar;
    // Switches the tests flip before acting; the counters below are reset to 0 by zerar.
    bool soAvisa = false;
    bool repeteAoPerder = true;
    int validacoesA = 0;
    int perdasA = 0;
    int entradasB = 0;
    int cliquesSalvar = 0;
    int cliquesVoltar = 0;
};

class CamposValidacao : public ::testing::Test {
protected:
    // zerar runs last, so whatever showing the window and the first focus counted or recorded is
    // not seen by the test.
    void SetUp() override
    {
        ASSERT_TRUE(ativar(tela));
        ASSERT_TRUE(focar(tela.txtA));
        zerar();
    }

    // Clears the recorded boxes and all five counters; the looping test calls it before each case.
    void zerar()
    {
        amb.roteiro().limpar();
        tela.validacoesA = tela.perdasA = tela.entradasB = tela.cliquesSalvar = tela.cliquesVoltar = 0;
    }

    QWidget *foco() const { return QApplication::focusWidget(); }

    // The one box the refused leave must show.
    void esperarUmaMensagem()
    {
        // ASSERT, not EXPECT: with no box or with two, reading the last one below would test the
        // wrong thing.
        ASSERT_EQ(amb.roteiro().textos(), QStringList{MensagemA});
        const fx::plataforma::Caixa caixa = amb.roteiro().ultima();
        EXPECT_EQ(caixa.titulo, QStringLiteral("Faturix"));
        EXPECT_EQ(caixa.icone, Icone::Informacao);
    }

    // Declared before tela, so the environment is built before the screen and destroyed after it.
    fx::teste::Ambiente amb;
    TelaTeste tela;
};

TEST_F(CamposValidacao, CampoRecusadoSegueComOFocoEMostraAMensagemUmaVez)
{
    const struct {
        const char *nome;
        std::function<void(TelaTeste &)> sair;
    } saidas[] = {
        {"Tab", [](TelaTeste &t) { QTest::keyClick(t.txtA, Qt::Key_Tab); }},
        {"clique no outro campo", [](TelaTeste &t) { QTest::mouseClick(t.txtB, Qt::LeftButton); }},
        {"clique em Salvar", [](TelaTeste &t) { QTest::mouseClick(t.cmdSalvar, Qt::LeftButton); }},
        {"foco dado pelo código", [](TelaTeste &t) { fx::TentaFoco(t.txtB); }},
        {"tecla de acesso de Salvar", [](TelaTeste &t) { QTest::keyClick(t.txtA, Qt::Key_S, Qt::AltModifier); }},
    };
    for (const auto &s : saidas) {
        SCOPED_TRACE(s.nome);
        zerar();
        // Queues the answer for the one box the refused leave is expected to show.
        amb.roteiro().responder(Resposta::Ok);
        s.sair(tela);
        // Lets any events posted by the leave attempt be handled before the focus and counters are
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(foco(), tela.txtA);
        esperarUmaMensagem();
        EXPECT_EQ(tela.validacoesA, 1);
        EXPECT_EQ(tela.perdasA, 0) << "o campo não perdeu o foco";
        EXPECT_EQ(tela.entradasB, 0);
        EXPECT_EQ(tela.cliquesSalvar, 0) << "o clique que tentou sair não chega ao botão";
        // Puts the focus back on txtA so the next way of leaving starts from the same state.
        ASSERT_TRUE(focar(tela.txtA));
    }
}

TEST_F(CamposValidacao, CampoAceitoPerdeOFocoEOOutroGanha)
{
    tela.txtA->setText(QStringLiteral("preenchido"));
    QTest::keyClick(tela.txtA, Qt::Key_Tab);
    EXPECT_EQ(foco(), tela.txtB);
    EXPECT_EQ(tela.validacoesA, 1);
    EXPECT_EQ(tela.perdasA, 1);
    EXPECT_EQ(tela.entradasB, 1);
    EXPECT_TRUE(amb.roteiro().textos().isEmpty());

    // A click on the save button, after an accepted check, reaches it.
    ASSERT_TRUE(focar(tela.txtA));
    QTest::mouseClick(tela.cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(tela.cliquesSalvar, 1);
    EXPECT_EQ(foco(), tela.cmdSalvar);
}

// The LostFocus repeat is turned off because txtA is empty: left on, it would show a box and the
// test could not tell whether Voltar validated.
TEST_F(CamposValidacao, VoltarSaiSemVerificar)
{
    tela.repeteAoPerder = false;
    QTest::mouseClick(tela.cmdVoltar, Qt::LeftButton);
    EXPECT_EQ(tela.cliquesVoltar, 1);
    EXPECT_EQ(foco(), tela.cmdVoltar);
    EXPECT_EQ(tela.validacoesA, 0);
    EXPECT_EQ(tela.perdasA, 1);
    EXPECT_TRUE(amb.roteiro().textos().isEmpty());
    EXPECT_FALSE(fx::causaValidacao(tela.cmdVoltar));
    EXPECT_TRUE(fx::causaValidacao(tela.cmdSalvar));
}

TEST_F(CamposValidacao, ValidarControlesRecusaSemMensagemPropria)
{
    // As a save command run by Enter or a menu: the focus never left the field.
    amb.roteiro().responder(Resposta::Ok);
    // The fields' check run from code, without any focus move, still shows the field's message and
    // refuses.
    EXPECT_FALSE(fx::validarControles(&tela));
    esperarUmaMensagem();
    EXPECT_EQ(foco(), tela.txtA);
    EXPECT_EQ(tela.validacoesA, 1);

    zerar();
    tela.txtA->setText(QStringLiteral("ok"));
    EXPECT_TRUE(fx::validarControles(&tela));
    EXPECT_TRUE(amb.roteiro().textos().isEmpty());
    EXPECT_EQ(tela.validacoesA, 1);

    // A field without a check always passes.
    ASSERT_TRUE(focar(tela.txtB));
    zerar();
    // txtB has no Validate handler, so nothing can refuse it.
    EXPECT_TRUE(fx::validarControles(tela.txtB));
    EXPECT_EQ(tela.validacoesA, 0);
}

TEST_F(CamposValidacao, AvisoSemRecusaDeixaOFocoSeguir)
{
    tela.soAvisa = true;
    tela.repeteAoPerder = false;
    amb.roteiro().responder(Resposta::Ok);
    QTest::keyClick(tela.txtA, Qt::Key_Tab);
    EXPECT_EQ(foco(), tela.txtB);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{MensagemA});
    EXPECT_EQ(tela.entradasB, 1);
}

// Moving the focus to another window is no leave from the field: neither the check nor LostFocus
// runs.
TEST_F(CamposValidacao, OutraJanelaNaoEhSaidaDoCampo)
{
    QWidget outra;
    auto *caixa = new QLineEdit(&outra);
    ASSERT_TRUE(ativar(outra));
    ASSERT_TRUE(focar(caixa));
    EXPECT_EQ(tela.validacoesA, 0);
    EXPECT_EQ(tela.perdasA, 0);
    EXPECT_TRUE(amb.roteiro().textos().isEmpty());

    // Back in the screen, the field keeps the focus it had: no new entry.
    ASSERT_TRUE(ativar(tela));
    EXPECT_EQ(foco(), tela.txtA);
}

// The text is filled first so the move to txtB is accepted, then emptied and disabled; Backtab
// must skip the disabled field without checking it.
TEST_F(CamposValidacao, CampoDesabilitadoNaoVerifica)
{
    tela.txtA->setText(QStringLiteral("ok"));
    ASSERT_TRUE(focar(tela.txtB));
    tela.txtA->setText(QString());
    tela.txtA->setEnabled(false);
    zerar();
    QTest::keyClick(tela.txtB, Qt::Key_Backtab);
    EXPECT_NE(foco(), tela.txtA);
    EXPECT_EQ(tela.validacoesA, 0);
}

// A plain QWidget has no focus policy by default, so rotulo can never take the focus, not even
// once the window is shown.
TEST(CamposFoco, FocaRecusaControleQueNaoPodeReceberFoco)
{
    QWidget janela;
    auto *campo = new QLineEdit(&janela);
    auto *rotulo = new QWidget(&janela);
    // Not shown yet: neither can take the focus.
    EXPECT_FALSE(fx::TentaFoco(campo));
    try {
        fx::Foca(campo);
        ADD_FAILURE() << "Foca aceitou um controle invisível";
    } catch (const fx::Erro &e) {
        // Foca reports the refusal as an fx::Erro with ErroFocoRecusado, where TentaFoco only
        // returns false.
        EXPECT_EQ(e.numero(), fx::ErroFocoRecusado);
    }
    ASSERT_TRUE(camposapoio::ativar(janela));
    EXPECT_TRUE(fx::TentaFoco(campo));
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_FALSE(fx::TentaFoco(rotulo)) << "um controle sem foco";
    campo->setEnabled(false);
    EXPECT_THROW(fx::Foca(campo), fx::Erro);
}

} // namespace
