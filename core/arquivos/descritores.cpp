/*
 * Wraps Linux calls to open files without following links, check that a name still leads to a file
 * already open, sync folders, write whole buffers and tell whether a folder's names ignore letter
 * case. Local pairs a folder descriptor (or AT_FDCWD) with a name, so the overloads taking a path
 * and those taking a Pasta all end in the same helpers. Tests replace the lstat and the case check
 * through definirEstadoDeTeste and definirMaiusculasDeTeste, process-wide hooks that stay set
 * until replaced.
 */
#include "core/arquivos/descritores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fx::arquivos {

namespace {

// Empty unless a test set it; it gets the full path (Local::caminho), never the name relative to
// the folder.
std::function<int(const char *, struct stat *)> &estadoDeTeste()
{
    static std::function<int(const char *, struct stat *)> estado;
    return estado;
}

std::function<bool(const struct stat &)> &maiusculasDeTeste()
{
    static std::function<bool(const struct stat &)> ignora;
    return ignora;
}

// A name as the calls of the system take it: in a folder opened once, or
// (AT_FDCWD) a path; with the path the user knows it by, for the test's
// look.
struct Local {
    int pasta = AT_FDCWD;
    QByteArray nome;
    QByteArray caminho;
};

// A bare path is its own name, taken relative to the current directory.
Local local(const QByteArray &caminho) { return {AT_FDCWD, caminho, caminho}; }
Local local(const Pasta &pasta, const QByteArray &nome) { return {pasta.fd(), nome, pasta.caminhoDe(nome)}; }

// The lstat of a name, or the test's.
int estadoDoNome(const Local &l, struct stat *estado)
{
    if (estadoDeTeste())
        return estadoDeTeste()(l.caminho.constData(), estado);
    // AT_SYMLINK_NOFOLLOW: a link is described itself, so its inode never matches the file it
    // leads to.
    return ::fstatat(l.pasta, l.nome.constData(), estado, AT_SYMLINK_NOFOLLOW);
}

// Reads `n` bytes from `posicao`, through short reads and interruptions:
// false when fewer could be read (the end of the file, or a failure).
bool lerTudo(int fd, char *para, qint64 n, qint64 posicao)
{
    while (n > 0) {
        // pread leaves the descriptor's offset where it was, so comparing contents does not move a
        // writer's position.
        const ssize_t lidos = ::pread(fd, para, std::size_t(n), off_t(posicao));
        if (lidos < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before `n` bytes, which counts as a failure.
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
bool mesmoConteudo(const Local &l, int fd, qint64 tamanho)
{
    // O_NONBLOCK keeps a FIFO in the name's place from holding the open; S_ISREG then turns it
    // away.
    const Descritor outro(::openat(l.pasta, l.nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat nome { };
    if (outro.fd() < 0 || ::fstat(outro.fd(), &nome) != 0 || !S_ISREG(nome.st_mode) || nome.st_size != tamanho)
        return false;
    constexpr qint64 Bloco = 64 * 1024;
    QByteArray deles(Bloco, Qt::Uninitialized);
    QByteArray nossos(Bloco, Qt::Uninitialized);
    // Compared in 64 KiB blocks: 150000 bytes go as 65536, 65536 and 18928.
    for (qint64 posicao = 0; posicao < tamanho; posicao += Bloco) {
        const qint64 n = std::min(Bloco, tamanho - posicao);
        if (!lerTudo(outro.fd(), deles.data(), n, posicao) || !lerTudo(fd, nossos.data(), n, posicao)
            || std::memcmp(deles.constData(), nossos.constData(), std::size_t(n)) != 0)
            return false;
    }
    return true;
}

// Whether the name leads, now, to the file `aberto` describes.
bool localEOAberto(const Local &l, const struct stat &aberto)
{
    struct stat agora { };
    return estadoDoNome(l, &agora) == 0 && agora.st_dev == aberto.st_dev && agora.st_ino == aberto.st_ino;
}

bool levaAoAberto(const Local &l, int fd, const struct stat &aberto, qint64 maiorComparado)
{
    struct stat agora { };
    if (estadoDoNome(l, &agora) != 0)
        return false;
    if (agora.st_dev == aberto.st_dev && agora.st_ino == aberto.st_ino)
        return true;
    // A different inode still counts when it is a regular file of the same size, no larger than
    // maiorComparado, with the same bytes. An identical copy put in place therefore passes, while
    // a large file is never compared byte by byte.
    return S_ISREG(agora.st_mode) && agora.st_size == aberto.st_size && qint64(aberto.st_size) <= maiorComparado
           && mesmoConteudo(l, fd, qint64(aberto.st_size));
}

Descritor abrirSemAtalho(const Local &l, int flags, bool criar)
{
    // The mode given to openat is cut by the umask, hence the fchmod to 0660 after it.
    constexpr mode_t Modo = 0660;
    // Three turns cover a name that another process makes and removes between the exclusive create
    // and the plain open.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        if (criar) {
            // O_EXCL with O_NOFOLLOW fails with EEXIST for any entry already there, a dangling
            // link included.
            Descritor fd(::openat(l.pasta, l.nome.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Modo));
            if (fd.aberto()) {
                (void)::fchmod(fd.fd(), Modo);
                return fd;
            }
            // A link, even one that leads nowhere, is EEXIST here and ELOOP
            // below.
            if (errno != EEXIST)
                return fd;
        }
        Descritor fd(::openat(l.pasta, l.nome.constData(), flags | O_NOFOLLOW | O_CLOEXEC));
        // Gone between the two calls: made again on the next turn.
        if (fd.aberto() || !criar || errno != ENOENT)
            return fd;
    }
    // After three turns that all lost the race, a closed Descritor.
    return Descritor();
}

int sincronizar(int pasta, const char *caminho)
{
    const Descritor fd(::openat(pasta, caminho, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.aberto())
        return errno;
    // EINVAL, a descriptor that does not support syncing, counts as done.
    return ::fsync(fd.fd()) == 0 || errno == EINVAL ? 0 : errno;
}

// The file systems whose names are one in any case of their letters.
bool sistemaSemMaiusculas(int pasta)
{
    struct statfs fs { };
    // A file system that cannot be asked is taken as one that tells cases apart.
    if (::fstatfs(pasta, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case 0x2011BAB0UL: // exFAT
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case SMB_SUPER_MAGIC:
    case 0x482bUL: // HFS+
        return true;
    default:
        return false;
    }
}

// The name in other letters: in capitals, or, when it is in capitals
// already, in small letters; the same name when it has no letter.
QByteArray outraCaixa(const QByteArray &nome)
{
    // "Modelo.fxt" gives "MODELO.FXT", "COR.INI" gives "cor.ini", and "123" gives itself and is
    // skipped.
    const QByteArray maiusculas = nome.toUpper();
    return maiusculas != nome ? maiusculas : nome.toLower();
}

} // namespace

// O_PATH gives a handle for the *at calls and fstat alone; an empty path opens ".". When fstat
// fails, the descriptor is closed so the folder reads as not open, and errno is kept in m_erro.
Pasta::Pasta(const QByteArray &caminho)
    : m_fd(::open(caminho.isEmpty() ? "." : caminho.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
    , m_caminho(caminho)
{
    if (!m_fd.aberto())
        m_erro = errno;
    else if (::fstat(m_fd.fd(), &m_estado) != 0) {
        m_erro = errno;
        (void)m_fd.fechar();
    }
}

QByteArray Pasta::caminhoDe(const QByteArray &nome) const
{
    // No second slash is added after a path that ends in one, such as "/".
    return m_caminho.endsWith('/') ? m_caminho + nome : m_caminho + '/' + nome;
}

QByteArray Pasta::caminhoFixo(const QByteArray &nome) const
{
    // The path through /proc reaches the name in the folder this descriptor opened, even after
    // that folder's path has changed.
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(m_fd.fd()) + '/' + nome;
}

void definirMaiusculasDeTeste(std::function<bool(const struct stat &)> ignora) { maiusculasDeTeste() = std::move(ignora); }

bool pastaIgnoraMaiusculas(const Pasta &pasta)
{
    // The order is: the test hook, the file system's type, the casefold attribute, then a look at
    // one name.
    if (!pasta.aberta())
        return false;
    if (maiusculasDeTeste())
        return maiusculasDeTeste()(pasta.estado());
    if (sistemaSemMaiusculas(pasta.fd()))
        return true;
    // The folder opened for reading: its attribute and its names. One name
    // in other letters is enough: a folder that ignores case answers every
    // spelling.
    const int fd = ::openat(pasta.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int atributos = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &atributos) == 0 && (atributos & FS_CASEFOLD_FL)) {
        ::close(fd);
        return true;
    }
    // On success fdopendir owns `fd` and closedir closes it; on failure it is still ours to close.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ignora = false;
    while (const dirent *entrada = ::readdir(dir)) {
        const QByteArray nome(entrada->d_name);
        const QByteArray outro = outraCaixa(nome);
        if (outro == nome)
            continue;
        struct stat deste { };
        struct stat daquele { };
        // When the other spelling is missing, `ignora` stays false. When it is present, the two
        // count as one file if they share an inode, or if their type, size and change time to the
        // nanosecond all agree. Only the first name that has letters is tried.
        if (::fstatat(pasta.fd(), nome.constData(), &deste, AT_SYMLINK_NOFOLLOW) == 0
            && ::fstatat(pasta.fd(), outro.constData(), &daquele, AT_SYMLINK_NOFOLLOW) == 0)
            ignora = (deste.st_dev == daquele.st_dev && deste.st_ino == daquele.st_ino)
                     || ((deste.st_mode & S_IFMT) == (daquele.st_mode & S_IFMT) && deste.st_size == daquele.st_size
                         && deste.st_ctim.tv_sec == daquele.st_ctim.tv_sec && deste.st_ctim.tv_nsec == daquele.st_ctim.tv_nsec);
        break;
    }
    ::closedir(dir);
    return ignora;
}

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
        // A write of zero bytes is reported as EIO rather than retried forever.
        if (n == 0)
            return EIO;
        dados += n;
        falta -= n;
    }
    return 0;
}

int sincronizarPasta(const QString &pasta) { return sincronizar(AT_FDCWD, QFile::encodeName(pasta).constData()); }

int sincronizarPasta(const Pasta &pasta)
{
    // A folder that failed to open gives its own error, or EBADF when none was kept.
    if (!pasta.aberta())
        return pasta.erro() != 0 ? pasta.erro() : EBADF;
    return sincronizar(pasta.fd(), ".");
}

Descritor abrirSemAtalho(const QByteArray &caminho, int flags, bool criar)
{
    return abrirSemAtalho(local(caminho), flags, criar);
}

Descritor abrirSemAtalho(const Pasta &pasta, const QByteArray &nome, int flags, bool criar)
{
    return abrirSemAtalho(local(pasta, nome), flags, criar);
}

Descritor abrirArquivoDeTrava(const QByteArray &caminho, bool criar) { return abrirSemAtalho(caminho, O_RDWR, criar); }

bool mesmoArquivo(const QByteArray &caminho, const struct stat &aberto) { return localEOAberto(local(caminho), aberto); }

bool mesmoArquivo(const Pasta &pasta, const QByteArray &nome, const struct stat &aberto)
{
    return localEOAberto(local(pasta, nome), aberto);
}

bool levaAoAberto(const QByteArray &caminho, int fd, const struct stat &aberto, qint64 maiorComparado)
{
    return levaAoAberto(local(caminho), fd, aberto, maiorComparado);
}

bool levaAoAberto(const Pasta &pasta, const QByteArray &nome, int fd, const struct stat &aberto, qint64 maiorComparado)
{
    return levaAoAberto(local(pasta, nome), fd, aberto, maiorComparado);
}

QByteArray pastaDe(const QByteArray &caminho)
{
    const qsizetype barra = caminho.lastIndexOf('/');
    // "a/b" gives "a", "/b" gives "/", and "b" gives ".".
    if (barra < 0)
        return QByteArrayLiteral(".");
    return barra == 0 ? QByteArrayLiteral("/") : caminho.left(barra);
}

// With no slash, lastIndexOf gives -1 and the whole path is the name.
QByteArray nomeDe(const QByteArray &caminho) { return caminho.mid(caminho.lastIndexOf('/') + 1); }

QString caminhoResolvido(const QString &caminho)
{
    const QFileInfo f(caminho);
    const QString canonico = f.canonicalFilePath();
    // canonicalFilePath is empty for a missing file; the absolute path is then cleaned without
    // resolving links.
    return canonico.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : canonico;
}

bool mesmoArquivo(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa { };
    struct stat sb { };
    // stat follows links, so two paths that reach one file through a link match; an empty or
    // missing path gives false.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace fx::arquivos
