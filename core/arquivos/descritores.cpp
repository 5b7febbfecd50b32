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

int abrirArquivoDeTrava(const QByteArray &caminho, bool criar)
{
    constexpr mode_t Modo = 0660;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        if (criar) {
            const int fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Modo);
            if (fd >= 0) {
                (void)::fchmod(fd, Modo);
                return fd;
            }
            if (errno != EEXIST)
                return -1;
        }
        const int fd = ::open(caminho.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        // Gone between the two calls: made again on the next turn.
        if (fd >= 0 || !criar || errno != ENOENT)
            return fd;
    }
    return -1;
}

} // namespace fx::arquivos
