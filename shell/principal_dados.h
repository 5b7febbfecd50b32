#pragma once

// What the main window reads and writes of the database itself, without
// widgets: whether any beneficiary exists, and the logged-in user's row kept
// across a restore.

#include <QString>
#include <QVariant>

#include <optional>

namespace fx::principal {

// TBCEDENTE holds at least one beneficiary. Raises fx::Erro when the
// database fails.
bool existeCedente();

// A row of TBLOGIN exactly as stored (types and NULLs kept), so that it can
// be written back unchanged.
struct LinhaLogin {
    QVariant codigo; // Cod_Usuario
    QVariant senha;  // Senha
    QVariant lembrete;
    QVariant perfil;
};

// The row of that user code; nothing when there is none. Raises fx::Erro
// when the database fails.
std::optional<LinhaLogin> lerLinhaLogin(const QString &codigo);

// Puts the row back in one transaction: any row of its code is deleted and
// the row inserted as it was. Raises fx::Erro when the database fails or no
// row was inserted; nothing is changed then.
void regravarLinhaLogin(const LinhaLogin &linha);

} // namespace fx::principal
