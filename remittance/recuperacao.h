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
// Telling a file ready to transmit is the database's act too: it is told
// only by whoever takes its rows, in a transaction that finds them as they
// were read and finds held as sent the remittance the file carries (the
// marks of its date and number, and the digest its run recorded of it,
// core/procedimentos/remessasenviadas.h), never by date and number alone,
// and only once. A file a live run holds (its lock seen on either name) is
// its run's to tell. A row R whose remittance the database no longer holds
// (a restore of an earlier backup, an undo of an earlier version, that
// number given again to another run after such a restore) is judged as a
// row D: its file is no remittance of this database.
//
// The rule, file by file (what is seen under the temporary name; "toda": any
// row that passes the checks). Told "once" drops the rows as it is told;
// "always" keeps them, told again at every recovery that meets them, the
// ones told least lately first.
//
//   row   seen under the temporary name            whose     done      told          outcome
//   ----  ---------------------------------------  --------  --------  ------------  ---------------
//   any   names, folder or state not the writer's  -         -         once          Danificado
//   any   a file a live run holds locked           toda      -         -             EmUso
//   R     no digest in the row                     toda      -         always        SemResumo
//   R     whole; the chosen name free              toda      named     once, ready   Nomeado
//   R     whole; an empty file has the chosen name toda      -         always        NomeVazio
//   R     whole; another file has the chosen name  toda      -         always        NomeOcupado
//   R     not whole; the run's file has the name   toda      -         once, ready   NomeadoComOutro
//   R     not whole (changed, or linked elsewhere) toda      -         always        Alterado
//   R     nothing; a live run holds the chosen name toda     -         -             EmUso
//   R     nothing; the chosen name has its digest  toda      -         once, ready   JaNomeado
//   R     nothing; a file has the chosen name, and
//         the row keeps no digest to check it by   provada   -         once, ready   JaNomeado
//   R     nothing; the chosen name has another     provada   -         always (1)    NomeDeOutro
//   R     nothing; the chosen name can't be read   provada   -         always        NaoConferido
//   R     nothing, under either name               provada   -         always (1)    ForaDaPasta
//   G     what the writer writes, one row          nossa     proposed  -             Removido
//   G     what the writer writes                   toda      -         once          Sobra
//   G     anything else                            toda      -         once          Estranho
//   G     nothing                                  -         -         -             Ausente
//   D     whole by its digest, one row (2)         nossa     proposed  -             Removido
//   D     whole by its digest                      toda      -         always        Mantido
//   D     not whole, or no digest in the row       toda      -         always        Alterado
//   D     nothing; the chosen name has its digest  toda      -         once          JaNomeado
//   D     nothing; the chosen name can't be read   provada   -         always        NaoConferido
//   D     nothing                                  -         -         -             Ausente
//   G, D  taken for removal; nothing               provada   -         -             Apagado
//   any   nothing, or a failure, not provada       -         -         -             NaoVisto
//   any   a failure looking or naming              provada,  -         always        Falha
//                                                  or seen
//
// The row's state as judged (estadoJulgado): R, a remittance the database
// holds as sent, whatever the row's state says (its file is never removed);
// G, a run that never committed (its file is no remittance); D, a
// remittance undone, or one the database no longer holds as sent. "Ready":
// the user is told to transmit the file, once the rows were taken, right
// before the user is told, as the remittance is held as sent (a remittance
// no longer held is told not to be transmitted); a program that ends before
// leaves the rows, and the next recovery tells the file; a file found under
// its name whose row a restore recorded again (RemessaGravada::doBackup) is
// told as one that may have been transmitted before; one whose titles or
// requests a remittance a restore took back carried too
// (RemessaGravada::retomadas) is told naming that remittance's file, with
// what to do whether it was transmitted or not (frases.h). (1): told of no
// more, the rows kept, when the undo lists nothing of the remittance (the
// bank has taken its titles): the user has nothing left to do about it.
// (2): not while the database holds as sent a remittance of the row's date
// and number, its own or another's (that number given again): such a file
// is kept, and told always (Mantido), with what is true of it.
// A named file whose folder's sync did not confirm the name (Nomeado, with
// its errno) keeps its rows and is told ready by the next recovery, which
// finds it under its name.
//
// A file proposed for removal goes only once its rows were taken: the take
// marks them, while the database holds as sent no remittance of a row's
// date and number (their column Marca_remocao carries the mark of the take,
// so that a run whose row it is can no longer commit), the file goes, and
// the rows go after it. A process that ends in between leaves the marked rows to the
// next recovery, which removes the file if it is still what its row says,
// or drops the rows when the folder no longer holds it (Apagado). One that
// could not go then is told as Sobra or Mantido. "Sobra" is a leftover the
// recovery may not remove here (another database's; another name leads to
// it; another row records it; a folder not proven): it is nobody's
// remittance. The rows of a file that more rows record stay until the file
// has its name, and are told with the file; rows are of one file when the
// names they record lead to one file (its device and inode), whatever their
// spelling, or, when nothing is there, when their folders are one folder and
// their names one name. A row of an earlier version records no folder id:
// its folder is never proven.
//
// One look reads each file at most once, and no more bytes in all than
// the largest two remittance files hold, the files of remittances the
// database holds as sent first; a digest that records another size than the
// file's is no match, and nothing is read for it. A file the look had no
// bytes left for waits, untold, for the next look.

#include "core/procedimentos/respostasbanco.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace fx::remittance {

// What the undo can still do for a remittance, for what the user is told of
// its file (desfazer_dados.h situacaoDaRemessa).
enum class SituacaoDaRemessa {
    Desconhecida, // not looked up (the database failed)
    Desfazivel,   // the undo lists items of it it can take back
    Limpa,        // the undo lists nothing, and titles of it were cleaned up
    SemItens,     // the undo lists nothing (the bank has taken its titles)
};

// The state of a run's file, as its row records it.
enum class EstadoGravado {
    Gravando,    // 'G': the run has not committed; its file is no remittance
    Registrada,  // 'R': a remittance the database holds as sent
    Desfeita,    // 'D': that remittance was undone; its file is to be transmitted no more
    Desconhecido // anything else in the row: a damaged row
};

// A remittance a restore took back (TBREMESSA_RETOMADA) that carried titles
// or requests a row's file carries too: its file, as its run recorded it,
// and what both carried.
struct RetomadaComum {
    QString data; // dd/mm/yyyy
    qint64 numero = 0;
    QString pasta;
    QString nome;
    // What both carried, each title and request once (juntarItemComum).
    QList<respostas::ChaveItem> itens;
};

// Adds `item` to `itens` unless one of its kind and nosso número is there:
// the words name a title or a request once, whichever remittance carried it.
inline void juntarItemComum(QList<respostas::ChaveItem> &itens, const respostas::ChaveItem &item)
{
    if (std::none_of(itens.cbegin(), itens.cend(),
                     [&item](const respostas::ChaveItem &i) { return i.tipo == item.tipo && i.nossoNumero == item.nossoNumero; }))
        itens.append(item);
}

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
    // What the recoveries wrote into the row (its columns Marca_remocao and
    // Avisos): the mark of the take that took it for the removal of its
    // file, empty when none did; and how many recoveries told it. The count
    // as the row holds it too, for the row to be found as it was read.
    QString remocao;
    qint64 avisos = 0;
    QVariant avisosLidos = qint64(0);
    // The row's database is the one reading it, at the path it had when
    // its run wrote the row (gravadas.h remessasGravadas sets it).
    bool desteBanco = false;
    // The database holds as sent the remittance the row's file carries:
    // the marks of its date and number, and that remittance is the one whose
    // run recorded the row's digest (gravadas.h remessasGravadas sets it,
    // for every row that records a remittance).
    bool enviada = true;
    // The database holds as sent a remittance of the row's date and number,
    // but not the one its file carries: that number was given again, to
    // another run whose file is another (after a restore of a backup made
    // before the row's run). Its file is kept, never told ready nor
    // removed, and told so (gravadas.h remessasGravadas sets it).
    bool numeroDeOutra = false;
    // A row D whose remittance the undo took back in part (the bank had
    // answered the rest, whose marks stay): judged as undone, its file never
    // told ready, but kept, for the marks left hold it (recuperacoes.h
    // olharRemessas sets it).
    bool mantidaComoDesfeita = false;
    // A restore recorded the row again from the backup's record (its column
    // Do_backup): the open database no longer recorded it, and its file
    // may have been told ready, and transmitted, before a restore took its
    // remittance back. A file found under its name is told so.
    bool doBackup = false;
    // The remittances a restore took back that carried titles or requests
    // of the remittance the row's file carries (gravadas.h remessasGravadas
    // sets them, for a row whose remittance the database holds as sent):
    // their files may have reached the bank with them, so this file is never
    // told plainly ready, and what the user does about it depends on
    // whether they did. `todosRetomados`: every title and request of its
    // remittance went in one of them.
    QList<RetomadaComum> retomadas;
    bool todosRetomados = false;
};

// The state the rule judges a row by: a row whose remittance the database
// holds as sent is judged as a row R, whatever its state says (changed by
// hand or by another program, or left D by an undo a restore took back):
// its file is that remittance's, never removed; but for a row D of a
// remittance undone in part, judged as undone and kept. A row R whose
// remittance the database no longer holds as sent is judged as a row D.
EstadoGravado estadoJulgado(const RemessaGravada &gravada);

// Whether the row was taken for the removal of its file.
inline bool tomadaParaRemover(const RemessaGravada &gravada) { return !gravada.remocao.isEmpty(); }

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
    Apagado,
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
    // What the undo can still do for its remittance, where what the user is
    // told depends on it (dependeDaSituacao), once looked up.
    SituacaoDaRemessa situacao = SituacaoDaRemessa::Desconhecida;
    // What the user is told of it (frases.h), once written; empty before.
    QString texto;
    // Told by this recovery: the look wrote its text, within the bound of
    // one box. An outcome to tell that is not waits for the next recovery.
    bool aContar = false;
    // The take found its remittance no longer held as sent: its text is
    // written again, by what the take found.
    bool mudouNaTomada = false;
};

// The rule's last columns: whether the user is told of it, whether its
// rows go, whether the user is told to transmit the file (which only the
// take of its rows, finding its remittance held as sent, may tell), and
// whether what the user is told depends on what the undo can still do for
// its remittance.
bool contada(const Recuperacao &recuperacao);
bool resolvida(const Recuperacao &recuperacao);
bool pronta(const Recuperacao &recuperacao);
bool dependeDaSituacao(const Recuperacao &recuperacao);
// Whether it is told at every recovery that meets it (its rows stay).
inline bool contadaSempre(const Recuperacao &recuperacao) { return contada(recuperacao) && !resolvida(recuperacao); }

// The folder as rows of one folder spell it alike: the row's, cleaned of a
// trailing slash and doubled ones.
QString pastaNormalizada(const QString &pasta);

// Looks at the files of the rows given, by the rule above, reading each
// folder's id once; never fails: the outcome says what happened. The rows
// of one file are found among them by what the system says of the file
// their names lead to, or of their folders; a removal is only proposed
// (Removido, with its file held).
QList<Recuperacao> recuperarArquivosGravados(const QList<RemessaGravada> &gravadas);

// The file of a proposed removal whose rows were taken goes, while the
// name still leads to the file held and no other name does: Removido; when
// the file is no longer there, or the name leads elsewhere, Ausente; when it
// could not be removed, Sobra or Mantido (its rows are gone: told now), with
// the errno.
void removerArquivoTomado(Recuperacao &recuperacao);

} // namespace fx::remittance
