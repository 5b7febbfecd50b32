// Deleting several ticked titles from the title list ("Excluir" of the main
// window's title pop-up), with rows that others changed meanwhile.

#include "tests/titles/list/apoio.h"

#include "shell/listview.h"
#include "titles/list/exclusao.h"
#include "titles/list/frmtitulos_relaciona.h"

#include <QComboBox>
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

// Meanwhile another workstation deleted titles 5 and 4 and, in the second
// they were stamped, saved two new ones, to which the numbering gave the
// freed codes: 4 to a title of another beneficiary whose numbering reached
// the same nosso número, 5 to the beneficiary's next nosso número. Both are
// named in the refusal and stay with their instructions and messages; the
// titles still as listed go.
TEST_F(ExclusaoVarios, OsNovosTitulosSobCodigosLiberadosFicam)
{
    inserirCedente(OutroCedente, QStringLiteral("BENEFICIARIO DOIS"));
    for (const char *tabela : {"TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO"})
        gCnnBanco.executar(QStringLiteral("DELETE FROM %1 WHERE Cod_Titulo IN (4, 5)").arg(QLatin1String(tabela)));
    inserirTitulo({.cod = 4,
                   .nosso = QStringLiteral("00000004"),
                   .vencimento = QStringLiteral("20/04/2024"),
                   .cedente = OutroCedente,
                   .seu = QStringLiteral("NOVO")});
    inserirTitulo({.cod = 5,
                   .nosso = QStringLiteral("00000006"),
                   .vencimento = QStringLiteral("20/04/2024"),
                   .seu = QStringLiteral("NOVO")});

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));

    EXPECT_EQ(textos().last(), QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida"
                                              "\n\n00000005-37\n00000004-37"));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    QStringList titulos;
    for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT Cod_Titulo || '|' || Cod_cedente || '|' || Nosso_Numero"
                                                           " || '|' || Seu_Numero || '|' || Ult_atualizacao FROM TBTITULO"
                                                           " ORDER BY Cod_Titulo"));
         !rs.fim(); rs.proximo())
        titulos << rs.valor(0).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("1|0001123456701|00000001|NF-1|01/03/2024 09:00:00"),
                                    QStringLiteral("4|0002765432109|00000004|NOVO|01/03/2024 09:00:00"),
                                    QStringLiteral("5|0001123456701|00000006|NOVO|01/03/2024 09:00:00")}));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO"), QStringLiteral("Cod_Titulo IN (4, 5)")), 4);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM"), QStringLiteral("Cod_Titulo IN (4, 5)")), 4);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO"), QStringLiteral("Cod_Titulo IN (2, 3)")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM"), QStringLiteral("Cod_Titulo IN (2, 3)")), 0);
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

// The list of every beneficiary, sorted by value: two titles of another
// beneficiary with the nosso números of the first one's, ticked with the
// rest, go with them; each row's title is found whatever the order.
TEST_F(ExclusaoVarios, TitulosDeDoisBeneficiariosEmQualquerOrdemSaem)
{
    inserirCedente(OutroCedente, QStringLiteral("BENEFICIARIO DOIS"));
    inserirTitulo({.cod = 6,
                   .nosso = QStringLiteral("00000001"),
                   .vencimento = QStringLiteral("20/04/2024"),
                   .valor = 30.0,
                   .cedente = OutroCedente});
    inserirTitulo({.cod = 7,
                   .nosso = QStringLiteral("00000002"),
                   .vencimento = QStringLiteral("20/04/2024"),
                   .valor = 10.0,
                   .cedente = OutroCedente});
    lista->CmbCedente->setCurrentIndex(-1);
    lista->CmdPesquisa_Click();
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 7);
    lista->lvwRelaciona->definirOrdenacao(true, FrmTitulos_relaciona::OrdenaValor, OrdemLista::Crescente);
    ASSERT_EQ(lista->codTituloDaLinha(0), 7);
    for (int i = 0; i < 7; ++i)
        lista->lvwRelaciona->definirMarcado(i, true);

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    EXPECT_EQ(textos().last(), QStringLiteral("Títulos excluídos com sucesso"));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 0);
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

// Ticked titles the database holds as not sent while the bank holds an
// answer for them: one question, "Não" preselected, names those among the
// ticked ones with their answers (an answered title left unticked is not
// named); "Não" deletes none of the ticked titles, "Sim" all of them. The
// answers are read as the command runs: one applied after the search is
// named, and its title, changed since it was listed, stays.
TEST_F(ExclusaoVarios, OsRespondidosPeloBancoSaoNomeadosNumaPerguntaENaoNaoExcluiNenhum)
{
    const auto responder = [](qint64 cod, qint64 ocorrencia, const char *data, const char *carimbo = nullptr) {
        gCnnBanco.executar(
            QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, data_ocorrencia = ?,"
                           " Ult_atualizacao = coalesce(?, Ult_atualizacao) WHERE Cod_Titulo = ?"),
            {ocorrencia, QString::fromLatin1(data), carimbo ? QVariant(QString::fromLatin1(carimbo)) : QVariant(), cod});
    };
    const QString uma = QStringLiteral(
        "O banco já respondeu por um dos 4 títulos marcados: 00000003-37 (ENTRADA CONFIRMADA em 14/03/2024). Excluído"
        " aqui, ele continua nos registros do banco, e a próxima resposta do banco sobre ele não encontrará o título."
        " Deseja excluir os títulos marcados mesmo assim ? Respondendo Não, nenhum título é excluído.");
    const QString duas = QStringLiteral(
        "O banco já respondeu por 2 dos 4 títulos marcados: 00000004-37 (ENTRADA CONFIRMADA em 14/03/2024) e 00000002-37"
        " (LIQUIDAÇÃO em 13/03/2024). Excluídos aqui, eles continuam nos registros do banco, e a próxima resposta do banco"
        " sobre cada um deles não encontrará o título. Deseja excluir os títulos marcados mesmo assim ? Respondendo Não,"
        " nenhum título é excluído.");
    const QStringList gerais{QStringLiteral("Confirma exclusão dos Títulos selecionados ?"),
                             QStringLiteral("Os Títulos excluídos não poderão ser recuperados. Confirma ?")};
    responder(1, 2, "14/03/2024"); // not ticked
    responder(3, 2, "14/03/2024");
    lista->CmdPesquisa_Click();
    for (int i = 0; i < 5; ++i)
        lista->lvwRelaciona->definirMarcado(i, i != 4);

    const auto antes = retrato();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Nao);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    EXPECT_EQ(textos(), gerais + QStringList({uma}));
    EXPECT_EQ(amb.roteiro().ultima().botoes, plataforma::Botoes::SimNao);
    EXPECT_EQ(amb.roteiro().ultima().padrao, Resposta::Nao);
    EXPECT_EQ(retrato(), antes);

    // Title 3's answer undone, 4 and 2 answered: 4 before the search, 2
    // after it (restamped, as the apply does).
    responder(3, 0, "");
    responder(4, 2, "14/03/2024");
    lista->CmdPesquisa_Click();
    for (int i = 0; i < 5; ++i)
        lista->lvwRelaciona->definirMarcado(i, i != 4);
    responder(2, 6, "13/03/2024", "15/03/2024 09:30:00");
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Nao);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    EXPECT_EQ(textos(), gerais + QStringList({duas}));
    EXPECT_EQ(amb.roteiro().ultima().padrao, Resposta::Nao);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 5);

    // "Sim": the titles as listed go; title 2, changed since, stays.
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    const QString recusa = QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida"
                                          "\n\n00000002-37");
    EXPECT_EQ(textos(), gerais + QStringList({duas, recusa}));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT group_concat(Cod_Titulo) FROM (SELECT Cod_Titulo FROM TBTITULO"
                                             " ORDER BY Cod_Titulo)"))
                  .toString(),
              QStringLiteral("1,2"));
}

// Many answered titles ticked: the question names the first ones and tells
// how many more.
TEST_F(ExclusaoVarios, APerguntaNomeiaAteDezRespondidos)
{
    for (qint64 c = 6; c <= 12; ++c)
        inserirTitulo({.cod = c,
                       .nosso = QStringLiteral("000000%1").arg(c, 2, 10, QLatin1Char('0')),
                       .vencimento = QStringLiteral("20/04/2024")});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 2, data_ocorrencia = '14/03/2024'"));
    lista->CmdPesquisa_Click();
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 12);
    for (int i = 0; i < 12; ++i)
        lista->lvwRelaciona->definirMarcado(i, true);

    const auto antes = retrato();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Nao);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuExcTit")));
    ASSERT_EQ(textos().size(), 3);
    const QString pergunta = textos().last();
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("O banco já respondeu pelos 12 títulos marcados: 00000012-37 (ENTRADA"
                                                   " CONFIRMADA em 14/03/2024), 00000011-37 (")))
        << pergunta.toStdString();
    EXPECT_EQ(pergunta.count(QStringLiteral("(ENTRADA CONFIRMADA em 14/03/2024)")), 10);
    EXPECT_TRUE(pergunta.contains(QStringLiteral("00000003-37 (ENTRADA CONFIRMADA em 14/03/2024) e outros 2. Excluídos")))
        << pergunta.toStdString();
    EXPECT_FALSE(pergunta.contains(QStringLiteral("00000002-37")));
    EXPECT_EQ(retrato(), antes);
}

} // namespace
} // namespace fx::teste::lista
