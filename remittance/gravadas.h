#pragma once

// The remittance files recorded before they had their names, and their
// recovery.
//
// A run writes its file under a temporary name and commits what the file
// carries before the file takes the chosen name (arquivoremessa.h). In the
// same transaction it records the temporary name (TBREMESSA_GRAVADA), and it
// deletes that row once the file has its name and the disk confirmed it. A
// process killed in between leaves the whole file under the temporary name,
// and the row says that this file is a remittance the database holds as
// sent: it is given its name, never removed as a leftover. A temporary file
// with no row was left by a run that never committed, and goes.
//
// The recovery runs at the start of every run, in the run's folder, before
// the run's transaction, and at the program's start over every row, whatever
// its folder. Each row carries the mark of the workstation and database
// whose run wrote it: a folder at one path is another on each workstation
// (a local folder beside the program), and a copy of the database knows
// none of the original's runs, so only the workstation of the database
// that wrote a row judges, names, tells or drops it; every other one leaves
// it alone and says nothing of it. Rows of earlier versions carry no mark
// and are judged by every one. A file a live run holds is left to it. Where another file has
// the chosen name the recorded one stays under its temporary name, with its
// row, and the user is told where it is (again at each recovery, until it is
// moved or the remittance is undone). A recorded file that is gone, or whose
// chosen name holds another file, is told of once, its row dropped, so that
// the user may undo the remittance and generate it again. Nothing here opens a box: the texts
// for the user come back to the caller.

#include "remittance/recuperacao.h"

#include <QList>
#include <QString>

namespace fx {
class Conexao;
}

namespace fx::remittance {

// One row: the file of a recorded remittance under its temporary name.
struct RemessaGravada {
    QString pasta;      // the folder, as the run had it
    QString temporario; // the temporary file's name in it
    QString nome;       // the name chosen in the save dialog
    QString data;       // the remittance's date "dd/mm/yyyy"
    qint64 numero = 0;  // and its number of the day
    QString resumo;     // the file's digest (resumoArquivoRemessa); empty in earlier versions' rows
    QString marca;      // the mark of the workstation and database that wrote it; empty in earlier versions' rows
};

// The mark this workstation of this database puts into the names of its
// remittance files' temporary files (arquivoremessa.h) and into its rows,
// ten hexadecimal digits: made from a random text kept in the database
// (TBREMESSA_MARCA), from the database file's path and from the computer's
// name (Estacao::nomeComputador; a name that cannot be had counts as an
// empty one), so that neither another database, nor a copy of this one kept
// elsewhere or on another computer, nor another workstation sharing it has
// it. Without `criar`, empty while the database has made no text (none of
// its files can be in a folder yet); with it, made when missing or emptied,
// in a transaction of its own (outside any other). fx::Erro on failure.
QByteArray marcaDasRemessas(Conexao &conexao, bool criar);

// Adds the row, inside the run's transaction; fx::Erro on failure.
void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada);
// The file has its name, confirmed by the disk: its row goes, in a
// transaction of its own. Never fails: a row left behind is dropped by the
// next recovery, which finds the file under its name.
void esquecerRemessaGravada(Conexao &conexao, const RemessaGravada &gravada) noexcept;
// The remittance was undone: the row of its file goes too, inside the
// undo's transaction, so that its file is never named afterwards (the next
// run in its folder removes it as a leftover).
void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero);

// The rows of this workstation of this database (marcaDasRemessas) and
// those of earlier versions, of one folder or (an empty one) of every
// folder.
QList<RemessaGravada> remessasGravadas(Conexao &conexao, const QString &pasta = QString());

// What recovering one recorded file came to.
struct Recuperacao {
    RemessaGravada gravada;
    Nomeacao nomeacao;
};

// The files' side of the recovery of the rows given, without the database,
// so that it may run on a thread of its own: each file is named as
// nomearArquivoGravado does.
QList<Recuperacao> nomearRemessasGravadas(const QList<RemessaGravada> &gravadas);

// Drops, in one transaction, the rows of the files that have their names or
// are gone (a failure there is let go: the next recovery drops them), and
// gives what the user is to be told, one sentence a line; empty when there
// is nothing to tell. A file whose row went while it was looked at (its
// remittance undone meanwhile) is not told of. Outside any transaction.
QString concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes);

// What the recovery a run makes in its folder came to.
struct RecuperacaoDaPasta {
    QString texto; // for the user, as concluirRecuperacao gives it
    // The recorded files that took their names in it: the run must not
    // write over one of them.
    QList<RemessaGravada> nomeadas;
};

// The recovery a run makes in its folder before its transaction: the
// leftovers of the writer with this workstation's mark handled (tratarSobras:
// the recorded ones named, the others removed) and the folder's rows whose file was not among them
// looked at; then concluirRecuperacao. Database failures raise fx::Erro.
RecuperacaoDaPasta recuperarRemessasDaPasta(Conexao &conexao, const QString &pasta);

// The sentence that tells the user of one recovery; empty when there is
// nothing to tell (a run holds the file). A file that had
// already taken its name is told of too: its run was stopped before it told
// its user.
QString textoRecuperacao(const Recuperacao &recuperacao);

} // namespace fx::remittance
