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

namespace {

// flock, again when a signal interrupts it: 0, or the system's error.
int travar(int fd, int operacao)
{
    int rc;
    do {
        rc = ::flock(fd, operacao);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

} // namespace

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
    m_erroSistema = 0;
    const QByteArray caminho = QFile::encodeName(m_arquivo);
    const auto falhou = [this](int erro) {
        m_erroSistema = erro;
        m_erro = QStringLiteral("%1: %2").arg(m_arquivo, arquivos::textoDoErroSistema(erro));
        return Resultado::Falhou;
    };
    // The lock file is the file of that name in the database's folder, and
    // nothing the program does reaches another one (descritores.h). Whoever
    // may use the database may lock it: a file made here gets read and write
    // for the group, as the database file itself; a file that was there
    // keeps the mode its owner chose, and one this user may only read still
    // takes the lock.
    arquivos::Descritor aberto = arquivos::abrirArquivoDeTrava(caminho, true);
    int erro = aberto.aberto() ? 0 : errno;
    if (!aberto.aberto() && (erro == EACCES || erro == EROFS)) {
        const int recusa = erro;
        aberto = arquivos::Descritor(::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        erro = aberto.aberto() ? 0 : errno;
        // No lock file in a folder this user cannot write: the folder's
        // refusal is the cause, not the missing file.
        if (!aberto.aberto() && erro == ENOENT)
            erro = recusa;
    }
    if (!aberto.aberto())
        return falhou(erro);
    if (const int e = travar(aberto.fd(), (modo == Modo::Exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB); e != 0) {
        if (e == EWOULDBLOCK)
            return Resultado::EmUso;
        return falhou(e);
    }
    m_fd = std::move(aberto);
    m_modo = modo;
    return Resultado::Obtida;
}

TravaUso::Resultado TravaUso::tornarExclusiva()
{
    m_erro.clear();
    m_erroSistema = 0;
    if (!m_fd.aberto()) {
        m_erro = QStringLiteral("%1: a trava de uso não está obtida.").arg(m_arquivo);
        return Resultado::Falhou;
    }
    if (m_modo == Modo::Exclusivo)
        return Resultado::Obtida;
    const int e = travar(m_fd.fd(), LOCK_EX | LOCK_NB);
    if (e == 0) {
        m_modo = Modo::Exclusivo;
        return Resultado::Obtida;
    }
    // The system removes the shared lock before it tries the exclusive one,
    // and does not put it back when that is refused.
    retomarCompartilhada();
    if (e == EWOULDBLOCK)
        return Resultado::EmUso;
    m_erroSistema = e;
    m_erro = QStringLiteral("%1: %2").arg(m_arquivo, arquivos::textoDoErroSistema(e));
    return Resultado::Falhou;
}

void TravaUso::tornarCompartilhada()
{
    if (m_fd.aberto() && m_modo == Modo::Exclusivo)
        retomarCompartilhada();
}

void TravaUso::retomarCompartilhada()
{
    // Only a program that took the lock exclusively in the meantime keeps
    // it from being had at once; its exclusive use is brief (a restore) or
    // ends its run (the upgrade tool).
    if (travar(m_fd.fd(), LOCK_SH | LOCK_NB) != 0)
        (void)travar(m_fd.fd(), LOCK_SH);
    m_modo = Modo::Compartilhado;
}

void TravaUso::liberar() { (void)m_fd.fechar(); }

} // namespace fx
