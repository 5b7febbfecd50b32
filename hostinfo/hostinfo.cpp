#include "hostinfo/hostinfo.h"

#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

void responder(RegConsultaEstacao *registro, const char *retorno)
{
    std::memcpy(registro->Retorno, retorno, sizeof registro->Retorno);
}

// The computer's name up to its first ".": a fully qualified name
// ("estacao01.empresa.local") is known on the network by its first label,
// and the branch workstations are told apart by that label's first letters.
// False when the system gives no name.
bool nomeComputador(char *destino, size_t largura, size_t &comprimento)
{
    char nome[HOST_NAME_MAX + 2];
    if (gethostname(nome, sizeof nome - 1) != 0)
        return false;
    nome[sizeof nome - 1] = '\0';
    size_t n = 0;
    while (nome[n] != '\0' && nome[n] != '.')
        ++n;
    if (n == 0)
        return false;
    comprimento = n < largura ? n : largura;
    std::memcpy(destino, nome, comprimento);
    return true;
}

} // namespace

extern "C" HOSTINFO_API int32_t hostinfo(void *dados)
{
    if (dados == nullptr)
        return 1;
    auto *registro = static_cast<RegConsultaEstacao *>(dados);

    if (registro->Funcao[0] != HOSTINFO_FUNCAO_ESTACAO) {
        responder(registro, HOSTINFO_FUNCAO_INVALIDA);
        return 1;
    }
    if (std::memcmp(registro->SubFuncao, HOSTINFO_SUBFUNCAO_COMPUTADOR, sizeof registro->SubFuncao) != 0) {
        responder(registro, HOSTINFO_SUBFUNCAO_INVALIDA);
        return 1;
    }

    char nome[sizeof registro->Resposta];
    size_t comprimento = 0;
    if (!nomeComputador(nome, sizeof nome, comprimento)) {
        responder(registro, HOSTINFO_SEM_RESPOSTA);
        return 1;
    }
    std::memset(registro->Resposta, ' ', sizeof registro->Resposta);
    std::memcpy(registro->Resposta, nome, comprimento);
    responder(registro, HOSTINFO_RESPONDIDO);
    return 0;
}

// The upper-case name is the same code, not a second function.
extern "C" HOSTINFO_API int32_t HOSTINFO(void *registro) __attribute__((alias("hostinfo")));
