#pragma once

// The remittance files a run writes, recorded in the database for as long
// as one may need telling apart from a user's files, and their recovery.
//
// A run makes its file under a temporary name and records it (Gravando) in
// a transaction of its own before it writes anything: the file of a run
// killed before its commit is then known for a leftover by that row, and
// only such a file is ever removed as one. The run's transaction makes the
// row Registrada, with the remittance's date and number and the file's
// digest, and the file takes the chosen name after the commit; the row goes
// once the disk confirmed the name. A process killed in between leaves the
// whole file under the temporary name, and the row says that it is a
// remittance the database holds as sent: the next run in its folder, or the
// program's start, gives it its name, never removes it. The undo of a
// remittance makes its row Desfeita: its file, still under its temporary
// name, is removed only while it is what the run wrote, and otherwise kept
// and told of, until it is gone.
//
// A row belongs to the workstation and the database whose run wrote it
// (DonoDasRemessas): a folder at one path is another on each workstation,
// and a copy of the database knows none of the original's runs, so only
// that workstation of that database names, removes, tells of or drops its
// file; every other leaves it alone and says nothing. A row of an earlier
// version has no owner: its file is named where it is seen whole by its
// digest, and never judged gone. A file a live run holds is left to it.
// Nothing here opens a box: the texts for the user come back to the caller.

#include "remittance/recuperacao.h"

#include <QList>
#include <QString>

namespace fx {
class Conexao;
}

namespace fx::remittance {

// The owner of a run's files: this workstation (Estacao::identidade), the
// database's own random text (TBREMESSA_MARCA) and the path of the
// database file as this workstation sees it. A database moved to another
// path takes its rows with it; a copy of it, while the original is still
// where its rows say, does not.
struct DonoDasRemessas {
    QString estacao;
    QString textoBanco;
    QString caminhoBanco;
};

// This workstation of this database. Without `criar`, an empty textoBanco
// while the database has made none (none of its files can be in a folder
// yet); with it, the text made when missing or emptied, in a transaction of
// its own (outside any other). fx::Erro on failure, and when the
// workstation's identity cannot be had.
DonoDasRemessas donoDestaEstacao(Conexao &conexao, bool criar);

// One row: a file of a run under its temporary name.
struct RemessaGravada {
    QString pasta;      // the folder, as the run had it
    QString temporario; // the temporary file's name in it
    QString nome;       // the name chosen in the save dialog
    QString data;       // the remittance's date "dd/mm/yyyy" (empty while Gravando)
    qint64 numero = 0;  // and its number of the day
    QString resumo;     // the file's digest (resumoArquivoRemessa); empty while Gravando, and in earlier versions' rows
    EstadoGravado estado = EstadoGravado::Registrada;
    DonoDasRemessas dono; // empty in earlier versions' rows
    bool semDono() const { return dono.estacao.isEmpty(); }
};

// The run's file, just made and not yet written (Gravando, with the date,
// number and digest still empty), committed in a transaction of its own,
// outside any other; fx::Erro on failure.
void anunciarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada);
// The run failed before its commit and its file is gone: its row goes, in
// a transaction of its own. Never fails: a row left behind is dropped by
// the next recovery, which finds no file under its name.
void largarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada) noexcept;
// The run's file carries the remittance `gravada.data`/`numero` with digest
// `gravada.resumo`: its row becomes Registrada, inside the run's
// transaction; fx::Erro on failure.
void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada);
// The file has its name, confirmed by the disk: its row goes, in a
// transaction of its own. Never fails: a row left behind is dropped by the
// next recovery, which finds the file under its name.
void esquecerRemessaGravada(Conexao &conexao, const RemessaGravada &gravada) noexcept;
// The remittance was undone: the row of its file becomes Desfeita, inside
// the undo's transaction, so that its file is never named afterwards.
void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero);

// The rows this workstation of this database judges: its own (those of the
// database moved here among them) and those of earlier versions, of one
// folder (the same folder under any spelling of its path) or, with an empty
// one, of every folder. Database failures raise fx::Erro.
QList<RemessaGravada> remessasGravadas(Conexao &conexao, const QString &pasta = QString());

// What the undo can still do for a remittance, for what the user is told of
// its file.
enum class SituacaoDaRemessa {
    Desconhecida, // not looked up (the database failed)
    Desfazivel,   // the undo lists items of it
    Limpa,        // the undo lists nothing, and titles of it were cleaned up
    SemItens,     // the undo lists nothing (the bank has taken its titles)
};

// What recovering one recorded file came to.
struct Recuperacao {
    RemessaGravada gravada;
    Nomeacao nomeacao;
};

// The files' side of the recovery of the rows given, without the database,
// so that it may run on a thread of its own (recuperarArquivoGravado).
QList<Recuperacao> nomearRemessasGravadas(const QList<RemessaGravada> &gravadas);

// Drops, in one transaction, the rows whose files have their names, are
// gone or were removed (a failure there is let go: the next recovery drops
// them), and gives what the user is to be told, one sentence a line; empty
// when there is nothing to tell. A row that changed while its file was
// looked at (its remittance undone, or another recovery done meanwhile) is
// neither dropped nor told of. Outside any transaction.
QString concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes);

// What the recovery a run makes in its folder came to.
struct RecuperacaoDaPasta {
    QString texto; // for the user, as concluirRecuperacao gives it
    // The recorded files that took their names in it: the run must not
    // write over one of them.
    QList<RemessaGravada> nomeadas;
};

// The recovery a run makes in its folder before its transaction: the
// folder's rows (remessasGravadas) recovered, then concluirRecuperacao.
// Database failures raise fx::Erro.
RecuperacaoDaPasta recuperarRemessasDaPasta(Conexao &conexao, const QString &pasta);

} // namespace fx::remittance
