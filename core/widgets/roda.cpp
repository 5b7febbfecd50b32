#include "core/widgets/roda.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

namespace fx {
namespace {

// The part of Qt::WheelFocus that Qt::StrongFocus lacks.
constexpr int FocoPelaRoda = Qt::WheelFocus & ~Qt::StrongFocus;

} // namespace

bool mudaPelaRoda(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w))
        return true;
    return qobject_cast<const QAbstractSlider *>(w) && !qobject_cast<const QScrollBar *>(w);
}

RegraDaRoda::RegraDaRoda(QObject *pai)
    : QObject(pai)
{ }

bool RegraDaRoda::eventFilter(QObject *objeto, QEvent *evento)
{
    if (!objeto->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(objeto);
    switch (evento->type()) {
    case QEvent::Polish:
        if (const int politica = w->focusPolicy(); politica & FocoPelaRoda)
            w->setFocusPolicy(Qt::FocusPolicy(politica & ~FocoPelaRoda));
        return false;
    case QEvent::Wheel:
        // Left unaccepted, the notch goes on to the field's parent, up to
        // its window, as Qt passes on what a control did not take.
        if (mudaPelaRoda(w) && !w->hasFocus()) {
            evento->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace fx
