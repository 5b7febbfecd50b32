// The edit screen's amount checks without a window, at the cent: the limit
// each box shows (cut, not rounded), the bound before the digit count, the
// display form of each box.

#include "tests/titles/edit/dados_apoio.h"

#include "titles/edit/camposalteracao.h"

namespace fx::teste::edicao {
namespace {

using namespace fx::titles;

TEST(CamposAlteracao, ValoresDasInstrucoesNoLimite)
{
    const struct {
        int nn;
        const char *titulo;
        const char *digitado;
        const char *mensagem; // "" accepted
        const char *texto;    // the box's text afterwards
        bool seleciona;
    } casos[] = {
        // A limit of 329,9967 is shown 329,99.
        {5, "333,33", "329,99", "", "329,99", false},
        {5, "333,33", "330", "Valor do desconto não pode ser maior do que R$ 329,99", "330,00", false},
        // The bound comes before the digit count.
        {7, "99.999.999.999,99", "99999999999999", "Valor do desconto não pode ser maior do que R$ 98.999.999.999,99",
         "99.999.999.999.999,00", false},
        {2, "", "1234567", "", "1234567,00", false},
        {2, "99.999.999.999.999,99", "100000000000",
         "O valor do desconto deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)", "100000000000,00", true},
        {4, "99.999.999.999.999,99", "100000000000",
         "O valor do desconto deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)", "100.000.000.000,00", true},
        {8, "99.999.999.999.999,99", "100000000000",
         "O valor do Juro deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)", "100.000.000.000,00", true},
        {8, "3000,00", "0", "O valor do juro deve ser maior do que zero", nullptr, true},
        {9, "3000,00", "0", "O valor do juro deve ser maior do que zero", nullptr, false},
        // The fine has no digit count.
        {14, "999.999.999.999.999,99", "100000000000", "", "100000000000,00", false},
        {14, "", "0", "", "0,00", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.nn) + " " + c.digitado);
        const ResultadoCampo r = checarValorInstrucaoAlteracao(c.nn, QString::fromUtf8(c.digitado), QString::fromUtf8(c.titulo));
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.recusa, *c.mensagem != '\0');
        if (c.texto) {
            EXPECT_EQ(r.texto.value_or(QStringLiteral("<nenhum>")), QString::fromUtf8(c.texto));
        }
        EXPECT_EQ(r.seleciona, c.seleciona);
    }
}

TEST(CamposAlteracao, InscricaoDoPagadorPeloTamanho)
{
    EXPECT_EQ(checarInscricaoPagador(TipoPagador::Nenhum, QString()).mensagem,
              QStringLiteral("Informe o tipo de inscrição do pagador (CNPJ, CPF ou Outros)"));
    EXPECT_FALSE(checarInscricaoPagador(TipoPagador::Nenhum, QString()).recusa);
    EXPECT_EQ(checarInscricaoPagador(TipoPagador::Cpf, QString()).dica, QStringLiteral("Informe a inscrição do pagador"));
    EXPECT_EQ(checarInscricaoPagador(TipoPagador::Cnpj, QStringLiteral("1122233300018")).mensagem,
              QStringLiteral("CNPJ deve ter 14 dígitos"));
    EXPECT_EQ(checarInscricaoPagador(TipoPagador::Outros, QStringLiteral("ABCDEFGHIJKLMNO")).mensagem,
              QStringLiteral("Inscrição deve ter 14 dígitos"));
    const ResultadoCampo outros = checarInscricaoPagador(TipoPagador::Outros, QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_TRUE(outros.aceito());
    EXPECT_EQ(outros.marca, ResultadoCampo::Marca::Limpar);
}

} // namespace
} // namespace fx::teste::edicao
