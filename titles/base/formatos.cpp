/*
 * Lays a title's stored numbers into the shapes the list shows: inscriptions, CEP and nosso número
 * go through digitosNoPadrao, which fills a pattern's "0" slots with digits. Amounts in cents
 * become Brazilian-notation text or fixed-width sort keys, both ending in comCentavos, which
 * appends the comma and two cent digits.
 */
#include "titles/base/formatos.h"

namespace fx::titles::formatos {

QString digitosNoPadrao(const QString &texto, QStringView padrao)
{
    const QString t = texto.trimmed();
    // Blank text, or any character that is not an ASCII digit, returns the text untouched,
    // surrounding blanks included.
    if (t.isEmpty())
        return texto;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return texto;
    const qsizetype zeros = padrao.count(u'0');
    // Short texts are zero-padded: "123" with "00000-000" gives "00000123", then "00000-123".
    const QString digitos = t.size() < zeros ? t.rightJustified(zeros, u'0') : t;
    // Digits beyond the pattern's go before its first digit.
    QString r;
    // proximo starts at the count of surplus digits: 12 digits in an 11-slot CPF pattern put the
    // first digit before "000.".
    qsizetype proximo = digitos.size() - zeros;
    bool primeiro = true;
    for (QChar c : padrao) {
        if (c == u'0') {
            if (primeiro) {
                r += digitos.left(proximo);
                primeiro = false;
            }
            r += digitos.at(proximo++);
        } else {
            r += c;
        }
    }
    return r;
}

QString nossoNumeroComDigitos(const QString &nossoNumero, const QString &digitos, QStringView separador)
{
    // The usual case, as stored by the entry: eight digits and two.
    if (nossoNumero.size() == 8 && digitos.size() == 2) {
        bool soDigitos = true;
        for (QChar c : nossoNumero + digitos)
            if (c < u'0' || c > u'9')
                soDigitos = false;
        if (soDigitos) {
            QString r;
            r.reserve(10 + separador.size());
            return r.append(nossoNumero).append(separador).append(digitos);
        }
    }
    // Other sizes or non-digits go through the pattern one part at a time, so bad parts are kept
    // as stored.
    return digitosNoPadrao(nossoNumero, u"00000000") + separador.toString() + digitosNoPadrao(digitos, u"00");
}

QPair<QString, QString> inscricaoRelatorio(const QString &tipo, const QString &inscricao)
{
    const QString t = tipo.toUpper();
    if (t == QLatin1String("F"))
        return {QStringLiteral("CPF"), digitosNoPadrao(inscricao, u"000.000.000-00")};
    if (t == QLatin1String("J"))
        return {QStringLiteral("CNPJ"), digitosNoPadrao(inscricao, u"00.000.000/0000-00")};
    if (t == QLatin1String("O"))
        return {QStringLiteral("OUTROS"), inscricao};
    return {};
}

QString cep(const QString &texto) { return digitosNoPadrao(texto, u"00000-000"); }

namespace {
QString comCentavos(QString inteiros, qint64 centavos, bool negativo)
{
    // Callers pass u % 100, so c is 0 to 99 and always gives two digits.
    const int c = int(centavos % 100);
    inteiros.append(u',').append(QChar(u'0' + c / 10)).append(QChar(u'0' + c % 10));
    if (negativo)
        inteiros.prepend(u'-');
    return inteiros;
}
} // namespace

QString valorLista(qint64 centavos)
{
    const bool negativo = centavos < 0;
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
    const quint64 u = negativo ? quint64(0) - quint64(centavos) : quint64(centavos);
    const QString digitos = QString::number(u / 100);
    QString agrupado;
    agrupado.reserve(digitos.size() + digitos.size() / 3 + 4);
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        // A mark goes where a multiple of three digits remains: "12345" becomes "12.345", and
        // 1234567 cents gives "12.345,67".
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            agrupado.append(u'.');
        agrupado.append(digitos.at(i));
    }
    return comCentavos(agrupado, qint64(u % 100), negativo);
}

QString chaveValor(qint64 centavos, int digitos)
{
    const bool negativo = centavos < 0;
    const quint64 u = negativo ? quint64(0) - quint64(centavos) : quint64(centavos);
    // 505 cents with 6 digits gives "000005,05"; a whole part longer than `digitos` is not cut.
    return comCentavos(QString::number(u / 100).rightJustified(digitos, u'0'), qint64(u % 100), negativo);
}

} // namespace fx::titles::formatos
