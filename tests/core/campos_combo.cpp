// Type-ahead in the editable combo boxes: what the user types, the item
// chosen, the completed tail selected, and the length kept between calls.

#include "core/procedimentos/globais.h"
#include "core/widgets/combodigitacao.h"
#include "tests/core/campos_apoio.h"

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
        cmbA = criar(QStringLiteral("CmbBloqueto"),
                     {"Banco", "Banana", "Carteira 12", "Carteira 13", "Duplicata Mercantil"});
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
        {"sem item que combine o texto fica",
         [](QComboBox *c) { QTest::keyClicks(c, "x"); }, "x", "", -1},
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

} // namespace
