/*
 * Checks the calendar values Data and DataHora: which dd/mm/yyyy texts are accepted, the
 * digit-only forms used by files and libraries, adding days and seconds with their overflow
 * errors, and reading the program's clock. The PrintTo overloads let GoogleTest print a failing
 * value as its text form. Each table-driven test pairs an input with its expected result and uses
 * SCOPED_TRACE so that a failure names its case. The clock test replaces fx::Relogio and the
 * default QLocale, and it restores both at its end so that later tests in the same process see
 * neither change.
 */
#include "core/valores/datas.h"

#include "core/valores/relogio.h"
#include "tests/core/texto_apoio.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

#include <gtest/gtest.h>

namespace fx {
// GoogleTest finds this overload through argument-dependent lookup because it is in the namespace
// of Data. A failing comparison then prints the date as dd/mm/yyyy instead of raw bytes.
void PrintTo(const Data &d, std::ostream *saida) { *saida << d.ddMmAaaa().toStdString(); }
void PrintTo(const DataHora &d, std::ostream *saida) { *saida << d.carimbo().toStdString(); }
} // namespace fx

using fx::Data;
using fx::DataHora;
using textoapoio::numeroDoErro;

namespace {

// Leap years follow the Gregorian rule the cases show: 2024 and 2000 have a 29 February, and 2023
// and 1900 do not. Year 0000 is refused, and years 0001 to 9999 are accepted.
TEST(Datas, CalendarioValido)
{
    const struct {
        const char16_t *texto;
        bool valida;
    } casos[] = {
        {u"29/02/2024", true},
        {u"29/02/2023", false},
        {u"29/02/2000", true},
        {u"29/02/1900", false},
        {u"28/02/2023", true},
        {u"31/04/2024", false},
        {u"30/04/2024", true},
        {u"31/12/2024", true},
        {u"00/01/2024", false},
        {u"32/01/2024", false},
        {u"01/00/2024", false},
        {u"01/13/2024", false},
        {u"01/01/0000", false},
        {u"01/01/0001", true},
        {u"31/12/9999", true},
        {u"31/06/2024", false},
        // only this shape
        {u"1/1/2024", false},
        {u"01-01-2024", false},
        {u"01/01/24", false},
        {u" 01/01/2024", false},
        {u"01/01/2024 ", false},
        {u"0a/01/2024", false},
        {u"+1/01/2024", false},
        {u"", false},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromUtf16(c.texto);
        SCOPED_TRACE(texto.toStdString());
        const auto data = Data::lerDdMmAaaa(texto);
        EXPECT_EQ(data.has_value(), c.valida);
        // An accepted text must print back unchanged through ddMmAaaa, so only the exact
        // two-digit, two-digit, four-digit shape is ever accepted.
        if (data) {
            EXPECT_TRUE(data->valida());
            EXPECT_EQ(data->ddMmAaaa(), texto);
        }
    }
    // A default Data is invalid. Constructing an impossible date such as 29/02/2023 does not fail;
    // it yields a value whose valida() is false.
    EXPECT_FALSE(Data().valida());
    EXPECT_FALSE(Data(29, 2, 2023).valida());
}

TEST(Datas, FormasDosArquivosEDasBibliotecas)
{
    const Data d(29, 2, 2024);
    EXPECT_EQ(d.ddMmAaaa(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(d.digitosDdMmAaaa(), QStringLiteral("29022024"));
    EXPECT_EQ(d.digitosDdMmAa(), QStringLiteral("290224"));
    EXPECT_EQ(d.aaaaMmDd(), QStringLiteral("20240229"));
    // DD, MM, yyyy and yy are replaced, and the dots, spaces and slash are copied as they are.
    // 5/7/987 gives 05.07.0987 / 87.
    EXPECT_EQ(Data(5, 7, 987).formatar(u"DD.MM.yyyy / yy"), QStringLiteral("05.07.0987 / 87"));

    EXPECT_EQ(Data::lerDigitosDdMmAaaa(u"29022024"), d);
    EXPECT_EQ(Data::lerDigitosDdMmAaaa(u"29022023"), std::nullopt);
    EXPECT_EQ(Data::lerDigitosDdMmAa(u"290224"), d);
    EXPECT_EQ(Data::lerDigitosDdMmAa(u"010199"), Data(1, 1, 2099)); // the bank's files are of this century
    // The second argument sets the century of a two-digit year: 99 reads as 1999 with 1900, and as
    // 2099 without it.
    EXPECT_EQ(Data::lerDigitosDdMmAa(u"010199", 1900), Data(1, 1, 1999));
    EXPECT_EQ(Data::lerDigitosDdMmAa(u"290223"), std::nullopt);
    // Blank digits are refused, not read as zero.
    EXPECT_EQ(Data::lerDigitosDdMmAa(u"      "), std::nullopt);
    EXPECT_EQ(Data::lerAaaaMmDd(u"20240229"), d);
    EXPECT_EQ(Data::lerAaaaMmDd(u"20241301"), std::nullopt);
}

TEST(Datas, TextoAaaaMmDdOrdenaComoOCalendario)
{
    // As stored text "02/01/2023" sorts after "01/02/2024"; rebuilt as
    // yyyymmdd the order is the calendar's.
    const QStringList guardadas{"15/03/2024", "02/01/2023", "01/02/2024", "31/12/1999", "01/01/2000", "29/02/2024"};
    // The comparator sorts the stored texts by their rebuilt yyyymmdd keys. Sorting the parsed
    // Data values on their own must give the same order.
    QStringList porTexto = guardadas;
    std::sort(porTexto.begin(), porTexto.end(),
              [](const QString &a, const QString &b) { return fx::paraAaaaMmDd(a) < fx::paraAaaaMmDd(b); });
    QList<Data> datas;
    for (const QString &t : guardadas)
        datas.append(*Data::lerDdMmAaaa(t));
    std::sort(datas.begin(), datas.end());
    QStringList porData;
    for (const Data &d : datas)
        porData.append(d.ddMmAaaa());
    EXPECT_EQ(porTexto, porData);
    EXPECT_EQ(porTexto.first(), QStringLiteral("31/12/1999"));

    EXPECT_EQ(fx::paraAaaaMmDd(u"29/02/2024"), QStringLiteral("20240229"));
    EXPECT_EQ(fx::paraAaaaMmDd(u""), QString()); // sorts before every date
    // Texts not in the dd/mm/yyyy shape come back unchanged, so they sort by their raw characters.
    EXPECT_EQ(fx::paraAaaaMmDd(u"111"), QStringLiteral("111"));
    EXPECT_EQ(fx::paraAaaaMmDd(u"1/2/2024"), QStringLiteral("1/2/2024"));
}

TEST(Datas, SomaEDiferencaDeDias)
{
    const struct {
        Data inicio;
        std::int64_t dias;
        Data fim;
    } casos[] = {
        {Data(28, 2, 2024), 1, Data(29, 2, 2024)},
        {Data(28, 2, 2024), 2, Data(1, 3, 2024)},
        {Data(28, 2, 2023), 1, Data(1, 3, 2023)},
        {Data(31, 12, 2023), 1, Data(1, 1, 2024)},
        {Data(1, 3, 2023), -1, Data(28, 2, 2023)},
        {Data(1, 1, 1970), 0, Data(1, 1, 1970)},
        // The base of the bar code's due-date factor: factor 1000 on
        // 03/07/2000, 9999 on 21/02/2025, back to 1000 the day after.
        {Data(7, 10, 1997), 1000, Data(3, 7, 2000)},
        {Data(7, 10, 1997), 9999, Data(21, 2, 2025)},
        {Data(7, 10, 1997), 10000, Data(22, 2, 2025)},
        {Data(1, 1, 1), 3652058, Data(31, 12, 9999)},
    };
    // Each case is checked three ways: adding the days, counting them forward with diasAte, and
    // counting them backward, which must give the same count with its sign reversed.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.inicio.ddMmAaaa().toStdString() + " + " + std::to_string(c.dias));
        EXPECT_EQ(c.inicio.somarDias(c.dias), c.fim);
        EXPECT_EQ(c.inicio.diasAte(c.fim), c.dias);
        EXPECT_EQ(c.fim.diasAte(c.inicio), -c.dias);
    }
    // Day numbers count from 1 January 1970 as day 0, which is the same base the next test uses
    // with QDate::daysTo.
    EXPECT_EQ(Data(1, 1, 1970).numeroDoDia(), 0);

    // Stepping past 31/12/9999 or before 01/01/0001 must raise Estouro. Adding to the invalid
    // 31/04/2024 must also raise it, not roll into May.
    EXPECT_EQ(numeroDoErro([] { Data(31, 12, 9999).somarDias(1); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([] { Data(1, 1, 1).somarDias(-1); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([] { Data(31, 4, 2024).somarDias(1); }), fx::Erro::Estouro);
}

TEST(Datas, ContagemDeDiasConfereComOCalendarioDoQt)
{
    // Every day of two centuries, against an independent calendar.
    const QDate base(1970, 1, 1);
    // Each day from 1900 to the end of 2100 is visited, which covers the non-leap years 1900 and
    // 2100 and the leap year 2000. The day-number conversion is checked in both directions. ASSERT
    // stops at the first mismatch instead of reporting thousands of them.
    for (QDate d(1900, 1, 1); d.year() < 2101; d = d.addDays(1)) {
        const Data nossa(d.day(), d.month(), d.year());
        ASSERT_TRUE(nossa.valida()) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(nossa.numeroDoDia(), base.daysTo(d)) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(Data::doNumeroDoDia(base.daysTo(d)), nossa);
    }
}

TEST(Datas, CarimboDeUltimaAtualizacao)
{
    const auto carimbo = DataHora::lerCarimbo(u"29/02/2024 23:59:59");
    ASSERT_TRUE(carimbo.has_value());
    EXPECT_EQ(*carimbo, DataHora(Data(29, 2, 2024), 23, 59, 59));
    EXPECT_EQ(carimbo->carimbo(), QStringLiteral("29/02/2024 23:59:59"));
    // For DataHora, mm is the month and nn the minutes. dd and DD both give the day, so 29/02/2024
    // 23:59:59 gives 20240229235959 in one pattern and 29022024235959 in the other.
    EXPECT_EQ(carimbo->formatar(u"yyyymmddhhnnss"), QStringLiteral("20240229235959"));
    EXPECT_EQ(carimbo->formatar(u"DDmmyyyyhhnnss"), QStringLiteral("29022024235959"));
    EXPECT_EQ(DataHora::lerCarimbo(u"01/01/2024 00:00:00")->carimbo(), QStringLiteral("01/01/2024 00:00:00"));

    // The refused stamps are an invalid date, hour 24, minute 60, second 60, a one-digit hour,
    // other separators, a missing time and an empty text.
    for (const char16_t *ruim : {u"29/02/2023 10:00:00", u"01/01/2024 24:00:00", u"01/01/2024 10:60:00", u"01/01/2024 10:00:60",
                                 u"01/01/2024 1:00:00", u"01/01/2024T10:00:00", u"01/01/2024 10.00.00", u"01/01/2024", u""})
        EXPECT_EQ(DataHora::lerCarimbo(ruim), std::nullopt) << QString::fromUtf16(ruim).toStdString();

    EXPECT_LT(*DataHora::lerCarimbo(u"31/12/2023 23:59:59"), *DataHora::lerCarimbo(u"01/01/2024 00:00:00"));
}

TEST(Datas, SomaDeSegundosAoCarimbo)
{
    const struct {
        const char16_t *inicio;
        std::int64_t segundos;
        const char16_t *fim;
    } casos[] = {
        {u"15/03/2024 10:00:00", 1, u"15/03/2024 10:00:01"},
        {u"15/03/2024 10:00:59", 1, u"15/03/2024 10:01:00"},
        {u"15/03/2024 10:59:59", 1, u"15/03/2024 11:00:00"},
        {u"28/02/2024 23:59:59", 1, u"29/02/2024 00:00:00"},
        {u"28/02/2023 23:59:59", 1, u"01/03/2023 00:00:00"},
        {u"31/12/2024 23:59:59", 1, u"01/01/2025 00:00:00"},
        {u"01/01/2025 00:00:00", -1, u"31/12/2024 23:59:59"},
        {u"15/03/2024 10:00:00", 86400 * 366 + 3661, u"16/03/2025 11:01:01"},
        {u"15/03/2024 10:00:00", -(86400 * 2 + 36001), u"12/03/2024 23:59:59"},
        {u"31/12/9999 23:59:58", 1, u"31/12/9999 23:59:59"},
    };
    // Tracing the negative case from 15/03 10:00:00: going back two days gives 13/03 10:00:00, and
    // going back a further 36001 seconds (10 h and 1 s) gives 12/03 23:59:59.
    for (const auto &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.inicio).toStdString() + " + " + std::to_string(c.segundos));
        EXPECT_EQ(DataHora::lerCarimbo(c.inicio)->somarSegundos(c.segundos).carimbo(), QString::fromUtf16(c.fim));
    }
    // Going past the last or first second of the range raises Estouro. Adding to a time whose hour
    // is 24 also raises it.
    EXPECT_EQ(numeroDoErro([] { DataHora::lerCarimbo(u"31/12/9999 23:59:59")->somarSegundos(1); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([] { DataHora::lerCarimbo(u"01/01/0001 00:00:00")->somarSegundos(-1); }), fx::Erro::Estouro);
    EXPECT_EQ(numeroDoErro([] { DataHora(Data(1, 1, 2024), 24, 0, 0).somarSegundos(1); }), fx::Erro::Estouro);
}

TEST(Datas, HojeEAgoraVemDoRelogioDoPrograma)
{
    const QLocale anterior;
    // Setting an English default locale shows that carimboAgora and hojeDdMmAaaa keep the
    // dd/mm/yyyy form whatever the locale. The fixed clock time 08:05:09 checks that single digits
    // are padded with zeros.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fx::Relogio::definir([] { return QDateTime(QDate(2024, 2, 29), QTime(8, 5, 9)); });

    EXPECT_EQ(fx::carimboAgora(), QStringLiteral("29/02/2024 08:05:09"));
    EXPECT_EQ(fx::hojeDdMmAaaa(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(Data::hoje(), Data(29, 2, 2024));
    EXPECT_EQ(DataHora::agora(), DataHora(Data(29, 2, 2024), 8, 5, 9));

    // The empty function clears the clock override, and the saved locale is put back, so other
    // tests run without this test's changes.
    fx::Relogio::definir({});
    QLocale::setDefault(anterior);
}

} // namespace
