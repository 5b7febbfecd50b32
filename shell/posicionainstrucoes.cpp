#include "shell/posicionainstrucoes.h"

#include "core/erro.h"
#include "shell/twips.h"

#include <QList>
#include <QWidget>

namespace fx {
namespace {

// The first caption label of each frame, in frame order; the names are the
// screens' own, irregular as they are.
constexpr const char *PrimeiroRotulo[18] = {
    "lblMsg1",   "LblMsg021", "lblMsg031", "lblMsg041", "lblMsg051", "lblMsg061", "LblMsg071", "LblMsg081", "LblMsg091",
    "LblMsg101", "LblMsg111", "LblMsg121", "LblMsg131", "lblMsg141", "lblMsg151", "LblMsg161", "lblMsg17",  "LblMsg18",
};

// The frames' other caption labels.
constexpr const char *OutrosRotulos[] = {
    "LblMsg022", "lblMsg032", "lblMsg033", "LblMsg072", "LblMsg082", "LblMsg092", "LblMsg102", "LblMsg112",
    "LblMsg122", "LblMsg123", "LblMsg132", "LblMsg133", "lblMsg142", "lblMsg152", "LblMsg162",
};

// The entry fields of the frames: dates, values, percentages and terms.
constexpr const char *Campos[] = {
    "mskData_instr02",  "MSKDATA_INSTR_03",  "mskData_instr09",  "mskdata_instr14",  "txtValor_instr01",
    "txtValor_instr02", "txtPerc_Instr03",   "txtValor_instr03", "txtValor_instr04", "txtValor_instr05",
    "txtValor_instr06", "txtPerc_instr07",   "txtValor_instr07", "txtValor_instr08", "txtValor_instr09",
    "txtperc_instr10",  "txtPrazo_instr11",  "txtPrazo_instr12", "txtPerc_instr12",  "txtPrazo_instr13",
    "txtPerc_instr13",  "txtValor_instr_14", "txtPrazo_instr15", "txtPrazo_instr16", "txtperc_instr_18",
};

// The field whose top the layout leaves alone.
constexpr const char *CampoSemTopo = "txtperc_instr10";

QWidget *controle(QWidget *tela, const QString &nome)
{
    if (QWidget *w = tela->findChild<QWidget *>(nome))
        return w;
    throw Erro(Erro::ControleInexistente, QStringLiteral("A tela %1 não tem o controle %2.").arg(tela->objectName(), nome));
}

QWidget *controle(QWidget *tela, const char *nome) { return controle(tela, QString::fromLatin1(nome)); }

void definirTopo(QWidget *w, int twips) { w->move(w->x(), twips::paraPixels(twips)); }

} // namespace

void BprPosicionaInstrucoes(QWidget *tela)
{
    if (!tela)
        return;
    // Every control is found first: a screen that lacks one is left as it was.
    QWidget *quadros[18];
    QWidget *primeiros[18];
    for (int n = 1; n <= 18; ++n) {
        quadros[n - 1] = controle(tela, QStringLiteral("Fra_instrucao_%1").arg(n, 2, 10, QLatin1Char('0')));
        primeiros[n - 1] = controle(tela, PrimeiroRotulo[n - 1]);
    }
    QList<QWidget *> outros;
    for (const char *nome : OutrosRotulos)
        outros << controle(tela, nome);
    QList<QWidget *> campos;
    for (const char *nome : Campos)
        campos << controle(tela, nome);

    for (QWidget *quadro : quadros)
        quadro->setGeometry(twips::paraPixels(1305), twips::paraPixels(600), quadro->width(), twips::paraPixels(360));
    for (QWidget *rotulo : primeiros)
        rotulo->move(twips::paraPixels(2280), twips::paraPixels(75));
    for (QWidget *rotulo : outros)
        definirTopo(rotulo, 75);
    for (QWidget *campo : campos) {
        const bool comTopo = campo->objectName() != QLatin1String(CampoSemTopo);
        campo->setGeometry(campo->x(), comTopo ? twips::paraPixels(15) : campo->y(), campo->width(), twips::paraPixels(315));
    }
}

} // namespace fx
