#pragma once

#include "core/erro.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <unistd.h>

namespace textoapoio {

// The number of the fx::Erro raised by fn, or nothing when it raised none.
template <typename Fn>
std::optional<int> numeroDoErro(Fn &&fn)
{
    try {
        fn();
    } catch (const fx::Erro &e) {
        return e.numero();
    }
    return std::nullopt;
}

inline QByteArray bytesDe(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<não abriu>");
    return f.readAll();
}

inline void gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The superuser passes every permission check, so those cases cannot be shown.
inline bool superusuario() { return ::geteuid() == 0; }

} // namespace textoapoio
