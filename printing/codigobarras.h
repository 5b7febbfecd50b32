#pragma once

// The boleto's 44-digit bar code and its 47-digit linha digitável, with the
// check digits from chkdigit, nnumcalc and barcodegen.

#include "printing/dicionario.h"

#include <QString>

namespace fx::impressao {

struct CodigosBoleto {
    QString codigoBarras;   // 44 digits
    QString linhaDigitavel; // 47 digits
    QString linhaFormatada; // ddddd.ddddd ddddd.dddddd ddddd.dddddd d dddddddddddddd
};

// Composes and checks both codes of a dictionary (keys cod_agencia,
// cod_cedente, nosso_num, dt_vencto and the amount in cents). Every check
// digit must come back from its library: a library that is missing or
// refuses, a due date before 03/07/2000, or a field that is not all digits
// raises fx::Erro with a message naming the title. Nothing is drawn.
CodigosBoleto BprMontaCodigoBarras(const DicImpressao &d);

// The due-date factor of a "dd/mm/yyyy" due date: days since 07/10/1997,
// from 1000 on running 1000..9999 and then again from 1000. "V" or "A" (no
// due date) give 0. Raises fx::Erro for an invalid date or one before
// 03/07/2000 (which has no four-digit factor).
int fatorVencimento(const QString &dtVencto);

// The library answers, empty when no digit came back.
QString BprCalculaDvModulo10(const QString &numero);       // one digit
QString BprCalculaDvCodigoBarras(const QString &numero44); // one digit
QString BprCalculaNcCampoLivre(const QString &numero23);   // two digits
QString BprCalculaNcNossoNumero(const QString &numero);    // two digits, by nnumcalc

// "90790.12345 ..." from the 47 digits.
QString formatarLinhaDigitavel(const QString &linha47);

} // namespace fx::impressao
