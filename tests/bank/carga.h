#pragma once

// The built libraries, loaded by their path in the build's program folder
// and kept loaded for the rest of the test program.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace fx::teste {

inline void *simboloDe(const char *biblioteca, const char *nome)
{
    const std::string caminho = std::string(FX_PASTA_PROGRAMA) + "/lib" + biblioteca + ".so";
    void *arquivo = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (arquivo == nullptr) {
        ADD_FAILURE() << "cannot load " << caminho << ": " << dlerror();
        return nullptr;
    }
    void *simbolo = dlsym(arquivo, nome);
    if (simbolo == nullptr)
        ADD_FAILURE() << caminho << " does not export " << nome;
    return simbolo;
}

template <typename Funcao>
Funcao simbolo(const char *biblioteca, const char *nome)
{
    return reinterpret_cast<Funcao>(simboloDe(biblioteca, nome));
}

} // namespace fx::teste
