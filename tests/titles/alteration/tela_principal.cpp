// The request list inside the real main window: the tools menu opens it,
// the pop-up items follow the ticked rows, "Incluir" opens the inclusion
// screen and "Alterar" goes through the main window's loader procedure.

#include "tests/titles/alteration/dados_apoio.h"

#include "app/todasastelas.h"
#include "maskfield/maskfield.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/support/janelas.h"
#include "titles/alteration/frmalteracaotitulos.h"
#include "titles/alteration/frmalteracaotitulos_relaciona.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace fx::teste::alteracao {
namespace {

using fx::titles::alteracao::FrmAlteracaoTitulos;
using fx::titles::alteracao::FrmAlteracaoTitulos_relaciona;

// Fixture that runs both tests against the real main window over a database holding one login, one
// cedente and two requests, with every screen registered in registro.
class PrincipalPedidos : public AmbienteAlteracao {
protected:
    void SetUp() override
    {
        // Runs before the inserts below so that the base environment is ready before rows are
        // written through gCnnBanco.
        AmbienteAlteracao::SetUp();
        // Registered so that the menu actions can create the list, inclusion and edit screens,
        // which the tests then look up in registro by name.
        registrarTodasAsTelas(registro);
        // The login must exist before the session starts, because the call on the next statement
        // dereferences the result of Usuarios::buscar without checking it.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("GERENTE"), Senhas::gerarHash(QStringLiteral("senha"))});
        Usuarios::iniciarSessao(*Usuarios::buscar(QStringLiteral("GERENTE")));
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"));
        // Two requests give the list exactly two rows, which the first test asserts before it
        // ticks rows 0 and 1.
        inserirPedido(1, QStringLiteral("A"), QStringLiteral("00123456"));
        inserirPedido(2, QStringLiteral("B"), QStringLiteral("00123457"));
        // Notices raised by the screens are answered by the environment's script, so no call in
        // the tests waits on a dialog.
        amb.roteiro().aceitarAvisos(true);
    }
    void TearDown() override { registro.destruirTodas(); }

    // Linear search of all QMenu children of the main window by object name. Returns the first
    // match, or nullptr when none has that name.
    QMenu *menu(FrmPrincipal &principal, const QString &nome)
    {
        for (QMenu *m : principal.findChildren<QMenu *>())
            if (m->objectName() == nome)
                return m;
        return nullptr;
    }

    // Shared by the fixture and each FrmPrincipal built in the tests. TearDown empties it so that
    // no screen outlives its test.
    RegistroTelas registro;
};

TEST_F(PrincipalPedidos, TheMenuOpensTheListAndThePopupFollowsTheTicks)
{
    auto principal = std::make_unique<FrmPrincipal>(registro);
    ASSERT_TRUE(principal->Form_Load());
    principal->acao(QStringLiteral("MnuAlteracao_titulos_registrados"))->trigger();
    // The list is taken from the registry rather than from the main window. qobject_cast gives
    // null if the name holds another type, and the ASSERT stops there.
    auto *lista = qobject_cast<FrmAlteracaoTitulos_relaciona *>(registro.tela(FrmAlteracaoTitulos_relaciona::Nome));
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 2);

    QMenu *m = menu(*principal, QStringLiteral("Mnupopup_AlteracaoTitulos"));
    ASSERT_TRUE(m);
    const QStringList itens{"MnuInclui_Alt_Tit", "MnuAlt_alt_TIT", "MnuExclui_alt_TIT", "MnuCons_alt_tit",
                            "MnuRelat_AlteracaoTIT"};
    // Reads the enabled state of the five items in the order of itens on each call, so it shows
    // what the last right-click left.
    const auto estados = [&] {
        QList<bool> r;
        for (const QString &i : itens)
            r << principal->acao(i)->isEnabled();
        return r;
    };
    // The close is queued before the click, so that if the mouse-down handler shows the pop-up and
    // waits in an event loop, the zero-delay timer closes it and the call returns.
    const auto direito = [&] {
        QTimer::singleShot(0, m, [m] { m->close(); });
        lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
    };
    direito();
    // No tick: only include and report are enabled.
    EXPECT_EQ(estados(), (QList<bool>{true, false, false, false, true}));
    lista->lvwRelaciona->definirMarcado(0, true);
    direito();
    EXPECT_EQ(estados(), (QList<bool>{true, true, true, true, true}));
    lista->lvwRelaciona->definirMarcado(1, true);
    direito();
    // Two ticks disable alter, delete and consult again, so those three need exactly one ticked
    // row.
    EXPECT_EQ(estados(), (QList<bool>{true, false, false, false, true}));

    // One ticked: "Alterar" loads it through the main window's procedure.
    lista->lvwRelaciona->definirMarcado(0, false);
    // A right-click refreshes the items for the single tick left on row 1 before "Alterar" is
    // triggered.
    direito();
    principal->acao(QStringLiteral("MnuAlt_alt_TIT"))->trigger();
    auto *edicao = qobject_cast<FrmAlteracaoTitulos *>(registro.tela(FrmAlteracaoTitulos::NomeEdicao));
    ASSERT_TRUE(edicao);
    // The edit screen must carry the code of row 1, the only ticked row.
    EXPECT_EQ(edicao->codAlteracao(), lista->codAlteracaoDaLinha(1));

    principal->acao(QStringLiteral("MnuInclui_Alt_Tit"))->trigger();
    EXPECT_TRUE(registro.carregada(FrmAlteracaoTitulos::NomeInclusao));
}

// Opened over the maximised list, again and again, the inclusion takes the
// nosso número first, in its normal state at the main window's top left.
TEST_F(PrincipalPedidos, TheInclusionOpensNormalAtTheTopLeftWithTheNossoNumeroToType)
{
    auto principal = std::make_unique<FrmPrincipal>(registro);
    ASSERT_TRUE(principal->Form_Load());
    ASSERT_TRUE(ativar(*principal));
    principal->acao(QStringLiteral("MnuAlteracao_titulos_registrados"))->trigger();
    QWidget *lista = registro.tela(FrmAlteracaoTitulos_relaciona::Nome);
    ASSERT_TRUE(lista);
    // The list's frame starts maximised, so the inclusion opened over it must still come up in its
    // normal state.
    ASSERT_TRUE(lista->parentWidget()->isMaximized());
    // Three rounds of open, check and cancel, so a later opening of the same screen must be placed
    // and focused like the first.
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        principal->acao(QStringLiteral("MnuInclui_Alt_Tit"))->trigger();
        // Lets events queued by the opening run before position and focus are checked.
        QCoreApplication::processEvents();
        auto *t = qobject_cast<FrmAlteracaoTitulos *>(registro.tela(FrmAlteracaoTitulos::NomeInclusao));
        ASSERT_TRUE(t);
        auto *moldura = qobject_cast<QMdiSubWindow *>(t->parentWidget());
        ASSERT_TRUE(moldura);
        EXPECT_FALSE(moldura->isMaximized());
        EXPECT_EQ(moldura->pos(), QPoint(0, 0));
        // Focus must start on the nosso número, because keyClicks on the next line types into
        // whatever widget has focus.
        EXPECT_EQ(QApplication::focusWidget(), t->TxtNosso_numero);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0012345678"));
        EXPECT_EQ(t->TxtNosso_numero->Text().toStdString(), "0012345678");
        EXPECT_EQ(t->CmbCedente->currentText().toStdString(), "0001-1234567-01 - EMPRESA UM");
        QTest::mouseClick(t->CmdCancel, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Cancel must unload the screen. Otherwise the next round would find the old one and test
        // nothing new.
        ASSERT_FALSE(registro.carregada(FrmAlteracaoTitulos::NomeInclusao));
    }
    // The edit screen is placed the same way.
    qobject_cast<FrmAlteracaoTitulos_relaciona *>(lista)->lvwRelaciona->definirMarcado(0, true);
    // Triggered without a right-click. Only the placement of the edit screen is checked here.
    principal->acao(QStringLiteral("MnuAlt_alt_TIT"))->trigger();
    QCoreApplication::processEvents();
    QWidget *edicao = registro.tela(FrmAlteracaoTitulos::NomeEdicao);
    ASSERT_TRUE(edicao);
    EXPECT_FALSE(edicao->parentWidget()->isMaximized());
    EXPECT_EQ(edicao->parentWidget()->pos(), QPoint(0, 0));
}

} // namespace
} // namespace fx::teste::alteracao
