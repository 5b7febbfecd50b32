/*
 * Joins lists into Portuguese phrases and capped listings, checks digit-only and zero-only texts,
 * and builds WHERE clauses piece by piece. The CondicaoSql form of BprMontaCondicao leaves the
 * joining to the text form. It counts the clause's plain "?" markers so that the text and the
 * bound values stay in step, raising Erro when they differ.
 */
#include "core/procedimentos/utilitarios.h"

#include "core/dados/conexao.h"

#include <optional>

namespace fx {

QString emFrase(const QStringList &partes)
{
    if (partes.size() < 2)
        return partes.join(QString());
    // With ["A","B","C"], the first two are joined as "A, B" and " e C" is appended, giving "A, B
    // e C".
    return partes.first(partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + partes.last();
}

QString enumerarNomes(const QStringList &nomes, qsizetype maximo)
{
    // Past the cap there is no final " e ": with 12 names and maximo 10, the result is ten
    // comma-joined names plus " e outros 2".
    if (nomes.size() > maximo)
        return nomes.first(maximo).join(QStringLiteral(", ")) + QStringLiteral(" e outros %1").arg(nomes.size() - maximo);
    return emFrase(nomes);
}

QStringList primeirasLinhas(const QStringList &linhas, qsizetype maximo)
{
    if (linhas.size() <= maximo)
        return linhas;
    QStringList r = linhas.first(maximo);
    // With 15 lines and maximo 10, the result is ten lines plus "e outros 5", eleven in all.
    r << QStringLiteral("e outros %1").arg(linhas.size() - maximo);
    return r;
}

bool soDigitos(QStringView texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool BprSomenteZeros(QString &texto)
{
    texto = texto.trimmed();
    if (texto.isEmpty())
        return false;
    // std::as_const makes the loop read a const view, so the string is not detached just to
    // iterate it.
    for (const QChar c : std::as_const(texto))
        if (c != u'0')
            return false;
    return true;
}

QVariant BprValorSeNulo(const QVariant &valor, const QVariant &substituto) { return valor.isNull() ? substituto : valor; }

QString BprMontaCondicao(const QString &condicao, const QString &clausula)
{
    if (condicao.trimmed().isEmpty())
        return QStringLiteral(" Where ") + clausula;
    return condicao + QStringLiteral(" and ") + clausula;
}

namespace {

// The number of values a clause binds: its "?" outside quoted literals
// ('...' texts and "..." names, a doubled quote staying inside). Nothing
// for a numbered placeholder.
std::optional<qsizetype> marcadores(const QString &clausula)
{
    qsizetype n = 0;
    QChar aspa; // the quote of the literal being read, null outside one
    for (qsizetype i = 0; i < clausula.size(); ++i) {
        const QChar c = clausula.at(i);
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar(); // a doubled quote closes and reopens: the same either way
            continue;
        }
        if (c == u'\'' || c == u'"') {
            aspa = c;
        } else if (c == u'?') {
            // A digit after "?" rejects the whole clause rather than counting it.
            if (i + 1 < clausula.size() && clausula.at(i + 1).isDigit())
                return std::nullopt;
            ++n;
        }
    }
    return n;
}

} // namespace

CondicaoSql BprMontaCondicao(const CondicaoSql &condicao, const QString &clausula, const QVariantList &valores)
{
    const std::optional<qsizetype> n = marcadores(clausula);
    // "a = ? AND b = '?'" counts 1, so exactly one value is required; "x = ?1" yields nothing and
    // always raises.
    if (!n || *n != valores.size())
        throw Erro(dados::ErroComando, QStringLiteral("A cláusula \"%1\" não tem um \"?\" para cada um dos seus %2 valores.")
                                           .arg(clausula)
                                           .arg(valores.size()));
    // The condition's values come first and the clause's follow, matching the order of the "?" in
    // the joined text.
    CondicaoSql r{BprMontaCondicao(condicao.texto, clausula), condicao.valores};
    r.valores += valores;
    return r;
}

} // namespace fx
