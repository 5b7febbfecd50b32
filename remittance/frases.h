#pragma once

// What the user is told of the remittance files: the one place where what
// became of a file (named, kept, changed, gone) turns into a sentence.

#include "core/arquivos/nomeacao.h"
#include "remittance/recuperacao.h"

#include <QList>
#include <QString>

namespace fx::remittance {

// What the undo can still do for a remittance, for what the user is told of
// its file (telas_dados.h situacaoDaRemessa).
enum class SituacaoDaRemessa {
    Desconhecida, // not looked up (the database failed)
    Desfazivel,   // the undo lists items of it
    Limpa,        // the undo lists nothing, and titles of it were cleaned up
    SemItens,     // the undo lists nothing (the bank has taken its titles)
};

// The most outcomes of one recovery told in one box (danificado rows, told
// together, count as one): the rest wait for the next recovery.
inline constexpr int AvisosPorRecuperacao = 10;

// The sentence that tells the user of one recovery; empty when there is
// nothing to tell (recuperacao.h contada). What the user can do about a
// remittance's file depends on `situacao`: the undo, or the recovery of the
// titles cleaned up before it, or only the file's removal. A row that
// another database wrote, or this one at another path, is told with where
// that database was first, and never with what to do: the file may be that
// one's. The other rows of the same file are told with it.
QString textoRecuperacao(const Recuperacao &recuperacao, SituacaoDaRemessa situacao);

// What a recovery tells, one sentence a line: the texts of `contadas` (the
// damaged rows in one sentence when they are many) and, when `mais` outcomes
// wait for the next recovery, how many.
QString textoDaConclusao(const QList<Recuperacao> &contadas, int mais);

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
// where the file is; `apagado`: neither name leads to it, and it has no
// name left anywhere.
QString textoDaRemessaSemNome(const RemessaGravada &gravada, const arquivos::ResultadoNome &nome, const QString &caminho,
                              bool substituivel, bool apagado);
// The same for a run stopped by a failure (`causa`, as the user reads it)
// after its commit: by where the file is (ArquivoRemessa400::ondeEsta), whole
// under its temporary name, recorded, for the next recovery to name; under
// its chosen name already; or nowhere known.
QString textoDaRemessaInterrompida(const RemessaGravada &gravada, const QString &causa, const QString &caminho,
                                   const QString &ondeEsta);

} // namespace fx::remittance
