/*
 * Wraps one SQLite statement prepared on a connection's handle. The constructor prepares the SQL
 * and maps each result column's lowercased name to its index. vincular resets the statement and
 * binds values by position, proxima steps one row, and the readers take columns of the current row
 * by name. executar binds, steps to the end and reports the rows changed. Every SQLite error
 * passes through falhar, which throws.
 */
#include "remittance/preparada.h"

#include "core/dados/conexao.h"
#include "core/erro.h"

#include <sqlite3.h>

namespace fx::remittance {

Preparada::Preparada(Conexao &conexao, const char *sql) : m_db(conexao.handle())
{
    if (!m_db)
        throw Erro(dados::ConexaoFechada, QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (const int rc = sqlite3_prepare_v2(m_db, sql, -1, &m_st, nullptr); rc != SQLITE_OK)
        falhar(rc);
    // Lowercasing lets indice ignore case; with two columns of one name, the later index wins,
    // since QHash::insert replaces.
    for (int i = 0; i < sqlite3_column_count(m_st); ++i)
        m_indices.insert(QByteArray(sqlite3_column_name(m_st, i)).toLower(), i);
}

Preparada::~Preparada()
{
    sqlite3_finalize(m_st);
}

void Preparada::falhar(int rc) const
{
    throw dados::erroDoSqlite(m_db, rc);
}

void Preparada::vincular(std::initializer_list<QVariant> valores)
{
    // Resetting before binding lets a statement already stepped run again; clearing makes
    // parameters past the given values null.
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    // SQLite numbers parameters from 1.
    int i = 1;
    for (const QVariant &v : valores) {
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_st, i);
        } else if (v.typeId() == QMetaType::QString) {
            const QByteArray b = v.toString().toUtf8();
            // SQLITE_TRANSIENT has SQLite copy the bytes, because b dies at the end of this
            // branch.
            rc = sqlite3_bind_text(m_st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(m_st, i, v.toDouble());
        } else {
            // Any other type, such as bool or int, binds as an integer when QVariant converts it:
            // true binds 1.
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            if (!ok)
                throw Erro(dados::ErroComando, QStringLiteral("Valor não aceito pelo banco de dados."));
            rc = sqlite3_bind_int64(m_st, i, n);
        }
        if (rc != SQLITE_OK)
            falhar(rc);
        ++i;
    }
}

bool Preparada::proxima()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    falhar(rc);
}

qint64 Preparada::executar(std::initializer_list<QVariant> valores)
{
    vincular(valores);
    while (proxima()) {
    }
    // Read before the reset, from the last write completed on this connection.
    const qint64 alterados = sqlite3_changes64(m_db);
    sqlite3_reset(m_st);
    return alterados;
}

void Preparada::encerrar()
{
    sqlite3_reset(m_st);
}

int Preparada::indice(const char *coluna) const
{
    // Keyed by pointer: the same literal hits the cache, while equal text at another address goes
    // to the name lookup.
    if (const auto it = m_porLiteral.constFind(coluna); it != m_porLiteral.cend())
        return *it;
    const int i = m_indices.value(QByteArray(coluna).toLower(), -1);
    if (i < 0)
        throw Erro(dados::CampoInexistente,
                   QStringLiteral("O campo %1 não existe no resultado da consulta.").arg(QString::fromLatin1(coluna)));
    m_porLiteral.insert(coluna, i);
    return i;
}

QString Preparada::texto(const char *coluna) const
{
    const int i = indice(coluna);
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_st, i)) : QString();
}

qint64 Preparada::inteiro(const char *coluna) const
{
    return sqlite3_column_int64(m_st, indice(coluna));
}

double Preparada::real(const char *coluna) const
{
    return sqlite3_column_double(m_st, indice(coluna));
}

bool Preparada::nulo(const char *coluna) const
{
    return sqlite3_column_type(m_st, indice(coluna)) == SQLITE_NULL;
}

} // namespace fx::remittance
