// Every screen of the program, opened as the user first sees it, shows each
// caption whole in the place it was given, in the program's own font, with
// no control drawn over another; and Qt's own texts speak Portuguese.

#include "app/todasastelas.h"
#include "core/dados/conexao.h"
#include "platform/aparencia.h"
#include "shell/frmlogin.h"
#include "shell/instancia.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "shell/registrotelas.h"
#include "shell/splash.h"
#include "tests/support/ambiente.h"
#include "tests/support/textoscortados.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <memory>

namespace fx::teste {
namespace {

class TelasTextos : public ::testing::Test {
protected:
    Ambiente amb;
    RegistroTelas registro;
};

QString juntar(const QStringList &linhas) { return linhas.join(QStringLiteral("\n  ")); }

TEST_F(TelasTextos, AsTelasUsamAFonteDoPrograma)
{
    const QFontInfo usada(QApplication::font());
    EXPECT_EQ(usada.family(), plataforma::FamiliaFonteTelas);
    // The names the old forms gave their font are drawn in the same one.
    for (const char *nome : {"MS Sans Serif", "Tahoma"}) {
        QLabel rotulo;
        rotulo.setFont(QFont(QString::fromLatin1(nome)));
        EXPECT_EQ(QFontInfo(rotulo.font()).family(), plataforma::FamiliaFonteTelas) << nome;
    }
}

TEST_F(TelasTextos, CadaTelaRegistradaMostraSeusTextosInteiros)
{
    // What a screen needs in the database to open at all.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (1, 'GRUPO', '01/03/2024 09:00:00')"));

    registrarTodasAsTelas(registro);
    const QStringList nomes = registro.telasRegistradas();
    ASSERT_FALSE(nomes.isEmpty());
    for (const QString &nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        QWidget *tela = registro.obter(nome);
        ASSERT_NE(tela, nullptr) << "a tela não abriu";
        // Controls placed by layouts get their size when the window shows.
        tela->show();
        QCoreApplication::processEvents();
        const QStringList cortes = textosCortados(*tela);
        EXPECT_TRUE(cortes.isEmpty()) << "Textos cortados em " << nome.toStdString() << ":\n  " << juntar(cortes).toStdString();
        const QStringList sobrepostos = controlesSobrepostos(*tela);
        EXPECT_TRUE(sobrepostos.isEmpty()) << "Controles sobrepostos em " << nome.toStdString() << ":\n  "
                                           << juntar(sobrepostos).toStdString();
        registro.destruirTodas();
    }
}

TEST_F(TelasTextos, AColunaCodigoDaListaDeBeneficiariosMostraOCodigoInteiro)
{
    // The longest code the column shows: 13 digits, as 0001.0000123-45.
    gCnnBanco.executar(QStringLiteral("insert into TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, "
                                      "cod_inscricao, endereco, Cidade, Cep, UF, Guarda_ultimo_nosso_numero, "
                                      "ult_atualizacao) values ('8888888888888', 'BENEFICIARIO', 'J', "
                                      "'11222333000181', 'RUA A', 'SAO PAULO', '01310100', 'SP', 0, "
                                      "'01/02/2024 08:00:00')"));
    registrarTodasAsTelas(registro);
    auto *lista = registro.obter<ListaPadrao>(QStringLiteral("FrmCedente_relaciona"));
    ASSERT_NE(lista, nullptr);
    lista->CmdPesquisa_Click();
    ListView *lvw = lista->lvwRelaciona;
    ASSERT_EQ(lvw->model()->rowCount(), 1);
    const int coluna = 1;
    ASSERT_EQ(lvw->model()->headerData(coluna, Qt::Horizontal).toString(), QStringLiteral("Código"));
    ASSERT_EQ(lvw->model()->index(0, coluna).data().toString(), QStringLiteral("8888.8888888-88"));
    // The room the cell's delegate asks to show the text without eliding it.
    const QModelIndex celula = lvw->model()->index(0, coluna);
    QStyleOptionViewItem opcao;
    opcao.initFrom(lvw);
    EXPECT_LE(lvw->itemDelegateForIndex(celula)->sizeHint(opcao, celula).width(), lvw->columnWidth(coluna));
}

// The start's own windows, which no registry holds.
TEST_F(TelasTextos, AsJanelasDoInicioMostramSeusTextosInteiros)
{
    frmLogin login;
    InstanciaUnica instancia(amb.pastaPrograma());
    FrmSplash splash(instancia);
    for (QWidget *janela : {static_cast<QWidget *>(&login), static_cast<QWidget *>(&splash)}) {
        janela->show();
        QCoreApplication::processEvents();
        const QStringList cortes = textosCortados(*janela);
        EXPECT_TRUE(cortes.isEmpty()) << janela->objectName().toStdString() << ":\n  " << juntar(cortes).toStdString();
        const QStringList sobrepostos = controlesSobrepostos(*janela);
        EXPECT_TRUE(sobrepostos.isEmpty()) << janela->objectName().toStdString() << ":\n  " << juntar(sobrepostos).toStdString();
        janela->hide();
    }
}

TEST_F(TelasTextos, OMenuDeContextoDeUmCampoFalaPortugues)
{
    QLineEdit campo(QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    for (const QAction *acao : menu->actions())
        if (!acao->isSeparator())
            textos << acao->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(textos.contains(QStringLiteral("Colar"))) << juntar(textos).toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Copiar"))) << juntar(textos).toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("Paste"))) << juntar(textos).toStdString();
}

} // namespace
} // namespace fx::teste
