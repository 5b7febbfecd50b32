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
// run counts past the remittances the restore took back, but not past one
// undone before the restore, nor past one taken back in a database made
// before runs counted so: it takes such a number again, for other titles.
// So a remittance file is known by what it carries, never by its date and
// number alone: it is the remittance's whose run recorded the file's digest
// (TBREMESSA). Of the runs that recorded one date and number, the marks of
// that date and number are the last one's (its Cod_remessa the greatest): a
// number is given again only once the marks of the run that had it are
// gone.

#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <utility>

namespace fx {

class Conexao;

// A table that keeps a remittance's marks: the titles sent and the requests,
// live and cleaned up, each with the beneficiary's Cod_cedente and its date
// and number columns.
struct TabelaDasMarcas {
    const char *tabela;
    const char *data;
    const char *numero;
    bool limpeza; // the cleaned-up twin of a live table
};
// The four of them: titles, requests, cleaned-up titles, cleaned-up requests.
const std::array<TabelaDasMarcas, 4> &tabelasDasMarcas();

// The condition, in SQL, that holds while the database holds as sent the
// remittance whose date and number are the expressions `data` and `numero`
// of the statement it goes into (its columns, never a value from outside:
// values are bound by the caller through its own expressions).
QString condicaoRemessaEnviada(const QString &data, const QString &numero);

// The expression, in SQL, of the digest the last run of date `data` and
// number `numero` recorded of its file (NULL when none did); expressions of
// the statement, as above.
QString resumoDaRemessa(const QString &data, const QString &numero);

// The condition, in SQL, that holds while the database holds as sent the
// remittance that a file of digest `resumo` carries: the remittance of date
// `data` and number `numero` is held as sent, and the last run of that date
// and number recorded that digest. The three are expressions of the
// statement, as above; an empty digest is none.
QString condicaoArquivoDeRemessaEnviada(const QString &data, const QString &numero, const QString &resumo);

// Every remittance the database holds as sent, by its date and number, read
// at once (one look over each table, whatever the number of remittances
// asked about). fx::Erro on a database failure.
using ChaveRemessaEnviada = std::pair<QString, qint64>;
QSet<ChaveRemessaEnviada> remessasEnviadas(Conexao &conexao);

// What the marks of the remittance of date ?1 and number ?2 hold as sent, as
// a statement's rows: Tipo ('G' a title, live or cleaned up, under its
// Cod_Titulo; 'A' or 'B' a request under its cod_alteracao), the key, the
// beneficiary and the value of the nosso número; the titles first, each
// table found by the index of its marks. `esquema`: the schema the tables are read from, empty
// for the one the connection finds first.
QString sqlItensDasMarcas(const QString &esquema = QString());

// The condition, in SQL, that holds while the marks of the item `i` (a
// TBREMESSA_ITEM row under that name in the statement) are its remittance's:
// the title registered by it, or the request sent in it, live or cleaned
// up; each mark found by its row's key.
QString condicaoItemEnviado(const QString &i);

// What a remittance carried of a title: its kind, as TBREMESSA_ITEM's Tipo
// ('G' the title's entry, 'A' an alteration request, 'B' a write-off
// request), and the value of the title's nosso número.
using ItemEnviado = std::pair<char, qint64>;

// The remittances of the beneficiary `codCedente` of the date `data` held as
// sent, by each title and request they carried (live or cleaned up; a title
// sent also by the log row of its entry): the numbers of the remittances
// that carried it. fx::Erro on a database failure.
QHash<ItemEnviado, QSet<qint64>> nossosNumerosEnviados(Conexao &conexao, const QString &codCedente, const QString &data);

} // namespace fx
