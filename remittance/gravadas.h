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
// digest, and the file takes the chosen name after the commit; the row goes
// once the disk confirmed the name. A process killed in between leaves the
// whole file under the temporary name, and the row says that it is a
// remittance the database holds as sent: the next run in its folder, or the
// program's start, gives it its name, never removes it. The undo of a
// remittance makes its row Desfeita: its file, still under its temporary
// name, is removed only while it is what the run wrote, and otherwise kept
// and told of, until it is gone.
//
// A row records the folder its run wrote into, by the id that folder keeps
// of itself, and the database whose run wrote it (BancoDasRemessas), as
// plain columns. Nothing here opens a box, nor looks at a file.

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
// number and digest still empty), recorded with its folder's id and this
// database, committed in a transaction of its own, outside any other;
// fx::Erro on failure.
void anunciarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada);
// The run failed before its commit and its file is gone: its row goes, in
// a transaction of its own. Never fails: a row left behind is dropped by
// the next recovery in its folder, which finds no file under its name.
void largarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada) noexcept;
// The run's file carries the remittance `gravada.data`/`numero` with digest
// `gravada.resumo`: its row becomes Registrada, inside the run's
// transaction; fx::Erro on failure, and when the row is no longer there (a
// recovery elsewhere took the file for a leftover: the run must not commit).
void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &gravada);
// The file has its name, confirmed by the disk: its row goes, in a
// transaction of its own. Never fails: a row left behind is dropped by the
// next recovery, which finds the file under its name.
void esquecerRemessaGravada(Conexao &conexao, const RemessaGravada &gravada) noexcept;
// The remittance was undone: the row of its file becomes Desfeita, inside
// the undo's transaction, so that its file is never named afterwards.
void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero);

// The rows of one folder (the same folder under any spelling of its path)
// or, with an empty one, of every folder, whoever wrote them: the recovery
// judges each by what it sees (recuperacao.h). Database failures raise
// fx::Erro.
QList<RemessaGravada> remessasGravadas(Conexao &conexao, const QString &pasta = QString());

// Drops, in one transaction, the rows whose outcome settles them
// (recuperacao.h resolvida), and gives the outcomes the user is to be told
// of (contada). A row that changed while its file was looked at (its
// remittance undone, or another recovery done meanwhile) is neither dropped
// nor told of. On a database failure nothing is dropped (the next recovery
// finds the same files and drops the rows then) and every outcome to tell is
// given. Outside any transaction.
QList<Recuperacao> concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes);

// What the recovery a run makes in its folder came to.
struct RecuperacaoDaPasta {
    // What the user is to be told (concluirRecuperacao).
    QList<Recuperacao> contadas;
    // The recorded files that took their names in it: the run must not
    // write over one of them.
    QList<RemessaGravada> nomeadas;
};

// The recovery a run makes in its folder before its transaction: the
// folder's rows (remessasGravadas) recovered (recuperarArquivosGravados),
// then concluirRecuperacao. Database failures raise fx::Erro.
RecuperacaoDaPasta recuperarRemessasDaPasta(Conexao &conexao, const QString &pasta);

} // namespace fx::remittance
