#pragma once

// What a backup of an earlier version did not keep, derived in the restore's
// transaction from what it holds (the upgrade brings a database of an
// earlier version over through the restore, restore.h).
//
// Each derivation is one statement for each table of the backup, run once, and
// whatever it looks up for each row it finds by an index (the marks of a
// remittance by its number and date, a remittance by its date and number,
// an answer by its title): a year of history, cleaned-up titles and
// requests included, costs its rows, never its rows times the table.

#include "maintenance/restore_acompanhamento.h"

#include <QList>
#include <QString>

namespace fx {
class Conexao;
class Data;
} // namespace fx

namespace fx::restauracao {

class EsquemaBackup;

// After the copies of the plan, what the backup lacks, each step told to
// `acompanhamento` (when given):
// - without the remittances made (TBREMESSA): derivarRemessas;
// - without what they carried (TBREMESSA_ITEM): derivarItens;
// - without the records each item took (TBREMESSA_ITEM.Registros):
//   registrosDosItens; with them, registrosNaoContados;
// - without the remittances a restore took back (TBREMESSA_RETOMADA): none;
// - without the bank's answers (TBTITULO_RESPOSTA): derivarRespostas; with
//   them as a version that did not pair answers kept them:
//   completarRespostas.
// A backup of this version's shape has them all, carried as they are.
void derivarOQueFalta(Conexao &destino, const EsquemaBackup &esquema, Acompanhamento *acompanhamento);

// The remittances made, for a backup without them: one for each file its
// record holds with a remittance and a digest, recorded ('R'; not one the
// previous version gave up, 'D', nor one a restore gave to another file's
// remittance), of the beneficiary the marks of its date and number name,
// numbered by date, number and the order of the record.
void derivarRemessas(Conexao &destino);

// What the remittances carried, for a backup without it, from the marks:
// each title sent (live or cleaned up, numero_registro > 0) an entry 'G'
// under its Cod_Titulo, each alteration or write-off request sent (A or B,
// num_remessa > 0) an item of its kind under its cod_alteracao, with the
// beneficiary, the nosso número's value and the remittance's date and
// number; under the last remittance made (TBREMESSA) of that date and
// number, or 0 when none is known. A request held as not sent (num_remessa
// 0), typed (data_situacao) on or before a remittance made that holds no
// marks any more (undone, or its number given again), is derived as carried
// by the first such remittance of its beneficiary (or of none known) from
// its typing day: its file may be at the bank, so the bank's answer to that
// request pairs with an item held as not sent, as it would have after this
// version's own undo.
void derivarItens(Conexao &destino);

// How many records each remittance wrote for each item, for a backup
// without it: a title's entry and a write-off one; an alteration as its
// remittance's file holds them, where the file its run recorded is there
// and holds records of it, otherwise not known (-1), so that it may have
// taken any number of answers (a bank-branch workstation's file is a test
// text without a header, and a file without the request's records tells
// nothing of what it took). Where a file with a header is there, it also
// decides what its remittance carried of the items the upgrade guessed:
// carried (no longer a guess), or not, and the guess moves to the next
// remittance of its beneficiary left without marks that may have carried
// it, or goes.
void registrosDosItens(Conexao &destino);

// The alterations a backup holds as having taken no record (an earlier
// version's upgrade counted a bank-branch workstation's file, which holds
// none, as telling): an alteration takes at least one, so each is not known
// (-1), then read from its remittance's file as registrosDosItens reads it.
// Nothing else of what the remittances carried changes.
void registrosNaoContados(Conexao &destino);

// The bank's answers, for a backup without them: the answer each title
// holds (live or cleaned up; every code but none), applied at a moment not
// known after every remittance made (Incerta, Ultima_remessa the greatest
// Cod_remessa).
void derivarRespostas(Conexao &destino);

// The bank's answers a version that did not pair them kept, copied: every
// one uncertain, and each title's answer without a row of its code and date
// given one as derivarRespostas does.
void completarRespostas(Conexao &destino);

// An answer of the bank whose stored date was removed (semDatasAdiante).
struct RespostaSemData {
    QString cedente;
    qint64 nossoNumero = 0; // the value
    QString data;           // the date removed, dd/mm/yyyy
    friend bool operator==(const RespostaSemData &, const RespostaSemData &) = default;
};

// The upgrade's: every stored date of an answer of the bank (TBTITULO,
// TBTITULO_EXCLUIDO and TBTITULO_RESPOSTA) later than `ultimoDia` becomes
// none, as a version that kept no date left it, so that the title takes the
// bank's next answer (a date so far ahead is a bad one: the return's
// reading refuses it now). The titles changed are restamped. The answers so
// changed, one for each beneficiary, nosso número and date, in that order.
QList<RespostaSemData> semDatasAdiante(Conexao &destino, const Data &ultimoDia);

} // namespace fx::restauracao
