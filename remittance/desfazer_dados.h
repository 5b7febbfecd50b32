#pragma once

// What the undo of a remittance reads and writes of the database, without
// widgets: the items one remittance carried, and the undo itself, in one
// transaction.
//
// A remittance is found by its beneficiary, its date ("dd/mm/yyyy") and its
// number within that day. Its items are the rows of TBALTERACAO_TITULO it
// carried: "G" for a title sent, each with the beneficiary's title of its
// nosso número (a log row whose title is not in TBTITULO, none of that
// number or cleaned up, is no item: neither listed nor taken back), and
// every "A" and "B" request it carried, with its title live, cleaned up or
// gone.
//
// What the bank answered is a fact the undo never takes back. A title sent
// goes back among the candidates only while the bank has not answered it
// (occurrence 0) or has refused its entry (3); at any other occurrence
// (registered, paid, written off, protested...) it is protected: listed,
// with why it stays, but neither reset nor deprived of its "G" row.
//
// A request stays sent when the bank may have answered it: its title (the
// beneficiary and the value of the nosso número, whether the title is live,
// cleaned up or gone) kept an answer to an instruction (TBTITULO_RESPOSTA,
// ocorrenciaRetemPedido) that the bank did not date before the
// remittance's day and that was applied after the remittance was made (the
// remittances made before the answer reach at least the remittance's own
// record in TBREMESSA). Every such answer counts, not only the title's last
// occurrence: a tariff debit or a payment after the answer does not erase
// it. An answer dated before the remittance answered an earlier request; one
// applied before the remittance was made cannot answer it; an undated one
// counts as the request's. An answer kept before the program recorded when
// answers were applied (Incerta) may be the request's: the request stays,
// and is told as one that may have been answered, never as answered. So is
// one kept by an answer that may be to a request of the title another
// remittance carried (made before the answer was applied, not dated after
// it) of which no other answer kept can be the answer: the bank may never
// have had this remittance. So is a request whose title's current
// occurrence (live, else cleaned up) is an answer to an instruction not
// dated before the remittance of which no record was kept, and, for a
// remittance an earlier version made (no record of it in TBREMESSA), one
// whose title's current occurrence is any answer but none or the entry's not
// dated before it: that version kept only a title's last answer, which may
// have come after the answer to the request. A request that stays is listed
// with why, and the next remittance does not send it again; any other goes
// back to waiting.
// Occurrence codes compare as numbers; a NULL counts as 0.

#include "core/dados/conexao.h"
#include "core/procedimentos/ocorrencias.h"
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
    QString nossoNumero; // as stored in TBALTERACAO_TITULO
    QString ncNossoNumero;
    QString situacao; // "G", "A" or "B" (upper case)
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
    // title the bank has answered (a protected occurrence) or a request the
    // bank can have answered.
    bool mantido = false;
    // A request kept only by answers the database cannot tell the moment of
    // (Incerta, or the title's occurrence of which no record was kept), or
    // that may be to another remittance's request of its title: the bank may
    // have answered it, not that it did.
    bool incerto = false;
    // The answer that keeps a request: its code and the date the bank gave
    // it (empty when undated); the latest such answer, a certain one first.
    qint64 codResposta = 0;
    QString dataResposta;
};

// The items of the remittance: its titles still there (the protected ones
// marked) and every request it carried (the ones kept marked); highest
// nosso número first (by value), then the newest update first.
QList<ItemRemessa> itensDaRemessa(Conexao &conexao, const ChaveRemessa &remessa);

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
// an item listed as kept is left as it is. A title whose occurrence is not
// protected gets its registration date and number, its occurrence, its
// date and its motives cleared and loses its "G" row; a title that is not
// reset keeps its "G" row; a request gets its remittance date emptied and
// number 0. Each statement asks the title as the database holds it then, not
// as it was listed: a return applied since keeps what it answered.
// Every title and request taken back is restamped with the stamp that
// follows its own. Items that no longer match the remittance are passed
// over (and told as such). A title reset must lose exactly its one "G" row
// of the remittance: any other count of rows fails the undo (fx::Erro
// naming the title). A request is found by its key.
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
