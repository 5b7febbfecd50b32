#include "core/dados/travauso.h"

#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fx {

TravaUso::TravaUso(const QString &caminhoBanco)
    : m_arquivo(arquivoDe(caminhoBanco))
{ }

QString TravaUso::arquivoDe(const QString &caminhoBanco)
{
    return QFileInfo(caminhoBanco).absoluteFilePath() + QStringLiteral(".uso");
}

TravaUso::Resultado TravaUso::obter(Modo modo)
{
    liberar();
    m_erro.clear();
    const QByteArray caminho = QFile::encodeName(m_arquivo);
    const auto falhou = [this](int erro) {
        m_erro = QStringLiteral("%1: %2").arg(m_arquivo, arquivos::textoDoErroSistema(erro));
        return Resultado::Falhou;
    };
    // The lock file is the file of that name in the database's folder, and
    // nothing the program does reaches another one (descritores.h). Whoever
    // may use the database may lock it: a file made here gets read and write
    // for the group, as the database file itself; a file that was there
    // keeps the mode its owner chose, and one this user may only read still
    // takes the lock.
    int fd = arquivos::abrirArquivoDeTrava(caminho, true);
    int erro = fd < 0 ? errno : 0;
    if (fd < 0 && (erro == EACCES || erro == EROFS)) {
        const int recusa = erro;
        fd = ::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        erro = fd < 0 ? errno : 0;
        // No lock file in a folder this user cannot write: the folder's
        // refusal is the cause, not the missing file.
        if (fd < 0 && erro == ENOENT)
            erro = recusa;
    }
    if (fd < 0)
        return falhou(erro);
    arquivos::Descritor aberto(fd);
    int rc;
    do {
        rc = ::flock(fd, (modo == Modo::Exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK)
            return Resultado::EmUso;
        return falhou(e);
    }
    m_fd = std::move(aberto);
    return Resultado::Obtida;
}

void TravaUso::liberar() { (void)m_fd.fechar(); }

} // namespace fx
