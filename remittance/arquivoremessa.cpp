#include "remittance/arquivoremessa.h"

#include "bankfiles/layout400.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "core/erro.h"
#include "remittance/registros400.h"
#include "remittance/resumo.h"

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
#include <sys/stat.h>
#include <unistd.h>

namespace fx::remittance {

namespace {

// The records are written in blocks of about this size.
constexpr qsizetype TamanhoBloco = 1 << 20;
// The tasks of emFila handed over at once.
constexpr std::size_t TarefasPorLote = 256;

[[noreturn]] void falhaCriacao(const QString &caminho, int erro)
{
    throw Erro(arquivos::numeroDoErroSistema(erro),
               QStringLiteral("Não foi possível criar o arquivo '%1': %2")
                   .arg(QDir::toNativeSeparators(caminho), arquivos::textoDoErroSistema(erro)));
}

} // namespace

arquivos::FormaTemporario formaDoTemporario(const QByteArray &marca)
{
    return {marca.isEmpty() ? QByteArrayLiteral(".") : '.' + marca + '.', QByteArrayLiteral(".gravando")};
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
    SomaRemessa soma;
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
    m_fd = arquivos::criarTemporario(destino, formaDoTemporario(marca), m_temporario);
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
        case arquivos::DestinoNome::SemVez:
            numero = n.erro;
            if (n.erro == ETIMEDOUT)
                causa = QStringLiteral("outra gravação nesta pasta não terminou a tempo.");
            else if (n.erro == ENOLCK)
                causa = QStringLiteral("esta pasta não permite travar seus arquivos, e sem isso o arquivo confirmado não pode"
                                       " ser substituído sem o risco de substituir o de outra remessa gerada ao mesmo tempo.");
            else
                causa = QStringLiteral("o arquivo '%1', que ordena as gravações nesta pasta, não pôde ser aberto: %2")
                            .arg(QDir::toNativeSeparators(QFileInfo(m_caminho).absolutePath() + QLatin1Char('/')
                                                          + QLatin1String(arquivos::ArquivoDaVez)),
                                 arquivos::textoDoErroSistema(n.erro));
            break;
        case arquivos::DestinoNome::NaoDevolvido:
            // The file has the name; the file another hand had put there,
            // which the exchange took out, did not get it back.
            numero = n.erro != 0 ? n.erro : EIO;
            frase = QStringLiteral("O arquivo recebeu o nome '%1', mas %2");
            causa = QStringLiteral("outro arquivo, posto com esse nome enquanto a remessa era gerada, ficou com o nome"
                                   " provisório '%1': %2")
                        .arg(temporario, arquivos::textoDoErroSistema(numero));
            break;
        case arquivos::DestinoNome::Nomeado:
        case arquivos::DestinoNome::Falha:
            numero = n.erro != 0 ? n.erro : EIO;
            causa = arquivos::textoDoErroSistema(numero);
            break;
        }
        // The whole file stays where it is, unlocked, for the user to find:
        // the database has recorded what it carries. It is told only by a
        // name that leads to it: its temporary name, or the chosen name when
        // another file could not get that back. What was put in its place is
        // neither named nor removed, nor told as the file.
        if (n.destino == arquivos::DestinoNome::NaoDevolvido)
            m_mantido = destino;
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

} // namespace fx::remittance
