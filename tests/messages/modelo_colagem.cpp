// Text pasted through the context menu or dropped into a model's title is
// typed through the title's key rule, as the keyboard would type it: what
// reaches the table is what the rule lets through.

#include "tests/messages/modelo_apoio.h"

#include "messages/frmmensagens_inclusao.h"
#include "platform/plataforma.h"
#include "tests/support/colar.h"
#include "tests/support/janelas.h"

#include <QComboBox>
#include <QLineEdit>

namespace fx::teste {
namespace {

using messages::FrmMensagens_inclusao;
using plataforma::Resposta;

class ColagemTeste : public ModeloTeste { };

TEST_F(ColagemTeste, TituloColadoOuSoltoGravaSoOQueARegraDasTeclasAceita)
{
    FrmMensagens_inclusao tela;
    ASSERT_TRUE(ativar(tela));
    ASSERT_TRUE(focar(tela.TxtTitulo));
    // Lower case, accents and quotes: from the keyboard the rule would
    // upper-case the letters, take an accented one as its base letter and
    // drop the rest.
    ASSERT_TRUE(colarPeloMenu(tela.TxtTitulo, QStringLiteral("aviso d'água \"já\"")));
    EXPECT_EQ(tela.TxtTitulo->text(), QStringLiteral("AVISO DAGUA JA"));
    // Dropped past the end of what the title holds.
    soltarTexto(tela.TxtTitulo, QStringLiteral(" – nº 2"), QPoint(tela.TxtTitulo->width() - 2, 5));
    EXPECT_EQ(tela.TxtTitulo->text(), QStringLiteral("AVISO DAGUA JA  N 2"));

    for (int i = 0; i < tela.CmbLocal->count(); ++i) {
        if (tela.CmbLocal->itemText(i).startsWith(u'F'))
            tela.CmbLocal->setCurrentIndex(i);
    }
    tela.txtMsg->definirTexto(QStringLiteral("Pague em dia."));
    amb.roteiro().responder(Resposta::Ok); // cadastrada com sucesso
    tela.CmdConf_Click();
    ASSERT_EQ(textos(), QStringList{QStringLiteral("Mensagem cadastrada com sucesso.")});
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Titulo_mensagem FROM TBMENS_FRENTE")).toString(),
              QStringLiteral("AVISO DAGUA JA  N 2"));
}

} // namespace
} // namespace fx::teste
