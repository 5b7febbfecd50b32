/*
 * Implements Data and DataHora: reading fixed-shape date texts digit by digit, writing them with
 * zero-padded fields, and calendar arithmetic through a day number counted from 01/01/1970. Every
 * reader goes through numero and seValida, so a non-digit or an impossible date yields nothing.
 * somarDias turns the date into a day number, checks that the result stays within years 1 to 9999,
 * and turns it back; somarSegundos splits the seconds into whole days and a time of day, then
 * hands the days to somarDias. Both types format through the one pattern-scanning loop of
 * formatarCodigos.
 */
#include "core/valores/datas.h"

#include "core/erro.h"
#include "core/valores/relogio.h"

#include <QDateTime>

namespace fx {
namespace {

// The number of the digits text[inicio, inicio + n), or -1 when any is not a digit.
int numero(QStringView texto, qsizetype inicio, qsizetype n)
{
    // Callers check the text's length before calling, so the digits read are always inside it.
    int v = 0;
    for (qsizetype i = inicio; i < inicio + n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

QString doisDigitos(int v) { return QString::number(v).rightJustified(2, u'0'); }
QString quatroDigitos(int v) { return QString::number(v).rightJustified(4, u'0'); }

std::optional<Data> seValida(int dia, int mes, int ano)
{
    // A -1 from numero marks a non-digit, so "3x/01/2020" gives a day of -1 and nothing comes
    // back.
    if (dia < 0 || mes < 0 || ano < 0 || !Data::valida(dia, mes, ano))
        return std::nullopt;
    return Data(dia, mes, ano);
}

// Writes the codes of a date pattern; `extra` handles codes of the time of
// day and returns how many characters it used (0 for none).
template <typename Extra>
QString formatarCodigos(QStringView padrao, const Data &data, Extra &&extra)
{
    QString saida;
    for (qsizetype i = 0; i < padrao.size();) {
        const QStringView resto = padrao.sliced(i);
        // "yyyy" is tried before "yy"; otherwise "yyyy" would write the two-digit year twice.
        // "yyyymmdd" on 05/03/2024 gives "20240305".
        if (resto.startsWith(u"yyyy", Qt::CaseInsensitive)) {
            saida += quatroDigitos(data.ano());
            i += 4;
        } else if (resto.startsWith(u"yy", Qt::CaseInsensitive)) {
            saida += doisDigitos(data.ano() % 100);
            i += 2;
        } else if (resto.startsWith(u"dd", Qt::CaseInsensitive)) {
            saida += doisDigitos(data.dia());
            i += 2;
        } else if (resto.startsWith(u"mm", Qt::CaseInsensitive)) {
            saida += doisDigitos(data.mes());
            i += 2;
        } else if (const qsizetype usados = extra(resto, saida); usados > 0) {
            i += usados;
        } else {
            // A lone code letter is literal too: "d/m" stays "d/m".
            saida += padrao[i];
            ++i;
        }
    }
    return saida;
}

} // namespace

// ---- Data

bool Data::bissexto(int ano) noexcept { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

int Data::diasDoMes(int mes, int ano) noexcept
{
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12)
        return 0;
    // A month outside 1 to 12 gets 0 days, which fails any day. February has 29 days in 2000 but
    // 28 in 1900.
    return mes == 2 && bissexto(ano) ? 29 : dias[mes - 1];
}

bool Data::valida(int dia, int mes, int ano) noexcept
{
    return ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= diasDoMes(mes, ano);
}

std::optional<Data> Data::lerDdMmAaaa(QStringView t)
{
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/')
        return std::nullopt;
    return seValida(numero(t, 0, 2), numero(t, 3, 2), numero(t, 6, 4));
}

std::optional<Data> Data::lerDigitosDdMmAaaa(QStringView t)
{
    if (t.size() != 8)
        return std::nullopt;
    return seValida(numero(t, 0, 2), numero(t, 2, 2), numero(t, 4, 4));
}

std::optional<Data> Data::lerDigitosDdMmAa(QStringView t, int seculo)
{
    if (t.size() != 6)
        return std::nullopt;
    const int aa = numero(t, 4, 2);
    // A non-digit year stays negative rather than becoming seculo - 1. "010224" reads as
    // 01/02/2024.
    return seValida(numero(t, 0, 2), numero(t, 2, 2), aa < 0 ? -1 : seculo + aa);
}

std::optional<Data> Data::lerAaaaMmDd(QStringView t)
{
    if (t.size() != 8)
        return std::nullopt;
    return seValida(numero(t, 6, 2), numero(t, 4, 2), numero(t, 0, 4));
}

QString Data::ddMmAaaa() const { return doisDigitos(m_dia) + u'/' + doisDigitos(m_mes) + u'/' + quatroDigitos(m_ano); }
QString Data::digitosDdMmAaaa() const { return doisDigitos(m_dia) + doisDigitos(m_mes) + quatroDigitos(m_ano); }
QString Data::digitosDdMmAa() const { return doisDigitos(m_dia) + doisDigitos(m_mes) + doisDigitos(m_ano % 100); }
QString Data::aaaaMmDd() const { return quatroDigitos(m_ano) + doisDigitos(m_mes) + doisDigitos(m_dia); }

QString Data::formatar(QStringView padrao) const
{
    return formatarCodigos(padrao, *this, [](QStringView, QString &) { return qsizetype(0); });
}

// Days from the civil calendar and back, with 400-year eras so that the
// arithmetic is exact for every year.
std::int64_t Data::numeroDoDia() const noexcept
{
    // January and February count as months of the year before, so the year starts in March and 29
    // February falls at its end. For 01/01/1970: a = 1969, era 4, anoDaEra 369, diaDoAno 306,
    // diaDaEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t a = m_ano - (m_mes <= 2 ? 1 : 0);
    const std::int64_t era = (a >= 0 ? a : a - 399) / 400;
    const std::int64_t anoDaEra = a - era * 400;
    const std::int64_t diaDoAno = (153 * (m_mes > 2 ? m_mes - 3 : m_mes + 9) + 2) / 5 + m_dia - 1;
    const std::int64_t diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    return era * 146097 + diaDaEra - 719468;
}

Data Data::doNumeroDoDia(std::int64_t n) noexcept
{
    // This reverses numeroDoDia. The offset moves day 0 to 01/03/0000, and each era is 146097 days
    // of 400 years.
    n += 719468;
    const std::int64_t era = (n >= 0 ? n : n - 146096) / 146097;
    const std::int64_t diaDaEra = n - era * 146097;
    // The three divisions remove the leap days from the day of the era, so the year of the era
    // comes out between 0 and 399.
    const std::int64_t anoDaEra = (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / 146096) / 365;
    const std::int64_t diaDoAno = diaDaEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
    const std::int64_t mp = (5 * diaDoAno + 2) / 153;
    const int dia = int(diaDoAno - (153 * mp + 2) / 5 + 1);
    const int mes = int(mp < 10 ? mp + 3 : mp - 9);
    const int ano = int(anoDaEra + era * 400 + (mes <= 2 ? 1 : 0));
    return Data(dia, mes, ano);
}

Data Data::somarDias(std::int64_t dias) const
{
    // The bounds of years 1 to 9999 are worked out once and then shared by every call.
    static const std::int64_t primeiro = Data(1, 1, 1).numeroDoDia();
    static const std::int64_t ultimo = Data(31, 12, 9999).numeroDoDia();
    if (!valida())
        throw Erro(Erro::Estouro, QStringLiteral("Estouro"));
    const std::int64_t n = numeroDoDia();
    // Comparing with the distances to the bounds, not the sum n + dias, means no value can
    // overflow here.
    if (dias > ultimo - n || dias < primeiro - n)
        throw Erro(Erro::Estouro, QStringLiteral("Estouro"));
    return doNumeroDoDia(n + dias);
}

Data Data::hoje() { return DataHora::agora().data(); }

// ---- DataHora

bool DataHora::valida() const noexcept
{
    return m_data.valida() && m_hora >= 0 && m_hora <= 23 && m_minuto >= 0 && m_minuto <= 59 && m_segundo >= 0 && m_segundo <= 59;
}

std::optional<DataHora> DataHora::lerCarimbo(QStringView t)
{
    if (t.size() != 19 || t[10] != u' ' || t[13] != u':' || t[16] != u':')
        return std::nullopt;
    const auto data = Data::lerDdMmAaaa(t.left(10));
    if (!data)
        return std::nullopt;
    const DataHora dh(*data, numero(t, 11, 2), numero(t, 14, 2), numero(t, 17, 2));
    if (!dh.valida())
        return std::nullopt;
    return dh;
}

QString DataHora::carimbo() const
{
    return m_data.ddMmAaaa() + u' ' + doisDigitos(m_hora) + u':' + doisDigitos(m_minuto) + u':' + doisDigitos(m_segundo);
}

QString DataHora::formatar(QStringView padrao) const
{
    return formatarCodigos(padrao, m_data, [this](QStringView resto, QString &saida) -> qsizetype {
        if (resto.startsWith(u"hh", Qt::CaseInsensitive))
            saida += doisDigitos(m_hora);
        else if (resto.startsWith(u"nn", Qt::CaseInsensitive))
            saida += doisDigitos(m_minuto);
        else if (resto.startsWith(u"ss", Qt::CaseInsensitive))
            saida += doisDigitos(m_segundo);
        else
            return 0;
        return 2;
    });
}

DataHora DataHora::somarSegundos(std::int64_t segundos) const
{
    constexpr std::int64_t PorDia = 86400;
    if (!valida())
        throw Erro(Erro::Estouro, QStringLiteral("Estouro"));
    // Whole days first, so that no sum of seconds can overflow.
    std::int64_t dias = segundos / PorDia;
    // In C++ the remainder keeps the sign of segundos, so noDia can be negative. From 00:00:10,
    // minus 20 s gives noDia -10; that becomes 86390 with dias -1, which is 23:59:50 of the day
    // before.
    std::int64_t noDia = m_hora * 3600 + m_minuto * 60 + m_segundo + segundos % PorDia;
    if (noDia < 0) {
        noDia += PorDia;
        --dias;
    } else if (noDia >= PorDia) {
        noDia -= PorDia;
        ++dias;
    }
    return DataHora(m_data.somarDias(dias), int(noDia / 3600), int(noDia / 60 % 60), int(noDia % 60));
}

DataHora DataHora::agora()
{
    // Relogio's moment is turned into local time, so the stamps follow the workstation's time
    // zone.
    const QDateTime agora = Relogio::agora().toLocalTime();
    const QDate d = agora.date();
    const QTime t = agora.time();
    return DataHora(Data(d.day(), d.month(), d.year()), t.hour(), t.minute(), t.second());
}

// ---- texts

QString paraAaaaMmDd(QStringView t)
{
    // Rebuilt from the characters, as the stored texts are compared; the
    // calendar is not checked, the order of the texts is what counts.
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/' || numero(t, 0, 2) < 0 || numero(t, 3, 2) < 0 || numero(t, 6, 4) < 0)
        return t.toString();
    // "05/03/2024" becomes "20240305". A day of "31" in February is still rewritten, since only
    // the shape is checked.
    return t.sliced(6, 4).toString() + t.sliced(3, 2).toString() + t.sliced(0, 2).toString();
}

QString carimboAgora() { return DataHora::agora().carimbo(); }
QString hojeDdMmAaaa() { return Data::hoje().ddMmAaaa(); }

} // namespace fx
