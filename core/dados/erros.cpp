#include "core/dados/erros.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/log.h"
#include "core/dados/camadaarquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cerrno>
#include <deque>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fx::dados {

static_assert(CodigoBancoDanificado == SQLITE_CORRUPT);

int numeroDoCodigo(int codigo)
{
    switch (codigo & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return Erro::FalhaProvedor;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return BancoOcupado;
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_RANGE:
    case SQLITE_MISUSE:
        return ErroComando;
    case SQLITE_FULL:
        return Erro::DiscoCheio;
    case SQLITE_IOERR:
    case SQLITE_NOLFS:
        return ErroDisco;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return BancoDanificado;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Erro::PermissaoNegada;
    case SQLITE_CANTOPEN:
        return Erro::ErroCaminho;
    case SQLITE_TOOBIG:
        return ValorGrande;
    case SQLITE_NOMEM:
        return SemMemoria;
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return Interrompido;
    default: // SQLITE_INTERNAL, SQLITE_NOTFOUND, SQLITE_EMPTY, SQLITE_FORMAT and codes that are no failure
        return Erro::FalhaInterna;
    }
}

QString textoDoCodigo(int codigo) { return QString::fromUtf8(sqlite3_errstr(codigo)); }

QString fraseDoCodigo(int codigo)
{
    // The journal a write makes beside the database could not be made: the
    // folder is at fault, not the file.
    if (codigo == SQLITE_READONLY_DIRECTORY)
        return QStringLiteral(
            "A pasta do banco de dados não aceita gravação, e por isso o banco de dados não pode ser alterado.");
    switch (codigo & 0xff) {
    case SQLITE_CONSTRAINT:
        return QStringLiteral(
            "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.");
    case SQLITE_MISMATCH:
        return QStringLiteral("O banco de dados recusou a gravação de um valor de tipo diferente do da coluna.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return QStringLiteral("O banco de dados está bloqueado por outro usuário ou programa. Tente novamente em instantes.");
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_RANGE:
    case SQLITE_MISUSE:
        return QStringLiteral("O banco de dados recusou o comando.");
    case SQLITE_FULL:
        return QStringLiteral("Não há espaço livre no disco para gravar o banco de dados.");
    case SQLITE_IOERR:
        return QStringLiteral("Erro de leitura ou gravação no disco.");
    case SQLITE_NOLFS:
        return QStringLiteral("O arquivo do banco de dados ficou grande demais para o disco em que está.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("O arquivo não é um banco de dados válido ou está danificado.");
    case SQLITE_READONLY:
        return QStringLiteral("O banco de dados está somente para leitura e não pode ser alterado.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Não há permissão de acesso ao banco de dados.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o arquivo do banco de dados.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Um valor é grande demais para o banco de dados.");
    case SQLITE_NOMEM:
        return QStringLiteral("Não há memória suficiente para a operação no banco de dados.");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return QStringLiteral("A operação no banco de dados foi interrompida antes do fim.");
    default:
        return QStringLiteral("Falha interna do banco de dados.");
    }
}

namespace {

// The engine's texts of failures on their way to a box as plain strings,
// waiting for the box that shows their sentence; the oldest go once there
// are this many different ones (a failure met again takes one place).
constexpr std::size_t kTextosGuardados = 64;

struct TextoGuardado {
    QString frase;
    TextoDoMotor motor;
};

std::mutex &travaTextos()
{
    static std::mutex m;
    return m;
}

std::deque<TextoGuardado> &textosGuardados()
{
    static std::deque<TextoGuardado> t;
    return t;
}

// A text on lines of the log's field, whitespace and line breaks folded to
// one blank, each line cut at a blank where one is near enough; the lines
// after the first begin with two blanks.
QStringList linhasDoLog(const QString &prefixo, const QString &texto)
{
    QStringList linhas;
    QString resto = prefixo + texto.simplified();
    while (!resto.isEmpty()) {
        if (resto.size() <= LarguraTextoLog) {
            linhas << resto;
            break;
        }
        qsizetype corte = resto.lastIndexOf(u' ', LarguraTextoLog);
        if (corte < LarguraTextoLog / 2)
            corte = LarguraTextoLog;
        linhas << resto.left(corte);
        resto = QStringLiteral("  ") + resto.mid(corte).trimmed();
    }
    return linhas;
}

// The engine's text of a failure told by `frase`, kept until a box shows
// that sentence.
void guardarTextoDoMotor(const QString &frase, const TextoDoMotor &textoMotor)
{
    if (frase.trimmed().isEmpty() || textoMotor.vazio())
        return;
    const std::lock_guard<std::mutex> trava(travaTextos());
    auto &textos = textosGuardados();
    TextoDoMotor novo{textoMotor.codigo, textoMotor.texto.trimmed()};
    const QString sentenca = frase.trimmed();
    std::erase_if(textos, [&](const TextoGuardado &t) { return t.motor == novo && t.frase == sentenca; });
    textos.push_back({sentenca, std::move(novo)});
    while (textos.size() > kTextosGuardados)
        textos.pop_front();
}

// The system call that opens a file, as the engine's file layer makes it:
// the probes below meet what the engine met (and whatever replaces it).
int abrirComoOMotor(const QByteArray &caminho, int bandeiras, int modo)
{
    using Abertura = int (*)(const char *, int, int);
    Abertura abrir = nullptr;
    if (sqlite3_vfs *vfs = sqlite3_vfs_find("unix"); vfs && vfs->iVersion >= 3 && vfs->xGetSystemCall)
        abrir = reinterpret_cast<Abertura>(vfs->xGetSystemCall(vfs, "open"));
    int fd;
    do
        fd = abrir ? abrir(caminho.constData(), bandeiras, modo) : ::open(caminho.constData(), bandeiras, modo);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The number of a failure to make or write a file of the database: a full
// disk and a disk that fails as the engine's own codes have them.
int numeroDoErroNoDisco(int erro)
{
    if (erro == EIO)
        return ErroDisco;
    return arquivos::numeroDoErroSistema(erro);
}

} // namespace

Erro erroDoMotor(int numero, const QString &mensagem, int codigo, const QString &textoMotor)
{
    QString motor = textoMotor.trimmed();
    if (motor.isEmpty())
        motor = QString::fromUtf8(sqlite3_errstr(codigo));
    return Erro(numero, mensagem, codigo, motor);
}

Erro erroDoBanco(int codigo, const QString &textoMotor)
{
    return erroDoMotor(numeroDoCodigo(codigo), fraseDoCodigo(codigo), codigo, textoMotor);
}

QString textoParaCaixa(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        guardarTextoDoMotor(erro->descricao(), erro->textoDoMotor());
    return causaDaFalha(e);
}

void registrarMostrado(const QString &textoMostrado, const QList<TextoDoMotor> &textosDoMotor) noexcept
{
    try {
        // The texts the box carries, then those waiting for a sentence it
        // shows, each once, oldest first.
        QList<TextoDoMotor> mostrados;
        const auto juntar = [&](const TextoDoMotor &t) {
            if (!t.vazio() && !mostrados.contains(TextoDoMotor{t.codigo, t.texto.trimmed()}))
                mostrados << TextoDoMotor{t.codigo, t.texto.trimmed()};
        };
        for (const TextoDoMotor &t : textosDoMotor)
            juntar(t);
        {
            const std::lock_guard<std::mutex> trava(travaTextos());
            auto &textos = textosGuardados();
            for (auto it = textos.begin(); it != textos.end();) {
                if (!textoMostrado.contains(it->frase)) {
                    ++it;
                    continue;
                }
                juntar(it->motor);
                it = textos.erase(it);
            }
        }
        if (mostrados.isEmpty() || !QFileInfo(arquivoLog()).absoluteDir().exists())
            return;
        QStringList linhas;
        for (const TextoDoMotor &m : std::as_const(mostrados))
            linhas << linhasDoLog(QStringLiteral("Erro do banco de dados (código %1): ").arg(m.codigo), m.texto);
        linhas << linhasDoLog(QStringLiteral("Mensagem mostrada: "), textoMostrado);
        for (const QString &linha : std::as_const(linhas))
            BprGravaLog(arquivoLog(), linha);
    } catch (...) {
        // The box is shown all the same, without its lines in the log.
    }
}

int erroAoCriarArquivoEm(const QString &pasta)
{
    const QString base = QDir(pasta).absoluteFilePath(QStringLiteral(".fxsonda-"));
    for (int tentativa = 0; tentativa < 8; ++tentativa) {
        const QByteArray caminho = QFile::encodeName(
            base + QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36));
        if (const arquivos::Descritor fd(abrirComoOMotor(caminho, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            fd.aberto()) {
            ::unlink(caminho.constData());
            break;
        }
        if (errno != EEXIST)
            return errno;
    }
    // A file could be made: no room for what goes into it is a full disk
    // all the same. A file system that counts no blocks or files tells
    // nothing.
    struct statvfs disco { };
    if (::statvfs(QFile::encodeName(pasta).constData(), &disco) == 0
        && ((disco.f_blocks > 0 && disco.f_bavail == 0) || (disco.f_files > 0 && disco.f_favail == 0)))
        return ENOSPC;
    return 0;
}

int erroAoAbrirParaGravar(const QString &arquivo)
{
    const arquivos::Descritor fd(abrirComoOMotor(QFile::encodeName(arquivo), O_RDWR | O_CLOEXEC, 0));
    return fd.aberto() ? 0 : errno;
}

namespace {

// A file the engine could not open, as the user reads it. On a connection
// whose database is open, a file it fails to open without naming it (an
// attached database is named) is the journal it makes beside the database
// for a write, or a temporary file: that is said, not that the database
// could not be opened. The cause is the system's, in Portuguese.
Erro erroDeAbertura(sqlite3 *conexao, int codigo)
{
    int sistema = sqlite3_system_errno(conexao);
    const QString motor = QString::fromUtf8(sqlite3_errmsg(conexao));
    // What the program's file layer met: a file refused for what is in its
    // place (a FIFO, a device, a folder) is told by it, and the cause of a
    // failed opening for writing is the one the engine's second try lost.
    const std::optional<FalhaDeAbertura> falha = tomarFalhaDeAbertura();
    if (falha && falha->modo != 0) {
        const QString frase = falha->diario
                                  ? QStringLiteral("Não foi possível abrir o arquivo de diário do banco de dados %1.\n\n%2")
                                  : QStringLiteral("Não foi possível abrir o arquivo %1.\n\n%2");
        return erroDoMotor(arquivos::ErroArquivoRecusado, frase.arg(falha->arquivo, causaDaRecusa(*falha)), codigo, motor);
    }
    if (falha)
        sistema = falha->erroSistema;
    const char *banco = sqlite3_db_filename(conexao, "main");
    if (!banco || !*banco || motor != QString::fromUtf8(sqlite3_errstr(codigo))) {
        QString frase = fraseDoCodigo(codigo);
        if (sistema != 0)
            frase += QStringLiteral("\n\n") + arquivos::textoDoErroSistema(sistema);
        return erroDoMotor(numeroDoCodigo(codigo), frase, codigo, motor);
    }
    // A file the engine cannot make it tries once more read-only, which
    // fails for a file that does not exist: that second error is the one
    // it keeps. What the first try met (a full disk, a disk that fails) is
    // found by making a file in the database's folder; when that works, the
    // cause is not known.
    if (sistema == ENOENT || sistema == 0)
        sistema = erroAoCriarArquivoEm(QFileInfo(QString::fromUtf8(banco)).absolutePath());
    QString frase = QStringLiteral("Não foi possível criar o arquivo de diário do banco de dados (%1), ou um arquivo "
                                   "temporário, de que ele precisa para gravar.")
                        .arg(QString::fromUtf8(banco) + QStringLiteral("-journal"));
    if (sistema != 0)
        frase += QStringLiteral("\n\n") + arquivos::textoDoErroSistema(sistema);
    return erroDoMotor(sistema != 0 ? numeroDoErroNoDisco(sistema) : numeroDoCodigo(codigo), frase, codigo, motor);
}

} // namespace

Erro erroDoSqlite(sqlite3 *conexao, int rc)
{
    if (conexao) {
        const int codigo = sqlite3_extended_errcode(conexao);
        // The connection's last error is this call's when their primary
        // codes agree; a bare return code (an open that failed before the
        // connection could record it) keeps its own.
        if (codigo != SQLITE_OK && (rc == SQLITE_OK || (codigo & 0xff) == (rc & 0xff))) {
            if ((codigo & 0xff) == SQLITE_CANTOPEN)
                return erroDeAbertura(conexao, codigo);
            return erroDoBanco(codigo, QString::fromUtf8(sqlite3_errmsg(conexao)));
        }
    }
    return erroDoBanco(rc, QString::fromUtf8(sqlite3_errstr(rc)));
}

bool violacaoDeRegra(const Erro &e)
{
    const int primario = e.codigoBanco() & 0xff;
    return primario == SQLITE_CONSTRAINT || primario == SQLITE_MISMATCH;
}

bool chaveDuplicada(const Erro &e)
{
    return e.codigoBanco() == SQLITE_CONSTRAINT_UNIQUE || e.codigoBanco() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

} // namespace fx::dados
