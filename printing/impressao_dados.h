#pragma once

// The reading of the database for the print screens: the titles a filter
// lists for printing, and the stamp of the one title a screen shows.

#include "core/dados/conexao.h"
#include "core/procedimentos/titulos.h"

#include <QString>

#include <optional>

namespace fx::impressao {

struct FiltroImpressao {
    int bloqueto = 6;                  // TBTITULO.Cod_Bloqueto: 5 (CCB) or 6
    std::optional<QString> cedente;    // the beneficiary's code; all when absent
    QString vencimentoInicio;          // yyyymmdd; no bound when empty
    QString vencimentoFim;             // yyyymmdd; no bound when empty
    std::optional<qint64> nossoInicio; // nosso número bounds, as numbers
    std::optional<qint64> nossoFim;
    QString situacao;         // "I" printed, "N" not printed, anything else both
    QString inicioNomeSacado; // beginning of the payer's name; all when empty
};

// The titles of the filter with their carteira's kind, by nosso número:
// Cod_Titulo, Ind_Impressao, Nosso_numero, NC_Nosso_Numero, Seu_Numero,
// tipo_vencimento, Data_Vencimento, Valor_Titulo, Descricao_especie and
// nome_sacado.
Registros titulosParaImpressao(Conexao &conexao, const FiltroImpressao &filtro);

// The stamp stored now of the title a screen loaded as `titulo` (the title
// under its code with its beneficiary and nosso número, whatever its stamp);
// nothing when another title, or none, is under the code. Read in the
// caller's transaction, right after a write of its own that restamped the
// title, it is the stamp the screen holds from then on.
std::optional<QString> carimboDoTitulo(Conexao &conexao, const TituloCarregado &titulo);

} // namespace fx::impressao
