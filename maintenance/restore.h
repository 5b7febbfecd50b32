#pragma once

// The restore: the data of a backup file loaded into the open database.
//
// Sixteen tables are copied in a fixed order (the copy plan below) inside
// one transaction, each replacing the table's whole content except the
// beneficiaries, which are written over their namesakes; then the five
// tables of cleaned-up data are emptied (the clean-up batches of TBLIMPEZA
// stay), the transaction is committed and the database compacted. Tables
// the plan does not name keep their rows: TBLIMPEZA, TBGRUPO_SACADO, the CEP
// ranges, banks and agencies, and the code tables. The remittances made
// (TBREMESSA), what they carried (TBREMESSA_ITEM), those a restore took back
// (TBREMESSA_RETOMADA) and the bank's answers (TBTITULO_RESPOSTA) are data
// like the titles; a backup of a version that did not keep them has them
// derived from what it holds, as the upgrade derives them
// (restore_derivacao.h).
//
// What the restore takes back stays known: the remittances the open
// database holds as sent and the backup does not (or holds another under
// their date and number: remessasQueORestoreDesfaz) are kept in the restored
// database (TBREMESSA_RETOMADA, with their file, its digest and the
// restore's moment, and what they carried in TBREMESSA_ITEM, as the open
// database's marks held them), numbered after the restored remittances; so
// are those the open database kept from earlier restores, but for one the
// restored data hold as sent again; each once, also one taken back again
// after "Banco já tem" held its rows as sent by it. Their files may have
// reached the bank: a run that carries their titles names them, and a kept
// file that carries them is never told plainly ready.
//
// The backup is only read, never written: it is opened read-only and
// immutable (Conexao::abrirSomenteLeitura), so neither the file nor a journal
// or log beside it changes. The file is checked before anything changes
// (verificarArquivo, copia.h): one that is not a database of this system,
// that is the open database itself, that the engine finds damaged, whose
// tables do not match the open database's, or that holds a value its column
// would not take, is refused with the reason. The backup makes the same
// check of every copy it writes (backup.h), so a backup told made is one
// this restore takes.
//
// The restore writes only while no other program uses the database: it
// makes this program's shared hold on the use lock (core/dados/travauso.h,
// Opcoes::uso) exclusive before its first write and keeps it so to its end,
// so that no program starts using the database meanwhile, then shares it
// again. While another program or workstation uses the database it is
// refused (MensagemEmUso) and nothing changes.
//
// When a table cannot be copied whole, the user is asked whether to go on,
// never while the transaction is open: the first pass is rolled back, the
// refused rows are shown and the questions asked (Opcoes::continuar), and
// only when every answer is Yes does a second pass run and commit. A No
// leaves the database as it was.
//
// The engine opens no box and has no window: its caller shows the report
// and asks (continuar), and shows the failure it returns (the words of each,
// and of the question before a restore, are in restore_frases.h); the main program
// follows it with its wait window (an Acompanhamento), the upgrade tool with
// its progress window and standard error.
//
//   fx::restauracao::Opcoes o;                    // the upgrade tool:
//   o.chaveSacado = fx::restauracao::ChaveSacado::InscricaoComoGravada;
//   o.continuar = ...;                            //   its own boxes
//   const auto r = fx::restauracao::restaurar(conexaoNova, caminhoDaCopia, o);
//   if (!r.confirmado()) ... put the old database back, tell r.mensagem ...

#include "core/dados/compactacao.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/valores/datas.h"
#include "maintenance/copia.h"
#include "maintenance/restore_acompanhamento.h"
#include "maintenance/restore_derivacao.h"
#include "maintenance/restore_frases.h"
#include "platform/plataforma.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fx {
class TravaUso;
}

namespace fx::restauracao {

struct Opcoes {
    // The connection the backup is read through; nullptr: gCnnBackup. It is
    // opened on the file and closed at the end.
    Conexao *origem = nullptr;
    Acompanhamento *acompanhamento = nullptr;
    // How a duplicate payer's row is found (see copia.h).
    ChaveSacado chaveSacado = ChaveSacado::InscricaoPreenchida;
    // Asked, with no transaction open, for each table of the plan that could
    // not be copied whole, in the plan's order: the report of its refused
    // rows (shown critical, OK; the engine's texts of the refusals go to
    // the log with it, Caixa::textosDoMotor) and the plan's question
    // (Yes/No, Yes preselected). True goes on; none answers No.
    std::function<bool(const plataforma::Caixa &relatorio, const QString &pergunta)> continuar;
    // The disk-full message of the compaction; none: it retries once without a word.
    AvisoCompactacao avisoCompactacao;
    // This program's hold on the use of the database (core/dados/travauso.h).
    // A shared hold is made exclusive for the restore's write and shared
    // again at its end; an exclusive one stays as it is. None: this program
    // holds none, and the restore takes the lock of `destino`'s database
    // exclusively itself and gives it up at its end.
    TravaUso *uso = nullptr;
    // The upgrade also carries the record of the remittance files that took
    // no name yet (TBREMESSA_GRAVADA), and the database's own text that
    // tells it from a copy (TBREMESSA_MARCA), in the same transaction: the new
    // database serves the same folders, and without its row such a file,
    // whose remittance the data hold as sent, would be taken for a leftover
    // and removed. A row of an earlier version comes with the tellings and
    // the removal mark it kept in Id_pasta ("|avisos:n", "|removendo:mark")
    // in their own columns. A restore keeps the open database's record, rows
    // and files alike (a backup may come from another time, and a file it
    // never recorded is not removed for that), and makes each row's state
    // agree with the restored data, by what its file carries (its date,
    // number and digest, core/procedimentos/remessasenviadas.h), in the same
    // transaction:
    // - a row R whose file's remittance the restored data do not hold as
    //   sent becomes D: its file is never told ready to transmit; marked so
    //   (Outro_arquivo), R or D, when they hold its date and number as
    //   another file's remittance, or the backup's record gives them to
    //   another file (a number given again after a restore of an older
    //   backup, to a run whose file may even carry the same);
    // - a row D (undone, or made so by the restore of an older backup) that
    //   the backup's record holds as R, with the same names and digest,
    //   becomes R again, no longer taken for a removal, when the restored
    //   data hold its file's remittance as sent: its file is told ready at
    //   the next start, once its content is found to be the one the digest
    //   records, and is never removed. Only the backup's own record says
    //   that the file was not undone in part after its run;
    // - a row R of the backup's record that the open database no longer
    //   records (a start removed the file of a remittance a restore of an
    //   older backup had taken back), whose file's remittance the open data
    //   did not hold as sent and the restored data do, is recorded again, R,
    //   so that the next start tells the file ready, or that it is gone and
    //   what to do; marked so (Do_backup), since the open database keeps no
    //   trace of a file told ready: one found under its name may have been
    //   told, and transmitted, before a restore took its remittance back,
    //   and is told so. A file told ready under the open data is not told
    //   again.
    // The upgrade takes no remittance back either: the backup's record of
    // those a restore took back comes as it is.
    bool levarRemessasGravadas = false;
    // The upgrade's: the last day a stored answer of the bank may be dated
    // (its own day and DiasDepoisDeHoje, core/procedimentos/ocorrencias.h).
    // A later date is kept as none, in the same transaction
    // (restore_derivacao.h semDatasAdiante), and told in
    // Resultado::respostasSemData. None: a restore keeps what it restores.
    std::optional<Data> ultimoDiaDasRespostas;
};

enum class Desfecho {
    Restaurado,   // committed (the compaction may still have failed: see mensagem)
    Recusado,     // the file was refused before anything changed
    Interrompido, // the user answered No after a table: nothing changed
    Falhou,       // an error before the commit: nothing changed
};

struct Resultado {
    Desfecho desfecho = Desfecho::Falhou;
    // Why it was refused or failed, or what failed after the commit.
    QString mensagem;
    // The engine's own texts of the failure mensagem tells, for the log with
    // its box (Caixa::textosDoMotor).
    QList<TextoDoMotor> textosDoMotor;
    // The caller shows mensagem in a box (OK, no icon): set for a refusal, a
    // failure, and a compaction that failed after the commit
    // (MensagemSemCompactar and its cause), unless the compaction's only
    // failure was a full disk that avisoCompactacao told.
    bool avisar = false;
    // The file was refused by the check of what it holds (verificarArquivo):
    // damaged, not of the open database's shape, or with a value its column
    // would not take.
    bool arquivoInvalido = false;
    // The tables that could not be copied whole, and their refused rows.
    QStringList tabelasIncompletas;
    QList<LinhaRecusada> recusadas;
    // Once confirmed: the answers whose date was kept as none
    // (Opcoes::ultimoDiaDasRespostas), for the log.
    QList<RespostaSemData> respostasSemData;

    bool confirmado() const { return desfecho == Desfecho::Restaurado; }
};

// One step of the copy plan.
struct EtapaPlano {
    QString tabela;
    QString legenda;     // empty: the caption stays as it is
    double posicao = -1; // below 0: the bar stays as it is
    QString pergunta;    // asked when the table could not be copied whole
};
// The copy plan, in its order.
const QList<EtapaPlano> &planoDeCopia();

// Why the check of a backup file refused it.
struct RecusaDoArquivo {
    enum class Motivo {
        Leitura,    // the file could not be read (a disk that fails): erro
        Danificado, // the engine finds it damaged: motor holds its report
        Forma,      // not a backup of the system's database: texto says why
    };
    Motivo motivo = Motivo::Danificado;
    QString texto;
    // The check's report, for the log with the box that tells the refusal:
    // the engine's (Danificado, Leitura) or texto (Forma).
    TextoDoMotor motor;
    std::optional<Erro> erro;
};

// The check a backup file passes before anything is copied from it, made by
// the restore and by the backup of the copy it has just written: the
// engine's quick check (every page read once), the file's tables and
// columns against those of `sistema` (EsquemaBackup::ler, which fills
// `esquema`), and its values against the types of those columns
// (EsquemaBackup::verificarValores). `arquivo` is a connection open on the
// file, `sistema` one on a database of the system's shape (the restore's:
// the database it restores into). Nothing when the file passes. A failure
// of `sistema`, or of the file after its quick check other than damage,
// raises fx::Erro.
std::optional<RecusaDoArquivo> verificarArquivo(Conexao &arquivo, Conexao &sistema, EsquemaBackup &esquema);

// The restore into `destino`, which must be open, with no transaction.
// Never raises.
Resultado restaurar(Conexao &destino, const QString &arquivo, const Opcoes &opcoes = {});

// A remittance the restore takes back: the open database's data hold it as
// sent, and the backup's do not, or hold another remittance under its date
// and number. Its titles and requests come back as not sent, and the next
// remittance sends them again; the restore keeps it, with what it carried,
// in the restored database (TBREMESSA_RETOMADA).
struct RemessaDesfeitaPeloRestore {
    QString data; // dd/mm/yyyy
    qint64 numero = 0;
    // Its file, as its run recorded it (TBREMESSA: the folder and the name
    // chosen), or as the record of a file not yet under its name has it;
    // empty when neither knows it.
    QString arquivo;
    // Its files not yet told ready, where the record knows them
    // (TBREMESSA_GRAVADA, under the names the user chose; a file of another
    // remittance of its date and number is not its); none once told.
    QStringList arquivos;
    // What the open database holds as sent in it: its titles, then its
    // requests.
    QList<respostas::ChaveItem> itens;
    // Those of them the backup does not hold as not sent, with what it
    // holds of each: after the restore they stay so, and do not come back
    // as not sent. The others do.
    struct NoBackup {
        enum class Estado {
            Enviado, // sent by the backup's remittance `data`/`numero`
            Limpo,   // among the cleaned-up titles and requests
            Ausente, // not in the backup at all (made after it)
        };
        respostas::ChaveItem item;
        Estado estado = Estado::Ausente;
        QString data; // dd/mm/yyyy
        qint64 numero = 0;
    };
    QList<NoBackup> outrosNoBackup;
};

// The remittances a restore of `arquivo` into `destino` would take back, for
// the question asked before it: those the backup does not hold as sent, and
// those it holds another remittance under the same date and number for, by
// what each carries (the digest of its file, TBREMESSA, and the file that
// digest is of; where either database does not know it, its titles and
// requests). Read with no transaction open, the backup only read (as the
// restore reads it), nothing written. Empty when there are none, and when
// the file cannot be read (the restore then tells why). Never raises.
QList<RemessaDesfeitaPeloRestore> remessasQueORestoreDesfaz(Conexao &destino, const QString &arquivo);

// What the question before the restore says of them, ahead of its
// confirmation: each remittance with its files and what it carried, and what
// becomes of each item: it comes back as not sent only where the backup
// holds it so; of the rest, what the restored data hold (sent by another
// remittance, cleaned up, not there at all). The words are
// restore_frases.h's textoDoAviso; empty when there are none.
QString avisoDeRemessasDesfeitas(const QList<RemessaDesfeitaPeloRestore> &remessas);

} // namespace fx::restauracao
