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
// commit, and the row goes once the disk confirmed the name. A process
// killed in between leaves the whole file under the temporary name, and the
// row says that it is a remittance the database holds as sent: the next run
// in its folder, or the program's start, gives it its name, never removes
// it. The undo of a remittance makes its row Desfeita: its file, still under
// its temporary name, is removed only while it is what the run wrote, and
// otherwise kept and told of, until it is gone.
//
// A file is removed only after its row was taken in a transaction that
// found it as it was read, and no other row records that temporary name
// (concluirRecuperacao): a run whose row was taken cannot commit, and a row
// written by hand beside a remittance's never takes that file away.
//
// A row records the folder its run wrote into, by the id that folder keeps
// of itself and the folder's inode number (recuperacao.h pastaDaExecucao),
// and the database whose run wrote it (BancoDasRemessas), as plain columns.
// Nothing here opens a box, nor looks at a file but through recuperacao.h.

#include "remittance/recuperacao.h"

#include <QList>
#include <QString>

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
// The run failed before its commit and its file is gone: its row goes, in
// a transaction of its own. Never fails: a row left behind names no file,
// and is passed over by every recovery.
void largarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada) noexcept;
// The run's file carries the remittance `gravada.data`/`numero` with digest
// `gravada.resumo`: its row becomes Registrada, inside the run's
// transaction; fx::Erro on failure, and when the row is no longer as the
// run wrote it (a recovery took the file for a leftover: the run must not
// commit).
void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada);
// The file has its name, confirmed by the disk: its row goes, in a
// transaction of its own. Never fails: a row left behind is dropped by the
// next recovery, which finds the file under its name.
void esquecerRemessaGravada(Conexao &conexao, const RemessaGravada &gravada) noexcept;
// The remittance was undone: the row of its file becomes Desfeita, inside
// the undo's transaction, so that its file is never named afterwards.
void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero);

// Every row, whoever wrote it: the recovery judges each by what it sees
// (recuperacao.h). Database failures raise fx::Erro.
QList<RemessaGravada> remessasGravadas(Conexao &conexao);
// The rows whose folder is written as `pasta` is (as given, or as the
// system resolves it), with or without a trailing slash: the rows a run
// into that folder recovers. Other spellings of the folder wait for the
// program's start, which reads every row.
QList<RemessaGravada> remessasGravadasDaPasta(Conexao &conexao, const QString &pasta);

// What a recovery took, in one transaction.
struct ConclusaoDaRecuperacao {
    // The outcomes the user is told, with their texts: the rows as they
    // were read, dropped where the outcome settles them.
    QList<Recuperacao> contadas;
    // Outcomes to tell that were not (no text written, or past the bound of
    // rows one recovery takes): left as they are, for the next recovery.
    int mais = 0;
    // The removals whose rows were taken: their files go now
    // (removerArquivosTomados).
    QList<Recuperacao> tomadas;
};

// Takes, in one transaction, the rows of the outcomes given: each only as
// it was read (a row that changed while its file was looked at is a
// remittance undone meanwhile, or one another recovery took care of, which
// tells its own user). Drops the rows whose outcome settles them
// (recuperacao.h resolvida) and tells those with a text (recuperacao.h
// contada); takes the rows of a proposed removal only while no other row
// records the same temporary name. At most a bounded number of rows is
// taken at once: the rest waits for the next recovery. On a database failure
// nothing is taken or removed, and every outcome with a text is told. Outside
// any transaction.
ConclusaoDaRecuperacao concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes);

// The files of the taken removals go (recuperacao.h removerArquivoTomado):
// what is to be told of those that could not go, with its text.
QList<Recuperacao> removerArquivosTomados(QList<Recuperacao> tomadas);

// A whole recovery on one connection and thread, as a run makes it in its
// folder: the rows given looked at, their texts written, taken, and the
// files taken removed. What the user is told (empty when nothing), and the
// recorded files that took their names. Database failures raise fx::Erro.
struct RecuperacaoFeita {
    QString texto;
    QList<RemessaGravada> nomeadas;
};
RecuperacaoFeita recuperarRemessas(Conexao &conexao, const QList<RemessaGravada> &gravadas);

} // namespace fx::remittance
