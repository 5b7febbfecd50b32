#pragma once

// The stamp check that keeps one workstation from writing over another's
// change. Every row a screen edits (beneficiaries, payers, payer groups,
// message models, titles, alteration requests) carries the text column
// ult_atualizacao, the moment of its last write as "dd/mm/yyyy hh:nn:ss". An
// edition screen keeps the stamp it loaded and writes with one conditional
// statement, whose new stamp is the one that follows the loaded one:
//
//   fx::Transacao t;
//   const fx::EscritaConcorrente e = fx::ConcorrenciaUltAtualizacao(
//       fx::gCnnBanco,
//       "UPDATE TBCEDENTE SET Nome_cedente = ?, ult_atualizacao = ? WHERE Cod_cedente = ? AND ult_atualizacao = ?",
//       {nome, fx::carimboSeguinte(carimboCarregado), codigo, carimboCarregado},
//       "SELECT 1 FROM TBCEDENTE WHERE Cod_cedente = ?", {codigo});
//   t.confirmar();
//
// The stored stamp is compared as stored, never re-formatted. The check is
// sound only because a row's stamp never repeats: every write that restamps
// a row, checked or not, writes the stamp that follows the one it replaces
// (carimboSeguinte here, the SQL function carimbo_seguinte in a statement
// that restamps rows it has not loaded).
//
// That holds while the row lives, not for a new row under a key handed out
// again: a key numbered as the greatest + 1 (titles, message models, payer
// groups, requests) goes to the next new row once the newest one is
// deleted, and that row, made within the same second, carries the deleted
// one's stamp. Such a write's condition names the row loaded besides its key
// and stamp (a title's beneficiary and nosso número, which the numbering
// never hands out again; a model's title and text; a group's name), while
// `consultaExiste` asks for the key alone: another row under the key is then
// a refusal, never written over nor taken for a row that is gone. (A
// request is read back whole and compared with the one loaded before its
// write.)

#include "core/dados/conexao.h"

#include <QString>
#include <QStringView>
#include <QVariantList>

namespace fx {

inline const QString MensagemRegistroExcluido = QStringLiteral("Registro excluído por outro usuário");
inline const QString MensagemAlteracaoNaoPermitida = QStringLiteral(
    "Registro alterado ou excluído por outro usuário. Alteração não permitida");
inline const QString MensagemExclusaoNaoPermitida = QStringLiteral(
    "Registro alterado ou excluído por outro usuário. Exclusão não permitida");

// The message of a refusal: alteration or deletion.
inline const QString &mensagemConcorrencia(bool exclusao)
{
    return exclusao ? MensagemExclusaoNaoPermitida : MensagemAlteracaoNaoPermitida;
}

// The stamp of a new row: "dd/mm/yyyy hh:nn:ss" from the program's clock.
QString carimboRegistro();

// The stamp a write puts in place of `substituido` (the row's stamp as the
// screen loaded it, which a stamp-checked write finds stored): the later of
// the clock's and one second after `substituido`. So a row's stamp changes on
// every write and never comes back to an earlier value, even for two writes
// within one second or from workstations whose clocks disagree; it runs
// ahead of the clock only by as many seconds as writes came within one.
// A `substituido` that is empty or not a stamp (a row from before stamps)
// gives the clock's stamp.
QString carimboSeguinte(QStringView substituido);
// The same with the clock's stamp given (a run that stamps its rows with one
// moment); an `agora` that is not a stamp counts as no time at all.
QString carimboSeguinte(QStringView substituido, QStringView agora);

enum class ResultadoConcorrencia {
    Gravado,          // the statement changed the row
    AlteradoPorOutro, // the row is there with another stamp: nothing written
    Excluido,         // the row is gone
};

struct EscritaConcorrente {
    ResultadoConcorrencia resultado = ResultadoConcorrencia::Gravado;
    qint64 linhas = 0;
};

// Runs `comando`, an UPDATE or DELETE of one row whose WHERE ends in
// "AND ult_atualizacao = ?" (the stamp kept at load being the last of
// `valores`), on `conexao`, inside the caller's transaction (joined; on its
// own when the caller has none). When it touches no row, `consultaExiste`
// with `chave` tells whether the row is still there (changed by someone
// else) or gone.
//
// A key that reaches more than one row is refused: fx::Erro (FalhaProvedor)
// is raised and the transaction is undone, so nothing of it is committed,
// not even by a caller that went on to confirm. Database failures raise
// fx::Erro as well.
EscritaConcorrente ConcorrenciaUltAtualizacao(Conexao &conexao, const QString &comando, const QVariantList &valores,
                                              const QString &consultaExiste, const QVariantList &chave);

// A stamp-checked write's outcome in a screen's own result type, whose
// Gravado, AlteradoPorOutro and Excluido mean the same as here.
template <class Resultado>
Resultado resultadoConcorrencia(ResultadoConcorrencia r)
{
    switch (r) {
    case ResultadoConcorrencia::Gravado:
        return Resultado::Gravado;
    case ResultadoConcorrencia::AlteradoPorOutro:
        return Resultado::AlteradoPorOutro;
    case ResultadoConcorrencia::Excluido:
        break;
    }
    return Resultado::Excluido;
}

} // namespace fx
