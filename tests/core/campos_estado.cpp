// Field states (alert marking, selection on entry), the message boxes of a
// refused value and the key filters' hook.

#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "tests/core/campos_apoio.h"
#include "tests/support/ambiente.h"

#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextEdit>

namespace {

using fx::plataforma::Icone;
using fx::plataforma::Resposta;

class CamposEstado : public ::testing::Test {
protected:
    fx::teste::Ambiente amb;
};

TEST_F(CamposEstado, MarcaEDesmarcaCampoObrigatorio)
{
    QLineEdit texto;
    QComboBox lista; // a drop-down list without an edit field
    QComboBox editavel;
    editavel.setEditable(true);
    texto.setToolTip(QStringLiteral("dica de projeto"));

    const struct {
        std::uint32_t colorref;
        QColor cor;
    } cores[] = {
        {fx::CorAlertaPadrao, QColor(255, 0, 0)}, {0x00FFFF00, QColor(0, 255, 255)}, {0x00123456, QColor(0x56, 0x34, 0x12)}};
    for (const auto &c : cores) {
        fx::gvCorAlerta = c.colorref;
        for (QWidget *campo :
             {static_cast<QWidget *>(&texto), static_cast<QWidget *>(&lista), static_cast<QWidget *>(&editavel)}) {
            SCOPED_TRACE(campo->metaObject()->className());
            fx::MarcaCampoObrigatorio(campo, QStringLiteral("Informe o CEP do Beneficiário"));
            EXPECT_EQ(fx::corFundo(campo), c.cor);
            EXPECT_EQ(campo->toolTip(), "Informe o CEP do Beneficiário");

            fx::DesmarcaCampoObrigatorio(campo);
            EXPECT_EQ(fx::corFundo(campo), fx::corFundoJanela());
            EXPECT_EQ(campo->toolTip(), "") << "a dica de projeto não volta";
        }
    }
    // The list without an edit field paints its face with the alert colour too.
    fx::MarcaCampoObrigatorio(&lista, QStringLiteral("x"));
    EXPECT_EQ(lista.palette().color(QPalette::Active, QPalette::Button), QColor(0x56, 0x34, 0x12));
}

TEST_F(CamposEstado, MarcaPintaOFundoQueOCampoMostra)
{
    // What is painted, read back from the screen: a text box, a multi-line
    // box and a white sheet that fills its own background (the one a message
    // box lies on), each at a point where nothing else is drawn.
    QLineEdit texto;
    QTextEdit multi;
    QFrame folha;
    folha.setAutoFillBackground(true);
    QPalette branca = folha.palette();
    branca.setColor(QPalette::Window, Qt::white);
    folha.setPalette(branca);
    for (QWidget *w : {static_cast<QWidget *>(&texto), static_cast<QWidget *>(&multi), static_cast<QWidget *>(&folha)})
        w->resize(120, 60);
    const auto corPintada = [](QWidget *w) { return w->grab().toImage().pixelColor(w->width() - 8, w->height() / 2); };

    fx::gvCorAlerta = 0x00123456;
    for (QWidget *campo : {static_cast<QWidget *>(&texto), static_cast<QWidget *>(&multi), static_cast<QWidget *>(&folha)}) {
        SCOPED_TRACE(campo->metaObject()->className());
        const QColor antes = corPintada(campo);
        fx::MarcaCampoObrigatorio(campo, QStringLiteral("Informe a mensagem"));
        EXPECT_EQ(corPintada(campo), QColor(0x56, 0x34, 0x12));
        EXPECT_EQ(fx::corFundo(campo), QColor(0x56, 0x34, 0x12));
        fx::DesmarcaCampoObrigatorio(campo);
        EXPECT_EQ(corPintada(campo), fx::corFundoJanela());
        EXPECT_EQ(corPintada(campo), antes);
    }
}

TEST_F(CamposEstado, SelecionaTextoAoEntrar)
{
    QLineEdit texto(QStringLiteral("Rua das Flores"));
    texto.setCursorPosition(3);
    fx::SelecionaTextoAoEntrar(&texto);
    EXPECT_EQ(texto.selectedText(), "Rua das Flores");
    EXPECT_EQ(texto.selectionStart(), 0);

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("À Vista"));
    fx::SelecionaTextoAoEntrar(&combo);
    EXPECT_EQ(combo.lineEdit()->selectedText(), "À Vista");

    QTextEdit multi;
    multi.setPlainText(QStringLiteral("a\nb"));
    fx::SelecionaTextoAoEntrar(&multi);
    EXPECT_EQ(multi.textCursor().selectedText().size(), 3);

    // Tied to the focus: the field selects itself when it is entered.
    QWidget janela;
    auto *a = new QLineEdit(QStringLiteral("primeiro"), &janela);
    auto *b = new QLineEdit(QStringLiteral("segundo"), &janela);
    fx::selecionarAoEntrar(b);
    ASSERT_TRUE(camposapoio::ativar(janela));
    ASSERT_TRUE(camposapoio::focar(a));
    b->setCursorPosition(2);
    ASSERT_TRUE(camposapoio::focar(b));
    EXPECT_EQ(b->selectedText(), "segundo");
}

TEST_F(CamposEstado, AvisoValidacaoMostraAMensagemEVoltaOFoco)
{
    QWidget janela;
    auto *campo = new QLineEdit(&janela);
    auto *outro = new QLineEdit(&janela);
    ASSERT_TRUE(camposapoio::ativar(janela));
    ASSERT_TRUE(camposapoio::focar(outro));

    // With the cancel flag, as in a field's check; title "Aviso" where the screen says so.
    bool cancelar = false;
    amb.roteiro().responder(Resposta::Ok);
    fx::AvisoValidacao(campo, QStringLiteral("CNPJ Inválido"), cancelar, QStringLiteral("Aviso"));
    EXPECT_TRUE(cancelar);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    fx::plataforma::Caixa caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.texto, "CNPJ Inválido");
    EXPECT_EQ(caixa.titulo, "Aviso");
    EXPECT_EQ(caixa.icone, Icone::Informacao);
    EXPECT_EQ(caixa.botoes, fx::plataforma::Botoes::Ok);

    // Without it, as in a save command; the application's title by default;
    // a field that cannot take the focus is no error.
    ASSERT_TRUE(camposapoio::focar(outro));
    campo->setEnabled(false);
    amb.roteiro().responder(Resposta::Ok);
    fx::AvisoValidacao(campo, QStringLiteral("Informe a data de emissão"));
    caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.titulo, QStringLiteral("Faturix"));
    EXPECT_EQ(QApplication::focusWidget(), outro);

    // The warning: a box, the leave not refused.
    campo->setEnabled(true);
    amb.roteiro().responder(Resposta::Ok);
    fx::AlertaValidacao(campo, QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."));
    EXPECT_EQ(amb.roteiro().textos().size(), 3);
}

TEST_F(CamposEstado, FiltroDeTeclaTrocaOuDescartaOCaractere)
{
    // Upper-case letters and digits only, as the screens' text filters do.
    const auto maiusculas = [](int &k) {
        if (k >= 'a' && k <= 'z')
            k -= 32;
        else if (k == 231) // ç
            k = 199;
        const bool aceito = k == 8 || k == 32 || (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9');
        if (!aceito)
            k = 0;
    };
    const struct {
        const char *nome;
        QString digitado;
        QString esperado;
    } casos[] = {
        {"minúsculas viram maiúsculas", "abc 12", "ABC 12"},
        {"pontuação descartada", "a.b,c-d", "ABCD"},
        {"acentuada descartada depois de maiúscula", "açb", "AB"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QLineEdit texto;
        fx::instalarFiltroTecla(&texto, maiusculas);
        camposapoio::digitar(&texto, c.digitado);
        EXPECT_EQ(texto.text(), c.esperado);

        QComboBox combo;
        combo.setEditable(true);
        fx::instalarFiltroTecla(&combo, maiusculas);
        camposapoio::digitar(&combo, c.digitado);
        EXPECT_EQ(combo.currentText(), c.esperado);
    }

    // Backspace passes as 8; the clipboard shortcuts arrive as 3, 22 and 24,
    // so a filter that drops them leaves them doing nothing.
    QLineEdit texto(QStringLiteral("ABC"));
    std::vector<int> vistos;
    fx::instalarFiltroTecla(&texto, [&](int &k) {
        vistos.push_back(k);
        maiusculas(k);
    });
    texto.setCursorPosition(3);
    QTest::keyClick(&texto, Qt::Key_Backspace);
    EXPECT_EQ(texto.text(), "AB");
    QGuiApplication::clipboard()->setText(QStringLiteral("colado"));
    QTest::keyClick(&texto, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(texto.text(), "AB");
    EXPECT_EQ(vistos, (std::vector<int>{8, 22}));

    // A replaced Backspace is a Backspace; removing the filter lets all through.
    fx::instalarFiltroTecla(&texto, [](int &k) { k = 8; });
    QTest::keyClick(&texto, Qt::Key_X);
    EXPECT_EQ(texto.text(), "A");
    fx::removerFiltroTecla(&texto);
    QTest::keyClicks(&texto, "x.");
    EXPECT_EQ(texto.text(), "Ax.");
}

} // namespace
