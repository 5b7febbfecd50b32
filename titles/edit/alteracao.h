#pragma once

// The save of an edited title: the title entered but not yet sent written
// back over its TBTITULO row, with its instructions, its messages and the
// payer or drawer the payer register does not hold yet, all in one
// transaction on the connection it is given.
//
// The row is written only while it is the title loaded, as it was loaded:
// the UPDATE is conditioned on the key, the beneficiary and nosso número, on
// the title being unsent (numero_registro = 0) and on the stamp kept at
// loading. Another workstation's change, the title sent meanwhile, or
// another title made under its freed code since, is a refusal; a code that
// names no title is the other refusal; either way nothing is written.
// Nothing is shown here: the screen tells the user once the transaction is
// over.
//
//   titles::AlteracaoTitulo a{tituloLido.carregado(), dataOfTheScreen};
//   const titles::ResultadoAlteracao r = titles::alterarTitulo(conexao, a);
//   switch (r.resultado) { ... }
//
// What an edit never writes keeps its stored value: the key, the nosso
// número and its digits, the parcel kind, the printed mark, the bank's
// registration columns and the clean-up batch.

#include "core/procedimentos/titulos.h"
#include "titles/base/dadostitulo.h"

#include <QString>

namespace fx::titles {

struct AlteracaoTitulo {
    // The title the screen loaded: its key, beneficiary, nosso número and
    // stamp, exactly as stored.
    TituloCarregado titulo;
    // What the screen holds. The nosso número, the series and the
    // numbering choice are not read.
    DadosTitulo dados;
};

enum class ResultadoAlteracaoTitulo {
    Gravado,          // committed
    AlteradoPorOutro, // changed by another workstation, sent to the bank meanwhile, or deleted and its code
                      // given to another title
    Excluido,         // no title has the code
    Falha,            // a step failed: everything undone
};

struct ResultadoAlteracao {
    ResultadoAlteracaoTitulo resultado = ResultadoAlteracaoTitulo::Gravado;
    // A failure's step, "Erro ao ...", and the database's own text.
    QString mensagem;
    QString causa;
    // The stamp the save wrote (Gravado): the title's from then on.
    QString ultAtualizacao;
    explicit operator bool() const { return resultado == ResultadoAlteracaoTitulo::Gravado; }
};

inline const QString MensagemTituloAlterado = QStringLiteral("Título alterado com sucesso.");
inline const QString MensagemErroAlterarTitulo = QStringLiteral("Erro ao alterar Titulo.");

// Saves the edited title on `conexao` in one transaction (a transaction the
// caller holds is joined). Never throws.
ResultadoAlteracao alterarTitulo(Conexao &conexao, const AlteracaoTitulo &alteracao);

} // namespace fx::titles
