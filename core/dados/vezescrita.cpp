#include "core/dados/vezescrita.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::dados {
namespace {

constexpr mode_t ModoArquivoVez = 0660;
constexpr long ByteVez = 0;
constexpr long BytePorta = 1;
// Nanoseconds between tries: the one waiter at the door tries for the turn
// often, the others try for the door less often.
constexpr long PausaVez = 50000;
constexpr long PausaPorta = 1000000;

// A short pause between tries, of a length that varies (from `minimo` to
// three times as long), so that waiters started together do not keep trying
// at the same moments.
void pausaEntreTentativas(long minimo)
{
    thread_local std::minstd_rand sorteio(unsigned(::getpid()) * 2654435761u ^ unsigned(std::time(nullptr))
                                          ^ unsigned(reinterpret_cast<quintptr>(&sorteio)));
    timespec t{0, minimo + long(sorteio() % unsigned(2 * minimo))};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) { }
}

} // namespace

QString VezEscrita::arquivoDe(const QString &caminhoBanco)
{
    return QFileInfo(caminhoBanco).absoluteFilePath() + QStringLiteral(".vez");
}

bool VezEscrita::abrir(const QString &caminhoBanco, bool criar)
{
    if (m_fd >= 0)
        return true;
    const QByteArray caminho = QFile::encodeName(arquivoDe(caminhoBanco));
    // Never through a link (see the use-lock file). The file this call makes
    // gets read and write for the group, whatever the umask: whoever may
    // write the database may take turns on it. A file that was there keeps
    // its mode.
    int fd = -1;
    for (int tentativa = 0; tentativa < 3 && fd < 0; ++tentativa) {
        if (criar) {
            fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ModoArquivoVez);
            if (fd >= 0) {
                (void)::fchmod(fd, ModoArquivoVez);
                break;
            }
            if (errno != EEXIST)
                return false;
        }
        fd = ::open(caminho.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        // Gone between the two calls: made again on the next turn.
        if (fd < 0 && (!criar || errno != ENOENT))
            return false;
    }
    if (fd < 0)
        return false;
    m_fd = fd;
    return true;
}

void VezEscrita::fechar() noexcept
{
    if (m_fd < 0)
        return;
    ::close(m_fd); // closing the descriptor gives its locks up
    m_fd = -1;
    m_naVez = false;
}

bool VezEscrita::travar(long byte, bool travar, int &erro) noexcept
{
    struct flock f { };
    f.l_type = travar ? F_WRLCK : F_UNLCK;
    f.l_whence = SEEK_SET;
    f.l_start = byte;
    f.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(m_fd, F_OFD_SETLK, &f);
    } while (rc != 0 && errno == EINTR);
    erro = rc == 0 ? 0 : errno;
    return rc == 0;
}

VezEscrita::Tentativa VezEscrita::tentarAte(long byte, const QDeadlineTimer &limite)
{
    for (;;) {
        int erro = 0;
        if (travar(byte, true, erro))
            return Tentativa::Obtida;
        if (erro != EAGAIN && erro != EACCES)
            return Tentativa::Falhou;
        if (limite.hasExpired())
            return Tentativa::Ocupada;
        pausaEntreTentativas(byte == ByteVez ? PausaVez : PausaPorta);
    }
}

bool VezEscrita::esperar(const QDeadlineTimer &limite)
{
    if (m_fd < 0)
        return false;
    liberar();
    Tentativa t = tentarAte(BytePorta, limite);
    if (t == Tentativa::Obtida) {
        t = tentarAte(ByteVez, limite);
        int erro = 0;
        (void)travar(BytePorta, false, erro);
    }
    if (t == Tentativa::Falhou)
        fechar();
    m_naVez = t == Tentativa::Obtida;
    return m_naVez;
}

void VezEscrita::liberar() noexcept
{
    if (!m_naVez)
        return;
    m_naVez = false;
    int erro = 0;
    (void)travar(ByteVez, false, erro);
}

} // namespace fx::dados
