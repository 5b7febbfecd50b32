/*
 * Opens the path without blocking, then judges the opened descriptor with fstat. It refuses
 * anything but a regular file, or a file larger than the bound, and only then makes the descriptor
 * blocking. ler reads in sequence and counts each byte against the bound in m_lidos. lerEm reads
 * at a position without that count, and lerTudo repeats ler until it returns 0. A failed call
 * becomes a FalhaDoSistema carrying errno; a refused kind or size becomes ErroArquivoRecusado.
 */
#include "core/arquivos/arquivoexterno.h"

#include "core/arquivos/errossistema.h"
#include "core/erro.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::arquivos {
namespace {

QString textoAbertura(const QString &caminho, const QString &causa)
{
    return QStringLiteral("Não foi possível abrir o arquivo %1.\n\n%2").arg(caminho, causa);
}

[[noreturn]] void falhaAbertura(const QString &caminho, int erro)
{
    throw FalhaDoSistema(erro, textoAbertura(caminho, textoDoErroSistema(erro)));
}

} // namespace

// The errno becomes the error's number through numeroDoErroSistema and is also kept as it came.
FalhaDoSistema::FalhaDoSistema(int erroSistema, const QString &descricao)
    : Erro(numeroDoErroSistema(erroSistema), descricao)
    , m_erroSistema(erroSistema)
{ }

// The first matching test wins; a folder gets the system's own sentence for EISDIR, and any other
// non-regular type gets the general sentence.
QString causaNaoComum(mode_t modo)
{
    if (S_ISDIR(modo))
        return textoDoErroSistema(EISDIR);
    if (S_ISFIFO(modo))
        return QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("O caminho indicado é um dispositivo, não um arquivo.");
    if (S_ISSOCK(modo))
        return QStringLiteral("O caminho indicado é um soquete, não um arquivo.");
    return QStringLiteral("O caminho indicado é um arquivo especial, não um arquivo comum.");
}

QString numeroAgrupado(qint64 numero)
{
    // A point goes before each digit whose remaining count is a multiple of three. For 1234567 (7
    // digits) that is before i = 1 and i = 4, giving "1.234.567"; -1234 gives "-1.234".
    const QString digitos = QString::number(numero < 0 ? -numero : numero);
    QString r;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            r += u'.';
        r += digitos.at(i);
    }
    return numero < 0 ? u'-' + r : r;
}

ArquivoExterno::ArquivoExterno(const QString &caminho, qint64 limiteBytes, Atalho atalho)
    : m_caminho(caminho)
    , m_limite(limiteBytes)
{
    const QByteArray nome = QFile::encodeName(caminho);
    // A path that encodes to nothing is reported as missing instead of being passed to open.
    if (nome.isEmpty())
        falhaAbertura(caminho, ENOENT);
    int fd = -1;
    // Retried while a signal interrupts the call.
    do
        fd = ::open(nome.constData(),
                    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (atalho == Atalho::Recusar ? O_NOFOLLOW : 0));
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        falhaAbertura(caminho, errno);
    // Held from here on: a refusal below closes it as it leaves.
    m_fd = Descritor(fd);
    struct stat estado { };
    if (::fstat(fd, &estado) != 0)
        falhaAbertura(caminho, errno);
    if (!S_ISREG(estado.st_mode))
        throw Erro(ErroArquivoRecusado, textoAbertura(caminho, causaNaoComum(estado.st_mode)));
    // A file exactly at the bound is accepted; one byte more is refused.
    m_tamanho = qint64(estado.st_size);
    if (m_tamanho > m_limite)
        throw Erro(ErroArquivoRecusado, textoAbertura(caminho, QStringLiteral("O arquivo é grande demais: tem %1 bytes, "
                                                                              "e o limite é de %2 bytes.")
                                                                   .arg(numeroAgrupado(m_tamanho), numeroAgrupado(m_limite))));
    // A regular file never waits; the reading blocks as any other.
    const int modo = ::fcntl(fd, F_GETFL);
    if (modo < 0 || ::fcntl(fd, F_SETFL, modo & ~O_NONBLOCK) != 0)
        falhaAbertura(caminho, errno);
}

void ArquivoExterno::falhaLeitura(int erro) const
{
    throw FalhaDoSistema(erro, QStringLiteral("Erro ao ler o arquivo %1.\n\n%2").arg(m_caminho, textoDoErroSistema(erro)));
}

void ArquivoExterno::grandeDemais() const
{
    throw Erro(ErroArquivoRecusado, QStringLiteral("Erro ao ler o arquivo %1.\n\nO arquivo é grande demais: passou do limite "
                                                   "de %2 bytes enquanto era lido.")
                                        .arg(m_caminho, numeroAgrupado(m_limite)));
}

qint64 ArquivoExterno::ler(char *destino, qint64 maximo)
{
    if (maximo <= 0)
        return 0;
    // One byte past the bound is asked for when the bound is near, so
    // that a file grown past it is told from one that ends there.
    const qint64 pedido = std::min(maximo, m_limite - m_lidos + 1);
    ssize_t n = -1;
    do
        n = ::read(m_fd.fd(), destino, size_t(pedido));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        falhaLeitura(errno);
    m_lidos += n;
    // Example: with a bound of 100 and 95 bytes read, the request is 6 bytes, and if all 6 arrive
    // m_lidos is 101 and the file is refused.
    if (m_lidos > m_limite)
        grandeDemais();
    return n;
}

qint64 ArquivoExterno::lerEm(qint64 posicao, char *destino, qint64 maximo)
{
    // lerEm never adds to m_lidos. A position at or past the bound answers 0, and the request is
    // cut to end at the bound: position 90, bound 100 and maximo 50 read at most 10 bytes.
    if (maximo <= 0 || posicao < 0 || posicao >= m_limite)
        return 0;
    maximo = std::min(maximo, m_limite - posicao);
    ssize_t n = -1;
    do
        n = ::pread(m_fd.fd(), destino, size_t(maximo), off_t(posicao));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        falhaLeitura(errno);
    return n;
}

QByteArray ArquivoExterno::lerTudo()
{
    QByteArray bytes;
    // The constructor refused any m_tamanho above m_limite, so this reserves the size seen at
    // opening.
    bytes.reserve(qsizetype(std::min(m_tamanho, m_limite)));
    char bloco[64 * 1024];
    // Ends when ler returns 0; a file grown past the bound leaves through ler's throw instead.
    while (const qint64 n = ler(bloco, sizeof bloco))
        bytes.append(bloco, qsizetype(n));
    return bytes;
}

QByteArray lerArquivoExterno(const QString &caminho, qint64 limiteBytes)
{
    ArquivoExterno arquivo(caminho, limiteBytes);
    return arquivo.lerTudo();
}

} // namespace fx::arquivos
