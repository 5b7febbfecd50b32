#include "core/arquivos/cp1252.h"

#include <array>

namespace fx::Cp1252 {
namespace {

// Characters of bytes 0x80-0x9F. The undefined bytes keep their own number.
constexpr std::array<char16_t, 32> faixa80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Walks the text by whole characters (a surrogate pair is one character).
template <typename Fn>
void paraCadaCaractere(QStringView texto, Fn &&fn)
{
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t u = texto[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            if (!fn(QChar::surrogateToUcs4(u, texto[i + 1].unicode()), i))
                return;
            i += 2;
        } else {
            if (!fn(char32_t(u), i))
                return;
            ++i;
        }
    }
}

} // namespace

QString decodificar(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar *destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        destino[i] = (b >= 0x80 && b <= 0x9F) ? QChar(faixa80[b - 0x80]) : QChar(char16_t(b));
    }
    return texto;
}

std::optional<char> byteDe(char32_t c) noexcept
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The faixa 0x80-0x9F: only the five undefined bytes map to themselves;
    // every other code point of it (U+0080, U+0082, …) has no byte.
    for (std::size_t i = 0; i < faixa80.size(); ++i)
        if (faixa80[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

qsizetype primeiroNaoRepresentavel(QStringView texto) noexcept
{
    qsizetype posicao = -1;
    paraCadaCaractere(texto, [&](char32_t c, qsizetype i) {
        if (byteDe(c))
            return true;
        posicao = i;
        return false;
    });
    return posicao;
}

bool representavel(QStringView texto) noexcept { return primeiroNaoRepresentavel(texto) < 0; }

std::optional<QByteArray> codificar(QStringView texto, qsizetype *posicaoRecusada)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    qsizetype recusada = -1;
    paraCadaCaractere(texto, [&](char32_t c, qsizetype i) {
        if (const auto b = byteDe(c)) {
            bytes.append(*b);
            return true;
        }
        recusada = i;
        return false;
    });
    if (posicaoRecusada)
        *posicaoRecusada = recusada;
    if (recusada >= 0)
        return std::nullopt;
    return bytes;
}

QByteArray codificarComInterrogacao(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    paraCadaCaractere(texto, [&](char32_t c, qsizetype) {
        bytes.append(byteDe(c).value_or('?'));
        return true;
    });
    return bytes;
}

QString maiusculas(QStringView texto)
{
    QString r = texto.toString();
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                c = QChar(char16_t(u - 0x20));
            continue;
        }
        // A half of a surrogate pair is outside the code page: it stays.
        if (!byteDe(u))
            continue;
        const char32_t maiuscula = QChar::toUpper(char32_t(u));
        if (maiuscula != u && byteDe(maiuscula))
            c = QChar(char16_t(maiuscula));
    }
    return r;
}

} // namespace fx::Cp1252
