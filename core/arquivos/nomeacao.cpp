#include "core/arquivos/nomeacao.h"

#include "core/arquivos/descritores.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace fx::arquivos {

namespace {

ChamadasDeNomeacao &chamadasDeTeste()
{
    static ChamadasDeNomeacao chamadas;
    return chamadas;
}

int fazerLink(const QByteArray &origem, const QByteArray &destino)
{
    if (chamadasDeTeste().link)
        return chamadasDeTeste().link(origem.constData(), destino.constData());
    return ::link(origem.constData(), destino.constData());
}

int mover(const QByteArray &origem, const QByteArray &destino, unsigned opcoes)
{
    if (chamadasDeTeste().renameat2)
        return chamadasDeTeste().renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(), opcoes);
    return ::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(), opcoes);
}

void antesDeNomear()
{
    if (chamadasDeTeste().antesDeNomear)
        chamadasDeTeste().antesDeNomear();
}

// A file system without hard links.
bool semLinks(int erro) { return erro == EPERM || erro == EOPNOTSUPP || erro == ENOSYS || erro == EMLINK; }

// A file system whose renameat2 takes no flags (file systems mounted
// through FUSE, for one).
bool semOpcoesDeMover(int erro) { return erro == EINVAL || erro == ENOSYS || erro == EOPNOTSUPP; }

// A call refused with ENOENT: the temporary name no longer leads to the
// open file, or the folder itself went away.
ResultadoNome ausente(const QByteArray &origem, const struct stat &aberto)
{
    if (!mesmoArquivo(origem, aberto))
        return {DestinoNome::Trocado, 0};
    return {DestinoNome::Falha, ENOENT};
}

// A descriptor closed when it goes.
class Descritor {
public:
    explicit Descritor(int fd)
        : m_fd(fd)
    { }
    ~Descritor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descritor(const Descritor &) = delete;
    Descritor &operator=(const Descritor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The name claimed by an empty file made where nothing is, and the open
// file moved onto the claim while the name still leads to it. The claim is
// held open until then: a file removed while it is open keeps its inode, so
// a file made in its place can never pass for it.
ResultadoNome nomearPelaReserva(const QByteArray &origem, const QByteArray &destino, const struct stat &aberto)
{
    const Descritor reservado(::open(destino.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (reservado.fd() < 0)
        return errno == EEXIST ? ResultadoNome{DestinoNome::Ocupado, 0} : ResultadoNome{DestinoNome::Falha, errno};
    struct stat reserva { };
    if (::fstat(reservado.fd(), &reserva) != 0)
        return {DestinoNome::Falha, errno};
    // Removed only while it is still the claim.
    const auto largar = [&](ResultadoNome r) {
        if (mesmoArquivo(destino, reserva))
            ::unlink(destino.constData());
        return r;
    };
    antesDeNomear();
    if (!mesmoArquivo(origem, aberto))
        return largar({DestinoNome::Trocado, 0});
    // Someone removed or replaced the claim: the name is not ours.
    if (!mesmoArquivo(destino, reserva))
        return {DestinoNome::Ocupado, 0};
    if (::rename(origem.constData(), destino.constData()) == 0)
        return {DestinoNome::Nomeado, 0};
    const int erro = errno;
    if (erro == ENOENT)
        return largar(ausente(origem, aberto));
    return largar({DestinoNome::Falha, erro});
}

// Waits until the name leads to the open file, for a bounded time.
void esperarONome(const QByteArray &destino, const struct stat &aberto)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!mesmoArquivo(destino, aberto) && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The entry of the folder of `destino` that leads to the open file, looked
// for by its device and inode; empty when none does.
QByteArray procurarNaPasta(const QByteArray &destino, const struct stat &aberto)
{
    const qsizetype barra = destino.lastIndexOf('/');
    const QByteArray pasta = barra < 0 ? QByteArray(".") : destino.left(barra == 0 ? 1 : barra);
    DIR *d = ::opendir(pasta.constData());
    if (!d)
        return {};
    QByteArray achado;
    while (const dirent *e = ::readdir(d)) {
        struct stat st { };
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_dev == aberto.st_dev
            && st.st_ino == aberto.st_ino) {
            achado = destino.left(barra + 1) + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return achado;
}

// What a replacement that exchanged came to, told by where the open file
// is now, never by what the steps were meant to do: named only while the
// name leads to it and nothing is left under the temporary name, which the
// caller gives up (another file left there did not get its name back).
// `erro` is the errno of an exchange back that failed, or 0.
ResultadoNome ondeFicou(const QByteArray &origem, const QByteArray &destino, const struct stat &aberto, int erro)
{
    struct stat st { };
    if (mesmoArquivo(destino, aberto)) {
        if (erro == 0 && ::lstat(origem.constData(), &st) != 0)
            return {DestinoNome::Nomeado, 0};
        return {DestinoNome::Deslocado, erro, destino};
    }
    if (mesmoArquivo(origem, aberto))
        return {DestinoNome::Ocupado, 0};
    return {DestinoNome::Deslocado, erro, procurarNaPasta(destino, aberto)};
}

} // namespace

void definirChamadasDeTeste(ChamadasDeNomeacao chamadas) { chamadasDeTeste() = std::move(chamadas); }

ResultadoNome nomearSemSubstituir(const QByteArray &origem, const QByteArray &destino, const struct stat &aberto)
{
    // What takes the name is the file that was written, not what was put
    // under its temporary name since (a link, a FIFO, a folder).
    if (!mesmoArquivo(origem, aberto))
        return {DestinoNome::Trocado, 0};
    if (fazerLink(origem, destino) == 0) {
        // Replaced in the instant between the look and the link: the new
        // name, which no other naming replaces, goes again.
        if (!mesmoArquivo(destino, aberto)) {
            ::unlink(destino.constData());
            return {DestinoNome::Trocado, 0};
        }
        if (mesmoArquivo(origem, aberto))
            ::unlink(origem.constData());
        return {DestinoNome::Nomeado, 0};
    }
    int erro = errno;
    if (erro == EEXIST) {
        // A naming stopped between the link and the removal of the
        // temporary name, or another one between the same two steps now,
        // left both names to the same file.
        if (mesmoArquivo(destino, aberto)) {
            if (mesmoArquivo(origem, aberto))
                ::unlink(origem.constData());
            return {DestinoNome::Nomeado, 0};
        }
        return {DestinoNome::Ocupado, 0};
    }
    if (erro == ENOENT)
        return ausente(origem, aberto);
    if (!semLinks(erro))
        return {DestinoNome::Falha, erro};
    if (mover(origem, destino, RENAME_NOREPLACE) == 0)
        return {DestinoNome::Nomeado, 0};
    erro = errno;
    if (erro == EEXIST)
        return {DestinoNome::Ocupado, 0};
    if (erro == ENOENT)
        return ausente(origem, aberto);
    if (!semOpcoesDeMover(erro))
        return {DestinoNome::Falha, erro};
    return nomearPelaReserva(origem, destino, aberto);
}

ResultadoNome substituirAcordado(const QByteArray &origem, const QByteArray &destino, const struct stat &aberto,
                                 dev_t dispositivo, ino_t inode)
{
    if (!mesmoArquivo(origem, aberto))
        return {DestinoNome::Trocado, 0};
    const auto acordado = [&](const struct stat &st) {
        return S_ISREG(st.st_mode) && st.st_dev == dispositivo && st.st_ino == inode;
    };
    // The file under the name, held (never through a link) until what came
    // out of the exchange has been looked at: while it is held its inode is
    // no other file's.
    const Descritor antigo(::open(destino.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (antigo.fd() < 0)
        return errno == ENOENT ? nomearSemSubstituir(origem, destino, aberto) : ResultadoNome{DestinoNome::Falha, errno};
    struct stat antes { };
    if (::fstat(antigo.fd(), &antes) != 0)
        return {DestinoNome::Falha, errno};
    if (!acordado(antes))
        return {DestinoNome::Ocupado, 0};
    antesDeNomear();
    if (!mesmoArquivo(origem, aberto))
        return {DestinoNome::Trocado, 0};
    if (mover(origem, destino, RENAME_EXCHANGE) != 0) {
        const int erro = errno;
        if (erro == ENOENT) {
            // The agreed file went meanwhile: the name is free.
            if (!mesmoArquivo(origem, aberto))
                return {DestinoNome::Trocado, 0};
            return nomearSemSubstituir(origem, destino, aberto);
        }
        if (semOpcoesDeMover(erro))
            return {DestinoNome::SemPasso, 0};
        return {DestinoNome::Falha, erro};
    }
    // Other runs that looked at the agreed file before any of them exchanged
    // each take out, in turn, the file the one before put under the name:
    // only the first takes out the agreed file, and the name leads to the
    // last one's file. The chain unwinds from its last: the run whose file
    // the name leads to gives back the file it took out, which puts the one
    // before's file under the name again, and so on. Each run waits for its
    // turn, until the name leads to its own file (a bounded wait: a run
    // killed in the middle, or an exchange back refused, never gives it).
    esperarONome(destino, aberto);
    struct stat saiu { };
    const bool haSaida = ::lstat(origem.constData(), &saiu) == 0;
    if (haSaida && acordado(saiu)) {
        // Out of the name, the agreed file goes, even when the name no
        // longer leads to the file written (another run that agreed to
        // replace it too took the name after this one).
        ::unlink(origem.constData());
    } else if (haSaida && mesmoArquivo(destino, aberto)) {
        // Another file got the name between the look and the exchange: it
        // gets its name back by the same exchange. Only the run whose file
        // the name leads to does so; any other leaves the name alone.
        if (mover(origem, destino, RENAME_EXCHANGE) != 0)
            return ondeFicou(origem, destino, aberto, errno);
    }
    return ondeFicou(origem, destino, aberto, 0);
}

} // namespace fx::arquivos
