#pragma once

// The remittance run: writes one 400-column remittance file for one
// beneficiary from the rows ticked on the remittance screen, numbers the
// remittance within the day and records in the database that each row was
// sent, all in one transaction.
//
// The screen hands over a snapshot of its ticked rows in the order it shows
// them; the run never looks at the list again. It opens no box and touches no
// widget: it reports its progress through a callback and its outcome in the
// result, whose texts the screen shows as they stand (after the commit, or
// after the roll-back, never while the transaction is open). It reads and
// marks on the caller's thread, which alone uses the connection; only the
// formatting and writing of the rows' records runs on a worker thread, that
// of the run's own queue (fila.h), joined before the run returns.
//
// The file is written whole under a temporary name in the chosen folder and
// synced to the disk before the database commits; only then is it moved onto
// the chosen name. So the user never finds a half file to transmit, and a
// failure before the commit leaves neither a file nor a mark. The user is
// told the file is ready only once the run took the record of its file
// (gravadas.h): a file is told ready to one user, once. The database
// records the file, with its folder (as the system resolves it, and its id
// and inode number), before anything goes into it and, with the commit, as
// this remittance's (gravadas.h); the commit comes only while that record is
// as the run wrote it and the file still under its temporary name. A
// process killed after the commit, or a failure there, leaves the whole file
// under its temporary name, and the next run in the folder (or the
// program's start) gives it its name; before it writes its own file a run
// recovers the folder's recorded files by the rule of recuperacao.h, which
// removes only the leftovers of this database's runs that never committed,
// and only once their rows are taken. A run whose chosen name a recorded file has just
// taken there is refused before anything is written or marked: the name was
// free when the user chose it, and that file is the one to transmit. Nor
// does the file replace, as it takes its name after the commit, a file that
// took the name meanwhile (another workstation's run, or a recovery): it
// stays whole under its temporary name, recorded, and the user is told
// where; only the file the user agreed in the save dialog to replace is
// replaced.
//
// A run whose file would hold more records than the file can number
// (999999), or whose chosen file is one the program keeps (the database and
// its files, the data and program folders' own, a name the program gives
// its own files in a folder, a file a recorded row names:
// core/procedimentos/arquivosguardados.h), even one the user agreed to
// replace, or whose chosen file the user agreed to replace while it carries
// a remittance the database holds as sent (substituicao.h), is refused
// before anything is written or marked.
//
// A title the bank registered or answered, or a request it may have
// answered, while the database held it as not sent
// (core/procedimentos/respostasbanco.h), or one that a remittance a restore
// took back carried (TBREMESSA_RETOMADA), may be the bank's already: the
// list marks it in "Atenção" (marca.h MarcaAtencao), and the run sends
// it only when the screen's row says the user agreed to
// (CandidatoRemessa::atencaoAceita) and the mark is still the one the row
// showed (CandidatoRemessa::marca); any other so marked refuses the run
// before anything is marked, naming it. A request sent keeps the answer that
// marked it: undone, it is marked again. The rows the user left out of the
// run for their mark are named, with why, in the message of its success;
// the rows sent on the user's word that a remittance a restore took back
// carried are named there too, with that remittance's file, and the message
// begins by telling the user to transmit only one of the two files (where
// the run carried nothing else, not this one once that one was
// transmitted). A title "Banco já tem" recorded as the bank collected it
// without registration (fx::sqlCobradoSemRegistro) is never sent.
// The run's words are made apart (frases_execucao.h).

#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"
#include "remittance/arquivoremessa.h"
#include "remittance/candidato.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace fx {
class Conexao;
}

namespace fx::remittance {

// The screen's modality option: titles in collection or in discount.
enum class Modalidade { Cobranca, Desconto };

// A customer's workstation writes the records; one in a bank branch writes
// the fixed test text instead (and records everything the same way).
enum class TipoEstacao { Cliente, Agencia };

// What the screen reports of a row's "Tipo" column: "R" a title, "A" an
// alteration request, "B" a write-off request (upper or lower case). False
// for any other text, and such a row is not handed to the run.
bool tipoCandidatoDeLetra(const QString &letra, TipoCandidato &tipo);

struct OpcoesRemessa {
    // Full path of the file, as confirmed in the save dialog.
    QString caminho;
    // The file that was under that name when the user agreed in the save
    // dialog to replace it: only that file is replaced. Empty when the name
    // was free, which the file then takes only if it still is.
    std::optional<IdentidadeArquivo> substituivel;
    // The 13 digits of the beneficiary the remittance is for.
    QString codCedente;
    Modalidade modalidade = Modalidade::Cobranca;
    TipoEstacao estacao = TipoEstacao::Cliente;
    // The ticked rows, in the order the list shows them.
    QList<CandidatoRemessa> itens;
    // The ticked rows the user left out for their "Atenção" mark
    // (CandidatoRemessa::atencao tells why): the success names them.
    QList<CandidatoRemessa> deixados;
    // Called before each row with its position among the rows (1..total).
    // Only progress widgets may be repainted there: the transaction is open.
    std::function<void(int posicao, int total)> progresso;
};

struct ResultadoRemessa {
    bool ok = false;
    // The path of the file written (the chosen one), empty after a failure.
    QString arquivo;
    // The day's number given to this remittance and its date "dd/mm/yyyy".
    qint64 numeroRemessa = 0;
    QString dataRemessa;
    // Rows sent, by kind.
    int titulos = 0;
    int alteracoes = 0;
    int baixas = 0;
    // Records in the file, header and trailer included (0 for the branch
    // workstation's test file).
    int registros = 0;
    // The sum of the database amounts of the titles written (the trailer's).
    Dinheiro total;
    // Why the run failed, as the user reads it; empty after a success. In
    // the rare case where the database committed but the file could not
    // take its name, numeroRemessa and dataRemessa say which remittance to
    // undo.
    QString falha;
    // Where the whole file is when the run did not end after its commit (the
    // failure says so): its temporary name, or the chosen name when it took
    // it before the failure, or when another hand's file could not get it
    // back; empty otherwise, and when no name is known to lead to it.
    QString arquivoMantido;
    // The texts to show after a success: the information box and the status
    // bar's first panel.
    QString mensagemSucesso;
    QString textoStatus;
    // The user is told that the file is ready to transmit: the run took its
    // row once the disk confirmed the name, its remittance held as sent
    // (gravadas.h tomarProntas). Otherwise the success message
    // says why it may not say so (the disk did not confirm the name; the
    // database, held by another program, could not record it; another
    // workstation named the file and told its own user) and what will.
    bool pronto = false;
    // What the run did, before its own work, with the files earlier runs
    // left in the folder (recorded files named, or kept where their name is
    // taken), for the user, whether the run itself succeeded or not; empty
    // when there is nothing to tell.
    QString recuperacao;
};

// Runs a remittance on the connection given. Never throws: every failure is
// rolled back and described in the result.
ResultadoRemessa BprGeraRemessaCobranca(Conexao &conexao, const OpcoesRemessa &opcoes);

// The records the run would write for the options' items, header and
// trailer included, counted without writing anything; 0 on a branch
// workstation, which writes no records. The count stops soon after it passes
// `limite`.
qint64 registrosDaRemessa(Conexao &conexao, const OpcoesRemessa &opcoes, qint64 limite);

// Creates the folder the remittance files go to when it is missing, with
// mode 0770 whatever the umask, like the database's folder; fx::Erro when it
// cannot be made.
void criarPastaRemessas(const QString &pasta);

// Moments of a run at which a test stops the process to see what a process
// killed there leaves: the file made and recorded as being written, before
// the run's transaction; the whole file synced under its temporary name; the
// commit done before the file takes its name; and the file named before its
// folder is synced.
enum class MomentoRemessa { Anunciada, ArquivoNoDisco, Confirmada, Nomeada };
// For tests only (the program never sets it): called at each moment.
void definirParadaDeTeste(std::function<void(MomentoRemessa)> parada);

// The proposed file name: "COBR400_" or "DESC400_", the day's remittance
// number, "_", the moment as ddMMyyyyhhmmss, ".txt".
QString nomeArquivoProposto(Modalidade modalidade, qint64 numeroDoDia, const DataHora &momento);

// The sentence the bank-branch workstation writes 101 times instead of
// records.
QString fraseTesteAgencia();

} // namespace fx::remittance
