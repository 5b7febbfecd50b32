#include "chkdigit/chkdigit.h"

#include <cstring>

namespace {

// Where the fields of one kind of record lie. The function only ever touches
// the characters of the record its function code names.
struct Leiaute {
    size_t tipo; // 0: the record has no type field
    size_t numero;
    size_t larguraNumero;
    size_t tamanho;
    size_t larguraTamanho;
    size_t digito;
    int maximo; // the largest Tamanho accepted
};

constexpr Leiaute LeiauteCampo{0,
                               offsetof(RegDigitoCampo, Numero),
                               sizeof(RegDigitoCampo::Numero),
                               offsetof(RegDigitoCampo, Tamanho),
                               sizeof(RegDigitoCampo::Tamanho),
                               offsetof(RegDigitoCampo, Digito),
                               25};

constexpr Leiaute LeiauteBarras{offsetof(RegDigitoBarras, Tipo),
                                offsetof(RegDigitoBarras, Numero),
                                sizeof(RegDigitoBarras::Numero),
                                offsetof(RegDigitoBarras, Tamanho),
                                sizeof(RegDigitoBarras::Tamanho),
                                offsetof(RegDigitoBarras, Digito),
                                100};

constexpr Leiaute LeiauteBarras44{offsetof(RegDigitoBarras44, Tipo),
                                  offsetof(RegDigitoBarras44, Numero),
                                  sizeof(RegDigitoBarras44::Numero),
                                  offsetof(RegDigitoBarras44, Tamanho),
                                  sizeof(RegDigitoBarras44::Tamanho),
                                  offsetof(RegDigitoBarras44, Digito),
                                  44};

constexpr size_t MaiorNumero = sizeof(RegDigitoBarras::Numero);
constexpr size_t Retorno = offsetof(RegDigitoCampo, Retorno);

// A text field up to its first zero byte, without trailing blanks.
size_t lerTexto(const char *campo, size_t largura, char *destino)
{
    size_t n = 0;
    while (n < largura && campo[n] != '\0') {
        destino[n] = campo[n];
        ++n;
    }
    while (n > 0 && destino[n - 1] == ' ')
        --n;
    destino[n] = '\0';
    return n;
}

bool ehEspaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool ehDigito(char c) { return c >= '0' && c <= '9'; }

// The length field read the way C reads an integer from text: leading white
// space, an optional sign, then digits up to the first other character, so
// "6 " (written left-aligned), " 6" and "06" all read 6.
int lerTamanho(const char *campo, size_t largura)
{
    size_t i = 0;
    while (i < largura && ehEspaco(campo[i]))
        ++i;
    bool negativo = false;
    if (i < largura && (campo[i] == '+' || campo[i] == '-')) {
        negativo = campo[i] == '-';
        ++i;
    }
    int valor = 0;
    while (i < largura && ehDigito(campo[i])) {
        valor = valor * 10 + (campo[i] - '0');
        ++i;
    }
    return negativo ? -valor : valor;
}

// Weights 2, 1, 2, 1, ... from the rightmost digit; a product above 9 counts
// as the sum of its two digits (the product less 9).
int modulo10(const char *digitos, size_t n)
{
    int soma = 0;
    int peso = 2;
    for (size_t i = n; i-- > 0;) {
        int produto = (digitos[i] - '0') * peso;
        if (produto > 9)
            produto -= 9;
        soma += produto;
        peso = peso == 2 ? 1 : 2;
    }
    const int resto = soma % 10;
    return resto == 0 ? 0 : 10 - resto;
}

// Weights 2 to 9 from the rightmost digit, starting over at 2. A remainder of
// 0 or 1 cannot be written as 11 - r: collection bar codes use 0 there, the
// bank's bar codes 1 (a bank bar code's general digit is never 0).
int modulo11(const char *digitos, size_t n, bool arrecadacao)
{
    int soma = 0;
    int peso = 2;
    for (size_t i = n; i-- > 0;) {
        soma += (digitos[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    if (resto == 0 || resto == 1)
        return arrecadacao ? 0 : 1;
    return 11 - resto;
}

// Reads the request from the record and works out the digit on local copies.
// Returns the return code; `digito` is set only when it is "00".
const char *calcular(const char *registro, const Leiaute &leiaute, bool somenteBarras, int &digito)
{
    char numero[MaiorNumero + 1];
    const size_t comprimento = lerTexto(registro + leiaute.numero, leiaute.larguraNumero, numero);

    const int tamanho = lerTamanho(registro + leiaute.tamanho, leiaute.larguraTamanho);
    if (tamanho < 1 || tamanho > leiaute.maximo)
        return CHKDIGIT_TAMANHO_INVALIDO;

    bool barras = false;
    if (leiaute.tipo != 0) {
        char tipo[4];
        lerTexto(registro + leiaute.tipo, 3, tipo);
        for (char *c = tipo; *c != '\0'; ++c) {
            if (*c >= 'A' && *c <= 'Z')
                *c = static_cast<char>(*c - 'A' + 'a');
        }
        barras = std::strcmp(tipo, "i25") == 0;
        if (!barras && (somenteBarras || tipo[0] != '\0'))
            return CHKDIGIT_TIPO_INVALIDO;
    }

    const size_t usados = static_cast<size_t>(tamanho);
    for (size_t i = 0; i < usados; ++i) {
        if (i >= comprimento || !ehDigito(numero[i]))
            return CHKDIGIT_NAO_NUMERICO;
    }

    if (!barras) {
        digito = modulo10(numero, usados);
        return CHKDIGIT_CALCULADO;
    }

    // The bar code carries its own general digit in the middle: the 4th
    // position of a collection bar code (first digit 8), the 5th of a bank
    // bar code. That position is left out and the rest close up, so the
    // caller may put anything there. Tamanho - 1 digits remain; when the
    // number is too short to reach that position the last digit is the one
    // that drops out.
    const bool arrecadacao = numero[0] == '8';
    const size_t posicaoGeral = arrecadacao ? 3 : 4;
    char restantes[MaiorNumero];
    size_t n = 0;
    for (size_t i = 0; i < usados; ++i) {
        if (i != posicaoGeral)
            restantes[n++] = numero[i];
    }
    n = usados - 1;

    if (!arrecadacao) {
        digito = modulo11(restantes, n, false);
        return CHKDIGIT_CALCULADO;
    }

    // A collection bar code's third digit says how its digits are computed.
    const char terceiro = usados >= 3 ? numero[2] : '\0';
    if (terceiro == '6' || terceiro == '7') {
        digito = modulo10(restantes, n);
        return CHKDIGIT_CALCULADO;
    }
    if (terceiro == '8' || terceiro == '9') {
        digito = modulo11(restantes, n, true);
        return CHKDIGIT_CALCULADO;
    }
    return CHKDIGIT_ARRECADACAO_INVALIDA;
}

} // namespace

extern "C" CHKDIGIT_API int32_t chkdigit(void *registro)
{
    // No record, nowhere to write a return code: only the failure result.
    if (registro == nullptr)
        return 1;
    char *const bytes = static_cast<char *>(registro);

    const Leiaute *leiaute = nullptr;
    switch (bytes[0]) {
    case CHKDIGIT_FUNCAO_CAMPO:
        leiaute = &LeiauteCampo;
        break;
    case CHKDIGIT_FUNCAO_BARRAS44:
        leiaute = &LeiauteBarras44;
        break;
    case CHKDIGIT_FUNCAO_BARRAS:
        leiaute = &LeiauteBarras;
        break;
    default:
        // Without a known layout the digit's place is unknown: only the
        // return code, which every record has in the same place, is written.
        std::memcpy(bytes + Retorno, CHKDIGIT_FUNCAO_INVALIDA, 2);
        return 1;
    }

    int digito = 0;
    const char *retorno = calcular(bytes, *leiaute, bytes[0] == CHKDIGIT_FUNCAO_BARRAS44, digito);
    const bool calculado = std::memcmp(retorno, CHKDIGIT_CALCULADO, 2) == 0;

    bytes[leiaute->digito] = static_cast<char>('0' + (calculado ? digito : 0));
    std::memcpy(bytes + Retorno, retorno, 2);
    return calculado ? 0 : 1;
}

// The upper-case name is the same code, not a second function.
extern "C" CHKDIGIT_API int32_t CHKDIGIT(void *registro) __attribute__((alias("chkdigit")));
