#include "core/dados/comando.h"

#include "core/dados/conexao.h"
#include "core/dados/preparado.h"

#include <QMetaType>

#include <limits>

namespace fx {

namespace {

[[noreturn]] void conexaoFechada()
{
    throw Erro(dados::ConexaoFechada, QStringLiteral("A conexão com o banco de dados não está aberta."));
}

constexpr qsizetype TextoCurto = 256;

// Binds one value: NULL only for a null QVariant, never for an empty text;
// integers of every width as 64-bit integers. Dates never go to the database
// as QDate: they are 'dd/mm/yyyy' text made by the program.
int vincularValor(sqlite3_stmt *st, int posicao, const QVariant &v)
{
    // The run's most frequent values first.
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, posicao, *static_cast<const qlonglong *>(v.constData()));
    case QMetaType::Int:
        return sqlite3_bind_int64(st, posicao, *static_cast<const int *>(v.constData()));
    default:
        break;
    }
    if (v.isNull())
        return sqlite3_bind_null(st, posicao);
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString *s = static_cast<const QString *>(v.constData());
        if (s->isEmpty())
            return sqlite3_bind_text(st, posicao, "", 0, SQLITE_STATIC);
        // A short text of plain ASCII (codes, dates, numbers) goes in as the
        // database stores it, without the engine converting it on every use.
        if (s->size() <= TextoCurto) {
            char curto[TextoCurto];
            const auto *u = reinterpret_cast<const char16_t *>(s->constData());
            qsizetype i = 0;
            for (; i < s->size() && u[i] < 0x80; ++i)
                curto[i] = char(u[i]);
            if (i == s->size())
                return sqlite3_bind_text(st, posicao, curto, int(i), SQLITE_TRANSIENT);
        }
        return sqlite3_bind_text16(st, posicao, s->constData(), int(s->size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    case QMetaType::QChar: {
        const QString s(v.toChar());
        return sqlite3_bind_text16(st, posicao, s.utf16(), int(sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, posicao, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray *b = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob64(st, posicao, b->constData(), sqlite3_uint64(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
        return sqlite3_bind_int64(st, posicao, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(st, posicao, v.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            throw Erro(dados::ErroComando, QStringLiteral("Valor numérico fora do limite."));
        return sqlite3_bind_int64(st, posicao, qint64(u));
    }
    default:
        throw Erro(dados::ErroComando,
                   QStringLiteral("Tipo de valor não aceito pelo banco de dados: %1.").arg(QString::fromLatin1(v.typeName())));
    }
}

} // namespace

// --- Linha -----------------------------------------------------------------

int Linha::colunas() const { return m_comando ? sqlite3_column_count(m_comando) : 0; }

QString Linha::nomeColuna(int coluna) const
{
    return QString::fromUtf8(sqlite3_column_name(m_comando, coluna)).remove(QLatin1Char('"'));
}

bool Linha::nula(int coluna) const { return sqlite3_column_type(m_comando, coluna) == SQLITE_NULL; }

QString Linha::texto(int coluna) const
{
    // Read as the file stores it: the engine would convert to UTF-16 into a
    // buffer of its own before the copy.
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_comando, coluna));
    if (!t)
        return QString();
    return QString::fromUtf8(t, sqlite3_column_bytes(m_comando, coluna));
}

QByteArrayView Linha::utf8(int coluna) const
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_comando, coluna));
    if (!t)
        return {};
    return QByteArrayView(t, sqlite3_column_bytes(m_comando, coluna));
}

double Linha::real(int coluna) const { return sqlite3_column_double(m_comando, coluna); }

qint64 Linha::inteiro(int coluna) const { return sqlite3_column_int64(m_comando, coluna); }

QVariant Linha::valor(int coluna) const
{
    switch (sqlite3_column_type(m_comando, coluna)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_comando, coluna)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_comando, coluna));
    case SQLITE_BLOB: {
        const void *b = sqlite3_column_blob(m_comando, coluna);
        return QVariant(QByteArray(static_cast<const char *>(b), sqlite3_column_bytes(m_comando, coluna)));
    }
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(texto(coluna));
    }
}

// --- ComandoSql ---------------------------------------------------------------

ComandoSql::ComandoSql(Conexao &conexao, const QString &sql)
    : m_conexao(conexao)
    , m_preparado(conexao.tomarPreparado(sql))
    , m_linha(m_preparado->comando)
{ }

ComandoSql::~ComandoSql()
{
    if (m_preparado->comando) {
        sqlite3_reset(m_preparado->comando);
        sqlite3_clear_bindings(m_preparado->comando);
    }
    m_preparado->emUso = false;
}

void ComandoSql::vincular(const QVariant *valores, qsizetype quantos)
{
    sqlite3_stmt *st = m_preparado->comando;
    if (!st)
        conexaoFechada();
    sqlite3_reset(st);
    // Every placeholder is bound anew below: nothing of the last values stays.
    const int esperados = sqlite3_bind_parameter_count(st);
    if (esperados != quantos) {
        sqlite3_clear_bindings(st);
        throw Erro(dados::ErroComando, QStringLiteral("O comando espera %1 valores e recebeu %2: %3")
                                           .arg(esperados)
                                           .arg(quantos)
                                           .arg(QString::fromUtf8(sqlite3_sql(st)).trimmed()));
    }
    for (int i = 0; i < esperados; ++i)
        if (const int rc = vincularValor(st, i + 1, valores[i]); rc != SQLITE_OK) {
            sqlite3_clear_bindings(st);
            throw dados::erroDoSqlite(m_conexao.handle(), rc);
        }
}

bool ComandoSql::proxima()
{
    sqlite3_stmt *st = m_preparado->comando;
    if (!st)
        conexaoFechada();
    m_conexao.exigirTransacaoDoMotor();
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const Erro erro = dados::erroDoSqlite(m_conexao.handle(), rc);
    sqlite3_reset(st);
    throw erro;
}

qint64 ComandoSql::executar(const QVariant *valores, qsizetype quantos)
{
    vincular(valores, quantos);
    sqlite3 *db = m_conexao.handle();
    // The statement's own rows: the engine's count of the last INSERT,
    // UPDATE or DELETE leaves out what its triggers changed, but it is left
    // over from an earlier statement when this one changed nothing (or is
    // not such a statement), which the running total tells.
    const qint64 antes = sqlite3_total_changes64(db);
    while (proxima()) { }
    const qint64 depois = sqlite3_total_changes64(db);
    sqlite3_reset(m_preparado->comando);
    return depois == antes ? 0 : sqlite3_changes64(db);
}

void ComandoSql::encerrar()
{
    if (m_preparado->comando)
        sqlite3_reset(m_preparado->comando);
}

int ComandoSql::indice(const char *coluna) const
{
    if (const auto it = m_porLiteral.constFind(coluna); it != m_porLiteral.cend())
        return *it;
    sqlite3_stmt *st = m_preparado->comando;
    if (!st)
        conexaoFechada();
    if (m_indices.isEmpty())
        for (int i = sqlite3_column_count(st) - 1; i >= 0; --i)
            m_indices.insert(QByteArray(sqlite3_column_name(st, i)).toLower(), i);
    const int i = m_indices.value(QByteArray(coluna).toLower(), -1);
    if (i < 0)
        throw Erro(dados::CampoInexistente,
                   QStringLiteral("O campo %1 não existe no resultado da consulta.").arg(QString::fromLatin1(coluna)));
    m_porLiteral.insert(coluna, i);
    return i;
}

} // namespace fx
