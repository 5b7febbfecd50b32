#include "core/dados/sqltexto.h"

namespace fx {

namespace {

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

// An optional sign, digits with at most one ".", at least one digit. ASCII
// digits only: other scripts' digits mean nothing to SQL.
bool formaNumerica(QStringView t)
{
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digitos = 0;
    bool ponto = false;
    for (; i < t.size(); ++i) {
        if (digito(t[i]))
            ++digitos;
        else if (t[i] == u'.' && !ponto)
            ponto = true;
        else
            return false;
    }
    return digitos > 0;
}

// The text with the Brazilian separators turned into SQL's.
QString converterSeparadores(const QString &texto)
{
    QString r = texto;
    r.remove(u'.');
    r.replace(u',', u'.');
    return r;
}

} // namespace

QString BprFormataTextoSql(const QString &texto)
{
    QString r = texto;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

bool ehNumeroSql(QStringView texto) { return formaNumerica(texto.trimmed()); }

QString BprFormataNumeroSql(const QString &texto)
{
    const QString r = converterSeparadores(texto).trimmed();
    return formaNumerica(r) ? r : QStringLiteral("NULL");
}

QVariant valorNumeroSql(const QString &texto)
{
    const QString r = converterSeparadores(texto).trimmed();
    if (!formaNumerica(r))
        return QVariant();
    if (!r.contains(u'.')) {
        bool ok = false;
        const qint64 n = r.toLongLong(&ok);
        if (ok)
            return QVariant(n);
        // A whole number beyond 64 bits: SQL reads that literal as a real.
    }
    return QVariant(r.toDouble());
}

std::optional<qint64> inteiroSql(QStringView texto)
{
    const QStringView t = texto.trimmed();
    qsizetype i = (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    for (; i < t.size(); ++i)
        if (!digito(t[i]))
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace fx
