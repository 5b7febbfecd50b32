#include "core/arquivos/arquivotexto.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/caminhos.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "core/erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

// A FIFO, a device or a socket in the place of the file.
[[noreturn]] void falhaNaoComum(const QString &caminho, mode_t modo)
{
    throw Erro(arquivos::ErroArquivoRecusado,
               QStringLiteral("Não foi possível gravar o arquivo %1.\n\n%2").arg(caminho, arquivos::causaNaoComum(modo)));
}

// Whether there is an entry of that name, whatever it is (a link that leads
// nowhere is one).
bool haEntrada(const QByteArray &caminho)
{
    struct stat st { };
    return ::lstat(caminho.constData(), &st) == 0;
}

// The file opened for reading as ArquivoExterno opens it, never through a
// link.
std::unique_ptr<arquivos::ArquivoExterno> abrirParaLer(const QString &caminho, qint64 limite)
{
    try {
        return std::make_unique<arquivos::ArquivoExterno>(caminho, limite, arquivos::Atalho::Recusar);
    } catch (const Erro &e) {
        // A folder in the place of a file is a wrong path, as it always was
        // for these files.
        struct stat st { };
        if (e.numero() == arquivos::ErroArquivoRecusado && ::lstat(QFile::encodeName(caminho).constData(), &st) == 0
            && S_ISDIR(st.st_mode))
            throw Erro(Erro::ErroCaminho, e.descricao());
        throw;
    }
}

// Removes the temporary files that writers of `destino` killed before their
// rename left in its folder (arquivos::varrerTemporarios: only those no
// running writer holds). Nothing is told: a leftover that stays is tried
// again at the next write.
void removerTemporariosAbandonados(const QByteArray &destino)
{
    arquivos::varrerTemporarios(arquivos::pastaDe(destino), arquivos::nomeDe(destino), Caminhos::formaGravando(),
                                [](const arquivos::Sobra &) { return arquivos::DestinoSobra::Remover; });
}

// Makes the log anew under its name: a new empty file takes the entry, and
// the file the entry led to, which has other names elsewhere, keeps every
// byte it had. The new file's descriptor, open for adding lines; none when
// another writer made the entry anew meanwhile (its new file is the log).
arquivos::Descritor comecarDeNovo(const QString &caminho, const QByteArray &nome, const struct stat &antigo)
{
    removerTemporariosAbandonados(nome);
    QByteArray temporario;
    arquivos::Descritor fd = arquivos::criarTemporario(nome, Caminhos::formaGravando(), temporario);
    if (!fd.aberto())
        falhaPasta(caminho, errno);
    int erro = 0;
    {
        // The look and the rename under the folder's turn, as every naming
        // of the program there that may replace a file (nomeacao.h); without it where it cannot be
        // had.
        const arquivos::VezDaPasta vez(arquivos::pastaDe(nome));
        if (!arquivos::mesmoArquivo(nome, antigo))
            erro = -1;
        else if (::rename(temporario.constData(), nome.constData()) != 0)
            erro = errno;
    }
    if (erro != 0) {
        ::unlink(temporario.constData());
        if (erro < 0)
            return {};
        falhaGravacao(caminho, erro);
    }
    const int estado = ::fcntl(fd.fd(), F_GETFL);
    if (estado < 0 || ::fcntl(fd.fd(), F_SETFL, estado | O_APPEND) != 0)
        erro = errno;
    // The new entry reaches the disk with its folder.
    else
        erro = arquivos::sincronizarPasta(QFileInfo(QFile::decodeName(nome)).absolutePath());
    if (erro != 0)
        falhaGravacao(caminho, erro);
    return fd;
}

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

} // namespace

// ---- Leitor

Leitor::Leitor(const QString &caminho, qint64 limite)
    : m_arquivo(abrirParaLer(caminho, limite))
{ }

Leitor::~Leitor() = default;

bool Leitor::lerLinha(QString &linha)
{
    for (;;) {
        const qsizetype fim = m_bloco.indexOf('\n', m_inicio);
        if (fim >= 0 || m_fim) {
            const qsizetype proxima = fim >= 0 ? fim + 1 : m_bloco.size();
            if (proxima == m_inicio)
                return false;
            linha = Cp1252::decodificar(semFimDeLinha(m_bloco.sliced(m_inicio, proxima - m_inicio)));
            m_posicao += proxima - m_inicio;
            m_inicio = proxima;
            return true;
        }
        m_bloco.remove(0, m_inicio);
        m_inicio = 0;
        const qsizetype antes = m_bloco.size();
        m_bloco.resize(antes + TamanhoBloco);
        const qint64 lidos = m_arquivo->ler(m_bloco.data() + antes, TamanhoBloco);
        m_bloco.resize(antes + qsizetype(lidos));
        m_fim = lidos == 0;
    }
}

qint64 Leitor::posicao() const { return m_posicao; }
qint64 Leitor::tamanho() const { return m_arquivo->tamanho(); }

// ---- Gravador

Gravador::Gravador(const QString &caminho, Modo modo, Caracteres caracteres)
    : m_caminho(caminho)
    , m_modo(modo)
    , m_caracteres(caracteres)
{
    const QFileInfo arquivo(caminho);
    const QByteArray nome = QFile::encodeName(arquivo.absoluteFilePath());
    if (modo == Modo::Acrescentar) {
        // Read too, to see how the file ends; a file that may only be
        // written still takes lines.
        constexpr int Abertura = O_APPEND | O_NONBLOCK | O_NOCTTY;
        bool lerFim = true;
        struct stat st { };
        // Lines go only to a file whose one name is this one: a file with
        // other names (a hard link made in the log's place, to a file
        // elsewhere) is left as it is, and the entry made anew.
        for (int tentativa = 0;; ++tentativa) {
            lerFim = true;
            arquivos::Descritor fd = arquivos::abrirSemAtalho(nome, O_RDWR | Abertura, true);
            if (!fd.aberto() && errno == EACCES) {
                lerFim = false;
                fd = arquivos::abrirSemAtalho(nome, O_WRONLY | Abertura, true);
            }
            if (!fd.aberto()) {
                const int erro = errno;
                if (recusaDaPasta(erro) && !haEntrada(nome))
                    falhaPasta(caminho, erro);
                falhaGravacao(caminho, erro);
            }
            // Held from here on: a refusal below closes it as it leaves.
            m_fd = std::move(fd);
            // Judged by what was opened: a FIFO or a device never takes lines.
            if (::fstat(m_fd.fd(), &st) != 0)
                falhaGravacao(caminho, errno);
            if (!S_ISREG(st.st_mode))
                falhaNaoComum(caminho, st.st_mode);
            if (st.st_nlink == 1)
                break;
            (void)m_fd.fechar();
            // Made anew by another writer at each turn: the name is never
            // still, and nothing is written.
            if (tentativa == 3)
                falhaGravacao(caminho, EAGAIN);
            // No link left: another writer has just made the entry anew,
            // whose new file the next turn opens.
            if (st.st_nlink == 0)
                continue;
            m_fd = comecarDeNovo(caminho, nome, st);
            if (m_fd.aberto()) {
                st.st_size = 0;
                break;
            }
        }
        const int estado = ::fcntl(m_fd.fd(), F_GETFL);
        if (estado >= 0)
            (void)::fcntl(m_fd.fd(), F_SETFL, estado & ~O_NONBLOCK);
        m_tamanhoAntes = st.st_size;
        // A last line left without its end would swallow the first new one.
        char ultimo = '\n';
        if (lerFim && st.st_size > 0 && ::pread(m_fd.fd(), &ultimo, 1, off_t(st.st_size - 1)) == 1 && ultimo != '\n')
            escreverBytes(fimDeLinha);
        return;
    }

    // The file replaced is the entry of that name in its folder: a link
    // there is refused rather than followed (the rename would replace the
    // link, but the file it leads to is no business of ours either way).
    m_destino = nome;
    struct stat st { };
    if (::lstat(m_destino.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            falhaGravacao(caminho, ELOOP);
        if (S_ISDIR(st.st_mode))
            falhaGravacao(caminho, EISDIR);
        if (!S_ISREG(st.st_mode))
            falhaNaoComum(caminho, st.st_mode);
        // A file made read-only stays as it is.
        if (::access(m_destino.constData(), W_OK) != 0)
            falhaGravacao(caminho, errno);
    } else if (errno != ENOENT) {
        falhaPasta(caminho, errno);
    }
    removerTemporariosAbandonados(m_destino);
    // The new file goes beside the file it replaces, so that the rename
    // never crosses disks.
    m_fd = arquivos::criarTemporario(m_destino, Caminhos::formaGravando(), m_temporario);
    if (!m_fd.aberto())
        falhaPasta(caminho, errno);
}

// Every line an appending writer took went to the file as it was written.
Gravador::~Gravador() { descartar(); }

void Gravador::descartar() noexcept
{
    // The new file of a replacing writer is removed while it is still
    // locked, so no clean-up meets it half-gone.
    if (!m_temporario.isEmpty())
        ::unlink(m_temporario.constData());
    m_temporario.clear();
    (void)m_fd.fechar();
    m_pendente.clear();
}

void Gravador::falhar(int erro)
{
    // Back to what the file held before this writer: no half line stays.
    if (m_modo == Modo::Acrescentar && m_fd.aberto() && m_tamanhoAntes >= 0)
        (void)::ftruncate(m_fd.fd(), off_t(m_tamanhoAntes));
    descartar();
    m_concluido = true;
    falhaGravacao(m_caminho, erro);
}

void Gravador::gravarPendente()
{
    if (m_pendente.isEmpty())
        return;
    if (const int erro = arquivos::escreverTudo(m_fd.fd(), m_pendente))
        falhar(erro);
    m_pendente.clear();
}

void Gravador::escreverBytes(QByteArrayView bytes)
{
    if (m_concluido || !m_fd.aberto())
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
    if (!m_fd.aberto())
        falhaCaminho(m_caminho);
    gravarPendente();
    // A write the system took may still fail on its way to the disk.
    if (m_modo == Modo::Acrescentar) {
        if (::fdatasync(m_fd.fd()) != 0 && errno != EINVAL && errno != EROFS)
            falhar(errno);
    } else if (::fsync(m_fd.fd()) != 0) {
        falhar(errno);
    }
    // A copy of the descriptor is closed to hear what a closing has to say
    // (a network file system tells its write errors there); the descriptor
    // itself stays open, so that a failure can still cut the log back, and
    // the temporary file stays locked until it has its name.
    arquivos::Descritor copia(::fcntl(m_fd.fd(), F_DUPFD_CLOEXEC, 0));
    if (!copia.aberto())
        falhar(errno);
    if (const int erro = copia.fechar(); erro != 0 && erro != EINTR)
        falhar(erro);
    if (m_modo == Modo::Acrescentar) {
        (void)m_fd.fechar();
        m_concluido = true;
        return;
    }

    {
        // Under the folder's turn, as every naming of the program there
        // that may replace a file (nomeacao.h); without it where it cannot be had.
        const arquivos::VezDaPasta vez(arquivos::pastaDe(m_destino));
        if (::rename(m_temporario.constData(), m_destino.constData()) != 0)
            falhar(errno);
    }
    m_temporario.clear();
    (void)m_fd.fechar();
    m_concluido = true;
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

QByteArray lerBytes(const QString &caminho, qint64 limite) { return abrirParaLer(caminho, limite)->lerTudo(); }

std::optional<QByteArray> lerBytesSeExistir(const QString &caminho, qint64 limite)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0 ? errno == ENOENT : S_ISDIR(st.st_mode))
        return std::nullopt;
    return lerBytes(caminho, limite);
}

void gravarBytes(const QString &caminho, QByteArrayView bytes)
{
    Gravador gravador(caminho, Modo::Substituir);
    gravador.escreverBytes(bytes);
    gravador.concluir();
}

QStringList lerLinhas(const QString &caminho, qint64 limite) { return separarLinhas(lerBytes(caminho, limite)); }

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
