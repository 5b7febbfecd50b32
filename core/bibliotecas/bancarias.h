#pragma once

#include <QString>
#include <QtGlobal>

// The bank's five check libraries (bank/bancos.h), each loaded from the
// program folder at its first call and kept loaded (core/bibliotecas/carregador.h).
//
// A library or function that cannot be loaded raises fx::Erro with the
// loader's message, for example "Biblioteca nnumcalc não encontrada.". No
// answer exists then: the callers treat it as a refusal of the value being
// checked (the field is not accepted and its check digits are cleared), and
// show the message to the user.
//
// Texts reach the libraries as Windows-1252 bytes; a character the code page
// cannot carry goes as "?", which every library refuses like any other
// non-digit.

namespace fx::Bancos {

// What nnumcalc answered.
struct Digitos {
    qint16 codigo = 0; // 0 when the digits were computed; any other value is an error code
    QString digitos;   // the two characters of the output buffer after the call
                       // (two blanks when the library wrote nothing)

    bool calculados() const { return codigo == 0; }
};

// The two check digits of the first `tamanho` characters of `numero` (the
// nosso número with 8, the beneficiary code's first 11, the agency's 4).
// The output buffer starts as two blanks.
Digitos nnumcalc(const QString &numero, int tamanho);

// 1 when `digitos` (a date field's typed digits, "ddmmyyyy" when complete) is
// a real date; any other value means invalid.
qint16 datecheck(const QString &digitos);
inline constexpr qint16 DataValida = 1;
inline bool dataValida(const QString &digitos) { return datecheck(digitos) == DataValida; }

// 0 when the 14 digits are a valid CNPJ. The library may rewrite its buffer,
// which is copied back into `cnpj`.
qint16 cnpjcheck(QString &cnpj);

// 0 when the 11 digits are a valid CPF. `digitos` is the two-character
// output buffer as it goes in (callers pass two blanks); both buffers are
// copied back, `digitos` then holding the two computed check digits.
qint16 cpfcheck(QString &cpf, QString &digitos);

// The second check digit of the bar code's free field. `numero` is the number
// followed by its modulus-10 digit; `digito` is the one-character output
// buffer, as it goes in (a blank at the first call, what the first call left
// at the second) and as the library left it. 0: `digito` holds the digit;
// 3: raise the modulus-10 digit by one (9 becoming 0) and call again.
inline constexpr qint32 ElevarDigito = 3;
qint32 barcodegen(const QString &numero, QString &digito);

} // namespace fx::Bancos

namespace fx {

// 1 at once for "00000000000000", without the library; otherwise the answer
// of cnpjcheck, 0 meaning a valid CNPJ. `cnpj` may be rewritten from the
// library's buffer, so callers pass a copy of the field's text. Shows
// nothing; a library that cannot be loaded raises fx::Erro (above).
qint16 BprValidaCnpj(QString &cnpj);

// 1 at once for the ten texts of eleven equal digits ("00000000000" to
// "99999999999"), `dv` untouched; otherwise `dv` becomes two blanks and the
// answer is that of cpfcheck, 0 meaning a valid CPF, with `cpf` and `dv`
// copied back from the library's buffers. Shows nothing; a library that
// cannot be loaded raises fx::Erro (above).
qint16 BprValidaCpf(QString &cpf, QString &dv);

} // namespace fx
