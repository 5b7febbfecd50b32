#include "core/procedimentos/quebralinhas.h"

#include <QList>

namespace fx {
namespace {

bool branco(QChar c)
{
    return c == u' ';
}

// Appends the display lines of one paragraph (a text without line breaks).
// Widths count characters, not UTF-16 units: a character outside the Basic
// Multilingual Plane (an emoji pasted into a message) is one character and
// its two halves always stay on the same line.
void quebrarParagrafo(QStringView paragrafo, int largura, QStringList &linhas)
{
    // Where each character starts in the paragraph, and its end after the last.
    QList<qsizetype> inicio;
    inicio.reserve(paragrafo.size() + 1);
    for (qsizetype i = 0; i < paragrafo.size();) {
        inicio.append(i);
        const bool par = paragrafo[i].isHighSurrogate() && i + 1 < paragrafo.size()
                         && paragrafo[i + 1].isLowSurrogate();
        i += par ? 2 : 1;
    }
    const qsizetype n = inicio.size();
    inicio.append(paragrafo.size());
    const auto trecho = [&](qsizetype de, qsizetype ate) {
        return paragrafo.mid(inicio[de], inicio[ate] - inicio[de]).toString();
    };
    const auto ehBranco = [&](qsizetype k) { return branco(paragrafo[inicio[k]]); };

    if (largura <= 0 || n <= largura) {
        linhas.append(paragrafo.toString());
        return;
    }
    qsizetype k = 0; // first character of what is left
    while (n - k > largura) {
        if (ehBranco(k + largura)) {
            // The words fill the line exactly; the blanks after them hang.
            linhas.append(trecho(k, k + largura));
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
        linhas.append(trecho(k, corte));
        k = corte;
    }
    linhas.append(trecho(k, n));
}

} // namespace

QStringList QuebraLinhas(QStringView texto, int largura)
{
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c != u'\r' && c != u'\n')
            continue;
        quebrarParagrafo(texto.mid(inicio, i - inicio), largura, linhas);
        if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    quebrarParagrafo(texto.mid(inicio), largura, linhas);
    return linhas;
}

} // namespace fx
