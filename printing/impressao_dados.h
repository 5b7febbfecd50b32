#pragma once

// The reading of the database for the screens that print: the titles a
// filter lists for printing, and the one title a screen shows (the print
// dialog, the title consultation): whether it is still that title printing
// what it printed when the screen loaded it, and its stamp. With the print
// dictionary, the library fxprintingdados, which needs nothing of the
// printing of pages.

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

// The title a screen shows, for a print of that title and no other: what
// names it as the screen loaded it, and the summary of what its boleto
// printed then (resumoImpresso; empty when the screen has none).
struct TituloMostrado {
    TituloCarregado titulo;
    QString resumo;
};

// resumoImpresso of the boleto of the title under that code as stored now,
// read in one read transaction (the caller's, when it has one, so that a
// screen takes it with what it shows); empty when the title has no boleto
// to print (it or a row it names is missing, or a field cannot be read as
// the boleto needs it, an amount out of range among them). A failure of
// the database raises fx::Erro.
QString resumoImpressoDoTitulo(Conexao &conexao, qint64 codTitulo);

// True while the title under the code is the one the screen loaded (its
// beneficiary and nosso número) and its boleto prints what it printed then:
// a change of the title's other fields (a return's occurrence, its
// registration, the stamp a write gives it) is no change for its print. A
// screen without the summary is held to the stamp it loaded
// (fx::tituloComoCarregado). Read in one read transaction.
[[nodiscard]] bool impressoComoCarregado(Conexao &conexao, const TituloMostrado &mostrado);

} // namespace fx::impressao
