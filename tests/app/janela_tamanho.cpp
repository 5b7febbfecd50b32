// The main window at its first size on a 1366 x 768 display: the test
// program runs on an offscreen screen of that size (tela_1366x768.json).

#include "app/todasastelas.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect &r, std::ostream *os) { *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height(); }
QT_END_NAMESPACE

namespace fx::teste {
namespace {

class JanelaPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "78"}}));
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
        registrarTodasAsTelas(registro);
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("GERENTE"), Senhas::gerarHash(QStringLiteral("senha"))});
        Usuarios::iniciarSessao(*Usuarios::buscar(QStringLiteral("GERENTE")));
        // The title commands need a beneficiary.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)"),
                           {QStringLiteral("0001123456701"), QStringLiteral("BENEFICIARIO UM")});
    }

    Ambiente amb;
    RegistroTelas registro;
};

TEST_F(JanelaPrincipal, AbreComATelaDeTitulosInteiraNumaTelaDe1366x768)
{
    const QRect disponivel = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(disponivel, QRect(0, 0, 1366, 768));

    FrmPrincipal principal(registro);
    ASSERT_TRUE(principal.Form_Load());
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    EXPECT_FALSE(principal.isMaximized());
    EXPECT_GE(principal.width(), 1024);
    EXPECT_TRUE(disponivel.contains(principal.geometry())) << ::testing::PrintToString(principal.geometry());

    // "Incluir" of the title menu opens the entry inside the main window.
    principal.acao(QStringLiteral("MnuIncTit"))->trigger();
    QWidget *tela = registro.tela(QStringLiteral("FrmTitulos_inclusao"));
    ASSERT_TRUE(tela);
    QCoreApplication::processEvents();
    auto *moldura = qobject_cast<QMdiSubWindow *>(tela->parentWidget());
    ASSERT_TRUE(moldura);
    QWidget *visivel = principal.areaMdi()->viewport();
    EXPECT_TRUE(visivel->rect().contains(moldura->geometry()))
        << "moldura " << ::testing::PrintToString(moldura->geometry()) << " em " << ::testing::PrintToString(visivel->rect());

    // The bottom row, and the messages just above it, on screen.
    for (const char *nome : {"framsgfrente", "cmdDadosPadrao", "CmdSalvarImprimir", "cmdSalvar", "CmdCancel"}) {
        SCOPED_TRACE(nome);
        auto *controle = tela->findChild<QWidget *>(QString::fromLatin1(nome));
        ASSERT_TRUE(controle);
        if (!controle->isVisibleTo(tela))
            continue; // "Salvar e Imprimir" shows only where printing is set up
        const QRect onde(controle->mapTo(visivel, QPoint(0, 0)), controle->size());
        EXPECT_TRUE(visivel->rect().contains(onde))
            << ::testing::PrintToString(onde) << " fora de " << ::testing::PrintToString(visivel->rect());
    }
}

} // namespace
} // namespace fx::teste
