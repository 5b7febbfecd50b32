#pragma once

// The leave checks of the edit screen's fields where they differ from the
// entry screen's (titles/base/campostitulo.h), without a window: each takes
// what its field (and the fields it compares with) hold and answers what the
// screen does, in the same ResultadoCampo. Where a field behaves as on the
// entry screen, these pass it on to the entry's check, so that the edit
// screen asks this file alone.
//
//   ResultadoCampo r = checarValorInstrucaoAlteracao(8, u"17,01", u"3000,00");
//   // r.mensagem == "Valor do Juro não pode ser maior do que R$ 17,00", r.recusa, r.seleciona

#include "core/valores/datas.h"
#include "titles/base/campostitulo.h"

#include <QString>

namespace fx::titles {

// --- title data ----------------------------------------------------------------------------

// Due date: marked when empty; invalid (datecheck) refused; before the issue
// date refused (compared only when an issue date is typed); more than 59
// days overdue warned, the value kept and the mark left as it was.
ResultadoCampo checarVencimentoAlteracao(const QString &clip, const QString &texto, const QString &clipEmissao,
                                         const QString &textoEmissao, Data hoje);
// Seu número: an empty one painted without a tool tip; only zeros and ten
// slashes refused as on the entry screen.
ResultadoCampo checarSeuNumeroAlteracao(const QString &texto);

// The refusal of a value not greater than zero, at leaving the box and at saving.
inline const QString MensagemValorTituloPositivo = QStringLiteral("O valor do título deve ser maior do que zero");

// Title value: the text rewritten "##0.00" first; a comma missing, more than
// two decimals, not a number, below zero, zero (the bloqueto decides) and an
// integer part of 12 digits or more refused. Accepted: unmarked, the text
// "##0.00" (the box shows its points once the focus has left).
ResultadoCampo checarValorTituloAlteracao(const QString &texto, bool bloquetoEscolhido, const QString &docBloqueto);
// The value box holds a minus sign before a number ("-5,00", "-0"): an
// amount not greater than zero. No key types the sign; a paste keeps it.
bool valorTituloNegativo(const QString &texto);

// --- instructions --------------------------------------------------------------------------------

// The amounts of instructions 02 to 09 and 14; `valorTitulo` as its box holds it.
ResultadoCampo checarValorInstrucaoAlteracao(int instrucao, const QString &texto, const QString &valorTitulo);
// The dates of instructions 02, 03, 09 and 14; `vencimento` the shown due
// date of the chosen kind, "" when there is none (a discount date of 02 is
// then refused too).
ResultadoCampo checarDataInstrucaoAlteracao(int instrucao, const QString &clip, const QString &texto, const QString &vencimento,
                                            Data hoje);
// The percentages of instructions 03, 07, 10, 12, 13 and 18 (the fine
// percentages always with one decimal).
ResultadoCampo checarPercentualInstrucaoAlteracao(int instrucao, const QString &texto);
// The terms of instructions 11, 12, 13, 15 and 16.
ResultadoCampo checarPrazoInstrucaoAlteracao(int instrucao, const QString &texto);

// --- payer ----------------------------------------------------------------------------------------

enum class TipoPagador { Nenhum, Cnpj, Cpf, Outros };

// The payer's inscription up to its length: no type chosen told (the focus
// goes to the CNPJ option, the leave let go), empty marked, a wrong length
// refused. An answer with `aceito()` and no mark means: the check digits are
// the CNPJ or CPF library's to judge (Outros: accepted, unmarked).
ResultadoCampo checarInscricaoPagador(TipoPagador tipo, const QString &clip);

} // namespace fx::titles
