#pragma once

// Whether a database holds the tables, columns and indexes the program works
// on: the schema of core/schema/schema.sql, with the cleaned-up copies the
// build derives from it, as the build compiled its catalogue in
// (core/schema/catalogo.h). Nothing here is listed by hand but what the
// first version's database had.

#include "core/erro.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace fx {

class Conexao;

// True when the connection's database has a table (or view) of that name,
// compared without regard to case; false when it has none or the
// connection is not open. Never fails. By default it asks the backup being
// restored (gCnnBackup); the login's start-up check passes gCnnBanco.
bool BprExisteTabela(const QString &nomeTabela);
bool BprExisteTabela(const QString &nomeTabela, Conexao &conexao);

// Every table of the schema the program works on, in the schema's order: the
// records, the clean-up copies, the remittance files not yet under their
// names, the remittances and the bank's answers, the code tables and the
// imported tables.
QStringList tabelasEsperadas();

// True when the first version's database already had that table (and, with
// a column, that column of it): every version has had it since. What else
// the schema holds, every column and table added to it since, came with a
// later version. Names compare without regard to case.
bool daPrimeiraVersao(const QString &tabela, const QString &coluna = QString());

// What the connection's database lacks of the schema the program works on.
struct Ausencias {
    QStringList tabelas; // the schema's tables it lacks, in the schema's order
    QStringList colunas; // the columns its tables lack, as "TABELA.Coluna", in the schema's order
    // The schema's indexes it lacks, or has in another form (other columns,
    // order, collation or uniqueness), by name; not those of a table it lacks.
    QStringList indices;
    // A look-up the database failed (a damaged page, a disk that fails a
    // read, a lock held beyond the wait): nothing can be said of what it
    // lacks, and it is no database of an earlier version.
    std::optional<Erro> falha;

    bool nenhuma() const { return tabelas.isEmpty() && colunas.isEmpty() && indices.isEmpty() && !falha; }
    // True when it lacks something and all it lacks came with a later
    // version (tables and columns the first version did not have, and
    // indexes): a database of an earlier version, which the upgrade tool
    // brings over. One that lacks what every version had is damaged or no
    // database of this program.
    bool deVersaoAnterior() const;
    // What it lacks, named: "Tabelas não encontradas: ...", the columns and
    // the indexes.
    QString lista() const;
    // The sentence for the user who opens it at the login (the database
    // fxconfig.INI names): the failure's, when a look-up failed (a damaged
    // database is told as damaged); for a database of an earlier version,
    // first what to do (close the program on every workstation and run
    // fxupgrade, which brings it over), then that it is of an earlier
    // version, and in a paragraph of its own what it lacks; otherwise that
    // it is damaged or not this program's, and lista().
    QString texto() const;
};

// Compares the connection's database with the schema: its catalogue (two
// queries), then the first row of each table of the schema it has, with
// the schema's columns it has, so that a table whose pages cannot be read
// is not taken for one of an earlier version nor passed as whole. A look-up
// that fails is kept in `falha`, never counted as missing; never raises.
Ausencias ausencias(Conexao &conexao);

} // namespace fx
