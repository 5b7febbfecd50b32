// Every entry point of the message model screens that reaches the database,
// run while another workstation holds the database: each tells the user in
// its box, leaves its screen where the user can go on, and works again once
// the database is free. Escape closes none of their dialogs.

#include "tests/messages/modelo_apoio.h"

#include "messages/frmmensagens_edicao.h"
#include "messages/frmmensagens_inclusao.h"
#include "messages/telas.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "tests/support/bloqueio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace fx::teste {
namespace {

using Bloqueio = BancoBloqueado::Bloqueio;
using messages::FrmMensagens_edicao;
using messages::FrmMensagens_inclusao;
using messages::FrmMensagens_relaciona;
using plataforma::Icone;
using plataforma::Resposta;

// Fixture for the failure tests. It adds helpers to lock the database, queue answers for message
// boxes, check the boxes that were shown, and drive the edition window through a registry command.
class FalhasModelo : public ModeloTeste {
protected:
    void SetUp() override
    {
        ModeloTeste::SetUp();
        // Seeds model 1, titled JUROS, on the front. The list cases expect exactly this one row
        // once the lock is lifted, and marcarJuros finds it by its title's prefix.
        inserirModelo(QStringLiteral("TBMENS_FRENTE"), 1, QStringLiteral("JUROS"), QStringLiteral("Cobrar juros."));
    }

    // The lock lasts as long as the returned object and is opened on the environment's own
    // database file. A case lifts it midway with reset().
    std::unique_ptr<BancoBloqueado> bloquear(Bloqueio b) { return std::make_unique<BancoBloqueado>(amb.caminhoBanco(), b); }

    // Queues three Ok answers ahead of the failing action. esperarFalha discards whatever is left,
    // so a path that shows fewer boxes leaves nothing queued for the next step.
    void responderFalhas() { amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok).responder(Resposta::Ok); }

    // Checks every box shown since the last limpar. There must be at least one, and each must
    // carry the given message, a blank line and the lock text, with the critical icon. For
    // example, "Erro ao pesquisar." must show as that text, then "\n\n", then TextoBloqueio.
    void esperarFalha(const QString &mensagem)
    {
        amb.roteiro().descartarRespostas();
        const auto caixas = amb.roteiro().mostradas();
        ASSERT_FALSE(caixas.isEmpty()) << "nenhuma caixa para " << mensagem.toStdString();
        for (const auto &c : caixas) {
            EXPECT_EQ(c.texto, mensagem + QStringLiteral("\n\n") + BancoBloqueado::TextoBloqueio);
            EXPECT_EQ(c.icone, Icone::Critico);
        }
        // Requires that the failing path left no transaction open on the shared connection. The
        // record is then cleared, so the retry's boxes are checked apart.
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        amb.roteiro().limpar();
    }

    // Gets the list screen through the registry by its name. A null result is recorded as a test
    // failure and returned as it is.
    FrmMensagens_relaciona *relacao()
    {
        auto *l = registro.obter<FrmMensagens_relaciona>(QStringLiteral("FrmMensagens_relaciona"));
        EXPECT_NE(l, nullptr);
        return l;
    }

    // Selects the first item whose text begins with the prefix. With no match, the combo keeps its
    // index. The selection itself runs the screen's change handling, which is what the place cases
    // rely on to reach the database.
    static void escolher(QComboBox *cmb, const QString &letra)
    {
        for (int i = 0; i < cmb->count(); ++i)
            if (cmb->itemText(i).startsWith(letra)) {
                cmb->setCurrentIndex(i);
                return;
            }
    }

    // Runs a command; `dirigir` plays the user on the edition window. How many
    // times it was shown.
    int executar(const QString &comando, const std::function<void(FrmMensagens_edicao &)> &dirigir)
    {
        int exibicoes = 0;
        // For the duration of this call, each window the command would show modally goes to this
        // lambda instead. The lambda counts it, shows it, lets dirigir act, and cancels it if
        // dirigir left it open, so the command returns. A count of 0 means the command stopped
        // before showing the edition window.
        ExibidorModalTemporario exibidor([&](QWidget *w) {
            auto *ed = qobject_cast<FrmMensagens_edicao *>(w);
            EXPECT_NE(ed, nullptr);
            ++exibicoes;
            if (ed) {
                ed->show();
                dirigir(*ed);
                if (!ed->fechada())
                    ed->CmdCancel_Click();
            }
            return 0;
        });
        registro.executarComando(comando);
        // Runs pending events so that work queued by the command after the modal returns is done
        // before the caller checks.
        QCoreApplication::processEvents();
        return exibicoes;
    }

    // Runs the search and checks only rows whose text starts with JUROS, unchecking the rest. The
    // edition commands then act on that row. "JUROS NOVOS" also matches, which the last case
    // relies on.
    void marcarJuros()
    {
        FrmMensagens_relaciona *l = relacao();
        l->CmdPesquisa_Click();
        for (int i = 0; i < l->lvwRelaciona->quantidade(); ++i)
            l->lvwRelaciona->definirMarcado(i, l->lvwRelaciona->texto(i).startsWith(QLatin1String("JUROS")));
    }

    // Reads model 1's title straight from the table rather than through a screen.
    QString tituloNoBanco()
    {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT Titulo_mensagem FROM TBMENS_FRENTE WHERE Cod_mensagem = 1")).toString();
    }
};

// Each case locks the database, triggers one entry point, checks the failure box, then usually
// unlocks and repeats the action. The cases run in order over shared table data. "Salvar da
// alteração" renames model 1, and "Excluir da edição" then expects that new title to be still
// stored after its failed delete.
TEST_F(FalhasModelo, CadaEntradaMostraAFalhaEATelaSegue)
{
    struct Caso {
        const char *nome;
        std::function<void()> rodar;
    };
    const QString pesquisa = QStringLiteral("Erro ao pesquisar.");
    const Caso casos[] = {
        {"pesquisa da lista",
         [&] {
             FrmMensagens_relaciona *l = relacao();
             l->show();
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             QTest::mouseClick(l->CmdPesquisa, Qt::LeftButton);
             esperarFalha(pesquisa);
             // Releasing the lock, the same click must now list the one seeded row.
             b.reset();
             QTest::mouseClick(l->CmdPesquisa, Qt::LeftButton);
             EXPECT_EQ(l->lvwRelaciona->quantidade(), 1);
         }},
        {"local da lista",
         [&] {
             FrmMensagens_relaciona *l = relacao();
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             escolher(l->CmbLocal, QStringLiteral("Frente"));
             esperarFalha(pesquisa);
             b.reset();
             escolher(l->CmbLocal, QStringLiteral("Todos"));
             EXPECT_EQ(l->lvwRelaciona->quantidade(), 1);
         }},
        {"local da inclusão",
         [&] {
             // The screen reads the line sizes of a place when it is chosen. With the lock that
             // read fails and the screen stays open; unlocked, choosing "V" fills the line-width
             // label.
             FrmMensagens_inclusao tela;
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             escolher(tela.CmbLocal, QStringLiteral("F"));
             esperarFalha(QStringLiteral("Erro ao ler o tamanho das linhas do local de impressão."));
             EXPECT_FALSE(tela.fechada());
             b.reset();
             escolher(tela.CmbLocal, QStringLiteral("V"));
             EXPECT_FALSE(tela.controles.LbltamanhoLinha->text().isEmpty());
         }},
        {"Salvar da inclusão",
         [&] {
             FrmMensagens_inclusao tela;
             tela.TxtTitulo->setText(QStringLiteral("PRAZO"));
             escolher(tela.CmbLocal, QStringLiteral("F"));
             tela.txtMsg->definirTexto(QStringLiteral("Pague em dia."));
             // The fields are filled before locking, so only the save meets the lock.
             auto b = bloquear(Bloqueio::Escrita);
             responderFalhas();
             QTest::mouseClick(tela.CmdConf, Qt::LeftButton);
             esperarFalha(QStringLiteral("Erro ao incluir a mensagem."));
             EXPECT_FALSE(tela.fechada());
             // The typed message survives the failed save, so the user can try again.
             EXPECT_EQ(tela.txtMsg->texto(), QStringLiteral("Pague em dia."));
             b.reset();
             // Lets the success box pass without a queued answer. It is turned off right after, so
             // it applies only to this click.
             amb.roteiro().aceitarAvisos(true);
             QTest::mouseClick(tela.CmdConf, Qt::LeftButton);
             amb.roteiro().aceitarAvisos(false);
             EXPECT_TRUE(tela.fechada());
             // Removes the row added by the retry, leaving only model 1 for the later cases.
             gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE WHERE Cod_mensagem <> 1"));
         }},
        {"carga da edição",
         [&] {
             marcarJuros();
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // With reads locked, the consult command fails while loading the model. The window is
             // never shown (count 0) and is not left loaded in the registry.
             EXPECT_EQ(executar(QStringLiteral("MnuConMsg"), [](FrmMensagens_edicao &) {}), 0);
             esperarFalha(QStringLiteral("Erro ao ler a mensagem."));
             QCoreApplication::processEvents();
             EXPECT_FALSE(registro.carregada(QStringLiteral("FrmMensagens_edicao")));
             b.reset();
             EXPECT_EQ(executar(QStringLiteral("MnuAltMsg"),
                                [](FrmMensagens_edicao &ed) {
                                    EXPECT_TRUE(ed.cmdOk->isVisible());
                                    EXPECT_EQ(ed.TxtTitulo->text(), QStringLiteral("JUROS"));
                                }),
                       1);
         }},
        {"Salvar da alteração",
         [&] {
             marcarJuros();
             // The lock is taken inside dirigir, after the window has loaded the model, so only
             // the save meets it.
             executar(QStringLiteral("MnuAltMsg"), [&](FrmMensagens_edicao &ed) {
                 ed.TxtTitulo->setText(QStringLiteral("JUROS NOVOS"));
                 auto b = bloquear(Bloqueio::Escrita);
                 responderFalhas();
                 QTest::mouseClick(ed.cmdOk, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao alterar a mensagem."));
                 EXPECT_FALSE(ed.fechada());
                 b.reset();
                 amb.roteiro().aceitarAvisos(true);
                 QTest::mouseClick(ed.cmdOk, Qt::LeftButton);
                 amb.roteiro().aceitarAvisos(false);
                 EXPECT_TRUE(ed.fechada());
             });
             EXPECT_EQ(tituloNoBanco(), QStringLiteral("JUROS NOVOS"));
         }},
        {"Excluir da edição",
         [&] {
             marcarJuros();
             // This case has no retry. The lock ends when dirigir returns, executar then cancels
             // the still-open window, and the row keeps the title the previous case saved.
             executar(QStringLiteral("MnuExcMsg"), [&](FrmMensagens_edicao &ed) {
                 auto b = bloquear(Bloqueio::Escrita);
                 responderFalhas();
                 QTest::mouseClick(ed.cmdOk, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao excluir a mensagem."));
                 EXPECT_FALSE(ed.fechada());
             });
             EXPECT_EQ(tituloNoBanco(), QStringLiteral("JUROS NOVOS"));
         }},
    };
    // Before each case the box record is emptied. After it, leftover answers are dropped, every
    // registered screen is destroyed, and no transaction may stay open, so only table contents
    // carry over to the next case.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        caso.rodar();
        amb.roteiro().descartarRespostas();
        registro.destruirTodas();
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

// "Voltar" is no cancel button here either: Escape keeps the typed text.
TEST_F(FalhasModelo, EscapeNaoFechaAJanela)
{
    FrmMensagens_inclusao tela;
    tela.show();
    tela.TxtTitulo->setText(QStringLiteral("PRAZO"));
    // Escape goes to the focused title field. The checks require that neither the field nor the
    // window reacts by closing or clearing.
    QTest::keyClick(tela.TxtTitulo, Qt::Key_Escape);
    EXPECT_FALSE(tela.fechada());
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(tela.TxtTitulo->text(), QStringLiteral("PRAZO"));
}

} // namespace
} // namespace fx::teste
