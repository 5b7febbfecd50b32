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

// A folder opened once, as the folder its path led to then (through every
// link on the way): each name looked at, made, moved or removed through it
// is in that folder, whatever the path leads to afterwards. It is opened
// only as a place (O_PATH), so that a folder the user may write into but not
// read opens all the same.
class Pasta {
public:
    Pasta() = default;
    explicit Pasta(const QByteArray &caminho);

    bool aberta() const { return m_fd.aberto(); }
    // The errno of the opening; 0 once open.
    int erro() const { return m_erro; }
    int fd() const { return m_fd.fd(); }
    // The path it was opened by.
    const QByteArray &caminho() const { return m_caminho; }
    // The folder's device and inode, as it was opened.
    const struct stat &estado() const { return m_estado; }
    // A name of it as the user knows it: the path it was opened by, a slash
    // and the name.
    QByteArray caminhoDe(const QByteArray &nome) const;
    // A path to the name that leads into this very folder whatever its own
    // path leads to now (/proc/self/fd/<its descriptor>/<name>), for a
    // caller that opens files by path, such as the database engine.
    QByteArray caminhoFixo(const QByteArray &nome) const;

private:
    Descritor m_fd;
    QByteArray m_caminho;
    struct stat m_estado { };
    int m_erro = 0;
};

// The folder of a path: what comes before its last slash ("." when there is
// none, "/" for a name at the root).
QByteArray pastaDe(const QByteArray &caminho);

// The last part of a path: what comes after its last slash.
QByteArray nomeDe(const QByteArray &caminho);

// Writes every byte to `fd`, through short writes and interruptions; the
// errno of the failure, or 0.
int escreverTudo(int fd, QByteArrayView bytes);

// Brings the folder's entries to the disk (a rename or a new file in it);
// the errno of the failure, or 0. A file system that cannot sync a folder
// (EINVAL) is no failure.
int sincronizarPasta(const QString &pasta);
int sincronizarPasta(const Pasta &pasta);

// Opens the entry of that name in its folder, never through a symbolic link
// (a link in its place is refused, ELOOP): the file of that name and no
// other. `flags` are the access and status flags of open(2) (O_RDWR,
// O_APPEND, O_NONBLOCK, ...). With `criar` a missing file is made, with
// read and write for the group (0660) whatever the umask, and one removed
// between the check and the opening is made again; a file that was there
// keeps its mode. The descriptor, or none with errno set.
Descritor abrirSemAtalho(const QByteArray &caminho, int flags, bool criar);
// The same, of the name `nome` in the folder `pasta`.
Descritor abrirSemAtalho(const Pasta &pasta, const QByteArray &nome, int flags, bool criar);

// Opens a lock file for reading and writing, as abrirSemAtalho does.
Descritor abrirArquivoDeTrava(const QByteArray &caminho, bool criar);

// The entry of that name (never followed, if it is a link) is still the
// file that was opened, whose fstat is `aberto`: nobody removed, renamed or
// replaced it since.
bool mesmoArquivo(const QByteArray &caminho, const struct stat &aberto);
bool mesmoArquivo(const Pasta &pasta, const QByteArray &nome, const struct stat &aberto);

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
bool levaAoAberto(const Pasta &pasta, const QByteArray &nome, int fd, const struct stat &aberto, qint64 maiorComparado);

// Both paths name one file: the same entry, the same file reached through
// symbolic links, or another name of it (a hard link). False when either
// is empty or leads nowhere.
bool mesmoArquivo(const QString &a, const QString &b);

// A path as this computer resolves it: through every link, "..", and
// /proc/self/root; absolute and cleaned as written when it leads nowhere.
QString caminhoResolvido(const QString &caminho);

// Whether the folder takes a name in any case of its letters for the same
// file, so that two names that differ only in case are one name there. The
// folder says so by its case-folding attribute, by the kind of its file
// system (FAT, exFAT, a Windows share, HFS+), or, where neither tells, by
// its own entries: the first name in it that has a letter, spelled in other
// letters (in capitals, or in small letters when it is in capitals), leads
// to the same entry (the same inode, or, where the file system numbers each
// name on its own, the same kind, size and time of change). A folder it cannot read, or that holds no such name, is judged
// by the first two alone.
bool pastaIgnoraMaiusculas(const Pasta &pasta);

// For tests only (the program never sets it): a call that replaces lstat(2)
// in the looks at a name of mesmoArquivo(caminho, aberto) and levaAoAberto,
// as a file system answers that gives another name of a file another inode
// number. The looks through a Pasta give it the name as the user knows it
// (Pasta::caminhoDe).
void definirEstadoDeTeste(std::function<int(const char *caminho, struct stat *estado)> estado);

// For tests only (the program never sets it): the judgement of
// pastaIgnoraMaiusculas in place of the folder's, given the folder's fstat
// (a case-insensitive mount cannot be made everywhere a test runs); an
// empty one: the folder's own again.
void definirMaiusculasDeTeste(std::function<bool(const struct stat &pasta)> ignora);

} // namespace fx::arquivos
