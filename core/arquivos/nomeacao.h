#pragma once

// A finished file given its name in its folder by a step that no other
// naming of the program can pass at the same time, on every file system: the
// remittance file, after its run's commit, and the recovery of one a run left
// under its temporary name (remittance/arquivoremessa.h). The file is held
// open by its writer, who hands its fstat in: the name goes only to the file
// still under the temporary name, never to what was put there in its place.
// A name is never given by a look at it followed by a move, which another
// naming could pass between the two: where the file system has no step that
// takes the name safely, the file stays under its temporary name. Nothing is
// synced: the caller syncs the folder.

#include <QByteArray>

#include <functional>
#include <sys/stat.h>
#include <utility>

namespace fx::arquivos {

enum class DestinoNome {
    Nomeado,   // the file has the name
    Ocupado,   // another file holds the name (for a replacement, one other
               // than the agreed file): nothing changed
    Trocado,   // the temporary name no longer leads to the open file: nothing
               // was named
    SemPasso,  // the file system has no step that replaces a file without the
               // risk of replacing another naming's: nothing changed
    Falha,     // erro says why; nothing changed
    Deslocado, // a replacement only: another run's exchange moved the open
               // file, or the exchange that gives another file its name
               // back failed (erro); onde is where the open file is
};

struct ResultadoNome {
    ResultadoNome(DestinoNome d = DestinoNome::Falha, int e = 0, QByteArray o = {})
        : destino(d)
        , erro(e)
        , onde(std::move(o))
    { }
    DestinoNome destino = DestinoNome::Falha;
    int erro = 0; // the errno of a failure
    // Deslocado: the entry of the folder that leads to the open file now
    // (the name itself, when the other file could not get it back; another
    // run's temporary name), or empty when none does.
    QByteArray onde;
};

// Gives the open file whose fstat is `aberto`, now under `origem`, the name
// `destino` of the same folder, only while no file holds it: a hard link
// and the temporary name removed; where the file system has no links, a move
// that refuses to replace; where it has neither, the name claimed by an
// empty file made only where nothing is, and the file moved onto the claim
// while the name still leads to the claim (no naming of the program replaces
// a file it did not claim or agree to replace). A claim that could not take
// the file is removed while it is still the claim. A name that leads to the
// open file already (a naming stopped between the link and the removal of
// the temporary name) is taken as given.
ResultadoNome nomearSemSubstituir(const QByteArray &origem, const QByteArray &destino, const struct stat &aberto);

// Gives the open file the name `destino` in place of the regular file there
// whose device and inode are `dispositivo` and `inode`, which the user agreed
// to replace: the two are exchanged at once, and what came out under the
// temporary name is looked at once the name leads to the open file; the
// agreed file is removed (while it is still that file), any other file
// (another run's, named meanwhile) gets its name back by the same exchange,
// and the open file stays under its temporary name (Ocupado). Runs that
// looked at the agreed file before any of them exchanged take the name from
// one another: each waits, for a bounded time, until the name leads to its
// own file again, and the outcome is told by where the open file is at the
// end: Nomeado only while the name leads to it and nothing is left under
// the temporary name, Ocupado only while the temporary name leads to it,
// Deslocado with the entry that does otherwise (the name itself when the
// file taken out did not get it back). The agreed file, once out of the
// name, is removed even when the wait ends with another run's file under
// the name. With no file under the name, it is taken as a free one; with
// another file there, nothing is done (Ocupado). A file system with no such
// exchange gives SemPasso.
ResultadoNome substituirAcordado(const QByteArray &origem, const QByteArray &destino, const struct stat &aberto,
                                 dev_t dispositivo, ino_t inode);

// For tests only (the program never sets them): calls that replace link(2)
// and renameat2(2) when set, as a file system without them answers, and one
// called at the instant before the step that takes a name once what that
// step depends on has been looked at (the claim made, the agreed file seen).
struct ChamadasDeNomeacao {
    std::function<int(const char *origem, const char *destino)> link;
    std::function<int(int pastaOrigem, const char *origem, int pastaDestino, const char *destino, unsigned opcoes)> renameat2;
    std::function<void()> antesDeNomear;
};
void definirChamadasDeTeste(ChamadasDeNomeacao chamadas);

} // namespace fx::arquivos
