#pragma once

#include <QString>
#include <QStringList>

// The three built-in users the shipped database holds (administrator,
// training, supervision), all of profile "A". The login, the user
// administration, the restore and the upgrade tool all name them through
// these constants. Their passwords are not here: they come from the options
// file, and an empty one opens no login.
namespace fx::UsuariosInternos {

inline const QString Administrador = QStringLiteral("ADMIN");
inline const QString Treinamento = QStringLiteral("TREINA");
inline const QString Supervisao = QStringLiteral("SUPERV");

inline const QString PerfilAdministrador = QStringLiteral("A");

// Administrator, training, supervision: the order the restore re-creates them in.
inline QStringList todos() { return {Administrador, Treinamento, Supervisao}; }

// User codes compare without regard to case, as in the users table.
inline bool ehInterno(const QString &codigo)
{
    for (const QString &u : todos())
        if (codigo.compare(u, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace fx::UsuariosInternos
