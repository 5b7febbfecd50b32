#include "core/arquivos/descritores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::arquivos {

namespace {

std::function<int(const char *, struct stat *)> &estadoDeTeste()
{
    static std::function<int(const char *, struct stat *)> estado;
    return estado;
}

// The lstat of a name, or the test's.
int estadoDoNome(const QByteArray &caminho, struct stat *estado)
{
    if (estadoDeTeste())
        return estadoDeTeste()(caminho.constData(), estado);
    return ::lstat(caminho.constData(), estado);
}

// Reads `n` bytes from `posicao`, through short reads and interruptions:
// false when fewer could be read (the end of the file, or a failure).
bool lerTudo(int fd, char *para, qint64 n, qint64 posicao)
{
    while (n > 0) {
        const ssize_t lidos = ::pread(fd, para, std::size_t(n), off_t(posicao));
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos <= 0)
            return false;
        para += lidos;
        posicao += lidos;
        n -= lidos;
    }
    return true;
}

// The regular file of that name has the size `tamanho` and the bytes of the
// file open on `fd`.
bool mesmoConteudo(const QByteArray &caminho, int fd, qint64 tamanho)
{
    const Descritor outro(::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat nome { };
    if (outro.fd() < 0 || ::fstat(outro.fd(), &nome) != 0 || !S_ISREG(nome.st_mode) || nome.st_size != tamanho)
        return false;
    constexpr qint64 Bloco = 64 * 1024;
    QByteArray deles(Bloco, Qt::Uninitialized);
    QByteArray nossos(Bloco, Qt::Uninitialized);
    for (qint64 posicao = 0; posicao < tamanho; posicao += Bloco) {
        const qint64 n = std::min(Bloco, tamanho - posicao);
        if (!lerTudo(outro.fd(), deles.data(), n, posicao) || !lerTudo(fd, nossos.data(), n, posicao)
            || std::memcmp(deles.constData(), nossos.constData(), std::size_t(n)) != 0)
            return false;
    }
    return true;
}

} // namespace

void definirEstadoDeTeste(std::function<int(const char *, struct stat *)> estado) { estadoDeTeste() = std::move(estado); }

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
    const Descritor fd(::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.aberto())
        return errno;
    return ::fsync(fd.fd()) == 0 || errno == EINVAL ? 0 : errno;
}

Descritor abrirSemAtalho(const QByteArray &caminho, int flags, bool criar)
{
    constexpr mode_t Modo = 0660;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        if (criar) {
            Descritor fd(::open(caminho.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Modo));
            if (fd.aberto()) {
                (void)::fchmod(fd.fd(), Modo);
                return fd;
            }
            // A link, even one that leads nowhere, is EEXIST here and ELOOP
            // below.
            if (errno != EEXIST)
                return fd;
        }
        Descritor fd(::open(caminho.constData(), flags | O_NOFOLLOW | O_CLOEXEC));
        // Gone between the two calls: made again on the next turn.
        if (fd.aberto() || !criar || errno != ENOENT)
            return fd;
    }
    return Descritor();
}

Descritor abrirArquivoDeTrava(const QByteArray &caminho, bool criar) { return abrirSemAtalho(caminho, O_RDWR, criar); }

bool mesmoArquivo(const QByteArray &caminho, const struct stat &aberto)
{
    struct stat agora { };
    return estadoDoNome(caminho, &agora) == 0 && agora.st_dev == aberto.st_dev && agora.st_ino == aberto.st_ino;
}

bool levaAoAberto(const QByteArray &caminho, int fd, const struct stat &aberto, qint64 maiorComparado)
{
    struct stat agora { };
    if (estadoDoNome(caminho, &agora) != 0)
        return false;
    if (agora.st_dev == aberto.st_dev && agora.st_ino == aberto.st_ino)
        return true;
    return S_ISREG(agora.st_mode) && agora.st_size == aberto.st_size && qint64(aberto.st_size) <= maiorComparado
           && mesmoConteudo(caminho, fd, qint64(aberto.st_size));
}

QByteArray pastaDe(const QByteArray &caminho)
{
    const qsizetype barra = caminho.lastIndexOf('/');
    if (barra < 0)
        return QByteArrayLiteral(".");
    return barra == 0 ? QByteArrayLiteral("/") : caminho.left(barra);
}

QString caminhoResolvido(const QString &caminho)
{
    const QFileInfo f(caminho);
    const QString canonico = f.canonicalFilePath();
    return canonico.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : canonico;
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
