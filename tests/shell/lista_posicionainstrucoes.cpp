#include "shell/posicionainstrucoes.h"
#include "shell/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fx::twips::paraPixels;

TEST(PosicionaInstrucoes, QuadrosRotulosECamposPeloNome)
{
    QWidget tela;
    tela.resize(900, 600);
    // Two frames of the 18, with the irregular names of their first labels,
    // a second label and an entry field; one frame is missing on purpose.
    auto *q1 = new QWidget(&tela);
    q1->setObjectName(QStringLiteral("Fra_instrucao_01"));
    q1->setGeometry(5, 5, 400, 10);
    auto *r1 = new QLabel(QStringLiteral("Abatimento"), q1);
    r1->setObjectName(QStringLiteral("lblMsg1"));
    r1->setGeometry(3, 3, 80, 12);
    auto *r12 = new QLabel(QStringLiteral("R$"), q1);
    r12->setObjectName(QStringLiteral("lblMsg12"));
    r12->setGeometry(200, 3, 20, 12);
    auto *c1 = new QLineEdit(q1);
    c1->setGeometry(250, 2, 90, 10);

    auto *q16 = new QWidget(&tela);
    q16->setObjectName(QStringLiteral("Fra_instrucao_16"));
    auto *r16 = new QLabel(QStringLiteral("Protestar"), q16);
    r16->setObjectName(QStringLiteral("LblMsg161"));
    r16->setGeometry(7, 1, 50, 12);

    fx::BprPosicionaInstrucoes(&tela);

    for (QWidget *q : {q1, q16}) {
        EXPECT_EQ(q->x(), paraPixels(1305));
        EXPECT_EQ(q->y(), paraPixels(600));
        EXPECT_EQ(q->height(), paraPixels(360));
    }
    EXPECT_EQ(q1->width(), 400);
    EXPECT_EQ(r1->pos(), QPoint(paraPixels(2280), paraPixels(75)));
    EXPECT_EQ(r12->pos(), QPoint(200, paraPixels(75))); // only the first label moves left
    EXPECT_EQ(r16->pos(), QPoint(paraPixels(2280), paraPixels(75)));
    EXPECT_EQ(c1->geometry(), QRect(250, paraPixels(15), 90, paraPixels(315)));

    fx::BprPosicionaInstrucoes(nullptr); // no screen: nothing happens
}

} // namespace
