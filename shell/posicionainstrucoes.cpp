#include "shell/posicionainstrucoes.h"

#include "shell/twips.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace fx {
namespace {

// The first caption label of each frame, in frame order; the names are the
// screens' own, irregular as they are.
constexpr const char *PrimeiroRotulo[18] = {
    "lblMsg1",   "LblMsg021", "lblMsg031", "lblMsg041", "lblMsg051", "lblMsg061",
    "LblMsg071", "LblMsg081", "LblMsg091", "LblMsg101", "LblMsg111", "LblMsg121",
    "LblMsg131", "lblMsg141", "lblMsg151", "LblMsg161", "lblMsg17",  "LblMsg18",
};

bool ehCampoDeEntrada(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w);
}

void moverY(QWidget *w, int topoTwips)
{
    w->move(w->x(), twips::paraPixels(topoTwips));
}

} // namespace

void BprPosicionaInstrucoes(QWidget *tela)
{
    if (!tela)
        return;
    for (int n = 1; n <= 18; ++n) {
        const QString nome = QStringLiteral("Fra_instrucao_%1").arg(n, 2, 10, QLatin1Char('0'));
        QWidget *quadro = tela->findChild<QWidget *>(nome);
        if (!quadro)
            continue;
        quadro->setGeometry(twips::paraPixels(1305), twips::paraPixels(600), quadro->width(),
                            twips::paraPixels(360));

        for (QWidget *filho : quadro->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QLabel *>(filho)) {
                moverY(filho, 75);
            } else if (ehCampoDeEntrada(filho)) {
                filho->setGeometry(filho->x(), twips::paraPixels(15), filho->width(), twips::paraPixels(315));
            }
        }
        if (QWidget *rotulo = quadro->findChild<QWidget *>(QString::fromLatin1(PrimeiroRotulo[n - 1])))
            rotulo->move(twips::paraPixels(2280), rotulo->y());
    }
}

} // namespace fx
