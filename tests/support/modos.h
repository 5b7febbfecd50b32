#pragma once

// Files' permission bits in tests: the process's umask for a scope, and the
// mode a path was left with.

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace fx::teste {

// The process's umask (and that of the processes it starts) while the
// object lives; the earlier one is given back at its end. `definir` changes
// it again inside the scope, for a test that goes through several masks.
class UmaskDoTeste {
public:
    explicit UmaskDoTeste(mode_t mascara)
        : m_anterior(::umask(mascara))
    { }
    ~UmaskDoTeste() { ::umask(m_anterior); }
    UmaskDoTeste(const UmaskDoTeste &) = delete;
    UmaskDoTeste &operator=(const UmaskDoTeste &) = delete;

    void definir(mode_t mascara) { ::umask(mascara); }

private:
    mode_t m_anterior;
};

// What modoDe gives for a path that does not exist: outside 07777, so that
// it can never pass for a mode, not even 0000.
inline constexpr unsigned ModoAusente = 01000000u;

// The permission bits (07777) of a path, its link followed; ModoAusente when
// there is nothing there.
inline unsigned modoDe(const QString &caminho)
{
    struct stat st { };
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return ModoAusente;
    return unsigned(st.st_mode & 07777);
}

} // namespace fx::teste
