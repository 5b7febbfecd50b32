#pragma once

// What the remittance screens read of the database, without widgets: the
// candidates of a remittance run, the titles already sent with their
// report's row and the occurrence lists. The undo's are desfazer_dados.h.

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
// Valor_Titulo, Nome_sacado, Descricao_especie and the bank's answer while
// held as not sent (respostas::sqlRespostaDoTitulo), handed to porLinha as they are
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

} // namespace fx::remittance
