// "Excluir" of a title the database holds as not sent while the bank holds
// an answer for it (it registered it, or answered for it): the deletion asks
// naming that answer, "Não" preselected, before anything is written; "Não"
// leaves every row. The answer is the one the database holds when the
// button is pressed, and the stamp check still refuses a title changed
// since it was shown.

#include "tests/titles/consult/tela_apoio.h"

namespace fx::teste::consulta {
namespace {

using plataforma::Botoes;
using plataforma::Icone;
using plataforma::Resposta;

inline const QString PerguntaSimples = QStringLiteral("Confirma exclusão do Título ?");

void responder(qint64 ocorrencia, const char *data, qint64 cod = 1)
{
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, data_ocorrencia = ? WHERE Cod_Titulo = ?"),
                       {ocorrencia, QString::fromLatin1(data), cod});
}

TEST_F(TelaConsulta, OTituloRespondidoPeloBancoPerguntaPelaRespostaComNaoPrimeiro)
{
    const struct {
        const char *caso;
        qint64 ocorrencia;
        const char *data;
        const char *pergunta; // nothing: the plain question, as for any title
    } casos[] = {
        {"registrado", 2, "14/03/2024",
         "O banco já registrou este título (ENTRADA CONFIRMADA em 14/03/2024): excluído aqui, ele continua no banco, e a"
         " próxima resposta do banco sobre ele não encontrará o título. Deseja excluí-lo mesmo assim ?"},
        {"pago", 6, "13/03/2024",
         "O banco já respondeu por este título (LIQUIDAÇÃO em 13/03/2024): excluído aqui, ele continua nos registros do"
         " banco, e a próxima resposta do banco sobre ele não encontrará o título. Deseja excluí-lo mesmo assim ?"},
        {"sem data", 2, "",
         "O banco já registrou este título (ENTRADA CONFIRMADA): excluído aqui, ele continua no banco, e a próxima"
         " resposta do banco sobre ele não encontrará o título. Deseja excluí-lo mesmo assim ?"},
        {"entrada rejeitada", 3, "14/03/2024", nullptr},
        {"sem resposta", 0, "", nullptr},
    };
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124")});
    abrirPrincipal();
    lista()->mbolPrimeiroActivate = false;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        inserirTitulo({});
        responder(c.ocorrencia, c.data);
        lista()->CmdPesquisa_Click();
        const QString pergunta = c.pergunta ? QString::fromUtf8(c.pergunta) : PerguntaSimples;

        // "Não": nothing written, the screen stays.
        amb.roteiro().limpar();
        excluirPelaLista(1);
        FrmTitulos_CONSULTA_EXCLUI *t = tela();
        ASSERT_NE(t, nullptr);
        const auto antes = retrato();
        amb.roteiro().responder(Resposta::Nao);
        clicar(t->CmdImprimir_Excluir);
        EXPECT_EQ(textos(), QStringList{pergunta});
        const plataforma::Caixa caixa = amb.roteiro().ultima();
        EXPECT_EQ(caixa.botoes, Botoes::SimNao);
        EXPECT_EQ(caixa.icone, Icone::Pergunta);
        if (c.pergunta) {
            EXPECT_EQ(caixa.padrao, Resposta::Nao);
        }
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(tela(), t) << "the screen stays open";

        // "Sim": the title goes with its instructions and messages.
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        clicar(t->CmdImprimir_Excluir);
        EXPECT_EQ(textos(), (QStringList{pergunta, QStringLiteral("Título excluído com sucesso")}));
        EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT group_concat(Cod_Titulo) FROM TBTITULO")).toString(),
                  QStringLiteral("2"));
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = 1")),
                  QVariant(qint64(0)));
        EXPECT_EQ(tela(), nullptr);
    }
}

// The bank's answer applied by another workstation after the title was
// shown: the question names it, read as "Excluir" is pressed; "Sim" is then
// refused, since the title is no longer as shown, and nothing is deleted.
TEST_F(TelaConsulta, ARespostaChegadaDepoisDeMostradoEPerguntadaEOTituloNaoSai)
{
    inserirTitulo({});
    abrirPrincipal();
    excluirPelaLista(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    outraEstacao({QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 2, data_ocorrencia = '14/03/2024',"
                                 " Ult_atualizacao = '15/03/2024 09:30:00' WHERE Cod_Titulo = 1")},
                 amb.caminhoBanco());
    const auto antes = retrato();

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(t->CmdImprimir_Excluir);
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("O banco já registrou este título (ENTRADA CONFIRMADA em 14/03/2024): excluído aqui,"
                                          " ele continua no banco, e a próxima resposta do banco sobre ele não encontrará o"
                                          " título. Deseja excluí-lo mesmo assim ?"),
                           QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida")}));
    EXPECT_EQ(amb.roteiro().mostradas().first().padrao, Resposta::Nao);
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(tela(), t);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

} // namespace
} // namespace fx::teste::consulta
