// Alteration, consultation and deletion of a beneficiary from the list's
// commands, with another workstation changing the row in between.

#include "tests/registers/cedente_apoio.h"

#include "core/dados/concorrencia.h"
#include "core/widgets/validacep.h"
#include "shell/principal.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include <functional>

namespace fx::registers::teste {
namespace {

using plataforma::Icone;
using plataforma::Resposta;

// Every test starts from one beneficiary row named EMPRESA under codigo; the pop-up commands act
// on the list's marked lines.
class EdicaoTeste : public CedenteTeste {
protected:
    void SetUp() override
    {
        CedenteTeste::SetUp();
        codigo = codigoValido(QStringLiteral("00010000123"));
        inserirCedente(codigo, QStringLiteral("EMPRESA"));
    }

    // Runs a command of the pop-up with the dialog driven by `acao`; how many
    // times the dialog was shown.
    int executar(const QString &comando, const std::function<void(FrmCedente_Edicao *)> &acao)
    {
        // Counted inside the callback, so a command that refuses before showing the dialog returns
        // 0.
        int mostrados = 0;
        // While exibidor lives, each modal show runs this lambda with the widget; a widget that is
        // not the edit dialog fails the test and is left alone.
        ExibidorModalTemporario exibidor([&](QWidget *w) {
            ++mostrados;
            auto *f = qobject_cast<FrmCedente_Edicao *>(w);
            EXPECT_NE(f, nullptr);
            if (f) {
                ativar(f);
                acao(f);
                // A dialog that acao left open is closed here, so the command's modal show can
                // end.
                if (f->isVisible())
                    f->close();
            }
            return 0;
        });
        registro.executarComando(comando);
        QCoreApplication::processEvents();
        return mostrados;
    }

    static void mudarCarimboEmOutraEstacao(const QString &caminho)
    {
        // A second connection on the same database file stands for another workstation; it lives
        // only until this helper returns.
        Conexao outra(QStringLiteral("outra_estacao"));
        outra.abrir(caminho);
        // Every row gets a stamp the open dialog did not load; ASSERT here ends only this helper,
        // not the calling test.
        ASSERT_EQ(outra.executar(QStringLiteral("update TBCEDENTE set ult_atualizacao = '01/02/2024 09:30:00'")), 1);
    }

    QString codigo;
};

// Altering stores the typed name in upper case, keeps the city found by CEP, and stamps the row
// with the test's moment.
TEST_F(EdicaoTeste, AlteracaoGravaComCarimboNovoECidadeDaTabelaDeCep)
{
    listaComMarcadas({0});
    int mostrados = executar(QStringLiteral("MnuAltCed"), [&](FrmCedente_Edicao *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Alteração de Beneficiário"));
        EXPECT_FALSE(f->mskCod_cedente->isEnabled());
        EXPECT_EQ(f->mskCod_cedente->ClipText(), codigo);
        // The CEP look-up of the load replaced the stored city.
        EXPECT_EQ(f->txtCidade->text(), QStringLiteral("SAO PAULO"));
        EXPECT_EQ(f->UA->text(), QStringLiteral("01/02/2024 08:00:00"));
        f->txtNome_cedente->selectAll();
        digitar(f->txtNome_cedente, QStringLiteral("nova razao"));
        QTest::mouseClick(f->CmdConf, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(mostrados, 1);
    // Name, city and stamp are joined by bars so the three are checked in one query.
    EXPECT_EQ(valor(QStringLiteral("select Nome_cedente || '|' || Cidade || '|' || ult_atualizacao from TBCEDENTE")),
              QStringLiteral("NOVA RAZAO|SAO PAULO|15/03/2024 10:00:00"));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Beneficiário Alterado com sucesso.")});
    EXPECT_EQ(lista()->lvwRelaciona->texto(0), QStringLiteral("NOVA RAZAO"));
    EXPECT_EQ(lista()->lvwRelaciona->linhaSelecionada(), 0);
}

// A stamp changed after the load makes the save refuse with a warning, keeping the dialog open
// with what was typed.
TEST_F(EdicaoTeste, AlteracaoRecusadaQuandoOutraEstacaoMudouALinha)
{
    listaComMarcadas({0});
    executar(QStringLiteral("MnuAltCed"), [&](FrmCedente_Edicao *f) {
        // Runs after the dialog's load, so the stamp it holds is already stale when Salvar is
        // clicked.
        mudarCarimboEmOutraEstacao(amb.caminhoBanco());
        f->txtNome_cedente->selectAll();
        digitar(f->txtNome_cedente, QStringLiteral("perdida"));
        QTest::mouseClick(f->CmdConf, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->txtNome_cedente->text(), QStringLiteral("PERDIDA"));
    });
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(valor(QStringLiteral("select Nome_cedente from TBCEDENTE")), QStringLiteral("EMPRESA"));
}

// Deletion meets the same stale-stamp refusal, from the same dialog with its button reading
// Excluir.
TEST_F(EdicaoTeste, ExclusaoRecusadaQuandoOutraEstacaoMudouALinha)
{
    listaComMarcadas({0});
    executar(QStringLiteral("MnuExcCed"), [&](FrmCedente_Edicao *f) {
        EXPECT_EQ(f->CmdConf->text(), QStringLiteral("Excluir"));
        mudarCarimboEmOutraEstacao(amb.caminhoBanco());
        QTest::mouseClick(f->CmdConf, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("1"));
}

// A title under the code blocks deletion with a critical box and leaves the dialog open.
TEST_F(EdicaoTeste, ExclusaoComTitulosRecusadaComIconeCritico)
{
    gCnnBanco.executar(QStringLiteral("insert into TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero) values (1, ?, '00000001')"),
                       {codigo});
    // The answer is queued before the command, since the box appears while the dialog is being
    // driven.
    amb.roteiro().responder(Resposta::Ok);
    listaComMarcadas({0});
    executar(QStringLiteral("MnuExcCed"), [&](FrmCedente_Edicao *f) {
        QTest::mouseClick(f->CmdConf, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral("Existem títulos cadastrados com esse Beneficiário. Exclusão não permitida")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("1"));
}

// Deleting while another beneficiary remains keeps the title commands on; deleting the last turns
// them off and unloads the titles screen.
TEST_F(EdicaoTeste, ExcluirUmDeDoisMantemTitulosExcluirOUltimoDesabilitaEFechaATelaDeTitulos)
{
    inserirCedente(codigoValido(QStringLiteral("00010000999")), QStringLiteral("SEGUNDA"));
    FrmPrincipal principal(registro);
    // Turned on by hand so the test can see the last deletion turn them off.
    principal.HabilitaComandosTitulo(true);
    // A legacy row with an empty city can still be deleted.
    gCnnBanco.executar(QStringLiteral("update TBCEDENTE set Cidade = '', cod_inscricao = '1'"));

    // The update reached both rows, so each deletion below runs on an empty city and an
    // inscription of 1.
    listaComMarcadas({0});
    executar(QStringLiteral("MnuExcCed"), [](FrmCedente_Edicao *f) { QTest::mouseClick(f->CmdConf, Qt::LeftButton); });
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("1"));
    EXPECT_TRUE(principal.comandosTituloHabilitados());

    // Loading the titles screen by name lets the last deletion be seen to unload it.
    registro.obter(QStringLiteral("FrmTitulos_relaciona"));
    lista()->lvwRelaciona->definirMarcado(0, true);
    executar(QStringLiteral("MnuExcCed"), [](FrmCedente_Edicao *f) { QTest::mouseClick(f->CmdConf, Qt::LeftButton); });
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("0"));
    EXPECT_FALSE(principal.comandosTituloHabilitados());
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmTitulos_relaciona")));
    EXPECT_EQ(amb.roteiro().textos(), (QStringList{QStringLiteral("Beneficiário Excluído com sucesso."),
                                                   QStringLiteral("Beneficiário Excluído com sucesso.")}));
    EXPECT_EQ(lista()->lvwRelaciona->quantidade(), 0);
    EXPECT_EQ(lista()->LblRegs->text(), QStringLiteral("Nenhum Beneficiário foi encontrado"));
}

// With Cep 99999999 the load warns that the place is not served before the dialog appears;
// consultation then writes nothing.
TEST_F(EdicaoTeste, ConsultaNaoGravaEEscondeOBotaoPracaNaoAtendidaAvisaAntesDeMostrar)
{
    gCnnBanco.executar(QStringLiteral("update TBCEDENTE set Cep = '99999999'"));
    listaComMarcadas({0});
    int avisosAntes = -1;
    executar(QStringLiteral("MnuConsCed"), [&](FrmCedente_Edicao *f) {
        // Read inside the callback, so it counts only the boxes shown before the dialog appeared.
        avisosAntes = int(amb.roteiro().textos().size());
        EXPECT_FALSE(f->CmdConf->isVisible());
        EXPECT_FALSE(f->txtNome_cedente->isEnabled());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Consulta de Beneficiário"));
        // Called directly since the button is hidden; in consultation it closes the dialog without
        // writing.
        f->CmdConf_Click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(avisosAntes, 1);
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral("Praça não atendida por agências Quorvela ou Bancos Correspondentes.\n\n"
                                         "Para atualizar a tabela de CEP consulte o Manual do Usuário, item "
                                         "Atualização CEP.")});
    EXPECT_EQ(valor(QStringLiteral("select ult_atualizacao from TBCEDENTE")), QStringLiteral("01/02/2024 08:00:00"));
}

// A row another workstation deleted before the command means no dialog, only a critical box.
TEST_F(EdicaoTeste, LinhaExcluidaAntesDeAbrirNaoMostraODialogo)
{
    listaComMarcadas({0});
    {
        // Kept in its own block so this connection is gone before the command reads the row.
        Conexao outra(QStringLiteral("outra_estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("delete from TBCEDENTE"));
    }
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_EQ(executar(QStringLiteral("MnuAltCed"), [](FrmCedente_Edicao *) {}), 0);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Registro excluído por outro usuário")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
}

// Switching to CPF empties the inscription and sets its length to 11 digits; leaving without
// saving keeps the stored CNPJ.
TEST_F(EdicaoTeste, TrocarOTipoNaAlteracaoEsvaziaAInscricao)
{
    listaComMarcadas({0});
    executar(QStringLiteral("MnuAltCed"), [&](FrmCedente_Edicao *f) {
        EXPECT_EQ(f->mskcod_inscricao->ClipText(), CnpjValido);
        QTest::mouseClick(f->OptCPF, Qt::LeftButton);
        EXPECT_TRUE(f->mskcod_inscricao->ClipText().trimmed().isEmpty());
        EXPECT_EQ(f->digitosInscricao(), 11);
        // Set to true so the check after the command shows that leaving the dialog cleared it.
        gbCedenteIncluido = true;
        QTest::mouseClick(f->CMDSAIR, Qt::LeftButton);
    });
    EXPECT_FALSE(gbCedenteIncluido);
    EXPECT_EQ(valor(QStringLiteral("select cod_inscricao from TBCEDENTE")), CnpjValido);
}

// One case: the command's name, the list lines to mark, and the one message expected.
struct CasoMarcadas {
    const char *comando;
    QList<int> marcadas;
    QString mensagem;
};

// Each command refuses without showing its dialog unless exactly one line is marked, naming its
// action in the message.
TEST_F(EdicaoTeste, ComandosPedemExatamenteUmaLinhaMarcada)
{
    inserirCedente(codigoValido(QStringLiteral("00010000999")), QStringLiteral("SEGUNDA"));
    const CasoMarcadas casos[] = {
        {"MnuAltCed", {}, QStringLiteral("Marque um Beneficiário na lista para efetuar a alteração")},
        {"MnuAltCed", {0, 1}, QStringLiteral("Marque somente um Beneficiário na lista para efetuar a alteração")},
        {"MnuConsCed", {}, QStringLiteral("Marque um Beneficiário na lista para efetuar a consulta")},
        {"MnuConsCed", {0, 1}, QStringLiteral("Marque somente um Beneficiário na lista para efetuar a consulta")},
        {"MnuExcCed", {}, QStringLiteral("Marque um Beneficiário na lista para efetuar a exclusão")},
        {"MnuExcCed", {0, 1}, QStringLiteral("Marque somente um Beneficiário na lista para efetuar a exclusão")},
    };
    for (const CasoMarcadas &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        amb.roteiro().limpar();
        listaComMarcadas(c.marcadas);
        EXPECT_EQ(executar(QString::fromLatin1(c.comando), [](FrmCedente_Edicao *) {}), 0);
        EXPECT_EQ(amb.roteiro().textos(), QStringList{c.mensagem});
    }
}

} // namespace
} // namespace fx::registers::teste
