#pragma once

// The clean-up of titles, without windows.
//
// A clean-up run is a numbered batch: one TBLIMPEZA row (number, moment,
// user, "LIMPEZA NORMAL"), and every row of each chosen title moved from
// TBTITULO, TBTITULO_INSTRUCAO and TBTITULO_MENSAGEM into their _EXCLUIDO
// copies, carrying the batch number in COD_LIMPEZA. The alteration requests
// of a title stay where they are. The undo moves a title's rows back with
// COD_LIMPEZA 0; the start-up purge deletes a batch's rows once the purge
// period (TBEXPURGO) has passed.
//
// The screens move the titles as they listed them (key, beneficiary, nosso
// número and stamp; sent titles too): a title deleted or changed since, or
// another title made since under a freed code, stays where it is and is
// reported, and the others move. A clean-up by code alone takes whatever is
// under each code at that moment; it serves callers that hold no list.
//
// Every run is one transaction: a database error (or, by code alone, a
// title gone meanwhile) undoes the whole run and raises fx::Erro, so the
// batch and every title stay as they were. Messages are the caller's,
// after the guard has ended. After a commit the caller compacts the file
// (compactarBase) and the screens refresh the open lists
// (lista::BprAtualizaListasDeTitulos, titles/list/listasabertas.h); a
// failure there no longer touches the committed run.
//
// The titles move in groups of a few hundred; a run tells its caller, before
// each group, the position in the list of the group's first title, so that
// a screen can say which title is being moved (a status bar text; never a
// box, the transaction is open).
//
//   const auto r = limpeza::limparListados(conexao, listados, gsUsuario);
//   limpeza::compactarBase(conexao, avisoDiscoCheio);
//   lista::BprAtualizaListasDeTitulos();

#include "core/dados/compactacao.h"
#include "titles/list/exclusao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::titles::limpeza {

inline const QString TipoLimpezaNormal = QStringLiteral("LIMPEZA NORMAL");

// The three title tables a clean-up moves, with their copies, in the order
// the rows move.
struct ParTabelas {
    QString base;
    QString copia;
};
QList<ParTabelas> tabelasTitulo();

// Told before each group of titles moves: the position, in the list given,
// of the group's first title.
using AvisoGrupo = std::function<void(qsizetype primeiro)>;

struct ResultadoLimpeza {
    qint64 lote = 0;       // the batch number (none, 0, when nothing moved)
    qint64 titulos = 0;    // titles moved
    QStringList recusados; // row texts of the listed titles left where they were
};

// --- pieces, inside a transaction the caller holds ------------------------------
// The new batch: 1 + the greatest COD_LIMPEZA, its TBLIMPEZA row written with
// the current moment and the user given.
qint64 BprCriaLimpeza(Conexao &conexao, const QString &usuario);
// Moves the titles into the copies under the batch number. fx::Erro when a
// title is not there any more (nothing of the run is kept then).
void moverTitulos(Conexao &conexao, const QList<qint64> &codigos, qint64 lote, const AvisoGrupo &aviso = {});

// --- whole runs ---------------------------------------------------------------------
// One batch for the titles as listed, in one transaction, recorded under
// `usuario`. A title no longer as listed stays, its text in `recusados`;
// when none is left to move, no batch is made. The aviso is told positions
// in `titulos`.
ResultadoLimpeza limparListados(Conexao &conexao, const QList<exclusao::TituloListado> &titulos, const QString &usuario,
                                const AvisoGrupo &aviso = {});
// Brings the cleaned-up titles as listed back with COD_LIMPEZA 0, in one
// transaction; their batch row stays. A title no longer among the
// cleaned-up ones as listed (purged, brought back by another workstation, a
// title cleaned up since under a freed code) stays, its text in `recusados`.
ResultadoLimpeza restaurarListados(Conexao &conexao, const QList<exclusao::TituloListado> &titulos, const AvisoGrupo &aviso = {});

// By code alone, whatever title each code holds now:
// One batch for the titles, in one transaction, recorded under `usuario`.
// The situation letter ("D" typed, "G" sent) says which list they were
// chosen from; both move alike.
ResultadoLimpeza limparTitulos(Conexao &conexao, const QList<qint64> &codigos, const QString &situacao, const QString &usuario,
                               const AvisoGrupo &aviso = {});

// Brings cleaned-up titles back with COD_LIMPEZA 0, in one transaction; their
// batch row stays. fx::Erro when a title is no longer among the cleaned-up
// ones (purged, or brought back by another workstation).
qint64 restaurarTitulos(Conexao &conexao, const QList<qint64> &codigos, const AvisoGrupo &aviso = {});

// After a commit: the file compacted; a full disk is told to aviso (text and
// title for a critical box, outside any transaction) and tried once more.
// Other failures are left to the caller.
void compactarBase(Conexao &conexao, const AvisoCompactacao &aviso = {});

// --- purge period -----------------------------------------------------------------
// The stored period in days; nothing when TBEXPURGO has no row (or a NULL):
// then nothing is purged.
std::optional<qint64> lerPrazoExpurgo(Conexao &conexao);
// Replaces the stored period, in one transaction (so a failed write keeps
// the previous one).
void gravarPrazoExpurgo(Conexao &conexao, qint64 dias);

} // namespace fx::titles::limpeza
