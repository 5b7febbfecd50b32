#pragma once

// The cause of a failed file operation of the system (an errno value) as the
// user reads it: one Portuguese sentence, never the system's English text.
// A full disk is told in the words the database layer uses for it.
//
//   if (::fsync(fd) != 0) {
//       const int e = errno;
//       throw fx::Erro(fx::arquivos::numeroDoErroSistema(e),
//                      QStringLiteral("Erro ao gravar %1.\n\n%2").arg(nome, fx::arquivos::textoDoErroSistema(e)));
//   }

#include <QString>

namespace fx::arquivos {

// The sentence for an errno value; an unknown number is named by itself.
QString textoDoErroSistema(int erro);

// The fx::Erro number that suits an errno value: DiscoCheio for a full disk
// or a file grown past its limit, PermissaoNegada for a refused access,
// ErroCaminho for a missing or wrong path, else FalhaInterna.
int numeroDoErroSistema(int erro);

} // namespace fx::arquivos
