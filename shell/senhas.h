#pragma once

// Users' passwords are never stored: TBLOGIN.Senha and the built-in users'
// entries of fxopcoes.ini hold a salted Argon2id hash in libsodium's string
// form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), which carries its own
// parameters, so hashes made with lower costs still verify.

#include <QString>

namespace fx::Senhas {

// The hash of a password; a new random salt every time. Raises fx::Erro when
// the hash cannot be computed (out of memory).
QString gerarHash(const QString &senha);

// True when the password matches the stored hash. An empty or malformed hash
// matches nothing (an empty one means the user has no password and cannot
// log in). A hash that asks for more memory or passes than the program's own
// hashes is refused without being computed, and a line on standard error
// says so; a cheaper one still verifies.
bool confere(const QString &senha, const QString &hash);

// Whether the text has the form of a stored hash.
bool ehHash(const QString &texto);

} // namespace fx::Senhas
