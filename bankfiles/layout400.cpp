/*
 * Implements the record helpers of layout400.h: the coverage check of a field table, copying lines
 * into blank-padded 400-column records, reshaping ddmmyy dates, a lenient leading-number reader,
 * and the beneficiary-code check. That check rewrites the record's field in place, padding and
 * then perhaps shifting it, before it asks nnumcalc for the check digits.
 */
#include "bankfiles/layout400.h"

#include "core/bibliotecas/bancarias.h"
#include "core/procedimentos/utilitarios.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <optional>

namespace fx::bankfiles {

namespace {

// One column shows as "c", a run as "c-d": faixa(7, 7) is "7" and faixa(10, 26) is "10-26".
QString faixa(int de, int ate) { return de == ate ? QString::number(de) : QStringLiteral("%1-%2").arg(de).arg(ate); }

} // namespace

qint64 numeroNoInicio(QStringView texto)
{
    qint64 v = 0;
    int digitos = 0;
    for (QChar c : texto) {
        // Blanks are skipped anywhere, so " 1 2x" reads as 12, and the first other character stops
        // the scan.
        if (c == u' ' || c == u'\t')
            continue;
        if (c < u'0' || c > u'9')
            break;
        // Digits past the eighteenth are read but ignored, which keeps the value inside qint64.
        if (digitos < 18) {
            v = v * 10 + (c.unicode() - u'0');
            ++digitos;
        }
    }
    return v;
}

QStringList falhasDeCobertura(std::span<const Campo400> campos, int largura)
{
    // Slot 0 counts uses before column 1 and slot largura+1 uses after the record.
    QList<int> usos(largura + 2, 0);
    QStringList falhas;
    for (const Campo400 &c : campos) {
        if (c.largura < 1) {
            falhas << QStringLiteral("%1 (%2)").arg(c.coluna).arg(QString::fromUtf8(c.nome));
            continue;
        }
        // Columns out of the record count at its edges.
        for (int k = c.coluna; k <= c.ultima(); ++k)
            ++usos[std::clamp(k, 0, largura + 1)];
    }
    if (usos[0] > 0)
        falhas << QStringLiteral("antes de 1");
    // Runs of columns left blank, or of columns covered twice or more.
    const auto estado = [&usos](int k) { return std::min(usos[k], 2); };
    for (int k = 1; k <= largura;) {
        int fim = k;
        // A run grows while the next column has the same state (0 blank, 1 once, 2 for twice or
        // more). Any run not in state 1 is reported, so two fields that both cover 40-46 give
        // "40-46".
        while (fim < largura && estado(fim + 1) == estado(k))
            ++fim;
        if (estado(k) != 1)
            falhas << faixa(k, fim);
        k = fim + 1;
    }
    if (usos[largura + 1] > 0)
        falhas << QStringLiteral("depois de %1").arg(largura);
    return falhas;
}

QString copiarLinha(QStringView linha)
{
    QString r = linha.first(std::min<qsizetype>(linha.size(), TamanhoRegistro)).toString();
    if (r.size() < TamanhoRegistro)
        r.append(QString(TamanhoRegistro - r.size(), u' '));
    return r;
}

void copiarLinha(QByteArrayView linha, std::span<char, TamanhoRegistro> registro)
{
    const qsizetype n = std::min<qsizetype>(linha.size(), TamanhoRegistro);
    if (n > 0)
        std::memcpy(registro.data(), linha.data(), size_t(n));
    std::memset(registro.data() + n, ' ', size_t(TamanhoRegistro - n));
}

QString dataMostrada(QStringView d)
{
    QString r;
    r.reserve(10);
    // The year is always read as 20yy; "310124" shows as "31/01/2024" and sorts as "20240131".
    r.append(d.mid(0, 2)).append(u'/').append(d.mid(2, 2)).append(u"/20").append(d.mid(4, 2));
    return r;
}

QString dataOrdenada(QStringView d)
{
    QString r;
    r.reserve(8);
    r.append(u"20").append(d.mid(4, 2)).append(d.mid(2, 2)).append(d.mid(0, 2));
    return r;
}

CodigoCedente verificarCodigoCedente(QString &registro, const Campo400 &c, qint16 *codigoFalha)
{
    const auto lido = [&] { return registro.mid(c.coluna - 1, 13); };
    const auto gravar = [&](const QString &codigo) { registro.replace(c.coluna - 1, 13, codigo); };

    // Only digits go to the library and take part in the comparison: a code
    // with anything else in it is no code, whatever number it would read as.
    if (!soDigitos(lido().trimmed()))
        return CodigoCedente::Invalido;
    // A code shorter than 13 characters after trimming becomes the number in its first 12 columns,
    // zero-filled to 13: "12345" followed by blanks becomes "0000000012345".
    if (lido().trimmed().size() < 13)
        gravar(QStringLiteral("%1").arg(numeroNoInicio(lido().left(12)), 13, 10, QChar(u'0')));
    if (!soDigitos(lido()))
        return CodigoCedente::Invalido;

    const auto confere = [codigoFalha](const QString &codigo) -> std::optional<bool> {
        const Bancos::Digitos d = Bancos::nnumcalc(codigo.left(11), 11);
        if (!d.calculados()) {
            if (codigoFalha)
                *codigoFalha = d.codigo;
            return std::nullopt;
        }
        // Both returned characters must be digits and equal the code's last two; nnumcalc reads
        // only the first 11.
        return soDigitos(d.digitos) && d.digitos.size() == 2 && d.digitos == codigo.right(2);
    };

    const auto primeira = confere(lido());
    if (!primeira)
        return CodigoCedente::FalhaBiblioteca;
    if (*primeira)
        return CodigoCedente::Valido;
    // A code written one place to the left: its digits may match shifted.
    gravar(QStringLiteral("0") + lido().left(12));
    const auto segunda = confere(lido());
    if (!segunda)
        return CodigoCedente::FalhaBiblioteca;
    return *segunda ? CodigoCedente::Valido : CodigoCedente::Invalido;
}

} // namespace fx::bankfiles
