#include "bank/bancos.h"
#include "bank/digitos.h"

// The two check digits the bank gives the nosso número (8 digits), the first
// 11 digits of a beneficiary code and the 4-digit agency. See the "double
// digit" rule in bank/digitos.h.
extern "C" BANCOS_API int32_t nnumcalc(char *numero, char *digitos, int32_t tamanho)
{
    if (numero == nullptr || digitos == nullptr)
        return BANCOS_ARGUMENTO_NULO;
    if (tamanho < 1)
        return BANCOS_TAMANHO_INVALIDO;
    const auto n = static_cast<std::size_t>(tamanho);
    if (!fx::digitos::soDigitos(numero, n))
        return BANCOS_NAO_NUMERICO;

    const fx::digitos::DigitoDuplo dv = fx::digitos::digitoDuplo(numero, n);
    digitos[0] = fx::digitos::caractere(dv.primeiro);
    digitos[1] = fx::digitos::caractere(dv.segundo);
    return BANCOS_CALCULADO;
}

// The upper-case name is the same code, not a second function.
extern "C" BANCOS_API int32_t NNUMCALC(char *numero, char *digitos, int32_t tamanho) __attribute__((alias("nnumcalc")));
