// The one reading of the typed days, amounts and percentages of the title
// screens: what a text reads as, that the save's readers store exactly the
// value the checks accepted (or nothing where the checks refuse), and the
// leave checks that refuse, naming the field, a text the save would store
// otherwise than it shows.

#include "titles/base/campostitulo.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/numerostitulo.h"

#include <gtest/gtest.h>

#include <functional>

namespace fx::teste {
namespace {

using titles::NumeroDigitado;
using E = NumeroDigitado::Estado;

// One row of the reading table: a text, the decimals it is read to, and the expected state and
// value.
struct CasoLeitura {
    const char *texto;
    int casas; // -1: days
    E estado;
    // For example, "12,34" with casas 2 gives 1234, and " 30 " as days gives 30.
    long long unidades; // the value in units of 10^-casas (days: whole days)
};

// Shared by the first two tests. Days take digits only, so "1.234,56" is NaoInteiro as days but
// 123456 as an amount. Any decimal part of a day is NaoInteiro, even "5,0". An amount takes an
// empty side of the comma ("5," is 500) and trailing zeros beyond its decimals ("12,340" is 1234).
// Digits that are not zeros beyond the allowed decimals give CasasDemais.
const CasoLeitura CasosLeitura[] = {
    // Days: digits only.
    {"5", -1, E::Numero, 5},
    {" 30 ", -1, E::Numero, 30},
    {"05", -1, E::Numero, 5},
    {"5,", -1, E::NaoInteiro, 0},
    {",5", -1, E::NaoInteiro, 0},
    {"1,", -1, E::NaoInteiro, 0},
    {"5,0", -1, E::NaoInteiro, 0},
    {"1.5", -1, E::NaoInteiro, 0},
    {"1.234,56", -1, E::NaoInteiro, 0},
    {",", -1, E::NaoNumerico, 0},
    {"5d", -1, E::NaoNumerico, 0},
    {"-5", -1, E::NaoNumerico, 0},
    {"", -1, E::Vazio, 0},
    {"  ", -1, E::Vazio, 0},
    // Amounts, to the cent.
    {"12,34", 2, E::Numero, 1234},
    {"1.234,56", 2, E::Numero, 123456},
    {"5,", 2, E::Numero, 500},
    {",5", 2, E::Numero, 50},
    {"1,", 2, E::Numero, 100},
    {"12,340", 2, E::Numero, 1234},
    {"0,00", 2, E::Numero, 0},
    {"0,001", 2, E::CasasDemais, 0},
    {"12,345", 2, E::CasasDemais, 0},
    {"1,2,3", 2, E::NaoNumerico, 0},
    {"1E3", 2, E::NaoNumerico, 0},
    // Fine percentages, to one decimal.
    {"2,5", 1, E::Numero, 25},
    {"2,400", 1, E::Numero, 24},
    {",36", 1, E::CasasDemais, 0},
    {"2,36", 1, E::CasasDemais, 0},
};

// Rescales a read number from its own decimals to casas. It multiplies by 10 for each missing
// place and divides, truncating, for each extra one, so 5 with 0 decimals becomes 500 at casas 2.
// __int128 holds the intermediate product before the cast to long long.
long long unidadesEm(const titles::NumeroTexto &n, int casas)
{
    __int128 u = n.unidades;
    for (int i = n.casas; i < casas; ++i)
        u *= 10;
    for (int i = casas; i < n.casas; ++i)
        u /= 10;
    return static_cast<long long>(u);
}

TEST(LeituraNumeros, CadaTextoLeComoOCampoGuarda)
{
    for (const CasoLeitura &c : CasosLeitura) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        // A negative casas selects the days reader. Otherwise the decimal reader is given the
        // row's decimals.
        const NumeroDigitado n = c.casas < 0 ? titles::lerDias(texto) : titles::lerDecimal(texto, c.casas);
        EXPECT_EQ(n.estado, c.estado);
        // The value is compared only when the text was read. Days have casas -1, so max clamps
        // them to 0.
        if (n.lido())
            EXPECT_EQ(unidadesEm(n.valor, std::max(c.casas, 0)), c.unidades);
    }
}

// The save's readers give the value the checks read, or nothing for a text
// the checks refuse: never another value.
TEST(LeituraNumeros, OQueAGravacaoLeEOQueACriticaLeu)
{
    for (const CasoLeitura &c : CasosLeitura) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        // Only rows in state Numero may yield a value. Every other state must make these readers
        // return nullopt.
        const bool lido = c.estado == E::Numero;
        if (c.casas < 0) {
            const std::optional<qint64> prazo = titles::lerPrazo(texto);
            ASSERT_EQ(prazo.has_value(), lido);
            if (lido)
                EXPECT_EQ(*prazo, c.unidades);
        } else if (c.casas == 2) {
            const std::optional<Dinheiro> valor = titles::lerValor(texto);
            ASSERT_EQ(valor.has_value(), lido);
            if (lido)
                EXPECT_EQ(valor->unidades(), c.unidades);
        } else {
            // This branch receives only the one-decimal percentage rows. The expected units times
            // 1000 mean a Percentual counts ten-thousandths, so "2,5" read as 25 must store 25000.
            const std::optional<Percentual> p = titles::lerPercentual(texto, titles::casasPercentual(12));
            ASSERT_EQ(p.has_value(), lido);
            if (lido)
                EXPECT_EQ(p->unidades(), c.unidades * 1000);
        }
    }
}

// Thirty digits: the longest number lerNumero reads.
constexpr const char *Trinta = "999999999999999999999999999999";

// Comparisons and limits over the readers' extremes, where scaling both
// values to the longer decimals would leave 128 bits.
TEST(LeituraNumeros, ComparacoesExatasNosExtremos)
{
    // Pairs from the readers' extremes, such as thirty nines against a one in the twenty-ninth
    // decimal place.
    const struct {
        const char *a;
        const char *b;
        int comparacao; // NumeroTexto::comparar(a, b)
        // The rows show a strict test of a×100 against b×99. For "2,97" against "3", 297 equals
        // 297, so it is not above. For "2,98", 298 exceeds 297, so it is above. Equal zeros are
        // not above.
        bool acima;     // acimaDoLimite(a, b, 99, 100)
    } casos[] = {
        {Trinta, "0,00000000000000000000000000001", 1, true},
        {"0,00000000000000000000000000001", Trinta, -1, false},
        {Trinta, Trinta, 0, true},
        {"99999999999999999999999999999,9", Trinta, -1, false},
        {"0,99", "1", -1, false},
        {"0,99000000000000000000000000000", "1", -1, false},
        {"0,99000000000000000000000000001", "1", -1, true},
        {"1,00000000000000000000000000000", "1", 0, true},
        {"2,97", "3", -1, false},
        {"2,98", "3", -1, true},
        {"0", "0,00000000000000000000000000000", 0, false},
    };
    // Each pair is also compared swapped, and that result must be the negation, which checks that
    // comparar is antisymmetric at these lengths.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
        const std::optional<titles::NumeroTexto> a = titles::lerNumero(QString::fromLatin1(c.a));
        const std::optional<titles::NumeroTexto> b = titles::lerNumero(QString::fromLatin1(c.b));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(titles::NumeroTexto::comparar(*a, *b), c.comparacao);
        EXPECT_EQ(titles::NumeroTexto::comparar(*b, *a), -c.comparacao);
        EXPECT_EQ(titles::acimaDoLimite(*a, *b, 99, 100), c.acima);
    }
}

// One leave check: the field's label for the trace, the checker, the typed text, the expected
// message and the text shown after it.
struct CasoCampo {
    const char *campo;
    std::function<titles::ResultadoCampo(const QString &)> checar;
    const char *texto;
    // Only the first character is tested, so any non-empty message means refused.
    const char *mensagem; // "": accepted
    const char *mostrado; // the text the field shows after it; nullptr: unchanged
};

// The odd values a tired clerk types, left field by field: each accepted
// as the field will keep it, or refused by a sentence that names the field.
TEST(LeituraNumeros, OCampoRecusaNomeandoSeOTextoNaoForSeuNumero)
{
    using namespace titles;
    // Builds a checker for instruction nn. The rows use 16 for protest, 11 for interest, 12 and 13
    // for fine, and 15 for write-off.
    const auto prazo = [](int nn) { return [nn](const QString &t) { return checarPrazoInstrucao(nn, t); }; };
    const auto valor = [](int nn) {
        // Checked against a title of "1.000,00". The row with thirty nines expects the ceiling
        // message for R$ 990,00.
        return [nn](const QString &t) { return checarValorInstrucao(nn, t, QStringLiteral("1.000,00")); };
    };
    const auto percentual = [](int nn) { return [nn](const QString &t) { return checarPercentualInstrucao(nn, t); }; };
    const auto parcelas = [](const QString &t) { return checarPrazoParcelas(true, t); };
    // Checked against a title of "10.000,00", so an abatement of thirty nines is refused as larger
    // than the title.
    const auto abatimento = [](const QString &t) { return checarAbatimento(t, QStringLiteral("10.000,00")); };
    const auto titulo = [](const QString &t) { return checarValorTitulo(t, false, QString()); };
    // Accepted rows show how the field rewrites the text: "1," becomes "1,00", and "1234,5"
    // becomes "1.234,50" for the title but "1234,50" for the abatement. Surrounding blanks are
    // dropped, so " 5" shows as "5,00".
    const CasoCampo casos[] = {
        {"protesto", prazo(16), "5,", "O prazo de protesto deve ser um número inteiro de dias", nullptr},
        {"protesto", prazo(16), ",5", "O prazo de protesto deve ser um número inteiro de dias", nullptr},
        {"protesto", prazo(16), "99,9", "O prazo de protesto deve ser um número inteiro de dias", nullptr},
        {"protesto", prazo(16), "5", "", nullptr},
        {"protesto", prazo(16), "2", "O prazo de protesto deve ser no mínimo 3 e no máximo 99", nullptr},
        {"juro", prazo(11), "1,", "O prazo do juro deve ser um número inteiro de dias", nullptr},
        {"multa 12", prazo(12), "5,", "O prazo da multa deve ser um número inteiro de dias", nullptr},
        {"multa 13", prazo(13), ",5", "O prazo da multa deve ser um número inteiro de dias", nullptr},
        {"baixa", prazo(15), "5,", "O prazo da baixa deve ser um número inteiro de dias", nullptr},
        {"baixa", prazo(15), "60", "", nullptr},
        {"parcelas", parcelas, ",5", "O prazo das parcelas deve ser um número inteiro de dias", nullptr},
        {"parcelas", parcelas, "0", "O prazo deve ser maior que zero", nullptr},
        {"parcelas", parcelas, "30", "", nullptr},
        {"quantidade", checarQtdParcelas, "1,", "Quantidade de parcelas deve ser um número inteiro", nullptr},
        {"quantidade", checarQtdParcelas, "3", "", nullptr},
        {"desconto 02", valor(2), "0,001", "O valor do desconto deve ter no máximo 2 casas decimais", nullptr},
        {"desconto 02", valor(2), "12,345", "O valor do desconto deve ter no máximo 2 casas decimais", nullptr},
        {"desconto 02", valor(2), "0,00", "O valor do desconto deve ser maior do que zero", nullptr},
        {"desconto 02", valor(2), "1,", "", "1,00"},
        {"desconto 04", valor(4), ",5", "", "0,50"},
        {"desconto 05", valor(5), "12,340", "", "12,34"},
        {"juro 08", valor(8), "0,001", "O valor do juro deve ter no máximo 2 casas decimais", nullptr},
        {"multa 14", valor(14), "1,234", "O valor da multa deve ter no máximo 2 casas decimais", nullptr},
        {"abatimento", abatimento, "12,345", "O valor do abatimento deve ter no máximo 2 casas decimais", nullptr},
        {"abatimento", abatimento, "1234,5", "", "1234,50"},
        {"título", titulo, "12,345", "O valor do título deve ter somente 2 casas decimais", nullptr},
        {"título", titulo, "1234,5", "", "1.234,50"},
        {"percentual 03", percentual(3), "2,555", "O percentual do desconto deve ter no máximo 2 casas decimais", nullptr},
        {"percentual 10", percentual(10), "1,005", "O percentual do juro deve ter no máximo 2 casas decimais", nullptr},
        {"percentual 12", percentual(12), ",36", "O percentual da multa deve ter no máximo 1 casa decimal", nullptr},
        {"percentual 13", percentual(13), "2,36", "O percentual da multa deve ter no máximo 1 casa decimal", nullptr},
        {"percentual 13", percentual(13), "2,", "", "2,0"},
        {"taxa 18", percentual(18), "0,001", "A taxa de desconto deve ter no máximo 2 casas decimais", nullptr},
        {"taxa 18", percentual(18), "5,", "", "5,00"},
        // A blank around the number, as a paste or a hand-edited model file
        // brings it: the number read, judged and shown.
        {"percentual 03", percentual(3), " 5", "", "5,00"},
        {"percentual 07", percentual(7), "5 ", "", "5,00"},
        {"percentual 07", percentual(7), " 99,01", "O percentual do desconto deve ser de até 99%", nullptr},
        {"percentual 10", percentual(10), " 5 ", "", "5,00"},
        {"percentual 12", percentual(12), " 2,5", "", "2,5"},
        {"percentual 13", percentual(13), "20,1 ", "O percentual da multa deve ser de até 20%", nullptr},
        {"taxa 18", percentual(18), " 5", "", "5,00"},
        {"taxa 18", percentual(18), "5 ", "", "5,00"},
        {"taxa 18", percentual(18), " 99,01", "A taxa de desconto deve ser de até 99%", nullptr},
        {"desconto 02", valor(2), " 5", "", "5,00"},
        {"abatimento", abatimento, "5 ", "", "5,00"},
        {"título", titulo, " 5", "", "5,00"},
        // The longest texts the readers take: judged by their value.
        {"percentual 03", percentual(3), Trinta, "O percentual do desconto deve ser de até 99%", nullptr},
        {"percentual 07", percentual(7), Trinta, "O percentual do desconto deve ser de até 99%", nullptr},
        {"percentual 10", percentual(10), Trinta, "O percentual do juro deve ser de até 17%", nullptr},
        {"percentual 12", percentual(12), Trinta, "O percentual da multa deve ser de até 20%", nullptr},
        {"percentual 13", percentual(13), Trinta, "O percentual da multa deve ser de até 20%", nullptr},
        {"taxa 18", percentual(18), Trinta, "A taxa de desconto deve ser de até 99%", nullptr},
        {"desconto 02", valor(2), Trinta, "Valor do desconto não pode ser maior do que R$ 990,00", nullptr},
        {"abatimento", abatimento, Trinta, "O valor do abatimento deve ser menor do que o valor do Título", nullptr},
    };
    for (const CasoCampo &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " '" + c.texto + "'");
        const ResultadoCampo r = c.checar(QString::fromUtf8(c.texto));
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        if (*c.mensagem) {
            EXPECT_FALSE(r.aceito());
        } else {
            EXPECT_TRUE(r.aceito());
            // An empty r.texto means the field keeps what was typed. A null mostrado in the row
            // means the same, so both sides fall back to the typed text.
            EXPECT_EQ(r.texto.value_or(QString::fromUtf8(c.texto)), QString::fromUtf8(c.mostrado ? c.mostrado : c.texto));
        }
    }
}

} // namespace
} // namespace fx::teste
