#pragma once

// The recovery of the files remittance runs left under their temporary
// names, which the database records (gravadas.h): the files' side, without
// the database, so that it runs on a thread of its own at the start.
//
// A row of that record is data from a shared file: any workstation, an
// earlier version, a hand edit or a hostile user may have written it. So the
// recovery acts only on files of the writer's own temporary form
// ("<chosen name>.XXXXXX.gravando", or the form of the version before, with
// ten hexadecimal digits more) in the row's folder, and only on what it sees
// of them:
// - a file seen whole by its digest, given its chosen name where no file
//   holds it, harms no one: whoever sees it names it, and tells its user;
// - a file is removed, or a row dropped because its file is not there, only
//   where the folder is proven to be the one the run wrote into: the id the
//   folder keeps of itself (core/arquivos/identidadepasta.h) is the one the
//   run recorded ("provada"). A folder at one path is another folder on each
//   computer, and what is absent from one says nothing of another;
// - a file is removed only by the database whose run wrote it, at the path
//   it had then, in a proven folder ("nossa"), while this recovery holds the
//   file's lock, and only while no other row records it: a copy of the
//   database, or one moved, tells of the files of its rows, never removes
//   them;
// - a row that fails any check of its names or state is left alone, and told
//   once as damaged.
//
// The rule, row by row (what is seen under the temporary name; "toda": any
// row that passes the checks). Told "once" drops the row as it is told; the
// others keep it, and are told again at every recovery that meets them.
//
//   row   seen under the temporary name            whose     done      told          outcome
//   ----  ---------------------------------------  --------  --------  ------------  ---------------
//   any   names, folder or state not the writer's  -         -         once          Danificado
//   any   a file another row records too           -         -         once          Danificado
//   any   a file a live run holds locked           toda      -         -             EmUso
//   R     no digest in the row                     toda      -         always        SemResumo
//   R     whole; the chosen name free              toda      named     once          Nomeado
//   R     whole; an empty file has the chosen name toda      -         always        NomeVazio
//   R     whole; another file has the chosen name  toda      -         always        NomeOcupado
//   R     not whole; the run's file has the name   toda      -         once          NomeadoComOutro
//   R     not whole (changed, or linked elsewhere) toda      -         always        Alterado
//   R     nothing; the chosen name has its digest  toda      -         once          JaNomeado
//   R     nothing; a file has the chosen name, and
//         the row keeps no digest to check it by   provada   -         once          JaNomeado
//   R     nothing; the chosen name has another     provada   -         once          NomeDeOutro
//   R     nothing; the chosen name can't be read   provada   -         always        NaoConferido
//   R     nothing, under either name               provada   -         once          Perdido
//   G     what the writer writes                   nossa     removed   -             Removido
//   G     what the writer writes                   toda      -         once          Sobra
//   G     anything else                            toda      -         once          Estranho
//   G     nothing                                  provada   -         -             Ausente
//   D     whole by its digest                      nossa     removed   -             Removido
//   D     whole by its digest                      toda      -         always        Mantido
//   D     not whole, or no digest in the row       toda      -         always        Alterado
//   D     nothing; the chosen name has its digest  toda      -         once          JaNomeado
//   D     nothing                                  provada   -         -             Ausente
//   any   nothing, or a failure, not provada       -         -         -             NaoVisto
//   any   a failure looking or naming              provada,  -         always        Falha
//                                                  or seen
//
// R: a remittance the database holds as sent; G: a run that never
// committed (its file is no remittance); D: a remittance undone. "Sobra" is
// a leftover the recovery may not remove here (a folder whose file system
// keeps no locks, where a live run cannot be told from a dead one; another
// database's; another name leads to it): it is nobody's remittance, and a
// live run whose row this drops fails before its commit. A file a run holds
// open after its commit is locked, and left to it. A row of an earlier
// version records no folder id: its folder is never proven.

#include <QString>
#include <QVariant>

#include <QList>

namespace fx::remittance {

// The state of a run's file, as its row records it.
enum class EstadoGravado {
    Gravando,    // 'G': the run has not committed; its file is no remittance
    Registrada,  // 'R': a remittance the database holds as sent
    Desfeita,    // 'D': that remittance was undone; its file is to be transmitted no more
    Desconhecido // anything else in the row: a damaged row
};

// One row: a file of a run under its temporary name.
struct RemessaGravada {
    QString pasta;      // the folder, as the row has it
    QString temporario; // the temporary file's name in it
    QString nome;       // the name chosen in the save dialog
    QString data;       // the remittance's date "dd/mm/yyyy" (empty while Gravando)
    qint64 numero = 0;  // and its number of the day
    QString resumo;     // the file's digest (resumo.h); empty while Gravando, and in earlier versions' rows
    EstadoGravado estado = EstadoGravado::Registrada;
    QVariant situacao; // the state as the row holds it, for the row to be found as it was read
    // The id of the folder the run wrote into (core/arquivos/identidadepasta.h),
    // and the database whose run wrote it: its own text (TBREMESSA_MARCA) and
    // its path as that workstation saw it. Empty in earlier versions' rows.
    QString idPasta;
    QString textoBanco;
    QString caminhoBanco;
    // The row's database is the one reading it, at the path it had when
    // its run wrote the row (gravadas.h remessasGravadas sets it).
    bool desteBanco = false;
};

// What became of a file of a run: the rule above.
enum class DestinoGravado {
    Nomeado,
    JaNomeado,
    NomeOcupado,
    NomeVazio,
    NomeadoComOutro,
    Alterado,
    SemResumo,
    NomeDeOutro,
    NaoConferido,
    Perdido,
    Removido,
    Sobra,
    Estranho,
    Mantido,
    Ausente,
    EmUso,
    NaoVisto,
    Falha,
    Danificado,
};

struct Recuperacao {
    RemessaGravada gravada;
    DestinoGravado destino = DestinoGravado::Falha;
    // The errno of a failure; with Nomeado, of the folder's sync that did
    // not confirm the new name (0 when it did).
    int erro = 0;
    // Danificado: why, in a few words for the user.
    QString defeito;
};

// Whether the user is told of it, and whether its row goes: the rule's last
// columns.
bool contada(const Recuperacao &recuperacao);
bool resolvida(const Recuperacao &recuperacao);

// The folder as the rows of one folder share it: the row's, cleaned of a
// trailing slash and doubled ones.
QString pastaNormalizada(const QString &pasta);

// Recovers the files of the rows given, by the rule above, reading each
// folder's id once; never fails: the outcome says what happened. The rows of
// one file must all be among them (every row of their folder).
QList<Recuperacao> recuperarArquivosGravados(const QList<RemessaGravada> &gravadas);

} // namespace fx::remittance
