#include "core/arquivos/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, TodosOs256BytesVoltamIguais)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = fx::Cp1252::decodificar(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_TRUE(fx::Cp1252::representavel(texto));
    const auto bytes = fx::Cp1252::codificar(texto);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->toHex(), todos.toHex());
    EXPECT_EQ(fx::Cp1252::codificarComInterrogacao(texto).toHex(), todos.toHex());
}

TEST(Cp1252, BytesEspeciaisTemOsCaracteresDoCodigoDePagina)
{
    const struct {
        unsigned char byte;
        char16_t caractere;
    } casos[] = {
        {0x80, u'€'},      {0x81, 0x0081}, {0x8A, u'Š'},   {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x93, u'\u201C'}, {0x96, u'–'},   {0x9D, 0x009D}, {0x9F, u'Ÿ'},   {0xA0, 0x00A0}, {0xA8, u'¨'},
        {0xC7, u'Ç'},      {0xE3, u'ã'},   {0xE7, u'ç'},   {0x41, u'A'},   {0x00, 0x0000}, {0xFF, u'ÿ'},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.byte));
        const QString texto = fx::Cp1252::decodificar(QByteArray(1, char(c.byte)));
        ASSERT_EQ(texto.size(), 1);
        EXPECT_EQ(texto[0].unicode(), c.caractere);
        EXPECT_EQ(fx::Cp1252::byteDe(c.caractere), std::optional<char>(char(c.byte)));
    }
}

TEST(Cp1252, CaracteresForaDoCodigoDePaginaSaoRecusados)
{
    const struct {
        QString texto;
        qsizetype posicao; // of the first refused character, -1 when none
        QByteArray comInterrogacao;
    } casos[] = {
        {QStringLiteral("Ação ¨ €"), -1, QByteArray("A\xE7\xE3o \xA8 \x80")},
        {QStringLiteral("abcĀd"), 3, "abc?d"},
        {QString(QChar(0x0080)), 0, "?"}, // the code point, not the euro byte
        {QString(QChar(0x009F)), 0, "?"},
        {QStringLiteral("x\U0001F600y"), 1, "x?y"}, // one "?" for the whole pair
        {QString(QChar(0xD800)) + u'z', 0, "?z"},   // a lone surrogate
        {QStringLiteral("日本"), 0, "??"},
        {QString(), -1, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(fx::Cp1252::primeiroNaoRepresentavel(c.texto), c.posicao);
        EXPECT_EQ(fx::Cp1252::representavel(c.texto), c.posicao < 0);
        qsizetype recusada = 99;
        const auto bytes = fx::Cp1252::codificar(c.texto, &recusada);
        EXPECT_EQ(recusada, c.posicao);
        EXPECT_EQ(bytes.has_value(), c.posicao < 0);
        EXPECT_EQ(fx::Cp1252::codificarComInterrogacao(c.texto).toHex(), c.comInterrogacao.toHex());
    }
}

// Byte by byte, the code page's own upper case: the bytes of the upper-case
// text of each of the 256 characters.
TEST(Cp1252, MaiusculasDosSeus256Caracteres)
{
    const char *const esperado[16] = {
        "000102030405060708090A0B0C0D0E0F", // 00-0F
        "101112131415161718191A1B1C1D1E1F", // 10-1F
        "202122232425262728292A2B2C2D2E2F", // 20-2F
        "303132333435363738393A3B3C3D3E3F", // 30-3F
        "404142434445464748494A4B4C4D4E4F", // 40-4F
        "505152535455565758595A5B5C5D5E5F", // 50-5F
        "604142434445464748494A4B4C4D4E4F", // 60-6F: a-o
        "505152535455565758595A7B7C7D7E7F", // 70-7F: p-z
        "808182838485868788898A8B8C8D8E8F", // 80-8F: ƒ (83) has no upper case here
        "909192939495969798998A9B8C9D8E9F", // 90-9F: š œ ž into Š Œ Ž
        "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF", // A0-AF: ª stays
        "B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF", // B0-BF: µ (B5) stays
        "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF", // C0-CF
        "D0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF", // D0-DF: ß (DF) stays
        "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF", // E0-EF: à-ï
        "D0D1D2D3D4D5D6F7D8D9DADBDCDDDE9F", // F0-FF: ÷ stays, ÿ into Ÿ (9F)
    };
    for (int linha = 0; linha < 16; ++linha) {
        for (int coluna = 0; coluna < 16; ++coluna) {
            const int byte = linha * 16 + coluna;
            SCOPED_TRACE(byte);
            const QString caractere = fx::Cp1252::decodificar(QByteArray(1, char(byte)));
            const QString maiuscula = fx::Cp1252::maiusculas(caractere);
            ASSERT_EQ(maiuscula.size(), 1);
            const auto bytes = fx::Cp1252::codificar(maiuscula);
            ASSERT_TRUE(bytes.has_value());
            EXPECT_EQ(bytes->toHex().toUpper(), QByteArray(esperado[linha]).mid(coluna * 2, 2));
        }
    }
}

TEST(Cp1252, MaiusculasDeTextosMantemOTamanho)
{
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {QStringLiteral("José da Conceição µ"), QStringLiteral("JOSÉ DA CONCEIÇÃO µ")},
        {QStringLiteral("straße"), QStringLiteral("STRAßE")},
        {QStringLiteral("œuvre ÿ"), QStringLiteral("ŒUVRE Ÿ")},
        // Outside the code page: as it is, even with an upper case of its own.
        {QStringLiteral("āx😀y"), QStringLiteral("āX😀Y")},
        {QString(QChar(0xD800)) + u'q', QString(QChar(0xD800)) + u'Q'},
        {QString(), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(fx::Cp1252::maiusculas(c.texto), c.esperado);
    }
}

// Runs of plain ASCII mixed with characters of the upper half, the special
// bytes and refused characters, at every place around the blocks the
// encoder copies at once.
TEST(Cp1252, TextosMistosDeTrechosAscii)
{
    const struct {
        QString texto;
        qsizetype posicao;
        QByteArray comInterrogacao;
    } casos[] = {
        {QStringLiteral("RUA DAS FLORES 123 SÃO PAULO SP 01310100 PAGADOR NÚMERO 7"), -1,
         QByteArray("RUA DAS FLORES 123 S\xC3O PAULO SP 01310100 PAGADOR N\xDAMERO 7")},
        {QStringLiteral("0123456789abcdef€0123456789abcdefŸ"), -1,
         QByteArray("0123456789abcdef\x80"
                    "0123456789abcdef\x9F")},
        {QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzĀ"), 36, "0123456789abcdefghijklmnopqrstuvwxyz?"},
        {QStringLiteral("0123456789abcde\U0001F600fghijklmnopqrstuvwxyz"), 15, "0123456789abcde?fghijklmnopqrstuvwxyz"},
        {QStringLiteral("ÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇ0123456789abcdefghij"), -1, QByteArray(18, '\xC7') + "0123456789abcdefghij"},
        {QString(QChar(0x00)) + QStringLiteral("0123456789abcdef\x7F"), -1, QByteArray(1, '\0') + "0123456789abcdef\x7F"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        qsizetype recusada = 99;
        const auto bytes = fx::Cp1252::codificar(c.texto, &recusada);
        EXPECT_EQ(recusada, c.posicao);
        EXPECT_EQ(fx::Cp1252::primeiroNaoRepresentavel(c.texto), c.posicao);
        if (c.posicao < 0) {
            ASSERT_TRUE(bytes.has_value());
            EXPECT_EQ(bytes->toHex(), c.comInterrogacao.toHex());
        } else {
            EXPECT_FALSE(bytes.has_value());
        }
        EXPECT_EQ(fx::Cp1252::codificarComInterrogacao(c.texto).toHex(), c.comInterrogacao.toHex());
    }

    // One character of each kind at every position of a 40-unit ASCII text:
    // the rest of the text comes out as it went in.
    const struct {
        QString caractere;
        QByteArray byte; // empty when refused
    } especiais[] = {
        {QStringLiteral("ã"), "\xE3"}, {QStringLiteral("€"), "\x80"},      {QString(QChar(0x9D)), "\x9D"},
        {QStringLiteral("Ā"), ""},     {QStringLiteral("\U0001F600"), ""},
    };
    const QString ascii = QStringLiteral("The quick brown fox jumps over the lazy!");
    for (const auto &e : especiais) {
        for (qsizetype p = 0; p <= ascii.size(); ++p) {
            SCOPED_TRACE(QStringLiteral("%1 em %2").arg(e.caractere).arg(p).toStdString());
            const QString texto = ascii.left(p) + e.caractere + ascii.mid(p);
            const QByteArray esperado = ascii.left(p).toLatin1() + (e.byte.isEmpty() ? QByteArray("?") : e.byte)
                                        + ascii.mid(p).toLatin1();
            qsizetype recusada = 99;
            const auto bytes = fx::Cp1252::codificar(texto, &recusada);
            if (e.byte.isEmpty()) {
                EXPECT_FALSE(bytes.has_value());
                EXPECT_EQ(recusada, p);
            } else {
                ASSERT_TRUE(bytes.has_value());
                EXPECT_EQ(*bytes, esperado);
                EXPECT_EQ(recusada, -1);
            }
            EXPECT_EQ(fx::Cp1252::codificarComInterrogacao(texto), esperado);
        }
    }
}

// Appending to a buffer keeps what it held; a refused text leaves it as it was.
TEST(Cp1252, AcrescentarAoBuffer)
{
    QByteArray buffer("linha anterior\r\n");
    qsizetype recusada = 99;
    EXPECT_TRUE(fx::Cp1252::acrescentarCodificado(QStringLiteral("AÇÃO 0123456789abcdefghij"), buffer, &recusada));
    EXPECT_EQ(recusada, -1);
    EXPECT_EQ(buffer, QByteArray("linha anterior\r\nA\xC7\xC3O 0123456789abcdefghij"));
    EXPECT_FALSE(fx::Cp1252::acrescentarCodificado(QStringLiteral("0123456789abcdefghijĀ"), buffer, &recusada));
    EXPECT_EQ(recusada, 20);
    EXPECT_EQ(buffer, QByteArray("linha anterior\r\nA\xC7\xC3O 0123456789abcdefghij"));
}

} // namespace
