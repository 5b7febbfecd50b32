#pragma once

// The digit rules the bank's libraries share. Each library compiles its own
// copy; nothing here is exported.

#include <cstddef>

namespace fx::digitos {

inline bool ehDigito(char c) { return c >= '0' && c <= '9'; }
inline int valor(char c) { return c - '0'; }

// Length of a NUL-ended text, reading no further than `maximo` characters.
inline std::size_t comprimento(const char *texto, std::size_t maximo)
{
    std::size_t n = 0;
    while (n < maximo && texto[n] != '\0')
        ++n;
    return n;
}

// True when the first n characters are all digits. The text's NUL counts as a
// non-digit, so nothing past it is ever read.
inline bool soDigitos(const char *texto, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (!ehDigito(texto[i]))
            return false;
    }
    return true;
}

// Modulus 10: weights 2, 1, 2, 1, ... from the rightmost digit; a product
// above 9 counts as the product less 9 (the sum of its two digits);
// r = sum mod 10; the digit is 0 when r is 0, else 10 - r.
inline int modulo10(const char *digitos, std::size_t n)
{
    int soma = 0;
    int peso = 2;
    for (std::size_t i = n; i-- > 0;) {
        int produto = valor(digitos[i]) * peso;
        if (produto > 9)
            produto -= 9;
        soma = (soma + produto) % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return soma == 0 ? 0 : 10 - soma;
}

// The remainder mod 11 of the digits weighted 2, 3, 4, 5, 6, 7 from the
// rightmost one, starting over at 2 after 7. `final`, when not negative, is
// one more digit after the n of the text: it is the rightmost and weighs 2.
inline int restoModulo11(const char *digitos, std::size_t n, int final = -1)
{
    int soma = 0;
    int peso = 2;
    if (final >= 0) {
        soma = final * peso;
        peso = 3;
    }
    for (std::size_t i = n; i-- > 0;) {
        soma = (soma + valor(digitos[i]) * peso) % 11;
        peso = peso == 7 ? 2 : peso + 1;
    }
    return soma % 11;
}

// The second digit from a modulus-11 remainder: 0 for remainder 0, 11 - r for
// remainders 2 to 10; remainder 1 has no digit (-1).
inline int segundoDigito(int resto)
{
    if (resto == 0)
        return 0;
    if (resto == 1)
        return -1;
    return 11 - resto;
}

struct DigitoDuplo {
    int primeiro;
    int segundo;
};

// The bank's "double digit" of a number (nosso número, beneficiary code,
// agency, the bar code's free field):
//   d1 = modulus 10 of the number (above);
//   d2 from the remainder r of the modulus 11 of the number followed by d1
//        (weights 2 to 7 from the right, so d1 weighs 2): r = 0 gives 0,
//        r from 2 to 10 gives 11 - r;
//   r = 1 gives no d2: d1 is raised by one, 9 becoming 0, and d2 is computed
//        again over the number followed by the new d1.
// One raise always suffices: raising d1 adds 2 to the weighted sum
// (remainder 3), and 9 becoming 0 takes 18 from it (remainder 5).
// barcodegen receives the number already followed by d1 and leaves the raise
// to its caller; nnumcalc does both steps.
inline DigitoDuplo digitoDuplo(const char *digitos, std::size_t n)
{
    DigitoDuplo resultado{modulo10(digitos, n), 0};
    int segundo = segundoDigito(restoModulo11(digitos, n, resultado.primeiro));
    if (segundo < 0) {
        resultado.primeiro = (resultado.primeiro + 1) % 10;
        segundo = segundoDigito(restoModulo11(digitos, n, resultado.primeiro));
    }
    resultado.segundo = segundo;
    return resultado;
}

inline char caractere(int digito) { return static_cast<char>('0' + digito); }

} // namespace fx::digitos
