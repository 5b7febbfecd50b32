#pragma once

// What the user is told of the remittance files: the one place where what
// became of a file (named, kept, changed, gone) turns into a sentence.

#include "core/arquivos/nomeacao.h"
#include "remittance/gravadas.h"

#include <QString>

namespace fx::remittance {

// The sentence that tells the user of one recovery; empty when there is
// nothing to tell (a run holds the file, a leftover went, a row without an
// owner whose file is not seen here). A file that had already taken its
// name is told of too: its run was stopped before it told its user. What
// the user can do about a changed file depends on `situacao`: the undo, or
// the recovery of the titles cleaned up before it, or only the file's
// removal.
QString textoRecuperacao(const Recuperacao &recuperacao, SituacaoDaRemessa situacao);

// Why the file written for `caminho` did not take that name, by what its
// naming came to (any outcome but Nomeado): "O arquivo não pôde receber o
// nome '…': <cause>", or, when it has the name but another hand's file
// could not get it back, "O arquivo recebeu o nome '…', mas …". The
// temporary name `temporario` is named only where that is where a file is.
QString textoDoNome(const arquivos::ResultadoNome &nome, const QString &caminho, const QString &temporario, bool substituivel);
// The errno that stands for that outcome, for the error that carries it.
int erroDoNome(const arquivos::ResultadoNome &nome);
// Where the run's file is after that outcome: the chosen name
// (NaoDevolvido), nowhere known (Trocado: its temporary name leads to
// another file), or its temporary name.
QString arquivoMantido(const arquivos::ResultadoNome &nome, const QString &caminho, const QString &temporario);
// The failure of a run whose remittance was committed and whose file did
// not take its name: the remittance, the cause and what the user does, by
// where the file is.
QString textoDaRemessaSemNome(const RemessaGravada &gravada, const arquivos::ResultadoNome &nome, const QString &caminho,
                              bool substituivel);

} // namespace fx::remittance
