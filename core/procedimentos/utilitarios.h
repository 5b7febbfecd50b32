#pragma once

// Small shared helpers of the screens.

#include <QString>
#include <QVariant>

namespace fx {

// Trims the text in place (callers pass a copy of a field's text) and tells
// whether what is left is not empty and made of "0" only.
bool BprSomenteZeros(QString &texto);

// The substitute when the value is NULL (a null QVariant, as a record set
// gives for a NULL column), otherwise the value. An empty text is not NULL.
QVariant BprValorSeNulo(const QVariant &valor, const QVariant &substituto);

// Adds a clause to a WHERE being built: " Where " + clause when the
// condition so far is blank, else condition + " and " + clause. The caller
// keeps the result as its new condition.
QString BprMontaCondicao(const QString &condicao, const QString &clausula);

} // namespace fx
