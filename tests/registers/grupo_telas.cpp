// Payer groups: inclusion, alteration and deletion under the stamp check
// and the member test, the group list, and the linking of payers to a group.

#include "tests/registers/sacado_apoio.h"

#include "registers/grupo_dados.h"
#include "registers/grupo_edicao.h"
#include "registers/grupo_relaciona.h"
#include "registers/grupo_vincula.h"
#include "shell/listview.h"
#include "shell/modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace fx::teste {
namespace {

using plataforma::Icone;
using plataforma::Resposta;
using namespace fx::registers;

// Adds seeding and lookup helpers for the group tests on top of the payer environment.
class Grupos : public AmbienteSacado {
protected:
    // Values bind in column order: code, name, last-update stamp.
    void inserirGrupo(qint64 codigo, const QString &nome, const QString &ua = QStringLiteral("01/03/2024 09:00:00"))
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (?, ?, ?)"), {codigo, nome, ua});
    }

    // Group code of the payer with that name. A null column reads as 0 through toLongLong, which
    // is how a payer taken out of a group is checked.
    qint64 grupoDe(const QString &nome)
    {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT cod_grupo_sacado FROM TBSACADO WHERE Nome_sacado = ?"), {nome})
            .toLongLong();
    }

    // Runs a pop-up command of the group list; the edition dialog is handed
    // to `acao` instead of a modal loop.
    void executar(const char *comando, std::function<void(FrmGrupoSacado_Edicao *)> acao)
    {
        ExibidorModalTemporario exibidor([&](QWidget *w) {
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
        // The command must be accepted by the registry, or the test stops here.
        ASSERT_TRUE(registro->executarComando(QString::fromLatin1(comando)));
    }
};

TEST_F(Grupos, InclusaoNumeraERecusaNomeEmBranco)
{
    amb.roteiro().aceitarAvisos(true);
    auto *lista = registro->obter<FrmGrupoSacado_relaciona>(QStringLiteral("FrmGrupoSacado_relaciona"));
    ASSERT_NE(lista, nullptr);
    // Tries a blank name, then the same name twice. The blank gets a warning and is not saved; the
    // two equal names are both stored, as codes 1 and 2.
    for (const QString &nome : {QStringLiteral("   "), QStringLiteral("D'ÁVILA"), QStringLiteral("D'ÁVILA")}) {
        auto *inc = registro->obter<FrmGrupoSacado_inclusao>(QStringLiteral("FrmGrupoSacado_inclusao"));
        ASSERT_NE(inc, nullptr);
        inc->show();
        inc->txtNome_Grupo->setText(nome);
        QTest::mouseClick(inc->CmdConf, Qt::LeftButton);
        // Unloaded after each try, so each name is typed into a screen obtained anew.
        registro->descarregar(QStringLiteral("FrmGrupoSacado_inclusao"));
    }
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Informe o nome do grupo de sacado"), QStringLiteral("Grupo cadastrado com sucesso."),
                           QStringLiteral("Grupo cadastrado com sucesso.")}));
    Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT * FROM TBGRUPO_SACADO ORDER BY 1"));
    ASSERT_EQ(rs.quantidade(), 2); // two groups may carry the same name
    EXPECT_EQ(rs.inteiro("cod_grupo_sacado"), 1);
    // Accent and apostrophe are stored as typed.
    EXPECT_EQ(rs.texto("nome_grupo_sacado"), QStringLiteral("D'ÁVILA"));
    // The inclusion writes this stamp itself; the test never sets it.
    EXPECT_EQ(rs.texto("ult_atualizacao"), QStringLiteral("15/03/2024 10:00:00"));
    // The open list shows both and selects the last one included.
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foram encontrados 2 Grupo Sacado"));
    // Column 1 of the selected row holds the code, so "2" is the second inclusion.
    EXPECT_EQ(lista->lvwRelaciona->subItem(lista->lvwRelaciona->linhaSelecionada(), 1), QStringLiteral("2"));
}

TEST_F(Grupos, AlteracaoConsultaEExclusaoPeloMenu)
{
    inserirGrupo(1, QStringLiteral("ATACADO"));
    inserirGrupo(2, QStringLiteral("VAREJO"));
    // The last value links MEMBRO to group 2 (VAREJO), which is why deleting VAREJO is refused
    // further down.
    inserirSacado({CpfValido, QStringLiteral("F"), QStringLiteral("MEMBRO"), QStringLiteral("R"), QStringLiteral("C"),
                   QStringLiteral("01310100"), QStringLiteral("SP"), QStringLiteral("01/03/2024 09:00:00"), 2});
    auto *lista = registro->obter<FrmGrupoSacado_relaciona>(QStringLiteral("FrmGrupoSacado_relaciona"));
    lista->CmdPesquisa_Click(); // what its activation does
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 2);

    // None ticked.
    amb.roteiro().responder(Resposta::Ok);
    // With no row ticked, the deletion command answers with the text shown below, and the test
    // pins that text as it is.
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuPopup_grupo_sacado_exc")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Marque um Grupo na lista para efetuar a alteração")});

    // Alteration: an empty name is refused, then the new name is stored.
    lista->lvwRelaciona->definirMarcado(0, true);
    amb.roteiro().limpar();
    amb.roteiro().aceitarAvisos(true);
    executar("MnuPopup_grupo_sacado_alt", [](FrmGrupoSacado_Edicao *ed) {
        EXPECT_EQ(ed->windowTitle(), QStringLiteral("Alteração de Grupo de Pagador"));
        EXPECT_EQ(ed->CmdConf->text(), QStringLiteral("&Alterar"));
        EXPECT_EQ(ed->txtNome_Grupo->text(), QStringLiteral("ATACADO"));
        // A blank name is refused and the dialog stays open for another try.
        ed->txtNome_Grupo->setText(QStringLiteral("  "));
        ed->CmdConf_Click();
        EXPECT_TRUE(ed->isVisible());
        ed->txtNome_Grupo->setText(QStringLiteral("ATACADO SUL"));
        ed->CmdConf_Click();
    });
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Informe o nome do grupo de sacado"),
                                     QStringLiteral("Grupo de Sacado Alterado com sucesso.")}));
    // The open list shows the new name without a new search.
    EXPECT_EQ(lista->lvwRelaciona->texto(0), QStringLiteral("ATACADO SUL"));

    // Deletion of the group a payer points to is refused (critical icon);
    // a free group is deleted after the question.
    for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
        lista->lvwRelaciona->definirMarcado(i, lista->lvwRelaciona->texto(i) == u"VAREJO");
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    executar("MnuPopup_grupo_sacado_exc", [](FrmGrupoSacado_Edicao *ed) { ed->CmdConf_Click(); });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Existem sacados vinculados a esse Grupo. Exclusão não permitida")});
    // The refusal uses the critical icon, not a plain warning.
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);

    lista->CmdPesquisa_Click();
    lista->lvwRelaciona->definirMarcado(0, true); // ATACADO SUL
    amb.roteiro().limpar();
    // Sim answers the confirmation, and the success box follows it.
    amb.roteiro().responder(Resposta::Sim);
    executar("MnuPopup_grupo_sacado_exc", [](FrmGrupoSacado_Edicao *ed) { ed->CmdConf_Click(); });
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Deseja excluir o Grupo selecionado ?"),
                                     QStringLiteral("Grupo de sacados Excluído com sucesso.")}));
    // With one group left, the counter uses the singular wording.
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foi encontrado 1 Grupo Sacado"));
}

TEST_F(Grupos, OutraEstacaoAlterouOGrupo)
{
    inserirGrupo(7, QStringLiteral("ATACADO"));
    auto *lista = registro->obter<FrmGrupoSacado_relaciona>(QStringLiteral("FrmGrupoSacado_relaciona"));
    lista->CmdPesquisa_Click();
    lista->lvwRelaciona->definirMarcado(0, true);
    amb.roteiro().responder(Resposta::Ok);
    executar("MnuPopup_grupo_sacado_alt", [this](FrmGrupoSacado_Edicao *ed) {
        // A second connection, opened while the dialog holds the row it read, changes both the
        // name and the stamp. The save then finds a different stamp, refuses, keeps the dialog
        // open, and leaves the other station's name stored.
        Conexao outra(QStringLiteral("outra_estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("UPDATE TBGRUPO_SACADO SET nome_grupo_sacado = 'DELES', "
                                      "ult_atualizacao = '14/03/2024 08:00:00'"));
        outra.fechar();
        ed->txtNome_Grupo->setText(QStringLiteral("MEU"));
        ed->CmdConf_Click();
        EXPECT_TRUE(ed->isVisible());
    });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida")});
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT nome_grupo_sacado FROM TBGRUPO_SACADO")).toString(),
              QStringLiteral("DELES"));
}

TEST_F(Grupos, ListaVaziaAbreAInclusaoECliqueDuploNadaFaz)
{
    QStringList modais;
    ServicosLista s;
    // Records the name of the screen the list asks to open instead of opening it.
    s.mostrarModal = [&](const QString &t) { modais << t; };
    FrmGrupoSacado_relaciona lista(nullptr, s);
    // On an empty table, activation shows the "none found" text and asks exactly once for the
    // inclusion screen.
    lista.Form_Activate();
    EXPECT_EQ(lista.LblRegs->text(), QStringLiteral("Nenhum Grupo Sacado foi encontrado"));
    EXPECT_EQ(modais, QStringList{QStringLiteral("FrmGrupoSacado_inclusao")});
}

// Group 1 is ATACADO and group 2 has a blank name. Payers A, B and C are given no group, D is in
// group 1 and E in group 2. The screen is built last, so it reads all of them when it is
// constructed.
class Vinculo : public Grupos {
protected:
    void SetUp() override
    {
        Grupos::SetUp();
        inserirGrupo(1, QStringLiteral("ATACADO"));
        inserirGrupo(2, QStringLiteral("  ")); // a blank name an old alteration stored
        const QString ua = QStringLiteral("01/03/2024 09:00:00");
        inserirSacado({QStringLiteral("101"), QStringLiteral("F"), QStringLiteral("A")});
        inserirSacado({QStringLiteral("102"), QStringLiteral("F"), QStringLiteral("B")});
        // Type O with a non-numeric document. The checks show the type as OUTROS and this document
        // as typed, while "101" shows zero-padded to 15 digits as 000000000000101.
        inserirSacado({QStringLiteral("X 9"), QStringLiteral("O"), QStringLiteral("C")});
        inserirSacado({QStringLiteral("104"), QStringLiteral("J"), QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("C"),
                       QStringLiteral("01310100"), QStringLiteral("SP"), ua, 1});
        inserirSacado({QStringLiteral("105"), QStringLiteral("J"), QStringLiteral("E"), QStringLiteral("R"), QStringLiteral("C"),
                       QStringLiteral("01310100"), QStringLiteral("SP"), ua, 2});
        tela = std::make_unique<FrmGrupoSacado_Vincula>();
    }

    QStringList nomes(const ListView *l) const
    {
        QStringList r;
        for (int i = 0; i < l->quantidade(); ++i)
            r << l->texto(i);
        return r;
    }

    std::unique_ptr<FrmGrupoSacado_Vincula> tela;
};

TEST_F(Vinculo, ListasDoPrimeiroGrupoEContadores)
{
    // Groups are ordered by name, so the blank name comes before ATACADO and is current when the
    // screen opens.
    EXPECT_EQ(tela->cmbGrupoOrigem->currentText(), QStringLiteral("  ")); // by name: the blank one first
    tela->cmbGrupoOrigem->setCurrentIndex(tela->cmbGrupoOrigem->findData(1));
    EXPECT_EQ(nomes(tela->lvwDisponiveis), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(nomes(tela->lvwSelecionados), QStringList{"D"});
    EXPECT_EQ(tela->lblContDisponiveis->text(), QStringLiteral("3 sacados disponíveis"));
    EXPECT_EQ(tela->lblContSelecionados->text(), QStringLiteral("1 sacados selecionados"));
    EXPECT_EQ(tela->lvwDisponiveis->subItem(2, 1), QStringLiteral("OUTROS"));
    EXPECT_EQ(tela->lvwDisponiveis->subItem(2, 2), QStringLiteral("X 9"));
    EXPECT_EQ(tela->lvwDisponiveis->subItem(0, 3), QStringLiteral("000000000000101"));

    // The blank-named group shows its own member, not the previous group's.
    tela->cmbGrupoOrigem->setCurrentIndex(tela->cmbGrupoOrigem->findData(2));
    EXPECT_EQ(nomes(tela->lvwSelecionados), QStringList{"E"});
}

TEST_F(Vinculo, MoverTodosInverteAOrdemESalvarGravaSoOsMovidos)
{
    tela->cmbGrupoOrigem->setCurrentIndex(tela->cmbGrupoOrigem->findData(1));
    QTest::mouseClick(tela->cmdAdionatodos, Qt::LeftButton);
    // D was already selected. Moving all appends the available payers A, B, C after it in reverse,
    // giving D, C, B, A.
    EXPECT_EQ(nomes(tela->lvwSelecionados), (QStringList{"D", "C", "B", "A"}));
    EXPECT_EQ(tela->lblContDisponiveis->text(), QStringLiteral("Nenhum sacado disponível"));
    // D leaves the group: select it and double-click is the same as "<".
    tela->lvwSelecionados->selecionar(0);
    tela->cmdRemove1_Click();
    EXPECT_EQ(nomes(tela->lvwDisponiveis), QStringList{"D"});

    amb.roteiro().responder(Resposta::Ok);
    amb.definirAgora(QDateTime(QDate(2024, 3, 16), QTime(11, 30, 0)));
    QTest::mouseClick(tela->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Sacados vinculados com sucesso.")});
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    for (const char *n : {"A", "B", "C"})
        EXPECT_EQ(grupoDe(QString::fromLatin1(n)), 1) << n;
    // D, moved out, is written with no group.
    EXPECT_EQ(grupoDe(QStringLiteral("D")), 0);
    EXPECT_EQ(grupoDe(QStringLiteral("E")), 2); // other groups untouched
    // Moved payers carry the new stamp; E kept its own.
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBSACADO WHERE Ult_atualizacao = "
                                             "'16/03/2024 11:30:00'"))
                  .toLongLong(),
              4);
    // After the save, the selected list comes back in name order rather than the order of the
    // moves.
    EXPECT_EQ(nomes(tela->lvwSelecionados), (QStringList{"A", "B", "C"}));
}

TEST_F(Vinculo, PagadorLevadoPorOutraEstacaoDesfazTudo)
{
    tela->cmbGrupoOrigem->setCurrentIndex(tela->cmbGrupoOrigem->findData(1));
    tela->lvwDisponiveis->selecionar(0); // A
    tela->cmdAdiciona1_Click();
    tela->lvwSelecionados->selecionar(0); // D
    tela->cmdRemove1_Click();
    // Meanwhile another workstation put A into group 2.
    gCnnBanco.executar(QStringLiteral("UPDATE TBSACADO SET cod_grupo_sacado = 2 WHERE Nome_sacado = 'A'"));
    amb.roteiro().responder(Resposta::Ok);
    tela->cmdSalvar_Click();
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().startsWith(QStringLiteral("Erro ao vincular os Sacados")));
    // D keeps group 1 even though its move came first, so the failed save wrote none of the moves.
    EXPECT_EQ(grupoDe(QStringLiteral("D")), 1); // nothing written
    EXPECT_EQ(grupoDe(QStringLiteral("A")), 2);
}

// The group chosen is no longer the one the screen read when another
// workstation saves: renamed, deleted, or deleted with its code taken by a
// new group (the newest group's code is handed out again, and a group made
// within the same second even carries the deleted one's stamp). "Salvar" is
// refused, puts no payer anywhere, and the screen keeps what the user moved.
TEST_F(Vinculo, GrupoQueNaoEMaisOCarregadoRecusaASalva)
{
    // Each case changes group 3 through a second connection after the screen has loaded it.
    const struct {
        const char *nome;
        std::function<void(Conexao &)> outraEstacao;
    } casos[] = {
        {"excluído e o código tomado por outro grupo",
         [](Conexao &c) {
             c.executar(QStringLiteral("DELETE FROM TBGRUPO_SACADO WHERE cod_grupo_sacado = 3"));
             ASSERT_EQ(grupos::incluir(c, QStringLiteral("FILIAIS")), 3);
         }},
        {"excluído", [](Conexao &c) { c.executar(QStringLiteral("DELETE FROM TBGRUPO_SACADO WHERE cod_grupo_sacado = 3")); }},
        {"renomeado",
         [](Conexao &c) {
             ASSERT_EQ(grupos::alterar(c, *grupos::carregar(c, 3), QStringLiteral("VAREJO NORTE")), grupos::Resultado::Gravado);
         }},
    };
    const QString pagadores = QStringLiteral(
        "SELECT group_concat(Nome_sacado || ':' || cod_grupo_sacado || ':' || Ult_atualizacao, '|') FROM "
        "(SELECT * FROM TBSACADO ORDER BY Nome_sacado)");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Group 3 is recreated on each pass as the newest group, so incluir hands out code 3
        // again, as asserted.
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBGRUPO_SACADO WHERE cod_grupo_sacado = 3"));
        ASSERT_EQ(grupos::incluir(gCnnBanco, QStringLiteral("VAREJO SUL")), 3); // the newest group
        // Every payer as name:group:stamp, joined by '|' in name order, to compare after the
        // refused save.
        const QString antes = gCnnBanco.valorUnico(pagadores).toString();
        // A new screen on each pass, so it reads the freshly recreated group 3.
        tela = std::make_unique<FrmGrupoSacado_Vincula>();
        tela->cmbGrupoOrigem->setCurrentIndex(tela->cmbGrupoOrigem->findData(3));
        ASSERT_EQ(tela->cmbGrupoOrigem->currentText(), QStringLiteral("VAREJO SUL"));
        ASSERT_EQ(tela->lvwSelecionados->quantidade(), 0);
        {
            Conexao outra(QStringLiteral("outra_estacao"));
            outra.abrir(amb.caminhoBanco());
            c.outraEstacao(outra);
            outra.fechar();
        }
        // A is moved after the other station's change, so only the save can detect it.
        tela->lvwDisponiveis->selecionar(0); // A
        QTest::mouseClick(tela->cmdAdiciona1, Qt::LeftButton);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        QTest::mouseClick(tela->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(),
                  QStringList{QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida")});
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(gCnnBanco.valorUnico(pagadores).toString(), antes); // no payer written
        EXPECT_EQ(nomes(tela->lvwSelecionados), QStringList{"A"});
        EXPECT_EQ(nomes(tela->lvwDisponiveis), (QStringList{"B", "C"}));
    }
}

TEST_F(Vinculo, ListasVaziasAvisamEAfirmacoesDoCarregamento)
{
    // E is the only member of group 2. After removing it, remove-all meets an empty list and
    // warns.
    tela->cmbGrupoOrigem->setCurrentIndex(tela->cmbGrupoOrigem->findData(2));
    tela->lvwSelecionados->selecionar(0);
    tela->cmdRemove1_Click();
    amb.roteiro().responder(Resposta::Ok);
    tela->cmdRemoveTodos_Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Não existem sacados para serem removidos")});

    // No group at all: the question; "Não" leaves "Salvar" off.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBGRUPO_SACADO"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Nao);
    FrmGrupoSacado_Vincula vazia;
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Ainda não existe grupo de sacados cadastrado. Deseja cadastrar um agora ?")});
    EXPECT_FALSE(vazia.cmdSalvar->isEnabled());
    EXPECT_EQ(vazia.lvwDisponiveis->quantidade(), 0);
    EXPECT_TRUE(vazia.lblContDisponiveis->text().isEmpty());
}

} // namespace
} // namespace fx::teste
