/*
 * Byte-level checks of a return record's fields: whether a run is all digits, its numeric value,
 * and the ten-character motives field, whose text form is narrowed to bytes and judged by the byte
 * form.
 */
#include "returnfile/campos.h"

#include <algorithm>

namespace fx::retorno {

bool digitos(QByteArrayView b)
{
    if (b.isEmpty())
        return false;
    for (const char c : b)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Checks nothing, so the caller passes only checked digits; an empty view gives 0.
qint64 numeroDe(QByteArrayView digitos)
{
    qint64 v = 0;
    for (const char c : digitos)
        v = v * 10 + (c - '0');
    return v;
}

bool motivosValidos(QByteArrayView m)
{
    if (m.size() != 10)
        return false;
    for (int i = 0; i < 10; i += 2) {
        const QByteArrayView par = m.sliced(i, 2);
        if (par != QByteArrayView("  ") && !digitos(par))
            return false;
    }
    return true;
}

bool motivosValidos(const QString &m)
{
    if (m.size() != 10)
        return false;
    char b[10];
    for (int i = 0; i < 10; ++i) {
        const char16_t c = m.at(i).unicode();
        // A character beyond ASCII fails here, before narrowing to char could turn it into a byte
        // that passes as a digit.
        if (c > 0x7f)
            return false;
        b[i] = char(c);
    }
    return motivosValidos(QByteArrayView(b, 10));
}

} // namespace fx::retorno
