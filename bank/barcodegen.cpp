#include "bank/bancos.h"
#include "bank/digitos.h"

// The second check digit of the bar code's free field. The caller appends the
// modulus-10 digit of the number; this is the second half of the "double
// digit" rule of bank/digitos.h, and when the remainder is 1 the raise of that
// modulus-10 digit is left to the caller (answer 3).
extern "C" BANCOS_API int32_t barcodegen(char *numero, char *digito)
{
    if (numero == nullptr || digito == nullptr)
        return BANCOS_ARGUMENTO_NULO;
    // Any number is far below this; the bound only keeps a text without its
    // NUL from being read without end.
    constexpr std::size_t Maximo = 1000;
    const std::size_t n = fx::digitos::comprimento(numero, Maximo + 1);
    if (n < 2 || n > Maximo)
        return BANCOS_TAMANHO_INVALIDO;
    if (!fx::digitos::soDigitos(numero, n))
        return BANCOS_NAO_NUMERICO;

    const int segundo = fx::digitos::segundoDigito(fx::digitos::restoModulo11(numero, n));
    if (segundo < 0)
        return BANCOS_ELEVAR_DIGITO;
    digito[0] = fx::digitos::caractere(segundo);
    return BANCOS_CALCULADO;
}

extern "C" BANCOS_API int32_t BARCODEGEN(char *numero, char *digito) __attribute__((alias("barcodegen")));
