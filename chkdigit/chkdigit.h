#ifndef FATURIX_CHKDIGIT_H
#define FATURIX_CHKDIGIT_H

/*
 * libchkdigit: check digits of the bank's documents.
 *
 * The modulus-10 digit of a number field and the general check digit of a
 * 44-digit bar code (the bank's bar codes and the collection bar codes that
 * begin with "8"). The plain entry point takes one request record that the
 * caller owns: it reads the request from the record and writes the answer
 * back into it. It keeps nothing between calls.
 *
 * The records are runs of single-byte characters with no terminator; the
 * first character, the function code, tells them apart. Only the return code
 * and the digit are ever written, nothing else of the caller's record.
 *
 * This header is valid C and C++, so that other programs and scripts can
 * load the library by name and use the same layouts.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define CHKDIGIT_STATIC_ASSERT(condicao, texto) static_assert(condicao, texto)
extern "C" {
#else
#define CHKDIGIT_STATIC_ASSERT(condicao, texto) _Static_assert(condicao, texto)
#endif

#define CHKDIGIT_API __attribute__((visibility("default")))

/* Function codes (the record's first character). */
#define CHKDIGIT_FUNCAO_CAMPO    '1' /* RegDigitoCampo: modulus 10 of up to 25 digits */
#define CHKDIGIT_FUNCAO_BARRAS44 'A' /* RegDigitoBarras44: bar-code digit, up to 44 digits */
#define CHKDIGIT_FUNCAO_BARRAS   'D' /* RegDigitoBarras: bar-code digit or modulus 10, up to 100 digits */

/* Return codes written into Retorno. */
#define CHKDIGIT_CALCULADO            "00" /* digit computed */
#define CHKDIGIT_NAO_NUMERICO         "01" /* one of the first Tamanho characters is not a digit */
#define CHKDIGIT_TAMANHO_INVALIDO     "02" /* Tamanho below 1 or above the record's limit */
#define CHKDIGIT_TIPO_INVALIDO        "03" /* Tipo neither "I25" nor (function D only) blank */
#define CHKDIGIT_FUNCAO_INVALIDA      "04" /* function code other than 1, A and D */
#define CHKDIGIT_ARRECADACAO_INVALIDA "05" /* collection bar code whose third digit is not 6-9 */

/* Function "1": modulus 10 of a field. */
typedef struct RegDigitoCampo {
    char Funcao[1];  /* in: "1" */
    char Retorno[2]; /* out: return code */
    char Numero[25]; /* in: the digits, left-aligned; trailing blanks ignored */
    char Tamanho[2]; /* in: digits to use, decimal text, 1 to 25 */
    char Digito[1];  /* out: the check digit */
} RegDigitoCampo;

/* Function "D": bar-code digit ("I25") or modulus 10 (blank type) of a long number. */
typedef struct RegDigitoBarras {
    char Funcao[1];   /* in: "D" */
    char Retorno[2];  /* out */
    char Tipo[3];     /* in: "I25" in any letter case, or blank */
    char Numero[100]; /* in */
    char Tamanho[3];  /* in: 1 to 100 */
    char Digito[1];   /* out */
} RegDigitoBarras;

/* Function "A": bar-code digit of up to 44 digits. */
typedef struct RegDigitoBarras44 {
    char Funcao[1];  /* in: "A" */
    char Retorno[2]; /* out */
    char Tipo[3];    /* in: "I25" in any letter case; nothing else */
    char Numero[44]; /* in */
    char Tamanho[2]; /* in: 1 to 44 */
    char Digito[1];  /* out */
} RegDigitoBarras44;

CHKDIGIT_STATIC_ASSERT(sizeof(RegDigitoCampo) == 31, "RegDigitoCampo has 31 characters");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoCampo, Retorno) == 1, "RegDigitoCampo.Retorno");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoCampo, Numero) == 3, "RegDigitoCampo.Numero");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoCampo, Tamanho) == 28, "RegDigitoCampo.Tamanho");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoCampo, Digito) == 30, "RegDigitoCampo.Digito");

CHKDIGIT_STATIC_ASSERT(sizeof(RegDigitoBarras) == 110, "RegDigitoBarras has 110 characters");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras, Retorno) == 1, "RegDigitoBarras.Retorno");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras, Tipo) == 3, "RegDigitoBarras.Tipo");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras, Numero) == 6, "RegDigitoBarras.Numero");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras, Tamanho) == 106, "RegDigitoBarras.Tamanho");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras, Digito) == 109, "RegDigitoBarras.Digito");

CHKDIGIT_STATIC_ASSERT(sizeof(RegDigitoBarras44) == 53, "RegDigitoBarras44 has 53 characters");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras44, Retorno) == 1, "RegDigitoBarras44.Retorno");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras44, Tipo) == 3, "RegDigitoBarras44.Tipo");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras44, Numero) == 6, "RegDigitoBarras44.Numero");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras44, Tamanho) == 50, "RegDigitoBarras44.Tamanho");
CHKDIGIT_STATIC_ASSERT(offsetof(RegDigitoBarras44, Digito) == 52, "RegDigitoBarras44.Digito");

/*
 * The function, exported under both names for the same code. `registro` is
 * the address of one of the records above. Result: 0 when the digit was
 * computed ("00"), 1 for every other return code, and 1 for a null
 * `registro` (nothing is written then). Never fails otherwise.
 */
typedef int32_t (*chkdigit_funcao)(void *registro);
CHKDIGIT_API int32_t chkdigit(void *registro);
CHKDIGIT_API int32_t CHKDIGIT(void *registro);

/*
 * The chkdigit class, for scripts and programs that prefer an object to a
 * record: the same digits, and the return code of the object's last
 * calculation ("00" for a new object).
 *
 * Texts come in as NUL-ended single-byte text; a null text counts as empty.
 * A number is cut to its first 100 characters and a type to its first 3.
 * Answers go into a buffer the caller provides with its capacity in bytes,
 * NUL-ended. Each method returns 0 when it wrote its answer; -1 when the
 * object is null or the buffer cannot hold the answer and its NUL (a
 * buffer of at least one byte then holds the empty text). The calculation
 * and the stored return code do not depend on the buffer.
 *
 * chkdigit_CalcularModulo10 and chkdigit_CalcularCodigoBarras answer one
 * character: the digit, or one blank when there is none (see
 * chkdigit_CodigoRetorno for why). chkdigit_CodigoRetorno answers the two
 * characters "00" to "05".
 */
typedef struct chkdigit_objeto chkdigit_objeto;

CHKDIGIT_API chkdigit_objeto *chkdigit_criar(void);
CHKDIGIT_API void chkdigit_liberar(chkdigit_objeto *objeto);
CHKDIGIT_API int32_t chkdigit_CalcularModulo10(chkdigit_objeto *objeto, const char *pNumero, char *pVal, size_t capacidade);
/* pTipo "I25" in any letter case: the bar-code rule; empty: modulus 10; anything else: "03". */
CHKDIGIT_API int32_t chkdigit_CalcularCodigoBarras(chkdigit_objeto *objeto, const char *pTipo, const char *pNumero, char *pVal,
                                                   size_t capacidade);
CHKDIGIT_API int32_t chkdigit_CodigoRetorno(const chkdigit_objeto *objeto, char *pVal, size_t capacidade);

#ifdef __cplusplus
}
#endif

#endif
