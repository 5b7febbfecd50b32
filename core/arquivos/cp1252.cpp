#include "core/arquivos/cp1252.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Copies the leading ASCII units of `origem` (at most `n`) to `destino` as
// bytes and returns how many it copied: the run goes in blocks of 16 units
// where the processor has the instructions for it.
qsizetype copiarAscii(const char16_t *origem, qsizetype n, char *destino) noexcept
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i foraAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(origem + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(origem + i + 8));
        const __m128i altos = _mm_and_si128(_mm_or_si128(a, b), foraAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(altos, zero)) != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(destino + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n && origem[i] < 0x80; ++i)
        destino[i] = char(origem[i]);
    return i;
}

// Appends the bytes of `texto` to `bytes`. A character without a byte
// becomes "?" when `interrogacao` is set (one per character, a surrogate
// pair included); otherwise `bytes` is left as it was and the position of
// that character is returned. -1 when the whole text went in.
qsizetype acrescentar(QStringView texto, QByteArray &bytes, bool interrogacao)
{
    const qsizetype n = texto.size();
    const qsizetype antes = bytes.size();
    // Never more bytes than UTF-16 units.
    bytes.resize(antes + n);
    char *const inicio = bytes.data() + antes;
    char *d = inicio;
    const char16_t *s = texto.utf16();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype ascii = copiarAscii(s + i, n - i, d);
        i += ascii;
        d += ascii;
        if (i == n)
            break;
        const char16_t u = s[i];
        char32_t c = u;
        qsizetype unidades = 1;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            c = QChar::surrogateToUcs4(u, s[i + 1]);
            unidades = 2;
        }
        if (const auto b = byteDe(c)) {
            *d++ = *b;
        } else if (interrogacao) {
            *d++ = '?';
        } else {
            bytes.resize(antes);
            return i;
        }
        i += unidades;
    }
    bytes.resize(antes + (d - inicio));
    return -1;
}

} // namespace

std::optional<QByteArray> codificar(QStringView texto, qsizetype *posicaoRecusada)
{
    QByteArray bytes;
    const qsizetype recusada = acrescentar(texto, bytes, false);
    if (posicaoRecusada)
        *posicaoRecusada = recusada;
    if (recusada >= 0)
        return std::nullopt;
    return bytes;
}

bool acrescentarCodificado(QStringView texto, QByteArray &bytes, qsizetype *posicaoRecusada)
{
    const qsizetype recusada = acrescentar(texto, bytes, false);
    if (posicaoRecusada)
        *posicaoRecusada = recusada;
    return recusada < 0;
}

QByteArray codificarComInterrogacao(QStringView texto)
{
    QByteArray bytes;
    acrescentar(texto, bytes, true);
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
