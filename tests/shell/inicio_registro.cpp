// The screen registry: one instance per screen, loaded at the first use,
// children of the main window shown as soon as they load, unloading by name
// or by the screen's own closing, BprFormCarregado that never loads.

#include "shell/principal.h"
#include "shell/registrotelas.h"

#include "core/erro.h"

#include "tests/shell/inicio_apoio.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

using fx::ModoTela;
using fx::RegistroTelas;

// A screen that counts its loads (constructions) and may refuse to close.
class TelaTeste : public QWidget {
public:
    // Takes the counter by reference, so the fixture's cargas field goes up once for every
    // instance the registry's factory builds; one construction is one load.
    explicit TelaTeste(int &cargas, QWidget *pai = nullptr)
        : QWidget(pai)
    {
        ++cargas;
    }
    // When true, closeEvent ignores the close, so QWidget::close returns false and the screen
    // stays loaded; tests set it to check which unloading paths give way to a refusal.
    bool recusaFechar = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // Ignoring the event is what makes close() report false; accepting it lets the registry
        // treat the close as the screen unloading itself.
        if (recusaFechar)
            e->ignore();
        else
            e->accept();
    }
};

// Fixture over the shared test base, which supplies the registro under test; registrar ties a name
// to a factory that builds a TelaTeste counted in cargas.
class Registro : public inicioapoio::Teste {
protected:
    void registrar(const QString &nome, ModoTela modo = ModoTela::FilhaMdi)
    {
        // The factory ignores the parent it receives and captures this, so each load bumps this
        // fixture's cargas.
        registro.registrarTela(
            nome, [this](QWidget *) { return new TelaTeste(cargas); }, modo);
    }
    // Starts at zero in each test; an unload followed by a new obter brings it to 2.
    int cargas = 0;
};

TEST_F(Registro, CarregaNoPrimeiroUsoUmaInstanciaSoSemCarregarAoPerguntar)
{
    // Registered but never asked for: BprFormCarregado, carregada and tela all report nothing, and
    // cargas stays 0 because none of them runs the factory.
    registrar(QStringLiteral("FrmTitulos_relaciona"));
    EXPECT_FALSE(fx::BprFormCarregado(QStringLiteral("FrmTitulos_relaciona")));
    EXPECT_FALSE(registro.carregada(QStringLiteral("FRMTITULOS_RELACIONA")));
    EXPECT_EQ(registro.tela(QStringLiteral("FrmTitulos_relaciona")), nullptr);
    EXPECT_EQ(cargas, 0); // asking never loads

    QWidget *a = registro.obter(QStringLiteral("FrmTitulos_relaciona"));
    // Names are matched without regard to case: this spelling returns the same pointer as the
    // first call, and cargas stays 1.
    QWidget *b = registro.obter(QStringLiteral("frmtitulos_RELACIONA"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cargas, 1);
    // The object name is the name as registered, not the casing used in the lookup.
    EXPECT_EQ(a->objectName(), QStringLiteral("FrmTitulos_relaciona"));
    for (const char *nome : {"FrmTitulos_relaciona", "frmtitulos_relaciona", "FRMTITULOS_RELACIONA"})
        EXPECT_TRUE(fx::BprFormCarregado(QString::fromLatin1(nome))) << nome;
    EXPECT_FALSE(fx::BprFormCarregado(QStringLiteral("FrmTitulos_Limpeza")));
    // An unregistered name gives nullptr rather than an error.
    EXPECT_EQ(registro.obter(QStringLiteral("NaoRegistrada")), nullptr);
}

TEST_F(Registro, FilhaDaJanelaPrincipalApareceAoCarregarEDescarregaPeloNome)
{
    fx::FrmPrincipal principal(registro);
    registrar(QStringLiteral("FrmTitulos_relaciona"));
    // Shown first, so the child's visibility below reflects the loading inside a visible main
    // window.
    principal.show();

    QWidget *tela = registro.obter(QStringLiteral("FrmTitulos_relaciona"));
    ASSERT_NE(tela, nullptr);
    // Shown inside the main window by the loading itself, before any show().
    ASSERT_EQ(principal.areaMdi()->subWindowList().size(), 1);
    QMdiSubWindow *moldura = principal.areaMdi()->subWindowList().first();
    EXPECT_EQ(moldura->widget(), tela);
    EXPECT_TRUE(moldura->isVisible());
    EXPECT_TRUE(tela->isVisible());

    // QPointer becomes null when the frame is destroyed, which is how the check after the deferred
    // deletes sees that the frame is gone.
    QPointer<QMdiSubWindow> guarda(moldura);
    // descarregar accepts any casing and returns true; the registry forgets the screen at once,
    // while the frame's deletion waits for the posted DeferredDelete events.
    EXPECT_TRUE(registro.descarregar(QStringLiteral("frmtitulos_relaciona")));
    EXPECT_FALSE(fx::BprFormCarregado(QStringLiteral("FrmTitulos_relaciona")));
    // No event loop runs in the test, so pending deleteLater calls are flushed here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
    EXPECT_TRUE(principal.areaMdi()->subWindowList().isEmpty());

    // A new reference loads it again, fresh.
    registro.obter(QStringLiteral("FrmTitulos_relaciona"));
    // A second construction shows the unloaded instance was not reused.
    EXPECT_EQ(cargas, 2);
}

TEST_F(Registro, TelaQueSeFechaSaiDoRegistroEDaJanelaPrincipal)
{
    fx::FrmPrincipal principal(registro);
    registrar(QStringLiteral("FrmCedente_relaciona"));
    principal.show();
    // The cast holds because registrar's factory always builds a TelaTeste.
    auto *tela = static_cast<TelaTeste *>(registro.mostrarFilhaMdi(QStringLiteral("FrmCedente_relaciona")));
    ASSERT_NE(tela, nullptr);
    QPointer<QMdiSubWindow> moldura(principal.areaMdi()->subWindowList().value(0));
    ASSERT_FALSE(moldura.isNull());

    // A close the screen refuses keeps it loaded.
    tela->recusaFechar = true;
    // A refused close returns false; the screen stays registered and its frame stays visible.
    EXPECT_FALSE(tela->close());
    EXPECT_TRUE(fx::BprFormCarregado(QStringLiteral("FrmCedente_relaciona")));
    EXPECT_TRUE(moldura->isVisible());

    // The screen's own "Voltar": unloaded at once, its frame goes with it.
    tela->recusaFechar = false;
    // An accepted close unloads at once: BprFormCarregado turns false and the frame is hidden
    // before its deferred deletion.
    EXPECT_TRUE(tela->close());
    EXPECT_FALSE(fx::BprFormCarregado(QStringLiteral("FrmCedente_relaciona")));
    EXPECT_FALSE(moldura->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(moldura.isNull());

    // Hiding is not unloading.
    auto *outra = registro.obter(QStringLiteral("FrmCedente_relaciona"));
    // Hiding the widget hides its frame, but the screen stays registered; trazerParaFrente makes
    // the frame visible again.
    outra->hide();
    EXPECT_TRUE(fx::BprFormCarregado(QStringLiteral("FrmCedente_relaciona")));
    EXPECT_FALSE(principal.areaMdi()->subWindowList().value(0)->isVisible());
    registro.trazerParaFrente(QStringLiteral("FrmCedente_relaciona"));
    EXPECT_TRUE(principal.areaMdi()->subWindowList().value(0)->isVisible());
}

TEST_F(Registro, ModalPassaPeloExibidorEFabricaQueFalhaNaoDeixaNadaCarregado)
{
    // A modal screen whose factory uses the parent it is given.
    registro.registrarTela(
        QStringLiteral("FrmCedente_inclusao"), [](QWidget *pai) { return new QDialog(pai); }, ModoTela::Modal);
    // A factory returning nullptr stands for a load that fails; the mode is left at its default.
    registro.registrarTela(QStringLiteral("FrmQueFalha"), [](QWidget *) { return nullptr; });
    QStringList exibidas;
    // While exibidor lives, modal screens go to this lambda instead of a blocking run: it records
    // the name, accepts the dialog and returns Accepted.
    fx::ExibidorModalTemporario exibidor([&](QWidget *w) {
        exibidas << w->objectName();
        static_cast<QDialog *>(w)->accept();
        return int(QDialog::Accepted);
    });
    // mostrarModal returns whatever the exhibitor returns.
    EXPECT_EQ(registro.mostrarModal(QStringLiteral("FrmCedente_inclusao")), int(QDialog::Accepted));
    EXPECT_EQ(exibidas, QStringList{QStringLiteral("FrmCedente_inclusao")});

    EXPECT_EQ(registro.obter(QStringLiteral("FrmQueFalha")), nullptr);
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmQueFalha")));
    // A screen that fails to load gives -1 and never reaches the exhibitor, so exibidas still
    // holds one name.
    EXPECT_EQ(registro.mostrarModal(QStringLiteral("FrmQueFalha")), -1);
}

TEST_F(Registro, DescarregarTodasVenceAsQueRecusam)
{
    registrar(QStringLiteral("A"));
    registrar(QStringLiteral("B"));
    // A will refuse every close; B closes normally.
    static_cast<TelaTeste *>(registro.obter(QStringLiteral("A")))->recusaFechar = true;
    registro.obter(QStringLiteral("B"));
    // Both are loaded, listed here as A then B.
    EXPECT_EQ(registro.carregadas(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Without an argument, a screen that refuses survives, so only B is unloaded.
    registro.descarregarTodas();
    EXPECT_EQ(registro.carregadas(), QStringList{QStringLiteral("A")});
    // With true, A is unloaded even though it refuses.
    registro.descarregarTodas(true);
    EXPECT_TRUE(registro.carregadas().isEmpty());
}

TEST_F(Registro, ItemDeMenuHabilitaQuandoSuaTelaOuComandoERegistrado)
{
    fx::FrmPrincipal principal(registro);
    principal.HabilitaComandosTitulo(true);
    const struct {
        const char *item;
        bool comando; // registered as a command (else its screen)
        const char *tela;
    } casos[] = {
        {"MnuCedent", false, "FrmCedente_relaciona"},
        {"MnuDadosPadrao", false, "FrmDadosPadrao"},
        {"MnuIncCed", false, "FrmCedente_inclusao"},
        {"MnuTitulos", false, "FrmTitulos_relaciona"},
        {"MnuAltCed", true, nullptr},
        {"MnuCargaCEP", true, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        QAction *a = principal.acao(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        // Every item starts disabled, because nothing is registered for it yet.
        EXPECT_FALSE(a->isEnabled());
        int vezes = 0;
        // Commands are registered under the menu item's own name and screens under the screen's
        // name; FrmCedente_inclusao and FrmDadosPadrao are registered Modal, the others FilhaMdi.
        if (c.comando)
            registro.registrarComando(QString::fromLatin1(c.item), [&vezes] { ++vezes; });
        else
            registrar(QString::fromLatin1(c.tela), QString::fromLatin1(c.tela).endsWith(QStringLiteral("inclusao"))
                                                           || QString::fromLatin1(c.tela) == QStringLiteral("FrmDadosPadrao")
                                                       ? ModoTela::Modal
                                                       : ModoTela::FilhaMdi);
        // Registering is enough to enable the item; no further call on principal is made.
        EXPECT_TRUE(a->isEnabled());
        if (c.comando) {
            // Triggering the action runs the registered command exactly once.
            a->trigger();
            EXPECT_EQ(vezes, 1);
        }
    }
    // Items kept out of sight stay disabled whatever is registered.
    registrar(QStringLiteral("FrmArquivoRetorno"));
    registro.registrarComando(QStringLiteral("MnuApropSac"), [] {});
    // Checked in their own casing, such as MNUArquivoretorno; both stay hidden and disabled
    // although their screen and command are registered.
    for (const char *nome : {"MNUArquivoretorno", "MnuApropSac"}) {
        EXPECT_FALSE(principal.acao(QString::fromLatin1(nome))->isEnabled()) << nome;
        EXPECT_FALSE(principal.acao(QString::fromLatin1(nome))->isVisible()) << nome;
    }
}

TEST_F(Registro, MenuAbreATelaPeloSeuModo)
{
    fx::FrmPrincipal principal(registro);
    principal.show();
    registrar(QStringLiteral("FrmCedente_relaciona"));
    registrar(QStringLiteral("FrmDadosPadrao"), ModoTela::Modal);
    registrar(QStringLiteral("FrmArquivoRetorno"));
    QStringList modais;
    fx::ExibidorModalTemporario exibidor([&](QWidget *w) {
        modais << w->objectName();
        return 0;
    });

    principal.executar(QStringLiteral("MnuCedent"));
    // Toolbar button 1 reaches FrmCedente_relaciona as well; cargas 1 and a single subwindow show
    // that the existing instance was reused.
    principal.TlbModalidade_ButtonClick(1); // the same screen: still one instance
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(principal.areaMdi()->subWindowList().size(), 1);

    // A Modal screen goes through the exhibitor, which here returns 0 without accepting.
    principal.executar(QStringLiteral("MnuDadosPadrao"));
    EXPECT_EQ(modais, QStringList{QStringLiteral("FrmDadosPadrao")});

    // The hidden return-file item still opens its screen maximised when run.
    principal.executar(QStringLiteral("MNUArquivoretorno"));
    QMdiSubWindow *retorno = nullptr;
    for (QMdiSubWindow *s : principal.areaMdi()->subWindowList())
        if (s->widget() == registro.tela(QStringLiteral("FrmArquivoRetorno")))
            retorno = s;
    ASSERT_NE(retorno, nullptr);
    EXPECT_TRUE(retorno->isMaximized());
}

// A screen loaded from its caller's key: every key gets a new instance
// filled by the screen's loader; nothing of the previous key (a caption a
// command set, the key itself) stays, and a key that cannot be loaded leaves
// nothing loaded.
TEST_F(Registro, CargaFrescaPorChaveRecarregaAAbertaEFechaAQueFalhou)
{
    const QString nome = QStringLiteral("FrmTitulos_CONSULTA_EXCLUI");
    registrar(nome);
    // The loader receives the new screen and the key: it throws fx::Erro for "erro", stores the
    // key as a property, and returns false for "ausente" to say the key is missing.
    registro.registrarCarga(nome, [](QWidget *tela, const QVariant &chave) {
        if (chave.toString() == QLatin1String("erro"))
            throw fx::Erro(fx::Erro::FalhaProvedor, QStringLiteral("banco ocupado"));
        tela->setProperty("chave", chave);
        return chave.toString() != QLatin1String("ausente");
    });

    QPointer<QWidget> primeira = registro.abrirFresco(nome, QStringLiteral("1"));
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(primeira->property("chave").toString(), QStringLiteral("1"));
    // A caption set on the first instance, so the next check can see that a fresh load does not
    // carry it over.
    primeira->setWindowTitle(QStringLiteral("Exclusão de Título"));

    // A second key builds a new instance (cargas 2) that replaces the first in the registry; the
    // first is deleted once the deferred deletes run.
    QWidget *segunda = registro.abrirFresco(nome, QStringLiteral("2"));
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(cargas, 2);
    EXPECT_EQ(registro.tela(nome), segunda);
    EXPECT_EQ(segunda->property("chave").toString(), QStringLiteral("2"));
    EXPECT_NE(segunda->windowTitle(), QStringLiteral("Exclusão de Título"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull()) << "a anterior foi descarregada";

    // A key that is not there, or a loader that fails: nothing stays loaded.
    EXPECT_EQ(registro.abrirFresco(nome, QStringLiteral("ausente")), nullptr);
    EXPECT_FALSE(registro.carregada(nome));
    // The loader's exception passes out of abrirFresco, and it still leaves nothing loaded.
    EXPECT_THROW(registro.abrirFresco(nome, QStringLiteral("erro")), fx::Erro);
    EXPECT_FALSE(registro.carregada(nome));

    // An open one that refuses to close stays as it was.
    auto *aberta = static_cast<TelaTeste *>(registro.abrirFresco(nome, QStringLiteral("3")));
    ASSERT_NE(aberta, nullptr);
    aberta->recusaFechar = true;
    // The open screen refuses to close, so the new key is not loaded: nullptr comes back and the
    // screen keeps key 3.
    EXPECT_EQ(registro.abrirFresco(nome, QStringLiteral("4")), nullptr);
    EXPECT_EQ(registro.tela(nome), aberta);
    EXPECT_EQ(aberta->property("chave").toString(), QStringLiteral("3"));

    // A screen without a loader is not loaded from a key.
    registrar(QStringLiteral("FrmSemCarga"));
    EXPECT_FALSE(registro.cargaRegistrada(QStringLiteral("FrmSemCarga")));
    // Without a registered loader, even a valid key such as 1 loads nothing.
    EXPECT_EQ(registro.abrirFresco(QStringLiteral("FrmSemCarga"), 1), nullptr);
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmSemCarga")));
}

TEST_F(Registro, ProcedimentoNaoRegistradoEErroComNome)
{
    try {
        // Calling an unregistered procedure throws fx::Erro whose description names the procedure.
        registro.chamar(QStringLiteral("BprRestore"));
        // Reached only if chamar returned normally.
        FAIL() << "sem erro";
    } catch (const fx::Erro &e) {
        EXPECT_TRUE(e.descricao().contains(QStringLiteral("BprRestore")));
    }
    registro.registrarProcedimento(QStringLiteral("BprSoma"),
                                   [](const QVariantList &a) { return QVariant(a.value(0).toInt() + a.value(1).toInt()); });
    // Procedure names match without regard to case; the arguments 2 and 3 are summed to 5.
    EXPECT_EQ(registro.chamar(QStringLiteral("bprsoma"), {2, 3}).toInt(), 5);
}

} // namespace
