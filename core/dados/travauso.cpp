#include "core/dados/travauso.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx {
namespace {

constexpr mode_t ModoArquivo = 0660;

} // namespace

TravaUso::TravaUso(const QString &caminhoBanco)
    : m_arquivo(arquivoDe(caminhoBanco))
{ }

TravaUso::~TravaUso() { liberar(); }

QString TravaUso::arquivoDe(const QString &caminhoBanco)
{
    return QFileInfo(caminhoBanco).absoluteFilePath() + QStringLiteral(".uso");
}

TravaUso::Resultado TravaUso::obter(Modo modo)
{
    liberar();
    m_erro.clear();
    const QByteArray caminho = QFile::encodeName(m_arquivo);
    // Whoever may use the database may lock it: read and write for the
    // group, as the database file itself, whatever the umask (a file of ours
    // that an earlier run made narrower is widened too). A file another user
    // made and this one may only read still takes the lock, so a mode that
    // cannot be set stops nothing.
    int fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC, ModoArquivo);
    if (fd >= 0) {
        struct stat st { };
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != ModoArquivo)
            (void)::fchmod(fd, ModoArquivo);
    } else if (const int recusa = errno; recusa == EACCES || recusa == EROFS) {
        fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
        // No lock file in a folder this user cannot write: the folder's
        // refusal is the cause, not the missing file.
        if (fd < 0 && errno == ENOENT)
            errno = recusa;
    }
    if (fd < 0) {
        m_erro = QStringLiteral("%1: %2").arg(m_arquivo, QString::fromLocal8Bit(std::strerror(errno)));
        return Resultado::Falhou;
    }
    int rc;
    do {
        rc = ::flock(fd, (modo == Modo::Exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            return Resultado::EmUso;
        m_erro = QStringLiteral("%1: %2").arg(m_arquivo, QString::fromLocal8Bit(std::strerror(e)));
        return Resultado::Falhou;
    }
    m_fd = fd;
    return Resultado::Obtida;
}

void TravaUso::liberar()
{
    if (m_fd < 0)
        return;
    ::close(m_fd); // closing the only descriptor gives the lock up
    m_fd = -1;
}

} // namespace fx
