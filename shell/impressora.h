#pragma once

// The printer object the reports draw on: positions in twips or millimetres
// from the top left corner of the printable area, a current print position
// that printing a text moves, the font by name, size, bold and italic, tab
// to a print column, pictures, lines and boxes, pages, and the end of the
// document.
//
// One object is one print job at most (a report is one job): the job begins
// on the platform printer (or a PDF, fx::plataforma) at the first thing that
// needs the page, so that settings made before it (orientation above all)
// apply from the first page. EndDoc() sends it; an object destroyed before
// EndDoc(), for instance by an error, drops the job and nothing is printed.
//
// Every failure of the printer (no printer and no PDF, a page or the end
// that cannot be written) raises fx::Erro with number 482.
//
//   fx::Impressora imp(QStringLiteral("Relatório"));
//   imp.definirPaisagem(true);
//   imp.definirFonte(QStringLiteral("Courier New"));
//   imp.definirTamanhoFonte(7.5);
//   imp.Tab(10); imp.Print(QStringLiteral("texto"));
//   imp.EndDoc();

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>

class QPagedPaintDevice;

namespace fx {

namespace plataforma {
class TrabalhoImpressao;
}

enum class EscalaImpressao { Twips, Milimetros };

// The pen of lines and boxes.
enum class EstiloLinha { Solido, Tracejado, Pontilhado, TracoPonto, TracoPontoPonto, Invisivel };

// What Line() draws between its two corners.
enum class FormaLinha {
    Linha,      // a line from the first point to the second
    Caixa,      // the outline of the box
    CaixaCheia, // the box filled with the colour
};

class Impressora {
public:
    // The error of every printer failure, and its text.
    static constexpr int ErroImpressora = 482;
    static QString textoErroImpressora();

    explicit Impressora(const QString &nomeDocumento = QString());
    ~Impressora(); // a job not ended is dropped
    Impressora(const Impressora &) = delete;
    Impressora &operator=(const Impressora &) = delete;

    // --- settings ---------------------------------------------------------------
    void definirEscala(EscalaImpressao escala) { m_escala = escala; }
    EscalaImpressao escala() const { return m_escala; }
    // Portrait or landscape. Set before the first output; a change made later
    // applies from the next page.
    void definirPaisagem(bool paisagem);
    bool paisagem() const { return m_paisagem; }
    // The user chose a file instead of the printer.
    void definirParaArquivo(bool arquivo) { m_paraArquivo = arquivo; }
    // The print quality the caller asks for, in dots per inch; kept for the
    // callers, the device prints at its own resolution.
    void definirQualidade(int dpi) { m_qualidade = dpi; }
    int qualidade() const { return m_qualidade; }

    // --- font and colour ------------------------------------------------------------
    void definirFonte(const QString &nome) { m_fonte.setFamily(nome); }
    QString fonte() const { return m_fonte.family(); }
    void definirTamanhoFonte(double pontos) { m_fonte.setPointSizeF(pontos); }
    double tamanhoFonte() const { return m_fonte.pointSizeF(); }
    void definirNegrito(bool negrito) { m_fonte.setBold(negrito); }
    bool negrito() const { return m_fonte.bold(); }
    void definirItalico(bool italico) { m_fonte.setItalic(italico); }
    bool italico() const { return m_fonte.italic(); }
    // The colour of printed text.
    void definirCorTexto(const QColor &cor) { m_corTexto = cor; }

    // --- lines ----------------------------------------------------------------------
    // Pen width in printer dots of 1/600 inch, whatever the device resolution.
    void definirLarguraLinha(int pontos) { m_larguraLinha = pontos < 1 ? 1 : pontos; }
    int larguraLinha() const { return m_larguraLinha; }
    void definirEstiloLinha(EstiloLinha estilo) { m_estiloLinha = estilo; }

    // --- the print position and the page, in the scale's units -------------------------
    double CurrentX() const;
    double CurrentY() const;
    void definirCurrentX(double x);
    void definirCurrentY(double y);
    // The printable area; begins the job.
    double ScaleWidth();
    double ScaleHeight();
    // The height and width the text takes in the current font; begin the job.
    double TextHeight(const QString &texto);
    double TextWidth(const QString &texto);

    // --- output ---------------------------------------------------------------------
    // Prints the text at the print position and ends the line: the position
    // goes to the left edge, one text height lower. A line that would not fit
    // on the page goes to a new one first.
    void Print(const QString &texto = QString());
    // Prints the text and stays on the line, after it.
    void PrintContinua(const QString &texto);
    // Moves to print column n of the line (1 = the left edge); columns are
    // as wide as a character of the current font. A position already past
    // the column goes to column n of the next line.
    void Tab(int coluna);
    // Draws the picture with its top left corner at (x, y), in its own size
    // (its dots per inch, 96 when it has none) or in the given size. The
    // print position does not move.
    void PaintPicture(const QImage &imagem, double x, double y);
    void PaintPicture(const QImage &imagem, double x, double y, double largura, double altura);
    // A line, or the outline or filled box with these corners, in the colour.
    // The print position goes to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, const QColor &cor = QColor(0, 0, 0),
              FormaLinha forma = FormaLinha::Linha);

    // The number of the page being printed, from 1.
    int Page() const { return m_pagina; }
    void NewPage();
    // Ends the document: it goes to the printer (or is written to its PDF,
    // whose path the user is told). Without any output it does nothing.
    void EndDoc();
    // Drops the document: nothing is printed.
    void KillDoc();

    bool iniciada() const { return m_trabalho != nullptr; }
    // Where the job went (printer name or PDF path); empty before it began.
    QString destino() const;

    // For drawing beyond these calls: the painter of the job (begun now),
    // working in device dots, and the conversion of scale units to dots.
    QPainter &pintor();
    double paraPontos(double unidades);

private:
    void iniciar();
    double paraTwips(double unidades) const;
    double deTwips(double twips) const;
    double pontosPorTwip();
    void aplicarFonte();
    double alturaLinhaTwips();
    void desenharTexto(const QString &texto);
    void quebrarSeNaoCouber();

    QString m_nomeDocumento;
    EscalaImpressao m_escala = EscalaImpressao::Twips;
    bool m_paisagem = false;
    bool m_paisagemAplicada = false;
    bool m_paraArquivo = false;
    int m_qualidade = 0;
    QFont m_fonte;
    QColor m_corTexto = QColor(0, 0, 0);
    int m_larguraLinha = 1;
    EstiloLinha m_estiloLinha = EstiloLinha::Solido;

    std::unique_ptr<plataforma::TrabalhoImpressao> m_trabalho;
    QPainter m_pintor;
    double m_x = 0; // twips
    double m_y = 0;
    int m_pagina = 1;
};

} // namespace fx
