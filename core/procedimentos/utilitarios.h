#pragma once

// Small shared helpers of the screens.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

namespace fx {

// A text that is not empty and made of the digits 0-9 only.
bool soDigitos(QStringView texto);

// Names as a sentence lists them: "A", "A e B", "A, B e C".
QString emFrase(const QStringList &partes);
// The same, naming `maximo` at most: past them, "e outros N".
QString enumerarNomes(const QStringList &nomes, qsizetype maximo = 10);
// Lines a box lists, `maximo` at most: past them, "e outros N" as one more
// line.
QStringList primeirasLinhas(const QStringList &linhas, qsizetype maximo = 10);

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

// A WHERE being built together with the values it binds: the text holds one
// "?" for each value, in the same order.
//
//   CondicaoSql c;
//   c = BprMontaCondicao(c, "Cod_cedente = ?", {codCedente});
//   c = BprMontaCondicao(c, "ucase(Nome_sacado) LIKE ? ESCAPE '\\'", {sql::likeContem(sql::ucase(nome))});
//   conexao.consultar("SELECT ... FROM TBTITULO" + c.texto + " ORDER BY ...", c.valores);
//
// A condition that starts with its own text (" where numero_registro > 0 ")
// is CondicaoSql{that text, {}}.
struct CondicaoSql {
    QString texto;
    QVariantList valores;
};

// The same joining rule as above, the clause's values appended to the
// condition's. The clause must hold exactly one plain "?" per value (a "?"
// inside a quoted literal is text, not a value); otherwise, or with a
// numbered placeholder ("?1"), which would not keep its number once
// clauses are joined, it raises fx::Erro (dados::ErroComando).
CondicaoSql BprMontaCondicao(const CondicaoSql &condicao, const QString &clausula, const QVariantList &valores = {});

} // namespace fx
