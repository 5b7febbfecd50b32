// The list's own writing of amounts and numbers agrees with the display
// patterns it stands for.

#include "core/valores/dinheiro.h"
#include "titles/base/formatos.h"

#include <gtest/gtest.h>

namespace {

namespace formatos = fx::titles::formatos;

TEST(FormatosLista, ValoresComoOsPadroesDaTela)
{
    // Each amount goes in as whole units to both sides, from zero through the thousand boundaries
    // to thirteen digits and two negatives, so any difference in grouping, padding or sign is
    // reported with the failing value streamed after it.
    for (qint64 c : {0LL, 1LL, 50LL, 99LL, 100LL, 99900LL, 100000LL, 123456LL, 99999999LL, 100000000LL, 123456789012LL,
                     9999999999999LL, -5LL, -123456LL}) {
        const fx::Dinheiro d = fx::Dinheiro::deUnidades(c);
        EXPECT_EQ(formatos::valorLista(c), d.formatar(u"#,##0.00")) << c;
        EXPECT_EQ(formatos::chaveValor(c, 20), d.formatar(u"00000000000000000000.00")) << c;
    }
}

TEST(FormatosLista, NumerosNosSeusPadroes)
{
    // The number is padded to eight digits and the check digits to two, so "41" and "7" give
    // 00000041-07; a nine-digit number keeps all nine, and an empty separator joins the parts
    // directly.
    EXPECT_EQ(formatos::nossoNumeroComDigitos("00000041", "37", u"-"), QStringLiteral("00000041-37"));
    EXPECT_EQ(formatos::nossoNumeroComDigitos("41", "7", u"-"), QStringLiteral("00000041-07"));
    EXPECT_EQ(formatos::nossoNumeroComDigitos("123456789", "12", u""), QStringLiteral("12345678912"));
    // The type letter is matched in any case, so "f" pads 191 to eleven digits; an unknown letter
    // "O" gives OUTROS with the number as typed, and an empty type gives an empty pair.
    EXPECT_EQ(formatos::inscricaoRelatorio("f", "191").second, QStringLiteral("000.000.001-91"));
    EXPECT_EQ(formatos::inscricaoRelatorio("J", "11222333000181").second, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(formatos::inscricaoRelatorio("O", "RG 99"), qMakePair(QStringLiteral("OUTROS"), QStringLiteral("RG 99")));
    EXPECT_EQ(formatos::inscricaoRelatorio("", "123"), (QPair<QString, QString>()));
    // Seven digits get a leading zero before the dash; text that is not digits comes back
    // unchanged.
    EXPECT_EQ(formatos::cep("1310100"), QStringLiteral("01310-100"));
    EXPECT_EQ(formatos::cep("ABC"), QStringLiteral("ABC"));
}

} // namespace
