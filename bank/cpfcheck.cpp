#include "bank/bancos.h"
#include "bank/digitos.h"

namespace {

// A CPF's check digit over its first n digits (9, then 10): weights 2, 3, ...
// from the rightmost; r = sum mod 11; 0 when r is below 2, else 11 - r.
int digitoCpf(const char *cpf, std::size_t n, int anterior = -1)
{
    int soma = 0;
    int peso = 2;
    if (anterior >= 0) {
        soma = anterior * peso;
        ++peso;
    }
    for (std::size_t i = n; i-- > 0;)
        soma += fx::digitos::valor(cpf[i]) * peso++;
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

extern "C" BANCOS_API int32_t cpfcheck(char *cpf, char *digitos)
{
    constexpr std::size_t Digitos = 11;
    if (cpf == nullptr || digitos == nullptr)
        return BANCOS_ARGUMENTO_NULO;
    if (fx::digitos::comprimento(cpf, Digitos + 1) != Digitos || !fx::digitos::soDigitos(cpf, Digitos))
        return BANCOS_INSCRICAO_MAL_FORMADA;

    // The second digit is computed over the first nine followed by the
    // computed first digit, not the typed one.
    const int primeiro = digitoCpf(cpf, 9);
    const int segundo = digitoCpf(cpf, 9, primeiro);
    digitos[0] = fx::digitos::caractere(primeiro);
    digitos[1] = fx::digitos::caractere(segundo);
    const bool certos = fx::digitos::valor(cpf[9]) == primeiro && fx::digitos::valor(cpf[10]) == segundo;
    return certos ? BANCOS_INSCRICAO_VALIDA : BANCOS_DIGITOS_ERRADOS;
}
