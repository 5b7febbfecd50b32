// Deleting several ticked titles from the title list ("Excluir" of the main
// window's title pop-up), with rows that others changed meanwhile.

#include "tests/titles/list/apoio.h"

#include "titles/list/exclusao.h"
#include "titles/list/frmtitulos_relaciona.h"

#include <QLabel>

namespace fx::teste::lista {
namespace {

using fx::plataforma::Resposta;
using fx::titles::lista::FrmTitulos_relaciona;

class ExclusaoVarios : public AmbienteLista {
protected:
    void SetUp() override
    {
        AmbienteLista::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        // Recent due dates: no clean-up offer.
        for (qint64 c = 1; c <= 5; ++c)
            inserirTitulo({.cod = c, .nosso = QStringLiteral("0000000%1").arg(c), .vencimento = QStringLiteral("20/04/2024")});
        lista = registro->obter<FrmTitulos_relaciona>(FrmTitulos_relaciona::Nome);
        ASSERT_TRUE(lista);
        ASSERT_EQ(lista->lvwRelaciona->quantidade(), 5);
        // Rows come by nosso número, highest first: row i holds title 5 - i.
        for (int i = 0; i < 5; ++i)
            lista->lvwRelaciona->definirMarcado(i, i != 4); // titles 5, 4, 3, 2 ticked; 1 not
    }

    FrmTitulos_relaciona *lista = nullptr;
};

TEST_F(ExclusaoVarios, SoOsIntocadosSaemNumaTransacaoEOsOutrosSaoInformadosDepois)
{
    // Meanwhile: title 4 changed, title 3 deleted, title 2 sent to the bank.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ult_atualizacao = '14/03/2024 18:00:00' WHERE Cod_Titulo = 4"));
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 3"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 7 WHERE Cod_Titulo = 2"));

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));

    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma exclusão dos Títulos selecionados ?"),
                                     QStringLiteral("Os Títulos excluídos não poderão ser recuperados. Confirma ?"),
                                     QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida"
                                                    "\n\n00000004-37\n00000003-37\n00000002-37")}));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    // Only title 5 went, with its instructions and messages.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("Cod_Titulo = 5")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO"), QStringLiteral("Cod_Titulo = 5")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM"), QStringLiteral("Cod_Titulo = 5")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("Cod_Titulo IN (1, 2, 4)")), 3);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO"), QStringLiteral("Cod_Titulo IN (1, 2, 3, 4)")), 8);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM"), QStringLiteral("Cod_Titulo IN (1, 2, 3, 4)")), 8);
    // The list was searched again: the sent title is no longer in it.
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foram encontrados 2 Títulos no valor total de 200,00"));
}

TEST_F(ExclusaoVarios, UmaFalhaNoUltimoDesfazTudo)
{
    falharAoExcluir(QStringLiteral("TBTITULO_MENSAGEM"), 2);
    const auto antes = retrato();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    EXPECT_EQ(retrato(), antes);
    ASSERT_EQ(textos().size(), 3);
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("Erro ao excluir os Títulos."))) << textos().last().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Critico);
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 5);
}

TEST_F(ExclusaoVarios, NaoNaSegundaPerguntaNadaSai)
{
    const auto antes = retrato();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Nao);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(textos().size(), 2);
}

TEST_F(ExclusaoVarios, TodosIntocadosSaemComAMensagemDeSucesso)
{
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    EXPECT_EQ(textos().last(), QStringLiteral("Títulos excluídos com sucesso"));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título no valor de 100,00"));
}

TEST_F(ExclusaoVarios, UmaLinhaVaiParaAConsultaQueAindaNaoExiste)
{
    for (int i = 0; i < 5; ++i)
        lista->lvwRelaciona->definirMarcado(i, i == 2);
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuConsTit")));
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("A consulta de Títulos não está disponível nesta versão."),
                                     QStringLiteral("A consulta de Títulos não está disponível nesta versão.")}));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 5);

    // Once a folder hosts the consultation, the command hands it the row's title.
    QVariantList recebido;
    registro->registrarProcedimento(QStringLiteral("BprExplodeTitulo_Consulta_exclui"), [&](const QVariantList &a) {
        recebido = a;
        return QVariant();
    });
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    EXPECT_EQ(recebido, (QVariantList{QStringLiteral("3"), QStringLiteral("E")}));
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuConsTit")));
    EXPECT_EQ(recebido, (QVariantList{QStringLiteral("3"), QStringLiteral("C")}));
}

} // namespace
} // namespace fx::teste::lista
