#pragma once

// What the remittance screens read and write of the database, without
// widgets: the items one remittance carried (for its undo) and the undo
// itself, in one transaction.
//
// A remittance is found by its beneficiary, its date ("dd/mm/yyyy") and its
// number within that day. Its items are the rows of TBALTERACAO_TITULO it
// carried: "G" for a title sent, "A" and "B" for the alteration and
// write-off requests. A title whose bank occurrence is one of the protected
// codes (the bank has registered it, protested it, written it off...) cannot
// be taken back: it is neither listed nor reset, and its rows stay as they
// are. Occurrence codes compare as numbers; a NULL counts as 0.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace fx {
class Conexao;
}

namespace fx::remittance {

// The bank occurrences after which a sent title stays registered.
const QList<int> &codigosOcorrenciaProtegidos();
bool ocorrenciaProtegida(qint64 codigo);

// One remittance, as the undo screen names it.
struct ChaveRemessa {
    QString codCedente; // 13 digits
    QString data;       // "dd/mm/yyyy"
    qint64 numero = 0;  // the day's number
};

// One item the remittance carried, with its title's data for the list.
struct ItemRemessa {
    qint64 codAlteracao = 0;
    QString nossoNumero;   // as stored in TBALTERACAO_TITULO
    QString ncNossoNumero;
    QString situacao;      // "G", "A" or "B" (upper case)
    QString seuNumero;
    QString nomeSacado;    // of the payer register
    QString tipoVencimento;
    QString dataVencimento;
    QVariant valor;        // REAL or NULL
    QString carteira;
    qint64 codOcorrencia = 0;
    QString motivos;       // cod_ocorrencia_rejeitada
};

// The items of the remittance whose title is not protected, highest nosso
// número first (by value), then the newest update first.
QList<ItemRemessa> itensDaRemessa(Conexao &conexao, const ChaveRemessa &remessa);

// What an undo changed.
struct ResultadoDesfazer {
    int titulosDesfeitos = 0;  // titles back among the candidates, their "G" row gone
    int titulosMantidos = 0;   // "G" items whose title was not reset (protected, or changed meanwhile)
    int pedidosDesfeitos = 0;  // requests back among the candidates
};

// Takes the items back in one transaction (all or nothing): a title whose
// occurrence is not protected gets its registration date and number, its
// occurrence and motives cleared and loses its "G" row; a title that is not
// reset keeps its "G" row; a request gets its remittance date emptied and
// number 0. Items that no longer match the remittance are passed over. A
// title reset must lose exactly its one "G" row of the remittance: any
// other count of rows fails the undo (fx::Erro naming the title).
// `progresso` is told (position from 1, count) before each item. The
// beneficiary's last remittance is left as it is, so the day's numbering
// never gives the same number twice. Raises fx::Erro on a database failure
// (nothing then stays changed).
ResultadoDesfazer desfazerRemessa(Conexao &conexao, const ChaveRemessa &remessa, const QList<ItemRemessa> &itens,
                                  const std::function<void(int posicao, int total)> &progresso = {});

} // namespace fx::remittance
