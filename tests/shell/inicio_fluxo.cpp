// The start as a whole: login, splash with the single-copy rule, main
// window; and the end of the program.

#include "shell/frmlogin.h"
#include "shell/frmusuarios.h"
#include "shell/inicio.h"
#include "shell/instancia.h"
#include "shell/principal.h"
#include "shell/splash.h"
#include "shell/usuarios.h"

#include "core/configuracao.h"
#include "tests/shell/inicio_apoio.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using fx::Inicio;
using fx::InstanciaUnica;
using fx::plataforma::Resposta;

class Fluxo : public inicioapoio::Teste {
protected:
    // Runs the splash's timer to its end, as the event loop would.
    static void concluirSplash(fx::FrmSplash *splash)
    {
        ASSERT_NE(splash, nullptr);
        ASSERT_TRUE(splash->Timer1->isActive());
        for (int i = 0; i < 1000 && splash->Timer1->isActive(); ++i)
            splash->Timer1_Timer();
        ASSERT_FALSE(splash->Timer1->isActive());
        EXPECT_EQ(splash->ProgressBar1->value(), splash->ProgressBar1->maximum());
    }
};

TEST_F(Fluxo, SegundaCopiaRecusadaETrazAPrimeiraParaAFrente)
{
    InstanciaUnica primeira(amb.pastaPrograma());
    ASSERT_TRUE(primeira.adquirir());
    QSignalSpy ativacao(&primeira, &InstanciaUnica::ativacaoPedida);

    InstanciaUnica segunda(amb.pastaPrograma());
    fx::FrmSplash splash(segunda);
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(splash.Form_Load());
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("O aplicativo já está sendo executado."));
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ativacao.count() == 1; }, 5000));

    // Another program folder is another installation.
    fx::teste::Ambiente outro;
    InstanciaUnica daOutra(outro.pastaPrograma());
    EXPECT_TRUE(daOutra.adquirir());

    // Once the first ends, a new copy starts.
    primeira.liberar();
    InstanciaUnica terceira(amb.pastaPrograma());
    EXPECT_TRUE(terceira.adquirir());
}

TEST_F(Fluxo, PrimeiroInicioSemLoginCriaOAdministradorEMostraAJanelaPrincipal)
{
    fx::ExibidorModalTemporario exibidor([](QWidget *w) {
        auto *tela = qobject_cast<fx::FrmUsuarios *>(w);
        if (!tela)
            return 0;
        tela->txtUsuario->setText(QStringLiteral("DONO"));
        tela->txtSenha->setText(QStringLiteral("d0n0-da-empresa"));
        tela->txtConfirmacao->setText(QStringLiteral("d0n0-da-empresa"));
        tela->cmdIncluir_Click();
        return tela->result();
    });
    amb.roteiro().responder(Resposta::Ok); // "Administrador incluído com sucesso."

    Inicio inicio(registro, {});
    QSignalSpy encerrar(&inicio, &Inicio::encerrar);
    inicio.comecar();
    ASSERT_NE(inicio.login(), nullptr);
    EXPECT_FALSE(inicio.login()->isVisible());
    concluirSplash(inicio.splash());

    ASSERT_NE(inicio.principal(), nullptr);
    EXPECT_TRUE(inicio.principal()->isVisible());
    EXPECT_TRUE(inicio.principal()->carregada());
    EXPECT_FALSE(inicio.splash()->isVisible());
    EXPECT_EQ(encerrar.count(), 0);
    EXPECT_EQ(fx::gsUsuario, QStringLiteral("DONO"));
    EXPECT_TRUE(fx::Senhas::ehHash(fx::gCnnBanco
                                       .valorUnico(QStringLiteral("SELECT Senha FROM TBLOGIN WHERE Cod_Usuario = 'DONO' AND perfil = 'A'"))
                                       .toString()));

    // Leaving: the question, then the end of the program.
    amb.roteiro().responder(Resposta::Sim);
    EXPECT_TRUE(inicio.principal()->close());
    ASSERT_EQ(encerrar.count(), 1);
    EXPECT_EQ(encerrar.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(inicio.instancia().adquirida());
}

TEST_F(Fluxo, LoginComSenhaEDepoisTresFalhasEncerram)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    {
        Inicio inicio(registro, {});
        inicio.comecar();
        ASSERT_NE(inicio.login(), nullptr);
        EXPECT_TRUE(inicio.login()->isVisible());
        EXPECT_EQ(inicio.splash(), nullptr);
        inicio.login()->txtUsuario->setText(QStringLiteral("JOAO"));
        inicio.login()->txtSenha->setText(QStringLiteral("certa"));
        inicio.login()->cmdOk_Click();
        concluirSplash(inicio.splash());
        ASSERT_NE(inicio.principal(), nullptr);
        EXPECT_TRUE(inicio.principal()->isVisible());
        EXPECT_EQ(fx::gsPerfil, QStringLiteral("U"));
    }
    Inicio inicio(registro, {});
    QSignalSpy encerrar(&inicio, &Inicio::encerrar);
    inicio.comecar();
    amb.roteiro().aceitarAvisos(true);
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok).responder(Resposta::Ok);
    for (int i = 0; i < fx::frmLogin::MaximoTentativas; ++i) {
        inicio.login()->txtUsuario->setText(QStringLiteral("JOAO"));
        inicio.login()->txtSenha->setText(QStringLiteral("errada"));
        inicio.login()->cmdOk_Click();
    }
    ASSERT_EQ(encerrar.count(), 1);
    EXPECT_EQ(encerrar.at(0).at(0).toInt(), 1);
    EXPECT_EQ(inicio.splash(), nullptr);
    EXPECT_EQ(inicio.principal(), nullptr);
}

TEST_F(Fluxo, BancoInutilizavelEncerraAntesDeQualquerJanela)
{
    fx::Configuracao::gravarCaminhoBanco(QString());
    fx::gCnnBanco.fechar();
    amb.roteiro().responder(Resposta::Ok);
    Inicio inicio(registro, {});
    QSignalSpy encerrar(&inicio, &Inicio::encerrar);
    inicio.comecar();
    ASSERT_EQ(encerrar.count(), 1);
    EXPECT_EQ(encerrar.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(inicio.login()->isVisible());
    EXPECT_EQ(inicio.splash(), nullptr);
}

} // namespace
