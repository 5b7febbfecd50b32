#pragma once

// The main program's mark on the database it uses: a shared lock held from
// the login to the end of the run (core/dados/travauso.h), so that the upgrade
// tool, which takes it exclusively, never swaps the database under a
// running program, and no program opens the database while the tool works.

#include <QString>

namespace fx::UsoDoBanco {

inline const QString MensagemEmAtualizacao = QStringLiteral(
    "A base de dados está sendo atualizada para uma nova versão. Aguarde o fim da atualização e tente novamente.");

// Takes the lock for the database at caminhoBanco and keeps it for the rest
// of the run (a lock taken before, on another database, is given up).
// Raises fx::Erro when the upgrade tool holds it, or when the lock file
// cannot be made.
void marcar(const QString &caminhoBanco);

// Gives the lock up (the end of the run does it too).
void liberar();

} // namespace fx::UsoDoBanco
