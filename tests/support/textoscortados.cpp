/*
 * Checks a screen for text that does not fit its control and for sibling controls that overlap.
 * textosCortados walks every descendant of the screen and hands labels, buttons, group boxes and
 * header views to a Medidor, which compares the room each text needs with the room the control
 * gives and keeps one message per shortfall in `cortes`. controlesSobrepostos walks the widget
 * tree from the screen down, comparing each pair of visible siblings by geometry. It descends into
 * a scroll area's content widget and into plain containers, but not into controls built from inner
 * widgets. Both return readable messages, and an empty list means nothing was found.
 */
#include "tests/support/textoscortados.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocumentFragment>

namespace fx::teste {
namespace {

// A control without an object name shows as, for example, "QLabel (sem nome)".
QString nomeControle(const QWidget *w)
{
    const QString nome = w->objectName().isEmpty() ? QStringLiteral("(sem nome)") : w->objectName();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), nome);
}

// The text as drawn where '&' marks the access key: "&Ok" shows "Ok",
// "P&&D" shows "P&D".
QString semMarcaDeAtalho(const QString &texto)
{
    QString visivel;
    visivel.reserve(texto.size());
    // An '&' is dropped and the character after it is kept, so "P&&D" gives i=1 '&', skip to i=2,
    // append '&', then 'D'. A lone '&' at the very end stays.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'&' && i + 1 < texto.size())
            ++i;
        visivel.append(texto[i]);
    }
    return visivel;
}

class Medidor {
public:
    void conferir(const QWidget *w, const QString &texto, QSize precisa, QSize tem)
    {
        // The text fits only when both width and height fit. Needing 120x16 with 100x20 available
        // is still reported. Each call adds at most one message.
        if (precisa.width() <= tem.width() && precisa.height() <= tem.height())
            return;
        cortes << QStringLiteral("%1 \"%2\": precisa de %3x%4 pixels, tem %5x%6")
                      .arg(nomeControle(w), texto)
                      .arg(precisa.width())
                      .arg(precisa.height())
                      .arg(tem.width())
                      .arg(tem.height());
    }

    void rotulo(const QLabel *l)
    {
        QString texto = l->text();
        if (texto.isEmpty())
            return;
        // Rich text is measured as its plain text. Plain text loses its '&' marks only when the
        // label has a buddy, and is measured as written otherwise.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto)))
            texto = QTextDocumentFragment::fromHtml(texto).toPlainText();
        else if (l->buddy())
            texto = semMarcaDeAtalho(texto);

        // The room QLabel leaves for its text: inside the frame and the
        // margin, less the indent on the aligned side.
        const QFontMetrics fm = l->fontMetrics();
        QRect area = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int recuo = l->indent();
        // A negative indent stands for half the width of 'x' on a framed label and for nothing on
        // an unframed one.
        if (recuo < 0)
            recuo = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        // The indent is taken off the width only for left or right alignment, and off the height
        // only for top or bottom alignment.
        if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight))
            area.setWidth(area.width() - recuo);
        if (l->alignment() & (Qt::AlignTop | Qt::AlignBottom))
            area.setHeight(area.height() - recuo);

        if (l->wordWrap()) {
            // Wrapped text needs its longest word on one line and every line
            // in the height.
            int maiorPalavra = 0;
            // Words are split on runs of whitespace; a word wider than the area cannot wrap and
            // would be cut.
            for (const QString &palavra : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                maiorPalavra = qMax(maiorPalavra, fm.horizontalAdvance(palavra));
            // The height is laid out inside a rectangle as wide as the area and tall enough to
            // hold any text. The width is kept at least 1 so that an empty area still lays out.
            const QRect ocupado = fm.boundingRect(QRect(0, 0, qMax(area.width(), 1), 100000),
                                                  int(l->alignment()) | Qt::TextWordWrap, texto);
            conferir(l, texto, QSize(maiorPalavra, ocupado.height()), area.size());
            return;
        }
        // Without wrapping, flags 0 let each newline start a line, so the height grows with the
        // line count and the width is that of the longest line.
        conferir(l, texto, fm.size(0, texto), area.size());
    }

    void botao(const QAbstractButton *b)
    {
        const QString texto = semMarcaDeAtalho(b->text());
        if (texto.isEmpty())
            return;
        const QFontMetrics fm = b->fontMetrics();
        // The raw text with TextShowMnemonic is measured, so the '&' marks take no room.
        QSize precisa = fm.size(Qt::TextShowMnemonic, b->text());
        QStyleOptionButton opcao;
        opcao.initFrom(b);
        opcao.text = b->text();
        opcao.icon = b->icon();
        opcao.iconSize = b->iconSize();

        // The option is filled as the button paints itself, so the style returns the content
        // rectangle, margins included, that the button really gets.
        QStyle::SubElement conteudo;
        if (auto *p = qobject_cast<const QPushButton *>(b)) {
            conteudo = QStyle::SE_PushButtonContents;
            if (p->autoDefault() || p->isDefault())
                opcao.features |= QStyleOptionButton::AutoDefaultButton;
            if (p->isDefault())
                opcao.features |= QStyleOptionButton::DefaultButton;
            if (p->isFlat())
                opcao.features |= QStyleOptionButton::Flat;
            // An icon on a push button needs its width plus 4 pixels beside the text.
            if (!b->icon().isNull())
                precisa.rwidth() += b->iconSize().width() + 4;
        } else if (qobject_cast<const QCheckBox *>(b)) {
            conteudo = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<const QRadioButton *>(b)) {
            conteudo = QStyle::SE_RadioButtonContents;
        } else {
            return; // tool buttons show icons
        }
        const QRect area = b->style()->subElementRect(conteudo, &opcao, b);
        conferir(b, texto, precisa, area.size());
    }

    void moldura(const QGroupBox *g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opcao;
        opcao.initFrom(g);
        opcao.text = g->title();
        opcao.lineWidth = 1;
        opcao.midLineWidth = 0;
        opcao.textAlignment = g->alignment();
        opcao.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opcao.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opcao.features |= QStyleOptionFrame::Flat;
        // The style places the title by its width; it must end inside the
        // frame.
        const QRect titulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxLabel, g);
        // Only the width matters here: the title's right edge plus one must not pass the group
        // box's own width.
        conferir(g, semMarcaDeAtalho(g->title()), QSize(titulo.right() + 1, 0), g->size());
    }

    void cabecalho(const QHeaderView *h)
    {
        // Only horizontal headers with a model have column titles to measure.
        if (h->orientation() != Qt::Horizontal || !h->model())
            return;
        const QFontMetrics fm = h->fontMetrics();
        const int margem = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int secao = 0; secao < h->count(); ++secao) {
            // A column of width 0 carries data without showing it.
            if (h->isSectionHidden(secao) || h->sectionSize(secao) <= 0)
                continue;
            const QString texto = h->model()->headerData(secao, Qt::Horizontal, Qt::DisplayRole).toString();
            if (texto.isEmpty())
                continue;
            // The text needs a margin on each side, and a sorted column also needs its mark and
            // one more margin. With text 60, margin 4 and mark 10, that is 60+8+10+4 = 82 pixels.
            int precisa = fm.horizontalAdvance(texto) + 2 * margem;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == secao)
                precisa += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margem;
            // The message names the view that owns the header, or the header itself when it has no
            // parent.
            const QWidget *dono = h->parentWidget() ? h->parentWidget() : h;
            if (precisa > h->sectionSize(secao))
                cortes << QStringLiteral("%1 coluna %2 \"%3\": precisa de %4 pixels, tem %5")
                              .arg(nomeControle(dono))
                              .arg(secao)
                              .arg(texto)
                              .arg(precisa)
                              .arg(h->sectionSize(secao));
        }
    }

    QStringList cortes;
};

// The controls whose inner widgets are parts of one control: they are
// compared whole and their insides are not.
bool controleInteiro(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w);
}

// The visible controls placed directly on `pai`.
QList<const QWidget *> controlesVisiveis(const QWidget *pai, const QWidget &tela)
{
    QList<const QWidget *> r;
    for (const QObject *o : pai->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        // Windows, controls hidden within the screen and controls with empty geometry cannot
        // overlap anything shown.
        if (w && !w->isWindow() && w->isVisibleTo(&tela) && !w->geometry().isEmpty())
            r << w;
    }
    return r;
}

void compararIrmaos(const QWidget *pai, const QWidget &tela, QStringList &sobrepostos)
{
    const QList<const QWidget *> controles = controlesVisiveis(pai, tela);
    for (qsizetype i = 0; i < controles.size(); ++i) {
        // Each pair is compared once, with j after i, so three controls give three comparisons.
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
            const QRect comum = controles[i]->geometry().intersected(controles[j]->geometry());
            if (comum.isEmpty())
                continue;
            sobrepostos << QStringLiteral("%1 e %2 em %3: %4x%5 pixels a partir de (%6, %7)")
                               .arg(nomeControle(controles[i]), nomeControle(controles[j]), nomeControle(pai))
                               .arg(comum.width())
                               .arg(comum.height())
                               .arg(comum.x())
                               .arg(comum.y());
        }
    }
    for (const QWidget *w : controles) {
        // A scroll area counts as one whole control, so only its content widget's children are
        // compared. Any other composite control is skipped, and plain containers are entered.
        if (const auto *area = qobject_cast<const QScrollArea *>(w)) {
            if (area->widget())
                compararIrmaos(area->widget(), tela, sobrepostos);
        } else if (!controleInteiro(w)) {
            compararIrmaos(w, tela, sobrepostos);
        }
    }
}

} // namespace

QStringList controlesSobrepostos(const QWidget &tela)
{
    QStringList sobrepostos;
    // Only the screen's children are compared, starting from the screen itself; the screen is
    // never compared with anything.
    compararIrmaos(&tela, tela, sobrepostos);
    return sobrepostos;
}

QStringList textosCortados(const QWidget &tela)
{
    Medidor medidor;
    // findChildren is recursive, so labels and buttons inside composite controls are measured too.
    for (const QWidget *w : tela.findChildren<QWidget *>()) {
        // A hidden control that was never given a place is placed by a
        // layout when it shows, with the room its text asks for.
        if (!w->isVisibleTo(&tela) && !w->testAttribute(Qt::WA_Resized))
            continue;
        if (auto *l = qobject_cast<const QLabel *>(w))
            medidor.rotulo(l);
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            medidor.botao(b);
        else if (auto *g = qobject_cast<const QGroupBox *>(w))
            medidor.moldura(g);
        else if (auto *h = qobject_cast<const QHeaderView *>(w))
            medidor.cabecalho(h);
    }
    return medidor.cortes;
}

} // namespace fx::teste
