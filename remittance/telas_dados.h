#pragma once

// What the remittance screens read and write of the database, without
// widgets: the candidates of a remittance run, the titles already sent with
// their report's row, the occurrence lists, the items one remittance carried
// (for its undo) and the undo itself, in one transaction.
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

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/ocorrencias.h"
#include "remittance/candidato.h"
#include "remittance/recuperacao.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace fx::remittance {

// The filter of the candidate list. Dates are "yyyymmdd" and compare with
// the due date; a bound that is absent is not applied.
struct FiltroCandidatos {
    std::optional<QString> cedente; // the beneficiary's code
    bool desconto = false;          // Tipo_Cobranca "D"; "C" otherwise
    std::optional<QString> vencimentoInicio;
    std::optional<QString> vencimentoFim;
    std::optional<qint64> nossoInicio; // nosso número bounds, as numbers
    std::optional<qint64> nossoFim;
    QString inicioNomeSacado; // beginning of the payer's name (any case); all when empty
};

// What the bank answered of a candidate the database holds as not sent:
// the bank's occurrence and its date, "cc dd/mm/yyyy" (the date empty when
// the bank gave none); empty for a candidate the bank has not answered so.
// A title is so when the bank holds it registered (ocorrenciaProtegida),
// unless its carteira is one collected without registration (12, 13),
// which no remittance carries; a request when a return applied while it
// was held as not sent gave its title an answer the bank can have given to
// it (TBALTERACAO_TITULO.Resposta_sem_envio). Either may be the bank's
// already: the list marks it, and a run sends it only on the user's word.
// The SQL expression of a title's, for the title's table under `t`.
QString sqlRespostaSemEnvio(const QString &t);
// The bank's answer so given, for the list and its question: "ENTRADA
// CONFIRMADA em 03/03/2024" (the code's description, "OCORRÊNCIA nn" when
// it has none, and its date when given); empty for an empty text.
// `descricoes` is the occurrence table (listarOcorrencias).
QString textoRespostaSemEnvio(const QString &resposta, const QList<ItemOcorrencia> &descricoes);

// The titles not yet sent that the filter lists, with their carteira's
// kind, by nosso número then code: Cod_Titulo, Nosso_Numero,
// NC_Nosso_Numero, Seu_Numero, tipo_vencimento, Data_Vencimento,
// Valor_Titulo, Nome_sacado, Descricao_especie and the bank's answer while
// held as not sent (sqlRespostaSemEnvio), handed to porLinha as they are
// read; the row count.
enum ColunaCandidatos { CanCodigo, CanNosso, CanNc, CanSeu, CanTipo, CanVencimento, CanValor, CanNome, CanCarteira, CanResposta };
qint64 lerTitulosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const std::function<void(const Linha &)> &porLinha);

// The alteration and write-off requests not yet sent, of the filter's
// beneficiary and nosso número bounds, only those of `situacao` when it is
// "A" or "B", by nosso número (as a number), date of the last update and
// code: cod_alteracao, nosso_numero, situacao (upper case),
// nc_nosso_numero, data_remessa, resposta (the bank's answer while held as
// not sent: Resposta_sem_envio).
Registros pedidosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const QString &situacao);

// "A", "A e B", "A, B e C"; past ten names, "e outros N".
QString enumerarNomes(const QStringList &nomes);
// A ticked row as a text names it: "00000010-37 (título)", "(alteração)",
// "(baixa)".
QString nomeDoCandidato(const CandidatoRemessa &candidato);

// The filter of the sent-titles list. Dates are "yyyymmdd"; a bound that is
// absent is not applied.
struct FiltroGerados {
    std::optional<QString> cedente;    // the beneficiary's code
    std::optional<qint64> ocorrencia;  // the bank occurrence (NULL counts as 0)
    std::optional<qint64> nossoInicio; // nosso número bounds, as numbers
    std::optional<qint64> nossoFim;
    std::optional<QString> remessaInicio; // the registration date
    std::optional<QString> remessaFim;
    std::optional<QString> vencimentoInicio;
    std::optional<QString> vencimentoFim;
};

// The titles already sent that the filter lists, highest nosso número
// first: Nosso_numero, NC_Nosso_Numero, Seu_Numero, Data_Vencimento,
// Valor_Titulo, Descricao_especie, Nome_sacado, Cod_Titulo,
// tipo_vencimento, Ult_atualizacao, numero_registro, data_registro,
// ocorrencia (0 for none) and cod_ocorrencia_rejeitada.
Registros titulosGerados(Conexao &conexao, const FiltroGerados &filtro);
// The same rows handed to porLinha as they are read (the sent-titles list);
// the row count. Columns by position, in the order above.
enum ColunaGerados {
    GerNosso,
    GerNc,
    GerSeu,
    GerVencimento,
    GerValor,
    GerCarteira,
    GerNome,
    GerCodigo,
    GerTipo,
    GerUltAtualizacao,
    GerNumeroRegistro,
    GerDataRegistro,
    GerOcorrencia,
    GerMotivos
};
qint64 lerTitulosGerados(Conexao &conexao, const FiltroGerados &filtro, const std::function<void(const Linha &)> &porLinha);

// The rejection motives, by description (as stored, line breaks and all),
// for the occurrence drop-downs beside the occurrences themselves
// (fx::listarOcorrencias).
QList<ItemOcorrencia> listarOcorrenciasRejeitadas(Conexao &conexao);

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
