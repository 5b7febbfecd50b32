// Type-ahead in the editable combo boxes: what the user types, the item
// chosen, the completed tail selected, and the length kept between calls;
// text pasted or dropped into a type-ahead list goes through the type-ahead.

#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/combodigitacao.h"
#include "tests/core/campos_apoio.h"
#include "tests/support/colar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using fx::gComboDigitacao;

class Tela : public QWidget {
public:
    Tela()
    {
        setObjectName(QStringLiteral("FrmTitulos_inclusao"));
        auto *layout = new QVBoxLayout(this);
        cmbA = criar(QStringLiteral("CmbBloqueto"), {"Banco", "Banana", "Carteira 12", "Carteira 13", "Duplicata Mercantil"});
        cmbB = criar(QStringLiteral("cmbDocumento"), {"Boleto", "Recibo"});
        layout->addWidget(cmbA);
        layout->addWidget(cmbB);
    }

    QComboBox *criar(const QString &nome, const QStringList &itens)
    {
        auto *c = new QComboBox(this);
        c->setObjectName(nome);
        fx::configurarComboDigitavel(c);
        c->addItems(itens);
        c->setCurrentIndex(-1);
        QObject::connect(c, &QComboBox::editTextChanged, c, [c] { fx::BprAutoCompletaCombo(c); });
        return c;
    }

    QComboBox *cmbA;
    QComboBox *cmbB;
};

class CamposCombo : public ::testing::Test {
protected:
    void SetUp() override { fx::reiniciarGlobais(); }
    void TearDown() override { fx::reiniciarGlobais(); }

    Tela tela;
};

TEST_F(CamposCombo, DigitacaoCompletaComOPrimeiroItem)
{
    const struct {
        const char *nome;
        std::function<void(QComboBox *)> digitar;
        QString texto;
        QString selecionado;
        int indice;
    } casos[] = {
        {"uma letra", [](QComboBox *c) { QTest::keyClicks(c, "c"); }, "Carteira 12", "arteira 12", 2},
        {"sem distinção de caixa", [](QComboBox *c) { QTest::keyClicks(c, "CAR"); }, "Carteira 12", "teira 12", 2},
        {"a letra seguinte troca de item", [](QComboBox *c) { QTest::keyClicks(c, "bana"); }, "Banana", "na", 1},
        {"até o fim do item", [](QComboBox *c) { QTest::keyClicks(c, "carteira 13"); }, "Carteira 13", "", 3},
        {"apagar não completa de novo",
         [](QComboBox *c) {
             QTest::keyClicks(c, "c");
             QTest::keyClick(c, Qt::Key_Backspace);
         },
         "C", "", 2},
        {"sem item que combine o texto fica", [](QComboBox *c) { QTest::keyClicks(c, "x"); }, "x", "", -1},
        {"recomeço por cima do texto inteiro",
         [](QComboBox *c) {
             QTest::keyClicks(c, "dup");
             c->lineEdit()->selectAll();
             QTest::keyClicks(c, "b");
         },
         "Banco", "anco", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        fx::reiniciarGlobais();
        tela.cmbA->setCurrentIndex(-1);
        tela.cmbA->setEditText(QString());
        c.digitar(tela.cmbA);
        EXPECT_EQ(tela.cmbA->currentText(), c.texto);
        EXPECT_EQ(tela.cmbA->lineEdit()->selectedText(), c.selecionado);
        EXPECT_EQ(tela.cmbA->currentIndex(), c.indice);
    }
}

TEST_F(CamposCombo, GuardaOTamanhoEOsNomes)
{
    QTest::keyClicks(tela.cmbA, "car");
    EXPECT_EQ(gComboDigitacao.tamanho, 3);
    EXPECT_EQ(gComboDigitacao.controle, "FrmTitulos_inclusaoCmbBloqueto");

    // Another combo starts from zero, whatever length the first one left.
    QTest::keyClicks(tela.cmbB, "r");
    EXPECT_EQ(tela.cmbB->currentText(), "Recibo");
    EXPECT_EQ(gComboDigitacao.tamanho, 1);
    EXPECT_EQ(gComboDigitacao.controle, "FrmTitulos_inclusaocmbDocumento");
}

TEST_F(CamposCombo, ReiniciarEsqueceTodoOEstadoDaDigitacao)
{
    QTest::keyClicks(tela.cmbA, "car");
    ASSERT_GT(gComboDigitacao.execucoes, 0u);
    // A type-ahead left marked as running (as a run cut short would leave
    // it) completes nothing until the reset.
    gComboDigitacao.emCurso = true;
    tela.cmbB->setEditText(QString());
    QTest::keyClicks(tela.cmbB, "r");
    EXPECT_EQ(tela.cmbB->currentText(), "r");

    fx::reiniciarGlobais();
    EXPECT_FALSE(gComboDigitacao.emCurso);
    EXPECT_EQ(gComboDigitacao.execucoes, 0u);
    EXPECT_EQ(gComboDigitacao.tamanho, 0);
    EXPECT_TRUE(gComboDigitacao.controle.isEmpty());
    tela.cmbB->setEditText(QString());
    QTest::keyClicks(tela.cmbB, "r");
    EXPECT_EQ(tela.cmbB->currentText(), "Recibo");
}

TEST_F(CamposCombo, EscolherOItemJaEscolhidoRepoeOTexto)
{
    tela.cmbA->setCurrentIndex(0); // "Banco", as a loader would choose it
    fx::reiniciarGlobais();
    tela.cmbA->lineEdit()->selectAll();
    QTest::keyClicks(tela.cmbA, "b");
    EXPECT_EQ(tela.cmbA->currentText(), "Banco");
    EXPECT_EQ(tela.cmbA->lineEdit()->selectedText(), "anco");
}

TEST_F(CamposCombo, AEscolhaRodaOTratadorDoIndice)
{
    QSignalSpy escolhas(tela.cmbA, &QComboBox::currentIndexChanged);
    QTest::keyClicks(tela.cmbA, "du");
    ASSERT_EQ(escolhas.count(), 1) << "only the first letter chose a new item";
    EXPECT_EQ(escolhas.first().first().toInt(), 4);
}

TEST_F(CamposCombo, ComboPreparadaSemCompletadorProprio)
{
    EXPECT_EQ(tela.cmbA->completer(), nullptr);
    EXPECT_EQ(tela.cmbA->insertPolicy(), QComboBox::NoInsert);
    EXPECT_TRUE(tela.cmbA->isEditable());
    // Enter keeps the list as it is.
    QTest::keyClicks(tela.cmbA, "x");
    QTest::keyClick(tela.cmbA, Qt::Key_Return);
    EXPECT_EQ(tela.cmbA->count(), 5);
    // No combo at all is no error.
    fx::BprAutoCompletaCombo(nullptr);
}

enum class ViaLista { Menu, ShiftInsert, Soltar, CtrlV };

void colocarNaLista(QComboBox *combo, ViaLista via, const QString &texto)
{
    switch (via) {
    case ViaLista::Menu:
        ASSERT_TRUE(fx::teste::colarPeloMenu(combo, texto));
        break;
    case ViaLista::ShiftInsert:
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(combo, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case ViaLista::Soltar:
        fx::teste::soltarTexto(combo, texto);
        break;
    case ViaLista::CtrlV:
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
        break;
    }
}

// The title screens' lists: every typed key dropped, the value chosen from
// the list; pasted text is looked up as it is typed.
TEST_F(CamposCombo, TextoColadoNaListaPassaPelaDigitacao)
{
    const auto nenhuma = [](int &k) { k = 0; };
    // A list whose screen runs the type-ahead on each change (cmbA), and one
    // whose screen does not (a list that takes no typed key).
    QComboBox *semLigacao = tela.criar(
        QStringLiteral("CmbCedente"),
        {"0001-1234567-01 - BENEFICIARIO 0001", "0002-7654321-09 - BENEFICIARIO 0002", "0020-1111111-11 - BENEFICIARIO 0020"});
    QObject::disconnect(semLigacao, &QComboBox::editTextChanged, nullptr, nullptr);
    tela.layout()->addWidget(semLigacao);
    ASSERT_TRUE(camposapoio::ativar(tela));

    const struct {
        const char *nome;
        QComboBox *combo;
        ViaLista via;
        QString colado;
        QString texto;
        QString selecionado;
        int indice;
    } casos[] = {
        {"menu, beneficiário pelo código", semLigacao, ViaLista::Menu, "0002", "0002-7654321-09 - BENEFICIARIO 0002",
         "-7654321-09 - BENEFICIARIO 0002", 1},
        {"Shift+Insert", semLigacao, ViaLista::ShiftInsert, "002", "0020-1111111-11 - BENEFICIARIO 0020",
         "0-1111111-11 - BENEFICIARIO 0020", 2},
        {"soltar", semLigacao, ViaLista::Soltar, "0001-1", "0001-1234567-01 - BENEFICIARIO 0001", "234567-01 - BENEFICIARIO 0001",
         0},
        // The text is no item (the earlier choice stays behind it): the
        // screen refuses it when the list is left.
        {"nenhum item começa assim", semLigacao, ViaLista::Menu, "0009", "0009", "", 0},
        {"quebra de linha não entra", semLigacao, ViaLista::Menu, "00\r\n02", "0002-7654321-09 - BENEFICIARIO 0002",
         "-7654321-09 - BENEFICIARIO 0002", 1},
        {"lista ligada à digitação", tela.cmbA, ViaLista::Menu, "carteira 13", "Carteira 13", "", 3},
        {"sem distinção de caixa", tela.cmbA, ViaLista::ShiftInsert, "DU", "Duplicata Mercantil", "plicata Mercantil", 4},
        // Ctrl+V is a key the list's rule drops: nothing is pasted.
        {"Ctrl+V", tela.cmbA, ViaLista::CtrlV, "banana", "Banco", "Banco", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        fx::reiniciarGlobais();
        // Each list shows its first item, wholly selected as on entry.
        c.combo->setCurrentIndex(0);
        fx::instalarFiltroTecla(c.combo, nenhuma);
        // The context menu of the case before took the window's activation.
        tela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
        ASSERT_TRUE(camposapoio::focar(c.combo));
        c.combo->lineEdit()->selectAll();
        colocarNaLista(c.combo, c.via, c.colado);
        EXPECT_EQ(c.combo->currentText(), c.texto);
        EXPECT_EQ(c.combo->lineEdit()->selectedText(), c.selecionado);
        EXPECT_EQ(c.combo->currentIndex(), c.indice);
    }

    // A typed key still reaches nothing.
    tela.cmbA->setCurrentIndex(0);
    QTest::keyClicks(tela.cmbA, QStringLiteral("d"));
    EXPECT_EQ(tela.cmbA->currentText(), QStringLiteral("Banco"));
}

TEST_F(CamposCombo, DigitarNaComboEscolheComoADigitacao)
{
    QComboBox *c = tela.criar(QStringLiteral("CmbCedente"), {"0001 - A", "0002 - B"});
    QObject::disconnect(c, &QComboBox::editTextChanged, nullptr, nullptr);
    c->setCurrentIndex(-1);
    QSignalSpy escolhas(c, &QComboBox::currentIndexChanged);
    fx::digitarNaCombo(c, u"0002");
    EXPECT_EQ(c->currentText(), QStringLiteral("0002 - B"));
    EXPECT_EQ(c->currentIndex(), 1);
    EXPECT_EQ(escolhas.count(), 2) << "0 chose the first item, 0002 the second";
    EXPECT_TRUE(fx::ehComboDigitavel(c));
    QComboBox comum;
    comum.setEditable(true);
    EXPECT_FALSE(fx::ehComboDigitavel(&comum));

    // A read-only edit field takes nothing; no combo is no error.
    c->lineEdit()->setReadOnly(true);
    c->setCurrentIndex(0);
    fx::digitarNaCombo(c, u"0002");
    EXPECT_EQ(c->currentIndex(), 0);
    fx::digitarNaCombo(nullptr, u"0002");
}

} // namespace
