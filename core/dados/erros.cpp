#include "core/dados/erros.h"

#include "core/arquivos/errossistema.h"

#include <sqlite3.h>

namespace fx::dados {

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

Erro erroDoBanco(int codigo, const QString &textoMotor)
{
    QString causa = textoMotor.trimmed();
    if (causa.isEmpty())
        causa = QString::fromUtf8(sqlite3_errstr(codigo));
    return Erro(numeroDoCodigo(codigo), fraseDoCodigo(codigo), codigo, causa);
}

namespace {

// A file the engine could not open, as the user reads it. On a connection
// whose database is open, a file it fails to open without naming it (an
// attached database is named) is the journal it makes beside the database
// for a write, or a temporary file: that is said, not that the database
// could not be opened. The cause is the system's, in Portuguese.
Erro erroDeAbertura(sqlite3 *conexao, int codigo)
{
    const int sistema = sqlite3_system_errno(conexao);
    const QString motor = QString::fromUtf8(sqlite3_errmsg(conexao));
    const QString causa = sistema != 0 ? arquivos::textoDoErroSistema(sistema) : motor;
    const char *banco = sqlite3_db_filename(conexao, "main");
    if (!banco || !*banco || motor != QString::fromUtf8(sqlite3_errstr(codigo)))
        return Erro(numeroDoCodigo(codigo), fraseDoCodigo(codigo), codigo, causa);
    const QString diario = QString::fromUtf8(banco) + QStringLiteral("-journal");
    return Erro(sistema != 0 ? arquivos::numeroDoErroSistema(sistema) : numeroDoCodigo(codigo),
                QStringLiteral("Não foi possível criar o arquivo de diário do banco de dados (%1), ou um arquivo "
                               "temporário, de que ele precisa para gravar.")
                    .arg(diario),
                codigo, causa);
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
