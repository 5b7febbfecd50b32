#pragma once

// What the title list and the clean-up screens read of the database,
// without widgets: their rows, streamed one at a time, the row of the
// printed list, and the occurrence drop-down. Failures of the database raise
// fx::Erro.

#include "core/dados/comando.h"
#include "core/dados/conexao.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace fx::titles::consultas {

// The filter of the title list: titles not yet sent, of one beneficiary
// (all when absent), due between two "yyyymmdd" dates (a bound that is
// absent is not applied).
struct FiltroDigitados {
    std::optional<QString> cedente;
    std::optional<QString> vencimentoInicio;
    std::optional<QString> vencimentoFim;
};

// The columns of a row of lerDigitados(), by position.
enum ColunaDigitados {
    DigNosso,
    DigNc,
    DigSeu,
    DigVencimento,
    DigValor,
    DigCarteira,
    DigNome,
    DigCodigo,
    DigTipo,
    DigUltAtualizacao,
    DigCedente,
    // Of a title paid without registration (fx::sqlPagoSemRegistro), its
    // payment, "cc dd/mm/yyyy" (fx::sqlRespostaDoNaoEnviado), whatever answer
    // came after it, or an empty text when it holds none; NULL for any other
    // title.
    DigCobradoSemRegistro
};

// Hands each title of the filter to porLinha, highest nosso número first,
// then highest seu número; the row count. A title the bank collected
// without registration and was paid for is one of them, from the apply of
// that answer on, whatever answer follows it: held as not sent, but paid.
qint64 lerDigitados(Conexao &conexao, const FiltroDigitados &filtro, const std::function<void(const Linha &)> &porLinha);

// At least one title has not been sent.
bool existeTituloNaoEnviado(Conexao &conexao);

// One title as the printed title lists show it (the list of titles not yet
// sent and the sent-titles report), with its beneficiary's name and the
// descriptions of its carteira, document, boleto and occurrence (none for a
// code the table lacks); no row when the title (or one of its carteira,
// document or boleto rows) is gone.
Registros tituloDoRelatorio(Conexao &conexao, qint64 codTitulo);

// What a clean-up list shows.
enum class SituacaoLimpeza { Todos, Digitados, Gerados };
struct FiltroLimpeza {
    std::optional<QString> cedente;
    SituacaoLimpeza situacao = SituacaoLimpeza::Todos;
    std::optional<QString> vencimentoInicio; // "yyyymmdd"
    std::optional<QString> vencimentoFim;
};

// The columns of a row of lerTitulosLimpeza(), by position.
enum ColunaLimpeza {
    LimCodigo,
    LimNosso,
    LimNc,
    LimDataRemessa,
    LimNumRemessa,
    LimSeu,
    LimNome,
    LimVencimento,
    LimValor,
    LimCarteira,
    LimTipo,
    LimOcorrencia,
    LimMotivos,
    LimCedente,       // as stored, to name the title listed
    LimUltAtualizacao // the stamp, as stored
};

// Hands each title of `tabela` (TBTITULO, or TBTITULO_EXCLUIDO for the
// undo) that the filter takes to porLinha, with its payer's name from the
// register, highest nosso número first; the row count.
qint64 lerTitulosLimpeza(Conexao &conexao, const QString &tabela, const FiltroLimpeza &filtro,
                         const std::function<void(const Linha &)> &porLinha);

// A bank occurrence, for the occurrence drop-down.

} // namespace fx::titles::consultas
