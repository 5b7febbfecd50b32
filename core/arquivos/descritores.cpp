#include "core/arquivos/descritores.h"

#include <QFile>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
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

} // namespace fx::arquivos
