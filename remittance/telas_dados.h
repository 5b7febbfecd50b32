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
// with why it stays, but neither reset nor deprived of its "G" row. A
// request goes back to waiting unless the bank can have answered it: its
// title holds the answer to an instruction (ocorrenciaRetemPedido) that the
// bank did not date before the request's remittance was made. An answer
// dated before it answered an earlier request; an undated one (never dated,
// or kept before the date was) is taken as this request's. A request kept
// is listed with why, and the next remittance does not send it again. A
// request whose title is gone goes back to waiting; one whose title was
// cleaned up is judged by the cleaned-up title. Occurrence codes compare as
// numbers; a NULL counts as 0.

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/ocorrencias.h"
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

// The titles not yet sent that the filter lists, with their carteira's
// kind, by nosso número then code: Cod_Titulo, Nosso_Numero,
// NC_Nosso_Numero, Seu_Numero, tipo_vencimento, Data_Vencimento,
// Valor_Titulo, Nome_sacado and Descricao_especie, handed to porLinha as
// they are read; the row count.
enum ColunaCandidatos { CanCodigo, CanNosso, CanNc, CanSeu, CanTipo, CanVencimento, CanValor, CanNome, CanCarteira };
qint64 lerTitulosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const std::function<void(const Linha &)> &porLinha);

// The alteration and write-off requests not yet sent, of the filter's
// beneficiary and nosso número bounds, only those of `situacao` when it is
// "A" or "B", by nosso número (as a number), date of the last update and
// code: cod_alteracao, nosso_numero, situacao (upper case),
// nc_nosso_numero, data_remessa.
Registros pedidosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const QString &situacao);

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
