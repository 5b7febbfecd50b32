#include "core/procedimentos/quebralinhas.h"

#include <QList>

namespace fx {
namespace {

bool branco(QChar c) { return c == u' '; }

// Hands over the display lines of one paragraph (a text without line
// breaks). Widths count characters, not UTF-16 units: a character outside
// the Basic Multilingual Plane (an emoji pasted into a message) is one
// character and its two halves always stay on the same line. `inicio(k)` is
// where the k-th character starts, and `inicio(n)` the paragraph's end.
template <typename Inicio>
void quebrarCaracteres(QStringView paragrafo, qsizetype n, int largura, Inicio inicio,
                       const std::function<void(QStringView)> &linha)
{
    const auto trecho = [&](qsizetype de, qsizetype ate) { linha(paragrafo.mid(inicio(de), inicio(ate) - inicio(de))); };
    const auto ehBranco = [&](qsizetype k) { return branco(paragrafo[inicio(k)]); };

    if (largura <= 0 || n <= largura) {
        linha(paragrafo);
        return;
    }
    qsizetype k = 0; // first character of what is left
    while (n - k > largura) {
        if (ehBranco(k + largura)) {
            // The words fill the line exactly; the blanks after them hang.
            trecho(k, k + largura);
            qsizetype i = k + largura;
            while (i < n && ehBranco(i))
                ++i;
            k = i;
            if (k == n)
                return;
            continue;
        }
        qsizetype corte = -1;
        for (qsizetype i = k + largura - 1; i >= k; --i) {
            if (ehBranco(i)) {
                corte = i + 1; // after the blank
                break;
            }
        }
        if (corte <= k)
            corte = k + largura; // a word longer than the line
        trecho(k, corte);
        k = corte;
    }
    trecho(k, n);
}

void quebrarParagrafo(QStringView paragrafo, int largura, const std::function<void(QStringView)> &linha)
{
    // Most paragraphs fit, and most hold no pair of surrogates: then each
    // UTF-16 unit is a character of its own.
    if (largura <= 0 || paragrafo.size() <= largura) {
        linha(paragrafo);
        return;
    }
    bool pares = false;
    for (const QChar c : paragrafo)
        if (c.isSurrogate()) {
            pares = true;
            break;
        }
    if (!pares) {
        quebrarCaracteres(
            paragrafo, paragrafo.size(), largura, [](qsizetype k) { return k; }, linha);
        return;
    }
    // Where each character starts in the paragraph, and its end after the last.
    QList<qsizetype> inicio;
    inicio.reserve(paragrafo.size() + 1);
    for (qsizetype i = 0; i < paragrafo.size();) {
        inicio.append(i);
        const bool par = paragrafo[i].isHighSurrogate() && i + 1 < paragrafo.size() && paragrafo[i + 1].isLowSurrogate();
        i += par ? 2 : 1;
    }
    const qsizetype n = inicio.size();
    inicio.append(paragrafo.size());
    quebrarCaracteres(
        paragrafo, n, largura, [&inicio](qsizetype k) { return inicio[k]; }, linha);
}

} // namespace

void PercorreLinhas(QStringView texto, int largura, const std::function<void(QStringView)> &linha)
{
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c != u'\r' && c != u'\n')
            continue;
        quebrarParagrafo(texto.mid(inicio, i - inicio), largura, linha);
        if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    quebrarParagrafo(texto.mid(inicio), largura, linha);
}

QStringList QuebraLinhas(QStringView texto, int largura)
{
    QStringList linhas;
    PercorreLinhas(texto, largura, [&linhas](QStringView l) { linhas.append(l.toString()); });
    return linhas;
}

} // namespace fx
