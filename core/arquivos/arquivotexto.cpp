#include "core/arquivos/arquivotexto.h"

#include "core/arquivos/cp1252.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::ArquivoTexto {
namespace {

const QByteArray fimDeLinha = QByteArrayLiteral("\r\n");

[[noreturn]] void falhaCaminho(const QString &caminho)
{
    throw Erro(Erro::ErroCaminho, QStringLiteral("Erro de acesso a caminho/arquivo: %1").arg(caminho));
}

[[noreturn]] void falhaPermissao(const QString &caminho)
{
    throw Erro(Erro::PermissaoNegada, QStringLiteral("Permissão negada: %1").arg(caminho));
}

// A file that could not be opened for reading: tell a missing path from a
// refused one.
[[noreturn]] void falhaAbertura(const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    if (arquivo.exists() && !arquivo.isDir() && !arquivo.isReadable())
        falhaPermissao(caminho);
    falhaCaminho(caminho);
}

// Owner and group read and write, as every file of the program.
constexpr mode_t ModoArquivo = 0660;
// Bytes kept before they are handed to the system.
constexpr qsizetype TamanhoBloco = 64 * 1024;

[[noreturn]] void falhaSistema(int erro, const QString &situacao)
{
    throw Erro(arquivos::numeroDoErroSistema(erro), situacao + QStringLiteral("\n\n") + arquivos::textoDoErroSistema(erro));
}

[[noreturn]] void falhaGravacao(const QString &caminho, int erro)
{
    falhaSistema(erro, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
}

// A file that cannot be made in its folder: the folder is what refuses.
[[noreturn]] void falhaPasta(const QString &caminho, int erro)
{
    const QFileInfo arquivo(caminho);
    falhaSistema(erro, QStringLiteral("Não foi possível gravar o arquivo %1 na pasta %2.")
                           .arg(arquivo.fileName(), QDir::toNativeSeparators(arquivo.absolutePath())));
}

bool recusaDaPasta(int erro) { return erro == EACCES || erro == EPERM || erro == EROFS || erro == ENOENT || erro == ENOTDIR; }

[[noreturn]] void falhaCaractere(const QString &caminho, QStringView linha, qsizetype posicao)
{
    const char32_t c = QStringView(linha).mid(posicao).toUcs4().value(0);
    throw Erro(Cp1252::CaractereRecusado, QStringLiteral("O caractere \"%1\" (U+%2) não pode ser gravado no arquivo %3.")
                                              .arg(QString::fromUcs4(&c, 1))
                                              .arg(uint(c), 4, 16, QLatin1Char('0'))
                                              .arg(caminho));
}

QByteArray bytesDaLinha(const QString &caminho, QStringView linha, Caracteres caracteres)
{
    if (caracteres == Caracteres::Interrogacao) {
        QByteArray bytes = Cp1252::codificarComInterrogacao(linha);
        bytes.replace('\r', ' ').replace('\n', ' ');
        return bytes;
    }
    for (qsizetype i = 0; i < linha.size(); ++i)
        if (linha[i] == u'\r' || linha[i] == u'\n') // would break the line in two
            falhaCaractere(caminho, linha, i);
    qsizetype recusada = -1;
    auto bytes = Cp1252::codificar(linha, &recusada);
    if (!bytes)
        falhaCaractere(caminho, linha, recusada);
    return *bytes;
}

QByteArray semFimDeLinha(QByteArray bytes)
{
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
    }
    return bytes;
}

// True when the file has bytes and its last one does not end a line.
bool terminaSemFimDeLinha(const QString &caminho)
{
    QFile arquivo(caminho);
    const qint64 tamanho = arquivo.size();
    if (tamanho <= 0 || !arquivo.open(QIODevice::ReadOnly) || !arquivo.seek(tamanho - 1))
        return false;
    char ultimo = 0;
    return arquivo.getChar(&ultimo) && ultimo != '\n';
}

} // namespace

// ---- Leitor

Leitor::Leitor(const QString &caminho)
    : m_caminho(caminho)
    , m_arquivo(std::make_unique<QFile>(caminho))
{
    if (QFileInfo(caminho).isDir() || !m_arquivo->open(QIODevice::ReadOnly))
        falhaAbertura(caminho);
}

Leitor::~Leitor() = default;

bool Leitor::lerLinha(QString &linha)
{
    if (m_arquivo->atEnd())
        return false;
    const QByteArray bytes = m_arquivo->readLine();
    if (bytes.isEmpty()) {
        if (m_arquivo->error() != QFileDevice::NoError)
            falhaCaminho(m_caminho);
        return false;
    }
    linha = Cp1252::decodificar(semFimDeLinha(bytes));
    return true;
}

qint64 Leitor::posicao() const { return m_arquivo->pos(); }
qint64 Leitor::tamanho() const { return m_arquivo->size(); }

// ---- Gravador

Gravador::Gravador(const QString &caminho, Modo modo, Caracteres caracteres)
    : m_caminho(caminho)
    , m_modo(modo)
    , m_caracteres(caracteres)
{
    const QFileInfo arquivo(caminho);
    if (arquivo.isDir())
        falhaGravacao(caminho, EISDIR);
    if (modo == Modo::Acrescentar) {
        const bool completarLinha = terminaSemFimDeLinha(caminho);
        const QByteArray nome = QFile::encodeName(caminho);
        m_fd = ::open(nome.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, ModoArquivo);
        if (m_fd < 0) {
            const int erro = errno;
            if (recusaDaPasta(erro) && !arquivo.exists())
                falhaPasta(caminho, erro);
            falhaGravacao(caminho, erro);
        }
        struct stat st { };
        if (::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
            m_tamanhoAntes = st.st_size;
            // A log of ours made under another umask gets the program's mode.
            if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != ModoArquivo)
                (void)::fchmod(m_fd, ModoArquivo);
        }
        // A last line left without its end would swallow the first new one.
        if (completarLinha)
            escreverBytes(fimDeLinha);
        return;
    }

    // The new file goes beside the file it replaces (a link is followed, so
    // the link stays), so that the rename never crosses disks.
    m_destino = QFile::encodeName(arquivo.exists() ? arquivo.canonicalFilePath() : arquivo.absoluteFilePath());
    if (arquivo.exists()) {
        struct stat st { };
        if (::stat(m_destino.constData(), &st) != 0)
            falhaGravacao(caminho, errno);
        if (!S_ISREG(st.st_mode))
            falhaGravacao(caminho, EINVAL);
        // A file made read-only stays as it is.
        if (::access(m_destino.constData(), W_OK) != 0)
            falhaGravacao(caminho, errno);
    }
    QByteArray modelo = m_destino + ".XXXXXX";
    m_fd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (m_fd < 0)
        falhaPasta(arquivo.isSymLink() ? QFile::decodeName(m_destino) : caminho, errno);
    m_temporario = modelo;
    // mkostemp makes it 0600; the program's mode, whatever the umask.
    if (::fchmod(m_fd, ModoArquivo) != 0)
        falhar(errno);
}

Gravador::~Gravador()
{
    if (m_modo == Modo::Acrescentar) {
        // Every line went to the file as it was written.
        if (m_fd >= 0)
            ::close(m_fd);
        return;
    }
    descartar();
}

void Gravador::descartar() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporario.isEmpty())
        ::unlink(m_temporario.constData());
    m_temporario.clear();
    m_pendente.clear();
}

void Gravador::falhar(int erro)
{
    if (m_modo == Modo::Acrescentar) {
        // Back to what the file held before this writer: no half line stays.
        if (m_fd >= 0 && m_tamanhoAntes >= 0)
            (void)::ftruncate(m_fd, off_t(m_tamanhoAntes));
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_pendente.clear();
    } else {
        descartar();
    }
    m_concluido = true;
    falhaGravacao(m_caminho, erro);
}

void Gravador::gravarPendente()
{
    if (m_pendente.isEmpty())
        return;
    if (const int erro = arquivos::escreverTudo(m_fd, m_pendente))
        falhar(erro);
    m_pendente.clear();
}

void Gravador::escreverBytes(QByteArrayView bytes)
{
    if (m_concluido || m_fd < 0)
        falhaCaminho(m_caminho);
    m_pendente.append(bytes);
    // The log is written as it goes; a new file in blocks.
    if (m_modo == Modo::Acrescentar || m_pendente.size() >= TamanhoBloco)
        gravarPendente();
}

void Gravador::escreverLinha(QStringView linha)
{
    QByteArray bytes = bytesDaLinha(m_caminho, linha, m_caracteres);
    bytes.append(fimDeLinha);
    escreverBytes(bytes);
}

void Gravador::concluir()
{
    if (m_concluido)
        return;
    if (m_fd < 0)
        falhaCaminho(m_caminho);
    gravarPendente();
    // A write the system took may still fail on its way to the disk.
    if (m_modo == Modo::Acrescentar) {
        if (::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
            falhar(errno);
    } else if (::fsync(m_fd) != 0) {
        falhar(errno);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int erro = errno;
        if (m_modo == Modo::Acrescentar && m_tamanhoAntes >= 0)
            (void)::truncate(QFile::encodeName(m_caminho).constData(), off_t(m_tamanhoAntes));
        falhar(erro);
    }
    m_concluido = true;
    if (m_modo == Modo::Acrescentar)
        return;

    if (::rename(m_temporario.constData(), m_destino.constData()) != 0)
        falhar(errno);
    m_temporario.clear();
    // The new name reaches the disk with its folder.
    if (const int erro = arquivos::sincronizarPasta(QFileInfo(QFile::decodeName(m_destino)).absolutePath()))
        falhaGravacao(m_caminho, erro);
}

// ---- whole files

QStringList separarLinhas(QByteArrayView bytes)
{
    QStringList linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? bytes.size() : fim + 1;
        if (fim < 0)
            fim = bytes.size();
        else if (fim > inicio && bytes[fim - 1] == '\r')
            --fim;
        linhas.append(Cp1252::decodificar(bytes.sliced(inicio, fim - inicio)));
        inicio = proximo;
    }
    return linhas;
}

QByteArray lerBytes(const QString &caminho)
{
    QFile arquivo(caminho);
    if (QFileInfo(caminho).isDir() || !arquivo.open(QIODevice::ReadOnly))
        falhaAbertura(caminho);
    QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        falhaCaminho(caminho);
    return bytes;
}

void gravarBytes(const QString &caminho, QByteArrayView bytes)
{
    Gravador gravador(caminho, Modo::Substituir);
    gravador.escreverBytes(bytes);
    gravador.concluir();
}

QStringList lerLinhas(const QString &caminho) { return separarLinhas(lerBytes(caminho)); }

void escreverLinhas(const QString &caminho, const QStringList &linhas, Caracteres caracteres)
{
    Gravador gravador(caminho, Modo::Substituir, caracteres);
    for (const QString &linha : linhas)
        gravador.escreverLinha(linha);
    gravador.concluir();
}

void acrescentarLinhas(const QString &caminho, const QStringList &linhas, Caracteres caracteres)
{
    // Every line is checked before the first is added, so a refused
    // character leaves the file as it was.
    QByteArray bytes;
    for (const QString &linha : linhas)
        bytes.append(bytesDaLinha(caminho, linha, caracteres)).append(fimDeLinha);
    Gravador gravador(caminho, Modo::Acrescentar, caracteres);
    gravador.escreverBytes(bytes);
    gravador.concluir();
}

} // namespace fx::ArquivoTexto
