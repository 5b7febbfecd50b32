#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace fx {

// A calendar date. The database keeps dates as "dd/mm/yyyy" text and
// compares them as "yyyymmdd"; the fixed-column files carry "ddmmyy" and
// the bank's libraries "ddmmyyyy". Everything here is our own arithmetic on
// the Gregorian calendar, never the workstation's locale.
class Data {
public:
    constexpr Data() noexcept = default; // the empty date: not valid
    constexpr Data(int dia, int mes, int ano) noexcept
        : m_dia(dia)
        , m_mes(mes)
        , m_ano(ano)
    { }

    constexpr int dia() const noexcept { return m_dia; }
    constexpr int mes() const noexcept { return m_mes; }
    constexpr int ano() const noexcept { return m_ano; }

    // Years 1 to 9999, months 1 to 12, days of that month.
    bool valida() const noexcept { return valida(m_dia, m_mes, m_ano); }
    static bool valida(int dia, int mes, int ano) noexcept;
    static bool bissexto(int ano) noexcept;
    static int diasDoMes(int mes, int ano) noexcept;

    // Reading: nothing when the text has not exactly that shape (digits
    // where the pattern has them) or is not a calendar date.
    static std::optional<Data> lerDdMmAaaa(QStringView texto);        // "dd/mm/yyyy"
    static std::optional<Data> lerDigitosDdMmAaaa(QStringView texto); // "ddmmyyyy"
    // "ddmmyy": the bank's files mean years of this century, so the year is
    // seculo + yy.
    static std::optional<Data> lerDigitosDdMmAa(QStringView texto, int seculo = 2000);
    static std::optional<Data> lerAaaaMmDd(QStringView texto); // "yyyymmdd"

    // Writing; an invalid date writes whatever its numbers are.
    QString ddMmAaaa() const;        // "dd/mm/yyyy"
    QString digitosDdMmAaaa() const; // "ddmmyyyy"
    QString digitosDdMmAa() const;   // "ddmmyy"
    QString aaaaMmDd() const;        // "yyyymmdd"
    // Codes "dd", "mm", "yyyy", "yy" (any case); everything else literal.
    QString formatar(QStringView padrao) const;

    // Days counted from 01/01/1970 (negative before it); valid dates only.
    std::int64_t numeroDoDia() const noexcept;
    static Data doNumeroDoDia(std::int64_t numero) noexcept;

    // The date n days later (earlier when n < 0). fx::Erro(Erro::Estouro)
    // when this date is invalid or the result leaves years 1 to 9999.
    Data somarDias(std::int64_t dias) const;
    // Days from this date to `ate` (positive when `ate` is later).
    std::int64_t diasAte(Data ate) const noexcept { return ate.numeroDoDia() - numeroDoDia(); }

    // Today from the program's clock.
    static Data hoje();

    friend constexpr bool operator==(Data, Data) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(Data a, Data b) noexcept
    {
        if (auto c = a.m_ano <=> b.m_ano; c != 0)
            return c;
        if (auto c = a.m_mes <=> b.m_mes; c != 0)
            return c;
        return a.m_dia <=> b.m_dia;
    }

private:
    int m_dia = 0;
    int m_mes = 0;
    int m_ano = 0;
};

// A date with a time of day, to the second: the last-update stamp
// "dd/mm/yyyy hh:nn:ss" of the rows, local time from the program's clock.
class DataHora {
public:
    constexpr DataHora() noexcept = default;
    constexpr DataHora(Data data, int hora, int minuto, int segundo) noexcept
        : m_data(data)
        , m_hora(hora)
        , m_minuto(minuto)
        , m_segundo(segundo)
    { }

    constexpr Data data() const noexcept { return m_data; }
    constexpr int hora() const noexcept { return m_hora; }
    constexpr int minuto() const noexcept { return m_minuto; }
    constexpr int segundo() const noexcept { return m_segundo; }
    bool valida() const noexcept;

    // "dd/mm/yyyy hh:nn:ss", exactly that shape.
    static std::optional<DataHora> lerCarimbo(QStringView texto);
    QString carimbo() const;
    // The date codes of Data::formatar plus "hh", "nn" and "ss" (any case):
    // "yyyymmddhhnnss", "ddmmyyyyhhnnss".
    QString formatar(QStringView padrao) const;

    // The moment n seconds later (earlier when n < 0). fx::Erro(Erro::Estouro)
    // when this moment is invalid or the result leaves years 1 to 9999.
    DataHora somarSegundos(std::int64_t segundos) const;

    // Now from the program's clock.
    static DataHora agora();

    friend constexpr bool operator==(DataHora, DataHora) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(DataHora, DataHora) noexcept = default;

private:
    Data m_data;
    int m_hora = 0;
    int m_minuto = 0;
    int m_segundo = 0;
};

// The stored date text "dd/mm/yyyy" rewritten as "yyyymmdd" for comparison;
// a text of any other shape (the empty text included) comes back unchanged.
QString paraAaaaMmDd(QStringView textoData);

// The current stamp "dd/mm/yyyy hh:nn:ss" and today's "dd/mm/yyyy".
QString carimboAgora();
QString hojeDdMmAaaa();

} // namespace fx
