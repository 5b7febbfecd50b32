/*
 * Reads the ddmmyyyy text into day, month and year after the null and eight-digit tests, then
 * checks them against the Gregorian month lengths, where February has 29 days in leap years.
 */
#include "bank/bancos.h"
#include "bank/digitos.h"

namespace {

// Callers have already checked that the characters are digits, so two or four of them always fit
// in an int.
int numero(const char *digitos, std::size_t n)
{
    int valor = 0;
    for (std::size_t i = 0; i < n; ++i)
        valor = valor * 10 + fx::digitos::valor(digitos[i]);
    return valor;
}

bool bissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

int diasDoMes(int mes, int ano)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mes == 2 && bissexto(ano) ? 29 : dias[mes - 1];
}

} // namespace

extern "C" BANCOS_API int32_t datecheck(char *data)
{
    constexpr std::size_t Digitos = 8;
    if (data == nullptr)
        return BANCOS_ARGUMENTO_NULO;
    // A date field still being typed gives fewer digits: that is no date.
    if (fx::digitos::comprimento(data, Digitos + 1) != Digitos || !fx::digitos::soDigitos(data, Digitos))
        return BANCOS_DATA_MAL_FORMADA;

    const int dia = numero(data, 2);
    const int mes = numero(data + 2, 2);
    const int ano = numero(data + 4, 4);
    // The month is kept to 1-12 before diasDoMes indexes its table; for example, 29022023 gives
    // day 29 above 28 and answers 0.
    if (ano < 1 || mes < 1 || mes > 12 || dia < 1 || dia > diasDoMes(mes, ano))
        return BANCOS_DATA_INEXISTENTE;
    return BANCOS_DATA_VALIDA;
}
