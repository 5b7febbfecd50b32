// The start as a whole: login, splash with the single-copy rule, main
// window; and the end of the program.

#include "shell/frmlogin.h"
#include "shell/frmusuarios.h"
#include "shell/inicio.h"
#include "shell/instancia.h"
#include "shell/principal.h"
#include "shell/splash.h"
#include "shell/usuarios.h"

#include "core/dados/configuracao.h"
#include "tests/shell/inicio_apoio.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A program folder that cannot hold the lock file is its own failure: the
// user is not told that another copy runs, and no other copy is called.
TEST_F(Fluxo, PastaSemArquivoDeTravaNaoEhOutraCopia)
{
    struct Caso {
        const char *nome;
        QString pasta;
        bool somenteLeitura;
    };
    const Caso casos[] = {
        {"pasta que não existe", amb.raiz() + QStringLiteral("/naoexiste/bin"), false},
        {"pasta somente de leitura", amb.raiz() + QStringLiteral("/somenteleitura"), true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.somenteLeitura) {
            if (getuid() == 0)
                continue; // the superuser writes into any folder
            ASSERT_TRUE(QDir().mkpath(caso.pasta));
            QFile::setPermissions(caso.pasta, QFile::ReadOwner | QFile::ExeOwner);
        }
        InstanciaUnica instancia(caso.pasta);
        QSignalSpy ativacao(&instancia, &InstanciaUnica::ativacaoPedida);
        EXPECT_EQ(instancia.tentarAdquirir(), InstanciaUnica::Resultado::SemTrava);
        EXPECT_FALSE(instancia.erroTrava().isEmpty());

        fx::FrmSplash splash(instancia);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_FALSE(splash.Form_Load());
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_EQ(amb.roteiro().ultima().texto,
                  QStringLiteral("Não foi possível verificar se o aplicativo já está sendo executado: a pasta do "
                                 "programa não aceita o arquivo de controle.\n\n")
                      + instancia.erroTrava());
        EXPECT_EQ(amb.roteiro().ultima().icone, fx::plataforma::Icone::Critico);
        EXPECT_FALSE(splash.Timer1->isActive());
        EXPECT_EQ(ativacao.count(), 0);
        if (caso.somenteLeitura)
            QFile::setPermissions(caso.pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A folder that takes the file still keeps a second copy out as before.
    InstanciaUnica boa(amb.pastaPrograma());
    EXPECT_EQ(boa.tentarAdquirir(), InstanciaUnica::Resultado::Adquirida);
    EXPECT_TRUE(boa.erroTrava().isEmpty());
}

// A program folder copied with its lock file, from a workstation where the
// program runs or to another computer: the file names a process that is
// alive, or one of a computer this one cannot ask, and still the copy
// starts, for only a lock held on the file keeps a second copy out. Once it
// runs, another copy from that folder is the second.
TEST_F(Fluxo, ArquivoDeTravaCopiadoNaoImpedeOInicio)
{
    const struct {
        const char *caso;
        std::function<QByteArray()> conteudo; // what the copied file holds
    } casos[] = {
        // The test's own process, alive, writing the file as the lock file
        // of a running copy is written, in the folder that was copied.
        {"de uma estação em execução",
         [this] {
             const QString origem = amb.raiz() + QStringLiteral("/estacao");
             EXPECT_TRUE(QDir().mkpath(origem));
             QLockFile emExecucao(origem + QStringLiteral("/fxmain.lock"));
             EXPECT_TRUE(emExecucao.tryLock(0));
             QFile f(origem + QStringLiteral("/fxmain.lock"));
             EXPECT_TRUE(f.open(QIODevice::ReadOnly));
             return f.readAll();
         }},
        {"de outro computador",
         [] { return QByteArray::number(::getpid()) + QByteArrayLiteral("\nfxmain\noutro-computador\n"); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray conteudo = c.conteudo();
        ASSERT_FALSE(conteudo.isEmpty());
        QFile copiado(amb.pastaPrograma() + QStringLiteral("/fxmain.lock"));
        ASSERT_TRUE(copiado.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(copiado.write(conteudo), conteudo.size());
        copiado.close();

        InstanciaUnica instancia(amb.pastaPrograma());
        fx::FrmSplash splash(instancia);
        amb.roteiro().limpar();
        EXPECT_TRUE(splash.Form_Load()) << amb.roteiro().textos().join(u'|').toStdString();
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
        EXPECT_TRUE(instancia.adquirida());

        InstanciaUnica segunda(amb.pastaPrograma());
        EXPECT_EQ(segunda.tentarAdquirir(), InstanciaUnica::Resultado::OutraCopia);
        EXPECT_TRUE(segunda.erroTrava().isEmpty());
    }
}

// The lock is the system's, held while a process keeps the file open: a
// copy whose process still holds it keeps others out, and once that process
// dies (killed, with no chance to give anything up) the next copy starts.
TEST_F(Fluxo, TravaDeUmProcessoQueMorreELiberada)
{
    auto primeira = std::make_unique<InstanciaUnica>(amb.pastaPrograma());
    ASSERT_EQ(primeira->tentarAdquirir(), InstanciaUnica::Resultado::Adquirida);
    // A child process shares the open lock file, and with it the lock; it
    // only waits to be killed.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (;;)
            ::pause();
    }
    // This process lets its own go: the child's process holds the lock.
    primeira.reset();
    InstanciaUnica segunda(amb.pastaPrograma());
    EXPECT_EQ(segunda.tentarAdquirir(), InstanciaUnica::Resultado::OutraCopia);

    ASSERT_EQ(::kill(filho, SIGKILL), 0);
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    EXPECT_TRUE(WIFSIGNALED(estado));

    InstanciaUnica terceira(amb.pastaPrograma());
    EXPECT_EQ(terceira.tentarAdquirir(), InstanciaUnica::Resultado::Adquirida);
    EXPECT_TRUE(terceira.erroTrava().isEmpty());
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
    EXPECT_TRUE(fx::Senhas::ehHash(
        fx::gCnnBanco.valorUnico(QStringLiteral("SELECT Senha FROM TBLOGIN WHERE Cod_Usuario = 'DONO' AND perfil = 'A'"))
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
