// The one rule for a failing handler (a critical box with the message and
// the cause, the same on standard error, and the screen goes on) and the
// application's last net under every handler.

#include "tests/core/campos_apoio.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/widgets/aplicacao.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "tests/support/ambiente.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Allocations made while it lives are not reported by the leak checker of the
// sanitizer build; elsewhere it does nothing.
struct SemRelatoDeVazamentos {
#if defined(__SANITIZE_ADDRESS__)
    SemRelatoDeVazamentos() { __lsan_disable(); }
    ~SemRelatoDeVazamentos() { __lsan_enable(); }
#endif
};

using fx::plataforma::Icone;
using fx::plataforma::Resposta;

TEST(Falhas, ProtegidoMostraMensagemECausaNaCaixaENoErroPadrao)
{
    fx::teste::Ambiente amb;
    struct Caso {
        const char *nome;
        std::function<void()> falha;
        QString texto;
    };
    const Caso casos[] = {
        {"erro do banco", [] { throw fx::Erro(fx::dados::BancoOcupado, QStringLiteral("database is locked")); },
         QStringLiteral("Erro ao incluir o Grupo.\n\ndatabase is locked")},
        {"outra exceção", [] { throw std::runtime_error("sem memória"); },
         QStringLiteral("Erro ao incluir o Grupo.\n\nsem memória")},
        {"exceção sem texto", [] { throw 42; }, QStringLiteral("Erro ao incluir o Grupo.")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        ::testing::internal::CaptureStderr();
        const bool terminou = fx::protegido(QStringLiteral("Erro ao incluir o Grupo."), caso.falha);
        const QString erroPadrao = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_FALSE(terminou);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_EQ(amb.roteiro().ultima().texto, caso.texto);
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Faturix"));
        // One line on standard error, the same words.
        EXPECT_TRUE(erroPadrao.contains(QString(caso.texto).replace(u'\n', u' '))) << erroPadrao.toStdString();
    }

    amb.roteiro().limpar();
    int feito = 0;
    EXPECT_TRUE(fx::protegido(QStringLiteral("Erro ao incluir o Grupo."), [&] { ++feito; }));
    EXPECT_EQ(feito, 1);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
}

// A field's check that fails without handling it itself: the user is told,
// and the leave is let through (nobody is trapped in a field).
TEST(Falhas, VerificacaoDeCampoQueFalhaAvisaEDeixaSair)
{
    fx::teste::Ambiente amb;
    QWidget janela;
    auto *campo = new QLineEdit(&janela);
    auto *outro = new QLineEdit(&janela);
    auto *layout = new QVBoxLayout(&janela);
    layout->addWidget(campo);
    layout->addWidget(outro);
    QObject::connect(fx::eventos(campo), &fx::EventosCampo::Validate,
                     [](bool &) { throw fx::Erro(fx::dados::BancoOcupado, QStringLiteral("database is locked")); });
    ASSERT_TRUE(camposapoio::ativar(janela));
    ASSERT_TRUE(camposapoio::focar(campo));
    amb.roteiro().responder(Resposta::Ok);
    QTest::keyClick(campo, Qt::Key_Tab);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Erro ao verificar o campo.\n\ndatabase is locked")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_TRUE(outro->hasFocus());
}

// What a handler let escape reaches the application's notify(): a critical
// box, and the next event is delivered as if nothing had happened.
class RedeDaAplicacao : public ::testing::Test {
protected:
    void SetUp() override { m_anterior = fx::Aplicacao::definirRelato({}); }
    void TearDown() override { fx::Aplicacao::definirRelato(std::move(m_anterior)); }

    fx::teste::Ambiente amb;
    fx::Aplicacao::Relato m_anterior;
};

TEST_F(RedeDaAplicacao, CliqueQueFalhaMostraACaixaEOProgramaSegue)
{
    ASSERT_NE(qobject_cast<fx::Aplicacao *>(qApp), nullptr);
    // The exception unwinds through Qt's own mouse handling, which then never
    // lets go of its weak reference to the pressed button: that is the cost
    // of the last net, not a leak of ours.
    [[maybe_unused]] SemRelatoDeVazamentos semRelato;
    QPushButton botao(QStringLiteral("Salvar"));
    int cliques = 0;
    QObject::connect(&botao, &QPushButton::clicked, [&] {
        ++cliques;
        if (cliques == 1)
            throw fx::Erro(fx::dados::BancoOcupado, QStringLiteral("database is locked"));
    });
    botao.show();
    const int antes = fx::Aplicacao::falhasCapturadas();

    amb.roteiro().responder(Resposta::Ok);
    QTest::mouseClick(&botao, Qt::LeftButton);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Erro ao executar a operação.\n\ndatabase is locked"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(fx::Aplicacao::falhasCapturadas(), antes + 1);

    // The program is alive: the same button works the next time.
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(cliques, 2);
    EXPECT_EQ(amb.roteiro().mostradas().size(), 1);
}

TEST_F(RedeDaAplicacao, TemporizadorQueFalhaNaoDerrubaOLacoDeEventos)
{
    bool seguinte = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("falha no temporizador"); });
    QTimer::singleShot(5, [&] { seguinte = true; });
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seguinte; }, 5000));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Erro ao executar a operação.\n\nfalha no temporizador"));
}

} // namespace
