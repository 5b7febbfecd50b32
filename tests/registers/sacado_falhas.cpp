// Every entry point of the payer screens and of the payer picker that reaches
// the database, run while another workstation holds the database: each tells
// the user in its box, leaves its screen where the user can go on, and works
// again once the database is free. With the payer inclusion's own defects:
// an insert that writes no row, "Voltar" after an invalid inscription.

#include "tests/registers/sacado_apoio.h"

#include "core/widgets/campos.h"
#include "maskfield/maskfield.h"
#include "registers/sacado_edicao.h"
#include "registers/sacado_inclusao.h"
#include "registers/sacado_relaciona.h"
#include "registers/sacado_selecao.h"
#include "shell/listview.h"
#include "shell/modal.h"
#include "tests/registers/falhas_apoio.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace fx::teste {
namespace {

using plataforma::Icone;
using plataforma::Resposta;
using registers::FrmSacado_Edicao;
using registers::FrmSacado_inclusao;
using registers::FrmSacado_relaciona;
using registers::FrmSacado_Selecao;

// SetUp adds two payers, ALFA LTDA as type J and BETO SOUZA as type F. Every count of 2 checked
// below rests on these two rows.
class FalhasSacado : public ComFalhasNoBanco<AmbienteSacado> {
protected:
    void SetUp() override
    {
        AmbienteSacado::SetUp();
        amb.roteiro().aceitarAvisos(true);
        inserirSacado({CnpjValido, QStringLiteral("J"), QStringLiteral("ALFA LTDA")});
        inserirSacado({CpfValido, QStringLiteral("F"), QStringLiteral("BETO SOUZA")});
    }

    FrmSacado_relaciona *lista()
    {
        // The list is taken through the registry. While the database is held it comes back null,
        // which "abertura da lista" checks on the registry directly rather than through this
        // helper.
        auto *l = registro->obter<FrmSacado_relaciona>(QStringLiteral("FrmSacado_relaciona"));
        EXPECT_NE(l, nullptr);
        return l;
    }

    // The list searched afresh with the rows of those names ticked.
    FrmSacado_relaciona *marcar(const QStringList &nomes)
    {
        FrmSacado_relaciona *l = lista();
        // The search runs first so the rows show the database as it is now, for example "ALFA SA"
        // after the rename case. Every row is then set: ticked when its name is listed, unticked
        // otherwise, so no earlier tick remains.
        l->CmdPesquisa_Click();
        for (int i = 0; i < l->lvwRelaciona->quantidade(); ++i)
            l->lvwRelaciona->definirMarcado(i, nomes.contains(l->lvwRelaciona->texto(i)));
        return l;
    }

    FrmSacado_inclusao *inclusao()
    {
        auto *f = registro->obter<FrmSacado_inclusao>(QStringLiteral("FrmSacado_inclusao"));
        // The dialog is activated before it is returned, so the keys sent by digitar reach a
        // window that can hold the focus.
        EXPECT_TRUE(ativar(*f));
        return f;
    }

    static void digitar(QWidget *campo, const QString &texto)
    {
        // The focus is set first so the keys arrive as a user's would. The cases rely on the
        // inscription moving on at its last digit and running its check as it loses the focus.
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }

    void preencher(FrmSacado_inclusao *f, const QString &cnpj = CnpjValido2)
    {
        // The fields are typed key by key rather than set, so the typing rules apply. "gama" is
        // kept as "GAMA", which "Salvar da inclusão" reads back from the database.
        digitar(f->mskInscricao, cnpj);
        digitar(f->txtNome, QStringLiteral("gama"));
        digitar(f->txtEndereco, QStringLiteral("rua g"));
        digitar(f->mskCEP, QStringLiteral("01310100"));
    }

    // Runs a pop-up command with the edition dialog driven by `acao`; how
    // many times the dialog was shown.
    int executar(const char *comando, const std::function<void(FrmSacado_Edicao *)> &acao)
    {
        // Counts the calls of the modal hook. A result of 0 means the command never showed the
        // dialog, as when loading the payer fails.
        int mostrados = 0;
        // While this temporary hook exists, showing a modal calls the lambda instead. It activates
        // the dialog, runs acao, and closes the dialog if acao left it open, so that the command's
        // call returns.
        ExibidorModalTemporario exibidor([&](QWidget *w) {
            ++mostrados;
            auto *ed = qobject_cast<FrmSacado_Edicao *>(w);
            EXPECT_NE(ed, nullptr);
            if (ed) {
                EXPECT_TRUE(ativar(*ed));
                acao(ed);
                if (ed->isVisible())
                    ed->close();
            }
            return 0;
        });
        registro->executarComando(QString::fromLatin1(comando));
        // Pending events are handled before the count is returned, so that work the command
        // posted, such as closing or unloading, has run.
        QCoreApplication::processEvents();
        return mostrados;
    }

    QString nomeNoBanco(const QString &inscricao)
    {
        // Reads the stored name straight from TBSACADO by inscription, past the screens, so the
        // checks see what was really written.
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT Nome_sacado FROM TBSACADO WHERE Cod_inscricao_sacado = ?"), {inscricao})
            .toString();
    }
};

// Each case runs in the loop below, but all of them share one database. "Salvar da alteração"
// renames ALFA LTDA to ALFA SA, and "exclusão de vários" then ticks "ALFA SA". The order of the
// cases therefore matters.
TEST_F(FalhasSacado, CadaEntradaMostraAFalhaEATelaSegue)
{
    struct Caso {
        const char *nome;
        std::function<void()> rodar; // locks, acts, checks the screen, frees, acts again
    };
    // The search case and the group-filter case both expect this same box text.
    const QString pesquisa = QStringLiteral("Erro ao pesquisar.");
    const Caso casos[] = {
        {"pesquisa da lista",
         [&] {
             FrmSacado_relaciona *l = lista();
             ASSERT_TRUE(ativar(*l));
             // Under Bloqueio::Tudo even the search fails. The write cases use Bloqueio::Escrita
             // instead, under which the edition dialog still loads and only the save reports the
             // failure.
             auto b = bloquear(Bloqueio::Tudo);
             // Called before the action, as in every case, so the failure box raised during the
             // action is answered and the action returns.
             responderFalhas();
             QTest::mouseClick(l->CmdPesquisa, Qt::LeftButton);
             esperarFalha(pesquisa);
             // Resetting the handle frees the database. The same button is then pressed again to
             // show that the screen still works.
             b.reset();
             QTest::mouseClick(l->CmdPesquisa, Qt::LeftButton);
             EXPECT_EQ(l->lvwRelaciona->quantidade(), 2);
         }},
        {"filtro de grupo da lista",
         [&] {
             FrmSacado_relaciona *l = lista();
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // Changing the group index runs the search by itself. Index 1 fails under the hold;
             // going back to index 0 once the database is free lists both payers again.
             l->cmbGrupo->setCurrentIndex(1);
             esperarFalha(pesquisa);
             b.reset();
             l->cmbGrupo->setCurrentIndex(0);
             EXPECT_EQ(l->lvwRelaciona->quantidade(), 2);
         }},
        {"abertura da lista",
         [&] {
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // While the database is held the registry gives no list at all and does not keep it
             // loaded. A later lista() therefore builds it from scratch.
             EXPECT_EQ(registro->obter(QStringLiteral("FrmSacado_relaciona")), nullptr);
             esperarFalha(QStringLiteral("Erro ao abrir a lista de Pagadores/Sacadores."));
             EXPECT_FALSE(registro->carregada(QStringLiteral("FrmSacado_relaciona")));
             b.reset();
             EXPECT_EQ(lista()->lvwRelaciona->quantidade(), 2);
         }},
        {"inscrição ao sair do campo",
         [&] {
             FrmSacado_inclusao *f = inclusao();
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // The 14th digit takes the focus on: the duplicate test cannot
             // run, and the inscription is not taken.
             digitar(f->mskInscricao, CnpjValido2);
             esperarFalha(QStringLiteral("Erro ao consultar o Pagador/Sacador."));
             // The failed look-up keeps the focus in the field, so the inscription is not taken.
             EXPECT_TRUE(f->mskInscricao->hasFocus());
             b.reset();
             // With the database free, Tab runs the leaving check again. It now passes and lets
             // the focus go on to the name.
             QTest::keyClick(f->mskInscricao, Qt::Key_Tab);
             EXPECT_TRUE(f->txtNome->hasFocus());
             f->close();
         }},
        {"Salvar da inclusão",
         [&] {
             // QPointer becomes null if the dialog is deleted, so the check below tells a closed
             // and deleted dialog from one that stayed open.
             QPointer<FrmSacado_inclusao> f = inclusao();
             preencher(f);
             // Only writes are held, so the save's duplicate look-up can still read. The failure
             // reported is therefore the insert's.
             auto b = bloquear(Bloqueio::Escrita);
             responderFalhas();
             QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
             esperarFalha(QStringLiteral("Erro ao incluir o Pagador/Sacador."));
             ASSERT_FALSE(f.isNull());
             EXPECT_TRUE(f->isVisible());
             b.reset();
             QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
             EXPECT_EQ(nomeNoBanco(CnpjValido2), QStringLiteral("GAMA"));
             // The new row is removed so that later cases still count two payers.
             gCnnBanco.executar(QStringLiteral("DELETE FROM TBSACADO WHERE Cod_inscricao_sacado = ?"), {CnpjValido2});
         }},
        {"carga da edição",
         [&] {
             marcar({QStringLiteral("ALFA LTDA")});
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // With loading blocked, the consultation never shows its dialog, so the hook runs 0
             // times.
             EXPECT_EQ(executar("MnuConsSac", [](FrmSacado_Edicao *) {}), 0);
             esperarFalha(QStringLiteral("Erro ao ler o Pagador/Sacador."));
             // Events are handled first so the failed load has finished before the check that the
             // dialog is not kept loaded.
             QCoreApplication::processEvents();
             EXPECT_FALSE(registro->carregada(QStringLiteral("FrmSacado_Edicao")));
             b.reset();
             // A fresh dialog: the consultation's hidden button is back.
             EXPECT_EQ(executar("MnuAltSac",
                                [](FrmSacado_Edicao *ed) {
                                    EXPECT_TRUE(ed->cmdSalvar->isVisible());
                                    EXPECT_EQ(ed->txtNome->text(), QStringLiteral("ALFA LTDA"));
                                }),
                       1);
         }},
        {"Salvar da alteração",
         [&] {
             marcar({QStringLiteral("ALFA LTDA")});
             // The hold is taken inside the hook, after the dialog has loaded ALFA LTDA, so only
             // its save meets the failure.
             executar("MnuAltSac", [&](FrmSacado_Edicao *ed) {
                 ed->txtNome->setText(QStringLiteral("ALFA SA"));
                 auto b = bloquear(Bloqueio::Escrita);
                 responderFalhas();
                 QTest::mouseClick(ed->cmdSalvar, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao alterar o Pagador/Sacador."));
                 EXPECT_TRUE(ed->isVisible());
                 // The typed name survives the failed save, so the user can save again without
                 // retyping it.
                 EXPECT_EQ(ed->txtNome->text(), QStringLiteral("ALFA SA"));
                 b.reset();
                 QTest::mouseClick(ed->cmdSalvar, Qt::LeftButton);
                 // The second save, with the database free, closes the dialog by itself.
                 EXPECT_FALSE(ed->isVisible());
             });
             EXPECT_EQ(nomeNoBanco(CnpjValido), QStringLiteral("ALFA SA"));
             amb.roteiro().limpar();
         }},
        {"Excluir da edição",
         [&] {
             marcar({QStringLiteral("BETO SOUZA")});
             // With a single payer ticked, the delete runs from the edition dialog's cmdSalvar.
             // The failed delete leaves the dialog open, and executar closes it afterwards.
             executar("MnuExcSac", [&](FrmSacado_Edicao *ed) {
                 auto b = bloquear(Bloqueio::Escrita);
                 responderFalhas();
                 QTest::mouseClick(ed->cmdSalvar, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao excluir o Pagador/Sacador."));
                 EXPECT_TRUE(ed->isVisible());
             });
             // Both payers remain, because the failed delete removed nothing.
             EXPECT_EQ(contarSacados(), 2);
         }},
        {"exclusão de vários",
         [&] {
             // "ALFA SA" is the name left by the alteration case. With two rows ticked, the delete
             // runs from the list and not from a dialog.
             FrmSacado_relaciona *l = marcar({QStringLiteral("ALFA SA"), QStringLiteral("BETO SOUZA")});
             auto b = bloquear(Bloqueio::Escrita);
             // The confirmation is answered Sim, so the delete is attempted and its failure box
             // follows.
             amb.roteiro().responder(Resposta::Sim);
             responderFalhas();
             registro->executarComando(QStringLiteral("MnuExcSac"));
             ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
             amb.roteiro().descartarRespostas();
             // Exactly two boxes are shown: the confirmation and the failure.
             EXPECT_EQ(amb.roteiro().mostradas().size(), 2);
             // The failure box joins its own text and the lock's text with a blank line between
             // them.
             EXPECT_EQ(amb.roteiro().ultima().texto,
                       QStringLiteral("Erro ao excluir os Pagadores/Sacadores.\n\n") + BancoBloqueado::TextoBloqueio);
             EXPECT_EQ(contarSacados(), 2);
             // The ticks stay, so the user can try again on the same selection.
             EXPECT_EQ(l->lvwRelaciona->quantidadeMarcada(), 2);
         }},
        {"carga do seletor",
         [&] {
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // The picker is not built while its rows cannot be read, so the registry returns
             // null.
             EXPECT_EQ(registro->obter(QStringLiteral("FrmSacado_Selecao")), nullptr);
             esperarFalha(QStringLiteral("Erro ao ler os Pagadores/Sacadores."));
             b.reset();
             auto *s = registro->obter<FrmSacado_Selecao>(QStringLiteral("FrmSacado_Selecao"));
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(s->lvwRelaciona->quantidade(), 2);
         }},
        {"Ok do seletor",
         [&] {
             // Built on the stack rather than through the registry, and given the tag PAGADOR
             // before activation. It is destroyed when the case's lambda returns.
             FrmSacado_Selecao s;
             s.setTag(QStringLiteral("PAGADOR"));
             ASSERT_TRUE(ativar(s));
             // Row 0 is selected so Ok has a payer to read, which the held database then refuses.
             s.lvwRelaciona->selecionar(0);
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             QTest::mouseClick(s.cmdOkSelSacado, Qt::LeftButton);
             esperarFalha(QStringLiteral("Erro ao ler o Pagador/Sacador."));
             EXPECT_TRUE(s.isVisible());
         }},
    };
    // Each case starts with an empty roteiro. Afterwards its unused answers are dropped and every
    // screen is destroyed, so the next case opens its own. No transaction may stay open after any
    // of the failures.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        caso.rodar();
        amb.roteiro().descartarRespostas();
        registro->destruirTodas();
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

// An INSERT that the database takes without writing a row: the user is told
// and keeps the data, to save again; the dialog never closes silently.
TEST_F(FalhasSacado, InclusaoQueNaoGravaLinhaAvisaEMantemOsDados)
{
    QPointer<FrmSacado_inclusao> f = inclusao();
    preencher(f);
    // While ignora lives, inserts into TBSACADO are accepted but write no row; reset() ends this.
    auto ignora = ignorarInsercoes(QStringLiteral("TBSACADO"));
    amb.roteiro().limpar();
    // Ok is queued to answer the failure box, so the save returns.
    amb.roteiro().responder(Resposta::Ok);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral("Erro ao incluir o Pagador/Sacador.\n\nNenhuma linha foi incluída.")});
    // The box uses the critical icon, unlike the success box.
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtNome->text(), QStringLiteral("GAMA"));
    // The data stays as typed, with the name upper-cased and the inscription's digits unchanged,
    // so a second save needs no retyping.
    EXPECT_EQ(f->mskInscricao->ClipText(), CnpjValido2);

    ignora.reset();
    amb.roteiro().limpar();
    // The same dialog, saved again, now writes the row.
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Pagador/Sacador cadastrado com sucesso.")});
    EXPECT_EQ(nomeNoBanco(CnpjValido2), QStringLiteral("GAMA"));
}

// "Voltar" causes no check, but the inscription's own check runs as the
// field loses the focus: after its message the focus stays in the field and
// the dialog stays open. An empty field lets the user leave.
TEST_F(FalhasSacado, VoltarDepoisDeInscricaoInvalidaFicaNoCampo)
{
    QPointer<FrmSacado_inclusao> f = inclusao();
    // Fourteen digits that the dialog refuses as a CNPJ.
    const QString invalido = QStringLiteral("11222333000199");
    // Ok is queued to answer the CNPJ box raised while typing.
    amb.roteiro().responder(Resposta::Ok);
    digitar(f->mskInscricao, invalido); // the 14th digit tries to move on: refused
    ASSERT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("CNPJ Inválido")});
    ASSERT_TRUE(f->mskInscricao->hasFocus());

    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    // The click takes the focus from the field, which runs its check. After the box, the dialog
    // stays open.
    QTest::mouseClick(f->CmdCancel, Qt::LeftButton);
    // Posted events are processed so the check and any closing have run before the assertions.
    QCoreApplication::processEvents();
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("CNPJ Inválido")});
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->mskInscricao->hasFocus());
    EXPECT_EQ(f->mskInscricao->ClipText(), invalido);

    // Its access key is held back the same way.
    f->CmdCancel->setText(QStringLiteral("&Voltar"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    // Alt+V, sent while the invalid inscription has the focus, triggers the button through the
    // access key that "&Voltar" gives it.
    QTest::keyClick(f->mskInscricao, Qt::Key_V, Qt::AltModifier);
    // The wait lets the shortcut, and the box it raises, be processed.
    QTest::qWait(300);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("CNPJ Inválido")});
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());

    // Emptied, the field lets the dialog go.
    amb.roteiro().limpar();
    // Cleared with setClipText; an empty field raises no box as the focus leaves, which the last
    // check expects.
    f->mskInscricao->setClipText(QString());
    QTest::mouseClick(f->CmdCancel, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The dialog counts as closed whether it was deleted or only hidden.
    EXPECT_TRUE(f.isNull() || !f->isVisible());
    EXPECT_TRUE(amb.roteiro().textos().isEmpty());
}

TEST_F(FalhasSacado, EscapeNaoFechaADialogo)
{
    QPointer<FrmSacado_inclusao> f = inclusao();
    digitar(f->txtNome, QStringLiteral("digitado"));
    // Escape is pressed in the name after text was typed there; the dialog stays open and keeps
    // the text, upper-cased.
    QTest::keyClick(f->txtNome, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtNome->text(), QStringLiteral("DIGITADO"));
}

} // namespace
} // namespace fx::teste
