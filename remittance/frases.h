#pragma once

// What the user is told of the remittance files: the one place where what
// became of a file (named, kept, changed, gone) turns into a sentence.

#include "core/arquivos/nomeacao.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacao.h"

#include <QList>
#include <QString>

namespace fx::remittance {

// The most outcomes of one recovery told in one box (danificado rows, told
// together, count as one): the rest wait for the next recovery.
inline constexpr int AvisosPorRecuperacao = 10;

// The sentence that tells the user of one recovery; empty when there is
// nothing to tell (recuperacao.h contada). What the user can do about a
// remittance's file depends on what the undo can still do for it
// (recuperacao.situacao): the undo, or the recovery of the titles cleaned up
// before it, or only the file's removal. A row that another database wrote,
// or this one at another path, is told with where that database was first,
// and with what to do in either case: this database moved from there, or a
// copy of one still in use there. The other rows of the same file are told
// with it. A file of a remittance whose titles or requests a remittance a
// restore took back carried too (RemessaGravada::retomadas) is never told
// plainly ready, nor to be generated again alone: it is told naming that
// remittance's file and what both carried, and what to do whether that file
// was transmitted or not.
QString textoRecuperacao(const Recuperacao &recuperacao);

// What a recovery tells, one sentence a paragraph: the texts of `contadas`
// (the damaged rows in one sentence when they are many) and, when `mais`
// outcomes wait for the next recovery, how many.
QString textoDaConclusao(const QList<Recuperacao> &contadas, int mais);

// What a recovery tells when the database could not record what it did
// with the files (`falha`: a full disk, a disk that fails, a database that
// may not be written): what to do first, naming the files of `esperam`
// (those told with a text, where they are now): not transmit them yet,
// mend the cause (free space, let the database and its folder be written,
// or ask who looks after the network) and start the program again, which
// looks at them again and tells them; then that they could not be recorded
// and why (the cause's last paragraph: the system's reason where a file of
// the database could not be made).
// Empty when no file waits.
QString textoDaTomadaFalha(const QList<Recuperacao> &esperam, const FalhaDaTomada &falha);

// Why the file written for `caminho` did not take that name, by what its
// naming came to (any outcome but Nomeado): "O arquivo não pôde receber o
// nome '…': <cause>", or, when it has the name but another hand's file
// could not get it back, "O arquivo recebeu o nome '…', mas …". The
// temporary name `temporario` is named only where that is where a file is.
QString textoDoNome(const arquivos::ResultadoNome &nome, const QString &caminho, const QString &temporario, bool substituivel);
// The errno that stands for that outcome, for the error that carries it.
int erroDoNome(const arquivos::ResultadoNome &nome);
// The failure of a run whose remittance was committed and whose file did
// not take its name: the remittance, the cause and what the user does, by
// where the file is (ArquivoRemessa400::ondeEsta: its temporary name, the
// chosen one, or nowhere known); `apagado`: neither name leads to it, and it
// has no name left anywhere. A file under the chosen name is told to be
// checked before it is transmitted only when the run took its row
// (`esquecimento` Esquecida); otherwise what its take came to is told.
QString textoDaRemessaSemNome(const RemessaGravada &gravada, const arquivos::ResultadoNome &nome, const QString &caminho,
                              bool substituivel, const QString &ondeEsta, bool apagado, Esquecimento esquecimento);
// What a run whose file has its name `caminho` tells its user when it may
// not tell it ready (its row not taken by it): the disk did not confirm the
// name (`erroPasta`, and the row kept), or what its take of the row came to
// (any but Esquecida).
QString textoDaRemessaNaoPronta(const RemessaGravada &gravada, const QString &caminho, int erroPasta, Esquecimento esquecimento);
// The same, when the run's own naming failed and its row is gone: another
// workstation's recovery named the file and told its own user.
QString textoDaRemessaDeOutraEstacao(const QString &caminho);
// The same for a run stopped by a failure (`causa`, as the user reads it)
// after its commit: by where the file is (ArquivoRemessa400::ondeEsta), whole
// under its temporary name, recorded, for the next recovery to name; under
// its chosen name already; or nowhere known.
QString textoDaRemessaInterrompida(const RemessaGravada &gravada, const QString &causa, const QString &caminho,
                                   const QString &ondeEsta);

} // namespace fx::remittance
