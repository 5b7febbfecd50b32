#include "core/dados/funcoessql.h"

#include "core/dados/concorrencia.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"

#include <sqlite3.h>

namespace fx::sql {
namespace {

constexpr int TamanhoInscricao = 15;

QString textoDoValor(sqlite3_value *v)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void resultadoTexto(sqlite3_context *ctx, const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void funcaoUcase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    resultadoTexto(ctx, ucase(textoDoValor(argv[0])));
}

void funcaoFmt15(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    if (tipo != SQLITE_TEXT && tipo != SQLITE_INTEGER) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString texto = textoDoValor(argv[0]);
    if (soDigitos(texto) && texto.size() < TamanhoInscricao)
        resultadoTexto(ctx, fmt15(texto));
    else
        sqlite3_result_value(ctx, argv[0]);
}

void funcaoCarimboSeguinte(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL reads as the empty text: a row without a stamp takes the clock's.
    const QString agora = textoDoValor(argv[1]);
    const QString seguinte = carimboSeguinte(textoDoValor(argv[0]), agora);
    if (seguinte == agora)
        sqlite3_result_value(ctx, argv[1]); // the usual answer, without a copy
    else
        resultadoTexto(ctx, seguinte);
}

void registrar(sqlite3 *db, const char *nome, void (*funcao)(sqlite3_context *, int, sqlite3_value **), int argumentos = 1)
{
    // Not SQLITE_DETERMINISTIC on purpose: SQLite then refuses the function
    // in indexes and constraints, where a file opened without it would break.
    const int rc = sqlite3_create_function_v2(db, nome, argumentos, SQLITE_UTF8, nullptr, funcao, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw dados::erroDoSqlite(db, rc);
}

} // namespace

void registrarFuncoes(sqlite3 *db)
{
    registrar(db, "ucase", funcaoUcase);
    registrar(db, "fmt15", funcaoFmt15);
    registrar(db, "carimbo_seguinte", funcaoCarimboSeguinte, 2);
}

QString ucase(const QString &texto) { return texto.toUpper(); }

QString fmt15(const QString &texto)
{
    if (soDigitos(texto) && texto.size() < TamanhoInscricao)
        return texto.rightJustified(TamanhoInscricao, u'0');
    return texto;
}

QString escaparLike(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 4);
    for (QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    return r;
}

QString likeComecaCom(const QString &texto) { return escaparLike(texto) + QLatin1Char('%'); }

QString likeContem(const QString &texto) { return QLatin1Char('%') + escaparLike(texto) + QLatin1Char('%'); }

QString anoMesDia(const QString &expressao)
{
    return QStringLiteral("(substr(%1,7,4)||substr(%1,4,2)||substr(%1,1,2))").arg(expressao);
}

} // namespace fx::sql
