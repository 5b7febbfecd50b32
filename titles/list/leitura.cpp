/*
 * Runs one query on the connection's own SQLite handle and streams its rows to a callback. Each
 * value is bound by its variant type, then the statement is stepped and every row is handed to
 * porLinha through a Linha. That Linha reads the statement's current row in place, so it is valid
 * only during the call. Any SQLite failure raises fx::Erro, and the statement is finalized on
 * every exit.
 */
#include "titles/list/leitura.h"

#include "core/dados/conexao.h"
#include "core/erro.h"

#include <sqlite3.h>

#include <memory>

namespace fx::titles::leitura {
namespace {

[[noreturn]] void falharLeitura(sqlite3 *db, int rc)
{
    throw dados::erroDoSqlite(db, rc);
}

} // namespace

bool Linha::nula(int coluna) const
{
    return sqlite3_column_type(m_comando, coluna) == SQLITE_NULL;
}

QString Linha::texto(int coluna) const
{
    const void *t = sqlite3_column_text16(m_comando, coluna);
    if (!t)
        return QString();
    // The byte count is read after the text call and halved into QChars, so "abc" gives 6 bytes
    // and 3 characters.
    return QString(static_cast<const QChar *>(t), sqlite3_column_bytes16(m_comando, coluna) / 2);
}

double Linha::real(int coluna) const
{
    return sqlite3_column_double(m_comando, coluna);
}

qint64 Linha::inteiro(int coluna) const
{
    return sqlite3_column_int64(m_comando, coluna);
}

qint64 lerLinhas(Conexao &conexao, const QString &sql, const QVariantList &valores,
                 const std::function<void(const Linha &)> &porLinha)
{
    sqlite3 *db = conexao.handle();
    if (!db)
        throw Erro(dados::ConexaoFechada, QStringLiteral("A conexão com o banco de dados não está aberta."));
    sqlite3_stmt *bruto = nullptr;
    if (const int rc = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &bruto, nullptr); rc != SQLITE_OK)
        falharLeitura(db, rc);
    // Also finalizes when a bind, a step or porLinha throws.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> comando(bruto, &sqlite3_finalize);
    // SQLite parameters count from 1, so valores[0] binds to the first "?".
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant &v = valores.at(i);
        int rc;
        if (v.isNull())
            rc = sqlite3_bind_null(bruto, i + 1);
        else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            rc = sqlite3_bind_int64(bruto, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(bruto, i + 1, v.toDouble());
        else {
            const QString t = v.toString();
            // SQLITE_TRANSIENT makes SQLite copy the text, since t ends with this block.
            rc = sqlite3_bind_text16(bruto, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            falharLeitura(db, rc);
    }
    // One Linha serves every row, and it shows whichever row the last step left current.
    const Linha linha(bruto);
    qint64 n = 0;
    for (;;) {
        const int rc = sqlite3_step(bruto);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            falharLeitura(db, rc);
        porLinha(linha);
        ++n;
    }
    return n;
}

} // namespace fx::titles::leitura
