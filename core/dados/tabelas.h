#pragma once

// Whether a database holds the tables the program works on.

#include <QString>
#include <QStringList>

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

} // namespace fx
