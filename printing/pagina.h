#pragma once

// The page state of a boleto job and its drawing primitives. Everything is
// in millimetres from the paper's top left corner; a text is placed by the
// top of its line, and printing one moves the cursor to the next line, as on
// the printers the layouts were measured on.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace fx::impressao {

// Font families of the page: the bank number, the linha digitável and the
// titles; values and text lines; the small captions of the cells.
inline const QString FonteTitulo = QStringLiteral("Arial");
inline const QString FonteValor = QStringLiteral("Courier New");
inline const QString FonteRotulo = QStringLiteral("Arial");

// The pictures of the page, kept in the program's resources.
const QImage &imagemLogotipo();
const QImage &imagemVerso1();
const QImage &imagemVerso2();

class Pagina {
public:
    // `p` paints on a device already begun.
    explicit Pagina(QPainter &p);

    // --- the page state -------------------------------------------------------
    double cursorX = 0;
    double cursorY = 0;
    double margemEsquerda = 2;
    double margemDireita = 192;
    int tamanhoFonte = 8;
    int slot = 0;
    bool iniciada = false;

    // --- the printer's font and line ---------------------------------------
    void fonte(const QString &familia, double pontos, bool negrito = false, bool italico = false, bool sublinhado = false);
    void tamanho(double pontos);
    void negrito(bool ligado);
    void italico(bool ligado);
    void sublinhado(bool ligado);
    void linha(bool pontilhada, int pontos); // line style and width in printer dots
    double larguraTexto(const QString &texto) const;
    double alturaLinha() const;

    // --- primitives ---------------------------------------------------------
    // Cuts `texto` from the right until it is narrower than `largura`.
    QString BprAjustaTexto(const QString &texto, double largura) const;
    // The text at (x, y), a value of 0 or less taking the cursor's; the
    // cursor goes to x and to the next line.
    void BprImprimeTexto(const QString &texto, double x = 0, double y = 0);
    // The same, right-aligned: ending `folga` mm before `limite`.
    void imprimeDireita(const QString &texto, double limite, double y, double folga = 1);
    // A horizontal line across the limits at y; the cursor to (left limit, y).
    void BprImprimeLinha(double y, bool pontilhada, bool grossa);
    // A line in the current style.
    void traco(double x1, double y1, double x2, double y2);
    // A rectangle with a small caption; returns its right edge.
    double BprImprimeRotulo(double x, double y, double largura, double altura, const QString &legenda);
    // One labelled cell, 6 mm high; a width of 0 or less runs to the right
    // limit. A cell reaching the right limit ends its row.
    void BprImprimeCampo(const QString &legenda, const QString &valor, double largura = 0);
    // The bank's logo and number at the cursor.
    void BprImprimeLogotipo(bool compacto);
    // A picture scaled into a rectangle.
    void imagem(const QImage &img, double x, double y, double largura, double altura);
    // A box in the current line.
    void caixa(double x, double y, double largura, double altura);
    // The bar code, 13 mm high, from the cursor; the cursor moves right.
    void BprDesenhaCodigoBarras(const QString &codigo);

private:
    double px(double mm) const { return mm * m_escala; }
    double mm(double px) const { return px / m_escala; }

    QPainter &m_p;
    double m_escala; // device pixels per millimetre
    QFont m_fonte;
};

} // namespace fx::impressao
