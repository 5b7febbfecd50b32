#pragma once

// What the list benchmarks share: the floor (the same rows read in the same
// order by bare SQLite, from the same file, in the same process), rounds
// with their median, the heap in use, a table of figures printed as they
// come, and the checks every list benchmark makes:
//   - the list within `razaoMaxima` of its floor, at every size;
//   - the time per row grows by at most half from the smallest size to the
//     largest (half more than the floor's own growth, when the floor grows),
//     in processor time: the sizes are measured minutes apart, and a load
//     that comes and goes between them stretches the wall clock of one size
//     and not of the other (both figures are printed);
//   - at most `bytesPorLinha` of heap per row beyond the text the list shows.
// Comparing with a floor measured in the same run makes the figures hold on
// a loaded machine: the load slows both alike.
//
// And the rounds of any benchmark whose work takes a few milliseconds
// (alternar, relatarPares): see below.

#include "core/dados/funcoessql.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <gtest/gtest.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace fx::teste::bench {

// Bytes the heap holds in use right now.
inline qint64 heapEmUso()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

inline double medirMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The processor time the process has used, in ms.
inline double processadorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A work of a few milliseconds against its floor, or a long one cut into
// short rounds (a long run of disk syncs keeps pace with the machine's load,
// which changes over minutes). A handful of rounds timed in whole
// milliseconds says little there: a tick of the clock is a tenth of
// the figure, and a moment of the machine's load that falls on one side and
// not on the other moves the ratio by more than its margin. So: nanoseconds,
// many rounds, each timing the floor and the work one right after the other
// (which of the two goes first alternates, so that neither always finds the
// caches as the other left them), and the ratio decided by the median of the
// rounds' own ratios: a round compares two times taken under the same load,
// and the median leaves out the rounds that a burst of load split. (The
// least of each side's times, tried too, moved by a fifth between runs where
// the work writes to the disk; the median of the rounds' ratios stayed within
// a tenth.)
//
// Each side times what it measures with medirMs and returns it, so that its
// preparation and its checks stay outside the time; a negative figure is a
// failure, and the rounds stop there.
struct Pares {
    std::vector<double> trabalho; // ms, one per round
    std::vector<double> piso;     // ms, one per round
    bool completo = false;        // every round measured

    std::vector<double> razoes() const
    {
        std::vector<double> r;
        for (std::size_t i = 0; i < std::min(trabalho.size(), piso.size()); ++i)
            r.push_back(piso[i] > 0 ? trabalho[i] / piso[i] : 0);
        return r;
    }
    double razao() const { return mediana(razoes()); }
    double trabalhoMs() const { return mediana(trabalho); }
    double pisoMs() const { return mediana(piso); }
};

inline Pares alternar(int rodadas, const std::function<double()> &trabalho, const std::function<double()> &piso)
{
    Pares p;
    for (int i = 0; i < rodadas; ++i) {
        const bool pisoPrimeiro = i % 2 == 0;
        const double primeiro = pisoPrimeiro ? piso() : trabalho();
        if (primeiro < 0)
            return p;
        const double segundo = pisoPrimeiro ? trabalho() : piso();
        if (segundo < 0)
            return p;
        p.piso.push_back(pisoPrimeiro ? primeiro : segundo);
        p.trabalho.push_back(pisoPrimeiro ? segundo : primeiro);
    }
    p.completo = true;
    return p;
}

// The figures of `p` in one line (the medians of the work and of the floor,
// the ratio, the quartiles of the rounds' ratios), then the ratio checked.
inline void relatarPares(const char *o_que, const Pares &p, double razaoMaxima)
{
    std::vector<double> r = p.razoes();
    std::sort(r.begin(), r.end());
    const auto quartil = [&r](std::size_t q) { return r.empty() ? 0.0 : r[(r.size() - 1) * q / 4]; };
    std::printf("[bench] %s: %.2f ms; piso %.2f ms; razão %.2f (alvo <= %.2f); medianas de %zu rodadas, a razão de metade"
                " delas entre %.2f e %.2f\n",
                o_que, p.trabalhoMs(), p.pisoMs(), p.razao(), razaoMaxima, r.size(), quartil(1), quartil(3));
    std::fflush(stdout);
    EXPECT_TRUE(p.completo) << o_que << ": uma rodada falhou";
    EXPECT_LE(p.razao(), razaoMaxima) << o_que;
}

// A read-only connection of bare SQLite to the database file, with the
// program's SQL functions (some lists' statements call them).
class Piso {
public:
    explicit Piso(const QString &arquivo)
    {
        if (sqlite3_open_v2(arquivo.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "piso: não abriu " << arquivo.toStdString();
        fx::sql::registrarFuncoes(m_db);
    }
    ~Piso() { sqlite3_close_v2(m_db); }
    Piso(const Piso &) = delete;
    Piso &operator=(const Piso &) = delete;

    // Steps the statement to its end, reading every column of every row as
    // text; the row count.
    qint64 ler(const QString &sql, const QVariantList &valores = {})
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray texto = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "piso: " << sqlite3_errmsg(m_db);
            return -1;
        }
        for (int i = 0; i < valores.size(); ++i) {
            const QVariant &v = valores.at(i);
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        qint64 linhas = 0;
        std::size_t soma = 0;
        const int colunas = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++linhas;
            for (int c = 0; c < colunas; ++c) {
                const unsigned char *t = sqlite3_column_text(st, c);
                const int n = sqlite3_column_bytes(st, c);
                soma += std::size_t(n) + (t && n ? t[0] : 0);
            }
        }
        sqlite3_finalize(st);
        m_lixo += soma; // keeps the reads from being optimised away
        return linhas;
    }

private:
    sqlite3 *m_db = nullptr;
    std::size_t m_lixo = 0;
};

// One size of one list: three rounds of the list and of its floor.
struct Figura {
    qint64 linhas = 0;
    double ms = 0;             // the list, median
    double processadorMs = 0;  // the list's processor time, median
    double pisoMs = 0;         // the floor, median
    double bytesPorLinha = -1; // heap per row beyond the text shown (-1: not measured)
    double razao() const { return pisoMs > 0 ? ms / pisoMs : 0; }
    double usPorLinha() const { return linhas > 0 ? ms * 1000.0 / double(linhas) : 0; }
    double usProcessadorPorLinha() const { return linhas > 0 ? processadorMs * 1000.0 / double(linhas) : 0; }
};

// Runs `lista` and `piso` three times each, alternating, after one warm-up
// round of each; both return the rows they read.
inline Figura medir(qint64 esperadas, const std::function<qint64()> &lista, const std::function<qint64()> &piso, int rodadas = 3)
{
    Figura f;
    f.linhas = esperadas;
    EXPECT_EQ(piso(), esperadas) << "o piso lê as mesmas linhas";
    EXPECT_EQ(lista(), esperadas) << "a lista mostra as mesmas linhas";
    std::vector<double> l, p, c;
    for (int i = 0; i < rodadas; ++i) {
        p.push_back(medirMs([&] { piso(); }));
        const double antes = processadorMs();
        l.push_back(medirMs([&] { lista(); }));
        c.push_back(processadorMs() - antes);
        std::printf("[bench]   rodada %d: lista %.1f ms, piso %.1f ms, razão %.2f\n", i + 1, l.back(), p.back(),
                    p.back() > 0 ? l.back() / p.back() : 0.0);
    }
    f.ms = mediana(l);
    f.pisoMs = mediana(p);
    f.processadorMs = mediana(c);
    return f;
}

inline void relatar(const char *lista, const Figura &f, double razaoMaxima, double bytesMaximos)
{
    std::printf("[bench] %s, %lld linhas: %.1f ms; piso SQLite %.1f ms; razão %.2f (alvo <= %.1f); %.3f us por linha", lista,
                static_cast<long long>(f.linhas), f.ms, f.pisoMs, f.razao(), razaoMaxima, f.usPorLinha());
    if (f.bytesPorLinha >= 0)
        std::printf("; %.0f bytes por linha além do texto mostrado (alvo <= %.0f)", f.bytesPorLinha, bytesMaximos);
    std::printf("\n");
    std::fflush(stdout);
    EXPECT_LE(f.razao(), razaoMaxima) << lista << " com " << f.linhas << " linhas";
    if (f.bytesPorLinha >= 0) {
        EXPECT_LE(f.bytesPorLinha, bytesMaximos) << lista << " com " << f.linhas << " linhas";
    }
}

// The time per row of the largest size within 1.5 times that of the
// smallest, in processor time; the wall clock's growth is printed beside it.
// Bare SQLite itself slows per row once a table outgrows the processor's
// caches, and does so by a different amount from one run to the next: when
// the floor's own time per row grows, the list is allowed half more than
// the floor's growth, never less than the plain 1.5.
inline void conferirCrescimento(const char *lista, const Figura &menor, const Figura &maior)
{
    const auto razao = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const double crescimento = razao(maior.usProcessadorPorLinha(), menor.usProcessadorPorLinha());
    const double crescimentoPiso = razao(maior.pisoMs / double(std::max<qint64>(maior.linhas, 1)),
                                         menor.pisoMs / double(std::max<qint64>(menor.linhas, 1)));
    const double alvo = 1.5 * std::max(1.0, crescimentoPiso);
    std::printf("[bench] %s: tempo de processador por linha de %lld para %lld linhas (%.3f para %.3f us) cresce %.2f vezes"
                " (alvo <= %.2f); no relógio, %.2f vezes; o piso SQLite cresce %.2f vezes\n",
                lista, static_cast<long long>(menor.linhas), static_cast<long long>(maior.linhas), menor.usProcessadorPorLinha(),
                maior.usProcessadorPorLinha(), crescimento, alvo, razao(maior.usPorLinha(), menor.usPorLinha()), crescimentoPiso);
    std::fflush(stdout);
    EXPECT_LE(crescimento, alvo) << lista;
}

} // namespace fx::teste::bench
