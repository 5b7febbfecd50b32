#ifndef FATURIX_BANCOS_H
#define FATURIX_BANCOS_H

/*
 * The bank's five check libraries, one shared library each
 * (libnnumcalc.so, libcnpjcheck.so, libcpfcheck.so, libdatecheck.so,
 * libbarcodegen.so), each exporting one function with C linkage under its
 * lower-case name; nnumcalc and barcodegen also under their upper-case
 * names, the same code.
 *
 * Inputs are NUL-ended single-byte texts. Outputs are written as exactly the
 * bytes named below, with no NUL added; nothing else of the caller's buffers
 * is written. The functions keep nothing between calls.
 *
 * This header is valid C and C++, so that other programs and scripts can
 * load the libraries by name and call them with the same prototypes.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BANCOS_API __attribute__((visibility("default")))

/* nnumcalc and barcodegen: success. */
#define BANCOS_CALCULADO 0
/* nnumcalc: `tamanho` below 1; barcodegen: fewer than two characters. */
#define BANCOS_TAMANHO_INVALIDO 1
/* nnumcalc: one of the first `tamanho` characters is not a digit (the end
 * of the text before them counts as a non-digit); barcodegen: one of the
 * characters is not a digit. */
#define BANCOS_NAO_NUMERICO 2
/* barcodegen: the modulus-10 digit at the end of the number gives no second
 * digit; the caller raises it by one (9 becomes 0) and calls again. */
#define BANCOS_ELEVAR_DIGITO 3
/* Any function: a null pointer. */
#define BANCOS_ARGUMENTO_NULO 4

/* cnpjcheck and cpfcheck: the check digits are right. */
#define BANCOS_INSCRICAO_VALIDA 0
/* cnpjcheck and cpfcheck: digits and length right, check digits wrong. */
#define BANCOS_DIGITOS_ERRADOS 1
/* cnpjcheck and cpfcheck: not exactly 14 (11) digits. */
#define BANCOS_INSCRICAO_MAL_FORMADA 2

/* datecheck: a real calendar date. Every other answer means invalid. */
#define BANCOS_DATA_VALIDA 1
/* datecheck: eight digits that are no date (31/04, 29/02 of a common year,
 * day or month 00, year 0000). */
#define BANCOS_DATA_INEXISTENTE 0
/* datecheck: not exactly eight digits. */
#define BANCOS_DATA_MAL_FORMADA 2

/*
 * The two check digits of the first `tamanho` characters of `numero`
 * (the "double digit" rule, see bank/digitos.h), written as two characters
 * "0"-"9" into digitos[0] and digitos[1]. Characters after the first
 * `tamanho` are not read. On an error nothing is written.
 */
typedef int32_t (*nnumcalc_funcao)(char *numero, char *digitos, int32_t tamanho);
BANCOS_API int32_t nnumcalc(char *numero, char *digitos, int32_t tamanho);
BANCOS_API int32_t NNUMCALC(char *numero, char *digitos, int32_t tamanho);

/*
 * A CNPJ of exactly 14 digits: 0 when its two last digits are the modulus-11
 * check digits of the first twelve, 1 when they are not, 2 when the text is
 * not 14 digits. The text is only read. "00000000000000" passes the rule;
 * callers that refuse it do so before calling.
 */
typedef int32_t (*cnpjcheck_funcao)(char *cnpj);
BANCOS_API int32_t cnpjcheck(char *cnpj);

/*
 * A CPF of exactly 11 digits: writes the two check digits computed from its
 * first nine into digitos[0] and digitos[1], then answers 0 when they equal
 * the CPF's last two, 1 when not. A text that is not 11 digits answers 2 and
 * nothing is written.
 */
typedef int32_t (*cpfcheck_funcao)(char *cpf, char *digitos);
BANCOS_API int32_t cpfcheck(char *cpf, char *digitos);

/*
 * A date as exactly eight digits ddmmyyyy: 1 when it is a real date of the
 * Gregorian calendar, years 0001 to 9999; 0 when it is not; 2 when the text
 * is not eight digits (an incomplete date). The text is only read.
 */
typedef int32_t (*datecheck_funcao)(char *data);
BANCOS_API int32_t datecheck(char *data);

/*
 * The second check digit of the free field of a bar code. `numero` holds the
 * number followed by its modulus-10 digit. Answers 0 and writes the modulus-11
 * digit of the whole text (see bank/digitos.h) into digito[0]; answers 3 and
 * writes nothing when that digit does not exist, so that the caller raises its
 * modulus-10 digit by one (9 becomes 0) and calls again.
 */
typedef int32_t (*barcodegen_funcao)(char *numero, char *digito);
BANCOS_API int32_t barcodegen(char *numero, char *digito);
BANCOS_API int32_t BARCODEGEN(char *numero, char *digito);

#ifdef __cplusplus
}
#endif

#endif
