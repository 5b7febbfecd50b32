#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace fx {

// How a value loses decimals.
enum class Arredondamento {
    MeioParaLonge, // half away from zero, as the display patterns round
    ParaBaixo,     // towards minus infinity ("cut down to whole cents")
    ParaZero,      // the extra decimals dropped
};

// How dots in the integer part of a typed number are read.
enum class Pontos {
    Agrupamento, // only between groups of three digits: "1.234.567,89"
    Ignorados,   // any dot of the integer part ignored: "1.2345,6" reads 12345,6
};

namespace detalhe {
std::optional<std::int64_t> lerDecimal(QStringView texto, int casas, Pontos pontos);
QString formatarDecimal(std::int64_t unidades, int casas, QStringView padrao);
std::optional<QString> digitosDecimal(std::int64_t unidades, int casas, int largura, int decimais, Arredondamento arredondamento);
std::optional<std::int64_t> lerDigitosDecimal(QStringView digitos, int casas, int decimais);
std::int64_t deReal(double valor, int casas);
double paraReal(std::int64_t unidades, int casas) noexcept;
// a × multiplicador ÷ divisor, rounded; fx::Erro on overflow or a zero divisor.
std::int64_t multiplicarDividir(std::int64_t a, std::int64_t multiplicador, std::int64_t divisor, Arredondamento arredondamento);
std::int64_t reescalar(std::int64_t unidades, int de, int para, Arredondamento arredondamento);
std::int64_t somar(std::int64_t a, std::int64_t b);
std::int64_t subtrair(std::int64_t a, std::int64_t b);

constexpr std::int64_t potencia10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}
} // namespace detalhe

// A fixed-point number: an int64 count of 10^-Casas units. Money is Dinheiro
// (cents), percentages and rates are Percentual (1/10 000). No binary
// floating point takes part in arithmetic, comparisons or file amounts; the
// REAL columns of the database are converted at one place, deReal/paraReal.
// Text is always in Brazilian notation (decimal comma, thousands dot),
// whatever the workstation's locale. Arithmetic that would overflow raises
// fx::Erro(Erro::Estouro) instead of wrapping.
template <int Casas>
class Decimal {
    static_assert(Casas >= 0 && Casas <= 6);

public:
    static constexpr int casas = Casas;
    static constexpr std::int64_t Escala = detalhe::potencia10(Casas);

    constexpr Decimal() noexcept = default;
    static constexpr Decimal deUnidades(std::int64_t unidades) noexcept { return Decimal(unidades); }
    static Decimal deInteiro(std::int64_t inteiro)
    {
        return Decimal(detalhe::multiplicarDividir(inteiro, Escala, 1, Arredondamento::ParaZero));
    }
    constexpr std::int64_t unidades() const noexcept { return m_unidades; }

    // Brazilian notation: "1.234,56", "1234,56", "0,5", ",5", "-3,00", blanks
    // around ignored. Nothing for junk, more than Casas decimals, misplaced
    // dots (in Pontos::Agrupamento) or a value beyond int64.
    static std::optional<Decimal> ler(QStringView texto, Pontos pontos = Pontos::Agrupamento)
    {
        if (const auto u = detalhe::lerDecimal(texto, Casas, pontos))
            return Decimal(*u);
        return std::nullopt;
    }

    // The value of a REAL column: llround(valor × 10^Casas). Not finite or
    // too large: fx::Erro(Erro::Estouro).
    static Decimal deReal(double valor) { return Decimal(detalhe::deReal(valor, Casas)); }
    // The value to store in a REAL column (1234.56 for 123456 cents).
    double paraReal() const noexcept { return detalhe::paraReal(m_unidades, Casas); }

    // The display patterns of the screens: "0" a digit always shown, "#" a
    // digit shown only when significant, a "," in the integer part asks for
    // thousands grouping (shown as "."), the "." marks the decimals (shown as
    // ","); "\x" and "…" are literal text. Rounds half away from zero to the
    // pattern's decimals. "#,##0.00" gives "1.234,56", "#,###.00" gives ",50".
    QString formatar(QStringView padrao) const { return detalhe::formatarDecimal(m_unidades, Casas, padrao); }

    // Digit string of a fixed-column file: the value rounded to `decimais`
    // implied decimals, zero-padded to `largura`, no sign, no separator.
    // Nothing when the value is negative or does not fit (never cut).
    std::optional<QString> digitos(int largura, int decimais = Casas,
                                   Arredondamento arredondamento = Arredondamento::MeioParaLonge) const
    {
        return detalhe::digitosDecimal(m_unidades, Casas, largura, decimais, arredondamento);
    }
    // Reads such a string exactly ("0000000123456" is 1.234,56 with two
    // decimals). Nothing for an empty text, anything but digits, or a value
    // that cannot be held exactly.
    static std::optional<Decimal> lerDigitos(QStringView digitos, int decimais = Casas)
    {
        if (const auto u = detalhe::lerDigitosDecimal(digitos, Casas, decimais))
            return Decimal(*u);
        return std::nullopt;
    }

    // The same value with other decimals (rounded when it has fewer).
    template <int Outras>
    Decimal<Outras> convertido(Arredondamento arredondamento = Arredondamento::MeioParaLonge) const
    {
        return Decimal<Outras>::deUnidades(detalhe::reescalar(m_unidades, Casas, Outras, arredondamento));
    }

    // This value × multiplicador ÷ divisor, rounded to Casas decimals:
    // valor.vezes(99, 100) is 99 % of it.
    Decimal vezes(std::int64_t multiplicador, std::int64_t divisor = 1,
                  Arredondamento arredondamento = Arredondamento::MeioParaLonge) const
    {
        return Decimal(detalhe::multiplicarDividir(m_unidades, multiplicador, divisor, arredondamento));
    }
    // This value × fator ÷ divisor: valor.vezes(percentual, 100) is that
    // percentage of it, valor.vezes(percentual, 3000, ParaBaixo) the daily
    // interest of a monthly rate cut down to the unit.
    template <int Outras>
    Decimal vezes(Decimal<Outras> fator, std::int64_t divisor = 1,
                  Arredondamento arredondamento = Arredondamento::MeioParaLonge) const
    {
        return Decimal(detalhe::multiplicarDividir(
            m_unidades, fator.unidades(),
            detalhe::multiplicarDividir(Decimal<Outras>::Escala, divisor, 1, Arredondamento::ParaZero), arredondamento));
    }

    constexpr bool zero() const noexcept { return m_unidades == 0; }
    constexpr bool negativo() const noexcept { return m_unidades < 0; }

    friend Decimal operator+(Decimal a, Decimal b) { return Decimal(detalhe::somar(a.m_unidades, b.m_unidades)); }
    friend Decimal operator-(Decimal a, Decimal b) { return Decimal(detalhe::subtrair(a.m_unidades, b.m_unidades)); }
    friend Decimal operator-(Decimal a) { return Decimal(detalhe::subtrair(0, a.m_unidades)); }
    Decimal &operator+=(Decimal b) { return *this = *this + b; }
    Decimal &operator-=(Decimal b) { return *this = *this - b; }

    friend constexpr bool operator==(Decimal, Decimal) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(Decimal, Decimal) noexcept = default;

private:
    constexpr explicit Decimal(std::int64_t unidades) noexcept
        : m_unidades(unidades)
    { }
    std::int64_t m_unidades = 0;
};

using Dinheiro = Decimal<2>;   // cents
using Percentual = Decimal<4>; // percentages and rates, 1/10 000

} // namespace fx
