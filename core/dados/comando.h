#pragma once

// Statements run many times and rows read as they come.
//
// A ComandoSql is a statement of the connection's cache (one prepared statement
// per SQL text): a run that reads and marks 100 000 titles binds and steps
// the same few statements instead of preparing them anew for each.
//
//   fx::ComandoSql titulo(fx::gCnnBanco, "SELECT Seu_Numero FROM TBTITULO WHERE Cod_Titulo = ?");
//   titulo.vincular({codigo});
//   if (titulo.proxima())
//       numero = titulo.texto("seu_numero");
//   titulo.encerrar();                         // lets go of the row before the commit
//
// Conexao::ler() hands each row of a query to the caller as it is stepped,
// without first copying the whole result, for the long lists:
//
//   gCnnBanco.ler(sql, {cedente}, [&](const fx::Linha &l) { modelo.acrescentar(l.texto(0)); });
//
// Values travel as bound parameters, as everywhere in the database layer;
// every failure raises fx::Erro (core/dados/erros.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>
#include <memory>

struct sqlite3_stmt;

namespace fx {

class Conexao;

namespace dados {
struct Preparado; // a prepared statement of the cache (conexao.cpp)
}

// The current row of a statement; columns by position, as the statement
// names them.
class Linha {
public:
    explicit Linha(sqlite3_stmt *comando)
        : m_comando(comando)
    { }
    int colunas() const;
    QString nomeColuna(int coluna) const; // as the statement names it, without quotes
    bool nula(int coluna) const;
    QString texto(int coluna) const;  // NULL gives ''
    double real(int coluna) const;    // NULL or a non-number gives 0
    qint64 inteiro(int coluna) const; // NULL or a non-number gives 0
    // The text as the database holds it (UTF-8), without a copy: valid until
    // the statement moves on. NULL gives an empty view.
    QByteArrayView utf8(int coluna) const;
    // The value as the database holds it: qint64, double, QString,
    // QByteArray, or a null QVariant for NULL.
    QVariant valor(int coluna) const;

protected:
    sqlite3_stmt *m_comando;
};

// A statement taken from the connection's cache for as long as the object
// lives; the destructor resets it and gives it back. While one object holds
// a statement, another object with the same SQL gets a statement of its own.
class ComandoSql {
public:
    ComandoSql(Conexao &conexao, const QString &sql);
    ComandoSql(Conexao &conexao, const char *sql)
        : ComandoSql(conexao, QString::fromUtf8(sql))
    { }
    ~ComandoSql();
    ComandoSql(const ComandoSql &) = delete;
    ComandoSql &operator=(const ComandoSql &) = delete;

    // Resets the statement and binds the values, in order; there must be as
    // many as the statement has placeholders.
    void vincular(const QVariantList &valores) { vincular(valores.constData(), valores.size()); }
    void vincular(std::initializer_list<QVariant> valores) { vincular(valores.begin(), qsizetype(valores.size())); }
    // The next row; false past the last one.
    bool proxima();
    // Binds, runs a write to its end and resets; the count of the rows the
    // statement itself inserted, changed or deleted (its triggers' left out).
    qint64 executar(const QVariantList &valores = {}) { return executar(valores.constData(), valores.size()); }
    qint64 executar(std::initializer_list<QVariant> valores) { return executar(valores.begin(), qsizetype(valores.size())); }
    // Lets go of the row read (before the commit).
    void encerrar();

    // The current row's columns, by position or by name without regard to
    // case. An unknown name raises CampoInexistente.
    const Linha &linha() const { return m_linha; }
    int indice(const char *coluna) const;
    QString texto(const char *coluna) const { return m_linha.texto(indice(coluna)); }
    qint64 inteiro(const char *coluna) const { return m_linha.inteiro(indice(coluna)); }
    double real(const char *coluna) const { return m_linha.real(indice(coluna)); }
    bool nulo(const char *coluna) const { return m_linha.nula(indice(coluna)); }
    QVariant valor(const char *coluna) const { return m_linha.valor(indice(coluna)); }

private:
    // The values bound where they stand: a run that binds every row of a
    // long list builds no list for them.
    void vincular(const QVariant *valores, qsizetype quantos);
    qint64 executar(const QVariant *valores, qsizetype quantos);

    Conexao &m_conexao;
    std::shared_ptr<dados::Preparado> m_preparado;
    Linha m_linha;
    mutable QHash<QByteArray, int> m_indices; // lower-cased column name -> first column of that name
    // The callers name columns by literals: each literal is looked up once.
    mutable QHash<const char *, int> m_porLiteral;
};

} // namespace fx
