#pragma once

// The remittance files a run writes, recorded in the database for as long
// as one may need telling apart from a user's files; the recovery's rule is
// recuperacao.h's.
//
// A run makes its file under a temporary name and records it (Gravando) in
// a transaction of its own before it writes anything: the file of a run
// killed before its commit is then known for a leftover by that row, and
// only such a file is ever removed as one. The run's transaction makes the
// row Registrada, with the remittance's date and number and the file's
// digest, only while the row is as the run wrote it and its file still
// under its temporary name; the file takes the chosen name after the
// commit, and the run takes the row once the disk confirmed the name: only
// then does it tell its user that the file is ready. A process killed in
// between leaves the whole file under the temporary name, and the row says
// that it is a remittance the database holds as sent: the next run in its
// folder, or the program's start, gives it its name, never removes it, and
// tells it ready once it took the row. The undo of a remittance makes its
// row Desfeita, and a restore of a backup that does not hold the remittance
// as sent makes it so too: its file, still under its temporary name, is
// removed only while it is what the run wrote, and otherwise kept and told
// of, until it is gone.
//
// A file is removed only after its row was taken in a transaction that
// found it as it was read, and no other row records that temporary name
// (concluirRecuperacao): a run whose row was taken cannot commit, and a row
// written by hand beside a remittance's never takes that file away. A file
// is told ready only by whoever takes its row, while the database holds as
// sent the remittance the file carries, by the digest its run recorded
// (TBREMESSA), never by its date and number alone: one user, once.
//
// A row records the folder its run wrote into, by the id that folder keeps
// of itself and the folder's inode number (recuperacao.h pastaDaExecucao),
// and the database whose run wrote it (BancoDasRemessas), as plain columns;
// and what the recoveries did with it: how many told it (Avisos) and the
// mark of the take that took it for the removal of its file
// (Marca_remocao).
// Nothing here opens a box, nor looks at a file but through recuperacao.h.

#include "remittance/recuperacao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fx {
class Conexao;
}

namespace fx::remittance {

// The database as its rows record it: its own random text
// (TBREMESSA_MARCA) and the path of its file as this workstation sees it.
// A database moved to another path, or a copy of it, keeps the text, never
// the path.
struct BancoDasRemessas {
    QString texto;
    QString caminho;
};

// This database. Without `criar`, an empty text while the database has made
// none (none of its files can be in a folder yet); with it, the text made
// when missing or emptied, in a transaction of its own (outside any other).
// fx::Erro on failure.
BancoDasRemessas bancoDasRemessas(Conexao &conexao, bool criar);

// The run's file, just made and not yet written (Gravando, with the date,
// number and digest still empty), recorded with its folder and this
// database, committed in a transaction of its own, outside any other;
// fx::Erro on failure.
void anunciarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada);
// The run failed before its commit: its row goes, as the run wrote it, in
// a transaction of its own, before its file does. Whether the file may go
// now: not when a recovery took the row meanwhile (that recovery removes
// the file). A row that could not go is left behind, and names no file once
// the file is gone. Never fails.
bool largarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada) noexcept;
// The run's file carries the remittance `gravada.data`/`numero` of the
// beneficiary `codCedente`, with digest `gravada.resumo`: its row becomes
// Registrada, every other row of that date and number (an earlier run's,
// whose number a restore gave again) Desfeita and another file's
// (Outro_arquivo), and the remittance made is recorded under the key
// `codRemessa` with that digest and where the file was written (TBREMESSA:
// the row's folder, chosen name and folder id), inside the run's
// transaction; fx::Erro on failure, and when the row is no longer as the run
// wrote it (a recovery took the file for a leftover: the run must not
// commit).
void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada, const QString &codCedente, qint64 codRemessa);

// What came of the run's take of its row once its file has its name,
// confirmed by the disk.
enum class Esquecimento {
    Esquecida,      // the row went, its remittance held as sent: the run tells its user the file is ready
    TomadaPorOutra, // no row: another recovery named the file and told its own user
    NaoEnviada,     // the row is there, but its remittance is no longer held as sent (undone meanwhile)
    Falhou,         // the database could not take it (another program holding it past the wait, or a failure)
};
// Whether a row of the file's folder and temporary name is there, as
// `gravada` holds it or changed; false when it is gone (taken by a
// recovery). fx::Erro on a database failure.
bool gravadaPresente(Conexao &conexao, const RemessaGravada &gravada);

// The remittance was undone: the row of its file (the file whose digest its
// run recorded; a row of an earlier version by its date and number) becomes
// Desfeita, inside the undo's transaction, so that its file is never named
// afterwards. A row of another run that was given the same date and number
// is left as it is.
void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero);

// Every row, whoever wrote it, the ones told least lately first (a row told
// at a recovery goes after the others, so that a bounded box tells each in
// turn): the recovery judges each by what it sees (recuperacao.h), and each
// row R and D knows whether the database holds as sent the remittance its
// file carries, or only another of its date and number, and, of a remittance
// held as sent, which remittances a restore took back carried titles or
// requests of it (RemessaGravada::retomadas). Each row is looked up on its
// own, by the indexes of the marks, of the remittances made and of what they
// carried: the cost is the rows', not the history's.
// Database failures raise fx::Erro.
QList<RemessaGravada> remessasGravadas(Conexao &conexao);
// The rows whose folder is written as `pasta` is (as given, or as the
// system resolves it), with or without a trailing slash: the rows a run
// into that folder recovers. Other spellings of the folder wait for the
// program's start, which reads every row.
QList<RemessaGravada> remessasGravadasDaPasta(Conexao &conexao, const QString &pasta);

// Why a take of the rows failed as a whole, when it did.
struct FalhaDaTomada {
    // The database could not take anything: nothing was done, and nothing
    // is to be told; `ocupado` when another program held it past the wait
    // (worth trying again a while later), `discoCheio` when its disk is full,
    // `somenteLeitura` when it may not be written (a folder or a share that
    // takes no writes). Also when each row's take failed on its own: the
    // transaction stayed, and took nothing.
    bool falhou = false;
    bool ocupado = false;
    bool discoCheio = false;
    bool somenteLeitura = false;
    // The failure, in a sentence for the user.
    QString causa;
};

// What a recovery took, in one transaction, each outcome on its own.
struct ConclusaoDaRecuperacao : FalhaDaTomada {
    // The outcomes the user is told: the rows as they were read, dropped
    // where the outcome settles them. The rows of the files told ready
    // (recuperacao.h pronta) are left as they were read until the user is
    // about to be told (tomarProntas), so that a program that ends before
    // leaves them to the next recovery.
    QList<Recuperacao> contadas;
    // Outcomes to tell that were not (the look left them untold, or past
    // the bound of rows one recovery takes): left as they are, for the next
    // recovery.
    int mais = 0;
    // The removals whose rows were taken (marked, recuperacao.h): their
    // files go now (recuperacao.h removerArquivoTomado), then their rows
    // (concluirRemocoes).
    QList<Recuperacao> tomadas;
    // Why rows were left as they were, for the log: a row whose take failed
    // (the others were taken), or the whole take's failure.
    QStringList falhas;
};

// Takes, in one transaction, the rows of the outcomes given, each in a
// part of its own that fails alone: each only as it was read (a row that
// changed while its file was looked at is a remittance undone meanwhile, or
// one another recovery took care of, which tells its own user). Drops the
// rows whose outcome settles them (recuperacao.h resolvida) and tells those
// with a text (recuperacao.h contada); counts one telling more in the rows
// told at every recovery, which come after the others next time; marks the
// rows of a proposed removal only while no other row records the same
// temporary name, in any case, and while the database does not hold as
// sent a remittance of the row's date and number; leaves the files told ready for
// tomarProntas. At most a bounded number of rows is taken at once: the rest
// waits for the next recovery. On a database failure of the whole take
// nothing is taken, and nothing is told (falhou); so too when the take of
// every row that had something to write failed on its own (a database that
// may not be written). Outside any transaction.
ConclusaoDaRecuperacao concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes);

// What the take of the files told ready came to.
struct ProntasTomadas : FalhaDaTomada {
    // The outcomes the user is now told, in their order: the others as they
    // were given, and the files told ready whose rows were taken: ready, or,
    // when the remittance was found no longer held as sent
    // (Recuperacao::mudouNaTomada), not to be transmitted.
    QList<Recuperacao> contadas;
    QStringList falhas;
    // What came of the run's take of its own row, when one was given.
    Esquecimento esquecimento = Esquecimento::Falhou;
};
// Takes the rows of the files told ready among `contadas` (recuperacao.h
// pronta), each on its own, in one transaction, right before the user is
// told: only as they were read, a file told ready only while the database
// holds its remittance as sent. A row another recovery took meanwhile is
// told by that one, not here; nor is any file told ready when the take
// failed. When every such row's take failed on its own, the take failed
// (falhou), the run's own row taken or not. Outside any transaction; never
// raises.
//
// Given the run's row (`daExecucao`), the run's take of it comes first in
// the same transaction, which then waits as the run's did: only as the run
// left it and while the database holds its remittance as sent (the run's
// act of telling its user that the file is ready; what came of it in
// `esquecimento`). No file whose row was taken waits while the others' are
// taken (a program ended then would leave it told to nobody). When the
// transaction fails, nothing is taken (Esquecimento::Falhou, and no file
// told ready).
ProntasTomadas tomarProntas(Conexao &conexao, const QList<Recuperacao> &contadas,
                            const RemessaGravada *daExecucao = nullptr) noexcept;

// The rows of the removals taken go, now that their files went (or could
// not go, and were told of). False when the database could not take them:
// the next recovery finds them marked, and drops them once it sees their
// files gone. Outside any transaction; never fails otherwise.
bool concluirRemocoes(Conexao &conexao, const QList<Recuperacao> &tomadas) noexcept;

} // namespace fx::remittance
