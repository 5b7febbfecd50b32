#pragma once

// How the title list and its report show a title's numbers.

#include <QPair>
#include <QString>
#include <QStringView>

namespace fx::titles::formatos {

// A stored number laid into a pattern of "0" digits and literal characters
// ("000.000.000-00"): a text of digits is zero-padded on the left to the
// pattern's digits (extra digits go in front); any other text is returned as
// stored.
QString digitosNoPadrao(const QString &texto, QStringView padrao);

// The nosso número as eight digits, the separator, its two check digits.
QString nossoNumeroComDigitos(const QString &nossoNumero, const QString &digitos, QStringView separador);

// "CPF", "CNPJ" or "OUTROS" and the inscription laid out for that kind; both
// empty for any other kind (no drawer).
QPair<QString, QString> inscricaoRelatorio(const QString &tipo, const QString &inscricao);

// "00000-000".
QString cep(const QString &texto);

// An amount in cents as the lists show it: "1.234,56" (the pattern
// "#,##0.00"), written directly, since a list formats it for every row.
QString valorLista(qint64 centavos);
// Its sort key: the whole part zero-padded to `digitos`, "," and the cents
// (the pattern "000…0.00").
QString chaveValor(qint64 centavos, int digitos);

} // namespace fx::titles::formatos
