#pragma once

// Reading the rows of a long list straight from SQLite on the connection's
// own handle, without building a record set: the title lists show up to a
// hundred thousand rows, and each row goes to the screen once. Values are
// bound as everywhere; a failure raises fx::Erro like the database layer.

#include <QString>
#include <QVariantList>

#include <functional>

struct sqlite3_stmt;

namespace fx {
class Conexao;
}

namespace fx::titles::leitura {

// The current row of a reading; columns by position, as the statement names them.
class Linha {
public:
    explicit Linha(sqlite3_stmt *comando) : m_comando(comando) {}
    bool nula(int coluna) const;
    QString texto(int coluna) const; // NULL gives ''
    double real(int coluna) const;   // NULL gives 0
    qint64 inteiro(int coluna) const;

private:
    sqlite3_stmt *m_comando;
};

// Runs the query and calls porLinha for each row, in order; the row count.
qint64 lerLinhas(Conexao &conexao, const QString &sql, const QVariantList &valores,
                 const std::function<void(const Linha &)> &porLinha);

} // namespace fx::titles::leitura
