#pragma once

// Calls of the system that more than one of the program's files need: the
// text files (arquivotexto.h), the remittance file and the lock files beside
// the database. They tell nothing themselves: a failure comes back as its
// errno, for the caller to tell in its own words (errossistema.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fx::arquivos {

// The one owner of a file descriptor: closed when it goes (-1: none), or
// handed on by a move.
class Descritor {
public:
    Descritor() = default;
    explicit Descritor(int fd)
        : m_fd(fd)
    { }
    ~Descritor() { (void)fechar(); }
    Descritor(const Descritor &) = delete;
    Descritor &operator=(const Descritor &) = delete;
    Descritor(Descritor &&outro) noexcept
        : m_fd(std::exchange(outro.m_fd, -1))
    { }
    Descritor &operator=(Descritor &&outro) noexcept
    {
        if (this != &outro) {
            (void)fechar();
            m_fd = std::exchange(outro.m_fd, -1);
        }
        return *this;
    }

    int fd() const { return m_fd; }
    bool aberto() const { return m_fd >= 0; }
    // Closes it now: the errno of close(2) (a network file system tells its
    // write errors there), or 0; nothing to close is 0.
    int fechar() noexcept
    {
        if (m_fd < 0)
            return 0;
        const int erro = ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
        return erro;
    }

private:
    int m_fd = -1;
};

// The folder of a path: what comes before its last slash ("." when there is
// none, "/" for a name at the root).
QByteArray pastaDe(const QByteArray &caminho);

// Writes every byte to `fd`, through short writes and interruptions; the
// errno of the failure, or 0.
int escreverTudo(int fd, QByteArrayView bytes);

// Brings the folder's entries to the disk (a rename or a new file in it);
// the errno of the failure, or 0. A file system that cannot sync a folder
// (EINVAL) is no failure.
int sincronizarPasta(const QString &pasta);

// Opens the entry of that name in its folder, never through a symbolic link
// (a link in its place is refused, ELOOP): the file of that name and no
// other. `flags` are the access and status flags of open(2) (O_RDWR,
// O_APPEND, O_NONBLOCK, ...). With `criar` a missing file is made, with
// read and write for the group (0660) whatever the umask, and one removed
// between the check and the opening is made again; a file that was there
// keeps its mode. The descriptor, or none with errno set.
Descritor abrirSemAtalho(const QByteArray &caminho, int flags, bool criar);

// Opens a lock file for reading and writing, as abrirSemAtalho does.
Descritor abrirArquivoDeTrava(const QByteArray &caminho, bool criar);

// The entry of that name (never followed, if it is a link) is still the
// file that was opened, whose fstat is `aberto`: nobody removed, renamed or
// replaced it since.
bool mesmoArquivo(const QByteArray &caminho, const struct stat &aberto);

// The entry of that name (never followed, if it is a link) leads to the
// file open on `fd` (open for reading), whose fstat is `aberto`: the same
// device and inode, or, where they differ, a regular file of the same size
// and the same bytes as read through `fd`. A file system that numbers each
// name of a file on its own (a FUSE mount without use_ino, such as sshfs)
// shows another inode under a new link of the open file; what was written
// tells it from another file. The sizes are looked at first, and files
// larger than `maiorComparado` (the largest file of the caller's kind) are
// never compared: such a name leads to the open file only by its inode. The
// entry is opened never through a link and without blocking (a FIFO put
// there is not waited for). False when it leads nowhere or cannot be read.
bool levaAoAberto(const QByteArray &caminho, int fd, const struct stat &aberto, qint64 maiorComparado);

// Both paths name one file: the same entry, the same file reached through
// symbolic links, or another name of it (a hard link). False when either
// is empty or leads nowhere.
bool mesmoArquivo(const QString &a, const QString &b);

// A path as this computer resolves it: through every link, "..", and
// /proc/self/root; absolute and cleaned as written when it leads nowhere.
QString caminhoResolvido(const QString &caminho);

// For tests only (the program never sets it): a call that replaces lstat(2)
// in the looks at a name of mesmoArquivo(caminho, aberto) and levaAoAberto,
// as a file system answers that gives another name of a file another inode
// number.
void definirEstadoDeTeste(std::function<int(const char *caminho, struct stat *estado)> estado);

} // namespace fx::arquivos
