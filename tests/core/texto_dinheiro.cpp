/*
 * Checks the fixed-point decimal types: Dinheiro, whose units are cents, Percentual, whose units
 * are ten-thousandths, and Decimal<0>, whose units are whole numbers. The tests cover reading
 * Brazilian notation with dot grouping and a decimal comma, formatting by display patterns, the
 * zero-padded digit fields of fixed-width files, conversion to and from double, and arithmetic
 * that raises fx::Erro::Estouro where the 64-bit value would otherwise wrap. A parameterized
 * fixture changes the default QLocale to show that none of this depends on the locale. PrintTo
 * shows a failing value as its raw units and scale.
 */
#include "core/valores/dinheiro.h"

#include "tests/core/texto_apoio.h"

#include <QLocale>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace fx {
// Prints the units with the scale as a negative exponent: 123456 cents prints as 123456e-2.
template <int Casas>
void PrintTo(const Decimal<Casas> &valor, std::ostream *saida)
{
    *saida << valor.unidades() << "e-" << Casas;
}
} // namespace fx

using fx::Arredondamento;
using fx::Dinheiro;
using fx::Percentual;
using fx::Pontos;
using textoapoio::numeroDoErro;

namespace {

// These 64-bit limits bound the reading and formatting cases. In cents, maximo is
// 92.233.720.368.547.758,07 and minimo is -92.233.720.368.547.758,08.
constexpr std::int64_t maximo = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minimo = std::numeric_limits<std::int64_t>::min();

// The workstation's locale must not change what the user types or sees.
class DinheiroComLocaleTest : public ::testing::TestWithParam<QLocale::Language> {
protected:
    // Saves the current default locale so that TearDown can restore it. German uses the same
    // separators as Brazilian notation and US English uses the reverse, so both directions of
    // confusion are tried.
    void SetUp() override
    {
        m_anterior = QLocale();
        const auto pais = GetParam() == QLocale::English ? QLocale::UnitedStates : QLocale::Germany;
        QLocale::setDefault(QLocale(GetParam(), pais));
    }
    void TearDown() override { QLocale::setDefault(m_anterior); }
    QLocale m_anterior;
};

TEST_P(DinheiroComLocaleTest, NotacaoBrasileiraQualquerQueSejaOLocale)
{
    // Confirms that SetUp took effect before checking that reading and formatting still use a
    // comma for decimals and a dot for grouping.
    ASSERT_EQ(QLocale().language(), GetParam());
    EXPECT_EQ(Dinheiro::ler(u"1.234,56"), Dinheiro::deUnidades(123456));
    EXPECT_EQ(Dinheiro::ler(u"1,234.56"), std::nullopt);
    EXPECT_EQ(Dinheiro::deUnidades(123456).formatar(u"#,##0.00"), QStringLiteral("1.234,56"));
    EXPECT_EQ(Percentual::ler(u"2,5")->formatar(u"##0.000"), QStringLiteral("2,500"));
}

INSTANTIATE_TEST_SUITE_P(Locales, DinheiroComLocaleTest, ::testing::Values(QLocale::English, QLocale::German));

TEST(Dinheiro, LeituraEmNotacaoBrasileira)
{
    // Texts are read as cents: 1.234,56 is 123456, and ,5 with no integer part is 50. One cent
    // more than 92233720368547758,07 does not fit in 64 bits and is refused.
    const struct {
        const char16_t *texto;
        std::optional<std::int64_t> centavos;
        // With the default Pontos::Agrupamento, dots must group thousands in threes.
        // Pontos::Ignorados drops dots in the integer part, so 1.2345,6 reads as 12345,60. A dot
        // after the comma, a lone dot and a third decimal are still refused.
        Pontos pontos = Pontos::Agrupamento;
    } casos[] = {
        {u"1.234,56", 123456},
        {u"1234,56", 123456},
        {u"0,5", 50},
        {u",5", 50}, // what "#,###.00" shows for half a real
        {u"-3,00", -300},
        {u"+7", 700},
        {u"  12,3 ", 1230},
        {u"1.234.567,89", 123456789},
        {u"12.345", 1234500},
        {u"99999999999,99", 9999999999999},
        {u"-0,00", 0},
        {u"1,", 100},
        {u"92233720368547758,07", maximo},
        {u"-92233720368547758,08", minimo},
        // refusals
        {u"92233720368547758,08", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"abc", std::nullopt},
        {u"1,234", std::nullopt}, // three decimals
        {u"1,2,3", std::nullopt},
        {u"1.23,45", std::nullopt},
        {u"12.34", std::nullopt}, // a dot used as the decimal point
        {u"1234.567,00", std::nullopt},
        {u"1..234", std::nullopt},
        {u".123", std::nullopt},
        {u"1.234.", std::nullopt},
        {u"1 234,00", std::nullopt},
        {u"R$ 1,00", std::nullopt},
        {u"1e3", std::nullopt},
        {u"--1", std::nullopt},
        {u"1-", std::nullopt},
        {u",", std::nullopt},
        {u"-", std::nullopt},
        {u"\u0661\u0662", std::nullopt}, // digits of another script
        // the old numeric conversion, which ignored every dot
        {u"1.2345,6", 1234560, Pontos::Ignorados},
        {u"12.34", 123400, Pontos::Ignorados},
        {u"1.234,567", std::nullopt, Pontos::Ignorados},
        {u".", std::nullopt, Pontos::Ignorados},
        {u"1,2.3", std::nullopt, Pontos::Ignorados},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        const auto lido = Dinheiro::ler(c.texto, c.pontos);
        // ASSERT on presence ends the case before an empty result could be dereferenced.
        ASSERT_EQ(lido.has_value(), c.centavos.has_value());
        if (lido) {
            EXPECT_EQ(lido->unidades(), *c.centavos);
        }
    }
}

TEST(Dinheiro, PercentualTemQuatroCasas)
{
    // Percentual keeps four decimals, so 2,5 is 25000 units. A fifth decimal is refused, not
    // rounded.
    EXPECT_EQ(Percentual::ler(u"2,5"), Percentual::deUnidades(25000));
    EXPECT_EQ(Percentual::ler(u"12,3456"), Percentual::deUnidades(123456));
    EXPECT_EQ(Percentual::ler(u"1,23456"), std::nullopt);
}

TEST(Dinheiro, PadroesDeExibicao)
{
    const struct {
        std::int64_t centavos;
        const char16_t *padrao;
        const char *esperado;
    } casos[] = {
        {123456, u"#,##0.00", "1.234,56"},
        {50, u"#,##0.00", "0,50"},
        {50, u"#,###.00", ",50"},
        {0, u"#,###.00", ",00"},
        {0, u"#,##0.00", "0,00"},
        {-123456, u"#,##0.00", "-1.234,56"},
        {123450, u"##0.00", "1234,50"},
        {5, u"0.00", "0,05"},
        {123456789012, u"###,###,###,###,##0.00", "1.234.567.890,12"},
        {999999999999999999, u"###,###,###,###,##0.00", "9.999.999.999.999.999,99"},
        {123456, u"##,###,##0.00", "1.234,56"},
        {123456789, u"#,##0.0000", "1.234.567,8900"},
        {123456, u"00000000000000000000.00", "00000000000000001234,56"},
        {123450, u"0000000000000000000000000", "0000000000000000000001235"}, // rounded, half away from zero
        {123449, u"0000000000000000000000000", "0000000000000000000001234"},
        {-123450, u"0", "-1235"},
        {99, u"#,##0.0", "1,0"},
        {-4, u"##0.0", "0,0"}, // rounds to zero: no sign
        {123456, u"\"R$ \"#,##0.00", "R$ 1.234,56"},
        {maximo, u"#,##0.00", "92.233.720.368.547.758,07"},
        {minimo, u"#,##0.00", "-92.233.720.368.547.758,08"},
    };
    // In a pattern, the comma groups and the dot marks the decimals, and they print as dot and
    // comma. A # drops a leading zero, so 50 under #,###.00 gives ,50, while a 0 always prints a
    // digit. Dropped decimals round half away from zero, so 123450 cents with no decimals gives
    // 1235. Quoted text is copied as it is, and a value that rounds to zero, such as -4 cents
    // under ##0.0, loses its sign.
    for (const auto &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.padrao).toStdString());
        EXPECT_EQ(Dinheiro::deUnidades(c.centavos).formatar(c.padrao), QString::fromUtf8(c.esperado));
    }

    // Percentages as the fine fields show them: "##0.0" shows 2,26 as 2,3.
    EXPECT_EQ(Percentual::deUnidades(22600).formatar(u"##0.0"), QStringLiteral("2,3"));
    // 22500 units is exactly 2,25, so rounding half away from zero gives 2,3. 22499 is below the
    // half and gives 2,2.
    EXPECT_EQ(Percentual::deUnidades(22500).formatar(u"##0.0"), QStringLiteral("2,3"));
    EXPECT_EQ(Percentual::deUnidades(22499).formatar(u"##0.0"), QStringLiteral("2,2"));
    EXPECT_EQ(Percentual::deUnidades(23000).formatar(u"##0.000"), QStringLiteral("2,300"));
    EXPECT_EQ(Percentual::deUnidades(990099).formatar(u"#,##0.0000"), QStringLiteral("99,0099"));

    // Digits with literals in between, filled from the right.
    using Inteiro = fx::Decimal<0>;
    // A backslash makes the next character literal. Digits fill the 0 positions from the right,
    // and digits beyond the pattern are kept, as 12345 under 000 shows.
    EXPECT_EQ(Inteiro::deUnidades(12345678).formatar(u"00000\\-000"), QStringLiteral("12345-678"));
    EXPECT_EQ(Inteiro::deUnidades(123).formatar(u"00000\\-000"), QStringLiteral("00000-123"));
    EXPECT_EQ(Inteiro::deUnidades(12345678901).formatar(u"000\\.000\\.000\\-00"), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(Inteiro::deUnidades(7).formatar(u"000"), QStringLiteral("007"));
    EXPECT_EQ(Inteiro::deUnidades(12345).formatar(u"000"), QStringLiteral("12345"));
}

TEST(Dinheiro, DigitosDosArquivosDe400Colunas)
{
    const struct {
        std::int64_t unidades;
        int largura;
        int decimais;
        std::optional<QString> esperado;
    } centavos[] = {
        {123456, 13, 2, QStringLiteral("0000000123456")},
        {0, 13, 2, QStringLiteral("0000000000000")},
        {9999999999999, 13, 2, QStringLiteral("9999999999999")},
        {10000000000000, 13, 2, std::nullopt}, // 12 integer digits: refused, not cut
        {999999999999, 12, 2, QStringLiteral("999999999999")},
        {-1, 13, 2, std::nullopt},
        {123456, 10, 2, QStringLiteral("0000123456")},
    };
    // digitos gives exactly largura characters, padded with zeros on the left, with decimais
    // implied decimal places. A value too wide, or a negative one, gives nullopt rather than a cut
    // or signed field.
    for (const auto &c : centavos) {
        SCOPED_TRACE(c.unidades);
        EXPECT_EQ(Dinheiro::deUnidades(c.unidades).digitos(c.largura, c.decimais), c.esperado);
    }
    // Fine percentages: two integer digits and one or three decimals.
    EXPECT_EQ(Percentual::deUnidades(25000).digitos(5, 3), QStringLiteral("02500"));
    // 123456 units is 12,3456, which rounds to 12,3 with one decimal and prints as 123.
    EXPECT_EQ(Percentual::deUnidades(123456).digitos(3, 1), QStringLiteral("123"));
    EXPECT_EQ(Percentual::deUnidades(200000).digitos(3, 1), QStringLiteral("200"));
    // 999500 units is 99,95. Rounding half away from zero gives 100,0, which needs four digits, so
    // width 3 refuses it. ParaZero cuts it to 99,9 instead.
    EXPECT_EQ(Percentual::deUnidades(999500).digitos(3, 1), std::nullopt); // rounds to 100,0
    EXPECT_EQ(Percentual::deUnidades(999500).digitos(3, 1, Arredondamento::ParaZero), QStringLiteral("999"));

    EXPECT_EQ(Dinheiro::lerDigitos(u"0000000123456"), Dinheiro::deUnidades(123456));
    EXPECT_EQ(Dinheiro::lerDigitos(u"0000000000000"), Dinheiro());
    EXPECT_EQ(Percentual::lerDigitos(u"02500", 3), Percentual::deUnidades(25000));
    EXPECT_EQ(Dinheiro::lerDigitos(u"1234", 3), std::nullopt); // 1,234 is not a whole cent
    EXPECT_EQ(Dinheiro::lerDigitos(u"1230", 3), Dinheiro::deUnidades(123));
    // Only plain digits are read. Spaces, letters, a sign, an empty text and a value beyond 64
    // bits are refused.
    for (const char16_t *ruim : {u"", u" 123", u"123 ", u"12a4", u"-123", u"99999999999999999999"})
        EXPECT_EQ(Dinheiro::lerDigitos(ruim), std::nullopt) << QString::fromUtf16(ruim).toStdString();
}

// Any count of implied decimals is answered without overflow: the digits
// only grow by zeros, so the width refuses what does not fit, and a reading
// with more decimals than a value can hold exactly is refused.
TEST(Dinheiro, DigitosComMuitasCasasDecimais)
{
    constexpr int maxInt = std::numeric_limits<int>::max();
    // Cents already hold two of the decimals, so asking for 20 decimals appends 18 zeros. The 19
    // digits of maximo plus those 18 zeros take 37 characters, and 36 is too narrow. Likewise 1
    // with 19 decimals is 1 followed by 17 zeros, which is padded to width 19.
    const struct {
        const char *nome;
        std::int64_t unidades;
        int largura;
        int decimais;
        std::optional<QString> esperado;
    } casos[] = {
        {"17 zeros a mais cabem", 1, 19, 19, QStringLiteral("0100000000000000000")},
        {"maior valor com 20 casas", maximo, 37, 20, QStringLiteral("9223372036854775807") + QString(18, u'0')},
        {"maior valor com 20 casas não cabe em 36", maximo, 36, 20, std::nullopt},
        {"38 casas", 5, 40, 38, QString(3, u'0') + QStringLiteral("5") + QString(36, u'0')},
        {"39 casas", 5, 40, 39, QString(2, u'0') + QStringLiteral("5") + QString(37, u'0')},
        {"100 casas não cabem em 13", 1, 13, 100, std::nullopt},
        {"zero com qualquer número de casas", 0, 13, maxInt, QString(13, u'0')},
        {"o maior int de casas", 1, 13, maxInt, std::nullopt},
        {"negativo com muitas casas", -1, 13, 60, std::nullopt},
        {"menor valor com muitas casas", minimo, 40, 60, std::nullopt},
        {"menor valor sem casas", minimo, 40, 0, std::nullopt},
        {"casas negativas", 1, 13, -1, std::nullopt},
        {"o menor int de casas", 1, 13, std::numeric_limits<int>::min(), std::nullopt},
        {"largura máxima, valor curto", 7, 5, 2, QStringLiteral("00007")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Dinheiro::deUnidades(c.unidades).digitos(c.largura, c.decimais), c.esperado);
    }
    // The same at the other end of the scale.
    EXPECT_EQ(Percentual::deUnidades(maximo).digitos(60, 40),
              QString(5, u'0') + QStringLiteral("9223372036854775807") + QString(36, u'0'));
    // With no decimals, maximo as Percentual is 922337203685477,5807, which rounds up to
    // 922337203685478 and is padded to 19 characters.
    EXPECT_EQ(Percentual::deUnidades(maximo).digitos(19, 0), QStringLiteral("0000922337203685478"));

    const struct {
        const char *nome;
        QString digitos;
        int decimais;
        std::optional<Dinheiro> esperado;
    } leituras[] = {
        {"18 casas exatas", QStringLiteral("1") + QString(16, u'0'), 18, Dinheiro::deUnidades(1)},
        {"18 casas inexatas", QStringLiteral("1") + QString(15, u'0'), 18, std::nullopt},
        {"21 casas: só o zero é exato", QStringLiteral("9223372036854775807"), 21, std::nullopt},
        {"21 casas, o maior valor em dígitos", QStringLiteral("9223372036854775808"), 21, std::nullopt},
        {"zero com 40 casas", QStringLiteral("000"), 40, Dinheiro()},
        {"zero com o maior int de casas", QStringLiteral("0"), maxInt, Dinheiro()},
        {"um com o maior int de casas", QStringLiteral("1"), maxInt, std::nullopt},
        {"casas negativas", QStringLiteral("1"), std::numeric_limits<int>::min(), std::nullopt},
    };
    for (const auto &c : leituras) {
        SCOPED_TRACE(c.nome);
        // Digits with more decimals than the two of Dinheiro are accepted only when the extra
        // places are zeros. 1 followed by 16 zeros with 18 decimals is exactly one cent; with 15
        // zeros it is a tenth of a cent and is refused.
        EXPECT_EQ(Dinheiro::lerDigitos(c.digitos, c.decimais), c.esperado);
    }
}

TEST(Dinheiro, ColunaRealConvertidaEmUmSoLugar)
{
    EXPECT_EQ(Dinheiro::deReal(1234.56).unidades(), 123456);
    // The double 0.1 + 0.2 is not exactly 0.3, yet deReal must still give 30 cents.
    EXPECT_EQ(Dinheiro::deReal(0.1 + 0.2).unidades(), 30);
    EXPECT_EQ(Dinheiro::deReal(-3.0).unidades(), -300);
    EXPECT_EQ(Dinheiro::deReal(99999999999.99).unidades(), 9999999999999);
    EXPECT_EQ(Percentual::deReal(2.5).unidades(), 25000);
    EXPECT_EQ(Dinheiro::deUnidades(123456).paraReal(), 1234.56);

    // Every amount of the files (up to 11 integer digits) survives the column.
    for (std::int64_t c = 0; c <= 9999999999999; c = c * 3 + 7) {
        SCOPED_TRACE(c);
        ASSERT_EQ(Dinheiro::deReal(Dinheiro::deUnidades(c).paraReal()).unidades(), c);
        ASSERT_EQ(Dinheiro::deReal(Dinheiro::deUnidades(-c).paraReal()).unidades(), -c);
    }
    // Every amount below 1000,00 is also checked one by one.
    for (std::int64_t c = 0; c < 100000; ++c)
        ASSERT_EQ(Dinheiro::deReal(Dinheiro::deUnidades(c).paraReal()).unidades(), c) << c;

    // NaN, the infinities and values beyond the 64-bit range raise Estouro. 9.3e16 reais is 9.3e18
    // cents, which is already more than maximo.
    for (double ruim : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, 9.3e16})
        EXPECT_EQ(numeroDoErro([&] { Dinheiro::deReal(ruim); }), fx::Erro::Estouro) << ruim;
}

TEST(Dinheiro, AritmeticaNaoEstouraCalada)
{
    const Dinheiro maior = Dinheiro::deUnidades(maximo);
    const Dinheiro menor = Dinheiro::deUnidades(minimo);
    const Dinheiro umCentavo = Dinheiro::deUnidades(1);
    // Addition, subtraction, negating minimo, compound addition, doubling, converting whole reais
    // to cents and converting to four decimals must each raise Estouro when the exact result
    // leaves 64 bits.
    EXPECT_EQ(numeroDoErro([&] { (void)(maior + umCentavo); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([&] { (void)(menor - umCentavo); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([&] { (void)(-menor); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([&] {
                  Dinheiro soma = maior;
                  soma += umCentavo;
              }),
              fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([&] { (void)maior.vezes(2); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([&] { (void)Dinheiro::deInteiro(maximo / 10); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([&] { (void)umCentavo.vezes(1, 0); }), 11);
    EXPECT_EQ(numeroDoErro([&] { (void)maior.convertido<4>(); }), fx::Erro::Estouro);
    // The intermediate product may exceed 64 bits when the result does not.
    EXPECT_EQ(maior.vezes(3, 3), maior);

    EXPECT_LT(*Dinheiro::ler(u"0,10"), *Dinheiro::ler(u"0,2"));
    EXPECT_EQ(*Dinheiro::ler(u"1.000,00") - *Dinheiro::ler(u"0,01"), *Dinheiro::ler(u"999,99"));
    EXPECT_EQ(Dinheiro::deInteiro(12), Dinheiro::deUnidades(1200));
}

TEST(Dinheiro, MultiplicacaoComArredondamentoEscolhido)
{
    const struct {
        std::int64_t centavos, multiplicador, divisor;
        Arredondamento arredondamento;
        std::int64_t esperado;
    } casos[] = {
        {100, 2, 3, Arredondamento::MeioParaLonge, 67}, {100, 2, 3, Arredondamento::ParaBaixo, 66},
        {100, 2, 3, Arredondamento::ParaZero, 66},      {-100, 2, 3, Arredondamento::MeioParaLonge, -67},
        {-100, 1, 3, Arredondamento::ParaBaixo, -34},   {-100, 1, 3, Arredondamento::ParaZero, -33},
        {5, 1, 2, Arredondamento::MeioParaLonge, 3},    {-5, 1, 2, Arredondamento::MeioParaLonge, -3},
        {5, -1, 2, Arredondamento::ParaBaixo, -3},      {10001, 99, 100, Arredondamento::MeioParaLonge, 9901},
    };
    // ParaBaixo rounds toward minus infinity and ParaZero rounds toward zero, so -100 / 3 cents
    // gives -34 and -33 respectively. MeioParaLonge rounds halves away from zero, so 5 / 2 gives 3
    // and -5 / 2 gives -3.
    for (const auto &c : casos) {
        // The trace packs the amount, the multiplier and the rounding mode into one number only to
        // tell the cases apart.
        SCOPED_TRACE(c.centavos * 1000 + c.multiplicador * 10 + int(c.arredondamento));
        EXPECT_EQ(Dinheiro::deUnidades(c.centavos).vezes(c.multiplicador, c.divisor, c.arredondamento).unidades(), c.esperado);
    }

    // A percentage of an amount, and the daily interest of a monthly rate
    // cut down to the cent.
    const Dinheiro valor = *Dinheiro::ler(u"1.234,56");
    EXPECT_EQ(valor.vezes(*Percentual::ler(u"2,5"), 100), Dinheiro::deUnidades(3086)); // 30,864 → 30,86
    // The percentage multiplies by its value rather than by its units, so a 2 % monthly rate over
    // 30 days is 123456 × 2 / 3000 = 82,304 cents, which ParaBaixo cuts to 82.
    EXPECT_EQ(valor.vezes(*Percentual::ler(u"2"), 3000, Arredondamento::ParaBaixo), Dinheiro::deUnidades(82));

    // A limit of 99 % kept with four decimals, shown as the messages show it:
    // "#,##0.0000" cut two characters after the comma.
    const auto limite = Dinheiro::deUnidades(10001).convertido<4>().vezes(99, 100);
    EXPECT_EQ(limite, fx::Decimal<4>::deUnidades(990099));
    const QString texto = limite.formatar(u"#,##0.0000");
    // Cutting the text two characters after the comma shows 99,00, while converting 99,0099 back
    // to cents rounds up to 99,01 unless ParaZero is asked for.
    EXPECT_EQ(texto.left(texto.indexOf(u',') + 3), QStringLiteral("99,00"));
    EXPECT_EQ(limite.convertido<2>(), Dinheiro::deUnidades(9901));
    EXPECT_EQ(limite.convertido<2>(Arredondamento::ParaZero), Dinheiro::deUnidades(9900));
}

} // namespace
