// The main window's pop-up items that the title screens' folders fill: each
// is there with its name and caption, stays disabled until the folder of the
// screen it drives registers its command, whatever a list asks, and runs
// that command once registered.

#include "shell/lista.h"
#include "shell/principal.h"

#include "tests/shell/inicio_apoio.h"

#include <QAction>
#include <QMenu>

namespace {

using fx::FrmPrincipal;

class Popups : public inicioapoio::Teste { };

// The title side's items: pop-up, item, caption, the list that pops the menu
// up, the screen the command drives, and whether the design has it disabled
// until its list enables it.
struct ItemTitulo {
    const char *menu;
    const char *item;
    const char *legenda;
    const char *lista;
    const char *tela;
    bool projetadoDesabilitado;
};
constexpr ItemTitulo ItensTitulos[] = {
    {"Mnupopup_Titulos", "MnuExcTit", "Excluir", "FrmTitulos_relaciona", "FrmTitulos_CONSULTA_EXCLUI", true},
    {"Mnupopup_Titulos", "MnuConsTit", "Consultar", "FrmTitulos_relaciona", "FrmTitulos_CONSULTA_EXCLUI", true},
    {"Mnupopup_Titulos", "MnuImpressaoTit", "Relatório", "FrmTitulos_relaciona", "FrmTitulos_relaciona", true},
    {"mnuPopup_limpeza", "MnuLimparTitulos", "Limpar Títulos", "FrmTitulos_Limpeza", "FrmTitulos_Limpeza", false},
    {"MnuPopup_Desfaz_limpeza", "MnuPopup_Desfaz_limpeza_action", "Desfazer Limpeza", "FrmTitulos_Limpeza_desfazer",
     "FrmTitulos_Limpeza_desfazer", false},
    {"mnuPopupImprimeGerados", "mnupopup_consultagerados", "Consultar", "FrmTitulos_relaciona_Gerados",
     "FrmTitulos_CONSULTA_EXCLUI", false},
    {"mnuPopupImprimeGerados", "mnuPopupImprimeGerados_IMprime", "Relatório", "FrmTitulos_relaciona_Gerados",
     "FrmTitulos_relaciona_Gerados", false},
    {"Mnupopup_AlteracaoTitulos", "MnuAlt_alt_TIT", "Alterar", "FrmAlteracaoTitulos_relaciona", "FrmAlteracaoTitulos_ALTERA",
     false},
    {"Mnupopup_AlteracaoTitulos", "MnuExclui_alt_TIT", "Excluir", "FrmAlteracaoTitulos_relaciona",
     "FrmAlteracaoTitulos_Consulta_exclui", false},
    {"Mnupopup_AlteracaoTitulos", "MnuCons_alt_tit", "Consultar", "FrmAlteracaoTitulos_relaciona",
     "FrmAlteracaoTitulos_Consulta_exclui", false},
    {"Mnupopup_AlteracaoTitulos", "MnuRelat_AlteracaoTIT", "Relatório", "FrmAlteracaoTitulos_relaciona",
     "FrmAlteracaoTitulos_relaciona", false},
    {"Mnupopup_AlteracaoTitulos", "MnuConsulta_Titulo_alterado", "Consulta Título", "FrmAlteracaoTitulos_relaciona",
     "FrmTitulos_CONSULTA_EXCLUI", false},
};

bool ladoDosTitulos(const QString &menu)
{
    for (const ItemTitulo &i : ItensTitulos)
        if (menu == QLatin1String(i.menu))
            return true;
    return false;
}

TEST_F(Popups, CadaItemDosTitulosTemDonoEFicaDesabilitadoAteSeuComandoSerRegistrado)
{
    FrmPrincipal p(registro);
    p.HabilitaComandosTitulo(true);

    // The main window names each item's list and screen, in menu order.
    QStringList declarados;
    for (const FrmPrincipal::ItemPopup &i : p.itensPopup())
        if (ladoDosTitulos(i.menu))
            declarados << QStringList{i.menu, i.item, i.lista, i.tela}.join(QLatin1Char('/'));
    QStringList esperados;
    for (const ItemTitulo &i : ItensTitulos)
        esperados << QStringList{QString::fromLatin1(i.menu), QString::fromLatin1(i.item), QString::fromLatin1(i.lista),
                                 QString::fromLatin1(i.tela)}
                         .join(QLatin1Char('/'));
    EXPECT_EQ(declarados, esperados);

    for (const ItemTitulo &c : ItensTitulos) {
        SCOPED_TRACE(c.item);
        const QString nome = QString::fromLatin1(c.item);
        QAction *a = p.acao(nome);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.legenda));
        ASSERT_NE(p.menu(QString::fromLatin1(c.menu)), nullptr);
        EXPECT_TRUE(p.menu(QString::fromLatin1(c.menu))->actions().contains(a));

        // No folder registered it: disabled, even when its list enables it,
        // and running it by name does nothing.
        EXPECT_FALSE(p.comandoDisponivel(nome));
        EXPECT_FALSE(a->isEnabled());
        a->setEnabled(true);
        EXPECT_FALSE(a->isEnabled()) << "uma lista não habilita um item sem comando";
        p.executar(nome);
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());

        int vezes = 0;
        registro.registrarComando(nome, [&vezes] { ++vezes; });
        EXPECT_TRUE(p.comandoDisponivel(nome));
        if (!a->isVisible()) {
            // Never shown, so never enabled: it is run by name.
            p.executar(nome);
            EXPECT_EQ(vezes, 1);
            continue;
        }
        EXPECT_EQ(a->isEnabled(), !c.projetadoDesabilitado) << "o desenho decide até a lista habilitar";
        a->setEnabled(true);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(vezes, 1);
        a->setEnabled(false); // the list disables it again
        a->trigger();
        EXPECT_EQ(vezes, 1);
    }
}

// A list of the title side, as the clean-up screen will be: its pop-up rules
// go through the main window's services.
class ListaLimpeza : public fx::ListaPadrao {
public:
    ListaLimpeza()
    {
        lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1440);
        definirPopup(QStringLiteral("mnuPopup_limpeza"), {{QStringLiteral("MnuLimparTitulos"), fx::regraPopup::sempre}}, true);
    }
    void CmdPesquisa_Click() override
    {
        iniciarPesquisa();
        lvwRelaciona->adicionar(QStringList{QStringLiteral("00000001")});
    }
};

TEST_F(Popups, ORegraDaListaSoHabilitaOItemQueUmaPastaPreencheu)
{
    FrmPrincipal p(registro);
    ListaLimpeza lista;
    lista.CmdPesquisa_Click();
    QMenu *menu = p.menu(QStringLiteral("mnuPopup_limpeza"));
    QAction *limpar = p.acao(QStringLiteral("MnuLimparTitulos"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(limpar, nullptr);

    lista.lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(limpar->isEnabled()) << "a regra 'sempre' não vence a falta de comando";
    menu->hide();

    int limpezas = 0;
    registro.registrarComando(QStringLiteral("MnuLimparTitulos"), [&limpezas] { ++limpezas; });
    limpar->setEnabled(false);
    lista.lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(limpar->isEnabled());
    limpar->trigger();
    menu->hide();
    EXPECT_EQ(limpezas, 1);
}

} // namespace
