// The bank's return applied on another workstation while the edit screen
// holds the title: the bank's occurrence, carteira and payer name reach the
// title (or its cleaned-up copy, which comes back when the clean-up is
// undone), and the screen's save, which would put the values it loaded
// back, asks about the answer it now holds and is refused.

#include "tests/titles/edit/tela_apoio.h"

#include "core/dados/conexao.h"
#include "returnfile/retorno.h"
#include "titles/list/limpeza.h"

#include <ostream>

namespace fx::teste::edicao {
namespace {

using plataforma::Icone;

struct CasoRetorno {
    const char *nome;
    const char *especie;
    bool limpo; // cleaned up before the apply, recovered after it
    const char *carteira;
    const char *sacado;
};

void PrintTo(const CasoRetorno &c, std::ostream *saida) { *saida << c.nome; }

class RetornoNaEdicao : public TelaEdicao, public ::testing::WithParamInterface<CasoRetorno> {
protected:
    void SetUp() override
    {
        TelaEdicao::SetUp();
        registrarTudo();
    }
};

TEST_P(RetornoNaEdicao, ASalvaDaTelaCarregadaAntesERecusadaEOBancoFica)
{
    const CasoRetorno &c = GetParam();
    inserirTitulo({});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    redigitar(t->txtValorTitulo, QStringLiteral("500,00"));

    {
        Conexao outra(QStringLiteral("outra estacao"));
        outra.abrir(amb.caminhoBanco());
        if (c.limpo)
            titles::limpeza::limparTitulos(outra, {1}, QStringLiteral("D"), QStringLiteral("OUTRO"));
        retorno::ItemRetorno item;
        item.nossoNumero = QStringLiteral("00000123-37");
        item.ocorrencia = QStringLiteral("06");
        item.motivos = QString(10, u' ');
        item.especie = QString::fromLatin1(c.especie);
        ASSERT_EQ(retorno::apropriarItens(outra, Cedente, {item}), 1);
        if (c.limpo)
            titles::limpeza::restaurarTitulos(outra, {1});
    }
    const QMap<QString, QStringList> aposRetorno = retrato();

    // The payment the apply left on the title, held as not sent, is asked
    // about as the save starts; "Sim" is then refused all the same.
    amb.roteiro().responder(plataforma::Resposta::Sim).responder(plataforma::Resposta::Ok);
    clicar(t->cmdSalvar);
    ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
    EXPECT_TRUE(textos().first().startsWith(QStringLiteral("O banco já respondeu por este título (LIQUIDAÇÃO")))
        << textos().first().toStdString();
    EXPECT_EQ(amb.roteiro().mostradas().first().padrao, plataforma::Resposta::Nao);
    EXPECT_EQ(textos().last(), QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(retrato(), aposRetorno);
    EXPECT_EQ(colunaTitulo(QStringLiteral("cod_ocorrencia")), QStringLiteral("6"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Cod_Carteira")), QString::fromLatin1(c.carteira));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Nome_Sacado")), QString::fromUtf8(c.sacado));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("100.0"));
    // The screen stays with what the user typed.
    ASSERT_EQ(tela(), t);
    EXPECT_EQ(t->txtValorTitulo->text(), QStringLiteral("500,00"));
}

INSTANTIATE_TEST_SUITE_P(Casos, RetornoNaEdicao,
                         ::testing::Values(CasoRetorno{"ocorrencia", "000000", false, "1", "'PAGADOR UM'"},
                                           CasoRetorno{"sem_registro", "805900", false, "12", "'Sem Registro'"},
                                           CasoRetorno{"ocorrencia_de_titulo_limpo", "000000", true, "1", "'PAGADOR UM'"},
                                           CasoRetorno{"sem_registro_de_titulo_limpo", "805900", true, "12", "'Sem Registro'"}),
                         [](const ::testing::TestParamInfo<CasoRetorno> &i) { return std::string(i.param.nome); });

} // namespace
} // namespace fx::teste::edicao
