#include "core/quebralinhas.h"

namespace fx {
namespace {

bool branco(QChar c)
{
    return c == u' ';
}

// Appends the display lines of one paragraph (a text without line breaks).
void quebrarParagrafo(QStringView resto, int largura, QStringList &linhas)
{
    if (largura <= 0 || resto.size() <= largura) {
        linhas.append(resto.toString());
        return;
    }
    while (resto.size() > largura) {
        if (branco(resto[largura])) {
            // The words fill the line exactly; the blanks after them hang.
            linhas.append(resto.left(largura).toString());
            qsizetype i = largura;
            while (i < resto.size() && branco(resto[i]))
                ++i;
            resto = resto.mid(i);
            if (resto.isEmpty())
                return;
            continue;
        }
        qsizetype corte = -1;
        for (qsizetype i = largura - 1; i >= 0; --i) {
            if (branco(resto[i])) {
                corte = i + 1; // after the blank
                break;
            }
        }
        if (corte <= 0)
            corte = largura; // a word longer than the line
        linhas.append(resto.left(corte).toString());
        resto = resto.mid(corte);
    }
    linhas.append(resto.toString());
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
