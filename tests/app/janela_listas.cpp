// The list windows inside the main window, as the user moves between them:
// a title or request screen opened from a list and closed gives the list
// back at the front, whole and usable; the menu items and toolbar buttons
// that open a list bring it back whole, also after the user minimised it.
// Runs on the 1366 x 768 offscreen display of the other main-window tests.

#include "app/todasastelas.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "shell/lista.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/twips.h"
#include "shell/usuarios.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/gerador.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace fx::teste {
namespace {

const QString kTitulos = QStringLiteral("FrmTitulos_relaciona");
const QString kPedidos = QStringLiteral("FrmAlteracaoTitulos_relaciona");

class ListasNaJanelaPrincipal : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "78"}}));
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
        registrarTodasAsTelas(registro);
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("GERENTE"), Senhas::gerarHash(QStringLiteral("senha"))});
        Usuarios::iniciarSessao(*Usuarios::buscar(QStringLiteral("GERENTE")));
        // One beneficiary with titles not yet sent: the title list opens
        // without the entry screen, and a title can be consulted or edited.
        Gerador g(7);
        ParametrosGerador p;
        p.cedentes = 1;
        p.sacados = 3;
        p.titulos = 4;
        p.fracaoEnviados = 0;
        g.gerar(p);

        principal = std::make_unique<FrmPrincipal>(registro);
        ASSERT_TRUE(principal->Form_Load());
        principal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    }

    void TearDown() override { principal.reset(); }

    QMdiSubWindow *moldura(const QString &tela) const
    {
        QWidget *w = registro.tela(tela);
        return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
    }

    void abrirPeloMenu(const QString &item)
    {
        QAction *a = principal->acao(item);
        ASSERT_TRUE(a && a->isEnabled()) << item.toStdString();
        a->trigger();
        QCoreApplication::processEvents();
    }

    // The request list opens its inclusion screen at once while it has no
    // request: "Voltar" there, as the user does.
    void abrirPedidos()
    {
        abrirPeloMenu(QStringLiteral("MnuAlteracao_titulos_registrados"));
        voltar(QStringLiteral("FrmAlteracaoTitulos_INCLUI"));
    }

    void voltar(const QString &tela)
    {
        QWidget *w = registro.tela(tela);
        if (!w)
            return;
        auto *botao = w->findChild<QPushButton *>(QStringLiteral("CmdCancel"));
        ASSERT_TRUE(botao) << tela.toStdString();
        botao->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(registro.carregada(tela)) << tela.toStdString();
    }

    void marcarPrimeira(const QString &lista)
    {
        auto *l = qobject_cast<ListaPadrao *>(registro.tela(lista));
        ASSERT_TRUE(l);
        ASSERT_GT(l->lvwRelaciona->quantidade(), 0);
        for (int i = 0; i < l->lvwRelaciona->quantidade(); ++i)
            l->lvwRelaciona->definirMarcado(i, i == 0);
    }

    // The list is the active window, visible, not minimised, and its window
    // holds at least the size it was designed with: not a bare title bar.
    void esperarListaInteiraNaFrente(const QString &tela)
    {
        SCOPED_TRACE(tela.toStdString());
        auto *lista = qobject_cast<ListaPadrao *>(registro.tela(tela));
        ASSERT_TRUE(lista);
        QMdiSubWindow *m = moldura(tela);
        ASSERT_TRUE(m);
        EXPECT_EQ(principal->areaMdi()->activeSubWindow(), m);
        EXPECT_TRUE(m->isVisible());
        EXPECT_FALSE(m->isMinimized());
        const QSize projetada = twips::tamanho(lista->geometria().janela.width(), lista->geometria().janela.height());
        EXPECT_GE(lista->width(), projetada.width());
        EXPECT_GE(lista->height(), projetada.height());
        EXPECT_TRUE(lista->lvwRelaciona->isVisible());
        EXPECT_FALSE(lista->lvwRelaciona->visibleRegion().isEmpty());
    }

    Ambiente amb;
    RegistroTelas registro;
    std::unique_ptr<FrmPrincipal> principal;
};

// A screen opened from a list, with the other list open behind: "Voltar"
// gives the list it came from back, whole, at the front.
TEST_F(ListasNaJanelaPrincipal, TelaQueFechaDevolveAListaDeOndeVeio)
{
    const struct {
        const char *caso;
        QString lista;
        QString tela;
        std::function<void(ListasNaJanelaPrincipal &)> abrir;
    } casos[] = {
        {"inclusao de titulo", kTitulos, QStringLiteral("FrmTitulos_inclusao"),
         [](ListasNaJanelaPrincipal &t) { t.abrirPeloMenu(QStringLiteral("MnuIncTit")); }},
        {"consulta de titulo", kTitulos, QStringLiteral("FrmTitulos_CONSULTA_EXCLUI"),
         [](ListasNaJanelaPrincipal &t) {
             t.marcarPrimeira(kTitulos);
             t.principal->executar(QStringLiteral("MnuConsTit"));
         }},
        {"alteracao de titulo", kTitulos, QStringLiteral("FrmTitulos_alteracao_normal"),
         [](ListasNaJanelaPrincipal &t) {
             t.marcarPrimeira(kTitulos);
             t.principal->executar(QStringLiteral("MnuAltTit"));
         }},
        {"inclusao de pedido", kPedidos, QStringLiteral("FrmAlteracaoTitulos_INCLUI"),
         [](ListasNaJanelaPrincipal &t) { t.abrirPeloMenu(QStringLiteral("MnuInclui_Alt_Tit")); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        registro.descarregarTodas(true);
        QCoreApplication::processEvents();
        // Both lists open, in either order; the case's list at the front.
        if (c.lista == kTitulos) {
            abrirPedidos();
            abrirPeloMenu(QStringLiteral("MnuTitulos"));
        } else {
            abrirPeloMenu(QStringLiteral("MnuTitulos"));
            abrirPedidos();
        }
        esperarListaInteiraNaFrente(c.lista);

        c.abrir(*this);
        QCoreApplication::processEvents();
        ASSERT_TRUE(registro.carregada(c.tela)) << amb.roteiro().textos().join(u'|').toStdString();
        voltar(c.tela);
        esperarListaInteiraNaFrente(c.lista);

        // The same screen opened and closed again changes nothing.
        c.abrir(*this);
        QCoreApplication::processEvents();
        voltar(c.tela);
        esperarListaInteiraNaFrente(c.lista);
    }
}

// With the main window active (as on a desktop), the area activates a list's
// window as it appears, before the list has shown itself: that first
// activation still counts, so the empty request list opens its inclusion.
TEST_F(ListasNaJanelaPrincipal, PrimeiraAtivacaoDaListaContaComAJanelaPrincipalAtiva)
{
    QApplication::setActiveWindow(principal.get());
    QCoreApplication::processEvents();
    ASSERT_TRUE(principal->isActiveWindow());

    abrirPeloMenu(QStringLiteral("MnuAlteracao_titulos_registrados"));
    QCoreApplication::processEvents();
    QMdiSubWindow *inclusao = moldura(QStringLiteral("FrmAlteracaoTitulos_INCLUI"));
    ASSERT_TRUE(inclusao);
    // At the front, over the list that opened it.
    EXPECT_EQ(principal->areaMdi()->activeSubWindow(), inclusao);
    EXPECT_EQ(principal->areaMdi()->subWindowList(QMdiArea::StackingOrder).last(), inclusao);
    EXPECT_FALSE(inclusao->widget()->visibleRegion().isEmpty());
}

// The window activated while the screen was open (the user clicked the other
// list, a box took the front and gave it back) does not decide where the
// front goes when the screen closes: the list it came from gets it back.
TEST_F(ListasNaJanelaPrincipal, TelaQueFechaDevolveAListaDeOndeVeioMesmoComOutraAtivadaNoMeio)
{
    abrirPedidos();
    abrirPeloMenu(QStringLiteral("MnuTitulos"));
    esperarListaInteiraNaFrente(kTitulos);

    abrirPeloMenu(QStringLiteral("MnuIncTit"));
    ASSERT_TRUE(registro.carregada(QStringLiteral("FrmTitulos_inclusao")));
    QMdiSubWindow *inclusao = moldura(QStringLiteral("FrmTitulos_inclusao"));
    ASSERT_TRUE(inclusao);
    principal->areaMdi()->setActiveSubWindow(moldura(kPedidos));
    QCoreApplication::processEvents();
    principal->areaMdi()->setActiveSubWindow(inclusao);
    QCoreApplication::processEvents();

    voltar(QStringLiteral("FrmTitulos_inclusao"));
    esperarListaInteiraNaFrente(kTitulos);
}

// The user moves between the two lists through their menu items and toolbar
// buttons, minimising one now and then: each comes back whole at the front.
TEST_F(ListasNaJanelaPrincipal, MenuEBotaoTrazemAListaInteiraMesmoMinimizada)
{
    const struct {
        const char *caso;
        QString lista;
        std::function<void(ListasNaJanelaPrincipal &)> abrir;
    } comandos[] = {
        {"menu Titulos", kTitulos, [](ListasNaJanelaPrincipal &t) { t.abrirPeloMenu(QStringLiteral("MnuTitulos")); }},
        {"botao Titulos", kTitulos, [](ListasNaJanelaPrincipal &t) { t.principal->TlbModalidade_ButtonClick(7); }},
        {"menu Alteracao", kPedidos,
         [](ListasNaJanelaPrincipal &t) { t.abrirPeloMenu(QStringLiteral("MnuAlteracao_titulos_registrados")); }},
        {"botao Alteracao", kPedidos, [](ListasNaJanelaPrincipal &t) { t.principal->TlbModalidade_ButtonClick(9); }},
    };
    // The request list first: the title list appears over it.
    abrirPedidos();
    abrirPeloMenu(QStringLiteral("MnuTitulos"));
    esperarListaInteiraNaFrente(kTitulos);
    for (bool minimizar : {false, true}) {
        for (const auto &c : comandos) {
            SCOPED_TRACE(c.caso);
            SCOPED_TRACE(minimizar ? "minimizada antes" : "atras da outra");
            if (minimizar) {
                // Brought forward, then minimised by the user.
                registro.trazerParaFrente(c.lista);
                QCoreApplication::processEvents();
                moldura(c.lista)->showMinimized();
                QCoreApplication::processEvents();
                ASSERT_TRUE(moldura(c.lista)->isMinimized());
            } else {
                registro.trazerParaFrente(c.lista == kTitulos ? kPedidos : kTitulos);
                QCoreApplication::processEvents();
            }
            c.abrir(*this);
            QCoreApplication::processEvents();
            esperarListaInteiraNaFrente(c.lista);
        }
    }
}

} // namespace
} // namespace fx::teste
