#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace fx::ChkDigit {

// What libchkdigit answered to one request.
struct Resposta {
    qint32 resultado = 1; // the function's result: 0 when the digit was computed
    QString retorno;      // the record's two return-code characters, "00" to "05"
    QChar digito;         // the record's Digito character ("0" when there is no digit)

    bool calculado() const { return resultado == 0; }
};

// Calls CHKDIGIT of libchkdigit.so, loaded from the program folder at the
// first call, with a request record the caller filled (one of the records of
// chkdigit/chkdigit.h). Raises fx::Erro when the library or its function is
// missing (see core/bibliotecas/carregador.h).
qint32 chamar(void *registro);

// The modulus-10 digit of a field of 1 to 25 digits, by a RegDigitoCampo
// request: the number left-aligned and padded with blanks, its length
// left-aligned in two characters, everything else zero bytes. A number longer
// than the field is refused with "02" without calling the library.
Resposta digitoCampo(const QString &numero);

// A RegDigitoBarras request of 1 to 100 digits: `tipo` "I25" gives the
// general check digit of a bar code (the digit already in its place is
// skipped), an empty `tipo` the modulus 10 of all digits. The number is
// left-aligned, its length written as three digits, everything else zero
// bytes. A number longer than the field is refused with "02" without calling
// the library.
Resposta digitoBarras(const QString &numero, const QString &tipo);

} // namespace fx::ChkDigit
