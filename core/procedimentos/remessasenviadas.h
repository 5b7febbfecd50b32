#pragma once

// A remittance the database holds as sent: the marks its run left with its
// date ("dd/mm/yyyy") and its number of the day are there, on a title
// (data_registro, numero_registro), on a request or on the log row of a
// title sent (data_remessa, num_remessa), among the titles and requests
// cleaned up as well. An undo takes those marks away, and a restore of a
// backup made before the remittance brings back a database without them:
// the remittance's file is then no remittance of this database, and is
// never to be transmitted.
//
// A remittance's number of the day may be given twice: a restore of a
// backup made earlier that day brings back the day's counter, and the next
// run takes the number again, for other titles. So a remittance file is
// known by what it carries, never by its date and number alone: it is the
// remittance's whose run recorded the file's digest (TBREMESSA).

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

// The condition, in SQL, that holds while the database holds as sent the
// remittance that a file of digest `resumo` carries: the remittance of date
// `data` and number `numero` is held as sent, and its run recorded that
// digest. The three are expressions of the statement, as above; an empty
// digest is none.
QString condicaoArquivoDeRemessaEnviada(const QString &data, const QString &numero, const QString &resumo);

// Every remittance the database holds as sent, by its date and number, read
// at once (one look over each table, whatever the number of remittances
// asked about). fx::Erro on a database failure.
using ChaveRemessaEnviada = std::pair<QString, qint64>;
QSet<ChaveRemessaEnviada> remessasEnviadas(Conexao &conexao);

// A remittance file, by the remittance it carries: its date, number and
// digest.
struct ArquivoDeRemessa {
    QString data;
    qint64 numero = 0;
    QString resumo;
    friend bool operator==(const ArquivoDeRemessa &, const ArquivoDeRemessa &) = default;
};
size_t qHash(const ArquivoDeRemessa &arquivo, size_t semente = 0) noexcept;

// The files of every remittance the database holds as sent, as their runs
// recorded them (TBREMESSA), read at once. fx::Erro on a database failure.
QSet<ArquivoDeRemessa> arquivosDeRemessasEnviadas(Conexao &conexao);

} // namespace fx
