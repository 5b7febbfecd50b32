// A stand-in for one of the bank's libraries (or hostinfo), for tests that
// need a chosen answer: the same file name and functions as the real
// library, built into the stand-in folder, from where a test copies it into
// its own program folder. Which library it stands in for is chosen when it is
// built (FX_SUBSTITUTO_NNUMCALC, ...).
//
// Next to the library, in the program folder:
//   <nome>.respostas  the answers, one line per call in order, the last one
//                     repeating: the result, optionally followed by ":" and
//                     the bytes to write into the output (at most its width;
//                     cnpjcheck and datecheck write over their one buffer).
//                     For hostinfo a result of 0 answers "00" with the bytes
//                     as the name; any other result is written as the
//                     two-digit return code and the function returns 1.
//                     No file, or an empty one: the result is -1 (hostinfo:
//                     "99") and nothing is written.
//   <nome>.chamadas   one line appended per call: the arguments joined by
//                     "|", output buffers as they were before the call.
// Both files are read at every call, so a test may change the answers between
// calls; the number of lines in <nome>.chamadas picks the answer.

#include "bank/bancos.h"
#include "hostinfo/hostinfo.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The folder this copy of the library was loaded from.
std::string pastaPropria()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&pastaPropria), &info) == 0 || info.dli_fname == nullptr)
        return ".";
    std::string caminho = info.dli_fname;
    const auto barra = caminho.rfind('/');
    return barra == std::string::npos ? std::string(".") : caminho.substr(0, barra);
}

std::vector<std::string> linhas(const std::string &arquivo)
{
    std::vector<std::string> resultado;
    std::ifstream entrada(arquivo, std::ios::binary);
    std::string linha;
    while (std::getline(entrada, linha)) {
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        resultado.push_back(linha);
    }
    return resultado;
}

struct Resposta {
    int resultado = -1;
    bool temSaida = false;
    std::string saida;
};

// Records the call and picks its answer.
Resposta responder(const char *nome, const std::string &argumentos)
{
    const std::string base = pastaPropria() + "/" + nome;
    const std::size_t feitas = linhas(base + ".chamadas").size();
    {
        std::ofstream registro(base + ".chamadas", std::ios::binary | std::ios::app);
        registro << argumentos << '\n';
    }

    Resposta resposta;
    const std::vector<std::string> respostas = linhas(base + ".respostas");
    if (respostas.empty())
        return resposta;
    const std::string &linha = respostas[feitas < respostas.size() ? feitas : respostas.size() - 1];
    const auto doisPontos = linha.find(':');
    resposta.resultado = std::atoi(linha.substr(0, doisPontos).c_str());
    if (doisPontos != std::string::npos) {
        resposta.temSaida = true;
        resposta.saida = linha.substr(doisPontos + 1);
    }
    return resposta;
}

void escrever(const Resposta &resposta, char *saida, std::size_t largura)
{
    if (!resposta.temSaida)
        return;
    const std::size_t n = resposta.saida.size() < largura ? resposta.saida.size() : largura;
    std::memcpy(saida, resposta.saida.data(), n);
}

[[maybe_unused]] std::string texto(const char *s) { return s == nullptr ? std::string() : std::string(s); }
[[maybe_unused]] std::string bytes(const char *s, std::size_t n) { return s == nullptr ? std::string() : std::string(s, n); }

} // namespace

extern "C" {

#ifdef FX_SUBSTITUTO_NNUMCALC
BANCOS_API int32_t nnumcalc(char *numero, char *digitos, int32_t tamanho)
{
    const Resposta r = responder("nnumcalc", texto(numero) + "|" + std::to_string(tamanho) + "|" + bytes(digitos, 2));
    if (digitos != nullptr)
        escrever(r, digitos, 2);
    return r.resultado;
}
BANCOS_API int32_t NNUMCALC(char *numero, char *digitos, int32_t tamanho) __attribute__((alias("nnumcalc")));
#endif

#ifdef FX_SUBSTITUTO_CNPJCHECK
BANCOS_API int32_t cnpjcheck(char *cnpj)
{
    const Resposta r = responder("cnpjcheck", texto(cnpj));
    if (cnpj != nullptr)
        escrever(r, cnpj, std::strlen(cnpj));
    return r.resultado;
}
#endif

#ifdef FX_SUBSTITUTO_CPFCHECK
BANCOS_API int32_t cpfcheck(char *cpf, char *digitos)
{
    const Resposta r = responder("cpfcheck", texto(cpf) + "|" + bytes(digitos, 2));
    if (digitos != nullptr)
        escrever(r, digitos, 2);
    return r.resultado;
}
#endif

#ifdef FX_SUBSTITUTO_DATECHECK
BANCOS_API int32_t datecheck(char *data)
{
    const Resposta r = responder("datecheck", texto(data));
    if (data != nullptr)
        escrever(r, data, std::strlen(data));
    return r.resultado;
}
#endif

#ifdef FX_SUBSTITUTO_BARCODEGEN
BANCOS_API int32_t barcodegen(char *numero, char *digito)
{
    const Resposta r = responder("barcodegen", texto(numero) + "|" + bytes(digito, 1));
    if (digito != nullptr)
        escrever(r, digito, 1);
    return r.resultado;
}
BANCOS_API int32_t BARCODEGEN(char *numero, char *digito) __attribute__((alias("barcodegen")));
#endif

#ifdef FX_SUBSTITUTO_HOSTINFO
HOSTINFO_API int32_t hostinfo(void *dados)
{
    if (dados == nullptr)
        return 1;
    auto *registro = static_cast<RegConsultaEstacao *>(dados);
    const Resposta r = responder("hostinfo", bytes(registro->Funcao, 1) + "|" + bytes(registro->SubFuncao, 2));
    if (r.resultado != 0) {
        char retorno[3];
        std::snprintf(retorno, sizeof retorno, "%02d", r.resultado < 0 ? 99 : r.resultado % 100);
        std::memcpy(registro->Retorno, retorno, 2);
        return 1;
    }
    std::memset(registro->Resposta, ' ', sizeof registro->Resposta);
    escrever(r, registro->Resposta, sizeof registro->Resposta);
    std::memcpy(registro->Retorno, HOSTINFO_RESPONDIDO, 2);
    return 0;
}
HOSTINFO_API int32_t HOSTINFO(void *registro) __attribute__((alias("hostinfo")));
#endif

} // extern "C"
