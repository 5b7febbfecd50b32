#pragma once

// Numbers as the title entry's checks read them from a field's text, in
// Brazilian notation whatever the workstation's locale, and held exactly:
// a limit "to the cent" holds at the cent (a discount of 2,97 on a title of
// 3,00 is 99 % exactly and passes), which binary floating point cannot
// promise.
//
//   numerico("1.234,56")  true      numerico("-1")  false (no sign)
//   numerico("1E3")       false     numerico(" 1")  false (no blanks)
//   acimaDoLimite(lerNumero("2,98"), lerNumero("3,00"), 99, 100)   true
//   textoLimite(lerNumero("1000,00"), 17, 3000)                    "5,66"

#include <QString>
#include <QStringView>

#include <optional>

namespace fx::titles {

// An exact decimal: unidades × 10^-casas.
struct NumeroTexto {
    __int128 unidades = 0;
    int casas = 0;

    bool zero() const { return unidades == 0; }
    bool positivo() const { return unidades > 0; }
    // -1, 0 or 1, exactly, for any values the readers give.
    static int comparar(const NumeroTexto &a, const NumeroTexto &b);
    static NumeroTexto inteiro(long long n) { return NumeroTexto{n, 0}; }
    // The whole number nearest to the value, a half to the even one; nothing
    // outside the 16-bit range.
    std::optional<int> inteiro16ParAoMeio() const;
    // The whole part (the decimals dropped).
    long long parteInteira() const;
};

// The text is one number: digits, grouping dots anywhere in the integer part
// (they are ignored), at most one decimal comma, at least one digit; no sign,
// exponent or blank.
bool numerico(QStringView texto);
// Its value; nothing when it is not numeric or has more than 30 digits.
std::optional<NumeroTexto> lerNumero(QStringView texto);

// --- the one reading of a typed days, amount or percentage field ----------------------
//
// What such a field holds, read the one way its leave check, the complete
// check, the save and the defaults editor's model file all read it: a value
// the save would store otherwise than the field shows it (the days of "5,",
// the cents of "0,001") is no value, but a refusal that names the field.
//
//   lerDias(u"5")         Numero 5        lerDias(u"5,")  NaoInteiro
//   lerDias(u"x")         NaoNumerico     lerDias(u" ")   Vazio
//   lerDecimal(u"1.234,5", 2)  Numero 1234,5
//   lerDecimal(u"0,001", 2)    CasasDemais     lerDecimal(u"2,400", 1)  Numero 2,4
struct NumeroDigitado {
    enum class Estado {
        Vazio,       // empty or blanks only
        Numero,      // `valor` holds it
        NaoNumerico, // no number at all
        NaoInteiro,  // a number of days with a comma or a dot
        CasasDemais, // more decimals (other than zeros) than the field keeps
    };
    Estado estado = Estado::Vazio;
    NumeroTexto valor; // with at most the field's decimals

    bool lido() const { return estado == Estado::Numero; }
    // The value when it was read, else nothing.
    std::optional<NumeroTexto> numero() const { return lido() ? std::optional(valor) : std::nullopt; }
};

// A whole number (days, a count): digits only, blanks around ignored.
NumeroDigitado lerDias(QStringView texto);
// An amount or a percentage in the notation of lerNumero (blanks around
// ignored) with at most `casas` decimals; zeros after them change nothing
// and are dropped.
NumeroDigitado lerDecimal(QStringView texto, int casas);

// The sentences that refuse such a text, naming the field as the screen's
// messages call it ("O prazo de protesto", "O valor do desconto"):
// "... deve ser um número inteiro de dias", "... deve ter no máximo 2 casas
// decimais" ("1 casa decimal").
QString mensagemDiasInteiros(const QString &campo);
QString mensagemCasasDecimais(const QString &campo, int casas);

// The value of the longest leading part of the text that reads as a number:
// blanks anywhere skipped, digits with the point as the decimal separator;
// reading stops at the first other character (a comma included). An empty
// text, or one beginning with something else, gives 0.
NumeroTexto valorInicial(QStringView texto);

// valor > base × multiplicador ÷ divisor, exactly, for multiplicador and
// divisor from 1 to 10 000 and any values the readers give.
bool acimaDoLimite(const NumeroTexto &valor, const NumeroTexto &base, long long multiplicador, long long divisor);

// base × multiplicador ÷ divisor shown with "#,##0.0000" (rounded half away
// from zero to four decimals) and then cut after the second decimal: the
// limit a refusal shows ("9.900,00", "5,66", "99,00").
QString textoLimite(const NumeroTexto &base, long long multiplicador, long long divisor);

// The value shown with a display pattern ("##0.00", "#,##0.00",
// "###,###,###,###,##0.00", "##,###,##0.00", "##0.0", "##0.000"): grouping
// dots where the pattern has a ",", the decimal comma, rounded half away from
// zero to the pattern's decimals.
QString formatarNumero(const NumeroTexto &valor, QStringView padrao);
// The same on a text: a text that is not numeric comes back unchanged.
QString formatarTexto(const QString &texto, QStringView padrao);

// A field that holds nothing but blanks.
inline bool vazio(const QString &s) { return s.trimmed().isEmpty(); }

// A "dd/mm/yyyy" field as "yyyymmdd", so that dates compare as texts; "" when
// the field holds no date.
QString aaaammdd(const QString &texto);

} // namespace fx::titles
