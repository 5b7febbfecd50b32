#include "core/arquivos/nomeacao.h"

#include "core/arquivos/descritores.h"
#include "core/arquivos/temporarios.h"

#include <cerrno>
#include <cstdio>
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

int fazerLink(const Pasta &pasta, const QByteArray &origem, const QByteArray &destino)
{
    if (chamadasDeTeste().link)
        return chamadasDeTeste().link(pasta.caminhoDe(origem).constData(), pasta.caminhoDe(destino).constData());
    return ::linkat(pasta.fd(), origem.constData(), pasta.fd(), destino.constData(), 0);
}

int mover(const Pasta &pasta, const QByteArray &origem, const QByteArray &destino, unsigned opcoes)
{
    if (chamadasDeTeste().renameat2)
        return chamadasDeTeste().renameat2(pasta.fd(), origem.constData(), pasta.fd(), destino.constData(), opcoes);
    return ::renameat2(pasta.fd(), origem.constData(), pasta.fd(), destino.constData(), opcoes);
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

// The file written, open on its descriptor, its fstat, and the largest
// file of its kind, past which no content is compared; and the folder of
// the naming.
struct Aberto {
    const Pasta &pasta;
    int fd = -1;
    struct stat estado { };
    qint64 maiorComparado = 0;
};

// The name leads to the file written: its inode, or, where the file system
// gives the name another inode number, its size and its bytes
// (descritores.h).
bool leva(const QByteArray &nome, const Aberto &aberto)
{
    return levaAoAberto(aberto.pasta, nome, aberto.fd, aberto.estado, aberto.maiorComparado);
}

// The lstat of a name of the folder.
int estado(const Pasta &pasta, const QByteArray &nome, struct stat *st)
{
    return ::fstatat(pasta.fd(), nome.constData(), st, AT_SYMLINK_NOFOLLOW);
}

void remover(const Pasta &pasta, const QByteArray &nome) { ::unlinkat(pasta.fd(), nome.constData(), 0); }

// The temporary name no longer leads to the open file: another naming of
// the same file (a recovery, on this workstation or another) may have given
// it its name already, which is then as good as given here.
ResultadoNome semTemporario(const QByteArray &destino, const Aberto &aberto)
{
    return leva(destino, aberto) ? ResultadoNome{DestinoNome::Nomeado, 0} : ResultadoNome{DestinoNome::Trocado, 0};
}

// A call refused with ENOENT: the temporary name no longer leads to the
// open file, or the folder itself went away.
ResultadoNome ausente(const QByteArray &origem, const QByteArray &destino, const Aberto &aberto)
{
    if (!leva(origem, aberto))
        return semTemporario(destino, aberto);
    return {DestinoNome::Falha, ENOENT};
}

// The name claimed by an empty file made where nothing is, and the open
// file moved onto the claim while the name still leads to it. The claim is
// held open until then: a file removed while it is open keeps its inode, so
// a file made in its place can never pass for it. It is known by its inode
// only, under the name it was made with: any empty file has its content.
ResultadoNome nomearPelaReserva(const QByteArray &origem, const QByteArray &destino, const Aberto &aberto)
{
    const Pasta &pasta = aberto.pasta;
    const Descritor reservado(
        ::openat(pasta.fd(), destino.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (reservado.fd() < 0)
        return errno == EEXIST ? ResultadoNome{DestinoNome::Ocupado, 0} : ResultadoNome{DestinoNome::Falha, errno};
    struct stat reserva { };
    if (::fstat(reservado.fd(), &reserva) != 0)
        return {DestinoNome::Falha, errno};
    // Removed only while it is still the claim.
    const auto largar = [&](ResultadoNome r) {
        if (mesmoArquivo(pasta, destino, reserva))
            remover(pasta, destino);
        return r;
    };
    antesDeNomear();
    if (!leva(origem, aberto))
        return largar({DestinoNome::Trocado, 0});
    // Someone removed or replaced the claim: the name is not ours.
    if (!mesmoArquivo(pasta, destino, reserva))
        return {DestinoNome::Ocupado, 0};
    if (::renameat(pasta.fd(), origem.constData(), pasta.fd(), destino.constData()) == 0)
        return {DestinoNome::Nomeado, 0};
    const int erro = errno;
    if (erro == ENOENT)
        return largar(ausente(origem, destino, aberto));
    return largar({DestinoNome::Falha, erro});
}

// A name that no file holds given to the open file, by steps that never
// replace a file (nomearSemSubstituir), with or without the turn (the
// agreed replacement's, which found the name free).
ResultadoNome nomearLivre(const QByteArray &origem, const QByteArray &destino, const Aberto &aberto)
{
    const Pasta &pasta = aberto.pasta;
    // What takes the name is the file that was written, not what was put
    // under its temporary name since (a link, a FIFO, a folder).
    if (!leva(origem, aberto))
        return semTemporario(destino, aberto);
    if (fazerLink(pasta, origem, destino) == 0) {
        // The new link shows the file's inode, or, on a file system that
        // numbers each name on its own, its size and its bytes. Neither: the
        // temporary name was given to another file in the instant between
        // the look and the link, and the new name goes again, while it is
        // still that link (an agreed replacement, which takes no turn from
        // this naming, may have put its own file under the name since).
        if (!leva(destino, aberto)) {
            struct stat nome { };
            struct stat temporario { };
            if (estado(pasta, destino, &nome) == 0 && estado(pasta, origem, &temporario) == 0 && nome.st_dev == temporario.st_dev
                && nome.st_ino == temporario.st_ino)
                remover(pasta, destino);
            return {DestinoNome::Trocado, 0};
        }
        if (leva(origem, aberto))
            remover(pasta, origem);
        return {DestinoNome::Nomeado, 0};
    }
    int erro = errno;
    if (erro == EEXIST) {
        // A naming stopped between the link and the removal of the
        // temporary name, or another one between the same two steps now
        // (no turn keeps two of them apart), left both names to the same
        // file.
        if (leva(destino, aberto)) {
            if (leva(origem, aberto))
                remover(pasta, origem);
            return {DestinoNome::Nomeado, 0};
        }
        return {DestinoNome::Ocupado, 0};
    }
    if (erro == ENOENT)
        return ausente(origem, destino, aberto);
    if (!semLinks(erro))
        return {DestinoNome::Falha, erro};
    if (mover(pasta, origem, destino, RENAME_NOREPLACE) == 0)
        return {DestinoNome::Nomeado, 0};
    erro = errno;
    if (erro == EEXIST)
        return {DestinoNome::Ocupado, 0};
    if (erro == ENOENT)
        return ausente(origem, destino, aberto);
    if (!semOpcoesDeMover(erro))
        return {DestinoNome::Falha, erro};
    return nomearPelaReserva(origem, destino, aberto);
}

// The folder of a naming given by paths, opened for it, and the two names
// in it. A temporary name of another folder is none of the naming's.
struct PorCaminhos {
    Pasta pasta;
    QByteArray origem;
    QByteArray destino;
    int erro = 0;
};

PorCaminhos porCaminhos(const QByteArray &origem, const QByteArray &destino)
{
    PorCaminhos c{Pasta(pastaDe(destino)), nomeDe(origem), nomeDe(destino)};
    if (!c.pasta.aberta())
        c.erro = c.pasta.erro();
    else if (pastaDe(origem) != pastaDe(destino) || c.origem.isEmpty() || c.destino.isEmpty())
        c.erro = EINVAL;
    return c;
}

} // namespace

void definirChamadasDeTeste(ChamadasDeNomeacao chamadas) { chamadasDeTeste() = std::move(chamadas); }

VezDaPasta::VezDaPasta(const QByteArray &pasta)
    : VezDaPasta(Pasta(pasta))
{ }

VezDaPasta::VezDaPasta(const Pasta &pasta)
{
    if (!pasta.aberta()) {
        m_erro = pasta.erro() != 0 ? pasta.erro() : EBADF;
        return;
    }
    // Kept only once it is locked; a turn not had holds no descriptor.
    Descritor fd = abrirSemAtalho(pasta, QByteArray(ArquivoDaVez), O_RDWR, true);
    if (!fd.aberto()) {
        m_erro = errno;
        return;
    }
    // A FIFO or a device is no lock file: nothing the program makes.
    struct stat st { };
    if (::fstat(fd.fd(), &st) != 0)
        m_erro = errno;
    else if (!S_ISREG(st.st_mode))
        m_erro = EINVAL;
    if (m_erro != 0)
        return;
    const ChamadasDeNomeacao &teste = chamadasDeTeste();
    const auto limite = std::chrono::steady_clock::now() + teste.esperaDaVez.value_or(std::chrono::seconds(10));
    for (;;) {
        // Locked as a temporary file is, and a refusal judged the same way
        // (temporarios.h).
        const int erro = teste.travarVez ? teste.travarVez(fd.fd()) : travarTemporario(fd.fd(), F_WRLCK);
        if (erro == 0) {
            m_fd = std::move(fd);
            return;
        }
        if (erro == EINTR)
            continue;
        if (!travadoPorOutro(erro)) {
            m_erro = ENOLCK;
            break;
        }
        if (teste.vezOcupada)
            teste.vezOcupada();
        if (std::chrono::steady_clock::now() >= limite) {
            m_erro = ETIMEDOUT;
            break;
        }
        // A naming holds the turn for a few system calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool esperarReserva(const QByteArray &destino, const struct stat &reserva)
{
    const auto limite = std::chrono::steady_clock::now() + chamadasDeTeste().esperaDaReserva.value_or(std::chrono::seconds(2));
    for (;;) {
        struct stat st { };
        if (::lstat(destino.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != reserva.st_dev
            || st.st_ino != reserva.st_ino || st.st_size != 0)
            return true;
        if (std::chrono::steady_clock::now() >= limite)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ResultadoNome nomearSemSubstituir(const QByteArray &origem, const QByteArray &destino, int fd, qint64 maiorComparado)
{
    const PorCaminhos c = porCaminhos(origem, destino);
    if (c.erro != 0)
        return {DestinoNome::Falha, c.erro};
    return nomearSemSubstituir(c.pasta, c.origem, c.destino, fd, maiorComparado);
}

ResultadoNome nomearSemSubstituir(const Pasta &pasta, const QByteArray &origem, const QByteArray &destino, int fd,
                                  qint64 maiorComparado)
{
    // Its steps never replace a file: it takes no turn, and so never waits
    // for a naming that holds one.
    Aberto aberto{pasta, fd, {}, maiorComparado};
    if (::fstat(fd, &aberto.estado) != 0)
        return {DestinoNome::Falha, errno};
    return nomearLivre(origem, destino, aberto);
}

ResultadoNome substituirAcordado(const QByteArray &origem, const QByteArray &destino, int fd, qint64 maiorComparado,
                                 dev_t dispositivo, ino_t inode)
{
    const PorCaminhos c = porCaminhos(origem, destino);
    if (c.erro != 0)
        return {DestinoNome::Falha, c.erro};
    return substituirAcordado(c.pasta, c.origem, c.destino, fd, maiorComparado, dispositivo, inode);
}

ResultadoNome substituirAcordado(const Pasta &pasta, const QByteArray &origem, const QByteArray &destino, int fd,
                                 qint64 maiorComparado, dev_t dispositivo, ino_t inode)
{
    // Without the turn, another naming could put its file under the name
    // between the look and the exchange, and be told what this one did.
    const VezDaPasta vez(pasta);
    if (!vez.tida())
        return {DestinoNome::SemVez, vez.erro()};
    Aberto aberto{pasta, fd, {}, maiorComparado};
    if (::fstat(fd, &aberto.estado) != 0)
        return {DestinoNome::Falha, errno};
    if (!leva(origem, aberto))
        return {DestinoNome::Trocado, 0};
    const auto acordado = [&](const struct stat &st) {
        return S_ISREG(st.st_mode) && st.st_dev == dispositivo && st.st_ino == inode;
    };
    // The file under the name, held (never through a link) until what came
    // out of the exchange has been looked at: while it is held its inode is
    // no other file's.
    const Descritor antigo(::openat(pasta.fd(), destino.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (antigo.fd() < 0)
        return errno == ENOENT ? nomearLivre(origem, destino, aberto) : ResultadoNome{DestinoNome::Falha, errno};
    struct stat antes { };
    if (::fstat(antigo.fd(), &antes) != 0)
        return {DestinoNome::Falha, errno};
    if (!acordado(antes))
        return {DestinoNome::Ocupado, 0};
    antesDeNomear();
    if (!leva(origem, aberto))
        return {DestinoNome::Trocado, 0};
    if (mover(pasta, origem, destino, RENAME_EXCHANGE) != 0) {
        const int erro = errno;
        if (erro == ENOENT) {
            // The agreed file went meanwhile: the name is free.
            if (!leva(origem, aberto))
                return {DestinoNome::Trocado, 0};
            return nomearLivre(origem, destino, aberto);
        }
        if (semOpcoesDeMover(erro))
            return {DestinoNome::SemPasso, 0};
        return {DestinoNome::Falha, erro};
    }
    // What came out under the temporary name: the agreed file goes. Nothing
    // there: another hand took it away already.
    struct stat saiu { };
    if (estado(pasta, origem, &saiu) != 0)
        return {DestinoNome::Nomeado, 0};
    if (acordado(saiu)) {
        remover(pasta, origem);
        return {DestinoNome::Nomeado, 0};
    }
    // Another hand put its file under the name between the look and the
    // exchange: it gets its name back by the same exchange.
    if (mover(pasta, origem, destino, RENAME_EXCHANGE) != 0)
        return {DestinoNome::NaoDevolvido, errno};
    return {DestinoNome::Ocupado, 0};
}

} // namespace fx::arquivos
