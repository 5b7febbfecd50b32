// Saving the edit of a title the database holds as not sent while the bank
// holds an answer for it (it registered it, or answered for it): the save
// asks naming that answer, "Não" preselected, before anything is written;
// "Não" writes nothing and keeps the screen with what the user typed. A
// title without such an answer saves as before, with no question.

#include "tests/titles/edit/tela_apoio.h"

#include <ostream>

namespace fx::teste::edicao {
namespace {

using plataforma::Botoes;
using plataforma::Icone;
using plataforma::Resposta;

struct CasoResposta {
    const char *nome;
    qint64 ocorrencia;
    const char *data;
    const char *pergunta; // nothing: saved at once
};

void PrintTo(const CasoResposta &c, std::ostream *saida) { *saida << c.nome; }

class RespondidoNaEdicao : public TelaEdicao, public ::testing::WithParamInterface<CasoResposta> {
protected:
    void SetUp() override
    {
        TelaEdicao::SetUp();
        registrarTudo();
    }
};

TEST_P(RespondidoNaEdicao, ASalvaPerguntaPelaRespostaDoBancoComNaoPrimeiro)
{
    const CasoResposta &c = GetParam();
    inserirTitulo({});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, data_ocorrencia = ? WHERE Cod_Titulo = 1"),
                       {c.ocorrencia, QString::fromLatin1(c.data)});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    redigitar(t->txtValorTitulo, QStringLiteral("500,00"));
    const QString pergunta = c.pergunta ? QString::fromUtf8(c.pergunta) : QString();

    if (c.pergunta) {
        const auto antes = retrato();
        amb.roteiro().responder(Resposta::Nao);
        clicar(t->cmdSalvar);
        EXPECT_EQ(textos(), QStringList{pergunta});
        const plataforma::Caixa caixa = amb.roteiro().ultima();
        EXPECT_EQ(caixa.botoes, Botoes::SimNao);
        EXPECT_EQ(caixa.icone, Icone::Pergunta);
        EXPECT_EQ(caixa.padrao, Resposta::Nao);
        EXPECT_EQ(retrato(), antes);
        ASSERT_EQ(tela(), t) << "the screen stays open";
        EXPECT_EQ(t->txtValorTitulo->text(), QStringLiteral("500,00"));
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Sim);
    }
    amb.roteiro().responder(Resposta::Ok);
    clicar(t->cmdSalvar);
    QStringList esperados{QStringLiteral("Título alterado com sucesso.")};
    if (c.pergunta)
        esperados.prepend(pergunta);
    EXPECT_EQ(textos(), esperados);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("500.0"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("cod_ocorrencia")), QString::number(c.ocorrencia));
    EXPECT_EQ(tela(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RespondidoNaEdicao,
    ::testing::Values(
        CasoResposta{"registrado", 2, "14/03/2024",
                     "O banco já registrou este título (ENTRADA CONFIRMADA em 14/03/2024): a alteração feita aqui não chega ao"
                     " banco, que continua com os dados que recebeu. Deseja salvar a alteração mesmo assim ?"},
        CasoResposta{"pago", 6, "13/03/2024",
                     "O banco já respondeu por este título (LIQUIDAÇÃO em 13/03/2024): a alteração feita aqui não chega ao"
                     " banco, que continua com os dados que tem dele. Deseja salvar a alteração mesmo assim ?"},
        CasoResposta{"entrada_rejeitada", 3, "14/03/2024", nullptr}, CasoResposta{"sem_resposta", 0, "", nullptr}),
    [](const ::testing::TestParamInfo<CasoResposta> &i) { return std::string(i.param.nome); });

} // namespace
} // namespace fx::teste::edicao
