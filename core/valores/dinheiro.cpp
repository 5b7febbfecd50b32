/*
 * Holds the int64 arithmetic and text conversion behind fx::Decimal, where a value is a count of
 * 10^-casas units. Sums and differences use checked builtins. Products, rescaling and parsing
 * widen to 128-bit integers and narrow back through paraInt64, which raises Erro::Estouro. Parsing
 * and the fixed-column digit functions return nothing on bad input instead of throwing.
 * formatarDecimal splits a display pattern into Elementos, rounds the magnitude half away from
 * zero to the pattern's decimals, then fills integer places right to left and decimal places left
 * to right.
 */
#include "core/valores/dinheiro.h"

#include "core/erro.h"

#include <QList>

#include <cmath>
#include <limits>
#include <vector>

namespace fx::detalhe {
namespace {

using i128 = __int128;
using u128 = unsigned __int128;

constexpr std::int64_t minimo = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t maximo = std::numeric_limits<std::int64_t>::max();

[[noreturn]] void estouro() { throw Erro(Erro::Estouro, QStringLiteral("Estouro")); }

// Every widened result is narrowed here, so a value beyond int64 raises Erro::Estouro instead of
// wrapping.
std::int64_t paraInt64(i128 v)
{
    if (v < minimo || v > maximo)
        estouro();
    return static_cast<std::int64_t>(v);
}

// 10^n for 0 <= n <= 38, the powers 128 bits hold.
i128 potencia10Larga(int n)
{
    Q_ASSERT(n >= 0 && n <= 38);
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// n ÷ d rounded; d is never zero here.
i128 dividir(i128 n, i128 d, Arredondamento arredondamento)
{
    // C++ division truncates toward zero, so q is already the ParaZero result and r has the sign
    // of n. Example: -7 ÷ 2 gives q -3 and r -1. MeioParaLonge sees 2·1 ≥ 2 and yields -4,
    // ParaBaixo yields -4, and ParaZero keeps -3.
    i128 q = n / d;
    const i128 r = n % d;
    if (r == 0)
        return q;
    const bool negativo = (n < 0) != (d < 0);
    switch (arredondamento) {
    case Arredondamento::MeioParaLonge: {
        const i128 ra = r < 0 ? -r : r;
        const i128 da = d < 0 ? -d : d;
        if (2 * ra >= da)
            q += negativo ? -1 : 1;
        break;
    }
    case Arredondamento::ParaBaixo:
        if (negativo)
            q -= 1;
        break;
    case Arredondamento::ParaZero:
        break;
    }
    return q;
}

// Builds the digits by prepending the last one. The unsigned 128-bit range holds the magnitude of
// the int64 minimum, which no positive int64 can.
QString digitosDe(u128 v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(char16_t(u'0' + int(v % 10))));
        v /= 10;
    }
    return s;
}

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

// Accumulates decimal digits into v; false on overflow of 128 bits' safe range.
bool acumular(QStringView digitos, i128 &v)
{
    for (QChar c : digitos) {
        // The bound maximo+1 lets the magnitude of the int64 minimum through so the caller can
        // negate it. Checking after each digit keeps v far below the 128-bit limit before the next
        // multiplication.
        v = v * 10 + (c.unicode() - u'0');
        if (v > i128(maximo) + 1)
            return false;
    }
    return true;
}

// One element of a display pattern.
struct Elemento {
    enum class Tipo { Zero, Cerquilha, Literal, Virgula, Ponto };
    Tipo tipo;
    QChar caractere;
};

// A backslash makes the next character literal. Text between double quotes is literal without the
// quotes, and an unclosed quote takes the rest. A trailing backslash falls to the last branch and
// is itself literal.
std::vector<Elemento> analisarPadrao(QStringView padrao)
{
    std::vector<Elemento> elementos;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao[i];
        if (c == u'\\' && i + 1 < padrao.size()) {
            elementos.push_back({Elemento::Tipo::Literal, padrao[++i]});
        } else if (c == u'"') {
            while (++i < padrao.size() && padrao[i] != u'"')
                elementos.push_back({Elemento::Tipo::Literal, padrao[i]});
        } else if (c == u'0') {
            elementos.push_back({Elemento::Tipo::Zero, c});
        } else if (c == u'#') {
            elementos.push_back({Elemento::Tipo::Cerquilha, c});
        } else if (c == u',') {
            elementos.push_back({Elemento::Tipo::Virgula, c});
        } else if (c == u'.') {
            elementos.push_back({Elemento::Tipo::Ponto, c});
        } else {
            elementos.push_back({Elemento::Tipo::Literal, c});
        }
    }
    return elementos;
}

bool ehDigito(const Elemento &e) { return e.tipo == Elemento::Tipo::Zero || e.tipo == Elemento::Tipo::Cerquilha; }

} // namespace

std::int64_t somar(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    // The builtin reports signed overflow instead of letting it happen.
    if (__builtin_add_overflow(a, b, &r))
        estouro();
    return r;
}

std::int64_t subtrair(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        estouro();
    return r;
}

std::int64_t multiplicarDividir(std::int64_t a, std::int64_t multiplicador, std::int64_t divisor, Arredondamento arredondamento)
{
    if (divisor == 0)
        throw Erro(11, QStringLiteral("Divisão por zero"));
    // The product of two int64 values always fits in 128 bits, so only the final quotient can
    // overflow.
    return paraInt64(dividir(i128(a) * multiplicador, divisor, arredondamento));
}

std::int64_t reescalar(std::int64_t unidades, int de, int para, Arredondamento arredondamento)
{
    // Raising the decimals multiplies exactly, while lowering them divides and rounds. Example:
    // 12345 at four decimals taken to two with MeioParaLonge is 123, because the remainder 45 is
    // below half of 100.
    if (para >= de)
        return paraInt64(i128(unidades) * potencia10Larga(para - de));
    return paraInt64(dividir(unidades, potencia10Larga(de - para), arredondamento));
}

std::int64_t deReal(double valor, int casas)
{
    const double escalado = valor * double(potencia10(casas));
    // 2^63 is the first double beyond int64.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9223372036854775808.0)
        estouro();
    // llround rounds halves away from zero, so a scaled 12.5 becomes 13 and -12.5 becomes -13.
    return std::llround(escalado);
}

double paraReal(std::int64_t unidades, int casas) noexcept
{
    // One division of two exact values: the nearest double to the decimal.
    return double(unidades) / double(potencia10(casas));
}

std::optional<std::int64_t> lerDecimal(QStringView texto, int casas, Pontos pontos)
{
    QStringView t = texto.trimmed();
    bool negativo = false;
    // The sign must touch the digits: in "- 5" the blank stays in the integer part and fails the
    // digit check.
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negativo = t.front() == u'-';
        t = t.sliced(1);
    }
    const qsizetype virgula = t.indexOf(u',');
    const QStringView inteira = virgula < 0 ? t : t.left(virgula);
    const QStringView fracao = virgula < 0 ? QStringView() : t.sliced(virgula + 1);
    // An empty text or a lone comma is refused. ",5" and "5," are both accepted, the latter as a
    // whole number.
    if (inteira.isEmpty() && fracao.isEmpty())
        return std::nullopt;
    // Reading never rounds, so extra decimals are refused.
    if (fracao.size() > casas)
        return std::nullopt;
    for (QChar c : fracao)
        if (!digito(c))
            return std::nullopt;

    QString algarismos;
    if (inteira.contains(u'.')) {
        if (pontos == Pontos::Agrupamento) {
            // 1 to 3 digits, then groups of exactly three after each dot.
            const auto grupos = inteira.split(u'.');
            for (qsizetype g = 0; g < grupos.size(); ++g) {
                const auto &grupo = grupos[g];
                // "1.234.567" splits into 1, 234, 567 and passes. "12.34" fails on the second
                // group, and "1..234" fails on the empty group.
                if (grupo.isEmpty() || grupo.size() > 3 || (g > 0 && grupo.size() != 3))
                    return std::nullopt;
            }
        }
        for (QChar c : inteira)
            if (c != u'.')
                algarismos.append(c);
        // In Pontos::Ignorados, a text made only of dots reaches this point with no digit.
        if (algarismos.isEmpty())
            return std::nullopt;
    } else {
        algarismos = inteira.toString();
    }
    for (QChar c : algarismos)
        if (!digito(c))
            return std::nullopt;

    i128 v = 0;
    // Integer and decimal digits are read as one number of units, then scaled by the decimals the
    // text left out. Example: "1.234,5" with casas 2 gives 12345 × 10 = 123450.
    if (!acumular(algarismos, v) || !acumular(fracao, v))
        return std::nullopt;
    v *= potencia10Larga(casas - int(fracao.size()));
    if (negativo)
        v = -v;
    // The range is checked after negation, so exactly the int64 minimum is accepted.
    if (v < minimo || v > maximo)
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

QString formatarDecimal(std::int64_t unidades, int casas, QStringView padrao)
{
    const auto elementos = analisarPadrao(padrao);
    // When the pattern has no '.', ponto stays at the size and every element counts as integer
    // part.
    std::size_t ponto = elementos.size();
    for (std::size_t i = 0; i < elementos.size(); ++i)
        if (elementos[i].tipo == Elemento::Tipo::Ponto) {
            ponto = i;
            break;
        }

    bool agrupar = false;
    int lugaresInteiros = 0;
    int minimoInteiros = 0; // places from the leftmost "0" on: always written
    bool achouZero = false;
    for (std::size_t i = 0; i < ponto; ++i) {
        if (elementos[i].tipo == Elemento::Tipo::Virgula)
            agrupar = true;
        if (elementos[i].tipo == Elemento::Tipo::Zero)
            achouZero = true;
        if (ehDigito(elementos[i])) {
            ++lugaresInteiros;
            // For "#,##0.00" there are 4 integer places and minimoInteiros is 1, so zero is
            // written as "0,00".
            if (achouZero)
                ++minimoInteiros;
        }
    }
    int decimais = 0;
    for (std::size_t i = ponto; i < elementos.size(); ++i)
        if (ehDigito(elementos[i]))
            ++decimais;

    // The magnitude rounded to the pattern's decimals: integer digits in
    // `magnitude`, decimal digits in `fracao`.
    u128 magnitude = unidades < 0 ? u128(-(i128(unidades))) : u128(unidades);
    QString fracao;
    // No rounding is needed here; the units' decimals are padded with zeros. Example: 12345 cents
    // with "0.000" gives fracao "450" and magnitude 123.
    if (decimais >= casas) {
        const u128 escala = u128(potencia10Larga(casas));
        if (casas > 0)
            fracao = digitosDe(magnitude % escala).rightJustified(casas, u'0');
        fracao += QString(decimais - casas, u'0');
        magnitude /= escala;
    } else {
        // Fewer decimals: the magnitude is rounded half away from zero, so the sign needs no
        // separate case. Example: 12345 cents with "0.0" gives remainder 5 and magnitude 1235,
        // then fracao "5" and magnitude 123.
        const u128 divisor = u128(potencia10Larga(casas - decimais));
        const u128 resto = magnitude % divisor;
        magnitude /= divisor;
        if (2 * resto >= divisor)
            ++magnitude;
        const u128 escala = u128(potencia10Larga(decimais));
        if (decimais > 0)
            fracao = digitosDe(magnitude % escala).rightJustified(decimais, u'0');
        magnitude /= escala;
    }
    // A value that rounds to zero is written without a sign.
    const bool negativo = unidades < 0 && (magnitude != 0 || fracao.count(u'0') != fracao.size());

    // A zero integer part yields no digits unless a "0" place asks for them.
    QString inteira = magnitude == 0 ? QString() : digitosDe(magnitude);
    if (inteira.size() < minimoInteiros)
        inteira = inteira.rightJustified(minimoInteiros, u'0');

    // Integer part, right to left: each place takes one digit, the leftmost
    // place takes all that are left; literals stay where they are.
    QString saida;
    qsizetype restantes = inteira.size();
    int lugares = lugaresInteiros;
    auto poeDigito = [&]() {
        const qsizetype k = inteira.size() - restantes; // position from the right
        // A dot goes before every third digit counted from the right, so 1234567 is written as
        // 1.234.567.
        if (agrupar && k > 0 && k % 3 == 0)
            saida.prepend(u'.');
        saida.prepend(inteira[--restantes]);
    };
    // When the places run out, the leftmost place takes the remaining digits, so a short pattern
    // never drops digits: 12345 with "0" gives 12345.
    for (std::size_t i = ponto; i-- > 0;) {
        const Elemento &e = elementos[i];
        if (e.tipo == Elemento::Tipo::Literal) {
            saida.prepend(e.caractere);
        } else if (ehDigito(e)) {
            if (--lugares == 0) {
                while (restantes > 0)
                    poeDigito();
            } else if (restantes > 0) {
                poeDigito();
            }
        }
    }
    // With no integer place, the integer digits go in front of all the integer-part literals.
    if (lugaresInteiros == 0)
        while (restantes > 0)
            poeDigito();

    // Decimal part, left to right; "#" places drop trailing zeros.
    if (ponto < elementos.size()) {
        // The comma is written whenever the pattern has a '.', even when no decimal digit is shown
        // after it.
        saida.append(u',');
        qsizetype ultimoNecessario = -1;
        {
            qsizetype d = 0;
            for (std::size_t i = ponto + 1; i < elementos.size(); ++i)
                if (ehDigito(elementos[i])) {
                    // The last digit kept is the rightmost "0" place or nonzero digit, and "#"
                    // places after it are dropped. Example: fracao "50" with ".##" writes only
                    // "5".
                    if (elementos[i].tipo == Elemento::Tipo::Zero || fracao[d] != u'0')
                        ultimoNecessario = d;
                    ++d;
                }
        }
        qsizetype d = 0;
        for (std::size_t i = ponto + 1; i < elementos.size(); ++i) {
            const Elemento &e = elementos[i];
            if (e.tipo == Elemento::Tipo::Literal) {
                saida.append(e.caractere);
            } else if (ehDigito(e)) {
                if (d <= ultimoNecessario)
                    saida.append(fracao[d]);
                ++d;
            }
        }
    }
    // The minus goes before the whole text, literals included.
    return negativo ? QLatin1Char('-') + saida : saida;
}

std::optional<QString> digitosDecimal(std::int64_t unidades, int casas, int largura, int decimais, Arredondamento arredondamento)
{
    if (decimais < 0 || largura <= 0)
        return std::nullopt;
    QString texto;
    if (decimais >= casas) {
        if (unidades < 0)
            return std::nullopt;
        // More decimals only append zeros: written, never multiplied, so no
        // count of decimals can overflow; the width refuses what is too long.
        texto = digitosDe(u128(unidades));
        // Zero stays a single "0" with no zeros added.
        const qsizetype zeros = unidades == 0 ? 0 : qsizetype(decimais) - casas;
        if (texto.size() + zeros > largura)
            return std::nullopt;
        texto += QString(zeros, u'0');
    } else {
        // The sign is judged after rounding, so -4 cents with no decimals rounds to 0 and is
        // written as zeros.
        const i128 v = dividir(unidades, potencia10Larga(casas - decimais), arredondamento);
        if (v < 0)
            return std::nullopt;
        texto = digitosDe(u128(v));
        if (texto.size() > largura)
            return std::nullopt;
    }
    // Example: 123456 cents with largura 8 and decimais 2 gives "00123456".
    return texto.rightJustified(largura, u'0');
}

std::optional<std::int64_t> lerDigitosDecimal(QStringView digitos, int casas, int decimais)
{
    if (digitos.isEmpty() || decimais < 0)
        return std::nullopt;
    for (QChar c : digitos)
        if (!digito(c))
            return std::nullopt;
    i128 v = 0;
    if (!acumular(digitos, v))
        return std::nullopt;
    // Example: "0000000123456" with casas 2 and decimais 2 reads 123456 units. With decimais 3 the
    // dropped digit 6 is not zero, so the text is refused.
    if (decimais <= casas) {
        v *= potencia10Larga(casas - decimais);
    } else {
        // v is below 10^19: with 19 or more decimals to drop, only zero is
        // held exactly (and 10^k itself would overflow for large k).
        const int sobra = decimais - casas;
        if (sobra >= 19)
            return v == 0 ? std::optional<std::int64_t>(0) : std::nullopt;
        const i128 divisor = potencia10Larga(sobra);
        if (v % divisor != 0)
            return std::nullopt;
        v /= divisor;
    }
    // These digits carry no sign, so only the upper bound can fail, as after scaling up by
    // 10^(casas - decimais).
    if (v > maximo)
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

} // namespace fx::detalhe
