#pragma once

// What the remittance screens read of the database, without widgets: the
// candidates of a remittance run with why a row may be the bank's already
// ("Atenção"), the record that the bank has such a row, the titles already
// sent with their report's row and the occurrence lists. The undo's are
// desfazer_dados.h.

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

// The titles not yet sent that the filter lists, with their carteira's
// kind, by nosso número then code: Cod_Titulo, Nosso_Numero,
// NC_Nosso_Numero, Seu_Numero, tipo_vencimento, Data_Vencimento,
// Valor_Titulo, Nome_sacado, Descricao_especie, the bank's answer while
// held as not sent (fx::sqlRespostaDoNaoEnviado: of a title paid without
// registration, its payment), the remittances a
// restore took back that carried it (retomadasDoTexto), Ult_atualizacao,
// Cod_Carteira and cod_ocorrencia (the bank's last occurrence on it, also
// one the list does not tell, such as the refusal of its entry), handed to
// porLinha as they are read; the row count. A title
// recorded as the bank collected it without registration
// (fx::sqlCobradoSemRegistro, core/procedimentos/ocorrencias.h) is none.
enum ColunaCandidatos {
    CanCodigo,
    CanNosso,
    CanNc,
    CanSeu,
    CanTipo,
    CanVencimento,
    CanValor,
    CanNome,
    CanCarteira,
    CanResposta,
    CanRetomadas,
    CanCarimbo,
    CanCodCarteira,
    CanOcorrencia
};
qint64 lerTitulosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const std::function<void(const Linha &)> &porLinha);

// The alteration and write-off requests not yet sent, of the filter's
// beneficiary and nosso número bounds, only those of `situacao` when it is
// "A" or "B", by nosso número (as a number), date of the last update and
// code: cod_alteracao, nosso_numero, situacao (upper case),
// nc_nosso_numero, data_remessa, resposta (the bank's answer while held as
// not sent: Resposta_sem_envio), retomadas (retomadasDoTexto) and carimbo
// (ult_atualizacao).
Registros pedidosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const QString &situacao);

// The SQL expression of the remittances a restore took back that carried
// the title `t` (the table's name in the statement: its beneficiary and the
// value of its nosso número), or the request `a` (its key, with the same
// beneficiary, nosso número value and kind), found by the index of
// TBREMESSA_ITEM (Cod_cedente, Nosso_Numero); NULL when none did. Read by
// retomadasDoTexto.
QString sqlRetomadasDoTitulo(const QString &t);
QString sqlRetomadasDoPedido(const QString &a);
// Those remittances out of the expression's text, in the order they were
// taken back.
QList<RemessaRetomada> retomadasDoTexto(const QString &texto);

// Whether the carteira is one of those the bank collects without
// registration (12, 13).
bool carteiraSemRegistro(qint64 codCarteira);
// Whether the bank's answer ("cc dd/mm/yyyy") tells the title paid: a
// settlement, whole, partial, at the notary's or after a write-off (06, 07,
// 15, 17).
bool respostaDePagamento(const QString &resposta);
// Whether the bank's answer ("cc dd/mm/yyyy") tells the title's entry
// confirmed (02): the bank holds it registered.
bool respostaDeRegistro(const QString &resposta);
// What the bank did not do of a row it refused (respostaDeRecusa, marca.h): "o título
// não foi registrado", "a alteração não foi feita", "a baixa não foi feita".
QString naoFeito(TipoCandidato tipo);
// The mark as the list shows it, each reason true of the row: "O banco já
// registrou este título: ENTRADA CONFIRMADA em 14/03/2024" (a title's 02,
// which stays after a later refusal of the entry),
// "O banco já recebeu o pagamento deste título: LIQUIDAÇÃO em 14/03/2024" (a
// payment; "O banco já cobrou este título: ..." of a title of carteira 12
// or 13), "O banco já respondeu por este título: ..." (any other answer to a
// title); of a request, from its mark (MarcaPedido): "O banco pode já ter
// este pedido: ..." (done), "O banco fez em parte e recusou em parte este
// pedido: ABATIMENTO CONCEDIDO em 13/03/2024 (feito); INSTRUÇÃO REJEITADA em
// 14/03/2024 (recusado)" (an alteration done in part), "O banco recusou este
// pedido: INSTRUÇÃO REJEITADA em 14/03/2024; a baixa não foi feita" (refused),
// and "O banco respondeu com INSTRUÇÃO REJEITADA em 14/03/2024, que pode ser
// a este pedido ou a outro do título" (an answer that may be another
// request's); and "Levado na remessa 1 de 16/12/2026 (arquivo X), desfeita
// por um restore: o banco pode já tê-lo", joined by ". " when more than one
// apply; empty for no mark. `descricoes` is the occurrence table. A paid
// title is so named wherever its mark is shown: in the list, in the
// question before a run that would send it, and in "Banco já tem".
QString textoAtencao(TipoCandidato tipo, const MarcaAtencao &marca, const QList<ItemOcorrencia> &descricoes);
// Whether a request's mark tells only that the bank refused it: a sure
// refusal, nothing of it done, no answer that may be to it unsure, and every
// remittance a restore took back that carried it made no later than the
// refusal's day (the bank refused what they carried). The bank received it
// and did not do it: sent again, it is not done twice. Never a title's.
bool marcaDeRecusa(TipoCandidato tipo, const MarcaAtencao &marca);
// What the bank did not do of a request its mark holds refused: naoFeito
// of one refused whole, "parte da alteração não foi feita" of an alteration
// done in part; empty when nothing of it is refused for certain (a
// write-off done, whatever came after).
QString recusaDaMarca(TipoCandidato tipo, const MarcaAtencao &marca);
// Whether a row's "Atenção" text is that of a title the bank collected
// without registration and was paid for.
bool atencaoDeCobradoSemRegistro(const QString &atencao);
// "00000080-37 (título): <its mark>", for the boxes that name marked rows;
// past ten rows, "e outros N". Lines joined by `quebra`.
QString linhasComAtencao(const QList<CandidatoRemessa> &candidatos, const QString &quebra);

// A row of the candidate list with an "Atenção" mark, as the list showed it,
// that the user recorded the bank has (after checking with the bank).
struct ListadoComAtencao {
    CandidatoRemessa candidato; // its key, nosso número and mark's text
    QString carimbo;            // its title's or request's stamp when listed
};
// A row so recorded: held as sent by that remittance, or, a title the bank
// collected without registration that no remittance carried, as the bank's
// answer shows it (numero 0, `data` the date of that answer).
struct RegistradoComoEnviado {
    CandidatoRemessa candidato;
    QString data; // the remittance's date, dd/mm/yyyy
    qint64 numero = 0;
    QString resposta = QString(); // the answer it was recorded by, as the list names it, when no remittance carried it
};
// A row that could not be recorded, and why, for the user.
struct NaoRegistrado {
    CandidatoRemessa candidato;
    QString motivo;
};
struct ResultadoBancoJaTem {
    QList<RegistradoComoEnviado> registrados;
    QList<NaoRegistrado> recusados;
};
// Records, in one transaction, each row that can be, and names each one
// that cannot, with why: never all or nothing. A row is held as sent by the
// remittance that carried what the bank has: the item its answer is paired
// with (TBTITULO_RESPOSTA; a title's, the entry item its 02 is paired with),
// else the latest remittance that carried it (one a restore took back when
// that alone marks it). A title gets that remittance's registration date and
// number and a "G" log row, numbered as the run numbers them; a request
// gets its remittance's date and number; each keeps its answer. A title the
// bank collected without registration (carteira 12 or 13), paid, that no
// remittance carried is recorded as the bank's answer shows it
// (fx::sqlCobradoSemRegistro: the answer's date, no remittance, no log row), and
// leaves the list. Every row changed is restamped. A row no longer as
// listed (sent, changed, deleted, its mark no longer the one shown), or any
// other that no remittance carried, is named with why and left as it is. A
// remittance a restore took back may share its date and number with a later
// one (the restore brought back the day's counter, and the next run counts
// past the remittances a restore took back: only in a database made before
// it did, or for a remittance undone before the restore): the row takes them
// all the same, the date and number the bank received it under, and stays
// as recorded, since the undo of that later remittance lists only what that
// remittance carried. `descricoes` is the occurrence table the list was
// searched with. Raises fx::Erro on a database failure (nothing written
// then).
ResultadoBancoJaTem registrarQueOBancoTem(Conexao &conexao, const QString &codCedente, const QList<ListadoComAtencao> &linhas,
                                          const QList<ItemOcorrencia> &descricoes);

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

} // namespace fx::remittance
