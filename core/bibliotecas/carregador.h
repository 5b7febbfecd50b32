#pragma once

#include <QString>

#include <initializer_list>

namespace fx::Bibliotecas {

// The program's companion libraries (chkdigit, hostinfo and the bank's
// libraries) are loaded by file name, lib<nome>.so, from the program folder
// only: never through the system's search path, so that a copy elsewhere on
// the machine can never answer in their place. A library is loaded at its
// first use and stays loaded until the program ends. A library that could
// not be loaded is tried again at the next use.
//
// A missing library or function is a refusal: fx::Erro is raised with one of
// the numbers below and a text ready to show the user, for example
// "Biblioteca chkdigit não encontrada.". Callers that cannot go on without
// the library let it reach the handler of the command; the others catch it.

// No lib<nome>.so in the program folder.
inline constexpr int BibliotecaNaoEncontrada = 53;
// The file is there but the system refused to load it (damaged, wrong kind).
inline constexpr int BibliotecaInvalida = 48;
// The library does not export any of the names asked for.
inline constexpr int FuncaoNaoEncontrada = 453;

// The absolute path where library `nome` is looked for.
QString caminho(const QString &nome);

// The address of the first of `nomes` that library `nome` exports, trying
// them in order. Raises fx::Erro as above. Safe to call from any thread.
void *funcao(const QString &nome, std::initializer_list<const char *> nomes);

// The same, as a pointer to the function's type, for example
//   auto calcular = funcao<int32_t (*)(void *)>(QStringLiteral("chkdigit"), {"CHKDIGIT"});
template <typename Funcao>
Funcao funcao(const QString &nome, std::initializer_list<const char *> nomes)
{
    return reinterpret_cast<Funcao>(funcao(nome, nomes));
}

} // namespace fx::Bibliotecas
