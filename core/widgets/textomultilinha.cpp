#include "core/widgets/textomultilinha.h"

#include "core/quebralinhas.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace fx {
namespace {

QString comQuebrasLf(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

QString comQuebrasCrLf(const QString &texto)
{
    QString t = comQuebrasLf(texto);
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

int largura(const QFontMetrics &fm, int pixels)
{
    const int x = std::max(1, fm.horizontalAdvance(u'x'));
    return std::max(1, pixels / x);
}

} // namespace

TextoMultilinha::TextoMultilinha(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

void TextoMultilinha::definirLarguraCaracteres(int n)
{
    m_largura = std::max(0, n);
    if (m_largura == 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    setLineWrapMode(QTextEdit::FixedColumnWidth);
    setLineWrapColumnOrWidth(m_largura);
    const QFontMetrics fm(font());
    const int texto = fm.horizontalAdvance(QString(m_largura, u'x'));
    const int margens = 2 * static_cast<int>(document()->documentMargin()) + 2 * frameWidth()
                        + fm.horizontalAdvance(u' '); // room for the caret after a full line
    setFixedWidth(texto + margens);
}

QString TextoMultilinha::texto() const
{
    return comQuebrasCrLf(toPlainText());
}

void TextoMultilinha::definirTexto(const QString &texto)
{
    setPlainText(comQuebrasLf(texto));
}

int TextoMultilinha::espacoLivre() const
{
    const QString selecionado = textCursor().selection().toPlainText();
    return m_maxLength - (tamanhoCrLf(toPlainText()) - tamanhoCrLf(selecionado));
}

void TextoMultilinha::keyPressEvent(QKeyEvent *e)
{
    if (m_maxLength > 0 && !isReadOnly()) {
        int acrescimo = 0;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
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
    QString texto = comQuebrasLf(origem->text());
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

int BprContaLinhasTexto(const QWidget *caixa)
{
    return static_cast<int>(linhasDaCaixa(caixa).size());
}

QString BprObtemLinhaTexto(const QWidget *caixa, int n)
{
    const QStringList linhas = linhasDaCaixa(caixa);
    if (n < 1 || n > linhas.size())
        return QString();
    return linhas.at(n - 1);
}

} // namespace fx
