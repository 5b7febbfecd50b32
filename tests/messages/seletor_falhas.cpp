// The pickers' loads with the database held by another workstation: the
// failure is told and the picker does not open (a picker without its tree or
// its place's models would mislead), a model that cannot be read leaves the
// picker usable; and Escape never closes a picker past its question.

#include "tests/messages/seletor_chamador.h"

#include "core/dados/conexao.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "messages/telas.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"
#include "tests/support/bloqueio.h"

#include <QTest>
#include <gtest/gtest.h>

namespace fx::teste {
namespace {

using Bloqueio = BancoBloqueado::Bloqueio;
using messages::FrmInstrucao;
using messages::FrmMensagem_Selecao;
using plataforma::Icone;
using plataforma::Resposta;

class FalhasSeletor : public ::testing::Test {
protected:
    void SetUp() override
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBMENS_VERSO (Cod_mensagem, Titulo_mensagem, Descr_mensagem, "
                                          "ult_atualizacao) VALUES (1, 'PRAZO', 'Pague até o vencimento.', '')"));
    }

    void TearDown() override { esperarRespostasUsadas(amb); }

    // One critical box: the message and the database's text below it.
    void esperarFalha(const QString &mensagem)
    {
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_EQ(amb.roteiro().ultima().texto, mensagem + QStringLiteral("\n\n") + BancoBloqueado::TextoBloqueio);
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        amb.roteiro().limpar();
    }

    Ambiente amb;
    TelaTituloFalsa tela;
};

TEST_F(FalhasSeletor, InstrucoesQueNaoSeLeemNaoAbremOSeletor)
{
    {
        BancoBloqueado bloqueio(amb.caminhoBanco());
        amb.roteiro().responder(Resposta::Ok);
        FrmInstrucao s(&tela);
        esperarFalha(QStringLiteral("Erro ao ler as instruções."));
        EXPECT_FALSE(s.carregado());
        EXPECT_FALSE(s.prepararSelecao());

        // Opened by name, it does not stay loaded.
        RegistroTelas registro;
        messages::registrarTelas(registro);
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_EQ(registro.obter(QStringLiteral("FrmInstrucao")), nullptr);
        esperarFalha(QStringLiteral("Erro ao ler as instruções."));
        EXPECT_FALSE(registro.carregada(QStringLiteral("FrmInstrucao")));
    }
    FrmInstrucao s(&tela);
    EXPECT_TRUE(s.carregado());
    EXPECT_TRUE(s.prepararSelecao());
    EXPECT_GT(s.TreeView->topLevelItemCount(), 0);
}

TEST_F(FalhasSeletor, ModelosQueNaoSeLeemNaoAbremOSeletor)
{
    {
        BancoBloqueado bloqueio(amb.caminhoBanco());
        amb.roteiro().responder(Resposta::Ok);
        FrmMensagem_Selecao s(&tela);
        EXPECT_FALSE(s.preparar(QStringLiteral("V")));
        esperarFalha(QStringLiteral("Erro ao ler os modelos de mensagem."));
        EXPECT_FALSE(s.txtMsg->isEnabled());
        EXPECT_FALSE(s.CmdConf->isEnabled());
    }
    FrmMensagem_Selecao s(&tela);
    EXPECT_TRUE(s.preparar(QStringLiteral("V")));
    EXPECT_GE(s.CmbModelo->findText(QStringLiteral("PRAZO")), 0);
}

TEST_F(FalhasSeletor, ModeloQueNaoSeLeDeixaOSeletorAberto)
{
    FrmMensagem_Selecao s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("V")));
    s.show();
    const int prazo = s.CmbModelo->findText(QStringLiteral("PRAZO"));
    {
        BancoBloqueado bloqueio(amb.caminhoBanco());
        amb.roteiro().responder(Resposta::Ok);
        s.CmbModelo->setCurrentIndex(prazo);
        esperarFalha(QStringLiteral("Erro ao ler o modelo de mensagem."));
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.txtMsg->texto().isEmpty());
    }
    s.CmbModelo->setCurrentIndex(0);
    s.CmbModelo->setCurrentIndex(prazo);
    EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("Pague até o vencimento."));
}

// Escape would close the picker past its question about the typed text.
TEST_F(FalhasSeletor, EscapeNaoFechaOSeletor)
{
    FrmMensagem_Selecao s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("V")));
    s.show();
    s.txtMsg->definirTexto(QStringLiteral("texto digitado"));
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_FALSE(s.fechada());
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
}

} // namespace
} // namespace fx::teste
