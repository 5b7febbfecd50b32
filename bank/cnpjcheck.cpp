#include "bank/bancos.h"
#include "bank/digitos.h"

namespace {

// A CNPJ's check digit over its first n digits: weights 2 to 9 from the
// rightmost, starting over at 2; r = sum mod 11; 0 when r is below 2, else
// 11 - r.
int digitoCnpj(const char *cnpj, std::size_t n)
{
    int soma = 0;
    int peso = 2;
    for (std::size_t i = n; i-- > 0;) {
        soma += fx::digitos::valor(cnpj[i]) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

extern "C" BANCOS_API int32_t cnpjcheck(char *cnpj)
{
    constexpr std::size_t Digitos = 14;
    if (cnpj == nullptr)
        return BANCOS_ARGUMENTO_NULO;
    if (fx::digitos::comprimento(cnpj, Digitos + 1) != Digitos || !fx::digitos::soDigitos(cnpj, Digitos))
        return BANCOS_INSCRICAO_MAL_FORMADA;

    const int primeiro = digitoCnpj(cnpj, 12);
    const int segundo = digitoCnpj(cnpj, 13);
    const bool certos = fx::digitos::valor(cnpj[12]) == primeiro && fx::digitos::valor(cnpj[13]) == segundo;
    return certos ? BANCOS_INSCRICAO_VALIDA : BANCOS_DIGITOS_ERRADOS;
}
