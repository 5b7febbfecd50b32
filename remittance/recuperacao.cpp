#include "remittance/recuperacao.h"

#include "core/arquivos/descritores.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "remittance/resumo.h"

#include <QDir>
#include <QFile>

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
    if (st.st_size > tamanhoMaximoRemessa())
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

// Removes the file held open (`aberto`), while it is still the file of that
// name.
Nomeacao remover(const QByteArray &caminho, const struct stat &aberto)
{
    if (!mesmoArquivo(caminho, aberto))
        return {DestinoGravado::Ausente, 0};
    if (::unlink(caminho.constData()) != 0)
        return errno == ENOENT ? Nomeacao{DestinoGravado::Ausente, 0} : Nomeacao{DestinoGravado::Falha, errno};
    return {DestinoGravado::Removido, 0};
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

// Gives the file held open (descriptor `fd`) the name `destino` without
// replacing anything (nomeacao.h); the folder is not synced.
Nomeacao moverSemSubstituir(const QString &pasta, const QByteArray &origem, const QByteArray &destino, int fd,
                            const QString &resumo)
{
    const arquivos::ResultadoNome n = arquivos::nomearSemSubstituir(origem, destino, fd);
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
    case arquivos::DestinoNome::SemVez:
    case arquivos::DestinoNome::NaoDevolvido:
    case arquivos::DestinoNome::Falha:
        break;
    }
    return {DestinoGravado::Falha, n.erro != 0 ? n.erro : EIO};
}

// Names the recorded file held open (descriptor `fd`) without
// replacing anything, and syncs the folder; only while it is what its run
// wrote (obraDoRegistro): a file that is not keeps its temporary name, and
// its row, for the user to undo the remittance.
Nomeacao nomearExaminado(const QString &pasta, const QByteArray &origem, const QByteArray &destino, int fd, const QString &resumo)
{
    const std::optional<bool> obra = obraDoRegistro(fd, destino, resumo);
    if (!obra)
        return {DestinoGravado::Falha, errno};
    if (!*obra) {
        // The run's file may have its name already, another file having
        // come under the temporary name (a run stopped between an exchange
        // with the file it replaced and that file's removal).
        const std::optional<bool> nomeado = temResumo(destino, resumo);
        return {nomeado.value_or(false) ? DestinoGravado::NomeadoComOutro : DestinoGravado::Alterado, 0};
    }
    Nomeacao n = moverSemSubstituir(pasta, origem, destino, fd, resumo);
    if (n.destino == DestinoGravado::Nomeado)
        n.erro = arquivos::sincronizarPasta(pasta);
    return n;
}

} // namespace

Nomeacao recuperarArquivoGravado(const ArquivoGravado &g)
{
    if (!nomeSimples(g.temporario) || !nomeSimples(g.nome))
        return {DestinoGravado::Falha, EINVAL};
    const QDir dir(g.pasta);
    const QByteArray origem = QFile::encodeName(dir.filePath(g.temporario));
    const QByteArray destino = QFile::encodeName(dir.filePath(g.nome));
    const Examinado arquivo(origem);
    const bool ausente = arquivo.erro() == ENOENT || (arquivo.erro() == 0 && !arquivo.noLugar());
    if (!ausente && arquivo.erro() != 0)
        return {DestinoGravado::Falha, arquivo.erro()};
    if (!ausente && travadoPorOutro(arquivo.trava()))
        return {DestinoGravado::EmUso, 0};
    // Held now, or on a file system without locks, where the row is the
    // only word: a run that recorded it is past its commit, or dead. Only a
    // file held is ever removed: without locks a live run cannot be told
    // from a dead one.
    const bool seguro = !ausente && arquivo.trava() == 0;
    switch (g.estado) {
    case EstadoGravado::Gravando:
        if (ausente)
            return {g.semDono ? DestinoGravado::NaoVisto : DestinoGravado::Ausente, 0};
        // A file that holds anything but what the writer writes, or that
        // another name leads to, is not provably the leftover.
        if (!seguro)
            return {DestinoGravado::EmUso, 0};
        if (g.semDono || arquivo.estado().st_nlink != 1 || !conteudoDoEscritor(arquivo.descritor()))
            return {DestinoGravado::Mantido, 0};
        return remover(origem, arquivo.estado());
    case EstadoGravado::Desfeita: {
        if (ausente) {
            if (g.semDono)
                return {DestinoGravado::NaoVisto, 0};
            // Named before the undo (its run stopped before it told its
            // user, or a recovery named it meanwhile): the file under the
            // chosen name is the user's to remove, and told of once.
            if (!g.resumo.isEmpty() && temResumo(destino, g.resumo).value_or(false))
                return {DestinoGravado::JaNomeado, 0};
            return {DestinoGravado::Ausente, 0};
        }
        if (g.resumo.isEmpty())
            return {DestinoGravado::Mantido, 0};
        const std::optional<bool> obra = obraDoRegistro(arquivo.descritor(), QByteArray(), g.resumo);
        if (!obra)
            return {DestinoGravado::Falha, errno};
        if (!*obra)
            return {DestinoGravado::Mantido, 0};
        if (!seguro)
            return {DestinoGravado::EmUso, 0};
        return remover(origem, arquivo.estado());
    }
    case EstadoGravado::Registrada:
        break;
    }
    if (ausente) {
        const Nomeacao n = semTemporario(g.pasta, destino, g.resumo);
        // Another workstation's folder may hold it under the same path:
        // a file not seen here is never judged gone.
        if (g.semDono && n.destino != DestinoGravado::JaNomeado)
            return {DestinoGravado::NaoVisto, 0};
        return n;
    }
    if (g.resumo.isEmpty())
        return {DestinoGravado::SemResumo, 0};
    return nomearExaminado(g.pasta, origem, destino, arquivo.descritor(), g.resumo);
}

} // namespace fx::remittance
