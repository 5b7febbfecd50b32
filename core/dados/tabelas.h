#pragma once

// Whether a database holds the tables the program works on.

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

// Every table the program expects in its database: the records, the
// clean-up copies, the remittance files not yet under their names, the code
// tables and the imported tables.
QStringList tabelasEsperadas();

// The expected tables the connection's database lacks, in the order of
// tabelasEsperadas(); empty when every one is there.
QStringList tabelasAusentes(Conexao &conexao);

// What later versions of the program added to its database: tables, and
// columns of tables that earlier versions already had ("TABELA.Coluna"). A
// database that lacks some of these and nothing else was made by an earlier
// version, and the upgrade tool brings its data over.
QStringList tabelasDeVersoesPosteriores();
QStringList colunasDeVersoesPosteriores();

// What the connection's database lacks of what the program works on.
struct Ausencias {
    QStringList tabelas; // the expected tables it lacks, in the order of tabelasEsperadas()
    QStringList colunas; // the later versions' columns its tables lack, as "TABELA.Coluna"
    // A look-up the database failed (a damaged page, a disk that fails a
    // read, a lock held beyond the wait): nothing can be said of what it
    // lacks, and it is no database of an earlier version.
    std::optional<Erro> falha;

    bool nenhuma() const { return tabelas.isEmpty() && colunas.isEmpty() && !falha; }
    // True when it lacks something and all it lacks came with a later
    // version: a database of an earlier version.
    bool deVersaoAnterior() const;
    // What it lacks, named: "Tabelas não encontradas: ..." and the columns.
    QString lista() const;
    // The sentence for the user who opens it: the failure's, when a look-up
    // failed (a damaged database is told as damaged); for a database of an
    // earlier version, that it is one and what brings it over; otherwise
    // lista().
    QString texto() const;
};

// Looks up the expected tables and the later versions' columns; a later
// version's column that is there is also read in its table's first row, so
// that a table whose pages cannot be read is not taken for one of an
// earlier version nor passed as whole. A look-up that fails is kept in
// `falha`, never counted as missing; never raises.
Ausencias ausencias(Conexao &conexao);

} // namespace fx
