#include "core/dados/funcoessql.h"

#include "core/dados/concorrencia.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"

#include <sqlite3.h>

#include <optional>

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

// A stamp "dd/mm/yyyy hh:nn:ss" as the number yyyymmddhhnnss, which orders
// as the moments do; nothing for any other text (the full reading decides).
std::optional<qint64> chaveDoCarimbo(sqlite3_value *v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) != 19)
        return std::nullopt;
    const unsigned char *t = sqlite3_value_text(v);
    const auto numero = [t](int de, int digitos) -> qint64 {
        qint64 n = 0;
        for (int i = de; i < de + digitos; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            n = n * 10 + (t[i] - '0');
        }
        return n;
    };
    if (t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    const qint64 partes[] = {numero(6, 4), numero(3, 2), numero(0, 2), numero(11, 2), numero(14, 2), numero(17, 2)};
    qint64 chave = 0;
    for (const qint64 p : partes) {
        if (p < 0)
            return std::nullopt;
        chave = chave * 100 + p;
    }
    return chave;
}

void funcaoCarimboSeguinte(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The clock later than the stamp replaced is the usual case (every row a
    // remittance marks): the clock's stamp, decided on the bytes.
    const std::optional<qint64> substituido = chaveDoCarimbo(argv[0]);
    const std::optional<qint64> relogio = chaveDoCarimbo(argv[1]);
    if (substituido && relogio && *relogio > *substituido) {
        sqlite3_result_value(ctx, argv[1]);
        return;
    }
    // NULL reads as the empty text: a row without a stamp takes the clock's.
    const QString agora = textoDoValor(argv[1]);
    const QString seguinte = carimboSeguinte(textoDoValor(argv[0]), agora);
    if (seguinte == agora)
        sqlite3_result_value(ctx, argv[1]); // the usual answer, without a copy
    else
        resultadoTexto(ctx, seguinte);
}

// dia_da_data(texto): yyyymmdd of a calendar date dd/mm/yyyy (blanks around
// it allowed), the empty text for any other value: a stored date that is no
// date counts as none.
void funcaoDiaDaData(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const std::optional<Data> d = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? Data::lerDdMmAaaa(textoDoValor(argv[0]).trimmed())
                                                                             : std::nullopt;
    if (d)
        resultadoTexto(ctx, d->aaaaMmDd());
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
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
    registrar(db, "dia_da_data", funcaoDiaDaData);
}

QString ucase(const QString &texto) { return texto.toUpper(); }

QString fmt15(const QString &texto)
{
    if (soDigitos(texto) && texto.size() < TamanhoInscricao)
        return texto.rightJustified(TamanhoInscricao, u'0');
    return texto;
}

QString chavePagador()
{
    return QStringLiteral("(CASE WHEN Cod_inscricao_sacado <> '' AND Cod_inscricao_sacado NOT GLOB '*[^0-9]*'"
                          " AND length(Cod_inscricao_sacado) < 15"
                          " THEN substr('000000000000000' || Cod_inscricao_sacado, -15)"
                          " ELSE Cod_inscricao_sacado END)");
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
