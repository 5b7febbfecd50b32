#pragma once

// The recovery of the remittance files a killed run left under their
// temporary names (gravadas.h records which): the files' side, without the
// database.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace fx::remittance {

// What became of a file left whole under its temporary name by a run that
// recorded it.
enum class DestinoGravado {
    Nomeado,      // it took its chosen name now
    JaNomeado,    // no longer there, and it is the file under the chosen name
    NomeOcupado,  // another file has the chosen name: it stays where it is
    EmUso,        // a run holds it: left alone
    Perdido,      // neither it nor a file under the chosen name is there
    Falha,        // it could not be looked at or named (erro says why)
    NomeDeOutro,  // no longer there, and the file under the chosen name is another
    Alterado,     // the file under the temporary name is no longer what its
                  // run wrote (changed, cut, swapped, or another name leads to
                  // it): it stays where it is, without its name
    NomeVazio,    // an empty file has the chosen name (the claim of a naming
                  // killed midway, most likely): it stays where it is
    NaoConferido, // no longer there, and the file under the chosen name could
                  // not be read to know whether it is that file (erro says why)
};

struct Nomeacao {
    DestinoGravado destino = DestinoGravado::Falha;
    // The errno of a failure; with Nomeado, of the folder's sync that did
    // not confirm the new name (0 when it did).
    int erro = 0;
};

// Gives the recorded file `temporario` of the folder its chosen name `nome`,
// never replacing a file already there (by the writer's own steps,
// core/arquivos/nomeacao.h), and syncs the folder. A file a run holds locked is
// left alone. The file under the temporary name takes the name only while it
// is what its run wrote: its resumoArquivoRemessa is `resumo`
// (ArquivoRemessa400::resumo), read through the descriptor that holds it, and
// no name but those two leads to it (a hard link to a file elsewhere would
// let that file change what the bank receives); otherwise Alterado. Where the
// temporary name is gone, the file under the chosen name is that file
// (JaNomeado) only when it has that digest. An empty `resumo` (a row of an
// earlier version) takes any regular file for it. Never fails: the outcome
// says what happened.
Nomeacao nomearArquivoGravado(const QString &pasta, const QString &temporario, const QString &nome,
                              const QString &resumo = QString());

// What the database recorded of a temporary file: the name chosen for it and
// its digest (empty in earlier versions' rows).
struct RegistroGravado {
    QString nome;
    QString resumo;
};

// A temporary file of the folder that the database recorded, as tratarSobras
// found it.
struct SobraGravada {
    QString temporario;
    QString nome;
    Nomeacao nomeacao;
};

// The leftovers of the writer in the folder: only regular files of the
// writer's name form with the database's `marca` (another database's files,
// and a user's, are never looked at), never through a link, and only those
// no run holds (each is held locked while it is looked at; a file whose lock
// cannot be asked for is left alone). A temporary file for which `gravado`
// (asked while the file is held) gives the row of its run is named as
// nomearArquivoGravado does (only while it is what that run wrote) and
// listed; one it gives nothing for was left by a run killed before its
// commit, and is removed when it holds what the writer writes (nothing yet,
// or the beginning of a remittance file or of the branch workstation's test
// text). A file an earlier version left before it was locked
// ("<name>.XXXXXX.novo", with no mark) is removed only with that content
// too. An empty `marca` (a database that has made none yet) sweeps only
// those. Only `gravado` may raise.
QList<SobraGravada> tratarSobras(const QString &pasta, const QByteArray &marca,
                                 const std::function<std::optional<RegistroGravado>(const QString &temporario)> &gravado);

} // namespace fx::remittance
