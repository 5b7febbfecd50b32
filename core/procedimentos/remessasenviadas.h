#pragma once

// A remittance the database holds as sent: the marks its run left with its
// date ("dd/mm/yyyy") and its number of the day are there, on a title
// (data_registro, numero_registro), on a request or on the log row of a
// title sent (data_remessa, num_remessa), among the titles and requests
// cleaned up as well. An undo takes those marks away, and a restore of a
// backup made before the remittance brings back a database without them:
// the remittance's file is then no remittance of this database, and is
// never to be transmitted. A remittance's number of the day is never given
// twice, so the marks of another remittance are never taken for its own.

#include <QSet>
#include <QString>

#include <utility>

namespace fx {

class Conexao;

// The condition, in SQL, that holds while the database holds as sent the
// remittance whose date and number are the expressions `data` and `numero`
// of the statement it goes into (its columns, never a value from outside:
// values are bound by the caller through its own expressions).
QString condicaoRemessaEnviada(const QString &data, const QString &numero);

// Every remittance the database holds as sent, by its date and number, read
// at once (one look over each table, whatever the number of remittances
// asked about). fx::Erro on a database failure.
using ChaveRemessaEnviada = std::pair<QString, qint64>;
QSet<ChaveRemessaEnviada> remessasEnviadas(Conexao &conexao);

} // namespace fx
