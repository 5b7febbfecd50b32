#include "core/procedimentos/utilitarios.h"

namespace fx {

bool BprSomenteZeros(QString &texto)
{
    texto = texto.trimmed();
    if (texto.isEmpty())
        return false;
    for (const QChar c : std::as_const(texto))
        if (c != u'0')
            return false;
    return true;
}

QVariant BprValorSeNulo(const QVariant &valor, const QVariant &substituto)
{
    return valor.isNull() ? substituto : valor;
}

QString BprMontaCondicao(const QString &condicao, const QString &clausula)
{
    if (condicao.trimmed().isEmpty())
        return QStringLiteral(" Where ") + clausula;
    return condicao + QStringLiteral(" and ") + clausula;
}

} // namespace fx
