// The title list inside the real main window: its menu opens the list, the
// pop-up items of the list come enabled by the ticked rows and run their
// commands, and a batch cleaned up today is purged at a later start once
// the purge period has passed.

#include "tests/titles/list/apoio.h"

#include "app/todasastelas.h"
#include "shell/principal.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "titles/list/frmtitulos_relaciona.h"
#include "titles/list/limpeza.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace fx::teste::lista {
namespace {

using fx::plataforma::Resposta;
using fx::titles::lista::FrmTitulos_relaciona;

// The fixture runs on the real main window, not on AmbienteLista. SetUp installs the real
// libraries, registers every screen, logs a manager in, and inserts one cedente with three titles,
// so each test starts with those three rows to list.
class PrincipalTitulos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is an ASSERT inside SetUp, so a failed install stops the test before any screen is
        // built on missing libraries.
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
        registrarTodasAsTelas(registro);
        // The login row has profile 'A' and a hashed password. The next line dereferences the
        // result of buscar, and it relies on this insert so that GERENTE is found and a session
        // exists before the menu is used.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("GERENTE"), Senhas::gerarHash(QStringLiteral("senha"))});
        Usuarios::iniciarSessao(*Usuarios::buscar(QStringLiteral("GERENTE")));
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        // Titles 1 to 3 get nosso números 00000001 to 00000003, all due 20/04/2024. The first test
        // expects three rows, and one left after deleting two.
        for (qint64 c = 1; c <= 3; ++c)
            inserirTitulo({.cod = c, .nosso = QStringLiteral("0000000%1").arg(c), .vencimento = QStringLiteral("20/04/2024")});
    }

    // Form_Load is checked with EXPECT, so a failed load is reported but the window is still
    // returned. The caller owns it through the unique_ptr.
    std::unique_ptr<FrmPrincipal> carregarPrincipal()
    {
        auto p = std::make_unique<FrmPrincipal>(registro);
        EXPECT_TRUE(p->Form_Load());
        return p;
    }

    // amb and registro are fixture members, so they outlive every window that carregarPrincipal
    // builds.
    Ambiente amb;
    RegistroTelas registro;
};

TEST_F(PrincipalTitulos, OMenuAbreAListaEOPopupSegueAsMarcas)
{
    auto principal = carregarPrincipal();
    // Triggering the menu action is what loads the list screen. The test then fetches that screen
    // from the registry by its name.
    principal->acao(QStringLiteral("MnuTitulos"))->trigger();
    auto *lista = qobject_cast<FrmTitulos_relaciona *>(registro.tela(FrmTitulos_relaciona::Nome));
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 3);

    // Two of three rows are ticked. With that, the test expects Excluir and Impressão enabled and
    // Consultar disabled.
    lista->lvwRelaciona->definirMarcado(0, true);
    lista->lvwRelaciona->definirMarcado(1, true);
    // The pop-up is looked up by object name among the window's child menus. If several share the
    // name, the last match is kept.
    QMenu *menu = nullptr;
    for (QMenu *m : principal->findChildren<QMenu *>())
        if (m->objectName() == QLatin1String("Mnupopup_Titulos"))
            menu = m;
    ASSERT_TRUE(menu);
    // The close is queued before the right click. The menu that the click opens then closes as
    // soon as the event loop runs, and lvwRelaciona_MouseDown can return.
    QTimer::singleShot(0, menu, [menu] { menu->close(); });
    lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
    EXPECT_TRUE(principal->acao(QStringLiteral("MnuExcTit"))->isEnabled());
    EXPECT_TRUE(principal->acao(QStringLiteral("MnuImpressaoTit"))->isEnabled());
    EXPECT_FALSE(principal->acao(QStringLiteral("MnuConsTit"))->isEnabled());

    // "Excluir" with two rows ticked: both questions, then the titles go.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Ok);
    // The scripted answers are used in order: Sim, Sim, then Ok for the success message.
    principal->acao(QStringLiteral("MnuExcTit"))->trigger();
    EXPECT_EQ(amb.roteiro().textos().last(), QStringLiteral("Títulos excluídos com sucesso"));
    // Only the unticked title is left, and the count label is expected to be recomputed for that
    // single row.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título no valor de 100,00"));
}

// Title 2, of carteira 12, recorded by "Banco já tem" as the bank collected
// it without registration and was paid for: ticked alone, the pop-up offers
// no "Alterar", and "Consultar" opens it; title 1 ticked instead is offered
// "Alterar".
TEST_F(PrincipalTitulos, OPagoSemRegistroNaoOfereceAlterarEAbreNaConsulta)
{
    // The update runs before the window loads, so the list reads title 2 already changed.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = 12, data_registro = '14/03/2024', cod_ocorrencia = 6,"
                                      " data_ocorrencia = '14/03/2024' WHERE Cod_Titulo = 2"));
    auto principal = carregarPrincipal();
    principal->acao(QStringLiteral("MnuTitulos"))->trigger();
    auto *lista = qobject_cast<FrmTitulos_relaciona *>(registro.tela(FrmTitulos_relaciona::Nome));
    ASSERT_TRUE(lista);
    QMenu *menu = nullptr;
    for (QMenu *m : principal->findChildren<QMenu *>())
        if (m->objectName() == QLatin1String("Mnupopup_Titulos"))
            menu = m;
    ASSERT_TRUE(menu);
    // marcarSo ticks a row by its title code, not by its position, so the list's order does not
    // matter. It then right-clicks, which recomputes which pop-up items are enabled.
    const auto marcarSo = [&](qint64 cod) {
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            lista->lvwRelaciona->definirMarcado(i, lista->codTituloDaLinha(i) == cod);
        QTimer::singleShot(0, menu, [menu] { menu->close(); });
        lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
    };
    marcarSo(1);
    EXPECT_TRUE(principal->acao(QStringLiteral("MnuAltTit"))->isEnabled());
    marcarSo(2);
    EXPECT_FALSE(principal->acao(QStringLiteral("MnuAltTit"))->isEnabled());
    EXPECT_TRUE(principal->acao(QStringLiteral("MnuConsTit"))->isEnabled());
    // Alterar is triggered while disabled, and the edit screen must stay unloaded.
    principal->acao(QStringLiteral("MnuAltTit"))->trigger();
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmTitulos_alteracao_normal")));
    principal->acao(QStringLiteral("MnuConsTit"))->trigger();
    EXPECT_TRUE(registro.carregada(QStringLiteral("FrmTitulos_CONSULTA_EXCLUI")));
    // No message may appear in the whole test. If one does, the texts are joined into the failure
    // output.
    EXPECT_TRUE(amb.roteiro().textos().isEmpty()) << amb.roteiro().textos().join(u'|').toStdString();
}

TEST_F(PrincipalTitulos, OLoteLimpoHojeSaiNumInicioDepoisDoPrazo)
{
    // Titles 1 and 2 go into the cleanup batch, and the purge period is then set to 10 days.
    fx::titles::limpeza::limparTitulos(gCnnBanco, {1, 2}, QStringLiteral("D"), QStringLiteral("O'BRIEN"));
    fx::titles::limpeza::gravarPrazoExpurgo(gCnnBanco, 10);
    {
        // At the first start the batch is still inside the period, so both rows stay in
        // TBTITULO_EXCLUIDO.
        auto principal = carregarPrincipal();
        EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO")), 2);
        // All screens are destroyed before this window goes out of scope, so the second start
        // begins with none loaded.
        registro.destruirTodas();
    }
    // The clock moves to 25/03/2024 08:00, which the test treats as past the 10-day period. On
    // load, the removed titles, instructions and messages are purged, and only title 3 is left in
    // TBTITULO.
    amb.definirAgora(QDateTime(QDate(2024, 3, 25), QTime(8, 0)));
    auto principal = carregarPrincipal();
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
}

} // namespace
} // namespace fx::teste::lista
