#pragma once

// Message texts in bulk, the same for the same seed, as users write them in
// the message boxes: words of every length (some longer than a line), runs
// of blanks, blanks at both ends, empty lines, accented letters and the
// punctuation at which a text engine would break a line by itself
// (hyphens, slashes, brackets).
//
//   fx::teste::TextosMensagem g(42);
//   const QString t = g.texto(80);   // paragraphs joined by CR LF

#include <QString>
#include <QStringList>

#include <algorithm>
#include <random>

namespace fx::teste {

class TextosMensagem {
public:
    explicit TextosMensagem(unsigned semente)
        : m_rng(semente)
    { }

    // One to `paragrafos` paragraphs for a box `largura` characters wide.
    QString texto(int largura, int paragrafos = 6)
    {
        const int n = entre(1, paragrafos);
        QStringList ps;
        for (int p = 0; p < n; ++p)
            ps << paragrafo(largura);
        return ps.join(QStringLiteral("\r\n"));
    }

    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }

private:
    QString paragrafo(int largura)
    {
        if (entre(0, 9) == 0)
            return QString();
        QString p;
        if (entre(0, 5) == 0)
            p += QString(entre(1, largura + 3), u' ');
        const int palavras = entre(1, 30);
        for (int i = 0; i < palavras; ++i) {
            if (i > 0)
                p += QString(entre(0, 7) == 0 ? entre(2, largura + 2) : 1, u' ');
            p += palavra(largura);
        }
        if (entre(0, 4) == 0)
            p += QString(entre(1, 6), u' ');
        return p;
    }

    QString palavra(int largura)
    {
        static const QString letras = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                     "0123456789áéíóúâêôãõçÁÉÍÓÚÂÊÔÃÕÇàü");
        static const QString sinais = QStringLiteral("-/.,;:()%$!?'\"*+=@#&_");
        const int tamanho = entre(0, 11) == 0 ? entre(largura - 2, 2 * largura + 5) : entre(1, 12);
        QString w;
        for (int i = 0; i < std::max(1, tamanho); ++i)
            w += entre(0, 6) == 0 ? sinais.at(entre(0, int(sinais.size()) - 1)) : letras.at(entre(0, int(letras.size()) - 1));
        return w;
    }

    std::mt19937 m_rng;
};

// A message as full as a picker lets it be: that many lines of 80
// characters joined by CR LF, each line telling its number, so that a cut
// shows where it fell.
inline QString mensagemLonga(int linhas)
{
    QStringList l;
    for (int i = 1; i <= linhas; ++i)
        l << QStringLiteral("Linha %1 ").arg(i, 2, 10, QLatin1Char('0')).leftJustified(80, QLatin1Char('x'));
    return l.join(QStringLiteral("\r\n"));
}

} // namespace fx::teste
