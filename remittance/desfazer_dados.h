#pragma once

// What the undo of a remittance reads and writes of the database, without
// widgets: the items one remittance carried, and the undo itself, in one
// transaction.
//
// A remittance is found by its beneficiary, its date ("dd/mm/yyyy") and its
// number within that day; its place among the remittances made is the
// greatest Cod_remessa of TBREMESSA of that date and number (0 for one an
// earlier version made, which has no record of its own: the items the
// upgrade derived for it have Cod_remessa 0 in TBREMESSA_ITEM). Its items are
// the rows of TBALTERACAO_TITULO it carried: "G" for a title sent, each with
// the beneficiary's live title of its nosso número (a log row whose title is
// not in TBTITULO, none of that number or cleaned up, is no item: neither
// listed nor taken back), and every "A" and "B" request it carried, with its
// title live, cleaned up or gone. A row of that date and number that a
// remittance a restore took back carried (TBREMESSA_RETOMADA; "Banco já tem"
// records such a row under it) and this one did not (its items in
// TBREMESSA_ITEM) is that other remittance's: never listed, never taken back.
// The day's number counts past such a remittance, but a database may hold
// a later run given the same date and number before it did.
//
// What the bank answered is a fact the undo never takes back, and the bank
// can have answered only what it received: which item an answer can answer,
// and the item it is paired with, are core/procedimentos/respostasbanco.h's.
//
// A title sent stays registered only for an answer of the bank applied after
// the remittance was made: an answer its title kept (TBTITULO_RESPOSTA) other
// than none or the refusal of its entry (0, 3), applied when the remittance
// was made already (Ultima_remessa at least the remittance's place) and not
// dated before the remittance's day, whether paired or kept by an earlier
// version (Incerta); or, for an answer the database keeps no record of (an
// earlier version applied it), the title's occurrence, when it is protected
// (not 0 or 3) and no answer kept has its code and date. Any other title is
// taken back: its registration cleared and its "G" row deleted; its
// occurrence, its date and its motives are cleared only when the occurrence
// is 0 or 3, so that an answer that came before the remittance (the payment
// of a title collected without registration) stays on the title.
//
// A request stays sent when the bank answered it or may have:
//   - it answered it when an answer kept is paired with it, without doubt;
//   - it may have answered it when the answer paired with it could have been
//     another request's too (Par_incerto); when an answer paired with
//     another item of its title, with that doubt, could have answered it
//     (podeResponder); when an answer an earlier version kept (Incerta,
//     unpaired) could have; or when its title's occurrence (live, else
//     cleaned up) answers a request of its kind, is not dated before the
//     remittance's day and no answer kept has its code and date (an earlier
//     version applied it without a record).
// Any other request goes back to waiting: an answer of another kind (a 21
// never keeps a write-off), one applied before the remittance was made or
// dated before its day, and one paired with another request without doubt,
// answered something else. A request that stays is listed with why, and the
// next remittance does not send it again.
// Occurrence codes compare as numbers; a NULL counts as 0.
//
// Everything is read once for the remittance, whatever its size, and every
// statement run per item finds its row by its key: an undo costs what it
// moves, not the history the database holds.

#include "core/dados/conexao.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/respostasbanco.h"
#include "remittance/recuperacao.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace fx::remittance {

// One remittance, as the undo screen names it.
struct ChaveRemessa {
    QString codCedente; // 13 digits
    QString data;       // "dd/mm/yyyy"
    qint64 numero = 0;  // the day's number
};

// Where an item's title was found.
enum class TituloDoItem {
    Ativo,  // in TBTITULO
    Limpo,  // only in TBTITULO_EXCLUIDO (cleaned up)
    Ausente // nowhere: a request of a title since deleted
};

// One item the remittance carried, with its title's data for the list.
struct ItemRemessa {
    qint64 codAlteracao = 0;
    // The title's Cod_Titulo (live, or cleaned up); 0 when it is gone.
    qint64 codTitulo = 0;
    QString nossoNumero; // as stored in TBALTERACAO_TITULO
    QString ncNossoNumero;
    respostas::TipoItem tipo = respostas::TipoItem::Entrada; // a title sent, an alteration or a write-off
    QString seuNumero;
    QString nomeSacado; // of the payer register
    QString tipoVencimento;
    QString dataVencimento;
    QVariant valor; // REAL or NULL
    QString carteira;
    qint64 codOcorrencia = 0;
    QString motivos;        // cod_ocorrencia_rejeitada
    QString dataOcorrencia; // the date the bank gave the occurrence; empty when undated
    TituloDoItem titulo = TituloDoItem::Ativo;
    // An item the undo leaves as it is, listed so that the user sees why: a
    // title the bank answered after the remittance was made, or a request
    // the bank answered or may have answered.
    bool mantido = false;
    // A request the bank may have answered, not one it did: an answer that
    // could have been to another request too, one kept by an earlier
    // version, or its title's occurrence of which no record was kept. If the
    // remittance's file never reached the bank, the request must be given
    // again.
    bool incerto = false;
    // The answer that keeps an item: its code and the date the bank gave it
    // (empty when undated); the latest such answer, a certain one first.
    qint64 codResposta = 0;
    QString dataResposta;
    // Of an item taken back whose title shows an answer of the bank (for a
    // title, any but 0 and 3; for a request, one that answers requests):
    // that answer came before the remittance (applied before it was made,
    // dated before its day, or paired with an item of an earlier
    // remittance), rather than being another item's.
    bool respostaAnterior = false;
};

// The items of the remittance, each judged: its titles still live and every
// request it carried, the ones that stay marked (mantido); highest nosso
// número first (by value), then the newest update first.
QList<ItemRemessa> itensDaRemessa(Conexao &conexao, const ChaveRemessa &remessa);

// What the undo lists of a remittance: its items (itensDaRemessa), and how
// many titles and requests of its date and number are another
// remittance's, one a restore took back under which "Banco já tem"
// recorded them: never listed, never taken back.
struct ListaDaRemessa {
    QList<ItemRemessa> itens;
    int titulosDeRetomada = 0;
    int pedidosDeRetomada = 0;
};
ListaDaRemessa listaDaRemessa(Conexao &conexao, const ChaveRemessa &remessa);

// Whether the undo can still take back items of the remittance of that date
// and number (of any beneficiary), and when it can take back none, whether
// titles of it were cleaned up.
SituacaoDaRemessa situacaoDaRemessa(Conexao &conexao, const QString &data, qint64 numero);

// Why the undo left an item it was given.
enum class MotivoMantido {
    Listado,          // listed as kept: the bank had answered it
    RespondidoDepois, // a return applied after the list answered it
    ForaDaRemessa     // no longer of this remittance (undone or changed elsewhere)
};

struct ItemMantido {
    ItemRemessa item;
    MotivoMantido motivo = MotivoMantido::Listado;
    // A request the bank may have answered (ItemRemessa::incerto), as the
    // undo judged it inside its transaction.
    bool incerto = false;
};

// What an undo changed.
struct ResultadoDesfazer {
    int titulosDesfeitos = 0; // titles back among the candidates, their "G" row gone
    int titulosMantidos = 0;  // "G" items whose title was not reset
    int pedidosDesfeitos = 0; // requests back among the candidates
    int pedidosMantidos = 0;  // requests left sent
    // Every item left (titles and requests), in the order given, with why.
    QList<ItemMantido> mantidos;
};

// Takes the items back in one transaction (all or nothing), and only them:
// an item listed as kept is left as it is. A title taken back gets its
// registration date and number cleared (its occurrence, its date and its
// motives too when the occurrence is 0 or 3) and loses its "G" row; a title
// that stays keeps its "G" row; a request gets its remittance date emptied
// and number 0. Every item is judged again inside the transaction, as the
// database holds it then, not as it was listed: a return applied since
// keeps what it answered. Every title and request taken back is restamped
// with the stamp that follows its own. Items that no longer match the
// remittance are passed over (and told as such). A title taken back must
// lose exactly its one "G" row of the remittance: any other count of rows
// fails the undo (fx::Erro naming the title). Each title, "G" row and
// request is found by its key.
// The record of the remittance's file still under its temporary name, if
// any, goes too (gravadas.h): that file is no longer named, and the next
// run in its folder removes it.
// `progresso` is told (position from 1, count) before each item. The
// beneficiary's last remittance is left as it is, so the day's numbering
// never gives the same number twice. Raises fx::Erro on a database failure
// (nothing then stays changed).
ResultadoDesfazer desfazerRemessa(Conexao &conexao, const ChaveRemessa &remessa, const QList<ItemRemessa> &itens,
                                  const std::function<void(int posicao, int total)> &progresso = {});

} // namespace fx::remittance
