// The shell's screens that reach the database (login, user administration),
// run while another workstation holds the database: each tells the user in
// its box, leaves its screen where the user can go on, and works again once
// the database is free.

#include "shell/frmlogin.h"
#include "shell/frmusuarios.h"
#include "shell/usuarios.h"

#include "tests/shell/inicio_apoio.h"
#include "tests/support/bloqueio.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

using fx::frmLogin;
using fx::FrmUsuarios;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;
using fx::teste::BancoBloqueado;
using Bloqueio = BancoBloqueado::Bloqueio;

// Each test starts with the administrator GERENTE in TBLOGIN, password "certa" and reminder "a de
// sempre", and with a session already started as that user, so the screens below have a logged-in
// user to work with.
class FalhasShell : public inicioapoio::Teste {
protected:
    void SetUp() override
    {
        inicioapoio::criarUsuario(QStringLiteral("GERENTE"), QStringLiteral("certa"), QStringLiteral("A"),
                                  QStringLiteral("a de sempre"));
        fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(QStringLiteral("GERENTE")));
    }

    // The lock on the session's database lasts only as long as the returned object. Holding it in
    // a block's local frees the database at the block's end, which is what lets each case retry
    // afterwards.
    std::unique_ptr<BancoBloqueado> bloquear(Bloqueio b) { return std::make_unique<BancoBloqueado>(amb.caminhoBanco(), b); }

    // One critical box: the message and the database's text below it.
    void esperarFalha(const QString &mensagem)
    {
        // ASSERT_EQ returns only from this helper; the caller's checks still run. Clearing the
        // script at the end means the next step starts with no box counted.
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << amb.roteiro().textos().join(u'|').toStdString();
        EXPECT_EQ(amb.roteiro().ultima().texto, mensagem + QStringLiteral("\n\n") + BancoBloqueado::TextoBloqueio);
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        // A failed database step must not leave a transaction open behind the box.
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        amb.roteiro().limpar();
    }
};

// Each case blocks the database, expects its box, then repeats the same action with the lock gone
// and expects it to work.
TEST_F(FalhasShell, CadaEntradaMostraAFalhaEATelaSegue)
{
    struct Caso {
        const char *nome;
        std::function<void()> rodar;
    };
    const Caso casos[] = {
        {"Ok do login",
         [&] {
             frmLogin login;
             ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
             login.txtUsuario->setText(QStringLiteral("GERENTE"));
             login.txtSenha->setText(QStringLiteral("certa"));
             {
                 // Under Bloqueio::Tudo the credential check itself fails. The Ok queued next
                 // answers the critical box.
                 auto b = bloquear(Bloqueio::Tudo);
                 amb.roteiro().responder(Resposta::Ok);
                 login.cmdOk_Click();
                 esperarFalha(QStringLiteral("Erro ao verificar o usuário."));
             }
             // No attempt was spent: the same password goes in now.
             login.cmdOk_Click();
             // No box on the retry, and gsUsuario set, show that the blocked attempt neither
             // counted against the user nor cleared the typed fields.
             EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
             EXPECT_EQ(fx::gsUsuario, QStringLiteral("GERENTE"));
         }},
        {"lembrete do login",
         [&] {
             frmLogin login;
             ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
             login.txtUsuario->setText(QStringLiteral("GERENTE"));
             {
                 auto b = bloquear(Bloqueio::Tudo);
                 amb.roteiro().responder(Resposta::Ok);
                 login.cmdLembrete_Click();
                 esperarFalha(QStringLiteral("Erro ao ler o lembrete."));
             }
             // The reminder itself is shown in a box, so it needs its own Ok.
             amb.roteiro().responder(Resposta::Ok);
             login.cmdLembrete_Click();
             EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Lembrete: a de sempre")});
             amb.roteiro().limpar();
         }},
        {"lista e inclusão de usuários",
         [&] {
             std::unique_ptr<FrmUsuarios> tela;
             {
                 auto b = bloquear(Bloqueio::Tudo);
                 amb.roteiro().responder(Resposta::Ok);
                 // The constructor reads the user list. Its failure box appears during
                 // construction, and the screen still exists with an empty list.
                 tela = std::make_unique<FrmUsuarios>();
                 esperarFalha(QStringLiteral("Erro ao ler os usuários."));
                 EXPECT_EQ(tela->lvwUsuarios->topLevelItemCount(), 0);
             }
             tela->txtUsuario->setText(QStringLiteral("CAIXA"));
             tela->txtSenha->setText(QStringLiteral("c41x4"));
             tela->txtConfirmacao->setText(QStringLiteral("c41x4"));
             {
                 // Only writing is blocked here: the insert must fail while the typed code stays
                 // in the field for a retry.
                 auto b = bloquear(Bloqueio::Escrita);
                 amb.roteiro().responder(Resposta::Ok);
                 tela->cmdIncluir_Click();
                 esperarFalha(QStringLiteral("Erro ao incluir usuário."));
                 EXPECT_EQ(tela->txtUsuario->text(), QStringLiteral("CAIXA"));
             }
             amb.roteiro().responder(Resposta::Ok);
             tela->cmdIncluir_Click();
             EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Usuário incluído com sucesso.")});
             EXPECT_TRUE(fx::Usuarios::buscar(QStringLiteral("CAIXA")));
             amb.roteiro().limpar();
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        caso.rodar();
        // Answers left unused by one case are dropped so they cannot answer a box in the next.
        amb.roteiro().descartarRespostas();
    }
}

// A screen shown modally waits for the user as a box does: never inside a
// transaction. The scripted platform fails the test that does it.
TEST_F(FalhasShell, TelaModalNumaTransacaoEhRelatada)
{
    QStringList relatos;
    // Unscripted requests are collected into relatos, so the one made inside a transaction can be
    // counted and read.
    amb.roteiro().aoNaoRoteirizado([&](const QString &t) { relatos << t; });
    QWidget tela;
    tela.setObjectName(QStringLiteral("FrmTeste"));
    // The modal loop is replaced by a function that returns 0 at once, so exibirModal never waits.
    fx::ExibidorModalTemporario exibidor([](QWidget *) { return 0; });
    {
        fx::Transacao t;
        fx::exibirModal(&tela);
    }
    // The same screen shown outside any transaction: the single expected report proves this call
    // adds none.
    fx::exibirModal(&tela);
    ASSERT_EQ(relatos.size(), 1);
    EXPECT_TRUE(relatos.first().contains(QStringLiteral("FrmTeste"))) << relatos.first().toStdString();
    EXPECT_EQ(amb.roteiro().pedidosEmTransacao().size(), 1);
}

} // namespace
