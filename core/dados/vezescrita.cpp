#include "core/dados/vezescrita.h"

#include "core/arquivos/descritores.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace fx::dados {
namespace {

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
    if (m_fd.aberto())
        return true;
    const QByteArray caminho = QFile::encodeName(arquivoDe(caminhoBanco));
    // Whoever may write the database may take turns on it: a file made here
    // gets read and write for the group (descritores.h).
    m_fd = arquivos::abrirArquivoDeTrava(caminho, criar);
    return m_fd.aberto();
}

void VezEscrita::fechar() noexcept
{
    (void)m_fd.fechar();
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
        rc = ::fcntl(m_fd.fd(), F_OFD_SETLK, &f);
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
    if (!m_fd.aberto())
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
