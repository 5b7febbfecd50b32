/*
 * Implements exact decimal arithmetic for title fields on NumeroTexto, which holds an __int128
 * count of units and a count of decimals. lerNumero parses Brazilian-notation text into it;
 * lerDias and lerDecimal wrap that parse into a NumeroDigitado state, and valorInicial reads a
 * leading number with a decimal point. comparar, acimaDoLimite and textoLimite compare and show
 * limits without scaling whole values against one another. formatarNumero rounds to a pattern's
 * decimals and passes the result to detalhe::formatarDecimal whenever it fits in 64 bits. The
 * anonymous helpers for powers of ten, rounded division, digit grouping and digit strings are
 * shared by all of these.
 */
#include "titles/base/numerostitulo.h"

#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"

#include <limits>

namespace fx::titles {
namespace {

using i128 = __int128;

// Limits the digits read, so unidades stays below 10^30, far inside the 128-bit range.
constexpr int MaximoDigitos = 30;
// The largest factor of a limit (acimaDoLimite, textoLimite): with it the
// products of a value of MaximoDigitos digits stay far inside 128 bits.
constexpr long long FatorMaximo = 10000;

// Built by repeated multiplication; every caller here passes a count of decimals that is not
// negative.
i128 potencia10(int n)
{
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// a / b rounded half away from zero (b > 0).
i128 dividirArredondando(i128 a, i128 b)
{
    // Rounding works on the magnitude, so -2,5 rounds to -3 just as 2,5 rounds to 3; C++ integer
    // division alone would truncate toward zero.
    const bool negativo = a < 0;
    const i128 m = negativo ? -a : a;
    i128 q = m / b;
    // With a = 25 and b = 10: q = 2 and the remainder is 5, and 2 × 5 >= 10, so the result is 3.
    if (2 * (m % b) >= b)
        ++q;
    return negativo ? -q : q;
}

// The value with `casas` decimals, rounded half away from zero when it has more.
i128 emCasas(const NumeroTexto &n, int casas)
{
    // With fewer decimals than wanted the value is scaled up exactly: 1,5 (15 with 1 decimal) at 2
    // decimals becomes 150.
    if (n.casas <= casas)
        return n.unidades * potencia10(casas - n.casas);
    return dividirArredondando(n.unidades, potencia10(n.casas - casas));
}

int decimaisDoPadrao(QStringView padrao)
{
    // Only the places after the first '.' count: "#,##0.00" gives 2, "##0.0" gives 1, and a
    // pattern without a point gives 0.
    const qsizetype ponto = padrao.indexOf(u'.');
    if (ponto < 0)
        return 0;
    int n = 0;
    for (qsizetype i = ponto + 1; i < padrao.size(); ++i)
        if (padrao[i] == u'0' || padrao[i] == u'#')
            ++n;
    return n;
}

QString agrupar(const QString &digitos)
{
    QString r;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes in before each position that leaves a multiple of three digits to its right:
        // "1234567" becomes "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            r += u'.';
        r += digitos[i];
    }
    return r;
}

// Only handles values that are not negative; the callers pass magnitudes.
QString digitosDe(i128 v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return s;
}

} // namespace

int NumeroTexto::comparar(const NumeroTexto &a, const NumeroTexto &b)
{
    // Whole parts first, then the decimals brought to the longer of the two:
    // each side stays below 10^casas, so no text the readers take (at most 30
    // digits) overflows, as scaling the whole values would.
    const auto sinal = [](i128 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    // Different signs decide at once, with no scaling.
    if (sinal(a.unidades) != sinal(b.unidades))
        return sinal(a.unidades) < sinal(b.unidades) ? -1 : 1;
    // When both are negative, the magnitudes are compared with the sides swapped.
    if (a.unidades < 0)
        return comparar(NumeroTexto{-b.unidades, b.casas}, NumeroTexto{-a.unidades, a.casas});
    const i128 escalaA = potencia10(a.casas);
    const i128 escalaB = potencia10(b.casas);
    const i128 inteiraA = a.unidades / escalaA;
    const i128 inteiraB = b.unidades / escalaB;
    if (inteiraA != inteiraB)
        return inteiraA < inteiraB ? -1 : 1;
    const int casas = std::max(a.casas, b.casas);
    // The fractions are brought to the same count of decimals: 1,5 against 1,25 compares 50 with
    // 25.
    const i128 x = (a.unidades % escalaA) * potencia10(casas - a.casas);
    const i128 y = (b.unidades % escalaB) * potencia10(casas - b.casas);
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::optional<int> NumeroTexto::inteiro16ParAoMeio() const
{
    const i128 escala = potencia10(casas);
    i128 q = unidades / escala;
    const i128 resto = unidades % escala;
    // Rounds half to even: 2,5 gives 2, 3,5 gives 4, and 2,6 gives 3.
    if (2 * resto > escala || (2 * resto == escala && (q % 2) != 0))
        ++q;
    // A result outside -32768 to 32767 gives nothing.
    if (q > std::numeric_limits<qint16>::max() || q < std::numeric_limits<qint16>::min())
        return std::nullopt;
    return int(q);
}

long long NumeroTexto::parteInteira() const
{
    const i128 q = unidades / potencia10(casas);
    // A whole part too large for long long, which 30 digits can reach, is clamped to its maximum.
    if (q > std::numeric_limits<long long>::max())
        return std::numeric_limits<long long>::max();
    return static_cast<long long>(q);
}

bool numerico(QStringView texto) { return lerNumero(texto).has_value(); }

std::optional<NumeroTexto> lerNumero(QStringView texto)
{
    NumeroTexto n;
    bool virgula = false;
    int digitos = 0;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9') {
            // The 31st digit refuses the whole text; grouping dots do not count toward the limit.
            if (++digitos > MaximoDigitos)
                return std::nullopt;
            // Each digit after the comma adds one decimal: "1.234,56" gives unidades 123456 with
            // casas 2.
            n.unidades = n.unidades * 10 + (c.unicode() - u'0');
            if (virgula)
                ++n.casas;
        } else if (c == u'.' && !virgula) {
            // a grouping dot of the integer part
        } else if (c == u',' && !virgula) {
            virgula = true;
        } else {
            return std::nullopt;
        }
    }
    // An empty text, or one of dots and a comma alone, is no number.
    if (digitos == 0)
        return std::nullopt;
    return n;
}

NumeroDigitado lerDias(QStringView texto)
{
    using E = NumeroDigitado::Estado;
    const QStringView t = texto.trimmed();
    if (t.isEmpty())
        return {E::Vazio, {}};
    const std::optional<NumeroTexto> n = lerNumero(t);
    if (!n)
        return {E::NaoNumerico, {}};
    // lerNumero has already accepted the text, so any dot or comma makes it not a whole number,
    // "1.000" included.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return {E::NaoInteiro, {}};
    return {E::Numero, *n};
}

NumeroDigitado lerDecimal(QStringView texto, int casas)
{
    using E = NumeroDigitado::Estado;
    const QStringView t = texto.trimmed();
    if (t.isEmpty())
        return {E::Vazio, {}};
    std::optional<NumeroTexto> n = lerNumero(t);
    if (!n)
        return {E::NaoNumerico, {}};
    // Trailing zeros past the allowed decimals are dropped: "2,400" with 1 decimal goes from 2400
    // (3 decimals) to 240 (2) to 24 (1).
    while (n->casas > casas && n->unidades % 10 == 0) {
        n->unidades /= 10;
        --n->casas;
    }
    // A digit other than zero still lies past the allowed decimals, as in "0,001" with 2.
    if (n->casas > casas)
        return {E::CasasDemais, {}};
    return {E::Numero, *n};
}

QString mensagemDiasInteiros(const QString &campo) { return campo + QStringLiteral(" deve ser um número inteiro de dias"); }

QString mensagemCasasDecimais(const QString &campo, int casas)
{
    // The singular form is used for exactly one decimal; every other count uses the plural
    // sentence.
    return campo
           + (casas == 1 ? QStringLiteral(" deve ter no máximo 1 casa decimal")
                         : QStringLiteral(" deve ter no máximo %1 casas decimais").arg(casas));
}

NumeroTexto valorInicial(QStringView texto)
{
    NumeroTexto n;
    bool ponto = false;
    int digitos = 0;
    for (QChar c : texto) {
        if (c == u' ' || c == u'\t')
            continue;
        if (c >= u'0' && c <= u'9') {
            // Digits past the 30th end the reading, and what was read so far is kept.
            if (digitos >= MaximoDigitos)
                break;
            ++digitos;
            n.unidades = n.unidades * 10 + (c.unicode() - u'0');
            if (ponto)
                ++n.casas;
        } else if (c == u'.' && !ponto) {
            // The first point becomes the decimal separator; a second point ends the reading.
            ponto = true;
        } else {
            // A comma or any other character ends the number: "12,5" gives 12.
            break;
        }
    }
    return n;
}

bool acimaDoLimite(const NumeroTexto &valor, const NumeroTexto &base, long long multiplicador, long long divisor)
{
    // valor × divisor > base × multiplicador, each side keeping its decimals.
    Q_ASSERT(multiplicador > 0 && multiplicador <= FatorMaximo && divisor > 0 && divisor <= FatorMaximo);
    // With both factors at most 10 000 and at most 30 digits, each product stays below 10^34,
    // inside 128 bits.
    return NumeroTexto::comparar(NumeroTexto{valor.unidades * divisor, valor.casas},
                                 NumeroTexto{base.unidades * multiplicador, base.casas})
           > 0;
}

QString textoLimite(const NumeroTexto &base, long long multiplicador, long long divisor)
{
    // The limit in units of 1/10 000, rounded as "#,##0.0000" rounds.
    const i128 limite = dividirArredondando(base.unidades * multiplicador * potencia10(4), potencia10(base.casas) * divisor);
    const bool negativo = limite < 0;
    const i128 m = negativo ? -limite : limite;
    const QString inteira = agrupar(digitosDe(m / 10000));
    // Padding turns a remainder of 5 into "0005", so the decimals keep their places.
    const QString decimais = digitosDe(m % 10000).rightJustified(4, u'0');
    // Only the first two of the four decimals are kept; they are cut, not rounded again.
    return (negativo ? QStringLiteral("-") : QString()) + inteira + u',' + decimais.left(2);
}

QString formatarNumero(const NumeroTexto &valor, QStringView padrao)
{
    const int casas = decimaisDoPadrao(padrao);
    const i128 u = emCasas(valor, casas);
    if (u > std::numeric_limits<std::int64_t>::max() || u < std::numeric_limits<std::int64_t>::min()) {
        // Beyond what any field holds: plain digits, grouped.
        const QString inteira = agrupar(digitosDe((u < 0 ? -u : u) / potencia10(casas)));
        // The decimals are padded on the left to the pattern's count, so 5 at two decimals shows
        // as "05".
        const QString dec = digitosDe((u < 0 ? -u : u) % potencia10(casas)).rightJustified(casas, u'0');
        return inteira + (casas > 0 ? u',' + dec : QString());
    }
    // Within 64 bits, the value already rounded to the pattern's decimals is handed to the shared
    // formatter with the pattern itself.
    return detalhe::formatarDecimal(static_cast<std::int64_t>(u), casas, padrao);
}

QString formatarTexto(const QString &texto, QStringView padrao)
{
    const std::optional<NumeroTexto> n = lerNumero(texto);
    // The text is returned as given, not trimmed, when it is not numeric.
    return n ? formatarNumero(*n, padrao) : texto;
}

QString aaaammdd(const QString &texto)
{
    // A text that does not read as a dd/mm/yyyy date gives the empty text.
    const std::optional<Data> d = Data::lerDdMmAaaa(texto.trimmed());
    return d ? d->aaaaMmDd() : QString();
}

} // namespace fx::titles
