#include "remittance/arquivoremessa.h"

#include "bankfiles/layout400.h"
#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "core/erro.h"
#include "remittance/registros400.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::remittance {

namespace {

// The temporary file's name: the chosen name, a dot, the mark of the run's
// workstation and database and a dot, six random letters or digits and
// ".gravando". A file of that form that nobody holds locked is a leftover of
// a run of that workstation and database that was killed, or whose file
// could not take its name: the database tells which of them committed
// (gravadas.h). The mark keeps every other file, a user's, another
// database's or another workstation's, out of the sweep.
arquivos::FormaTemporario formaGravando(const QByteArray &marca)
{
    return {marca.isEmpty() ? QByteArrayLiteral(".") : '.' + marca + '.', QByteArrayLiteral(".gravando")};
}
// Files "<name>.XXXXXX.novo", which earlier versions made for the instant
// before the lock: one still there that holds what the writer writes was
// left by a run killed in that instant, and is removed.
const arquivos::FormaTemporario FormaNovo{QByteArrayLiteral("."), QByteArrayLiteral(".novo")};

// The records are written in blocks of about this size.
constexpr qsizetype TamanhoBloco = 1 << 20;
// The tasks of emFila handed over at once.
constexpr std::size_t TarefasPorLote = 256;

// How what the writer writes begins: the header of a remittance file
// ("01REMESSA", bankfiles/layout_remessa.h) or the branch workstation's test
// text (remessa.h fraseTesteAgencia), in Windows-1252.
const QByteArray ComecosDoEscritor[] = {QByteArrayLiteral("01REMESSA"), QByteArrayLiteral("ISSO \xC9 UM TESTE !")};

// Whether the file the sweep holds (descriptor `fd`) holds what the writer
// writes: nothing yet, or a beginning of its own (cut anywhere, as a run
// killed midway leaves it). A file that cannot be read is not.
bool conteudoDoEscritor(int fd)
{
    char inicio[32];
    ssize_t lidos = -1;
    do
        lidos = ::pread(fd, inicio, sizeof inicio, 0);
    while (lidos < 0 && errno == EINTR);
    if (lidos < 0)
        return false;
    if (lidos == 0)
        return true;
    const QByteArrayView lido(inicio, lidos);
    for (const QByteArray &comeco : ComecosDoEscritor) {
        const qsizetype n = std::min(lido.size(), comeco.size());
        if (lido.first(n) == QByteArrayView(comeco).first(n))
            return true;
    }
    return false;
}

using LeitorEm = std::function<qint64(qint64 posicao, char *destino, qint64 n)>;

// The form of the digest a run records: "sha256:", the file's size, ":" and
// the SHA-256 of its whole content in hexadecimal. Earlier versions recorded
// 64 hexadecimal digits alone (temResumoAnterior).
const QLatin1String FormaDoResumo("sha256:");

// The digest of what is handed to it, block by block.
class SomaDoArquivo {
public:
    SomaDoArquivo()
    {
        // Once per process (the library asks it before any use).
        [[maybe_unused]] static const int iniciada = sodium_init();
        crypto_hash_sha256_init(&m_estado);
    }
    void somar(QByteArrayView bytes)
    {
        crypto_hash_sha256_update(&m_estado, reinterpret_cast<const unsigned char *>(bytes.data()),
                                  static_cast<unsigned long long>(bytes.size()));
        m_tamanho += bytes.size();
    }
    // The digest's text; nothing more can be added after it.
    QString texto()
    {
        unsigned char soma[crypto_hash_sha256_BYTES];
        crypto_hash_sha256_final(&m_estado, soma);
        return FormaDoResumo + QString::number(m_tamanho) + QLatin1Char(':')
               + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(soma), sizeof soma).toHex());
    }

private:
    crypto_hash_sha256_state m_estado;
    qint64 m_tamanho = 0;
};

// Hands the `tamanho` bytes of a file read through `lerEm` (up to n bytes at
// a position, as pread reads them; 0 past the end) to `bloco`, block by
// block from the start. False when the file ends before its size: it changed
// while it was read.
bool percorrer(qint64 tamanho, const LeitorEm &lerEm, const std::function<void(qint64 posicao, QByteArrayView bytes)> &bloco)
{
    constexpr qint64 Trecho = 1 << 20;
    QByteArray buffer(std::min(tamanho, Trecho), Qt::Uninitialized);
    for (qint64 de = 0; de < tamanho;) {
        const qint64 n = lerEm(de, buffer.data(), std::min(tamanho - de, Trecho));
        if (n <= 0)
            return false;
        bloco(de, QByteArrayView(buffer.constData(), n));
        de += n;
    }
    return true;
}

// resumoArquivoRemessa of a file of `tamanho` bytes read through `lerEm`,
// read whole. None when the file ends before its size.
std::optional<QString> resumoDe(qint64 tamanho, const LeitorEm &lerEm)
{
    SomaDoArquivo soma;
    if (!percorrer(tamanho, lerEm, [&soma](qint64, QByteArrayView bytes) { soma.somar(bytes); }))
        return std::nullopt;
    return soma.texto();
}

// Whether a file of `tamanho` bytes read through `lerEm` has the digest an
// earlier version recorded: the SHA-256 of its size and of its first and last
// 64 KiB, or, before that, the SHA-256 of its whole content. None when the
// file ends before its size.
std::optional<bool> temResumoAnterior(qint64 tamanho, const LeitorEm &lerEm, const QString &resumo)
{
    constexpr qint64 Trecho = 1 << 16;
    const qint64 fimDoInicio = std::min(tamanho, Trecho);
    const qint64 inicioDoFim = std::max(fimDoInicio, tamanho - Trecho);
    QCryptographicHash pontas(QCryptographicHash::Sha256);
    pontas.addData(QByteArray::number(tamanho) + '\n');
    QCryptographicHash inteiro(QCryptographicHash::Sha256);
    const bool lido = percorrer(tamanho, lerEm, [&](qint64 posicao, QByteArrayView bytes) {
        const qint64 fim = posicao + bytes.size();
        if (posicao < fimDoInicio)
            pontas.addData(bytes.first(std::min(fim, fimDoInicio) - posicao));
        if (const qint64 de = std::max(posicao, inicioDoFim); de < fim)
            pontas.addData(bytes.sliced(de - posicao));
        inteiro.addData(bytes);
    });
    if (!lido)
        return std::nullopt;
    return QString::fromLatin1(pontas.result().toHex()) == resumo || QString::fromLatin1(inteiro.result().toHex()) == resumo;
}

// Whether a file of `tamanho` bytes read through `lerEm` has the digest
// `resumo`, of this version's form or of an earlier one's. A file that ends
// before its size changed while it was read: not the file recorded.
bool conferirResumo(qint64 tamanho, const QString &resumo, const LeitorEm &lerEm)
{
    if (resumo.startsWith(FormaDoResumo))
        return resumoDe(tamanho, lerEm) == resumo;
    return temResumoAnterior(tamanho, lerEm, resumo).value_or(false);
}

// Whether the file under `caminho` is the one whose resumoArquivoRemessa is
// `resumo` (or whose digest of an earlier version's form is): a regular file
// (never through a link), read whole. nullopt, with errno, when it could
// not be read.
std::optional<bool> temResumo(const QByteArray &caminho, const QString &resumo)
{
    struct stat st { };
    if (::lstat(caminho.constData(), &st) != 0)
        return errno == ENOENT ? std::optional<bool>(false) : std::nullopt;
    // No remittance file is larger than its most records.
    const qint64 maior = (MaximoRegistros + 1) * (bankfiles::TamanhoRegistro + 2);
    if (!S_ISREG(st.st_mode) || st.st_size > maior)
        return false;
    try {
        arquivos::ArquivoExterno arquivo(QFile::decodeName(caminho), maior, arquivos::Atalho::Recusar);
        return conferirResumo(arquivo.tamanho(), resumo,
                              [&](qint64 posicao, char *destino, qint64 n) { return arquivo.lerEm(posicao, destino, n); });
    } catch (const Erro &e) {
        // Replaced meanwhile by what is no remittance file, or grown past
        // one; any other failure leaves the question open.
        if (e.numero() == arquivos::ErroArquivoRecusado)
            return false;
        errno = EIO;
        return std::nullopt;
    }
}

[[noreturn]] void falhaCriacao(const QString &caminho, int erro)
{
    throw Erro(arquivos::numeroDoErroSistema(erro),
               QStringLiteral("Não foi possível criar o arquivo '%1': %2")
                   .arg(QDir::toNativeSeparators(caminho), arquivos::textoDoErroSistema(erro)));
}

// The refusal of a lock that another open file holds, and whether a name
// still leads to the file that was opened.
using arquivos::mesmoArquivo;
using arquivos::travadoPorOutro;

// A file of the folder opened to be looked at: never through a link, and
// only a regular file. While it is open, it is held with a read lock (the
// lock of temporary files, temporarios.h) when nobody else holds it: no run
// can lock it meanwhile, and a run that holds it keeps it from us.
class Examinado {
public:
    explicit Examinado(const QByteArray &caminho)
        : m_caminho(caminho)
    {
        m_fd = ::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            m_erro = errno;
        else if (::fstat(m_fd, &m_estado) != 0)
            m_erro = errno;
        else if (!S_ISREG(m_estado.st_mode))
            m_erro = S_ISDIR(m_estado.st_mode) ? EISDIR : EINVAL;
        else
            m_trava = arquivos::travarTemporario(m_fd, F_RDLCK);
    }
    ~Examinado()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Examinado(const Examinado &) = delete;
    Examinado &operator=(const Examinado &) = delete;

    // Why it could not be opened as a regular file; 0 when it was.
    int erro() const { return m_erro; }
    // The refusal of the lock (travarTemporario); 0 when it is held.
    int trava() const { return m_trava; }
    int descritor() const { return m_fd; }
    const struct stat &estado() const { return m_estado; }
    bool noLugar() const { return mesmoArquivo(m_caminho, m_estado); }

private:
    QByteArray m_caminho;
    int m_fd = -1;
    int m_erro = 0;
    int m_trava = ENOLCK;
    struct stat m_estado { };
};

// A chosen name as the database gives it back: a name inside the folder.
bool nomeSimples(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") && !nome.contains(QLatin1Char('/'));
}

// The recorded file is not under its temporary name: named already, or gone.
// A folder that cannot be reached (a network folder that went away) says
// nothing of its files: that is a failure, never a file gone.
Nomeacao semTemporario(const QString &pasta, const QByteArray &destino)
{
    struct stat st { };
    if (::lstat(destino.constData(), &st) == 0)
        return {DestinoGravado::JaNomeado, 0};
    if (errno != ENOENT)
        return {DestinoGravado::Falha, errno};
    if (::stat(QFile::encodeName(pasta).constData(), &st) != 0)
        return {DestinoGravado::Falha, errno};
    if (!S_ISDIR(st.st_mode))
        return {DestinoGravado::Falha, ENOTDIR};
    return {DestinoGravado::Perdido, 0};
}

// semTemporario for a recorded file whose digest is `resumo`: the file
// under the chosen name is its own only when it has that digest. One that
// cannot be read is told of where it is, under the chosen name.
Nomeacao semTemporario(const QString &pasta, const QByteArray &destino, const QString &resumo)
{
    Nomeacao n = semTemporario(pasta, destino);
    if (n.destino != DestinoGravado::JaNomeado || resumo.isEmpty())
        return n;
    const std::optional<bool> dela = temResumo(destino, resumo);
    if (!dela)
        return {DestinoGravado::NaoConferido, errno};
    if (!*dela)
        return {DestinoGravado::NomeDeOutro, 0};
    return n;
}

// Whether the recorded file held open (descriptor `fd`) is what its run
// wrote, as far as its row tells: its digest is `resumo` (read through the
// descriptor, never by its name again), and no name leads to it but the
// temporary one and, after a naming stopped between its link and the
// removal of the temporary name, the chosen one `destino`. A file another
// name leads to is not: whoever holds that name can change what the bank
// receives after the file took its name. An empty `resumo` (a row of an
// earlier version) says nothing of the content. nullopt, with errno, when
// the file could not be read.
std::optional<bool> obraDoRegistro(int fd, const QByteArray &destino, const QString &resumo)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    const nlink_t nomes = mesmoArquivo(destino, st) ? 2 : 1;
    if (st.st_nlink > nomes)
        return false;
    if (resumo.isEmpty())
        return true;
    // No remittance file is larger than its most records.
    if (st.st_size > (MaximoRegistros + 1) * (bankfiles::TamanhoRegistro + 2))
        return false;
    int erro = 0;
    const bool dela = conferirResumo(st.st_size, resumo, [&](qint64 posicao, char *para, qint64 n) -> qint64 {
        ssize_t lidos = -1;
        do
            lidos = ::pread(fd, para, size_t(n), off_t(posicao));
        while (lidos < 0 && errno == EINTR);
        if (lidos >= 0)
            return qint64(lidos);
        erro = errno;
        return 0;
    });
    if (erro != 0) {
        errno = erro;
        return std::nullopt;
    }
    return dela;
}

// The chosen name holds another file. An empty one is no remittance's file:
// most likely the claim of a naming killed before it moved its file onto it
// (nomeacao.h, in a folder without links), which the user may remove.
Nomeacao nomeOcupado(const QByteArray &destino)
{
    struct stat st { };
    if (::lstat(destino.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        return {DestinoGravado::NomeVazio, 0};
    return {DestinoGravado::NomeOcupado, 0};
}

// Gives the file held open (`aberto`) the name `destino` without replacing
// anything (nomeacao.h); the folder is not synced.
Nomeacao moverSemSubstituir(const QString &pasta, const QByteArray &origem, const QByteArray &destino, const struct stat &aberto,
                            const QString &resumo)
{
    const arquivos::ResultadoNome n = arquivos::nomearSemSubstituir(origem, destino, aberto);
    switch (n.destino) {
    case arquivos::DestinoNome::Nomeado:
        return {DestinoGravado::Nomeado, 0};
    case arquivos::DestinoNome::Ocupado:
        return nomeOcupado(destino);
    case arquivos::DestinoNome::Trocado:
        // Two recoveries may hold the same file (their locks are shared):
        // the other one named it meanwhile, if the file under the chosen
        // name is the recorded one.
        return semTemporario(pasta, destino, resumo);
    case arquivos::DestinoNome::SemPasso:
    case arquivos::DestinoNome::Falha:
    case arquivos::DestinoNome::Deslocado:
        break;
    }
    return {DestinoGravado::Falha, n.erro != 0 ? n.erro : EIO};
}

// Names the recorded file held open (descriptor `fd`, `aberto`) without
// replacing anything, and syncs the folder; only while it is what its run
// wrote (obraDoRegistro): a file that is not keeps its temporary name, and
// its row, for the user to undo the remittance.
Nomeacao nomearExaminado(const QString &pasta, const QByteArray &origem, const QByteArray &destino, int fd,
                         const struct stat &aberto, const QString &resumo)
{
    const std::optional<bool> obra = obraDoRegistro(fd, destino, resumo);
    if (!obra)
        return {DestinoGravado::Falha, errno};
    if (!*obra)
        return {DestinoGravado::Alterado, 0};
    Nomeacao n = moverSemSubstituir(pasta, origem, destino, aberto, resumo);
    if (n.destino == DestinoGravado::Nomeado)
        n.erro = arquivos::sincronizarPasta(pasta);
    return n;
}

} // namespace

QString resumoArquivoRemessa(const QByteArray &conteudo)
{
    SomaDoArquivo soma;
    soma.somar(conteudo);
    return soma.texto();
}

std::optional<IdentidadeArquivo> identidadeDoArquivo(const QString &caminho)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return IdentidadeArquivo{quint64(st.st_dev), quint64(st.st_ino)};
}

// The block being written and the digest of what was written before it.
// The block, the digest and the size belong to the block's task while it
// runs; the writer touches them only once it has waited for it.
//
// Then the tasks of emFila: gathered into batches (a handover per row would
// cost the run more than it saves), at most two batches waiting for the
// file's thread, which runs them in order.
struct ArquivoRemessa400::Escrita {
    QByteArray bloco;
    SomaDoArquivo soma;
    // The errno of the block's write, or 0.
    std::future<int> tarefa;

    using Tarefa = std::function<void(ArquivoRemessa400 &)>;
    std::vector<Tarefa> lote; // the run's, not handed over yet
    std::mutex mutex;         // guards what follows
    std::condition_variable mudou;
    std::deque<std::vector<Tarefa>> lotes;
    // The batches run, handed back to be freed on the run's thread, which
    // made what they hold: freed on the file's thread, the two would keep
    // waiting on each other in the allocator.
    std::vector<std::vector<Tarefa>> feitos;
    bool ocupada = false; // the thread is running a batch
    bool encerrar = false;
    std::exception_ptr falha;
    std::thread linha;
    // No thread could be had: the batches run on the run's own.
    bool semLinha = false;
};

ArquivoRemessa400::ArquivoRemessa400(const QString &caminho, const QByteArray &marca)
    : m_caminho(caminho)
    , m_escrita(std::make_unique<Escrita>())
{
    const QByteArray destino = QFile::encodeName(caminho);
    // A folder under the chosen name could never take the file: refused
    // before anything is written (or recorded).
    struct stat st { };
    if (::stat(destino.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        falhaCriacao(caminho, EISDIR);
    // Locked as soon as it is made, and its own only once it is locked and
    // still under its name: a clean-up that got to it first (tratarSobras
    // removes only what it holds itself) makes the run take another name.
    // On a file system without locks nothing is ever removed as a leftover.
    // (A file's age would prove nothing: the clocks of the workstations
    // that share a folder differ.)
    m_fd = arquivos::criarTemporario(destino, formaGravando(marca), m_temporario);
    if (m_fd < 0)
        falhaCriacao(caminho, errno);
    m_buffer.reserve(TamanhoBloco + 4096);
    m_escrita->bloco.reserve(TamanhoBloco + 4096);
}

ArquivoRemessa400::~ArquivoRemessa400()
{
    {
        const std::lock_guard trava(m_escrita->mutex);
        m_escrita->encerrar = true;
        m_escrita->lotes.clear();
    }
    m_escrita->mudou.notify_all();
    if (m_escrita->linha.joinable())
        m_escrita->linha.join();
    // No task writes to the descriptor once it is closed.
    if (m_escrita->tarefa.valid())
        m_escrita->tarefa.wait();
    // Not named: the temporary file goes (while still locked).
    if (!m_temporario.isEmpty())
        ::unlink(m_temporario.constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

QString ArquivoRemessa400::temporario() const { return QFile::decodeName(m_temporario); }

QString ArquivoRemessa400::resumo() const { return m_resumo; }

void ArquivoRemessa400::falhaGravacao(int erro) const
{
    throw Erro(arquivos::numeroDoErroSistema(erro),
               QStringLiteral("Erro ao gravar o arquivo de remessa: %1").arg(arquivos::textoDoErroSistema(erro)));
}

void ArquivoRemessa400::aguardarBloco()
{
    if (!m_escrita->tarefa.valid())
        return;
    if (const int erro = m_escrita->tarefa.get())
        falhaGravacao(erro);
}

void ArquivoRemessa400::esvaziarBuffer()
{
    aguardarBloco();
    if (m_buffer.isEmpty())
        return;
    // The buffer becomes the block being written, and the block written
    // before, with its memory, the buffer for the next one.
    m_buffer.swap(m_escrita->bloco);
    m_buffer.resize(0);
    Escrita *escrita = m_escrita.get();
    const int fd = m_fd;
    // On a thread of its own where one can be had; otherwise the task runs
    // here when it is waited for.
    escrita->tarefa = std::async(std::launch::async | std::launch::deferred, [escrita, fd] {
        if (const int erro = arquivos::escreverTudo(fd, escrita->bloco))
            return erro;
        escrita->soma.somar(escrita->bloco);
        return 0;
    });
}

void ArquivoRemessa400::escrever(const QString &linha)
{
    if (m_fd < 0 || m_noDisco)
        throw Erro(Erro::ErroCaminho, QStringLiteral("O arquivo de remessa já foi fechado."));
    qsizetype recusado = -1;
    if (!Cp1252::acrescentarCodificado(linha, m_buffer, &recusado))
        throw Erro(Cp1252::CaractereRecusado,
                   QStringLiteral("O registro %1 do arquivo de remessa tem um caractere que o banco não aceita: '%2'.")
                       .arg(m_sequencia)
                       .arg(linha.mid(recusado, 1)));
    m_buffer += "\r\n";
    if (m_buffer.size() >= TamanhoBloco)
        esvaziarBuffer();
}

void ArquivoRemessa400::gravar(Registro400 &registro)
{
    if (m_sequencia > MaximoRegistros)
        throw Erro(Erro::Estouro, QStringLiteral("O arquivo de remessa passaria de %1 registros.").arg(MaximoRegistros));
    registro.porSequencia(m_sequencia);
    // A field past the end of the record would make it longer: the bank
    // would read every field after it in the wrong place.
    if (registro.texto().size() != bankfiles::TamanhoRegistro)
        throw Erro(Erro::Estouro, QStringLiteral("O registro %1 do arquivo de remessa tem %2 colunas em vez de %3.")
                                      .arg(m_sequencia)
                                      .arg(registro.texto().size())
                                      .arg(bankfiles::TamanhoRegistro));
    escrever(registro.texto());
    ++m_sequencia;
}

void ArquivoRemessa400::gravarLinhaLivre(const QString &linha) { escrever(linha); }

void ArquivoRemessa400::emFila(std::function<void(ArquivoRemessa400 &)> tarefa)
{
    m_escrita->lote.push_back(std::move(tarefa));
    if (m_escrita->lote.size() >= TarefasPorLote)
        entregarLote();
}

void ArquivoRemessa400::entregarLote()
{
    Escrita &e = *m_escrita;
    if (e.lote.empty())
        return;
    if (!e.semLinha && !e.linha.joinable()) {
        try {
            e.linha = std::thread([this] { executarFila(); });
        } catch (const std::system_error &) {
            e.semLinha = true;
        }
    }
    if (e.semLinha) {
        std::vector<Escrita::Tarefa> lote;
        lote.swap(e.lote);
        for (Escrita::Tarefa &t : lote)
            t(*this);
        return;
    }
    std::unique_lock trava(e.mutex);
    e.mudou.wait(trava, [&e] { return e.lotes.size() < 2 || e.falha; });
    if (e.falha)
        std::rethrow_exception(e.falha);
    e.lotes.push_back(std::move(e.lote));
    e.lote = {};
    std::vector<std::vector<Escrita::Tarefa>> feitos;
    feitos.swap(e.feitos);
    trava.unlock();
    e.mudou.notify_all();
}

void ArquivoRemessa400::executarFila()
{
    Escrita &e = *m_escrita;
    std::unique_lock trava(e.mutex);
    for (;;) {
        e.mudou.wait(trava, [&e] { return e.encerrar || !e.lotes.empty(); });
        if (e.encerrar)
            return;
        std::vector<Escrita::Tarefa> lote = std::move(e.lotes.front());
        e.lotes.pop_front();
        e.ocupada = true;
        trava.unlock();
        std::exception_ptr falha;
        try {
            for (Escrita::Tarefa &t : lote)
                t(*this);
        } catch (...) {
            falha = std::current_exception();
        }
        trava.lock();
        e.feitos.push_back(std::move(lote));
        e.ocupada = false;
        if (falha) {
            e.falha = falha;
            e.lotes.clear();
        }
        e.mudou.notify_all();
    }
}

void ArquivoRemessa400::aguardarFila()
{
    entregarLote();
    Escrita &e = *m_escrita;
    std::unique_lock trava(e.mutex);
    e.mudou.wait(trava, [&e] { return (e.lotes.empty() && !e.ocupada) || e.falha; });
    if (e.falha)
        std::rethrow_exception(e.falha);
}

void ArquivoRemessa400::gravarNoDisco()
{
    if (m_noDisco)
        return;
    aguardarFila();
    esvaziarBuffer();
    aguardarBloco();
    if (::fdatasync(m_fd) != 0)
        falhaGravacao(errno);
    // The descriptor stays open, and the file locked, until the file has
    // its name; a copy of it is closed to hear what a closing has to say
    // (a network file system tells its write errors there).
    const int copia = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (copia < 0 || ::close(copia) != 0)
        falhaGravacao(errno);
    // The temporary name in its folder reaches the disk too: the commit that
    // follows records the file by that name, and a power cut must not take
    // away the file of a remittance the database holds as sent.
    if (const int erro = arquivos::sincronizarPasta(QFileInfo(m_caminho).absolutePath()))
        falhaGravacao(erro);
    // The digest of every byte written, taken as they went to the disk.
    m_resumo = m_escrita->soma.texto();
    m_noDisco = true;
}

void ArquivoRemessa400::nomear(const std::optional<IdentidadeArquivo> &substituivel)
{
    gravarNoDisco();
    const QByteArray destino = QFile::encodeName(m_caminho);
    // Another workstation's run into the same folder under the same name,
    // or a recovery naming a recorded file, may have taken the name since
    // the user chose it: that file is another remittance's, and stays.
    struct stat aberto { };
    arquivos::ResultadoNome n{arquivos::DestinoNome::Falha, 0};
    if (::fstat(m_fd, &aberto) != 0)
        n.erro = errno;
    else if (substituivel)
        // The file the user agreed to replace, while it is still the one
        // under the name, is replaced; any other (another run's, or one a
        // recovery named meanwhile) never is.
        n = arquivos::substituirAcordado(m_temporario, destino, aberto, dev_t(substituivel->dispositivo),
                                         ino_t(substituivel->inode));
    else
        n = arquivos::nomearSemSubstituir(m_temporario, destino, aberto);
    if (n.destino != arquivos::DestinoNome::Nomeado) {
        struct stat st { };
        if (n.destino == arquivos::DestinoNome::Ocupado && ::lstat(destino.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            n = {arquivos::DestinoNome::Falha, EISDIR};
        const QString temporario = QDir::toNativeSeparators(QFile::decodeName(m_temporario));
        QString causa;
        int numero = EEXIST;
        QString frase = QStringLiteral("O arquivo não pôde receber o nome '%1': %2");
        switch (n.destino) {
        case arquivos::DestinoNome::Ocupado:
            causa = substituivel ? QStringLiteral("o arquivo com esse nome não é mais o que foi confirmado para ser substituído.")
                                 : QStringLiteral("outro arquivo recebeu esse nome enquanto a remessa era gerada.");
            break;
        case arquivos::DestinoNome::Trocado:
            causa = QStringLiteral("o nome provisório '%1' não leva mais ao arquivo gravado: outro foi posto no seu lugar"
                                   " enquanto a remessa era gerada.")
                        .arg(temporario);
            numero = EINVAL;
            break;
        case arquivos::DestinoNome::SemPasso:
            causa = QStringLiteral("esta pasta não permite trocar um arquivo por outro de uma só vez, sem o risco de"
                                   " substituir o arquivo de outra remessa gerada ao mesmo tempo.");
            numero = EOPNOTSUPP;
            break;
        case arquivos::DestinoNome::Deslocado:
            numero = n.erro != 0 ? n.erro : EEXIST;
            if (n.onde == destino) {
                // The file has the name, but the file another run had put
                // there, which the exchange took out, did not get it back.
                frase = QStringLiteral("O arquivo recebeu o nome '%1', mas %2");
                causa = QStringLiteral("outro arquivo, que tinha recebido esse nome enquanto a remessa era gerada, não"
                                       " voltou a ele");
                causa += n.erro != 0 ? QStringLiteral(": ") + arquivos::textoDoErroSistema(n.erro) : QStringLiteral(".");
            } else {
                causa = QStringLiteral("outra remessa gerada ao mesmo tempo, que também substituía esse arquivo, tirou o"
                                       " arquivo gravado do lugar.");
                if (n.onde.isEmpty())
                    causa += QStringLiteral(" Nenhum arquivo da pasta é mais o arquivo gravado.");
            }
            break;
        case arquivos::DestinoNome::Nomeado:
        case arquivos::DestinoNome::Falha:
            numero = n.erro != 0 ? n.erro : EIO;
            causa = arquivos::textoDoErroSistema(numero);
            break;
        }
        // The whole file stays where it is, unlocked, for the user to find:
        // the database has recorded what it carries. It is told only by a
        // name that leads to it: its temporary name, or, when another run's
        // exchange moved it, the name it was found under. What was put in
        // its place is neither named nor removed, nor told as the file.
        if (n.destino == arquivos::DestinoNome::Deslocado)
            m_mantido = n.onde;
        else if (n.destino != arquivos::DestinoNome::Trocado)
            m_mantido = m_temporario;
        m_temporario.clear();
        ::close(m_fd);
        m_fd = -1;
        throw Erro(arquivos::numeroDoErroSistema(numero), frase.arg(QDir::toNativeSeparators(m_caminho), causa));
    }
    m_temporario.clear();
    ::close(m_fd);
    m_fd = -1;
}

int ArquivoRemessa400::confirmarNome() const { return arquivos::sincronizarPasta(QFileInfo(m_caminho).absolutePath()); }

void ArquivoRemessa400::concluir(const std::optional<IdentidadeArquivo> &substituivel)
{
    nomear(substituivel);
    if (const int e = confirmarNome(); e != 0)
        throw Erro(arquivos::numeroDoErroSistema(e),
                   QStringLiteral("Erro ao gravar a pasta do arquivo de remessa '%1': %2")
                       .arg(QDir::toNativeSeparators(m_caminho), arquivos::textoDoErroSistema(e)));
}

QString ArquivoRemessa400::mantido() const { return QFile::decodeName(m_mantido); }

Nomeacao nomearArquivoGravado(const QString &pasta, const QString &temporario, const QString &nome, const QString &resumo)
{
    if (!nomeSimples(temporario) || !nomeSimples(nome))
        return {DestinoGravado::Falha, EINVAL};
    const QDir dir(pasta);
    const QByteArray origem = QFile::encodeName(dir.filePath(temporario));
    const QByteArray destino = QFile::encodeName(dir.filePath(nome));
    const Examinado arquivo(origem);
    if (arquivo.erro() == ENOENT)
        return semTemporario(pasta, destino, resumo);
    if (arquivo.erro() != 0)
        return {DestinoGravado::Falha, arquivo.erro()};
    if (travadoPorOutro(arquivo.trava()))
        return {DestinoGravado::EmUso, 0};
    // Held now, or on a file system without locks, where the row that
    // recorded it is the only word: its run committed, and it is past the
    // instant between its commit and its own move.
    if (!arquivo.noLugar())
        return semTemporario(pasta, destino, resumo);
    return nomearExaminado(pasta, origem, destino, arquivo.descritor(), arquivo.estado(), resumo);
}

QList<SobraGravada> tratarSobras(const QString &pasta, const QByteArray &marca,
                                 const std::function<std::optional<RegistroGravado>(const QString &temporario)> &gravado)
{
    QList<SobraGravada> gravadas;
    const QDir dir(pasta);
    const QByteArray nomePasta = QFile::encodeName(pasta);
    // Only a file this clean-up holds itself, still under its name: a run
    // that is writing it holds its lock. Without a mark no file can be this
    // database's.
    const auto removivel = [](const arquivos::Sobra &sobra) {
        return conteudoDoEscritor(sobra.descritor) ? arquivos::DestinoSobra::Remover : arquivos::DestinoSobra::Deixar;
    };
    if (!marca.isEmpty())
        arquivos::varrerTemporarios(nomePasta, QByteArray(), formaGravando(marca), [&](const arquivos::Sobra &sobra) {
            const QString nome = QFile::decodeName(sobra.nome);
            const std::optional<RegistroGravado> registro = gravado(nome);
            if (!registro)
                return removivel(sobra);
            Nomeacao n{DestinoGravado::Falha, EINVAL};
            if (nomeSimples(registro->nome))
                n = nomearExaminado(pasta, sobra.caminho, QFile::encodeName(dir.filePath(registro->nome)), sobra.descritor,
                                    sobra.estado, registro->resumo);
            gravadas.append({nome, registro->nome, n});
            return arquivos::DestinoSobra::Deixar;
        });
    arquivos::varrerTemporarios(nomePasta, QByteArray(), FormaNovo, removivel);
    return gravadas;
}

} // namespace fx::remittance
