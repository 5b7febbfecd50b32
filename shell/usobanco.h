#pragma once

// The main program's mark on the database it uses: a shared lock held from
// the login to the end of the run (core/dados/travauso.h), so that the upgrade
// tool, which takes it exclusively, never swaps the database under a
// running program, and no program opens the database while the tool works;
// a restore makes this program's lock exclusive for as long as it writes.

#include "core/erro.h"

#include <QString>

namespace fx {
class TravaUso;
}

namespace fx::UsoDoBanco {

inline const QString MensagemEmAtualizacao = QStringLiteral(
    "A base de dados está sendo atualizada, para uma nova versão ou por um restore. Aguarde o fim da atualização e tente"
    " novamente.");

// %1: the old database that an upgrade put aside and did not remove.
inline const QString MensagemAtualizacaoInterrompida = QStringLiteral(
    "Uma atualização da base de dados para uma nova versão não terminou: a base de dados anterior está guardada em "
    "%1.\nExecute o fxupgrade novamente na pasta de dados para concluir a atualização.");

// The database's folder takes no writes (no permission, a disk or share
// mounted read-only), so the lock file cannot be made there: what to do
// comes first, the system's cause after it.
inline const QString MensagemPastaSemGravacao = QStringLiteral(
    "Permita a gravação na pasta da base de dados indicada em fxconfig.INI, ou peça isso a quem cuida da rede, e abra o"
    " programa de novo: o programa só usa a base de dados marcando nessa pasta que a está usando.");

// What marcar() raises for such a folder: MensagemPastaSemGravacao, then the
// file that could not be made and why.
class PastaSemGravacao : public Erro {
public:
    using Erro::Erro;
};

// Where the upgrade tool keeps the old database while it puts the new one in
// its place: the database's path + ".anterior". While that file exists the
// database under the live name may not be the user's data.
QString arquivoAnterior(const QString &caminhoBanco);

// Takes the lock for the database at caminhoBanco and keeps it for the rest
// of the run (a lock taken before, on another database, is given up).
// Raises fx::Erro when the upgrade tool holds it, when an upgrade that did
// not end left the old database aside, or when the lock file cannot be made
// (PastaSemGravacao when the folder refuses to take it).
void marcar(const QString &caminhoBanco);

// Gives the lock up (the end of the run does it too).
void liberar();

// The lock this run holds (the restore makes it exclusive while it writes);
// nullptr when none is held.
TravaUso *travaDoPrograma();

} // namespace fx::UsoDoBanco
