#pragma once

// The recovery of the files remittance runs left under their temporary
// names, which the database records (gravadas.h): the files' side, without
// the database, so that it runs on a thread of its own at the start.
//
// What the file system answers is true of this computer only: a lock
// granted here, a name absent here, the text of a path, an id file that a
// copy carries. Between workstations the database decides:
// - a file is removed only after its row was taken, in a transaction that
//   found it as it was read (gravadas.h concluirRecuperacao); the look only
//   proposes it. A run commits only while its row is as it wrote it and its
//   file is still under its temporary name, so a taken row can cost a live
//   run a refusal before its commit, never a committed remittance its file;
// - absence is never proof: no row goes because its file is not seen here.
//   A row goes when its file is named, removed, or seen to be no remittance;
// - a file is known by what the system says of it: rows are of one file
//   when their folders are one folder (device and inode, as the system
//   answers now) and their temporary names one name. Of the rows of one
//   file one acts (the remittance the database holds as sent, if any) and
//   none removes; a damaged row is no row of any file.
//
// A row of that record is data from a shared file: any workstation, an
// earlier version, a hand edit or a hostile user may have written it. So the
// recovery acts only on files of the writer's own temporary form
// ("<chosen name>.XXXXXX.gravando", or the form of the version before, with
// ten hexadecimal digits more) in the row's folder, and only on what it sees
// of them. A folder is "provada" when it holds the id the row recorded
// (core/arquivos/identidadepasta.h) and, for a row of this version, has the
// inode number the run's computer saw: a copy of a folder, id file and all,
// is another folder. Only there is a file judged not in the folder, or a
// failure told, or a file removed; and only this database, at the path its
// run saw ("nossa"), removes: a copy, or a database moved, tells of the
// files of its rows and never removes them.
//
// The rule, file by file (what is seen under the temporary name; "toda": any
// row that passes the checks). Told "once" drops the rows as it is told;
// "always" keeps them, told again at every recovery that meets them.
//
//   row   seen under the temporary name            whose     done      told          outcome
//   ----  ---------------------------------------  --------  --------  ------------  ---------------
//   any   names, folder or state not the writer's  -         -         once          Danificado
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
//   R     nothing; the chosen name has another     provada   -         always        NomeDeOutro
//   R     nothing; the chosen name can't be read   provada   -         always        NaoConferido
//   R     nothing, under either name               provada   -         always        ForaDaPasta
//   G     what the writer writes, one row          nossa     proposed  -             Removido
//   G     what the writer writes                   toda      -         once          Sobra
//   G     anything else                            toda      -         once          Estranho
//   G     nothing                                  -         -         -             Ausente
//   D     whole by its digest, one row             nossa     proposed  -             Removido
//   D     whole by its digest                      toda      -         always        Mantido
//   D     not whole, or no digest in the row       toda      -         always        Alterado
//   D     nothing; the chosen name has its digest  toda      -         once          JaNomeado
//   D     nothing; the chosen name can't be read   provada   -         always        NaoConferido
//   D     nothing                                  -         -         -             Ausente
//   any   nothing, or a failure, not provada       -         -         -             NaoVisto
//   any   a failure looking or naming              provada,  -         always        Falha
//                                                  or seen
//
// R: a remittance the database holds as sent; G: a run that never
// committed (its file is no remittance); D: a remittance undone. A file
// proposed for removal goes only once its row was taken (gravadas.h); one
// that could not go then is told as Sobra or Mantido. "Sobra" is a
// leftover the recovery may not remove here (another database's; another
// name leads to it; another row records it; a folder not proven): it is
// nobody's remittance. The rows of a file that more rows record stay until
// the file has its name, and are told with the file. A row of an earlier
// version records no folder id: its folder is never proven.

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

#include <sys/types.h>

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
    // The folder the run wrote into, as pastaDaExecucao gives it
    // (identidadepasta.h's id and the folder's inode number), and the
    // database whose run wrote it: its own text (TBREMESSA_MARCA) and its
    // path as that workstation saw it. Empty in earlier versions' rows.
    QString idPasta;
    QString textoBanco;
    QString caminhoBanco;
    // The row's database is the one reading it, at the path it had when
    // its run wrote the row (gravadas.h remessasGravadas sets it).
    bool desteBanco = false;
};

// What a run records of the folder it writes into: the folder's id and,
// after a colon, the folder's inode number as the run's computer sees it,
// which a copy of the folder (its id file and all) does not keep.
QString pastaDaExecucao(const QString &idDaPasta, ino_t inode);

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
    ForaDaPasta,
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

// The file under a temporary name, as the look found it and holds it open
// (recuperacao.cpp), for a removal proposed to go once its row is taken.
class ArquivoExaminado;

// What came of one file: its row and the other rows that record it.
struct Recuperacao {
    // The row that acts, and is told.
    RemessaGravada gravada;
    // The other sound rows of the same file: never acting, told with it.
    QList<RemessaGravada> outras;
    DestinoGravado destino = DestinoGravado::Falha;
    // The errno of a failure; with Nomeado, of the folder's sync that did
    // not confirm the new name (0 when it did).
    int erro = 0;
    // Danificado: why, in a few words for the user.
    QString defeito;
    // Removido, proposed: the file, held until its row is taken.
    std::shared_ptr<ArquivoExaminado> arquivo;
    // What the user is told of it (frases.h), once written; empty before.
    QString texto;
};

// The rule's last columns: whether the user is told of it, whether its
// rows go, and whether what the user is told depends on what the undo can
// still do for its remittance (frases.h SituacaoDaRemessa).
bool contada(const Recuperacao &recuperacao);
bool resolvida(const Recuperacao &recuperacao);
bool dependeDaSituacao(const Recuperacao &recuperacao);

// The folder as rows of one folder spell it alike: the row's, cleaned of a
// trailing slash and doubled ones.
QString pastaNormalizada(const QString &pasta);

// Looks at the files of the rows given, by the rule above, reading each
// folder's id once; never fails: the outcome says what happened. The rows
// of one file are found among them by what the system says of their
// folders; a removal is only proposed (Removido, with its file held).
QList<Recuperacao> recuperarArquivosGravados(const QList<RemessaGravada> &gravadas);

// The file of a proposed removal whose rows were taken goes, while the
// name still leads to the file held and no other name does: Removido; when
// the file is no longer there, or the name leads elsewhere, Ausente; when it
// could not be removed, Sobra or Mantido (its rows are gone: told now), with
// the errno.
void removerArquivoTomado(Recuperacao &recuperacao);

} // namespace fx::remittance
