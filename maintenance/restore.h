#pragma once

// The restore: the data of a backup file loaded into the open database.
//
// Twelve tables are copied in a fixed order (the copy plan below) inside one
// transaction, each replacing the table's whole content except the
// beneficiaries, which are written over their namesakes; then the five
// tables of cleaned-up data are emptied (the clean-up batches of TBLIMPEZA
// stay), the transaction is committed and the database compacted. Tables
// the plan does not name keep their rows: TBLIMPEZA, TBGRUPO_SACADO, the CEP
// ranges, banks and agencies, and the code tables.
//
// The backup is only read, never written: it is opened read-only and
// immutable (Conexao::abrirSomenteLeitura), so neither the file nor a journal
// or log beside it changes. The file is checked before anything changes
// (copia.h): one that is not a
// database of this system, that is the open database itself, or whose
// tables do not match the open database's, is refused with the reason.
//
// When a table cannot be copied whole, the user is asked whether to go on,
// never while the transaction is open: the first pass is rolled back, the
// refused rows are shown and the questions asked (Opcoes::continuar), and
// only when every answer is Yes does a second pass run and commit. A No
// leaves the database as it was.
//
// The engine opens no box and has no window: its caller shows the report
// and asks (continuar), and shows the failure it returns; the main program
// follows it with its wait window (an Acompanhamento), the upgrade tool
// calls it without one.
//
//   fx::restauracao::Opcoes o;                    // the upgrade tool:
//   o.chaveSacado = fx::restauracao::ChaveSacado::InscricaoComoGravada;
//   o.continuar = ...;                            //   its own boxes
//   const auto r = fx::restauracao::restaurar(conexaoNova, caminhoDaCopia, o);
//   if (!r.confirmado()) ... put the old database back, tell r.mensagem ...

#include "core/dados/compactacao.h"
#include "maintenance/copia.h"
#include "platform/plataforma.h"

#include <QList>
#include <QString>

#include <functional>

namespace fx::restauracao {

// Who follows the restore on screen. Between iniciar() and encerrar() the
// transaction may be open: etapa() must only repaint, never let events run.
class Acompanhamento {
public:
    virtual ~Acompanhamento() = default;
    // Before the transaction: the wait window appears (maximum 100).
    virtual void iniciar() { }
    // A step of the plan: the caption and the position of the bar.
    virtual void etapa(const QString &legenda, double posicao) = 0;
    // At the end, whichever way it ends (before any box of a failure).
    virtual void encerrar() { }
};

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
    // The upgrade also carries the record of the remittance files that took
    // no name yet (TBREMESSA_GRAVADA), and the database's own text that
    // tells it from a copy (TBREMESSA_MARCA), in the same transaction: the new
    // database serves the same folders, and without its row such a file,
    // whose remittance the data hold as sent, would be taken for a leftover
    // and removed. A restore leaves the open database's record as it is: a
    // backup may come from another time, and a file it never recorded must
    // not be removed for that.
    bool levarRemessasGravadas = false;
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
    // The file was refused as damaged by the engine's check of it.
    bool danificado = false;
    // The tables that could not be copied whole, and their refused rows.
    QStringList tabelasIncompletas;
    QList<LinhaRecusada> recusadas;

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

// The start of the message of a compaction that failed once the data was
// restored; its cause follows.
inline const QString MensagemSemCompactar = QStringLiteral(
    "Os dados foram restaurados, mas não foi possível compactar a base de dados.");

// The caption of the compaction, at the end.
inline const QString LegendaCompactacao = QStringLiteral("Importando a Tabela compactando base de dados...");

// The restore into `destino`, which must be open, with no transaction.
// Never raises.
Resultado restaurar(Conexao &destino, const QString &arquivo, const Opcoes &opcoes = {});

} // namespace fx::restauracao
