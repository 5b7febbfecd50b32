// fxmkdb: builds the empty database shipped with the program.
//
//   fxmkdb schema.sql codigos.sql <output>/fxdata_NEW.mdb <catalogue>.inc
//
// Runs the table script, derives the _EXCLUIDO copies of the title and
// request tables from their base tables' CREATE statements as SQLite stored
// them, loads the code-table rows, and writes the file in one step (a
// temporary file renamed at the end), so a failed build leaves no half-made
// database behind. Then it writes the catalogue of that database (every
// table, column and index, read with the queries of core/schema/catalogo.h)
// as lines of C++ the program compiles in: the schema the program works on,
// against which it checks every database it opens. Any SQL error ends the
// tool with a non-zero status, which fails the build.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include "core/schema/catalogo.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// The tables whose cleaned-up rows move to an _EXCLUIDO copy.
const QStringList kTabelasComCopia = {
    QStringLiteral("TBTITULO"),           QStringLiteral("TBTITULO_INSTRUCAO"), QStringLiteral("TBTITULO_MENSAGEM"),
    QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("TBCAMPOS_ALTERADOS"),
};

const QString kSufixoCopia = QStringLiteral("_EXCLUIDO");

struct Falha : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Falha("cannot read " + caminho.toStdString() + ": " + f.errorString().toStdString());
    return f.readAll();
}

void executarScript(sqlite3 *db, const QByteArray &sql, const QString &origem)
{
    char *mensagem = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &mensagem);
    if (rc != SQLITE_OK) {
        std::string texto = origem.toStdString() + ": " + (mensagem ? mensagem : sqlite3_errstr(rc));
        sqlite3_free(mensagem);
        throw Falha(texto);
    }
}

// Runs one query and returns its rows, every column as text (NULL as "<null>").
QList<QStringList> consultar(sqlite3 *db, const QString &sql, const QStringList &valores = {})
{
    sqlite3_stmt *st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK)
        throw Falha(sql.toStdString() + ": " + sqlite3_errmsg(db));
    for (int i = 0; i < valores.size(); ++i) {
        const QByteArray v = valores[i].toUtf8();
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    QList<QStringList> linhas;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList linha;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_NULL)
                linha << QStringLiteral("<null>");
            else
                linha << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        }
        linhas << linha;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw Falha(sql.toStdString() + ": " + sqlite3_errmsg(db));
    return linhas;
}

// The CREATE TABLE of a base table with the copy's name in its head.
QString ddlDaCopia(sqlite3 *db, const QString &base)
{
    const auto linhas = consultar(
        db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {base});
    if (linhas.size() != 1)
        throw Falha("table " + base.toStdString() + " is missing from the schema");
    QString ddl = linhas.front().front();
    const QRegularExpression cabeca(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+[\"`\\[]?%1[\"`\\]]?\\s*\\(").arg(QRegularExpression::escape(base)),
        QRegularExpression::CaseInsensitiveOption);
    const auto achado = cabeca.match(ddl);
    if (!achado.hasMatch())
        throw Falha("unexpected CREATE statement for " + base.toStdString());
    ddl.replace(achado.capturedStart(), achado.capturedLength(), QStringLiteral("CREATE TABLE %1%2 (").arg(base, kSufixoCopia));
    return ddl;
}

// The columns of a table as PRAGMA table_info lists them (name, type,
// not null, default, key position), for comparing a copy with its base.
QList<QStringList> colunas(sqlite3 *db, const QString &tabela)
{
    QList<QStringList> linhas = consultar(
        db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {tabela});
    return linhas;
}

void criarCopias(sqlite3 *db)
{
    for (const QString &base : kTabelasComCopia) {
        const QString copia = base + kSufixoCopia;
        executarScript(db, ddlDaCopia(db, base).toUtf8(), copia);
        // The start-up purge and the undo of a clean-up delete by batch.
        executarScript(db, QStringLiteral("CREATE INDEX ix_%1_limpeza ON %2 (COD_LIMPEZA);").arg(copia.toLower(), copia).toUtf8(),
                       copia);
        // Cleaned-up titles are found by beneficiary and nosso número like
        // the live ones (the undo list in nosso número order, the return
        // file, the check that a number was never issued), without the
        // live table's uniqueness: a copy keeps whatever numbers it got.
        if (base == QLatin1String("TBTITULO"))
            executarScript(db,
                           QStringLiteral("CREATE INDEX ix_%1_nosso_numero ON %2 (Cod_cedente, Nosso_Numero);")
                               .arg(copia.toLower(), copia)
                               .toUtf8(),
                           copia);
        // Whether the database holds a remittance as sent is asked of the
        // cleaned-up titles and requests too, one remittance at a time.
        if (base == QLatin1String("TBTITULO"))
            executarScript(db,
                           QStringLiteral("CREATE INDEX ix_%1_remessa ON %2 (numero_registro, data_registro);")
                               .arg(copia.toLower(), copia)
                               .toUtf8(),
                           copia);
        if (base == QLatin1String("TBALTERACAO_TITULO"))
            executarScript(db,
                           QStringLiteral("CREATE INDEX ix_%1_remessa ON %2 (num_remessa, data_remessa);")
                               .arg(copia.toLower(), copia)
                               .toUtf8(),
                           copia);
        if (colunas(db, copia) != colunas(db, base))
            throw Falha(copia.toStdString() + " does not match " + base.toStdString());
    }
}

// A C++ string literal of a text.
QByteArray literal(const QString &texto)
{
    QByteArray r = "\"";
    for (const char c : texto.toUtf8()) {
        if (c == '"' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + '"';
}

// The catalogue of the built database, one macro call a line: FX_COLUNA(table,
// column) and FX_INDICE(name, table, form), in the queries' order.
QByteArray catalogo(sqlite3 *db)
{
    QByteArray texto = "// Made by fxmkdb from schema.sql and the copies it derives: the catalogue of\n"
                       "// fxdata_NEW.mdb, read with the queries of core/schema/catalogo.h. Not edited by hand.\n";
    for (const QStringList &l : consultar(db, QString::fromLatin1(fx::esquema::kConsultaColunas)))
        texto += "FX_COLUNA(" + literal(l.at(0)) + ", " + literal(l.at(1)) + ")\n";
    for (const QStringList &l : consultar(db, QString::fromLatin1(fx::esquema::kConsultaIndices)))
        texto += "FX_INDICE(" + literal(l.at(0)) + ", " + literal(l.at(1)) + ", " + literal(l.at(2)) + ")\n";
    return texto;
}

// Writes a file whole, through a temporary file renamed at the end.
void gravar(const QString &destino, const QByteArray &conteudo)
{
    const QString temporario = destino + QStringLiteral(".tmp");
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QFile f(temporario);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush()) {
        f.remove();
        throw Falha("cannot write " + temporario.toStdString());
    }
    f.close();
    if (QFile::exists(destino) && !QFile::remove(destino))
        throw Falha("cannot replace " + destino.toStdString());
    if (!QFile::rename(temporario, destino))
        throw Falha("cannot write " + destino.toStdString());
}

void construir(const QString &esquema, const QString &codigos, const QString &destino, const QString &destinoCatalogo)
{
    const QString temporario = destino + QStringLiteral(".tmp");
    QFile::remove(temporario);
    QDir().mkpath(QFileInfo(destino).absolutePath());

    const QString nomeConexao = QStringLiteral("fxmkdb");
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
        banco.setDatabaseName(temporario);
        if (!banco.open())
            throw Falha("cannot create " + temporario.toStdString());
        const QVariant h = banco.driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            throw Falha("the Qt SQLite driver gave no sqlite3 handle");
        sqlite3 *db = *static_cast<sqlite3 *const *>(h.constData());

        try {
            executarScript(db, "PRAGMA journal_mode = DELETE; PRAGMA foreign_keys = OFF; BEGIN;", QStringLiteral("setup"));
            executarScript(db, lerArquivo(esquema), esquema);
            criarCopias(db);
            executarScript(db, lerArquivo(codigos), codigos);
            executarScript(db, "COMMIT; VACUUM;", QStringLiteral("commit"));
            gravar(destinoCatalogo, catalogo(db));
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            banco.close();
            throw;
        }
        banco.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao);

    if (QFile::exists(destino) && !QFile::remove(destino))
        throw Falha("cannot replace " + destino.toStdString());
    if (!QFile::rename(temporario, destino))
        throw Falha("cannot write " + destino.toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: fxmkdb schema.sql codigos.sql fxdata_NEW.mdb catalogo.inc\n");
        return 2;
    }
    try {
        construir(args[1], args[2], args[3], args[4]);
    } catch (const std::exception &e) {
        QFile::remove(args[3] + QStringLiteral(".tmp"));
        QFile::remove(args[4] + QStringLiteral(".tmp"));
        std::fprintf(stderr, "fxmkdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
