#pragma once

// SQL literals made from what the user typed, for the statements that are
// still written as text, and their bound-value twins for the statements that
// bind (every new one does):
//
//   BprFormataTextoSql("D'Ávila")   -> 'D''Ávila'
//   BprFormataNumeroSql("1.234,56") -> 1234.56
//   BprFormataNumeroSql("abc")      -> NULL
//   valorNumeroSql("1.234,56")      -> QVariant(1234.56), stored as the literal would be
//
// "Numeric" is strict: after the Brazilian separators are turned into the
// SQL ones, the text (trimmed) must be an optional sign and digits with at
// most one decimal point and at least one digit. Exponents ("1e3"), hex
// ("&H10"), currency signs and blanks inside make it NULL.

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace fx {

// An apostrophe, the text with every apostrophe doubled, an apostrophe. No
// trimming, no change of case; the empty text gives ''. Never fails.
QString BprFormataTextoSql(const QString &texto);

// The text with every "." removed and every "," turned into "."; the word
// NULL (unquoted, for the statement) when that is not a number, the empty
// text included. Never fails.
QString BprFormataNumeroSql(const QString &texto);

// The value BprFormataNumeroSql's literal would store, for binding: a null
// QVariant for NULL, a qint64 for a whole number that fits, a double for any
// other number.
QVariant valorNumeroSql(const QString &texto);

// True when the text, trimmed, is a number as SQL writes it: an optional
// sign, digits, at most one ".", at least one digit.
bool ehNumeroSql(QStringView texto);

// A key written unquoted into a statement ("where cod_titulo = 12"): the
// whole number the trimmed text holds (an optional sign and digits only),
// or nothing when it holds anything else or does not fit 64 bits.
std::optional<qint64> inteiroSql(QStringView texto);

} // namespace fx
