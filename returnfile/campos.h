#pragma once

// The checks and forms of a return record's fields that the reading and the
// apply share (the folder's own, no interface of it).

#include <QByteArrayView>
#include <QString>

namespace fx::retorno {

// Whether the bytes are digits, at least one.
bool digitos(QByteArrayView b);

// The value of bytes already checked to be digits.
qint64 numeroDe(QByteArrayView digitos);

// Motives: five pairs, each two digits or two blanks.
bool motivosValidos(QByteArrayView m);
bool motivosValidos(const QString &m);

} // namespace fx::retorno
