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
        {0x80, u'€'},    {0x81, 0x0081},  {0x8A, u'Š'},    {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090},  {0x93, u'\u201C'}, {0x96, u'–'}, {0x9D, 0x009D}, {0x9F, u'Ÿ'},
        {0xA0, 0x00A0},  {0xA8, u'¨'},    {0xC7, u'Ç'},    {0xE3, u'ã'},   {0xE7, u'ç'},
        {0x41, u'A'},    {0x00, 0x0000},  {0xFF, u'ÿ'},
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
        {QString(QChar(0x0080)), 0, "?"},  // the code point, not the euro byte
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

} // namespace
