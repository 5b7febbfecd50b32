#include "remittance/recuperacao.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "remittance/resumo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::remittance {

namespace {

// The rule's last columns, one row per outcome.
enum class Linhas { Ficam, Vao, VaoSeConfirmado };
struct Desfecho {
    DestinoGravado destino;
    bool contada;      // the user is told
    Linhas linhas;     // the rows go
    bool pronta;       // the user is told to transmit the file (a row R)
    bool situacao;     // what the user is told depends on what the undo can do (a row R)
    bool calaSemItens; // told of no more when the undo lists nothing of the remittance (a row R)
};
constexpr Desfecho Desfechos[] = {
    // Until the disk confirms the name, a power cut could bring the
    // temporary name back: the rows keep that file from being taken for a
    // leftover, and the next recovery tells it ready under its name.
    {DestinoGravado::Nomeado, true, Linhas::VaoSeConfirmado, true, false, false},
    {DestinoGravado::JaNomeado, true, Linhas::Vao, true, false, false},
    {DestinoGravado::NomeOcupado, true, Linhas::Ficam, false, false, false},
    {DestinoGravado::NomeVazio, true, Linhas::Ficam, false, false, false},
    {DestinoGravado::NomeadoComOutro, true, Linhas::Vao, true, false, false},
    {DestinoGravado::Alterado, true, Linhas::Ficam, false, true, false},
    {DestinoGravado::SemResumo, true, Linhas::Ficam, false, true, false},
    // The bank has taken the whole remittance: nothing is left for the
    // user to do about a file not here.
    {DestinoGravado::NomeDeOutro, true, Linhas::Ficam, false, true, true},
    {DestinoGravado::NaoConferido, true, Linhas::Ficam, false, false, false},
    {DestinoGravado::ForaDaPasta, true, Linhas::Ficam, false, true, true},
    // Proposed: the rows are taken before the file goes.
    {DestinoGravado::Removido, false, Linhas::Vao, false, false, false},
    {DestinoGravado::Sobra, true, Linhas::Vao, false, false, false},
    {DestinoGravado::Estranho, true, Linhas::Vao, false, false, false},
    {DestinoGravado::Mantido, true, Linhas::Ficam, false, false, false},
    {DestinoGravado::Ausente, false, Linhas::Ficam, false, false, false},
    {DestinoGravado::EmUso, false, Linhas::Ficam, false, false, false},
    {DestinoGravado::NaoVisto, false, Linhas::Ficam, false, false, false},
    {DestinoGravado::Falha, true, Linhas::Ficam, false, false, false},
    {DestinoGravado::Danificado, true, Linhas::Vao, false, false, false},
    {DestinoGravado::Apagado, false, Linhas::Vao, false, false, false},
};
constexpr bool cobreTodos()
{
    for (std::size_t i = 0; i < std::size(Desfechos); ++i)
        if (Desfechos[i].destino != DestinoGravado(i))
            return false;
    return std::size(Desfechos) == std::size_t(DestinoGravado::Apagado) + 1;
}
static_assert(cobreTodos(), "every outcome has its row, in the order of DestinoGravado");

const Desfecho &desfecho(DestinoGravado destino) { return Desfechos[std::size_t(destino)]; }

// The outcomes after which a file has its name: every row of it goes.
bool comNome(DestinoGravado destino)
{
    return destino == DestinoGravado::Nomeado || destino == DestinoGravado::JaNomeado
           || destino == DestinoGravado::NomeadoComOutro;
}

// How what the writer writes begins: the header of a remittance file
// ("01REMESSA", bankfiles/layout_remessa.h) or the branch workstation's test
// text (remessa.h fraseTesteAgencia), in Windows-1252.
const QByteArray ComecosDoEscritor[] = {QByteArrayLiteral("01REMESSA"), QByteArrayLiteral("ISSO \xC9 UM TESTE !")};

// Whether the file held open (descriptor `fd`) holds what the writer writes:
// nothing yet, or a beginning of its own (cut anywhere, as a run killed
// midway leaves it). A file that cannot be read is not.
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

// A name inside the folder: no slash, no NUL, not "." or "..".
bool nomeSimples(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") && !nome.contains(QLatin1Char('/'))
           && !nome.contains(QChar(0));
}

// Why a row is not one of the writer's, in a few words for the user; empty
// when it is.
QString defeitoDoRegistro(const RemessaGravada &g)
{
    if (g.estado == EstadoGravado::Desconhecido)
        return QStringLiteral("situação desconhecida");
    if (!QDir::isAbsolutePath(g.pasta) || g.pasta.contains(QChar(0))
        || g.pasta.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("pasta inválida");
    if (!nomeSimples(g.nome) || !nomeSimples(g.temporario) || !Caminhos::temporarioGravando(g.temporario, g.nome))
        return QStringLiteral("nome de arquivo inválido");
    return QString();
}

// What a folder says of itself now: its id and inode number.
struct PastaVista {
    std::optional<QString> id;
    bool vista = false; // stat answered
    dev_t dispositivo = 0;
    ino_t inode = 0;
};

PastaVista verPasta(const QString &pasta)
{
    PastaVista v;
    struct stat st { };
    if (::stat(QFile::encodeName(pasta).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        v.vista = true;
        v.dispositivo = st.st_dev;
        v.inode = st.st_ino;
        v.id = arquivos::lerIdentidadeDaPasta(pasta);
    }
    return v;
}

// The folder the row recorded is this one: its id, and for a row of this
// version, its inode number as the run's computer saw it.
bool provada(const RemessaGravada &g, const PastaVista &pasta)
{
    const QString &idPasta = g.idPasta;
    if (!pasta.id || idPasta.isEmpty())
        return false;
    const qsizetype doisPontos = idPasta.indexOf(QLatin1Char(':'));
    if (doisPontos < 0)
        return idPasta == *pasta.id;
    bool numero = false;
    const qulonglong inode = QStringView(idPasta).sliced(doisPontos + 1).toULongLong(&numero);
    return QStringView(idPasta).first(doisPontos) == *pasta.id && numero && inode == qulonglong(pasta.inode);
}

// Reads a file through its descriptor, as pread does (0 past the end); the
// errno of a failure goes into `erro`.
LeitorEm leitorDe(int fd, int &erro)
{
    return [fd, &erro](qint64 posicao, char *para, qint64 n) -> qint64 {
        ssize_t lidos = -1;
        do
            lidos = ::pread(fd, para, size_t(n), off_t(posicao));
        while (lidos < 0 && errno == EINTR);
        if (lidos >= 0)
            return qint64(lidos);
        erro = errno;
        return 0;
    };
}

// What one look reads of the files' bytes to compare them with the rows'
// digests: each file at most once (its digest kept by its device, inode,
// size and time of change), no file larger than a remittance, and no more
// than the largest two remittance files hold in all. Many rows naming one
// large file cost one reading of it, and a table of any size a bounded one.
class LeituraDoOlhar {
public:
    // Whether the regular file open on `fd` (`estado` as fstat told it) has
    // the digest `resumo`: a digest of this version's form that records
    // another size is no match, and nothing is read. nullopt when it could
    // not be read (errno set), or when the look has no bytes left for it
    // (esgotada).
    std::optional<bool> confere(int fd, const struct stat &estado, const QString &resumo)
    {
        const qint64 tamanho = estado.st_size;
        const std::optional<qint64> registrado = tamanhoDoResumo(resumo);
        if ((registrado && *registrado != tamanho) || tamanho > tamanhoMaximoRemessa())
            return false;
        const QByteArray chave = QByteArray::number(qulonglong(estado.st_dev)) + ':'
                                 + QByteArray::number(qulonglong(estado.st_ino)) + ':' + QByteArray::number(tamanho) + ':'
                                 + QByteArray::number(qlonglong(estado.st_mtim.tv_sec)) + '.'
                                 + QByteArray::number(qlonglong(estado.st_mtim.tv_nsec));
        if (registrado) {
            if (const auto lido = m_resumos.constFind(chave); lido != m_resumos.constEnd())
                return *lido == resumo;
        }
        if (m_lidos + tamanho > m_maximo) {
            m_esgotada = true;
            return std::nullopt;
        }
        m_lidos += tamanho;
        int erro = 0;
        const LeitorEm ler = leitorDe(fd, erro);
        if (registrado) {
            const std::optional<QString> dele = resumoDoConteudo(tamanho, ler);
            if (erro != 0) {
                errno = erro;
                return std::nullopt;
            }
            // A file that changed while it was read is not the one recorded.
            if (!dele)
                return false;
            m_resumos.insert(chave, *dele);
            return *dele == resumo;
        }
        // An earlier version's digest, read as that version made it.
        const bool dela = conferirResumo(tamanho, resumo, ler);
        if (erro != 0) {
            errno = erro;
            return std::nullopt;
        }
        return dela;
    }
    bool esgotada() const { return m_esgotada; }

private:
    const qint64 m_maximo = 2 * tamanhoMaximoRemessa();
    QHash<QByteArray, QString> m_resumos;
    qint64 m_lidos = 0;
    bool m_esgotada = false;
};

} // namespace

// The file under the temporary name, opened to be looked at: never through
// a link, and only a regular file. While it is open it is held with a read
// lock (the lock of temporary files, temporarios.h) when nobody else holds
// it: no run of a workstation whose locks this one sees can lock it
// meanwhile, and a run that holds it keeps it from us.
class ArquivoExaminado {
public:
    explicit ArquivoExaminado(const QByteArray &caminho)
        : m_caminho(caminho)
        , m_fd(::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        if (!m_fd.aberto())
            m_erro = errno;
        else if (::fstat(m_fd.fd(), &m_estado) != 0)
            m_erro = errno;
        else if (!S_ISREG(m_estado.st_mode))
            m_erro = S_ISDIR(m_estado.st_mode) ? EISDIR : EINVAL;
        else
            m_trava = arquivos::travarTemporario(m_fd.fd(), F_RDLCK);
    }

    // Nothing is under the name.
    bool ausente() const { return m_erro == ENOENT; }
    // Why it could not be opened as a regular file; 0 when it was.
    int erro() const { return m_erro; }
    // Another holds its lock: a live run.
    bool emUso() const { return arquivos::travadoPorOutro(m_trava); }
    int descritor() const { return m_fd.fd(); }
    const struct stat &estado() const { return m_estado; }
    // The temporary name still leads to the file held, and no other name
    // does: by its inode, or, on a file system that gives another inode
    // number to each look, by its content.
    bool soNoLugar() const
    {
        struct stat agora { };
        return ::fstat(m_fd.fd(), &agora) == 0 && agora.st_nlink == 1
               && arquivos::levaAoAberto(m_caminho, m_fd.fd(), m_estado, tamanhoMaximoRemessa());
    }
    // Removes the temporary name, while it leads to the file held alone.
    // 0, ENOENT when it no longer does, or the errno of the removal.
    int remover() const
    {
        if (!soNoLugar())
            return ENOENT;
        return ::unlink(m_caminho.constData()) == 0 ? 0 : errno;
    }

private:
    QByteArray m_caminho;
    arquivos::Descritor m_fd;
    int m_erro = 0;
    int m_trava = ENOLCK;
    struct stat m_estado { };
};

namespace {

// What a look finds under a row's chosen name.
enum class NoNome {
    Nada,      // no file
    Dela,      // the file with the row's digest
    DeOutro,   // another file, or what is no file
    EmUso,     // a file a live run holds: the run's, just named
    Ilegivel,  // a file that could not be read (the errno with it)
    SemLeitura // the look had no bytes left to read it
};
struct VistoNoNome {
    NoNome oQue = NoNome::Nada;
    int erro = 0;
};

// The recovery of one file, by the rule of recuperacao.h, through the row
// that acts for it.
class Recuperador {
public:
    Recuperador(const RemessaGravada &g, const PastaVista &pasta, bool unico, LeituraDoOlhar &leitura)
        : m_g(g)
        , m_provada(provada(g, pasta))
        , m_podeRemover(unico && m_provada && g.desteBanco)
        , m_pasta(pastaNormalizada(g.pasta))
        , m_origem(QFile::encodeName(QDir(m_pasta).filePath(g.temporario)))
        , m_destino(QFile::encodeName(QDir(m_pasta).filePath(g.nome)))
        , m_leitura(leitura)
    { }

    Recuperacao recuperar()
    {
        auto arquivo = std::make_shared<ArquivoExaminado>(m_origem);
        if (!arquivo->ausente() && arquivo->erro() != 0)
            return naoVistoOuFalha(arquivo->erro());
        if (!arquivo->ausente() && arquivo->emUso())
            return deu(DestinoGravado::EmUso);
        // The file of a removal taken before is gone: its rows go, in the
        // folder that was proven then; but a remittance held as sent is told
        // as one whose file is not there.
        if (arquivo->ausente() && tomadaParaRemover(m_g) && estadoJulgado(m_g) != EstadoGravado::Registrada)
            return deu(m_provada ? DestinoGravado::Apagado : DestinoGravado::NaoVisto);
        switch (estadoJulgado(m_g)) {
        case EstadoGravado::Gravando:
            return arquivo->ausente() ? deu(DestinoGravado::Ausente) : sobra(arquivo);
        case EstadoGravado::Desfeita:
            return arquivo->ausente() ? desfeitaSemArquivo() : desfeita(arquivo);
        case EstadoGravado::Registrada:
            return arquivo->ausente() ? registradaSemArquivo() : registrada(*arquivo);
        case EstadoGravado::Desconhecido:
            break;
        }
        return {m_g,
                {},
                DestinoGravado::Danificado,
                0,
                defeitoDoRegistro(m_g),
                nullptr,
                SituacaoDaRemessa::Desconhecida,
                QString(),
                false,
                false};
    }

private:
    Recuperacao deu(DestinoGravado destino, int erro = 0) const
    {
        return {m_g, {}, destino, erro, QString(), nullptr, SituacaoDaRemessa::Desconhecida, QString(), false, false};
    }

    // What is not seen here, or cannot be looked at, is judged only in the
    // folder the run wrote into; an entry that is no file under the name of
    // a run that never committed is nobody's remittance, and nothing is told
    // of it.
    Recuperacao naoVistoOuFalha(int erro) const
    {
        return m_provada && m_g.estado != EstadoGravado::Gravando ? deu(DestinoGravado::Falha, erro)
                                                                  : deu(DestinoGravado::NaoVisto);
    }

    // What is under the chosen name: opened as the file under the temporary
    // name is (never through a link, its lock looked at), and compared with
    // the row's digest by the look's reading. What is no regular file is no
    // remittance's.
    VistoNoNome verNome() const
    {
        const ArquivoExaminado nome(m_destino);
        if (nome.ausente())
            return {NoNome::Nada};
        switch (nome.erro()) {
        case 0:
            break;
        case ELOOP:
        case EISDIR:
        case EINVAL:
        case ENXIO:
            return {NoNome::DeOutro};
        default:
            return {NoNome::Ilegivel, nome.erro()};
        }
        if (nome.emUso())
            return {NoNome::EmUso};
        if (m_g.resumo.isEmpty())
            return {NoNome::DeOutro};
        const std::optional<bool> dela = m_leitura.confere(nome.descritor(), nome.estado(), m_g.resumo);
        if (!dela)
            return m_leitura.esgotada() ? VistoNoNome{NoNome::SemLeitura} : VistoNoNome{NoNome::Ilegivel, errno};
        return {*dela ? NoNome::Dela : NoNome::DeOutro};
    }

    // Whether the file held open is what its run wrote, as far as its row
    // tells: no larger than a remittance, its digest (read through the
    // descriptor, never by its name again), and no name leads to it but the
    // temporary one and, after a naming stopped between its link and the
    // removal of the temporary name, the chosen one. A file another name
    // leads to is not: whoever holds that name could change what the bank
    // receives. nullopt, with errno, when the file could not be read, or
    // when the look had no bytes left for it.
    std::optional<bool> obraDoRegistro(const ArquivoExaminado &arquivo, bool comNome) const
    {
        struct stat st { };
        if (::fstat(arquivo.descritor(), &st) != 0)
            return std::nullopt;
        if (st.st_size > tamanhoMaximoRemessa())
            return false;
        const bool nomeLeva = comNome && arquivos::levaAoAberto(m_destino, arquivo.descritor(), st, tamanhoMaximoRemessa());
        const nlink_t nomes = nomeLeva ? 2 : 1;
        if (st.st_nlink > nomes)
            return false;
        return m_leitura.confere(arquivo.descritor(), st, m_g.resumo);
    }

    // A file that could not be read is a failure; one the look had no bytes
    // left for waits for the next look.
    Recuperacao naoLido() const
    {
        return m_leitura.esgotada() ? deu(DestinoGravado::NaoVisto) : deu(DestinoGravado::Falha, errno);
    }

    // The file held is proposed for removal where this database may remove
    // it and one name alone leads to it, and never while the database holds
    // as sent a remittance of the row's date and number, whichever file
    // carries it; `senao` otherwise.
    Recuperacao removerOu(const std::shared_ptr<ArquivoExaminado> &arquivo, DestinoGravado senao) const
    {
        if (!m_podeRemover || m_g.mantidaComoDesfeita || m_g.numeroDeOutra || !arquivo->soNoLugar())
            return deu(senao);
        Recuperacao r = deu(DestinoGravado::Removido);
        r.arquivo = arquivo;
        return r;
    }

    // G: the file of a run that never committed. Proposed for removal where
    // it is provably the leftover; otherwise told once as no remittance.
    Recuperacao sobra(const std::shared_ptr<ArquivoExaminado> &arquivo) const
    {
        if (!conteudoDoEscritor(arquivo->descritor()))
            return deu(DestinoGravado::Estranho);
        return removerOu(arquivo, DestinoGravado::Sobra);
    }

    // D: the file of a remittance undone (or no longer held as sent),
    // proposed for removal only while it is what its run wrote, and where it
    // may be removed; otherwise told until it is gone.
    Recuperacao desfeita(const std::shared_ptr<ArquivoExaminado> &arquivo) const
    {
        if (m_g.resumo.isEmpty())
            return deu(DestinoGravado::Alterado);
        const std::optional<bool> obra = obraDoRegistro(*arquivo, false);
        if (!obra)
            return naoLido();
        if (!*obra)
            return deu(DestinoGravado::Alterado);
        return removerOu(arquivo, DestinoGravado::Mantido);
    }

    // D, nothing under the temporary name: a file named before the undo is
    // told of once (its run stopped before it told its user, or a recovery
    // named it meanwhile), never removed; one that cannot be read may be it,
    // and is told as the row R's is.
    Recuperacao desfeitaSemArquivo() const
    {
        if (m_g.resumo.isEmpty())
            return deu(DestinoGravado::Ausente);
        const VistoNoNome visto = verNome();
        switch (visto.oQue) {
        case NoNome::Dela:
            return deu(DestinoGravado::JaNomeado);
        case NoNome::EmUso:
            return deu(DestinoGravado::EmUso);
        case NoNome::Ilegivel:
            return m_provada ? deu(DestinoGravado::NaoConferido, visto.erro) : deu(DestinoGravado::NaoVisto);
        case NoNome::SemLeitura:
            return deu(DestinoGravado::NaoVisto);
        case NoNome::Nada:
        case NoNome::DeOutro:
            break;
        }
        return deu(DestinoGravado::Ausente);
    }

    // R, nothing under the temporary name: named already (by a live run
    // whose lock is seen on it, which tells its own user; or by a run or a
    // recovery stopped before it told anybody), or not here. A folder that
    // cannot be reached says nothing of its files: that is a failure, never
    // a file not here. A row without a digest cannot tell its file under the
    // chosen name from another: the user is told that it may be it.
    Recuperacao registradaSemArquivo() const
    {
        struct stat st { };
        if (::lstat(m_destino.constData(), &st) != 0) {
            if (errno != ENOENT)
                return naoVistoOuFalha(errno);
            return foraDaPasta();
        }
        const VistoNoNome visto = verNome();
        switch (visto.oQue) {
        case NoNome::EmUso:
            return deu(DestinoGravado::EmUso);
        case NoNome::Dela:
            return deu(DestinoGravado::JaNomeado);
        case NoNome::Nada:
            return foraDaPasta();
        case NoNome::SemLeitura:
            return deu(DestinoGravado::NaoVisto);
        case NoNome::Ilegivel:
            return m_provada ? deu(DestinoGravado::NaoConferido, visto.erro) : deu(DestinoGravado::NaoVisto);
        case NoNome::DeOutro:
            break;
        }
        if (m_g.resumo.isEmpty() && S_ISREG(st.st_mode))
            return m_provada ? deu(DestinoGravado::JaNomeado) : deu(DestinoGravado::NaoVisto);
        return m_provada ? deu(DestinoGravado::NomeDeOutro) : deu(DestinoGravado::NaoVisto);
    }

    // R, nothing under either name: told only of the folder its run wrote
    // into.
    Recuperacao foraDaPasta() const
    {
        struct stat st { };
        if (::stat(QFile::encodeName(m_pasta).constData(), &st) != 0)
            return naoVistoOuFalha(errno);
        if (!S_ISDIR(st.st_mode))
            return naoVistoOuFalha(ENOTDIR);
        return m_provada ? deu(DestinoGravado::ForaDaPasta) : deu(DestinoGravado::NaoVisto);
    }

    // R: the file takes its chosen name, never replacing a file already
    // there (core/arquivos/nomeacao.h), and the folder is synced; only while
    // it is what its run wrote.
    Recuperacao registrada(const ArquivoExaminado &arquivo) const
    {
        if (m_g.resumo.isEmpty())
            return deu(DestinoGravado::SemResumo);
        const std::optional<bool> obra = obraDoRegistro(arquivo, true);
        if (!obra)
            return naoLido();
        if (!*obra) {
            // The run's file may have its name already, another file having
            // come under the temporary name (a run stopped between an
            // exchange with the file it replaced and that file's removal).
            switch (verNome().oQue) {
            case NoNome::Dela:
                return deu(DestinoGravado::NomeadoComOutro);
            case NoNome::EmUso:
                return deu(DestinoGravado::EmUso);
            default:
                return deu(DestinoGravado::Alterado);
            }
        }
        const arquivos::ResultadoNome n = arquivos::nomearSemSubstituir(m_origem, m_destino, arquivo.descritor(),
                                                                        tamanhoMaximoRemessa());
        switch (n.destino) {
        case arquivos::DestinoNome::Nomeado:
            return deu(DestinoGravado::Nomeado, arquivos::sincronizarPasta(m_pasta));
        case arquivos::DestinoNome::Ocupado: {
            // An empty file under the name is no remittance's: most likely
            // the claim of a naming killed before it moved its file onto it
            // (nomeacao.h, in a folder without links), which the user may
            // remove.
            struct stat st { };
            if (::lstat(m_destino.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
                return deu(DestinoGravado::NomeVazio);
            return deu(DestinoGravado::NomeOcupado);
        }
        case arquivos::DestinoNome::Trocado:
            // Gone from its temporary name meanwhile: named by another
            // recovery or its run, if the file under the chosen name is the
            // recorded one.
            return registradaSemArquivo();
        case arquivos::DestinoNome::SemPasso:
        case arquivos::DestinoNome::SemVez:
        case arquivos::DestinoNome::NaoDevolvido:
        case arquivos::DestinoNome::Falha:
            break;
        }
        return deu(DestinoGravado::Falha, n.erro != 0 ? n.erro : EIO);
    }

    const RemessaGravada &m_g;
    const bool m_provada;
    const bool m_podeRemover;
    const QString m_pasta;
    const QByteArray m_origem;
    const QByteArray m_destino;
    LeituraDoOlhar &m_leitura;
};

// The row that acts for a file several rows record: a remittance the
// database holds as sent (this database's first), else one undone, else any.
int principal(const QList<RemessaGravada> &linhas)
{
    const auto peso = [](const RemessaGravada &g) {
        switch (estadoJulgado(g)) {
        case EstadoGravado::Registrada:
            return g.desteBanco ? 0 : 1;
        case EstadoGravado::Desfeita:
            return 2;
        default:
            return 3;
        }
    };
    int melhor = 0;
    for (int i = 1; i < linhas.size(); ++i)
        if (peso(linhas.at(i)) < peso(linhas.at(melhor)))
            melhor = i;
    return melhor;
}

// The file a name leads to, never through a link ("f<device>:<inode>"), or,
// where nothing is (or what is there cannot be looked at), the folder as
// the system knows it and the name: rows of one file have one.
QString chaveDoArquivo(const QString &pasta, const PastaVista &vista, const QString &temporario)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(QDir(pasta).filePath(temporario)).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return QStringLiteral("f%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
    return (vista.vista ? QStringLiteral("p%1:%2").arg(qulonglong(vista.dispositivo)).arg(qulonglong(vista.inode))
                        : QStringLiteral("?") + pasta)
           + QChar(0) + temporario;
}

} // namespace

QString pastaDaExecucao(const QString &idDaPasta, ino_t inode)
{
    return idDaPasta + QLatin1Char(':') + QString::number(qulonglong(inode));
}

EstadoGravado estadoJulgado(const RemessaGravada &g)
{
    switch (g.estado) {
    case EstadoGravado::Registrada:
        return g.enviada ? EstadoGravado::Registrada : EstadoGravado::Desfeita;
    case EstadoGravado::Gravando:
    case EstadoGravado::Desfeita:
        return g.numero > 0 && g.enviada && !g.mantidaComoDesfeita ? EstadoGravado::Registrada : g.estado;
    case EstadoGravado::Desconhecido:
        break;
    }
    return g.estado;
}

bool contada(const Recuperacao &r)
{
    const Desfecho &d = desfecho(r.destino);
    return d.contada && !(d.calaSemItens && dependeDaSituacao(r) && r.situacao == SituacaoDaRemessa::SemItens);
}

bool resolvida(const Recuperacao &r)
{
    // The rows of a file more rows record go only once it has its name.
    if (!r.outras.isEmpty() && !comNome(r.destino))
        return false;
    switch (desfecho(r.destino).linhas) {
    case Linhas::Ficam:
        return false;
    case Linhas::Vao:
        return true;
    case Linhas::VaoSeConfirmado:
        return r.erro == 0;
    }
    return false;
}

bool pronta(const Recuperacao &r)
{
    return desfecho(r.destino).pronta && estadoJulgado(r.gravada) == EstadoGravado::Registrada && resolvida(r);
}

bool dependeDaSituacao(const Recuperacao &r)
{
    return estadoJulgado(r.gravada) == EstadoGravado::Registrada && desfecho(r.destino).situacao;
}

QString pastaNormalizada(const QString &pasta) { return QDir::cleanPath(pasta); }

QList<Recuperacao> recuperarArquivosGravados(const QList<RemessaGravada> &gravadas)
{
    QList<Recuperacao> r;
    // Each folder looked at once, by each spelling of it; the rows of each
    // file gathered by what the system says of the file, or of its folder.
    QHash<QString, PastaVista> pastas;
    QHash<QString, int> arquivos;
    QList<QList<RemessaGravada>> porArquivo;
    for (const RemessaGravada &g : gravadas) {
        if (const QString defeito = defeitoDoRegistro(g); !defeito.isEmpty()) {
            r.append(
                {g, {}, DestinoGravado::Danificado, 0, defeito, nullptr, SituacaoDaRemessa::Desconhecida, QString(), false, false});
            continue;
        }
        const QString pasta = pastaNormalizada(g.pasta);
        auto vista = pastas.constFind(pasta);
        if (vista == pastas.constEnd())
            vista = pastas.insert(pasta, verPasta(pasta));
        const QString chave = chaveDoArquivo(pasta, *vista, g.temporario);
        if (const auto i = arquivos.constFind(chave); i != arquivos.constEnd()) {
            porArquivo[*i].append(g);
            continue;
        }
        arquivos.insert(chave, int(porArquivo.size()));
        porArquivo.append({g});
    }
    // The look's reading goes first to the files of remittances the
    // database holds as sent, which are told ready: no other file, however
    // large, leaves one of them unread. The outcomes keep the rows' order.
    QList<RemessaGravada> agem;
    QList<int> ordem;
    for (QList<RemessaGravada> &linhas : porArquivo) {
        agem.append(linhas.takeAt(principal(linhas)));
        ordem.append(int(ordem.size()));
    }
    std::stable_sort(ordem.begin(), ordem.end(), [&agem](int a, int b) {
        return estadoJulgado(agem.at(a)) == EstadoGravado::Registrada && estadoJulgado(agem.at(b)) != EstadoGravado::Registrada;
    });
    LeituraDoOlhar leitura;
    QList<Recuperacao> porOrdem(porArquivo.size());
    for (const int i : ordem) {
        const RemessaGravada &age = agem.at(i);
        porOrdem[i] = Recuperador(age, pastas.value(pastaNormalizada(age.pasta)), porArquivo.at(i).isEmpty(), leitura).recuperar();
        porOrdem[i].outras = std::move(porArquivo[i]);
    }
    r.append(std::move(porOrdem));
    return r;
}

void removerArquivoTomado(Recuperacao &r)
{
    if (r.destino != DestinoGravado::Removido || !r.arquivo)
        return;
    const int erro = r.arquivo->remover();
    r.arquivo.reset();
    if (erro == ENOENT) {
        r.destino = DestinoGravado::Ausente;
    } else if (erro != 0) {
        r.destino = r.gravada.estado == EstadoGravado::Gravando ? DestinoGravado::Sobra : DestinoGravado::Mantido;
        r.erro = erro;
    }
}

} // namespace fx::remittance
