#pragma once

// Multi-line text boxes: the message editors and the hidden boxes that break
// a message into its printed lines. Their lines are those of
// fx::QuebraLinhas (core/procedimentos/quebralinhas.h) for the box's width in characters,
// so a count taken here matches the printed lines and the remittance records.
// The message editor (TextoMultilinha) also lays out what it shows with
// QuebraLinhas: the lines on screen are the lines counted and printed.

#include <QString>
#include <QStringList>
#include <QTextEdit>

class QMimeData;

namespace fx {

// A plain-text box whose width is given in characters of its fixed-pitch
// font, as the message screens size it for a print place's line length.
// Its text is read and written with CR LF line breaks, as the database keeps
// it; its change signal is QTextEdit::textChanged (also for text set by code).
//
// The box does not use the text engine's own word wrap: every paragraph is
// shown in the lines QuebraLinhas gives for the box's width in characters,
// one on-screen line per counted line, the blanks after a full line hanging
// past its right edge. Tab moves the focus on, as in every text box of the
// program, and a pasted or dropped text comes in with its tabs as blanks and
// without other control characters, which no printed line could show.
class TextoMultilinha : public QTextEdit {
    Q_OBJECT
public:
    explicit TextoMultilinha(QWidget *parent = nullptr);
    ~TextoMultilinha() override;

    // Makes the box exactly `n` letters "x" of its font wide and wraps its
    // lines at n characters; 0 returns to wrapping at as many letters "x" as
    // the box's width holds.
    void definirLarguraCaracteres(int n);
    int larguraCaracteres() const { return m_largura; }

    // Makes the box tall enough to show `n` lines of its font at once.
    void definirLinhasVisiveis(int n);

    // The lines as the box has laid them out on screen, top to bottom, each
    // without its line break and without the blanks that hang past the
    // box's right edge.
    QStringList linhasExibidas() const;

    // The most characters the user may type or paste, each line break counting
    // two (CR LF); 0 is no limit. Text put in by code is not limited.
    void definirMaxLength(int n) { m_maxLength = n; }
    int maxLength() const { return m_maxLength; }

    // The text with CR LF line breaks.
    QString texto() const;
    // Any of CR LF, CR or LF is taken as a line break. Emits textChanged.
    void definirTexto(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void insertFromMimeData(const QMimeData *origem) override;

private:
    class Disposicao;

    // Room left for typing, in characters with CR LF counting two, when the
    // selection is replaced.
    int espacoLivre() const;

    Disposicao *m_disposicao = nullptr; // owned by the document
    int m_largura = 0;
    int m_maxLength = 0;
};

// Length of a text with its line breaks counted as CR LF.
int tamanhoCrLf(const QString &texto);

// The width in characters a box wraps at: the width a TextoMultilinha was
// given, a QTextEdit's fixed column width, else as many letters "x" of the
// box's font as its text area holds; 0 for a box that does not wrap.
int larguraEmCaracteres(const QWidget *caixa);

// The lines a multi-line box shows (QTextEdit, QPlainTextEdit, QLineEdit).
QStringList linhasDaCaixa(const QWidget *caixa);

// The number of lines the box shows: every line break and every line wrapped
// at the box's width counts; an empty box has 1 line. 0 when the box cannot
// be asked (none, or not a text box). Reads only.
int BprContaLinhasTexto(const QWidget *caixa);

// The text of shown line n (from 1), without its line break; "" for a line
// beyond the last one or a box that cannot be asked. Reads only.
QString BprObtemLinhaTexto(const QWidget *caixa, int n);

} // namespace fx
