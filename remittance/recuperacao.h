#pragma once

// The recovery of the files remittance runs left under their temporary
// names (gravadas.h records which): the files' side, without the database,
// so that it may run on a thread of its own.

#include <QString>

namespace fx::remittance {

// The state of a run's file, as its row records it.
enum class EstadoGravado {
    Gravando,   // the run has not committed: its file is no remittance
    Registrada, // a remittance the database holds as sent
    Desfeita,   // that remittance was undone: its file is to be transmitted no more
};

// What the files' side needs of a row.
struct ArquivoGravado {
    QString pasta;      // the folder
    QString temporario; // the temporary name in it
    QString nome;       // the chosen name
    QString resumo;     // the digest of what the run wrote (resumo.h); empty while Gravando, or in a row of an earlier version
    EstadoGravado estado = EstadoGravado::Registrada;
    // A row of an earlier version, which records no owner: its file may be
    // another workstation's, under the same folder's path there.
    bool semDono = false;
};

// What became of a file of a run.
enum class DestinoGravado {
    // A remittance's file (Registrada):
    Nomeado,         // it took its chosen name now
    JaNomeado,       // no longer there, and it is the file under the chosen name
    NomeOcupado,     // another file has the chosen name: it stays where it is
    NomeVazio,       // an empty file has the chosen name (the claim of a naming
                     // killed midway, most likely): it stays where it is
    Perdido,         // neither it nor a file under the chosen name is there
    NomeDeOutro,     // no longer there, and the file under the chosen name is another
    NaoConferido,    // no longer there, and the file under the chosen name could
                     // not be read to know whether it is that file (erro says why)
    Alterado,        // the file under the temporary name is no longer what its
                     // run wrote (changed, cut, swapped, or another name leads to
                     // it): it stays where it is, without its name
    NomeadoComOutro, // the run's file is under the chosen name already, and
                     // another file is under the temporary name: it stays there
    SemResumo,       // the row keeps no digest (damaged, or edited by hand): the
                     // file under the temporary name cannot be known for the
                     // run's, and stays where it is
    // A file of a run that never committed (Gravando), or of a remittance
    // undone (Desfeita):
    Removido, // it was the run's, and it went
    Ausente,  // nothing is under the temporary name: nothing to do
    Mantido,  // the file under the temporary name is not provably the run's:
              // it stays where it is
    // Any:
    EmUso,    // a run holds it: left alone
    NaoVisto, // a row without an owner whose file is not seen here: left
              // alone, for the workstation that wrote it
    Falha,    // it could not be looked at, named or removed (erro says why)
};

struct Nomeacao {
    DestinoGravado destino = DestinoGravado::Falha;
    // The errno of a failure; with Nomeado, of the folder's sync that did
    // not confirm the new name (0 when it did).
    int erro = 0;
};

// Recovers one file of a run, by what its row says (never by what the
// folder holds besides):
// - Registrada: the file under the temporary name takes its chosen name,
//   never replacing a file already there (core/arquivos/nomeacao.h), and the
//   folder is synced; only while it is what its run wrote (its digest is
//   the row's, read through the descriptor that holds it, and no name but
//   those two leads to it: a hard link to a file elsewhere would let that
//   file change what the bank receives). A row without a digest is told,
//   never named. Where the temporary name is gone, the file under the
//   chosen name is that file (JaNomeado) only when it has that digest.
// - Gravando: the leftover of a run that never committed is removed while
//   it holds only what the writer writes (nothing yet, or the beginning of
//   a remittance file or of the branch workstation's test text).
// - Desfeita: the file is removed while it is what its run wrote; one that
//   took its chosen name before the undo is told of (JaNomeado), never
//   removed.
// A file a run holds locked is left alone (EmUso); a file that is not
// provably the run's is never removed. A row without an owner is judged
// only by a file seen here: named (or removed, Desfeita) while it is whole,
// told while it is changed, and otherwise left alone (NaoVisto), never
// judged gone. Never fails: the outcome says what happened.
Nomeacao recuperarArquivoGravado(const ArquivoGravado &arquivo);

} // namespace fx::remittance
