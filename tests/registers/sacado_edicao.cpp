// Payer alteration, consultation and deletion through the main window's
// pop-up commands, with the stamp check against another workstation, and
// the deletion of several payers at once.

#include "tests/registers/sacado_apoio.h"

#include "maskfield/maskfield.h"
#include "registers/sacado_edicao.h"
#include "registers/sacado_popup.h"
#include "registers/sacado_relaciona.h"
#include "shell/modal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace fx::teste {
namespace {

using plataforma::Icone;
using plataforma::Resposta;
using registers::FrmSacado_Edicao;
using registers::FrmSacado_relaciona;

// Each test starts with three payers (CNPJ, CPF and "outros") and the payer list screen taken from
// the registry, which must already show all three.
class EdicaoSacado : public AmbienteSacado {
protected:
    void SetUp() override
    {
        AmbienteSacado::SetUp();
        inserirSacado({QStringLiteral("191"), QStringLiteral("J"), QStringLiteral("ALFA LTDA")});
        // The CPF payer carries a lowercase UF and group 5, so the alteration test can check that
        // the UF is upper-cased and the group is kept.
        inserirSacado({CpfValido, QStringLiteral("F"), QStringLiteral("BETO SOUZA"), QStringLiteral("RUA C"),
                       QStringLiteral("CAMPINAS"), QStringLiteral("01310100"), QStringLiteral("sp"),
                       QStringLiteral("01/03/2024 09:00:00"), 5});
        inserirSacado({QStringLiteral("RG 12.345"), QStringLiteral("O"), QStringLiteral("CARLA OUTROS")});
        lista = registro->obter<FrmSacado_relaciona>(QStringLiteral("FrmSacado_relaciona"));
        ASSERT_NE(lista, nullptr);
        ASSERT_EQ(lista->lvwRelaciona->quantidade(), 3);
    }

    // A linear search on row text that returns -1 when no row matches the name.
    int linhaDe(const QString &nome) const
    {
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            if (lista->lvwRelaciona->texto(i) == nome)
                return i;
        return -1;
    }

    // The commands act on checked rows, so marking is how a test selects payers.
    void marcar(const QStringList &nomes)
    {
        for (const QString &n : nomes)
            lista->lvwRelaciona->definirMarcado(linhaDe(n), true);
    }

    // Runs a pop-up command; the edition dialog, if it opens, is handed to
    // `acao` instead of a modal loop.
    void executar(const char *comando, std::function<void(FrmSacado_Edicao *)> acao = {})
    {
        // Records whether a dialog was shown at all. After the command returns it is copied to
        // `abriu`, so tests can tell a refusal from an opening.
        bool aberto = false;
        // While this object lives, a modal display goes to the lambda instead of a loop. The
        // dialog is shown so that visibility checks mean something, and it is closed if still open
        // so the next command starts without it. The lambda reports 0 as the dialog result.
        ExibidorModalTemporario exibidor([&](QWidget *w) {
            aberto = true;
            auto *ed = qobject_cast<FrmSacado_Edicao *>(w);
            EXPECT_NE(ed, nullptr);
            if (ed && acao) {
                ed->show();
                acao(ed);
            }
            if (ed && ed->isVisible())
                ed->close();
            return 0;
        });
        // The command name must be known to the registry and run.
        ASSERT_TRUE(registro->executarComando(QString::fromLatin1(comando)));
        abriu = aberto;
    }

    Registros linha(const QString &nome)
    {
        // Rows are looked up by name because the tests change names and check the new one.
        return gCnnBanco.consultar(QStringLiteral("SELECT * FROM TBSACADO WHERE Nome_sacado = ?"), {nome});
    }

    // Another workstation writing the same database file.
    void alterarPorOutraEstacao(const QString &sql, const QVariantList &valores)
    {
        // A separate connection on the same file, closed at the end, so its write is finished
        // before the screen goes on.
        Conexao outra(QStringLiteral("outra_estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(sql, valores);
        outra.fechar();
    }

    // `lista` is owned by the registry and is destroyed with it in TearDown.
    FrmSacado_relaciona *lista = nullptr;
    bool abriu = false;
};

TEST_F(EdicaoSacado, AlteracaoGravaEMantemOGrupoDoPagador)
{
    marcar({QStringLiteral("BETO SOUZA")});
    // Notices are accepted without a queued answer, so the success message is simply recorded.
    amb.roteiro().aceitarAvisos(true);
    executar("MnuAltSac", [](FrmSacado_Edicao *ed) {
        EXPECT_EQ(ed->windowTitle(), QStringLiteral("Alteração de Pagador/Sacador"));
        EXPECT_TRUE(ed->OptCPF->isChecked());
        // The CPF mask formats the stored digits. The inscription and the type options are locked
        // in an alteration because they form the key.
        EXPECT_EQ(ed->mskInscricao->Text(), QStringLiteral("529982247-25"));
        EXPECT_FALSE(ed->mskInscricao->isEnabled());
        EXPECT_FALSE(ed->OptCNPJ->isEnabled());
        // The CEP look-up replaced the stored city; the stored UF is shown
        // upper-cased.
        EXPECT_EQ(ed->txtCidade->text(), QStringLiteral("SAO PAULO"));
        EXPECT_EQ(ed->cmbUF->currentText(), QStringLiteral("SP"));
        // The loaded stamp shown here is the one the save compares against the stored stamp.
        EXPECT_EQ(ed->UA->text(), QStringLiteral("01/03/2024 09:00:00"));
        ed->txtNome->setText(QStringLiteral("BETO SOUZA FILHO"));
        QTest::mouseClick(ed->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_TRUE(abriu);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Pagador/Sacador Alterado com sucesso.")});
    Registros rs = linha(QStringLiteral("BETO SOUZA FILHO"));
    ASSERT_EQ(rs.quantidade(), 1);
    EXPECT_EQ(rs.texto("Cidade_sacado"), QStringLiteral("SAO PAULO"));
    EXPECT_EQ(rs.texto("UF_sacado"), QStringLiteral("SP"));
    // The save writes a new stamp from the clock, replacing the loaded one.
    EXPECT_EQ(rs.texto("Ult_atualizacao"), QStringLiteral("15/03/2024 10:00:00"));
    EXPECT_EQ(rs.inteiro("cod_grupo_sacado"), 5); // the link made by the group screen stays
    // The list searched again and selected the payer.
    const int sel = lista->lvwRelaciona->linhaSelecionada();
    ASSERT_GE(sel, 0);
    EXPECT_EQ(lista->lvwRelaciona->texto(sel), QStringLiteral("BETO SOUZA FILHO"));
}

TEST_F(EdicaoSacado, OutraEstacaoAlterouORegistro)
{
    // Both alteration and deletion refuse to write when the stamp changed after loading, and only
    // the closing word of the message differs.
    struct Caso {
        const char *comando;
        QString mensagem;
    };
    for (const Caso &c : {Caso{"MnuAltSac", QStringLiteral("Registro alterado ou excluído por outro usuário. "
                                                           "Alteração não permitida")},
                          Caso{"MnuExcSac", QStringLiteral("Registro alterado ou excluído por outro usuário. "
                                                           "Exclusão não permitida")}}) {
        SCOPED_TRACE(c.comando);
        // Searching again shows the restored row and clears the previous marks before marking
        // anew.
        lista->CmdPesquisa_Click();
        marcar({QStringLiteral("ALFA LTDA")});
        amb.roteiro().limpar();
        // The queued Ok answers the refusal notice.
        amb.roteiro().responder(Resposta::Ok);
        bool ficouAberto = false;
        executar(c.comando, [&](FrmSacado_Edicao *ed) {
            // Loaded; now another workstation saves the same payer.
            alterarPorOutraEstacao(QStringLiteral("UPDATE TBSACADO SET Nome_sacado = 'ALFA OUTRA', "
                                                  "Ult_atualizacao = '14/03/2024 08:00:00' WHERE Cod_inscricao_sacado = '191'"),
                                   {});
            ed->txtNome->setText(QStringLiteral("ALFA MINHA"));
            // The stamp no longer matches, so a notice appears, the dialog stays open and nothing
            // is written.
            ed->cmdSalvar_Click();
            ficouAberto = ed->isVisible();
        });
        EXPECT_EQ(textos(), QStringList{c.mensagem});
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        EXPECT_TRUE(ficouAberto);
        // The other workstation's name is still the stored one, and no row was added or lost.
        EXPECT_EQ(linha(QStringLiteral("ALFA OUTRA")).quantidade(), 1);
        EXPECT_EQ(contarSacados(), 3);
        // Back to how it was for the next case.
        gCnnBanco.executar(QStringLiteral("UPDATE TBSACADO SET Nome_sacado = 'ALFA LTDA', "
                                          "Ult_atualizacao = '01/03/2024 09:00:00' WHERE Cod_inscricao_sacado = '191'"));
    }
}

TEST_F(EdicaoSacado, PagadorExcluidoPorOutraEstacao)
{
    // Before the opening: the dialog is not shown.
    marcar({QStringLiteral("ALFA LTDA")});
    // The deletion happens before the command, so the command finds no row, shows a critical
    // message and never opens the dialog.
    alterarPorOutraEstacao(QStringLiteral("DELETE FROM TBSACADO WHERE Cod_inscricao_sacado = '191'"), {});
    amb.roteiro().responder(Resposta::Ok);
    executar("MnuConsSac");
    EXPECT_FALSE(abriu);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro excluído por outro usuário")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);

    // While the alteration is open: "Erro ao Alter.", the list refreshed.
    lista->CmdPesquisa_Click();
    marcar({QStringLiteral("BETO SOUZA")});
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    executar("MnuAltSac", [&](FrmSacado_Edicao *ed) {
        // This removes the only F row, the payer that is open.
        alterarPorOutraEstacao(QStringLiteral("DELETE FROM TBSACADO WHERE Tipo_inscricao_sacado = 'F'"), {});
        ed->cmdSalvar_Click();
        // After this failure the dialog closes rather than staying open as it does on a changed
        // stamp.
        EXPECT_FALSE(ed->isVisible());
    });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Erro ao Alter.")});
    // ALFA was deleted earlier and BETO now, so the refreshed list keeps one row.
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 1);
}

TEST_F(EdicaoSacado, ExclusaoSemPerguntaEConsultaSoMostra)
{
    marcar({QStringLiteral("CARLA OUTROS")});
    amb.roteiro().responder(Resposta::Ok);
    // Consultation only shows the record: no message, no save button, disabled fields.
    executar("MnuConsSac", [](FrmSacado_Edicao *ed) {
        EXPECT_EQ(ed->windowTitle(), QStringLiteral("Consulta Pagador/Sacador"));
        EXPECT_TRUE(ed->OptOutros->isChecked());
        // The "outros" type has no mask, so the text appears as stored.
        EXPECT_EQ(ed->mskInscricao->Mask(), QString());
        EXPECT_EQ(ed->mskInscricao->Text(), QStringLiteral("RG 12.345"));
        EXPECT_FALSE(ed->cmdSalvar->isVisible());
        EXPECT_FALSE(ed->txtNome->isEnabled());
    });
    EXPECT_TRUE(textos().isEmpty());

    // A deletion does not re-check the loaded fields: a stored payer with an
    // empty city is deleted all the same.
    gCnnBanco.executar(QStringLiteral("UPDATE TBSACADO SET Cidade_sacado = '', CEP_sacado = '' "
                                      "WHERE Tipo_inscricao_sacado = 'O'"));
    // In a deletion the save button becomes the delete button, and a single payer is deleted
    // without a question.
    executar("MnuExcSac", [](FrmSacado_Edicao *ed) {
        EXPECT_EQ(ed->cmdSalvar->text(), QStringLiteral("&Excluir"));
        ed->cmdSalvar_Click();
    });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Pagador/Sacador Excluído com sucesso.")});
    // The count falls from three to two, and the list follows.
    EXPECT_EQ(contarSacados(), 2);
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 2);
}

// Each case is refused before any dialog opens. Alteration and consultation need exactly one mark,
// while deletion refuses only zero because it accepts several.
TEST_F(EdicaoSacado, MensagensSemOuComVariasLinhasMarcadas)
{
    struct Caso {
        const char *comando;
        int marcadas;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"MnuAltSac", 0, QStringLiteral("Marque um Pagador/Sacador na lista para efetuar a alteração.")},
        {"MnuAltSac", 2, QStringLiteral("Marque somente um Pagador/Sacador na lista para efetuar a alteração.")},
        {"MnuConsSac", 0, QStringLiteral("Marque um Pagador/Sacador na lista para efetuar a consulta.")},
        {"MnuConsSac", 2, QStringLiteral("Marque somente um Pagador/Sacador na lista para efetuar a consulta.")},
        {"MnuExcSac", 0, QStringLiteral("Marque um Pagador/Sacador na lista para efetuar a exclusão.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.comando) + " " + std::to_string(c.marcadas));
        lista->CmdPesquisa_Click();
        // Marks the first `marcadas` rows of the fresh list.
        for (int i = 0; i < c.marcadas; ++i)
            lista->lvwRelaciona->definirMarcado(i, true);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        executar(c.comando);
        EXPECT_FALSE(abriu);
        EXPECT_EQ(textos(), QStringList{c.mensagem});
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Faturix"));
    }
}

// Deleting several payers asks one yes/no question that defaults to No, and deletes either every
// marked payer or none.
TEST_F(EdicaoSacado, VariosPagadoresNumaSoConfirmacaoETransacao)
{
    marcar({QStringLiteral("ALFA LTDA"), QStringLiteral("CARLA OUTROS")});

    // "Não": nothing.
    amb.roteiro().responder(Resposta::Nao);
    executar("MnuExcSac");
    EXPECT_FALSE(abriu);
    // After "Não" only the question was shown, with no further message.
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    const plataforma::Caixa pergunta = amb.roteiro().ultima();
    EXPECT_EQ(pergunta.texto, QStringLiteral("Confirma exclusão dos Pagadores/Sacadores selecionados ?"));
    EXPECT_EQ(pergunta.botoes, plataforma::Botoes::SimNao);
    EXPECT_EQ(pergunta.padrao, Resposta::Nao);
    EXPECT_EQ(contarSacados(), 3);

    // One of them changed by another workstation since it was listed: none
    // is deleted.
    alterarPorOutraEstacao(QStringLiteral("UPDATE TBSACADO SET Ult_atualizacao = '14/03/2024 08:00:00' "
                                          "WHERE Tipo_inscricao_sacado = 'O'"),
                           {});
    amb.roteiro().limpar();
    // The answers are Sim for the question, then Ok for the refusal.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    executar("MnuExcSac");
    // The two texts are the question and the refusal, and the refusal names the changed payer.
    ASSERT_EQ(textos().size(), 2);
    EXPECT_TRUE(
        textos().at(1).startsWith(QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida")));
    EXPECT_TRUE(textos().at(1).contains(QStringLiteral("CARLA OUTROS")));
    EXPECT_EQ(contarSacados(), 3);

    // Listed again (the refresh came with the refusal): both go, and the count is told.
    EXPECT_EQ(lista->lvwRelaciona->quantidadeMarcada(), 0);
    marcar({QStringLiteral("ALFA LTDA"), QStringLiteral("CARLA OUTROS")});
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    executar("MnuExcSac");
    // The success message gives the number of payers deleted, here 2.
    EXPECT_EQ(textos().at(1), QStringLiteral("2 Pagadores/Sacadores excluídos com sucesso."));
    EXPECT_EQ(contarSacados(), 1);
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 1);
    // No transaction may be left open after the batch.
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

} // namespace
} // namespace fx::teste
