#include "core/widgets/textomultilinha.h"

#include "core/procedimentos/quebralinhas.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace fx {
namespace {

QString comQuebrasLf(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    texto.replace(QChar::LineSeparator, u'\n');
    texto.replace(QChar::ParagraphSeparator, u'\n');
    return texto;
}

QString comQuebrasCrLf(const QString &texto)
{
    QString t = comQuebrasLf(texto);
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

// A pasted or dropped text as the box takes it: tabs become blanks and the
// other control characters are left out (a printed line shows neither).
QString textoColado(const QString &texto)
{
    QString t;
    t.reserve(texto.size());
    for (const QChar c : comQuebrasLf(texto)) {
        if (c == u'\t')
            t += u' ';
        else if (c == u'\n' || c.category() != QChar::Other_Control)
            t += c;
    }
    return t;
}

int largura(const QFontMetrics &fm, int pixels)
{
    const int x = std::max(1, fm.horizontalAdvance(u'x'));
    return std::max(1, pixels / x);
}

int pontosDeCodigo(QStringView s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// A paragraph's text as the box's text reads it (toPlainText gives a
// non-breaking space as a blank), character for character.
QString textoDoParagrafo(const QTextBlock &bloco)
{
    QString t = bloco.text();
    t.replace(QChar::Nbsp, u' ');
    return t;
}

// One counted line of a paragraph: the characters from `inicio` to `fim`,
// the blanks hanging after a full line included, of which `visivel` are shown.
struct Trecho {
    int inicio = 0;
    int fim = 0;
    int visivel = 0;
    bool soBrancos = false;
};

QList<Trecho> trechosDoParagrafo(const QString &texto, int colunas)
{
    const QStringList linhas = QuebraLinhas(texto, colunas);
    QList<Trecho> trechos;
    qsizetype pos = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString &linha = linhas.at(i);
        Trecho t;
        t.inicio = int(pos);
        t.visivel = int(linha.size());
        t.soBrancos = !linha.isEmpty() && std::all_of(linha.begin(), linha.end(), [](QChar c) { return c == u' '; });
        pos += linha.size();
        if (i + 1 < linhas.size()) {
            // Blanks that hang after a full line: the next line starts at the
            // next word.
            const QString &proxima = linhas.at(i + 1);
            while (pos < texto.size() && texto.at(pos) == u' ' && QStringView(texto).mid(pos, proxima.size()) != proxima)
                ++pos;
        } else {
            pos = texto.size();
        }
        t.fim = int(pos);
        trechos.append(t);
    }
    return trechos;
}

} // namespace

// The document layout of the message box: each paragraph in the lines
// QuebraLinhas gives for the box's width in characters. The text engine
// breaks a line wherever it is told to (any character boundary); each line
// is given the characters of its counted line, so the caret, the selection,
// the mouse and the arrow keys all follow the counted lines.
class TextoMultilinha::Disposicao : public QAbstractTextDocumentLayout {
public:
    Disposicao(QTextDocument *documento, const TextoMultilinha *caixa)
        : QAbstractTextDocumentLayout(documento)
        , m_caixa(caixa)
    { }

    void refazer();
    // The box is going away: from now on the lines are only the text's own.
    void soltar() { m_caixa = nullptr; }

    void draw(QPainter *pintor, const PaintContext &contexto) override;
    int hitTest(const QPointF &ponto, Qt::HitTestAccuracy precisao) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return m_tamanho; }
    QRectF frameBoundingRect(QTextFrame *) const override { return QRectF(QPointF(0, 0), m_tamanho); }
    QRectF blockBoundingRect(const QTextBlock &bloco) const override;

protected:
    void documentChanged(int, int, int) override { refazer(); }

private:
    static void disporLinha(QTextLine &linha, const Trecho &t, const QString &texto, bool ultima);

    const TextoMultilinha *m_caixa;
    QSizeF m_tamanho;
    qreal m_larguraTexto = 0;
};

void TextoMultilinha::Disposicao::disporLinha(QTextLine &linha, const Trecho &t, const QString &texto, bool ultima)
{
    if (ultima) {
        // Whatever is left of the paragraph.
        linha.setNumColumns(INT_MAX);
        return;
    }
    if (t.soBrancos) {
        // A line of the blanks that open a paragraph whose first word does
        // not fit after them: a line narrower than one blank ends with them.
        linha.setLineWidth(1.0 / 64);
        return;
    }
    // As many characters as the counted line has; a character the engine
    // draws as several (or several as one) moves the end, which is then
    // brought back to the counted one.
    auto fim = [&linha] { return linha.textStart() + linha.textLength(); };
    int n = std::max(1, pontosDeCodigo(QStringView(texto).mid(t.inicio, t.visivel)));
    linha.setNumColumns(n);
    int f = fim();
    const int limite = n + (t.fim - t.inicio) + 1;
    while (f < t.fim && n < limite) {
        linha.setNumColumns(++n);
        f = fim();
    }
    while (f > t.fim && n > 1) {
        linha.setNumColumns(--n);
        f = fim();
    }
}

void TextoMultilinha::Disposicao::refazer()
{
    QTextDocument *doc = document();
    const int colunas = larguraEmCaracteres(m_caixa);
    const qreal margem = doc->documentMargin();
    const QFontMetricsF fm(doc->defaultFont());

    QTextOption opcao = doc->defaultTextOption();
    opcao.setWrapMode(QTextOption::WrapAnywhere);
    opcao.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    opcao.setTextDirection(Qt::LeftToRight);
    opcao.setTabStopDistance(std::max<qreal>(1, fm.horizontalAdvance(u'x')));

    qreal y = margem;
    qreal largura = colunas > 0 ? colunas * fm.horizontalAdvance(u'x') : 0;
    for (QTextBlock bloco = doc->begin(); bloco.isValid(); bloco = bloco.next()) {
        const QString texto = textoDoParagrafo(bloco);
        const QList<Trecho> trechos = trechosDoParagrafo(texto, colunas);
        QTextLayout *tl = bloco.layout();
        tl->setTextOption(opcao);
        tl->beginLayout();
        qreal altura = 0;
        for (qsizetype i = 0;; ++i) {
            QTextLine linha = tl->createLine();
            if (!linha.isValid())
                break;
            linha.setLeadingIncluded(true);
            const bool ultima = i + 1 >= trechos.size();
            disporLinha(linha, ultima ? Trecho{} : trechos.at(i), texto, ultima);
            linha.setPosition(QPointF(0, altura));
            altura += linha.height();
            largura = std::max(largura, linha.naturalTextWidth());
        }
        tl->endLayout();
        tl->setPosition(QPointF(margem, y));
        y += altura;
    }
    m_larguraTexto = largura;
    const QSizeF tamanho(largura + 2 * margem, y + margem);
    if (tamanho != m_tamanho) {
        m_tamanho = tamanho;
        emit documentSizeChanged(m_tamanho);
    }
    emit update();
}

QRectF TextoMultilinha::Disposicao::blockBoundingRect(const QTextBlock &bloco) const
{
    const QTextLayout *tl = bloco.layout();
    if (!tl || tl->lineCount() == 0)
        return QRectF();
    const QTextLine ultima = tl->lineAt(tl->lineCount() - 1);
    return QRectF(tl->position(), QSizeF(m_larguraTexto, ultima.y() + ultima.height()));
}

void TextoMultilinha::Disposicao::draw(QPainter *pintor, const PaintContext &contexto)
{
    pintor->save();
    pintor->setPen(contexto.palette.color(QPalette::Text));
    const QVariant propriedade = property("cursorWidth");
    const int larguraCursor = propriedade.isValid() ? propriedade.toInt() : 1;
    for (QTextBlock bloco = document()->begin(); bloco.isValid(); bloco = bloco.next()) {
        QTextLayout *tl = bloco.layout();
        const int inicio = bloco.position();
        const int tamanho = bloco.length();
        if (contexto.clip.isValid() && !blockBoundingRect(bloco).intersects(contexto.clip))
            continue;
        QList<QTextLayout::FormatRange> selecoes;
        for (const Selection &s : contexto.selections) {
            const int de = s.cursor.selectionStart() - inicio;
            const int ate = s.cursor.selectionEnd() - inicio;
            if (de < tamanho && ate > 0 && ate > de) {
                QTextLayout::FormatRange f;
                f.start = de;
                f.length = ate - de;
                f.format = s.format;
                selecoes.append(f);
            }
        }
        tl->draw(pintor, QPointF(), selecoes, contexto.clip);
        const int cursor = contexto.cursorPosition;
        if (cursor >= inicio && cursor < inicio + tamanho)
            tl->drawCursor(pintor, QPointF(), cursor - inicio, larguraCursor);
        else if (cursor < -1 && !tl->preeditAreaText().isEmpty())
            tl->drawCursor(pintor, QPointF(), tl->preeditAreaPosition() - (cursor + 2), larguraCursor);
    }
    pintor->restore();
}

int TextoMultilinha::Disposicao::hitTest(const QPointF &ponto, Qt::HitTestAccuracy precisao) const
{
    for (QTextBlock bloco = document()->begin(); bloco.isValid(); bloco = bloco.next()) {
        const QTextLayout *tl = bloco.layout();
        const bool ultimoBloco = !bloco.next().isValid();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine linha = tl->lineAt(i);
            const qreal base = tl->position().y() + linha.y() + linha.height();
            if (ponto.y() >= base && !(ultimoBloco && i + 1 == tl->lineCount()))
                continue;
            const qreal x = ponto.x() - tl->position().x();
            if (precisao == Qt::ExactHit
                && (x < 0 || x > linha.naturalTextWidth() || ponto.y() < tl->position().y() + linha.y() || ponto.y() >= base))
                return -1;
            return bloco.position() + linha.xToCursor(x);
        }
    }
    return -1;
}

TextoMultilinha::TextoMultilinha(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    m_disposicao = new Disposicao(document(), this);
    document()->setDocumentLayout(m_disposicao);
    m_disposicao->refazer();
}

TextoMultilinha::~TextoMultilinha()
{
    // The document (and its layout) outlives this part of the box.
    m_disposicao->soltar();
}

void TextoMultilinha::definirLarguraCaracteres(int n)
{
    m_largura = std::max(0, n);
    if (m_largura == 0) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        const QFontMetrics fm(font());
        const int texto = fm.horizontalAdvance(QString(m_largura, u'x'));
        const int margens = 2 * static_cast<int>(document()->documentMargin()) + 2 * frameWidth()
                            + fm.horizontalAdvance(u' '); // room for the caret after a full line
        setFixedWidth(texto + margens);
    }
    m_disposicao->refazer();
}

void TextoMultilinha::definirLinhasVisiveis(int n)
{
    // The height of a line as the box lays it out.
    QTextLayout medida(QStringLiteral("x"), font());
    medida.beginLayout();
    QTextLine linha = medida.createLine();
    linha.setLeadingIncluded(true);
    linha.setNumColumns(1);
    medida.endLayout();
    const qreal margens = 2 * document()->documentMargin() + 2 * frameWidth();
    setMinimumHeight(int(std::ceil(std::max(1, n) * linha.height() + margens)));
}

QStringList TextoMultilinha::linhasExibidas() const
{
    const int colunas = larguraEmCaracteres(this);
    QStringList linhas;
    for (QTextBlock bloco = document()->begin(); bloco.isValid(); bloco = bloco.next()) {
        const QString texto = textoDoParagrafo(bloco);
        const QTextLayout *tl = bloco.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine linha = tl->lineAt(i);
            QString s = texto.mid(linha.textStart(), linha.textLength());
            // Blanks past the right edge hang there unseen.
            while (colunas > 0 && s.endsWith(u' ') && pontosDeCodigo(s) > colunas)
                s.chop(1);
            linhas.append(s);
        }
    }
    return linhas;
}

QString TextoMultilinha::texto() const { return comQuebrasCrLf(toPlainText()); }

void TextoMultilinha::definirTexto(const QString &texto) { setPlainText(comQuebrasLf(texto)); }

int TextoMultilinha::espacoLivre() const
{
    const QString selecionado = textCursor().selection().toPlainText();
    return m_maxLength - (tamanhoCrLf(toPlainText()) - tamanhoCrLf(selecionado));
}

void TextoMultilinha::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would start a line inside the paragraph, which the
        // text does not keep: it is Enter, a line break like any other.
        QKeyEvent simples(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(), e->isAutoRepeat(),
                          ushort(e->count()));
        keyPressEvent(&simples);
        e->setAccepted(simples.isAccepted());
        return;
    }
    if (m_maxLength > 0 && !isReadOnly()) {
        int acrescimo = 0;
        if (enter)
            acrescimo = 2;
        else if (!e->text().isEmpty() && e->text().at(0).isPrint())
            acrescimo = static_cast<int>(e->text().size());
        if (acrescimo > 0 && acrescimo > espacoLivre()) {
            e->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(e);
}

void TextoMultilinha::insertFromMimeData(const QMimeData *origem)
{
    if (!origem || !origem->hasText() || isReadOnly()) {
        QTextEdit::insertFromMimeData(origem);
        return;
    }
    QString texto = textoColado(origem->text());
    if (m_maxLength > 0) {
        // Keep what fits, counting each line break as two characters.
        int livre = espacoLivre();
        int i = 0;
        for (; i < texto.size(); ++i) {
            const int custo = texto.at(i) == u'\n' ? 2 : 1;
            if (custo > livre)
                break;
            livre -= custo;
        }
        if (i > 0 && i < texto.size() && texto.at(i).isLowSurrogate())
            --i; // a character is pasted whole or not at all
        texto.truncate(i);
    }
    textCursor().insertText(texto);
    ensureCursorVisible();
}

int tamanhoCrLf(const QString &texto)
{
    const QString lf = comQuebrasLf(texto);
    return static_cast<int>(lf.size() + lf.count(u'\n'));
}

int larguraEmCaracteres(const QWidget *caixa)
{
    if (const auto *multi = qobject_cast<const TextoMultilinha *>(caixa); multi && multi->larguraCaracteres() > 0)
        return multi->larguraCaracteres();
    if (const auto *texto = qobject_cast<const QTextEdit *>(caixa)) {
        const int margem = 2 * static_cast<int>(texto->document()->documentMargin());
        switch (texto->lineWrapMode()) {
        case QTextEdit::NoWrap:
            return 0;
        case QTextEdit::FixedColumnWidth:
            return texto->lineWrapColumnOrWidth();
        case QTextEdit::FixedPixelWidth:
            return largura(texto->fontMetrics(), texto->lineWrapColumnOrWidth() - margem);
        case QTextEdit::WidgetWidth:
            return largura(texto->fontMetrics(), texto->viewport()->width() - margem);
        }
    }
    if (const auto *plano = qobject_cast<const QPlainTextEdit *>(caixa)) {
        if (plano->lineWrapMode() == QPlainTextEdit::NoWrap)
            return 0;
        const int margem = 2 * static_cast<int>(plano->document()->documentMargin());
        return largura(plano->fontMetrics(), plano->viewport()->width() - margem);
    }
    return 0;
}

QStringList linhasDaCaixa(const QWidget *caixa)
{
    if (const auto *texto = qobject_cast<const QTextEdit *>(caixa))
        return QuebraLinhas(texto->toPlainText(), larguraEmCaracteres(caixa));
    if (const auto *plano = qobject_cast<const QPlainTextEdit *>(caixa))
        return QuebraLinhas(plano->toPlainText(), larguraEmCaracteres(caixa));
    if (const auto *linha = qobject_cast<const QLineEdit *>(caixa))
        return QStringList{linha->text()};
    return {};
}

int BprContaLinhasTexto(const QWidget *caixa) { return static_cast<int>(linhasDaCaixa(caixa).size()); }

QString BprObtemLinhaTexto(const QWidget *caixa, int n)
{
    const QStringList linhas = linhasDaCaixa(caixa);
    if (n < 1 || n > linhas.size())
        return QString();
    return linhas.at(n - 1);
}

} // namespace fx
