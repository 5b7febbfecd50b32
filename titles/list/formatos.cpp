/*
 * Lays digit strings into patterns in which each '0' takes one digit: the nosso número with its
 * check digits, a CPF or CNPJ chosen by the payer's type, and a CEP. Text that is empty or not all
 * ASCII digits is returned unchanged.
 */
#include "titles/list/formatos.h"

namespace fx::titles::formatos {

QString digitosNoPadrao(const QString &texto, QStringView padrao)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return texto;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return texto;
    const qsizetype zeros = padrao.count(u'0');
    const QString digitos = t.size() < zeros ? t.rightJustified(zeros, u'0') : t;
    // Digits beyond the pattern's go before its first digit.
    QString r;
    // With fewer digits, left zeros are added: "123" into "00000-000" becomes "000000123", proximo
    // starts at 0, giving "00000-123"; with more, proximo is the count of extra digits.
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
    // An unknown type gives two empty strings.
    return {};
}

QString cep(const QString &texto)
{
    return digitosNoPadrao(texto, u"00000-000");
}

} // namespace fx::titles::formatos
