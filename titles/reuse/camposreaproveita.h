#pragma once

// The leave checks of the fields of the screen that makes titles from a
// remittance file, without a window: the value shared by every title, the
// instruction parameters (date, value, percentage and days of each frame)
// and their limits against the title value. Each answers what the screen
// does (titles/base/campostitulo.h: mark, rewrite, message, focus, refuse,
// select).
//
//   ResultadoCampo r = checarValorReaproveita(u"1234");   // texto "1234,00", accepted
//   ResultadoCampo d = checarValorInstrucaoReaproveita(2, u"990,01", u"1.000,00");
//   // d.mensagem == "Valor do desconto não pode ser maior do que R$ 990,00"

#include "core/valores/datas.h"
#include "titles/base/campostitulo.h"

#include <QString>

namespace fx::titles::reaproveita {

// The value of every title ("Valor do Título"): empty marked (each title
// keeps its record's value); without a comma, ten whole digits and two
// decimals; a third decimal refused; shown "##0.00" when accepted.
ResultadoCampo checarValorReaproveita(const QString &texto);
// The value as its change rewrites it while typed: 13 digits without a
// comma become 11, a comma and 2. Nothing when unchanged.
std::optional<QString> valorReaproveitaAoDigitar(const QString &texto);
// Whether the typed value is complete (the focus then moves on).
bool valorReaproveitaCompleto(const QString &texto);

// The date of frame 02 or 03; `vencimento` is the due date shown
// ("dd/mm/yyyy"), or "" when there is none.
ResultadoCampo checarDataInstrucaoReaproveita(int instrucao, const QString &clip, const QString &texto, const QString &vencimento,
                                              Data hoje);
// The values of frames 01 to 07; `valorTitulo` as the value field holds it.
ResultadoCampo checarValorInstrucaoReaproveita(int instrucao, const QString &texto, const QString &valorTitulo);
// The percentages of frames 03, 07, 10 and 12.
ResultadoCampo checarPercentualReaproveita(int instrucao, const QString &texto);
// The days of frames 11, 12, 15 and 16.
ResultadoCampo checarPrazoReaproveita(int instrucao, const QString &texto);

// The money limit shown in a message: base × multiplicador ÷ divisor with
// "#,##0.0000", cut after the second decimal.
QString limiteReaproveita(const QString &valorTitulo, long long multiplicador, long long divisor);

} // namespace fx::titles::reaproveita
