#include "remittance/recuperacao.h"

#include "core/arquivos/descritores.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "remittance/resumo.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::remittance {

namespace {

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

using arquivos::travadoPorOutro;

// The file under the temporary name, opened to be looked at: never through
// a link, and only a regular file. While it is open it is held with a read
// lock (the lock of temporary files, temporarios.h) when nobody else holds
// it: no run can lock it meanwhile, and a run that holds it keeps it from
// us.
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

    // Nothing is under the name.
    bool ausente() const { return m_erro == ENOENT; }
    // Why it could not be opened as a regular file; 0 when it was.
    int erro() const { return m_erro; }
    // The refusal of the lock (travarTemporario); 0 when it is held.
    int trava() const { return m_trava; }
    int descritor() const { return m_fd; }
    const struct stat &estado() const { return m_estado; }
    // The name still leads to the file held: by its inode, or, on a file
    // system that gives another inode number to each look, by its content.
    bool noLugar() const { return arquivos::levaAoAberto(m_caminho, m_fd, m_estado, tamanhoMaximoRemessa()); }

private:
    QByteArray m_caminho;
    int m_fd = -1;
    int m_erro = 0;
    int m_trava = ENOLCK;
    struct stat m_estado { };
};

// A name inside the folder: no slash, no NUL, not "." or "..".
bool nomeSimples(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") && !nome.contains(QLatin1Char('/'))
           && !nome.contains(QChar(0));
}

bool letraOuDigito(QChar c) { return c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// `texto` from `de` on is `n` characters of the class `aceita`.
template <typename Aceita>
bool trecho(QStringView texto, qsizetype de, qsizetype n, Aceita &&aceita)
{
    if (de + n > texto.size())
        return false;
    return std::all_of(texto.begin() + de, texto.begin() + de + n, aceita);
}

// The writer's temporary name for `nome`: "<nome>.XXXXXX.gravando", or, as
// the version before made it, "<nome>.<ten hexadecimal digits>.XXXXXX.gravando".
bool temporarioDoEscritor(const QString &temporario, const QString &nome)
{
    const QLatin1String fim(".gravando");
    if (!temporario.startsWith(nome + QLatin1Char('.')) || !temporario.endsWith(fim))
        return false;
    const QStringView meio = QStringView(temporario).mid(nome.size() + 1, temporario.size() - nome.size() - 1 - fim.size());
    if (meio.size() == 6)
        return trecho(meio, 0, 6, letraOuDigito);
    const auto hexa = [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); };
    return meio.size() == 17 && trecho(meio, 0, 10, hexa) && meio.at(10) == u'.' && trecho(meio, 11, 6, letraOuDigito);
}

// Why a row is not one of the writer's, in a few words for the user; empty
// when it is. Its names and state only: whether another row records its
// file too is seen over all the rows (recuperarArquivosGravados).
QString defeitoDoRegistro(const RemessaGravada &g)
{
    if (g.estado == EstadoGravado::Desconhecido)
        return QStringLiteral("situação desconhecida");
    if (!QDir::isAbsolutePath(g.pasta) || g.pasta.contains(QChar(0))
        || g.pasta.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("pasta inválida");
    if (!nomeSimples(g.nome) || !nomeSimples(g.temporario) || !temporarioDoEscritor(g.temporario, g.nome))
        return QStringLiteral("nome de arquivo inválido");
    return QString();
}

// The recovery of one row, by the rule of recuperacao.h.
class Recuperador {
public:
    Recuperador(const RemessaGravada &g, const std::optional<QString> &idDaPasta)
        : m_g(g)
        , m_provada(!g.idPasta.isEmpty() && idDaPasta && *idDaPasta == g.idPasta)
        , m_nossa(m_provada && g.desteBanco)
        , m_pasta(pastaNormalizada(g.pasta))
        , m_origem(QFile::encodeName(QDir(m_pasta).filePath(g.temporario)))
        , m_destino(QFile::encodeName(QDir(m_pasta).filePath(g.nome)))
    { }

    Recuperacao recuperar()
    {
        const Examinado arquivo(m_origem);
        if (!arquivo.ausente() && arquivo.erro() != 0)
            return naoVistoOuFalha(arquivo.erro());
        if (!arquivo.ausente() && travadoPorOutro(arquivo.trava()))
            return deu(DestinoGravado::EmUso);
        switch (m_g.estado) {
        case EstadoGravado::Gravando:
            return arquivo.ausente() ? semArquivo(DestinoGravado::Ausente) : sobra(arquivo);
        case EstadoGravado::Desfeita:
            return arquivo.ausente() ? desfeitaSemArquivo() : desfeita(arquivo);
        case EstadoGravado::Registrada:
            return arquivo.ausente() ? registradaSemArquivo() : registrada(arquivo);
        case EstadoGravado::Desconhecido:
            break;
        }
        return {m_g, DestinoGravado::Danificado, 0, defeitoDoRegistro(m_g)};
    }

private:
    Recuperacao deu(DestinoGravado destino, int erro = 0) const { return {m_g, destino, erro, QString()}; }

    // What is not seen here is judged only in the folder the run wrote into.
    Recuperacao semArquivo(DestinoGravado destino) const { return m_provada ? deu(destino) : deu(DestinoGravado::NaoVisto); }
    Recuperacao naoVistoOuFalha(int erro) const
    {
        return m_provada ? deu(DestinoGravado::Falha, erro) : deu(DestinoGravado::NaoVisto);
    }

    // Whether the file under the chosen name has the row's digest; nullopt,
    // with errno, when it could not be read, and false when nothing is there.
    std::optional<bool> nomeComResumo() const
    {
        struct stat st { };
        if (m_g.resumo.isEmpty() || ::lstat(m_destino.constData(), &st) != 0)
            return false;
        return temResumo(m_destino, m_g.resumo);
    }

    // Whether the file held open is what its run wrote, as far as its row
    // tells: its digest (read through the descriptor, never by its name
    // again), and no name leads to it but the temporary one and, after a
    // naming stopped between its link and the removal of the temporary
    // name, the chosen one. A file another name leads to is not: whoever
    // holds that name could change what the bank receives. nullopt, with
    // errno, when the file could not be read.
    std::optional<bool> obraDoRegistro(const Examinado &arquivo, bool comNome) const
    {
        struct stat st { };
        if (::fstat(arquivo.descritor(), &st) != 0)
            return std::nullopt;
        // No remittance file is larger than its most records.
        if (st.st_size > tamanhoMaximoRemessa())
            return false;
        const nlink_t nomes =
            comNome && arquivos::levaAoAberto(m_destino, arquivo.descritor(), st, tamanhoMaximoRemessa()) ? 2 : 1;
        if (st.st_nlink > nomes)
            return false;
        int erro = 0;
        const bool dela = conferirResumo(st.st_size, m_g.resumo, [&](qint64 posicao, char *para, qint64 n) -> qint64 {
            ssize_t lidos = -1;
            do
                lidos = ::pread(arquivo.descritor(), para, size_t(n), off_t(posicao));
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

    // Removes the file held, only in the database's own folder, while this
    // recovery holds its lock, while one name alone leads to it and that
    // name still does. Nothing when it may not be removed here.
    std::optional<Recuperacao> remover(const Examinado &arquivo) const
    {
        if (!m_nossa || arquivo.trava() != 0 || arquivo.estado().st_nlink != 1 || !arquivo.noLugar())
            return std::nullopt;
        if (::unlink(m_origem.constData()) != 0)
            return errno == ENOENT ? deu(DestinoGravado::Ausente) : deu(DestinoGravado::Falha, errno);
        return deu(DestinoGravado::Removido);
    }

    // G: the file of a run that never committed. Removed where it is
    // provably the leftover; otherwise told once as no remittance.
    Recuperacao sobra(const Examinado &arquivo) const
    {
        if (!conteudoDoEscritor(arquivo.descritor()))
            return deu(DestinoGravado::Estranho);
        if (const std::optional<Recuperacao> removido = remover(arquivo))
            return *removido;
        return deu(DestinoGravado::Sobra);
    }

    // D: the file of a remittance undone, removed only while it is what its
    // run wrote, and where it may be removed; otherwise told until it is
    // gone.
    Recuperacao desfeita(const Examinado &arquivo) const
    {
        if (m_g.resumo.isEmpty())
            return deu(DestinoGravado::Alterado);
        const std::optional<bool> obra = obraDoRegistro(arquivo, false);
        if (!obra)
            return deu(DestinoGravado::Falha, errno);
        if (!*obra)
            return deu(DestinoGravado::Alterado);
        if (const std::optional<Recuperacao> removido = remover(arquivo))
            return *removido;
        return deu(DestinoGravado::Mantido);
    }

    // D, nothing under the temporary name: a file named before the undo is
    // told of once (its run stopped before it told its user, or a recovery
    // named it meanwhile), never removed.
    Recuperacao desfeitaSemArquivo() const
    {
        if (nomeComResumo().value_or(false))
            return deu(DestinoGravado::JaNomeado);
        return semArquivo(DestinoGravado::Ausente);
    }

    // R, nothing under the temporary name: named already, or gone. A folder
    // that cannot be reached says nothing of its files: that is a failure,
    // never a file gone. A row without a digest cannot tell its file under
    // the chosen name from another: the user is told that it may be it.
    Recuperacao registradaSemArquivo() const
    {
        struct stat st { };
        if (::lstat(m_destino.constData(), &st) != 0) {
            if (errno != ENOENT)
                return naoVistoOuFalha(errno);
            if (::stat(QFile::encodeName(m_pasta).constData(), &st) != 0)
                return naoVistoOuFalha(errno);
            if (!S_ISDIR(st.st_mode))
                return naoVistoOuFalha(ENOTDIR);
            return semArquivo(DestinoGravado::Perdido);
        }
        if (m_g.resumo.isEmpty())
            return semArquivo(DestinoGravado::JaNomeado);
        const std::optional<bool> dela = temResumo(m_destino, m_g.resumo);
        if (!dela) {
            const int erro = errno;
            return m_provada ? deu(DestinoGravado::NaoConferido, erro) : deu(DestinoGravado::NaoVisto);
        }
        return *dela ? deu(DestinoGravado::JaNomeado) : semArquivo(DestinoGravado::NomeDeOutro);
    }

    // R: the file takes its chosen name, never replacing a file already
    // there (core/arquivos/nomeacao.h), and the folder is synced; only while
    // it is what its run wrote.
    Recuperacao registrada(const Examinado &arquivo) const
    {
        if (m_g.resumo.isEmpty())
            return deu(DestinoGravado::SemResumo);
        const std::optional<bool> obra = obraDoRegistro(arquivo, true);
        if (!obra)
            return deu(DestinoGravado::Falha, errno);
        if (!*obra)
            // The run's file may have its name already, another file having
            // come under the temporary name (a run stopped between an
            // exchange with the file it replaced and that file's removal).
            return deu(nomeComResumo().value_or(false) ? DestinoGravado::NomeadoComOutro : DestinoGravado::Alterado);
        const arquivos::ResultadoNome n = arquivos::nomearSemSubstituir(m_origem, m_destino, arquivo.descritor(), tamanhoMaximoRemessa());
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
            // Two recoveries may hold the same file (their locks are
            // shared): the other one named it meanwhile, if the file under
            // the chosen name is the recorded one.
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
    const bool m_nossa;
    const QString m_pasta;
    const QByteArray m_origem;
    const QByteArray m_destino;
};

} // namespace

bool contada(const Recuperacao &r)
{
    switch (r.destino) {
    case DestinoGravado::Removido:
    case DestinoGravado::Ausente:
    case DestinoGravado::EmUso:
    case DestinoGravado::NaoVisto:
        return false;
    default:
        return true;
    }
}

bool resolvida(const Recuperacao &r)
{
    switch (r.destino) {
    case DestinoGravado::Nomeado:
        // Until the disk confirms the name, a power cut could bring the
        // temporary name back: the row keeps that file from being taken
        // for a leftover.
        return r.erro == 0;
    case DestinoGravado::JaNomeado:
    case DestinoGravado::NomeadoComOutro:
    case DestinoGravado::NomeDeOutro:
    case DestinoGravado::Perdido:
    case DestinoGravado::Removido:
    case DestinoGravado::Sobra:
    case DestinoGravado::Estranho:
    case DestinoGravado::Ausente:
    case DestinoGravado::Danificado:
        return true;
    case DestinoGravado::NomeOcupado:
    case DestinoGravado::NomeVazio:
    case DestinoGravado::Alterado:
    case DestinoGravado::SemResumo:
    case DestinoGravado::NaoConferido:
    case DestinoGravado::Mantido:
    case DestinoGravado::EmUso:
    case DestinoGravado::NaoVisto:
    case DestinoGravado::Falha:
        return false;
    }
    return false;
}

QString pastaNormalizada(const QString &pasta) { return QDir::cleanPath(pasta); }

QList<Recuperacao> recuperarArquivosGravados(const QList<RemessaGravada> &gravadas)
{
    // The rows of each file, by its folder and temporary name as the file
    // system sees them: a file two rows record is neither's to act on.
    QHash<QString, int> registros;
    const auto chave = [](const RemessaGravada &g) { return pastaNormalizada(g.pasta) + QChar(0) + g.temporario; };
    for (const RemessaGravada &g : gravadas)
        ++registros[chave(g)];
    QHash<QString, std::optional<QString>> ids;
    QList<Recuperacao> r;
    r.reserve(gravadas.size());
    for (const RemessaGravada &g : gravadas) {
        QString defeito = defeitoDoRegistro(g);
        if (defeito.isEmpty() && registros.value(chave(g)) > 1)
            defeito = QStringLiteral("outro registro aponta o mesmo arquivo");
        if (!defeito.isEmpty()) {
            r.append({g, DestinoGravado::Danificado, 0, defeito});
            continue;
        }
        const QString pasta = pastaNormalizada(g.pasta);
        auto id = ids.constFind(pasta);
        if (id == ids.constEnd())
            id = ids.insert(pasta, arquivos::lerIdentidadeDaPasta(pasta));
        r.append(Recuperador(g, *id).recuperar());
    }
    return r;
}

} // namespace fx::remittance
