// Altering, consulting and deleting a message model through the main
// window's message commands: what reaches the table, the refusals when
// someone else changed the model, and a stored model that no longer fits
// its place.

#include "tests/messages/modelo_apoio.h"

#include "messages/frmmensagens_edicao.h"
#include "messages/telas.h"
#include "platform/plataforma.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace fx::teste {
namespace {

using messages::FrmMensagens_edicao;
using messages::FrmMensagens_relaciona;
using plataforma::Icone;
using plataforma::Resposta;

// Fixture: each test starts with two models that share code 1 in different tables, JUROS on the
// front and the two-line LONGA on the beneficiary, and with the registry's message list loaded and
// already searched, so marcar has rows to tick.
class EdicaoTeste : public ModeloTeste {
protected:
    void SetUp() override
    {
        ModeloTeste::SetUp();
        inserirModelo(QStringLiteral("TBMENS_FRENTE"), 1, QStringLiteral("JUROS"), QStringLiteral("Cobrar juros."));
        inserirModelo(QStringLiteral("TBMENS_CEDENTE"), 1, QStringLiteral("LONGA"),
                      QStringLiteral("Primeira linha\r\nSegunda linha"));
        // A fatal failure here in SetUp stops the test before its body runs, so relacao is never
        // null in the tests.
        relacao = registro.obter<FrmMensagens_relaciona>(QStringLiteral("FrmMensagens_relaciona"));
        ASSERT_NE(relacao, nullptr);
        // The list starts empty; this search fills it with the models inserted just above.
        relacao->CmdPesquisa_Click();
    }

    // Ticks the row of that title.
    void marcar(const QString &titulo)
    {
        // Sets every row's tick, not just the matching one: earlier ticks are cleared. With an
        // empty title, no row of this fixture matches, so every row ends up unticked.
        for (int i = 0; i < relacao->lvwRelaciona->quantidade(); ++i)
            relacao->lvwRelaciona->definirMarcado(i, relacao->lvwRelaciona->texto(i) == titulo);
    }

    // Runs a command; `dirigir` plays the user on the edition window.
    void executar(const QString &comando, std::function<void(FrmMensagens_edicao &)> dirigir)
    {
        // Each window the command shows modally is handed to this lambda, which plays the user and
        // returns 0 as the modal result; exibicoes counts the windows shown.
        ExibidorModalTemporario exibidor([&](QWidget *w) {
            auto *ed = qobject_cast<FrmMensagens_edicao *>(w);
            // EXPECT rather than ASSERT, because an ASSERT cannot return from a lambda that must
            // return int.
            EXPECT_NE(ed, nullptr);
            ++exibicoes;
            if (ed && dirigir)
                dirigir(*ed);
            return 0;
        });
        // A failed ASSERT here returns only from executar; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(registro.executarComando(comando));
    }

    QString descricao(const QString &tabela, qint64 codigo)
    {
        // The table name goes in through arg(), since a table name cannot be a bound parameter;
        // the code is bound.
        return gCnnBanco.valorUnico(QStringLiteral("SELECT Descr_mensagem FROM %1 WHERE Cod_mensagem = ?").arg(tabela), {codigo})
            .toString();
    }

    FrmMensagens_relaciona *relacao = nullptr;
    int exibicoes = 0;
};

// The clock is fixed so the new stamp can be checked exactly: 2024-03-16 08:30:05 is expected back
// as 16/03/2024 08:30:05. The title is saved trimmed and the text with its blanks.
TEST_F(EdicaoTeste, AlteracaoGravaTituloSemBrancosETextoComoEstaComNovoCarimbo)
{
    marcar(QStringLiteral("JUROS"));
    amb.definirAgora(QDateTime(QDate(2024, 3, 16), QTime(8, 30, 5)));
    executar(QStringLiteral("MnuAltMsg"), [&](FrmMensagens_edicao &ed) {
        EXPECT_EQ(ed.windowTitle(), QStringLiteral("Alteração de Mensagem"));
        EXPECT_EQ(ed.cmdOk->text(), QStringLiteral("Salvar"));
        EXPECT_FALSE(ed.CmbLocal->isEnabled());
        EXPECT_EQ(ed.CmbLocal->currentText(), QStringLiteral("F - FRENTE"));
        EXPECT_EQ(ed.TxtTitulo->text(), QStringLiteral("JUROS"));
        EXPECT_EQ(ed.UA->text(), QStringLiteral("01/03/2024 09:00:00"));
        ed.TxtTitulo->setText(QStringLiteral(" JUROS NOVOS "));
        ed.txtMsg->definirTexto(QStringLiteral(" Cobrar juros de mora. "));
        // The answer is queued before the click because the success box consumes it; TearDown
        // fails on any answer left unused.
        amb.roteiro().responder(Resposta::Ok);
        ed.cmdOk_Click();
        EXPECT_TRUE(ed.fechada());
    });
    EXPECT_EQ(exibicoes, 1);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Mensagem Alterada com sucesso.")});
    Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT * FROM TBMENS_FRENTE WHERE Cod_mensagem = 1"));
    EXPECT_EQ(rs.texto(QStringLiteral("Titulo_mensagem")), QStringLiteral("JUROS NOVOS"));
    EXPECT_EQ(rs.texto(QStringLiteral("Descr_mensagem")), QStringLiteral(" Cobrar juros de mora. "))
        << "a alteração guarda o texto com seus brancos";
    EXPECT_EQ(rs.texto(QStringLiteral("ult_atualizacao")), QStringLiteral("16/03/2024 08:30:05"));
    // Row 1, after the beneficiary's LONGA at row 0, shows that the list was searched again after
    // saving.
    EXPECT_EQ(relacao->lvwRelaciona->texto(1), QStringLiteral("JUROS NOVOS")) << "a lista foi atualizada";
}

// LONGA holds two lines, while the beneficiary's place allows one.
TEST_F(EdicaoTeste, ModeloQueNaoCabeMaisNoLocalPodeSerConsultadoEExcluido)
{
    // Consulted: shown whole, without a refusal; only the label says it no
    // longer fits the beneficiary's one line.
    marcar(QStringLiteral("LONGA"));
    executar(QStringLiteral("MnuConMsg"), [&](FrmMensagens_edicao &ed) {
        EXPECT_EQ(ed.windowTitle(), QStringLiteral("Consulta Mensagem"));
        EXPECT_FALSE(ed.cmdOk->isVisibleTo(&ed));
        EXPECT_FALSE(ed.txtMsg->isEnabled());
        EXPECT_EQ(ed.txtMsg->texto(), QStringLiteral("Primeira linha\r\nSegunda linha"));
        EXPECT_TRUE(ed.Lbldesc->font().bold());
        ed.CmdCancel_Click();
    });
    // Consulting shows no box at all, so nothing is recorded.
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();

    // Altered as it is: refused for its lines.
    executar(QStringLiteral("MnuAltMsg"), [&](FrmMensagens_edicao &ed) {
        amb.roteiro().responder(Resposta::Ok);
        ed.cmdOk_Click();
        // On a refusal the window stays open; cancelling closes it so the command can return.
        EXPECT_FALSE(ed.fechada());
        ed.CmdCancel_Click();
    });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 1")});
    EXPECT_FALSE(descricao(QStringLiteral("TBMENS_CEDENTE"), 1).isEmpty());

    // Deleted: the line count plays no part.
    amb.roteiro().limpar();
    executar(QStringLiteral("MnuExcMsg"), [&](FrmMensagens_edicao &ed) {
        EXPECT_EQ(ed.windowTitle(), QStringLiteral("Exclusão de Mensagem"));
        EXPECT_EQ(ed.cmdOk->text(), QStringLiteral("Excluir"));
        amb.roteiro().responder(Resposta::Ok);
        ed.cmdOk_Click();
    });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Mensagem Excluída com sucesso.")});
    EXPECT_FALSE(gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBMENS_CEDENTE")));
    // Only the front's JUROS is left.
    EXPECT_EQ(relacao->lvwRelaciona->quantidade(), 1);
}

TEST_F(EdicaoTeste, ModeloComTituloOuTextoEmBrancoPodeSerExcluidoMasNaoAlterado)
{
    inserirModelo(QStringLiteral("TBMENS_VERSO"), 1, QStringLiteral("   "), QStringLiteral("Texto do verso."));
    inserirModelo(QStringLiteral("TBMENS_VERSO"), 2, QStringLiteral("SEM TEXTO"), QStringLiteral("  "));
    relacao->CmdPesquisa_Click();

    // Altered, each is refused by its check.
    const struct {
        const char *titulo;
        const char *recusa;
    } casos[] = {{"   ", "Informe o Título da Mensagem"}, {"SEM TEXTO", "Informe o texto da mensagem"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.recusa);
        // Cleared on each pass, so textos() holds only this case's refusal.
        amb.roteiro().limpar();
        // The title must match exactly, so the row titled with three blanks is found by those
        // blanks.
        marcar(QString::fromUtf8(c.titulo));
        executar(QStringLiteral("MnuAltMsg"), [&](FrmMensagens_edicao &ed) {
            amb.roteiro().responder(Resposta::Ok);
            ed.cmdOk_Click();
            EXPECT_FALSE(ed.fechada());
            ed.CmdCancel_Click();
        });
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.recusa)});
    }

    // Deleted, both go.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        amb.roteiro().limpar();
        marcar(QString::fromUtf8(c.titulo));
        executar(QStringLiteral("MnuExcMsg"), [&](FrmMensagens_edicao &ed) {
            amb.roteiro().responder(Resposta::Ok);
            ed.cmdOk_Click();
            EXPECT_TRUE(ed.fechada());
        });
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Mensagem Excluída com sucesso.")});
    }
    EXPECT_FALSE(gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBMENS_VERSO")));
}

// Each case changes the row from outside after the edit window has loaded it and before the user
// confirms.
TEST_F(EdicaoTeste, OutroUsuarioAlterouOuExcluiuOModeloDepoisDeCarregado)
{
    struct Caso {
        const char *comando;
        bool excluidoPeloOutro;
        const char *mensagem; // empty: nothing shown
        bool fechaJanela;
    };
    const Caso casos[] = {
        {"MnuAltMsg", false, "Registro alterado ou excluído por outro usuário. Alteração não permitida", false},
        {"MnuExcMsg", false, "Registro alterado ou excluído por outro usuário. Exclusão não permitida", false},
        {"MnuAltMsg", true, "", true},
        {"MnuExcMsg", true, "", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.comando) + (c.excluidoPeloOutro ? " excluído" : " alterado"));
        // Earlier cases delete the row, so each case rebuilds it and searches again to get a fresh
        // list.
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
        inserirModelo(QStringLiteral("TBMENS_FRENTE"), 1, QStringLiteral("JUROS"), QStringLiteral("Cobrar juros."));
        relacao->CmdPesquisa_Click();
        marcar(QStringLiteral("JUROS"));
        amb.roteiro().limpar();
        executar(QString::fromLatin1(c.comando), [&](FrmMensagens_edicao &ed) {
            if (c.excluidoPeloOutro)
                gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE WHERE Cod_mensagem = 1"));
            else
                gCnnBanco.executar(QStringLiteral("UPDATE TBMENS_FRENTE SET Descr_mensagem = 'do outro', "
                                                  "ult_atualizacao = '15/03/2024 09:59:00' WHERE Cod_mensagem = 1"));
            // A response is queued only when a warning is expected; otherwise TearDown would
            // report it unused.
            if (*c.mensagem)
                amb.roteiro().responder(Resposta::Ok);
            ed.cmdOk_Click();
            EXPECT_EQ(ed.fechada(), c.fechaJanela);
            if (!ed.fechada())
                ed.CmdCancel_Click();
        });
        if (*c.mensagem) {
            ASSERT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
            // The outside change survives: the refused command wrote nothing over it.
            EXPECT_EQ(descricao(QStringLiteral("TBMENS_FRENTE"), 1), QStringLiteral("do outro"));
        } else {
            // When the row is already gone, both commands close the window without a message, and
            // the row stays deleted.
            EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
            EXPECT_FALSE(gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBMENS_FRENTE")));
        }
    }
}

TEST_F(EdicaoTeste, SemLinhaMarcadaOsComandosPedemUmaMarcaEModeloSumidoNaoAbreAJanela)
{
    marcar(QString());
    const std::pair<const char *, const char *> casos[] = {
        {"MnuAltMsg", "Marque uma mensagem na lista para efetuar a alteração"},
        {"MnuConMsg", "Marque uma mensagem na lista para efetuar a consulta"},
        {"MnuExcMsg", "Marque uma mensagem na lista para efetuar a exclusão"},
    };
    for (const auto &[comando, mensagem] : casos) {
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        // Nothing is passed to play the user, since no window is expected; exibicoes below
        // confirms that none was shown.
        executar(QString::fromLatin1(comando), {});
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(mensagem)});
    }
    EXPECT_EQ(exibicoes, 0);

    marcar(QStringLiteral("JUROS"));
    // The row stays ticked in the list, but its model is deleted from the table before the consult
    // command runs.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    executar(QStringLiteral("MnuConMsg"), {});
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Excluído por outro usuário")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(exibicoes, 0);
    // The consult finds the model gone before it builds the edit window, so that screen never
    // loads.
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmMensagens_edicao")));
}

} // namespace
} // namespace fx::teste
