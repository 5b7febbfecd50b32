// Every entry point of the payer-group screens that reaches the database, run
// while another workstation holds the database: each tells the user in its
// box, leaves its screen where the user can go on, and works again once the
// database is free.

#include "tests/registers/sacado_apoio.h"

#include "registers/grupo_edicao.h"
#include "registers/grupo_relaciona.h"
#include "registers/grupo_vincula.h"
#include "shell/listview.h"
#include "shell/modal.h"
#include "tests/registers/falhas_apoio.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

namespace fx::teste {
namespace {

using plataforma::Icone;
using plataforma::Resposta;
using namespace fx::registers;

// Each case starts from a single group, code 1 named ATACADO, and a single payer named A; the
// list, linking and final checks expect exactly one row from each.
class FalhasGrupo : public ComFalhasNoBanco<AmbienteSacado> {
protected:
    void SetUp() override
    {
        AmbienteSacado::SetUp();
        amb.roteiro().aceitarAvisos(true);
        // Columns go in table order: code, name, last-update stamp. Code 1 is the group that
        // nomeDoGrupo reads and that the last case expects the payer to end up in.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (1, 'ATACADO', '01/03/2024 09:00:00')"));
        inserirSacado({QStringLiteral("101"), QStringLiteral("F"), QStringLiteral("A")});
    }

    // Opens the group list, fills it through CmdPesquisa_Click and ticks its first row, the only
    // group, which the pop-up commands then act on.
    FrmGrupoSacado_relaciona *listaMarcada()
    {
        auto *l = registro->obter<FrmGrupoSacado_relaciona>(QStringLiteral("FrmGrupoSacado_relaciona"));
        l->CmdPesquisa_Click();
        l->lvwRelaciona->definirMarcado(0, true);
        return l;
    }

    // Runs a pop-up command with the modal display replaced by a callback, and returns how many
    // dialogs the command tried to show. A load that fails before the edition dialog appears gives
    // 0; an opened dialog gives 1. The dialog is shown, handed to acao, and closed if acao left it
    // open. The callback returns 0 as the modal result.
    int executar(const char *comando, const std::function<void(FrmGrupoSacado_Edicao *)> &acao)
    {
        int mostrados = 0;
        ExibidorModalTemporario exibidor([&](QWidget *w) {
            ++mostrados;
            auto *ed = qobject_cast<FrmGrupoSacado_Edicao *>(w);
            EXPECT_NE(ed, nullptr);
            if (ed) {
                ed->show();
                acao(ed);
                if (ed->isVisible())
                    ed->close();
            }
            return 0;
        });
        registro->executarComando(QString::fromLatin1(comando));
        // Lets queued events run before the count is returned, so work the command posted is
        // finished when the case checks the screens.
        QCoreApplication::processEvents();
        return mostrados;
    }

    // Reads group 1's name straight from the database, so cases check what was stored, not what
    // the screen shows.
    QString nomeDoGrupo()
    {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT nome_grupo_sacado FROM TBGRUPO_SACADO WHERE cod_grupo_sacado = 1"))
            .toString();
    }
};

TEST_F(FalhasGrupo, CadaEntradaMostraAFalhaEATelaSegue)
{
    // The cases run in this order and share one database. "Alterar da edição" renames group 1 to
    // ATACADO SUL, and "Excluir da edição" expects that name to survive its failed delete, so
    // reordering them breaks the checks.
    struct Caso {
        const char *nome;
        std::function<void()> rodar;
    };
    const Caso casos[] = {
        {"pesquisa da lista",
         [&] {
             auto *l = registro->obter<FrmGrupoSacado_relaciona>(QStringLiteral("FrmGrupoSacado_relaciona"));
             ASSERT_TRUE(ativar(*l));
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             QTest::mouseClick(l->CmdPesquisa, Qt::LeftButton);
             esperarFalha(QStringLiteral("Erro ao pesquisar."));
             // Releasing the lock before the retry, which must then list the one group.
             b.reset();
             QTest::mouseClick(l->CmdPesquisa, Qt::LeftButton);
             EXPECT_EQ(l->lvwRelaciona->quantidade(), 1);
         }},
        {"Salvar da inclusão",
         [&] {
             // Guarded pointer so the test can tell whether the failure closed and deleted the
             // inclusion window instead of leaving it open.
             QPointer<FrmGrupoSacado_inclusao> f = registro->obter<FrmGrupoSacado_inclusao>(
                 QStringLiteral("FrmGrupoSacado_inclusao"));
             f->show();
             f->txtNome_Grupo->setText(QStringLiteral("VAREJO"));
             auto b = bloquear(Bloqueio::Escrita);
             responderFalhas();
             QTest::mouseClick(f->CmdConf, Qt::LeftButton);
             esperarFalha(QStringLiteral("Erro ao incluir o Grupo."));
             ASSERT_FALSE(f.isNull());
             EXPECT_TRUE(f->isVisible());
             b.reset();
             QTest::mouseClick(f->CmdConf, Qt::LeftButton);
             // Two rows: ATACADO plus the VAREJO saved by the retry. The next line removes it so
             // later cases see only group 1.
             EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBGRUPO_SACADO")).toInt(), 2);
             gCnnBanco.executar(QStringLiteral("DELETE FROM TBGRUPO_SACADO WHERE cod_grupo_sacado <> 1"));
         }},
        {"carga da edição",
         [&] {
             listaMarcada();
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             EXPECT_EQ(executar("MnuPopup_grupo_sacado_con", [](FrmGrupoSacado_Edicao *) {}), 0);
             esperarFalha(QStringLiteral("Erro ao ler o Grupo."));
             QCoreApplication::processEvents();
             // The failed load leaves no edition screen loaded in the registry.
             EXPECT_FALSE(registro->carregada(QStringLiteral("FrmGrupoSacado_Edicao")));
             b.reset();
             // A fresh dialog: the consultation's disabled button is back.
             EXPECT_EQ(executar("MnuPopup_grupo_sacado_alt",
                                [](FrmGrupoSacado_Edicao *ed) {
                                    EXPECT_TRUE(ed->CmdConf->isEnabled());
                                    EXPECT_EQ(ed->txtNome_Grupo->text(), QStringLiteral("ATACADO"));
                                }),
                       1);
         }},
        {"Alterar da edição",
         [&] {
             listaMarcada();
             // The lock is taken inside the callback, after the dialog has loaded, so only the
             // save meets it.
             executar("MnuPopup_grupo_sacado_alt", [&](FrmGrupoSacado_Edicao *ed) {
                 ed->txtNome_Grupo->setText(QStringLiteral("ATACADO SUL"));
                 auto b = bloquear(Bloqueio::Escrita);
                 responderFalhas();
                 QTest::mouseClick(ed->CmdConf, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao alterar o Grupo."));
                 EXPECT_TRUE(ed->isVisible());
                 b.reset();
                 QTest::mouseClick(ed->CmdConf, Qt::LeftButton);
                 // The retry succeeds and the dialog closes itself.
                 EXPECT_FALSE(ed->isVisible());
             });
             EXPECT_EQ(nomeDoGrupo(), QStringLiteral("ATACADO SUL"));
         }},
        {"Excluir da edição",
         [&] {
             listaMarcada();
             executar("MnuPopup_grupo_sacado_exc", [&](FrmGrupoSacado_Edicao *ed) {
                 auto b = bloquear(Bloqueio::Tudo);
                 responderFalhas();
                 QTest::mouseClick(ed->CmdConf, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao excluir o Grupo."));
                 EXPECT_TRUE(ed->isVisible());
             });
             // No retry here, so the name from the previous case must still be stored.
             EXPECT_EQ(nomeDoGrupo(), QStringLiteral("ATACADO SUL"));
         }},
        {"carga do vínculo",
         [&] {
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // obter returns null when the linking screen cannot read its groups.
             EXPECT_EQ(registro->obter(QStringLiteral("FrmGrupoSacado_Vincula")), nullptr);
             esperarFalha(QStringLiteral("Erro ao ler os Grupos de Sacados."));
             b.reset();
             auto *v = registro->obter<FrmGrupoSacado_Vincula>(QStringLiteral("FrmGrupoSacado_Vincula"));
             ASSERT_NE(v, nullptr);
             EXPECT_EQ(v->lvwDisponiveis->quantidade(), 1);
         }},
        {"escolha do grupo e Salvar do vínculo",
         [&] {
             FrmGrupoSacado_Vincula v;
             {
                 auto b = bloquear(Bloqueio::Tudo);
                 responderFalhas();
                 // Going through -1 makes index 0 a real change even if it is already current,
                 // because QComboBox signals only when the index changes. This makes the screen
                 // read the payers again under the lock.
                 v.cmbGrupoOrigem->setCurrentIndex(-1);
                 v.cmbGrupoOrigem->setCurrentIndex(0);
                 esperarFalha(QStringLiteral("Erro ao ler os Sacados."));
             }
             v.cmbGrupoOrigem->setCurrentIndex(-1);
             v.cmbGrupoOrigem->setCurrentIndex(0);
             ASSERT_EQ(v.lvwDisponiveis->quantidade(), 1);
             v.lvwDisponiveis->selecionar(0);
             QTest::mouseClick(v.cmdAdiciona1, Qt::LeftButton);
             {
                 auto b = bloquear(Bloqueio::Escrita);
                 responderFalhas();
                 QTest::mouseClick(v.cmdSalvar, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao vincular os Sacados."));
                 EXPECT_EQ(v.lvwSelecionados->quantidade(), 1); // the moves wait for the next save
             }
             QTest::mouseClick(v.cmdSalvar, Qt::LeftButton);
             // The retried save put the one payer into group 1.
             EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT cod_grupo_sacado FROM TBSACADO")).toInt(), 1);
         }},
    };
    // Before each case, the boxes are cleared. After it, unused answers are dropped, every screen
    // in the registry is destroyed, and no transaction may be left open. SCOPED_TRACE names the
    // case that failed.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        caso.rodar();
        amb.roteiro().descartarRespostas();
        registro->destruirTodas();
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

} // namespace
} // namespace fx::teste
