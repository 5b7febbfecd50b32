// The request list (filters, counts, sort keys, the first activation), its
// printed report read back from the PDF, and the field rules of the request
// screens as the focus leaves them.

#include "tests/titles/alteration/tela_apoio.h"

#include "maskfield/maskfield.h"
#include "tests/support/janelas.h"
#include "tests/support/pdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::teste::alteracao {
namespace {

using namespace fx::titles::alteracao;
using plataforma::Resposta;

// Adds nothing to TelaPedidoBase; it only names the group of list tests.
class ListaPedidos : public TelaPedidoBase { };

TEST_F(ListaPedidos, FiltersAndCountTexts)
{
    inserirCedente(OutroCedente, QStringLiteral("EMPRESA DOIS"));
    inserirTitulo(1, QStringLiteral("00000041"), Cedente, QStringLiteral("NF-41"), 1234.56);
    // Requests 1 and 2 belong to Cedente in the two listed situations, 3 is in situation G and 4
    // belongs to the other beneficiary; only 1 and 2 pass the default filters, hence the count of
    // 2.
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("41"), Cedente, 0, QStringLiteral("01/03/2024 09:00:00"));
    inserirPedido(2, QStringLiteral("B"), QStringLiteral("00000042"), Cedente, 0, QStringLiteral("02/03/2024 09:00:00"));
    inserirPedido(3, QStringLiteral("G"), QStringLiteral("43"), Cedente);
    inserirPedido(4, QStringLiteral("A"), QStringLiteral("00000044"), OutroCedente);

    auto *l = registro->obter<FrmAlteracaoTitulos_relaciona>(FrmAlteracaoTitulos_relaciona::Nome);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->CmbSituacao->currentText(), QStringLiteral("Alterado e Baixado"));
    ASSERT_EQ(l->lvwRelaciona->quantidade(), 2);
    EXPECT_EQ(l->LblRegs->text(), QStringLiteral("Foram encontradas 2 Alterações de Títulos"));
    // Row 0 is request 2 and row 1 is request 1. Request 1 was stored with the short number "41",
    // yet its row shows title 1's number, Seu Número and amount.
    EXPECT_EQ(l->lvwRelaciona->texto(0), QStringLiteral("Baixado"));
    EXPECT_EQ(l->lvwRelaciona->texto(1), QStringLiteral("Alterado"));
    EXPECT_EQ(l->lvwRelaciona->subItem(1, FrmAlteracaoTitulos_relaciona::NossoNumero), QStringLiteral("00000041-05"));
    EXPECT_EQ(l->lvwRelaciona->subItem(1, FrmAlteracaoTitulos_relaciona::SeuNumero), QStringLiteral("NF-41"));
    EXPECT_EQ(l->lvwRelaciona->subItem(1, FrmAlteracaoTitulos_relaciona::Valor), QStringLiteral("1.234,56"));
    EXPECT_EQ(l->lvwRelaciona->subItem(1, FrmAlteracaoTitulos_relaciona::Vencimento), QStringLiteral("20/04/2024"));
    EXPECT_TRUE(l->lvwRelaciona->subItem(1, FrmAlteracaoTitulos_relaciona::NumRemessa).isEmpty());

    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it to make the screen refilter. One request matches, which gives the singular text.
    l->CmbSituacao->setCurrentIndex(0);
    emit l->CmbSituacao->activated(0);
    EXPECT_EQ(l->LblRegs->text(), QStringLiteral("Foi encontrado 1 Alteração de Título"));
    // Beneficiary index 1 brings request 4, of the other beneficiary, into row 0.
    l->CmbCedente->setCurrentIndex(1);
    emit l->CmbCedente->activated(1);
    EXPECT_EQ(l->lvwRelaciona->subItem(0, FrmAlteracaoTitulos_relaciona::CodAlteracao), QStringLiteral("4"));
    // Under that beneficiary the situation at index 1 matches nothing, which gives the empty-list
    // text.
    l->CmbSituacao->setCurrentIndex(1);
    emit l->CmbSituacao->activated(1);
    EXPECT_EQ(l->LblRegs->text(), QStringLiteral("Nenhuma Alteração de Título foi encontrada"));
}

TEST_F(ListaPedidos, TheFirstActivationOfAnEmptyListOpensTheInclusion)
{
    auto *l = registro->obter<FrmAlteracaoTitulos_relaciona>(FrmAlteracaoTitulos_relaciona::Nome);
    ASSERT_TRUE(l);
    // Only the first activation of an empty list opens the inclusion screen. After that screen is
    // unloaded, a second activation leaves it closed.
    l->Form_Activate();
    EXPECT_TRUE(registro->carregada(FrmAlteracaoTitulos::NomeInclusao));
    registro->descarregar(FrmAlteracaoTitulos::NomeInclusao);
    l->Form_Activate();
    EXPECT_FALSE(registro->carregada(FrmAlteracaoTitulos::NomeInclusao));
}

TEST_F(ListaPedidos, VoltarOnTheInclusionOpensTheClosedList)
{
    // The inclusion is shown while the list was never loaded, so lista() is null at first. Cancel
    // must unload the inclusion, load the list and write no request.
    registro->mostrar(FrmAlteracaoTitulos::NomeInclusao);
    ASSERT_FALSE(lista());
    auto *t = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeInclusao));
    QTest::mouseClick(t->CmdCancel, Qt::LeftButton);
    EXPECT_FALSE(registro->carregada(FrmAlteracaoTitulos::NomeInclusao));
    EXPECT_TRUE(lista());
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
}

class RelatorioPedidos : public TelaPedidoBase {
protected:
    void SetUp() override
    {
        TelaPedidoBase::SetUp();
        // The report is read back through pdftotext, so without it the test is skipped. The base
        // SetUp runs first, so TearDown still finds the registry.
        if (!temPdftotext())
            GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    }
};

TEST_F(RelatorioPedidos, EveryListedRequestWithItsTitlesColumns)
{
    inserirTitulo(1, QStringLiteral("00000041"), Cedente, QStringLiteral("NF-41"), 1234.56);
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("00000041"), Cedente, 0, QStringLiteral("01/03/2024 09:00:00"));
    inserirPedido(2, QStringLiteral("B"), QStringLiteral("00000042"), Cedente, 0, QStringLiteral("02/03/2024 09:00:00"));
    ASSERT_TRUE(registro->obter(FrmAlteracaoTitulos_relaciona::Nome));

    // The first reply answers the print question and the second answers the success notice,
    // matching the two texts expected below.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuRelat_AlteracaoTIT")));
    EXPECT_EQ(textos(), (QStringList{"Deseja imprimir o relatório com todas as alterações de títulos ?",
                                     "Relatório impresso com sucesso."}));
    EXPECT_EQ(amb.roteiro().mostradas().first().titulo, QStringLiteral("Impressão"));
    // Pages are joined with form feeds. simplified() collapses every run of whitespace, line
    // breaks included, into one space, so the header and row checks don't depend on how the PDF
    // breaks its lines.
    const QString texto = paginasDoPdf(amb.roteiro().ultimoPdf()).join(u'\f');
    const QString simples = texto.simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("QMXRM81 - RELACIONA ALTERAÇÃO DE TÍTULOS REGISTRADOS")));
    EXPECT_TRUE(simples.contains(QStringLiteral("Situação Data Situação Nosso Número Data Remessa Nº Remessa Seu Número"
                                                " Nome do Pagador Vencimento Valor Carteira")));
    // Request 1's row is checked in two pieces: its start, then its tail from Seu Número to the
    // portfolio.
    EXPECT_TRUE(simples.contains(QStringLiteral("Alterado 01/03/2024 00000041-05")));
    EXPECT_TRUE(simples.contains(QStringLiteral("NF-41 PAGADOR UM 20/04/2024 1.234,56 COBRANÇA SIMPLES")));
    EXPECT_TRUE(simples.contains(QStringLiteral("Baixado 02/03/2024 00000042-05")));
    EXPECT_TRUE(simples.contains(QStringLiteral("FIM G=T1 60 DIAS")));

    // Only the ticked row.
    amb.roteiro().limpar();
    // With the recorded messages cleared, only request 2 is ticked. The question then speaks of
    // the selected requests, and the PDF holds only that request's number.
    marcar(2);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro->executarComando(QStringLiteral("MnuRelat_AlteracaoTIT")));
    EXPECT_EQ(textos().first(), QStringLiteral("Deseja imprimir o relatório com as alterações de títulos selecionadas ?"));
    const QString so = paginasDoPdf(amb.roteiro().ultimoPdf()).join(u'\f');
    EXPECT_TRUE(so.contains(QStringLiteral("00000042-05")));
    EXPECT_FALSE(so.contains(QStringLiteral("00000041-05")));
}

TEST(LinhaRelatorio, FieldsStartAtTheirColumns)
{
    // Offsets are zero-based positions in the fixed-width line, and each field starts at its own
    // column. The amount is right-justified in the 25 characters from 123 to 147, so "1.234,56"
    // has 17 spaces before it. The portfolio text from 149 is kept whole, all 29 characters.
    const QString l = FrmAlteracaoTitulos_relaciona::linhaRelatorio({"Alterado", "01/03/2024", "00000041-05", "05/03/2024", "3",
                                                                     "NF-41", "PAGADOR", "20/04/2024", "1.234,56",
                                                                     "COBRANÇA SIMPLES LONGA DEMAIS"});
    EXPECT_EQ(l.mid(12, 10), QStringLiteral("01/03/2024"));
    EXPECT_EQ(l.mid(27, 11), QStringLiteral("00000041-05"));
    EXPECT_EQ(l.mid(41, 10), QStringLiteral("05/03/2024"));
    EXPECT_EQ(l.mid(55, 1), QStringLiteral("3"));
    EXPECT_EQ(l.mid(66, 5), QStringLiteral("NF-41"));
    EXPECT_EQ(l.mid(79, 7), QStringLiteral("PAGADOR"));
    EXPECT_EQ(l.mid(110, 10), QStringLiteral("20/04/2024"));
    EXPECT_EQ(l.mid(123, 25), QStringLiteral("1.234,56").rightJustified(25));
    EXPECT_EQ(l.mid(149), QStringLiteral("COBRANÇA SIMPLES LONGA DEMAIS"));
}

class RegrasCampos : public TelaPedidoBase {
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros may only appear in functions
    // returning void. A failed activation is reported and the screen is still returned.
    FrmAlteracaoTitulos *abrir()
    {
        auto *t = registro->obter<FrmAlteracaoTitulos>(FrmAlteracaoTitulos::NomeInclusao);
        EXPECT_TRUE(ativar(*t));
        return t;
    }
    // Tab moves focus on, so the field's checks on leaving run as they would for a user.
    static void sair(QWidget *w) { QTest::keyClick(w, Qt::Key_Tab); }
};

TEST_F(RegrasCampos, AmountsAreFormattedOrRefusedWhenLeft)
{
    FrmAlteracaoTitulos *t = abrir();
    struct Caso {
        bool conceder; // "Conceder:", else "Cancelar:"
        bool colado;   // put in whole, as a paste: the keys give no sign
        const char *texto;
        const char *mostrado;
        const char *mensagem; // nullptr: accepted and left
        bool selecionado;     // the whole text selected after the refusal
    };
    const Caso casos[] = {
        {true, false, "1234,5", "1.234,50", nullptr, false},
        {true, false, "123", "123,00", nullptr, false},
        {false, false, "99999999999,99", "99.999.999.999,99", nullptr, false},
        // The keypad's comma at either end.
        {true, false, "5,", "5,00", nullptr, false},
        {false, false, ",5", "0,50", nullptr, false},
        {true, false, "1.234,56", "1.234,56", nullptr, false},
        // A fraction of a cent is refused as typed, never rounded into a cent.
        {true, false, "1234,567", "1234,567", "O valor a conceder deve ter 2 casas depois da vírgula", true},
        {false, false, "12,345", "12,345", "O valor a cancelar deve ter 2 casas depois da vírgula", true},
        {true, false, "0,005", "0,005", "O valor a conceder deve ter 2 casas depois da vírgula", true},
        {false, false, "0,001", "0,001", "O valor a cancelar deve ter 2 casas depois da vírgula", true},
        {true, false, "0", "0,00", "O valor a conceder deve ser maior do que zero", true},
        {false, false, ",00", "0,00", "O valor a cancelar deve ser maior do que zero", true},
        {true, true, "-5,00", "-5,00", "O valor a conceder deve ser maior do que zero", true},
        {false, true, "-1.234,56", "-1.234,56", "O valor a cancelar deve ser maior do que zero", true},
        {true, false, "1,2,3", "1,2,3", "A parte decimal deve ter somente 2 dígitos.", false},
        {false, false, ".", ".", "Informe a vírgula separando a parte inteira da parte decimal.", false},
        {true, false, "1,,5", "1,,5", "O valor a conceder deve ser numérico", true},
        {false, false, "1,,5", "1,,5", "O valor a cancelar deve ser numérico", true},
        // Twelve whole digits: formatted, then refused for their size.
        {true, false, "123456789012", "123.456.789.012,00",
         "O valor a conceder deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)", true},
        {false, false, "123456789012", "123.456.789.012,00",
         "O valor a cancelar deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.conceder ? "Conceder " : "Cancelar ") + c.texto);
        QLineEdit *caixa = c.conceder ? t->TxtValorConceder : t->txtValorCancelar;
        // Each case starts with no recorded messages and both boxes empty, so a refused text from
        // the case before cannot affect this one.
        amb.roteiro().limpar();
        t->TxtValorConceder->clear();
        t->txtValorCancelar->clear();
        ASSERT_TRUE(focar(caixa));
        // insert() puts the whole text in at once instead of key by key, which is how a minus sign
        // reaches the box in the pasted cases.
        if (c.colado)
            caixa->insert(QString::fromUtf8(c.texto));
        else
            QTest::keyClicks(caixa, QString::fromUtf8(c.texto));
        sair(caixa);
        EXPECT_EQ(caixa->text().toStdString(), c.mostrado);
        // Messages are joined with '|', so a case that raises more than one message fails against
        // the single expected one.
        EXPECT_EQ(textos().join(u'|').toStdString(), c.mensagem ? c.mensagem : "");
        if (c.mensagem) {
            // Amount refusals carry the application's title, unlike the "Aviso" title of the
            // due-date kind's refusal further on.
            EXPECT_EQ(amb.roteiro().ultima().titulo, plataforma::TituloAplicacao);
            EXPECT_EQ(QApplication::focusWidget(), caixa);
            // Selection differs by case: the two refusals about the comma format leave the text
            // unselected.
            EXPECT_EQ(caixa->selectedText() == caixa->text(), c.selecionado);
        } else {
            EXPECT_NE(QApplication::focusWidget(), caixa);
        }
    }
}

TEST_F(RegrasCampos, ThirteenDigitsWithoutACommaAreElevenWholeAndTwoDecimalsAndThePointsGoOnEntry)
{
    FrmAlteracaoTitulos *t = abrir();
    ASSERT_TRUE(focar(t->TxtValorConceder));
    QTest::keyClicks(t->TxtValorConceder, QStringLiteral("1234567890123"));
    EXPECT_EQ(QApplication::focusWidget(), t->txtValorCancelar);
    EXPECT_EQ(t->TxtValorConceder->text(), QStringLiteral("12.345.678.901,23"));
    // Coming back into the box drops the thousands points and leaves 12345678901,23 to edit. No
    // message is raised along the way.
    ASSERT_TRUE(focar(t->TxtValorConceder));
    EXPECT_EQ(t->TxtValorConceder->text(), QStringLiteral("12345678901,23"));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(RegrasCampos, DrawerInscriptionAndSeuNumeroWhenLeft)
{
    // The real CNPJ and CPF libraries are installed, so the inscription is checked by cnpjcheck
    // itself.
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
    FrmAlteracaoTitulos *t = abrir();
    t->sacador->cnpj->click();
    ASSERT_TRUE(focar(t->sacador->inscricao));
    // This number differs from the fixture beneficiary's inscription only in its last digit and is
    // refused. The Ok reply answers the notice, and focus stays in the box.
    QTest::keyClicks(t->sacador->inscricao, QStringLiteral("11222333000182"));
    amb.roteiro().responder(Resposta::Ok);
    sair(t->sacador->inscricao);
    EXPECT_EQ(textos(), QStringList{"CNPJ Inválido"});
    EXPECT_EQ(QApplication::focusWidget(), t->sacador->inscricao);
    // The fixture's own inscription, set without typing, passes the same check and lets focus
    // leave.
    t->sacador->inscricao->setClipText(QStringLiteral("11222333000181"));
    sair(t->sacador->inscricao);
    EXPECT_NE(QApplication::focusWidget(), t->sacador->inscricao);

    amb.roteiro().limpar();
    ASSERT_TRUE(focar(t->txtSeuNumero));
    QTest::keyClicks(t->txtSeuNumero, QStringLiteral("000"));
    sair(t->txtSeuNumero);
    EXPECT_EQ(textos(), QStringList{"Seu número não pode ser somente zeros"});
    EXPECT_EQ(QApplication::focusWidget(), t->txtSeuNumero);
}

TEST_F(RegrasCampos, ProtestBoxesExcludeEachOtherAndFiltersKeepTheBanksCharacters)
{
    FrmAlteracaoTitulos *t = abrir();
    // Choosing to change the days enables the days box, whose key filter drops the letter, so
    // "3a0" becomes "30".
    t->OptAlterarDias->click();
    EXPECT_TRUE(t->txtNumDias->isEnabled());
    ASSERT_TRUE(focar(t->txtNumDias));
    QTest::keyClicks(t->txtNumDias, QStringLiteral("3a0"));
    EXPECT_EQ(t->txtNumDias->text(), QStringLiteral("30"));
    // Protesting at once unticks the days option, disables the days box and empties it. Choosing
    // cancellation then unticks protesting at once, so the options exclude each other.
    t->OptProtestarImediato->click();
    EXPECT_FALSE(t->OptAlterarDias->isChecked());
    EXPECT_FALSE(t->txtNumDias->isEnabled());
    EXPECT_TRUE(t->txtNumDias->text().isEmpty());
    t->OptCancelamento->click();
    EXPECT_FALSE(t->OptProtestarImediato->isChecked());

    ASSERT_TRUE(focar(t->pagador->nome));
    // The payer's name is uppercased and the slash is dropped, while the digit and the space are
    // kept.
    QTest::keyClicks(t->pagador->nome, QStringLiteral("jose 1/"));
    EXPECT_EQ(t->pagador->nome->text(), QStringLiteral("JOSE 1"));
    // A character the bank's files cannot hold is refused in the drawer's name.
    ASSERT_TRUE(focar(t->sacador->nome));
    QTest::keyClicks(t->sacador->nome, QStringLiteral("ab"));
    // The omega is sent as a raw key press with key code 0 that carries only the text, and the
    // name keeps "ab".
    QKeyEvent omega(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("Ω"));
    QApplication::sendEvent(t->sacador->nome, &omega);
    EXPECT_EQ(t->sacador->nome->text(), QStringLiteral("ab"));
    ASSERT_TRUE(focar(t->CmbVCTO));
    // The due-date kind takes no typed character, so its text stays empty.
    QTest::keyClicks(t->CmbVCTO, QStringLiteral("abc"));
    EXPECT_TRUE(t->CmbVCTO->currentText().isEmpty());
}

TEST_F(RegrasCampos, TheNossoNumeroCheckAndAFailingLibrary)
{
    FrmAlteracaoTitulos *t = abrir();
    ASSERT_TRUE(focar(t->TxtNosso_numero));
    // Three digits are left-padded with zeros to ten and refused for their count. The check digits
    // still hold nnumcalc's "78", and focus stays in the box.
    QTest::keyClicks(t->TxtNosso_numero, QStringLiteral("123"));
    sair(t->TxtNosso_numero);
    EXPECT_EQ(t->TxtNosso_numero->Text(), QStringLiteral("0000000123"));
    EXPECT_EQ(textos(), QStringList{MensagemDigitosNossoNumero});
    EXPECT_EQ(QApplication::focusWidget(), t->TxtNosso_numero);
    EXPECT_EQ(t->txtNC_nossonumero->text(), QStringLiteral("78"));

    amb.roteiro().limpar();
    // setText skips key entry. Twelve digits draw the other nosso número message.
    t->TxtNosso_numero->setText(QStringLiteral("123456789012"));
    sair(t->TxtNosso_numero);
    EXPECT_EQ(textos(), QStringList{MensagemFormaNossoNumero});
}

TEST_F(RegrasCampos, TheBeneficiaryIsTypedAheadAndATextOutsideTheListIsRefusedWhenLeft)
{
    inserirCedente(OutroCedente, QStringLiteral("EMPRESA DOIS"));
    FrmAlteracaoTitulos *t = abrir();
    // Two beneficiaries: none is chosen for the user.
    EXPECT_TRUE(t->CmbCedente->currentText().isEmpty());

    ASSERT_TRUE(focar(t->CmbCedente));
    // Typing "0002" completes to the item at index 1, the other beneficiary, and leaving the box
    // raises nothing.
    QTest::keyClicks(t->CmbCedente, QStringLiteral("0002"));
    EXPECT_EQ(t->CmbCedente->currentIndex(), 1);
    EXPECT_EQ(t->CmbCedente->currentText(), QStringLiteral("0002-7654321-09 - EMPRESA DOIS"));
    // The completed tail is selected: the next key replaces it.
    EXPECT_EQ(t->CmbCedente->lineEdit()->selectedText(), QStringLiteral("-7654321-09 - EMPRESA DOIS"));
    sair(t->CmbCedente);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), t->CmbCedente);

    // A text no item begins with stays as typed and may not leave.
    ASSERT_TRUE(focar(t->CmbCedente));
    // Selecting all first makes the "9" replace the completed text. No item begins with it, so
    // leaving is refused, focus stays, and no tooltip mark is set.
    t->CmbCedente->lineEdit()->selectAll();
    QTest::keyClicks(t->CmbCedente, QStringLiteral("9"));
    EXPECT_EQ(t->CmbCedente->currentText(), QStringLiteral("9"));
    sair(t->CmbCedente);
    EXPECT_EQ(textos(), QStringList{"Informe uma opção válida"});
    EXPECT_EQ(QApplication::focusWidget(), t->CmbCedente);
    EXPECT_TRUE(t->CmbCedente->toolTip().isEmpty());

    // Emptied, it may leave, marked.
    amb.roteiro().limpar();
    t->CmbCedente->lineEdit()->selectAll();
    // Backspace over the whole text empties the box. An empty box may leave but gets the
    // beneficiary tooltip as its mark.
    QTest::keyClick(t->CmbCedente, Qt::Key_Backspace);
    sair(t->CmbCedente);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), t->CmbCedente);
    EXPECT_EQ(t->CmbCedente->toolTip(), QStringLiteral("Informe o beneficiário"));

    // Typed again, the beneficiary is the one the request is saved for.
    ASSERT_TRUE(focar(t->CmbCedente));
    // Typing a valid beneficiary again removes the mark. The nosso número, the data option and the
    // drawer's CNPJ are then filled, and the save records request 1.
    QTest::keyClicks(t->CmbCedente, QStringLiteral("0002"));
    sair(t->CmbCedente);
    EXPECT_TRUE(t->CmbCedente->toolTip().isEmpty());
    ASSERT_TRUE(focar(t->TxtNosso_numero));
    QTest::keyClicks(t->TxtNosso_numero, QStringLiteral("0012345678"));
    t->OptDadostitulo->click();
    t->sacador->cnpj->click();
    t->sacador->inscricao->setClipText(QStringLiteral("11222333000181"));
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{"Alteração incluída com sucesso"});
    const auto p = lerPedido(fx::gCnnBanco, 1);
    ASSERT_TRUE(p);
    // The saved request carries the other beneficiary's code, the one chosen by typing.
    EXPECT_EQ(p->cedente, OutroCedente);
}

TEST_F(RegrasCampos, TheDueDateKindTakesNoKeyButAnEditedTextIsRefusedWhenLeft)
{
    FrmAlteracaoTitulos *t = abrir();
    ASSERT_TRUE(focar(t->CmbVCTO));
    t->CmbVCTO->setCurrentIndex(0);
    emit t->CmbVCTO->activated(0);
    EXPECT_TRUE(t->mskVencimento->isEnabled());
    // Delete is no typed character: it reaches the box and leaves "ata".
    t->CmbVCTO->lineEdit()->setCursorPosition(0);
    QTest::keyClick(t->CmbVCTO, Qt::Key_Delete);
    ASSERT_EQ(t->CmbVCTO->currentText(), QStringLiteral("ata"));
    // No item reads "ata", so leaving is refused under the "Aviso" title and focus stays.
    sair(t->CmbVCTO);
    EXPECT_EQ(textos(), QStringList{"Informe uma opção válida"});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(QApplication::focusWidget(), t->CmbVCTO);

    // Emptied, it passes.
    amb.roteiro().limpar();
    t->CmbVCTO->lineEdit()->selectAll();
    QTest::keyClick(t->CmbVCTO, Qt::Key_Delete);
    EXPECT_TRUE(t->CmbVCTO->currentText().isEmpty());
    sair(t->CmbVCTO);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), t->CmbVCTO);
}

class BibliotecaFalha : public TelaPedidoBase {
protected:
    void SetUp() override
    {
        TelaPedidoBase::SetUp();
        // Installed after the base fixture's replies, these four replies of code 7 and a blank
        // text are the ones this fixture's test expects from nnumcalc.
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), QList<RespostaSubstituta>(4, {7, "  "})));
    }
};

TEST_F(BibliotecaFalha, AFailingNnumcalcRefusesTheNumberAndClearsItsDigits)
{
    auto *t = registro->obter<FrmAlteracaoTitulos>(FrmAlteracaoTitulos::NomeInclusao);
    ASSERT_TRUE(ativar(*t));
    // The check digits are preset to "99" so the test can see the failure clear them.
    t->txtNC_nossonumero->setText(QStringLiteral("99"));
    ASSERT_TRUE(focar(t->TxtNosso_numero));
    QTest::keyClicks(t->TxtNosso_numero, QStringLiteral("0012345678"));
    amb.roteiro().responder(Resposta::Ok);
    QTest::keyClick(t->TxtNosso_numero, Qt::Key_Tab);
    // The reply code appears in the refusal, the digits are emptied and focus stays on the number.
    EXPECT_EQ(textos(), QStringList{"Execucao Invalida da NNUMCALC, codigo =  7"});
    EXPECT_TRUE(t->txtNC_nossonumero->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), t->TxtNosso_numero);
    // The save refuses it the same way: nothing is written.
    t->OptBaixa->click();
    // The Ok reply answers the save's refusal, and the table stays empty.
    amb.roteiro().responder(Resposta::Ok);
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
}

} // namespace
} // namespace fx::teste::alteracao
