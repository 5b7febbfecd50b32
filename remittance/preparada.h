#pragma once

// A statement prepared once per remittance run on the connection's own
// handle and run for every item: a run of 100 000 titles reads and marks
// each of them, and preparing the statements anew for each would take most
// of its time. Values are bound, never written into the SQL; a failure of
// the database raises fx::Erro.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

namespace fx {
class Conexao;
}

namespace fx::remittance {

class Preparada {
public:
    Preparada(Conexao &conexao, const char *sql);
    ~Preparada();
    Preparada(const Preparada &) = delete;
    Preparada &operator=(const Preparada &) = delete;

    // Resets the statement and binds the values (whole numbers, texts,
    // doubles or null), in order.
    void vincular(std::initializer_list<QVariant> valores);
    // The next row; false past the last one.
    bool proxima();
    // Runs a write to its end; the count of rows it changed.
    qint64 executar(std::initializer_list<QVariant> valores);

    QString texto(const char *coluna) const;  // NULL gives ''
    qint64 inteiro(const char *coluna) const; // NULL gives 0
    double real(const char *coluna) const;    // NULL gives 0
    bool nulo(const char *coluna) const;
    // Lets go of the row read (before the commit).
    void encerrar();

private:
    int indice(const char *coluna) const;
    [[noreturn]] void falhar(int rc) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
    QHash<QByteArray, int> m_indices;
    // The callers name columns by literals: each literal is looked up once.
    mutable QHash<const char *, int> m_porLiteral;
};

} // namespace fx::remittance
