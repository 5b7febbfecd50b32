#pragma once

// A finished file given its name in its folder: the remittance file, after
// its run's commit, and the recovery of one a run left under its temporary
// name (remittance/arquivoremessa.h). The file is held open by its writer,
// who hands its descriptor in: the name goes only to the file still under
// the temporary name, never to what was put there in its place. Whether a
// name leads to that file is told by its inode, or, on a file system that
// gives each name of a file an inode number of its own, by its size and its
// bytes (levaAoAberto, descritores.h). Nothing is synced: the caller syncs
// the folder.
//
// A naming happens in one folder opened once (Pasta, descritores.h): the
// look at the names, the link, the move, the exchange, the claim and the
// removal of what is left all reach that folder, whatever its path (or a
// link on it) leads to meanwhile, so that a file judged free to take a name
// there takes it there and nowhere else. Callers that give paths have the
// folder of the chosen name opened for the naming; the temporary name is in
// the same folder.
//
// Every naming the program makes in a folder that replaces a file (the
// agreed replacement here, a text file written anew, the backup's copy, the
// upgrade's swap) takes the folder's turn first (VezDaPasta), and holds it
// from its look at the name to its last step: no two of them run in one
// folder at once, in one process or in two, on this workstation or on
// another that shares the folder where its file system keeps such locks.
// Under the turn, what a naming saw stays as it saw it, unless a hand other
// than the program's changes it, and each naming is told from what it did
// itself.
//
// A name free of any file is taken by steps that never replace a file, and
// without the turn: nothing they do can replace another naming's file, so
// they need no turn, and never wait for another naming (on this
// workstation or another) that holds it. Where the file system has none of
// them, the file stays under its temporary name. The file the user agreed
// to replace is replaced only under the turn.

#include "core/arquivos/descritores.h"

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace fx::arquivos {

// The file of a folder whose lock is its turn of naming files, made in the
// folder at the first naming there that replaces a file.
inline constexpr char ArquivoDaVez[] = ".fxnomes.vez";

// The turn of the namings of one folder, held while it lives: an exclusive
// open-file lock on the folder's ArquivoDaVez, opened never through a link
// and only as a regular file, and made when missing (0660). Another holder
// is waited for a bounded time (10 s). Two turns of the same folder exclude
// each other within one process as well: a naming never takes it twice.
class VezDaPasta {
public:
    explicit VezDaPasta(const QByteArray &pasta);
    explicit VezDaPasta(const Pasta &pasta);
    VezDaPasta(const VezDaPasta &) = delete;
    VezDaPasta &operator=(const VezDaPasta &) = delete;

    bool tida() const { return m_erro == 0; }
    // Why the turn is not held: ENOLCK when the folder keeps no such locks
    // (whatever the refusal was), ETIMEDOUT when another naming held it past
    // the wait, or the errno of the lock file's making or opening (EINVAL
    // for one that is not a regular file). 0 while it is held.
    int erro() const { return m_erro; }

private:
    Descritor m_fd; // the locked lock file: closing it gives the turn up
    int m_erro = 0;
};

enum class DestinoNome {
    Nomeado,      // the file has the name
    Ocupado,      // another file holds the name (for a replacement, one other
                  // than the agreed file): the file stays under its temporary
                  // name
    Trocado,      // the temporary name no longer leads to the open file, nor
                  // does the name: nothing was named
    SemPasso,     // the file system has no step that replaces a file without the
                  // risk of replacing another naming's: nothing changed
    SemVez,       // a replacement only: the folder's turn could not be had (erro
                  // as VezDaPasta tells it), and without it nothing is replaced:
                  // nothing changed
    NaoDevolvido, // a replacement only: another hand put a file under the name
                  // between the look and the exchange, and the exchange that
                  // gives it back failed (erro): the open file has the name, the
                  // other file is under the temporary name, nothing removed
    Falha,        // erro says why; nothing changed
};

struct ResultadoNome {
    DestinoNome destino = DestinoNome::Falha;
    int erro = 0; // the errno of a failure
};

// Gives the file open on `fd` (for reading, at least), now under `origem`,
// the name `destino` of the same folder, only while no file holds it: a
// hard link and the temporary name removed; where the file system has no
// links, a move that refuses to replace; where it has neither, the name
// claimed by an empty file made only where nothing is, and the file moved
// onto the claim while the name still leads to the claim (no naming of the
// program replaces a file it did not claim or agree to replace). A claim
// that could not take the file is removed while it is still the claim. A
// name that leads to the open file already (a naming stopped between the
// link and the removal of the temporary name, or another naming of the same
// file that took it from its temporary name) is taken as given, and so is a
// new link that shows another inode number but the file's size and bytes (a
// file system that numbers each name on its own), only while the file is
// no larger than `maiorComparado`. Never under the folder's turn, and never
// waiting for it. A descriptor that cannot be looked at (fstat) is a Falha.
ResultadoNome nomearSemSubstituir(const QByteArray &origem, const QByteArray &destino, int fd, qint64 maiorComparado);
// The same in the folder opened `pasta`, `origem` and `destino` names in it.
ResultadoNome nomearSemSubstituir(const Pasta &pasta, const QByteArray &origem, const QByteArray &destino, int fd,
                                  qint64 maiorComparado);

// Gives the file open on `fd` (for reading, at least), now under `origem`,
// the name `destino` in place of the regular file there whose device and
// inode are `dispositivo` and `inode`, which the user agreed to replace,
// all under the folder's turn (without it: SemVez). The file under the name
// is looked at (another file there: Ocupado; none: the name is taken as a
// free one), the two are exchanged at once, and what came out under the
// temporary name is looked at: the agreed file is removed (Nomeado);
// another file, which only a hand other than the program's can have put
// under the name since the look, gets its name back by the same exchange
// (Ocupado), or, where that exchange fails, stays under the temporary name
// (NaoDevolvido). A file system with no such exchange gives SemPasso.
// `maiorComparado` as for nomearSemSubstituir.
ResultadoNome substituirAcordado(const QByteArray &origem, const QByteArray &destino, int fd, qint64 maiorComparado,
                                 dev_t dispositivo, ino_t inode);
// The same in the folder opened `pasta`, `origem` and `destino` names in it.
ResultadoNome substituirAcordado(const Pasta &pasta, const QByteArray &origem, const QByteArray &destino, int fd,
                                 qint64 maiorComparado, dev_t dispositivo, ino_t inode);

// Waits, within a bound (2 s), while the name `destino` still leads to the
// empty file `reserva` (its device and inode): the claim of a naming by
// nomearSemSubstituir, which takes its file in an instant when that naming
// is running, on this workstation or on another whose locks this one may
// not see. True once the name leads elsewhere (the file took it, or the
// claim went), false when it is still the claim at the end of the bound:
// only then may the claim be judged left by a naming that did not end.
bool esperarReserva(const QByteArray &destino, const struct stat &reserva);

// For tests only (the program never sets them): calls that replace link(2)
// and renameat2(2) when set, as a file system without them answers (link is
// given the names as the user knows them, Pasta::caminhoDe; renameat2 the
// folder's descriptor and the names in it); one
// called at the instant before the step that takes a name once what that
// step depends on has been looked at (the claim made, the agreed file seen);
// one that replaces the lock of the folder's turn (0 or the errno, as
// travarTemporario answers); one called each time the turn is found held by
// another naming; the bound of the wait for the turn, in place of 10 s; and
// the bound of the wait for a claim to take its file, in place of 2 s.
struct ChamadasDeNomeacao {
    std::function<int(const char *origem, const char *destino)> link;
    std::function<int(int pastaOrigem, const char *origem, int pastaDestino, const char *destino, unsigned opcoes)> renameat2;
    std::function<void()> antesDeNomear;
    std::function<int(int fd)> travarVez;
    std::function<void()> vezOcupada;
    std::optional<std::chrono::milliseconds> esperaDaVez;
    std::optional<std::chrono::milliseconds> esperaDaReserva;
};
void definirChamadasDeTeste(ChamadasDeNomeacao chamadas);

} // namespace fx::arquivos
