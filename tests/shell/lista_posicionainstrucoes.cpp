/*
 * Tests BprPosicionaInstrucoes on a hand-built title screen of eighteen instruction frames, each
 * holding one first label, sometimes more labels, and its input fields, all placed at small known
 * geometries. quadroDe reads a frame number out of a control's name, so the builder can parent
 * each control and the assertions can recompute where it started. The first test checks the
 * twips-based places the call gives frames, labels and fields. The second removes one object name
 * at a time and expects an error naming it, with every control left where it was.
 */
#include "shell/posicionainstrucoes.h"

#include "core/erro.h"
#include "shell/twips.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using fx::twips::paraPixels;

// One label per frame, frames 1 to 18 in order; these move left as well as down.
const QStringList PrimeirosRotulos = {
    QStringLiteral("lblMsg1"),   QStringLiteral("LblMsg021"), QStringLiteral("lblMsg031"), QStringLiteral("lblMsg041"),
    QStringLiteral("lblMsg051"), QStringLiteral("lblMsg061"), QStringLiteral("LblMsg071"), QStringLiteral("LblMsg081"),
    QStringLiteral("LblMsg091"), QStringLiteral("LblMsg101"), QStringLiteral("LblMsg111"), QStringLiteral("LblMsg121"),
    QStringLiteral("LblMsg131"), QStringLiteral("lblMsg141"), QStringLiteral("lblMsg151"), QStringLiteral("LblMsg161"),
    QStringLiteral("lblMsg17"),  QStringLiteral("LblMsg18"),
};
// Further labels of frames that have more than one; only their top changes, their left stays where
// the builder put it.
const QStringList OutrosRotulos = {
    QStringLiteral("LblMsg022"), QStringLiteral("lblMsg032"), QStringLiteral("lblMsg033"), QStringLiteral("LblMsg072"),
    QStringLiteral("LblMsg082"), QStringLiteral("LblMsg092"), QStringLiteral("LblMsg102"), QStringLiteral("LblMsg112"),
    QStringLiteral("LblMsg122"), QStringLiteral("LblMsg123"), QStringLiteral("LblMsg132"), QStringLiteral("LblMsg133"),
    QStringLiteral("lblMsg142"), QStringLiteral("lblMsg152"), QStringLiteral("LblMsg162"),
};
// Input fields of the frames; quadroDe takes their frame from the last two digits, so the mixed
// case and underscores in these names play no part.
const QStringList Campos = {
    QStringLiteral("mskData_instr02"),   QStringLiteral("MSKDATA_INSTR_03"), QStringLiteral("mskData_instr09"),
    QStringLiteral("mskdata_instr14"),   QStringLiteral("txtValor_instr01"), QStringLiteral("txtValor_instr02"),
    QStringLiteral("txtPerc_Instr03"),   QStringLiteral("txtValor_instr03"), QStringLiteral("txtValor_instr04"),
    QStringLiteral("txtValor_instr05"),  QStringLiteral("txtValor_instr06"), QStringLiteral("txtPerc_instr07"),
    QStringLiteral("txtValor_instr07"),  QStringLiteral("txtValor_instr08"), QStringLiteral("txtValor_instr09"),
    QStringLiteral("txtperc_instr10"),   QStringLiteral("txtPrazo_instr11"), QStringLiteral("txtPrazo_instr12"),
    QStringLiteral("txtPerc_instr12"),   QStringLiteral("txtPrazo_instr13"), QStringLiteral("txtPerc_instr13"),
    QStringLiteral("txtValor_instr_14"), QStringLiteral("txtPrazo_instr15"), QStringLiteral("txtPrazo_instr16"),
    QStringLiteral("txtperc_instr_18"),
};

// The frame a label or field sits in, from the number its name carries.
int quadroDe(const QString &nome)
{
    // Greedy up to two digits after "Msg": "LblMsg021" gives 02, so frame 2, while "lblMsg1" gives
    // 1 and "lblMsg17" gives 17.
    static const QRegularExpression rotulo(QStringLiteral("[Mm]sg(\\d{1,2})"));
    // Names without "Msg" end in their frame number: "txtperc_instr_18" gives 18.
    static const QRegularExpression campo(QStringLiteral("(\\d{2})$"));
    const auto r = nome.contains(QStringLiteral("Msg"), Qt::CaseInsensitive) ? rotulo.match(nome) : campo.match(nome);
    // A name matching neither pattern captures an empty string, and toInt turns that into 0.
    return r.captured(1).toInt();
}

// A title screen's instruction area, every control in place; `faltando`
// names one that the screen lacks.
std::unique_ptr<QWidget> telaTitulo(const QString &faltando = QString())
{
    auto tela = std::make_unique<QWidget>();
    tela->setObjectName(QStringLiteral("FrmTitulos_inclusao"));
    QHash<int, QWidget *> quadros;
    for (int n = 1; n <= 18; ++n) {
        // Two-digit names, Fra_instrucao_01 to Fra_instrucao_18, built the same way the tests look
        // them up.
        const QString nome = QStringLiteral("Fra_instrucao_%1").arg(n, 2, 10, QLatin1Char('0'));
        auto *q = new QWidget(tela.get());
        // Leaving the name unset makes findChild miss this control while it still exists on the
        // screen; that is how a missing control is staged.
        if (nome != faltando)
            q->setObjectName(nome);
        // Each frame gets its own start, frame 1 at (5, 6, 400, 10), so an untouched frame is easy
        // to tell from a moved one.
        q->setGeometry(5, 5 + n, 400, 10);
        quadros.insert(n, q);
    }
    auto criar = [&](const QString &nome, QWidget *w) {
        if (nome != faltando)
            w->setObjectName(nome);
        // The start depends on the frame: a control in frame 12 sits at (15, 4, 60, 12), which the
        // tests recompute to check what must not move.
        w->setGeometry(3 + quadroDe(nome), 4, 60, 12);
    };
    for (const QString &nome : PrimeirosRotulos + OutrosRotulos)
        criar(nome, new QLabel(nome, quadros.value(quadroDe(nome))));
    for (const QString &nome : Campos)
        criar(nome, new QLineEdit(quadros.value(quadroDe(nome))));
    // A label with no "Msg" in its name, in frame 18, which the layout must leave alone.
    auto *porcento = new QLabel(QStringLiteral("%"), quadros.value(18));
    porcento->setObjectName(QStringLiteral("Label3"));
    porcento->setGeometry(300, 4, 12, 12);
    return tela;
}

TEST(PosicionaInstrucoes, QuadrosRotulosECamposPeloNome)
{
    const auto tela = telaTitulo();
    fx::BprPosicionaInstrucoes(tela.get());

    for (int n = 1; n <= 18; ++n) {
        const auto *q = tela->findChild<QWidget *>(QStringLiteral("Fra_instrucao_%1").arg(n, 2, 10, QLatin1Char('0')));
        SCOPED_TRACE(n);
        // Every frame takes a new left, top and height, but keeps its width of 400.
        EXPECT_EQ(q->geometry(), QRect(paraPixels(1305), paraPixels(600), 400, paraPixels(360)));
    }
    for (const QString &nome : PrimeirosRotulos)
        EXPECT_EQ(tela->findChild<QWidget *>(nome)->pos(), QPoint(paraPixels(2280), paraPixels(75))) << nome.toStdString();
    for (const QString &nome : OutrosRotulos) // only the first label of a frame moves left
        EXPECT_EQ(tela->findChild<QWidget *>(nome)->pos(), QPoint(3 + quadroDe(nome), paraPixels(75))) << nome.toStdString();
    for (const QString &nome : Campos) {
        const QRect g = tela->findChild<QWidget *>(nome)->geometry();
        // The tenth instruction's percentage keeps its own top.
        const int topo = nome == QLatin1String("txtperc_instr10") ? 4 : paraPixels(15);
        // Fields keep their left and width and take a new height.
        EXPECT_EQ(g, QRect(3 + quadroDe(nome), topo, 60, paraPixels(315))) << nome.toStdString();
    }
    // Frame 18's "%" stays where the screen put it.
    EXPECT_EQ(tela->findChild<QWidget *>(QStringLiteral("Label3"))->geometry(), QRect(300, 4, 12, 12));

    fx::BprPosicionaInstrucoes(nullptr); // no screen: nothing happens
}

// A screen without one of the controls is not the screen this layout is
// for: the caller hears of it, by the control's name, and nothing moves.
TEST(PosicionaInstrucoes, ControleQueFaltaEhUmErroDoChamador)
{
    // A frame, a first label, another label and a field: each kind of lookup must fail on its own.
    for (const QString &faltando : {QStringLiteral("Fra_instrucao_07"), QStringLiteral("LblMsg161"), QStringLiteral("LblMsg123"),
                                    QStringLiteral("txtperc_instr_18")}) {
        SCOPED_TRACE(faltando.toStdString());
        // A fresh screen for each case, so a control moved in an earlier case cannot hide a move
        // in this one.
        const auto tela = telaTitulo(faltando);
        try {
            fx::BprPosicionaInstrucoes(tela.get());
            ADD_FAILURE() << "nenhum erro";
        } catch (const fx::Erro &e) {
            EXPECT_EQ(e.numero(), fx::Erro::ControleInexistente);
            EXPECT_TRUE(e.descricao().contains(faltando)) << e.descricao().toStdString();
        }
        // Frame 1 is present in every case; finding it still at (5, 6, 400, 10), even when the
        // missing control is frame 7, shows no control moves once a lookup fails.
        const auto *q1 = tela->findChild<QWidget *>(QStringLiteral("Fra_instrucao_01"));
        EXPECT_EQ(q1->geometry(), QRect(5, 6, 400, 10));
    }
}

} // namespace
