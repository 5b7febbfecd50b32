#ifndef FATURIX_HOSTINFO_H
#define FATURIX_HOSTINFO_H

/*
 * libhostinfo: questions about the workstation the program runs on.
 *
 * One function, exported as `hostinfo` and `HOSTINFO` (the same code), takes
 * one request record that the caller owns: the caller fills the function and
 * sub-function codes, the library writes the return code and, when it
 * answered, the answer. The record is a run of single-byte characters with no
 * terminator. The library keeps nothing between calls.
 *
 * The one question answered is function "4", sub-function "15": the
 * computer's name, up to its first "." (the short name the network knows it
 * by), left-aligned in Resposta and padded with blanks. Every other request
 * answers a failure.
 *
 * This header is valid C and C++.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define HOSTINFO_STATIC_ASSERT(condicao, texto) static_assert(condicao, texto)
extern "C" {
#else
#define HOSTINFO_STATIC_ASSERT(condicao, texto) _Static_assert(condicao, texto)
#endif

#define HOSTINFO_API __attribute__((visibility("default")))

/* Function and sub-function codes. */
#define HOSTINFO_FUNCAO_ESTACAO       '4'  /* questions about this workstation */
#define HOSTINFO_SUBFUNCAO_COMPUTADOR "15" /* the computer's name */

/* Return codes written into Retorno. */
#define HOSTINFO_RESPONDIDO         "00" /* Resposta holds the answer */
#define HOSTINFO_FUNCAO_INVALIDA    "01" /* a function other than "4" */
#define HOSTINFO_SUBFUNCAO_INVALIDA "02" /* function "4" with a sub-function other than "15" */
#define HOSTINFO_SEM_RESPOSTA       "03" /* the system did not give the name */

typedef struct RegConsultaEstacao {
    char Funcao[1];     /* in: "4" */
    char SubFuncao[2];  /* in: "15" */
    char Retorno[2];    /* out: return code */
    char Resposta[255]; /* out: the answer, left-aligned, blank-padded; untouched on a failure */
} RegConsultaEstacao;

HOSTINFO_STATIC_ASSERT(sizeof(RegConsultaEstacao) == 260, "RegConsultaEstacao has 260 characters");
HOSTINFO_STATIC_ASSERT(offsetof(RegConsultaEstacao, SubFuncao) == 1, "RegConsultaEstacao.SubFuncao");
HOSTINFO_STATIC_ASSERT(offsetof(RegConsultaEstacao, Retorno) == 3, "RegConsultaEstacao.Retorno");
HOSTINFO_STATIC_ASSERT(offsetof(RegConsultaEstacao, Resposta) == 5, "RegConsultaEstacao.Resposta");

/*
 * `registro` is the address of a RegConsultaEstacao. Result: 0 when Retorno
 * is "00", 1 for every other return code and for a null record (of which
 * nothing is written).
 */
typedef int32_t (*hostinfo_funcao)(void *registro);
HOSTINFO_API int32_t hostinfo(void *registro);
HOSTINFO_API int32_t HOSTINFO(void *registro);

#ifdef __cplusplus
}
#endif

#endif
