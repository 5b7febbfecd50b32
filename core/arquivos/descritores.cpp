#include "core/arquivos/descritores.h"

#include <QFile>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::arquivos {

int escreverTudo(int fd, QByteArrayView bytes)
{
    const char *dados = bytes.data();
    qsizetype falta = bytes.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, dados, std::size_t(falta));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        dados += n;
        falta -= n;
    }
    return 0;
}

int sincronizarPasta(const QString &pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int erro = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return erro;
}

int abrirSemAtalho(const QByteArray &caminho, int flags, bool criar)
{
    constexpr mode_t Modo = 0660;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        if (criar) {
            const int fd = ::open(caminho.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Modo);
            if (fd >= 0) {
                (void)::fchmod(fd, Modo);
                return fd;
            }
            // A link, even one that leads nowhere, is EEXIST here and ELOOP
            // below.
            if (errno != EEXIST)
                return -1;
        }
        const int fd = ::open(caminho.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
        // Gone between the two calls: made again on the next turn.
        if (fd >= 0 || !criar || errno != ENOENT)
            return fd;
    }
    return -1;
}

int abrirArquivoDeTrava(const QByteArray &caminho, bool criar) { return abrirSemAtalho(caminho, O_RDWR, criar); }

bool mesmoArquivo(const QByteArray &caminho, const struct stat &aberto)
{
    struct stat agora { };
    return ::lstat(caminho.constData(), &agora) == 0 && agora.st_dev == aberto.st_dev && agora.st_ino == aberto.st_ino;
}

bool mesmoArquivo(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa { };
    struct stat sb { };
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace fx::arquivos
