// The sheet the message box lies on: one box with it, disabled or enabled,
// and marked in the alert colour with the box when the message is left
// empty, as the user sees it on screen.

#include "tests/messages/modelo_apoio.h"
#include "tests/support/janelas.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "messages/frmmensagens_inclusao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace fx::teste {
namespace {

using messages::FrmMensagens_inclusao;

class FolhaTeste : public ModeloTeste { };

TEST_F(FolhaTeste, FolhaEMensagemVaziasFicamNaCorDeAlertaAoSairDaMensagem)
{
    gvCorAlerta = 0x0000FFFF; // yellow
    const QColor alerta(255, 255, 0);
    FrmMensagens_inclusao tela;
    tela.TxtTitulo->setText(QStringLiteral("AVISO"));
    tela.CmbLocal->setCurrentIndex(1); // "V - VERSO": the message box 80 columns wide
    ASSERT_TRUE(ativar(tela));
    ASSERT_TRUE(focar(tela.txtMsg));

    // Points of the sheet beside the box, and of the box itself.
    const auto folha = [&] {
        const QImage img = tela.PicFundo->grab().toImage();
        return img.pixelColor(tela.PicFundo->width() - 4, tela.PicFundo->height() / 2);
    };
    const auto caixa = [&] {
        const QImage img = tela.txtMsg->viewport()->grab().toImage();
        return img.pixelColor(tela.txtMsg->viewport()->width() - 4, tela.txtMsg->viewport()->height() - 4);
    };
    ASSERT_LT(tela.txtMsg->geometry().right(), tela.PicFundo->width() - 4) << "a folha aparece ao lado da caixa";
    const QColor folhaAntes = folha();

    QTest::keyClick(tela.txtMsg, Qt::Key_Tab);
    ASSERT_FALSE(tela.txtMsg->hasFocus());
    EXPECT_EQ(folha(), alerta);
    EXPECT_EQ(caixa(), alerta);
    EXPECT_EQ(tela.txtMsg->toolTip(), QStringLiteral("Informe a mensagem"));

    ASSERT_TRUE(focar(tela.txtMsg));
    QTest::keyClicks(tela.txtMsg, QStringLiteral("Pague em dia"));
    QTest::keyClick(tela.txtMsg, Qt::Key_Tab);
    EXPECT_EQ(folha(), corFundoJanela());
    EXPECT_EQ(folha(), folhaAntes);
    EXPECT_EQ(caixa(), corFundoJanela());
    EXPECT_EQ(tela.txtMsg->toolTip(), QString());
}

TEST_F(FolhaTeste, FolhaECaixaTemOMesmoAspectoAntesEDepoisDeEscolherOLocal)
{
    FrmMensagens_inclusao tela;
    ASSERT_TRUE(ativar(tela));
    const auto folha = [&] {
        const QImage img = tela.PicFundo->grab().toImage();
        return img.pixelColor(tela.PicFundo->width() - 4, tela.PicFundo->height() / 2);
    };
    const auto caixa = [&] {
        const QImage img = tela.txtMsg->viewport()->grab().toImage();
        return img.pixelColor(tela.txtMsg->viewport()->width() - 4, tela.txtMsg->viewport()->height() - 4);
    };

    // No place yet: the box is disabled, and the sheet beside it looks so too.
    ASSERT_FALSE(tela.txtMsg->isEnabled());
    ASSERT_LT(tela.txtMsg->geometry().right(), tela.PicFundo->width() - 4) << "a folha aparece ao lado da caixa";
    const QColor desabilitada = tela.txtMsg->palette().color(QPalette::Disabled, QPalette::Base);
    ASSERT_NE(desabilitada, corFundoJanela());
    EXPECT_EQ(caixa(), desabilitada);
    EXPECT_EQ(folha(), desabilitada);

    // A place chosen: both white, as an edit area is.
    tela.CmbLocal->setCurrentIndex(0);
    ASSERT_TRUE(tela.txtMsg->isEnabled());
    EXPECT_EQ(caixa(), corFundoJanela());
    EXPECT_EQ(folha(), corFundoJanela());
}

} // namespace
} // namespace fx::teste
