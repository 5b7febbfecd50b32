// The fields of the edit screen as the user types and leaves them: for each
// group of fields a table of what is typed, the message shown, whether the
// focus stays in the field and what the field then holds; the key filters
// (typed and pasted text); and a title loaded with values that would each
// be refused if typed, which raises no message at all.

#include "tests/titles/edit/tela_apoio.h"

#include "core/widgets/campos.h"
#include "tests/support/colar.h"

#include <QGroupBox>

#include <optional>

namespace fx::teste::edicao {
namespace {

using plataforma::Icone;

// Builds on TelaEdicao. It adds the CEP ranges the field checks reach and opens a title through
// the list's "Alterar". It then drives one field at a time through focus, keys and Tab, reading
// back the boxes the environment's log recorded and where the focus ended.
class CamposEdicao : public TelaEdicao {
protected:
    void SetUp() override
    {
        // The base SetUp already installs the check libraries, logs the user in, inserts the
        // beneficiary and inserts two of the three CEP ranges listed below.
        TelaEdicao::SetUp();
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
        gsTiposPortadora = QStringLiteral("BAT");
        // The ranges the CEP checks reach, each put in once.
        const struct {
            const char *inicial;
            const char *final;
            const char *localidade;
            const char *banco;
        } faixas[] = {{"01000000", "01999999", "SAO PAULO         SP", "237"},
                      {"89000000", "89999999", "BLUMENAU          SC", "001"},
                      {"90000000", "90999999", "0001PORTO ALEGRE  RS", "907"}};
        // The initial CEP is bound twice, once as the row's value and once for the NOT EXISTS
        // test. That makes five parameters. The two ranges the base SetUp already inserted are
        // skipped, so only the 89000000 range is added.
        for (const auto &f : faixas)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                              " Cod_Banco, Cod_Agencia, Tipo_Portadora) SELECT ?, ?, ?, ?, '0001', 'B'"
                                              " WHERE NOT EXISTS (SELECT 1 FROM TBCEP_PORTADORA WHERE Cod_Cep_Inicial = ?)"),
                               {QString::fromLatin1(f.inicial), QString::fromLatin1(f.final), QString::fromLatin1(f.localidade),
                                QString::fromLatin1(f.banco), QString::fromLatin1(f.inicial)});
    }

    // The title with these instructions (no values) opened through "Alterar".
    FrmTitulos_alteracao_normal *abrirTitulo(TituloTeste tt, const QList<int> &instrucoes = {})
    {
        // A title inserted with completo false has no instruction or message rows, as the reading
        // test shows for title 2. The only instructions are then those inserted just below.
        tt.completo = false;
        inserirTitulo(tt);
        // Each row has an empty date and NULL term, percentage and value, so the instruction comes
        // in with its boxes blank.
        for (int nn : instrucoes)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                              " percentual, valor) VALUES (?, ?, '', NULL, NULL, NULL)"),
                               {tt.cod, nn});
        // The screens are registered and the main window is built only after the rows exist. The
        // list that abrirPrincipal opens from the menu therefore reads this title.
        registrarTudo();
        abrirPrincipal();
        alterar(tt.cod);
        FrmTitulos_alteracao_normal *t = tela();
        // tela() gives null when "Alterar" opened no edit screen. The caller asserts on the null,
        // so activation and the log are touched only for a real screen.
        if (t) {
            EXPECT_TRUE(ativar(*principal));
            // Emptying the log drops whatever loading showed, so the first field check counts only
            // its own boxes.
            amb.roteiro().limpar();
            amb.roteiro().aceitarAvisos(true);
        }
        return t;
    }

    // One visit to a field: the text and title of each box shown after Tab, in the order shown,
    // and whether the focus stayed in the field.
    struct Saida {
        QStringList textos;
        QStringList titulos;
        bool ficou = false;
    };
    // A composite field counts as focused when the focus is on any child of it, such as the line
    // edit inside a combo box. With no focus widget at all the answer is false.
    static bool temFoco(QWidget *campo)
    {
        QWidget *f = QApplication::focusWidget();
        return f && (f == campo || campo->isAncestorOf(f));
    }
    // The field given the focus (from a control that runs no check), its
    // text replaced by what is typed (nothing typed: emptied), then Tab.
    Saida digitarESair(FrmTitulos_alteracao_normal *t, QWidget *campo, const QString &digitado)
    {
        // Moving the focus away and back on every visit makes the field's entry steps run again,
        // even when the previous row left it focused. processEvents lets the focus change land
        // before focar.
        t->OptCobranca->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(focar(campo));
        auto *caixa = qobject_cast<QLineEdit *>(campo);
        auto *combo = qobject_cast<QComboBox *>(campo);
        if (digitado.isEmpty()) {
            // The MaskField branch comes first, so a masked field is emptied through its own
            // setClipText rather than the QLineEdit or combo path.
            if (auto *m = qobject_cast<MaskField *>(campo))
                m->setClipText(QString());
            else if (caixa)
                caixa->clear();
            else if (combo)
                combo->setEditText(QString());
        } else {
            // Selecting the whole text first makes the typed keys replace it instead of adding to
            // it.
            if (caixa)
                caixa->selectAll();
            // Each key goes to whatever holds the focus, which for an editable combo is its line
            // edit. toLatin1 gives 0 for a character outside Latin-1, so only such text can be
            // typed this way.
            for (QChar c : digitado)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
        // The log is emptied after typing, so only the boxes raised by leaving count. The
        // abatement box, which checks as keys arrive, would otherwise add its own.
        amb.roteiro().limpar();
        // Tab is sent to the focus widget, not to campo, so a combo's inner line edit receives it.
        // processEvents then lets the leave handling, and any box it raises, finish.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        Saida s;
        for (const plataforma::Caixa &c : amb.roteiro().mostradas()) {
            s.textos << c.texto;
            s.titulos << c.titulo;
        }
        // This is read after the boxes: a refusal puts the focus back in the field, while an
        // accepted or only-told value lets Tab move it on.
        s.ficou = temFoco(campo);
        return s;
    }

    static QString textoDe(QWidget *campo)
    {
        // Text() of a MaskField is the formatted form, for example "89999-999" for a CEP whose
        // ClipText is "89999999". Any widget of none of these three kinds yields an empty string.
        if (auto *m = qobject_cast<MaskField *>(campo))
            return m->Text();
        if (auto *c = qobject_cast<QLineEdit *>(campo))
            return c->text();
        if (auto *c = qobject_cast<QComboBox *>(campo))
            return c->currentText();
        return QString();
    }

    // One row of a field table: the widget, the keys typed, the single message expected ("" for
    // none) and whether the focus stays. It can also give the text the field must then hold and
    // the box's title.
    struct Caso {
        QWidget *campo;
        const char *digitado;
        const char *mensagem; // "" none
        bool fica;            // the focus stays in the field
        // Null skips the text check, for rows where only the message and the focus matter.
        const char *resultado = nullptr;
        // This is compared only when a box was shown. The invalid CPF and CNPJ rows override it
        // with "Aviso".
        const char *titulo = "Faturix";
    };
    void conferir(FrmTitulos_alteracao_normal *t, const std::vector<Caso> &casos)
    {
        // Rows run in order on the same screen, so each row starts from what the one before left.
        // For example, the issue date accepted as 01/01/2024 is what refuses the due date
        // 31/12/2023 later.
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.campo->objectName().toStdString() + " <- \"" + c.digitado + "\"");
            const Saida s = digitarESair(t, c.campo, QString::fromUtf8(c.digitado));
            const QString esperada = QString::fromUtf8(c.mensagem);
            // One box is expected when a message is given and none otherwise, so a second box
            // raised by the same Tab fails the row.
            EXPECT_EQ(s.textos, esperada.isEmpty() ? QStringList() : QStringList{esperada});
            if (!s.titulos.isEmpty()) {
                EXPECT_EQ(s.titulos.first(), QString::fromUtf8(c.titulo));
            }
            EXPECT_EQ(s.ficou, c.fica);
            if (c.resultado) {
                EXPECT_EQ(textoDe(c.campo), QString::fromUtf8(c.resultado));
            }
        }
    }
};

// The seventeen codes from 1 to 18 other than 17, for titles carrying every one of those
// instructions.
QList<int> todasMenos17()
{
    QList<int> r;
    for (int nn = 1; nn <= 18; ++nn)
        if (nn != 17)
            r << nn;
    return r;
}

// --- the amount boxes of the instructions -----------------------------------------------------

TEST_F(CamposEdicao, ValoresDasInstrucoesPeloValorDoTitulo)
{
    // With a value of 3000,00 the bounds are round numbers: 3000 × 17/3000 = 17,00, 3000 / 5 =
    // 600,00 and 3000 × 0,99 = 2970,00.
    FrmTitulos_alteracao_normal *t = abrirTitulo({.valor = 3000.0}, todasMenos17());
    ASSERT_NE(t, nullptr);
    // The title value shows a thousands point, and so do the bounds quoted in the messages, as "R$
    // 2.970,00".
    ASSERT_EQ(t->txtValorTitulo->text(), QStringLiteral("3.000,00"));
    // A refused row leaves its text for the next row on the same box to replace. Formatting
    // differs by box: 04 shows 1.500,00, while 02 and 14 show 1500,00. A 0 on 05 is accepted as
    // 0,00, where 02 and 04 refuse it. The message texts differ per box in case and trailing
    // space, so each row carries its own.
    conferir(
        t,
        {
            // Daily interest: 17 ÷ 3000 of the title, to the cent.
            {t->instrucoes->txtValor_instr08, "17", "", false, "17,00"},
            {t->instrucoes->txtValor_instr08, "16,99", "", false, "16,99"},
            {t->instrucoes->txtValor_instr08, "17,01", "Valor do Juro não pode ser maior do que R$ 17,00", true, "17,01"},
            {t->instrucoes->txtValor_instr08, "0", "O valor do juro deve ser maior do que zero", true},
            {t->instrucoes->txtValor_instr09, "0", "O valor do juro deve ser maior do que zero", true},
            {t->instrucoes->txtValor_instr09, "", "", false, ""},
            // Fine: a fifth of the title; zero tested after the bound, on the value shown.
            {t->instrucoes->txtValor_instr_14, "600", "", false, "600,00"},
            {t->instrucoes->txtValor_instr_14, "599,99", "", false, "599,99"},
            {t->instrucoes->txtValor_instr_14, "600,01", "Valor da Multa não pode ser maior do que R$ 600,00", true, "600,01"},
            {t->instrucoes->txtValor_instr_14, "0,004", "O valor da multa deve ter no máximo 2 casas decimais", true, "0,004"},
            {t->instrucoes->txtValor_instr_14, "1,,5", "Valor da Multa deve ser numérico ", true},
            // Discounts: 99 % of the title.
            {t->instrucoes->txtValor_instr02, "1500", "", false, "1500,00"},
            {t->instrucoes->txtValor_instr02, "2970", "", false, "2970,00"},
            {t->instrucoes->txtValor_instr02, "2970,01", "Valor do desconto não pode ser maior do que R$ 2.970,00", true},
            {t->instrucoes->txtValor_instr02, "0", "O valor do desconto deve ser maior do que zero", true},
            {t->instrucoes->txtValor_instr02, "0,004", "O valor do desconto deve ter no máximo 2 casas decimais", true, "0,004"},
            {t->instrucoes->txtValor_instr02, "1,,5", "O valor do desconto deve ser numérico", true},
            {t->instrucoes->txtValor_instr04, "1500", "", false, "1.500,00"},
            {t->instrucoes->txtValor_instr04, "", "", false, ""},
            {t->instrucoes->txtValor_instr04, "0", "O Valor do desconto deve ser maior do que zero", true},
            {t->instrucoes->txtValor_instr03, "", "Informe o valor do desconto", true},
            {t->instrucoes->txtValor_instr05, "0", "", false, "0,00"},
            {t->instrucoes->txtValor_instr06, "2970,01", "Valor do desconto não pode ser maior do que R$ 2.970,00", true},
            {t->instrucoes->txtValor_instr07, "", "Informe o valor do desconto", true},
            // The abatement: below the title value; letters reach it.
            {t->instrucoes->txtValor_instr01, "2999,99", "", false, "2999,99"},
            {t->instrucoes->txtValor_instr01, "3000", "O valor do abatimento deve ser menor do que o valor do Título", true,
             "3000,00"},
            {t->instrucoes->txtValor_instr01, "abc", "O valor do abatimento deve ser numérico", true, "abc"},
            {t->instrucoes->txtValor_instr01, "0", "O valor do abatimento deve ser maior do que zero", true},
        });
}

TEST_F(CamposEdicao, OAbatimentoSeChecaEnquantoSeDigitaEOsOutrosSemValorDoTitulo)
{
    // Only 01, 08 and 14 are ticked. The second half shows that, with no title value, 08 and 14
    // require only a positive amount.
    FrmTitulos_alteracao_normal *t = abrirTitulo({.valor = 3000.0}, {1, 8, 14});
    ASSERT_NE(t, nullptr);
    // Thirteen digits without a comma: checked, given its comma, checked twice more.
    ASSERT_TRUE(focar(t->instrucoes->txtValor_instr01));
    amb.roteiro().limpar();
    // The box is already focused, so no entry step runs between keys. The three boxes all arrive
    // while typing, since nothing here leaves the box.
    for (QChar c : QStringLiteral("1234567890123"))
        QTest::keyClick(t->instrucoes->txtValor_instr01, c.toLatin1());
    EXPECT_EQ(t->instrucoes->txtValor_instr01->text(), QStringLiteral("12345678901,23"));
    EXPECT_EQ(textos(), QStringList(3, QStringLiteral("O valor do abatimento deve ser menor do que o valor do Título")));

    // With no title value every positive amount passes, formatted.
    t->OptCobranca->setFocus();
    // The title value is cleared while the focus sits on an option, so its own leave check never
    // runs. The bounds of 08 and 14 then have nothing to compare with.
    t->txtValorTitulo->clear();
    // 08 shows 99.999,00 and 14 shows 99999,00: the two boxes format differently.
    conferir(t, {{t->instrucoes->txtValor_instr08, "99999", "", false, "99.999,00"},
                 {t->instrucoes->txtValor_instr_14, "99999", "", false, "99999,00"}});
}

// Entering the abatement takes its points away before it is held to 14
// characters: a stored amount of ten integer digits keeps them all.
TEST_F(CamposEdicao, OAbatimentoPerdeOsPontosSemPerderDigitosAoEntrar)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({.valor = 3000.0}, {1});
    ASSERT_NE(t, nullptr);
    // The pointed text is set while the box is unfocused, so neither the filter nor a check sees
    // it. Only entering the box rewrites it.
    t->OptCobranca->setFocus();
    t->instrucoes->txtValor_instr01->setText(QStringLiteral("1.234.567.890,12"));
    ASSERT_TRUE(focar(t->instrucoes->txtValor_instr01));
    EXPECT_EQ(t->instrucoes->txtValor_instr01->text(), QStringLiteral("1234567890,12"));
    // Entering selects the whole text, so the next keys replace it.
    EXPECT_EQ(t->instrucoes->txtValor_instr01->selectedText(), QStringLiteral("1234567890,12"));
    EXPECT_EQ(t->instrucoes->txtValor_instr01->maxLength(), 14);
}

TEST_F(CamposEdicao, MarcarAsInstrucoesHabilitaSeusCamposENuncaRecusaOProtesto)
{
    // A payer of kind "O", with instructions 03 and 17 stored.
    FrmTitulos_alteracao_normal *t = abrirTitulo({.tipoSacado = QStringLiteral("O"), .codSacado = QStringLiteral("ABC")},
                                                 {3, 17});
    ASSERT_NE(t, nullptr);
    // Loading the stored kind "O" ticks the "outros" option.
    ASSERT_TRUE(t->pagador->outros->isChecked());
    t->instrucoes->chkInstrucao(3)->setChecked(false);
    // Unticking 03 disables its three labels, its date, its percentage and its value together.
    // controleInstrucao finds each one by object name.
    for (const char *nome : {"lblMsg031", "lblMsg032", "lblMsg033", "MSKDATA_INSTR_03", "txtPerc_Instr03", "txtValor_instr03"})
        EXPECT_FALSE(t->instrucoes->controleInstrucao(QString::fromLatin1(nome))->isEnabled()) << nome;
    t->instrucoes->chkInstrucao(16)->setChecked(true);
    EXPECT_TRUE(t->instrucoes->chkInstrucao(16)->isChecked());
    // Ticking 16 enables its term box even for a payer of kind "O".
    EXPECT_TRUE(t->instrucoes->txtPrazo_instr16->isEnabled());
    // Neither unticking 03 nor ticking 16 shows any box.
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// --- the date, percentage and term boxes of the instructions ----------------------------------

TEST_F(CamposEdicao, DatasPercentuaisEPrazosDasInstrucoes)
{
    // Today is 15/03/2024; the title falls due on 20/04/2024.
    FrmTitulos_alteracao_normal *t = abrirTitulo({}, todasMenos17());
    ASSERT_NE(t, nullptr);
    // Discount date 02 runs from today to the due date inclusive, while 09 and 14 start at the due
    // date. 3104 lacks a year and 31/02 does not exist, so both are refused as invalid. The fine
    // percentage of 12 is rounded to one decimal before the zero test: 0,04 becomes 0,0 and is
    // refused as zero. The protest term must be an integer from 3 to 99.
    conferir(
        t,
        {
            {t->instrucoes->mskData_instr02, "20042024", "", false},
            {t->instrucoes->mskData_instr02, "15032024", "", false},
            {t->instrucoes->mskData_instr02, "21042024",
             "Data do desconto deve ser menor ou igual a data do vencimento (20/04/2024) ", true},
            {t->instrucoes->mskData_instr02, "14032024", "A data de desconto não pode ser menor que a data do dia", true},
            {t->instrucoes->mskData_instr02, "31022024", "Data do desconto inválida", true},
            {t->instrucoes->mskData_instr02, "", "", false},
            {t->instrucoes->MSKDATA_INSTR_03, "", "Informe a data do desconto", true},
            {t->instrucoes->MSKDATA_INSTR_03, "21042024", "Data do desconto deve ser menor ou igual a data do vencimento", true},
            {t->instrucoes->MSKDATA_INSTR_03, "20042024", "", false},
            {t->instrucoes->mskData_instr09, "19042024", "Data do Juro deve ser maior ou igual a data de vencimento (20/04/2024)",
             true},
            {t->instrucoes->mskData_instr09, "20042024", "", false},
            {t->instrucoes->mskdata_instr14, "19042024",
             "Data da multa deve ser maior ou igual a data de vencimento (20/04/2024)", true},
            {t->instrucoes->mskdata_instr14, "3104", "Data da multa inválida", true},
            {t->instrucoes->mskdata_instr14, "", "", false},
            {t->instrucoes->txtPerc_Instr03, "99", "", false, "99,00"},
            {t->instrucoes->txtPerc_Instr03, "99,01", "O percentual do desconto deve ser de até 99%", true, "99,01"},
            {t->instrucoes->txtPerc_Instr03, "", "Informe o percentual de desconto", true},
            {t->instrucoes->txtPerc_instr07, "", "Informe o percentual do desconto", true},
            {t->instrucoes->txtperc_instr_18, "", "Informe a taxa de desconto", true},
            {t->instrucoes->txtperc_instr_18, ",", "A taxa de desconto deve ser numérica", true},
            {t->instrucoes->txtperc_instr_18, "99", "", false, "99,00"},
            {t->instrucoes->txtPerc_instr12, "20", "", false, "20,0"},
            {t->instrucoes->txtPerc_instr12, "20,04", "O percentual da multa deve ter no máximo 1 casa decimal", true, "20,04"},
            {t->instrucoes->txtPerc_instr12, "20,1", "O percentual da multa deve ser de até 20%", true, "20,1"},
            {t->instrucoes->txtPerc_instr12, "0,04", "O percentual da multa deve ser maior do que zero", true, "0,0"},
            {t->instrucoes->txtPerc_instr13, ",", "O percentual da multa deve ser numérico", true},
            {t->instrucoes->txtPerc_instr13, "", "", false, ""},
            {t->instrucoes->txtperc_instr10, "17", "", false, "17,00"},
            {t->instrucoes->txtperc_instr10, "17,01", "O percentual do juro deve ser de até 17%", true},
            {t->instrucoes->txtperc_instr10, "0", "Percentual de Juros deve ser maior do que zero.", true, "0,00"},
            {t->instrucoes->txtperc_instr10, "", "Informe o percentual de juros", true},
            {t->instrucoes->txtPrazo_instr11, "", "Informe o prazo do juro", true},
            {t->instrucoes->txtPrazo_instr11, ",", "O prazo do juro deve ser numérico", true},
            {t->instrucoes->txtPrazo_instr11, "5", "", false},
            {t->instrucoes->txtPrazo_instr12, ",", "O prazo da multa deve ser numérico", true},
            {t->instrucoes->txtPrazo_instr15, "60", "", false},
            {t->instrucoes->txtPrazo_instr15, "61", "O prazo para baixa deve ser até 60 dias", true},
            {t->instrucoes->txtPrazo_instr15, "60,5", "O prazo da baixa deve ser um número inteiro de dias", true},
            {t->instrucoes->txtPrazo_instr16, "3", "", false},
            {t->instrucoes->txtPrazo_instr16, "2", "O prazo de protesto deve ser no mínimo 3 e no máximo 99", true},
            {t->instrucoes->txtPrazo_instr16, "2,9", "O prazo de protesto deve ser um número inteiro de dias", true},
            {t->instrucoes->txtPrazo_instr16, "99", "", false},
            {t->instrucoes->txtPrazo_instr16, "99,9", "O prazo de protesto deve ser um número inteiro de dias", true},
            {t->instrucoes->txtPrazo_instr16, "100", "O prazo de protesto deve ser no mínimo 3 e no máximo 99", true},
        });
    // A refused protest term is selected whole.
    digitarESair(t, t->instrucoes->txtPrazo_instr16, QStringLiteral("100"));
    // After a refused 100 the whole text is left selected, so the next keys typed replace it.
    EXPECT_EQ(t->instrucoes->txtPrazo_instr16->selectedText(), QStringLiteral("100"));

    // With the due date emptied, every discount date of 02 is refused.
    conferir(t, {{t->mskVencimento, "", "", false},
                 {t->instrucoes->mskData_instr02, "15032024", "Data do desconto deve ser menor ou igual a data do vencimento () ",
                  true},
                 {t->instrucoes->mskData_instr09, "15032024", "", false}});
}

TEST_F(CamposEdicao, PercentualDeMultaComUmDigitoAntesDaVirgulaTomaUmDepois)
{
    // Instruction 12 is the fine percentage.
    FrmTitulos_alteracao_normal *t = abrirTitulo({}, {12});
    ASSERT_NE(t, nullptr);
    // redigitar selects all first, so the second call replaces 5,0 instead of adding to it.
    redigitar(t->instrucoes->txtPerc_instr12, QStringLiteral("5,05"));
    // With one integer digit the box takes a single decimal while typing: the last 5 of 5,05 is
    // dropped. With two integer digits, 15,05 keeps both decimals, and the leave check is what
    // refuses a second decimal, as the table above shows for 20,04.
    EXPECT_EQ(t->instrucoes->txtPerc_instr12->text(), QStringLiteral("5,0"));
    redigitar(t->instrucoes->txtPerc_instr12, QStringLiteral("15,05"));
    EXPECT_EQ(t->instrucoes->txtPerc_instr12->text(), QStringLiteral("15,05"));
}

// --- the lists and the aceite ------------------------------------------------------------------------

TEST_F(CamposEdicao, ListasEAceite)
{
    // Carteira 2 is the 8057 carteira chosen again below, and 12 gives a fine percentage to be
    // rewritten.
    FrmTitulos_alteracao_normal *t = abrirTitulo({.carteira = 2}, {12});
    ASSERT_NE(t, nullptr);
    // The lists take no typed key.
    ASSERT_TRUE(focar(t->CmbBloqueto));
    const QString bloqueto = t->CmbBloqueto->currentText();
    // The bloqueto list ignores typed letters: its current text is unchanged.
    QTest::keyClicks(t->CmbBloqueto, QStringLiteral("ab"));
    EXPECT_EQ(t->CmbBloqueto->currentText(), bloqueto);

    // The 2 is set in code, with no check. Choosing the carteira again later rewrites it.
    t->instrucoes->txtPerc_instr12->setText(QStringLiteral("2"));
    conferir(t, {
                    {t->cmbAceite, "x", "Aceite deve ser 'S' ou 'N'", true, "X"},
                    {t->cmbAceite, "s", "", false, "S"},
                    {t->cmbAceite, "", "", false},
                    {t->CmbBloqueto, "", "Informe o Bloqueto", true},
                    {t->cmbCarteira, "", "Informe a carteira", true},
                    {t->cmbDocumento, "", "Informe o documento", true},
                });
    // The emptied aceite raised no box and let the focus go, but it is left with the alert colour
    // and a tool tip.
    EXPECT_EQ(corFundo(t->cmbAceite), corDeColorref(gvCorAlerta));
    EXPECT_EQ(t->cmbAceite->toolTip(), QStringLiteral("Informe o aceite"));

    // A text that is no item of its list.
    for (QComboBox *c : {t->CmbBloqueto, t->cmbCarteira, t->cmbDocumento}) {
        SCOPED_TRACE(c->objectName().toStdString());
        t->OptCobranca->setFocus();
        ASSERT_TRUE(focar(c));
        // XYZ matches no item. Leaving by Tab raises the box titled "Aviso" and keeps the focus in
        // the list.
        c->setEditText(QStringLiteral("XYZ"));
        amb.roteiro().limpar();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe uma opção válida")});
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        EXPECT_TRUE(temFoco(c));
        // Bloqueto and carteira are put back on their current item so they pass from now on. The
        // document list keeps XYZ for the next step.
        if (c != t->cmbDocumento)
            c->setEditText(c->itemText(c->currentIndex()));
    }
    // Left for an option, which runs no check: told all the same, the focus back.
    amb.roteiro().limpar();
    // Moving the focus to an option in code still runs the document list's leave check, which
    // takes the focus back.
    t->OptCobranca->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe uma opção válida")});
    EXPECT_TRUE(temFoco(t->cmbDocumento));

    // The carteira chosen again: remittance code "R" gives the fine three decimals.
    t->cmbCarteira->setCurrentIndex(t->cmbCarteira->findText(QStringLiteral("8057.23 - COBRANÇA REGIONAL")));
    t->cmbDocumento->setCurrentIndex(0);
    // Emptying the carteira is refused. It is then chosen again while still focused, and the Tab
    // that follows runs its leave check on a valid choice.
    const Saida s = digitarESair(t, t->cmbCarteira, QString());
    EXPECT_EQ(s.textos, QStringList{QStringLiteral("Informe a carteira")});
    t->cmbCarteira->setCurrentIndex(t->cmbCarteira->findText(QStringLiteral("8057.23 - COBRANÇA REGIONAL")));
    amb.roteiro().limpar();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->instrucoes->txtPerc_instr12->text(), QStringLiteral("2,000"));
    // The accepted carteira also leaves instruction 08 disabled.
    EXPECT_FALSE(t->instrucoes->chkInstrucao(8)->isEnabled());
}

TEST_F(CamposEdicao, OSacadorPeloDocumento)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({});
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->sacador->inscricao->isEnabled());
    // DM disables the whole drawer group and empties its inscription and name. DSS enables the
    // group and those two fields again.
    t->cmbDocumento->setCurrentIndex(t->cmbDocumento->findText(QStringLiteral("DM - DUPLICATA MERCANTIL")));
    EXPECT_FALSE(t->sacador->isEnabled());
    EXPECT_TRUE(t->sacador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(t->sacador->nome->text().isEmpty());
    t->cmbDocumento->setCurrentIndex(t->cmbDocumento->findText(QStringLiteral("DSS - DUPLICATA DE SERVIÇO COM SACADOR")));
    EXPECT_TRUE(t->sacador->isEnabled());
    EXPECT_TRUE(t->sacador->inscricao->isEnabled());
    EXPECT_TRUE(t->sacador->nome->isEnabled());
}

// --- the title's data ---------------------------------------------------------------------------------

TEST_F(CamposEdicao, DadosDoTitulo)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({});
    ASSERT_NE(t, nullptr);
    conferir(t, {
                    {t->mskdataEmissao, "15032024", "", false},
                    {t->mskdataEmissao, "16032024", "Data de emissão deve ser menor ou igual a data do dia", true},
                    {t->mskdataEmissao, "31022024", "Data de emissão inválida", true},
                    {t->mskdataEmissao, "01012024", "", false},
                    // 60 days overdue: told, the value kept and the focus let go.
                    {t->mskVencimento, "15012024", "A data de vencimento não pode ser mais de 59 dias vencida.", false},
                    {t->mskVencimento, "16012024", "", false},
                    {t->mskVencimento, "31122023", "Data de vencimento deve ser igual ou maior data de emissão", true},
                    {t->mskVencimento, "31022024", "Data de vencimento inválida", true},
                    {t->txtseuNumero, "0000", "Seu número não pode ser somente zeros", true},
                    {t->txtseuNumero, "000A", "", false},
                    {t->txtseuNumero, "//////////", "Seu número não pode ser somente barras '/'", true},
                    {t->txtseuNumero, "///", "", false},
                    {t->txtValorTitulo, "150", "", false, "150,00"},
                    {t->txtValorTitulo, "1,2,3", "A parte decimal deve ter somente 2 dígitos.", true},
                    {t->txtValorTitulo, "0", "O valor do título deve ser maior do que zero para este bloqueto", true, "0,00"},
                    {t->txtValorTitulo, "123456789012,3", "O valor do título deve ter 2 casas depois da vírgula", true},
                    {t->txtValorTitulo, "1234567890123", "", false, "12.345.678.901,23"},
                    {t->txtValorTitulo, "1.2a", "", false, "12,00"},
                });
    // A refused date is not erased: the last invalid due date typed is still in the field.
    EXPECT_EQ(t->mskVencimento->Text(), QStringLiteral("31/02/2024"));

    // Empty: marked, the seu número without a tool tip, and the focus goes on.
    conferir(t, {{t->txtseuNumero, "", "", false}, {t->txtValorTitulo, "", "", false}, {t->mskdataEmissao, "", "", false}});
    // The emptied seu número gets the alert colour but, unlike the value and the issue date, no
    // tool tip.
    EXPECT_EQ(corFundo(t->txtseuNumero), corDeColorref(gvCorAlerta));
    EXPECT_TRUE(t->txtseuNumero->toolTip().isEmpty());
    EXPECT_EQ(t->txtValorTitulo->toolTip(), QStringLiteral("Informe o valor do Título"));
    EXPECT_EQ(t->mskdataEmissao->toolTip(), QStringLiteral("Informe a data de emissão"));
}

// A negative amount pasted or dropped into the value keeps its sign, which
// no key types: leaving the box refuses it, and so does "Salvar", which
// writes nothing. A minus typed is still dropped.
TEST_F(CamposEdicao, ValorNegativoColadoERecusado)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({});
    ASSERT_NE(t, nullptr);
    // Pasted, dropped and saved negatives all show this same text, without the bloqueto ending
    // that the zero case has.
    const QString mensagem = QStringLiteral("O valor do título deve ser maior do que zero");
    const struct {
        const char *nome;
        bool soltar;
        const char *texto;
        const char *chega; // what the box holds once the text is in
        const char *fica;  // and after the refusal's rewriting
    } casos[] = {
        {"colado", false, "-5,00", "-5,00", "-5,00"},
        {"colado com pontos", false, "-1.234,5", "-1234,5", "-1234,50"},
        {"solto", true, "-7", "-7", "-7,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The menu of the paste before took the window's activation.
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        t->OptCobranca->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(focar(t->txtValorTitulo));
        t->txtValorTitulo->clear();
        // Dropping and pasting bypass the typed-key filter, which is why the minus arrives. A
        // pasted amount still loses its points: -1.234,5 arrives as -1234,5.
        if (c.soltar)
            soltarTexto(t->txtValorTitulo, QString::fromLatin1(c.texto));
        else
            ASSERT_TRUE(colarPeloMenu(t->txtValorTitulo, QString::fromLatin1(c.texto)));
        EXPECT_EQ(t->txtValorTitulo->text(), QString::fromLatin1(c.chega));
        // The window is activated again before the box is focused for the Tab.
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        ASSERT_TRUE(focar(t->txtValorTitulo));
        amb.roteiro().limpar();
        QTest::keyClick(t->txtValorTitulo, Qt::Key_Tab);
        EXPECT_EQ(textos(), QStringList{mensagem});
        EXPECT_TRUE(temFoco(t->txtValorTitulo));
        // The refusal rewrites the amount to two decimals but keeps the minus: -1234,5 becomes
        // -1234,50 and -7 becomes -7,00.
        EXPECT_EQ(t->txtValorTitulo->text(), QString::fromLatin1(c.fica));
    }
    const QMap<QString, QStringList> antes = retrato();
    amb.roteiro().limpar();
    // Saving with -7,00 still in the box shows the same message once, changes nothing the snapshot
    // holds, and leaves mbolTituloSalvo false.
    t->cmdSalvar_Click();
    EXPECT_EQ(textos(), QStringList{mensagem});
    EXPECT_EQ(retrato(), antes);
    EXPECT_FALSE(t->mbolTituloSalvo);

    ASSERT_TRUE(focar(t->txtValorTitulo));
    t->txtValorTitulo->clear();
    QTest::keyClicks(t->txtValorTitulo, QStringLiteral("-5,00"));
    // A typed minus is dropped by the key filter, leaving 5,00.
    EXPECT_EQ(t->txtValorTitulo->text(), QStringLiteral("5,00"));
}

TEST_F(CamposEdicao, ValorZeroSemBloquetoEsvaziaOCampo)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({.bloqueto = 2});
    ASSERT_NE(t, nullptr);
    // The bloqueto "S01" takes a title of 0,00.
    conferir(t, {{t->txtValorTitulo, "0", "", false, "0,00"}});
    // With no bloqueto chosen, the zero is refused and the box emptied, and the focus stays on the
    // empty value.
    t->CmbBloqueto->setCurrentIndex(-1);
    conferir(t, {{t->txtValorTitulo, "0", "Para título de valor 0,00 o tipo de bloqueto deve ser informado", true, ""}});
}

// --- the payer and the drawer ------------------------------------------------------------------------------

TEST_F(CamposEdicao, PagadorESacador)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({.carteira = 2});
    ASSERT_NE(t, nullptr);
    // The stored payer is a CPF, so the inscription wants 11 digits. 5299822472 has 10, and the
    // CEP 0131010 has 7.
    ASSERT_TRUE(t->pagador->cpf->isChecked());
    conferir(t, {
                    {t->pagador->inscricao, "5299822472", "CPF deve ter 11 dígitos", true},
                    {t->pagador->inscricao, "11111111111", "CPF Inválido", true, nullptr, "Aviso"},
                    {t->pagador->cep, "0131010", "CEP deve ter 8 dígitos", true},
                    // Carteira 8057: a CEP outside 90000000-99999999 is told, kept, and let go.
                    {t->pagador->cep, "89999999", "CEP deve estar entre 90000000 a 99999999 para a carteira informada", false,
                     "89999-999"},
                    {t->pagador->cep, "90000000", "", false},
                    {t->sacador->inscricao, "00000000000000", "CNPJ Inválido", true, nullptr, "Aviso"},
                    {t->sacador->inscricao, "11222333000181", "", false},
                });
    // Accepting 90000000, inside the 90000000-90999999 range, filled in the city from that range.
    EXPECT_EQ(t->pagador->cidade->text(), QStringLiteral("PORTO ALEGRE"));
    // Empty fields are marked and let go; an empty CEP leaves the city alone.
    conferir(t, {{t->pagador->cep, "", "", false},
                 {t->pagador->endereco, "", "", false},
                 {t->pagador->cidade, "", "", false},
                 {t->sacador->nome, "", "", false},
                 {t->sacador->inscricao, "", "", false}});
    EXPECT_EQ(t->pagador->cep->toolTip(), QStringLiteral("Informe o CEP do pagador"));
    EXPECT_EQ(t->pagador->endereco->toolTip(), QStringLiteral("Informe o endereço do pagador"));
    EXPECT_EQ(t->pagador->cidade->toolTip(), QStringLiteral("Informe a cidade do pagador"));
    EXPECT_EQ(t->sacador->nome->toolTip(), QStringLiteral("Informe o nome do sacador"));
    EXPECT_EQ(t->sacador->inscricao->toolTip(), QStringLiteral("Informe a inscrição do sacador"));

    // A CNPJ payer.
    t->pagador->cnpj->setChecked(true);
    conferir(t, {{t->pagador->inscricao, "1122233300018", "CNPJ deve ter 14 dígitos", true},
                 {t->pagador->inscricao, "00000000000000", "CNPJ Inválido", true, nullptr, "Aviso"}});
}

TEST_F(CamposEdicao, CepPelaPortadoraDaCarteiraEUmaFalhaNaChecagem)
{
    // Carteira 8153: the range holding the CEP must be the bank's own (907).
    FrmTitulos_alteracao_normal *t = abrirTitulo({.carteira = 3});
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->cmbCarteira->currentText().startsWith(QStringLiteral("8153")));
    conferir(t, {{t->pagador->cep, "89999999",
                  "O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a carteira informada.", false,
                  "89999-999"},
                 {t->pagador->cep, "90000000", "", false}});
    // The UF list, once open, refuses to be left empty.
    t->pagador->uf->setEnabled(true);
    // Index -1 leaves no UF chosen, which the leave check refuses.
    t->pagador->uf->setCurrentIndex(-1);
    conferir(t, {{t->pagador->uf, "", "Informe o estado (UF) do pagador", true}});
    // An item is chosen again so that the UF no longer holds the focus in the later CEP step.
    t->pagador->uf->setCurrentIndex(0);

    // The CEP table gone: the check cannot end, says so naming the field,
    // and the CEP is not accepted.
    gCnnBanco.executar(QStringLiteral("DROP TABLE TBCEP_PORTADORA"));
    // The look-up's own failure box, then the check's.
    amb.roteiro().responder(plataforma::Resposta::Ok).responder(plataforma::Resposta::Ok);
    // The two queued Ok answers are taken one per box. The same 90000001 would pass while the CEP
    // table exists.
    const Saida s = digitarESair(t, t->pagador->cep, QStringLiteral("90000001"));
    ASSERT_FALSE(s.textos.isEmpty());
    // Only the last box is tested, by how its text begins. The look-up's own box text is left
    // unchecked.
    EXPECT_TRUE(s.textos.last().startsWith(QStringLiteral("Erro ao verificar o campo CEP do Pagador.")))
        << s.textos.join(u'|').toStdString();
    EXPECT_TRUE(s.ficou);
    // The last box carries the critical icon.
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
}

TEST_F(CamposEdicao, EmissaoAceitaRefazOVencimentoAVistaEOValorPerdeOsPontosAoEntrar)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo(
        {.valor = 1234.56, .tipoVencimento = QStringLiteral("1"), .vencimento = QStringLiteral("10/04/2024")});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->mskVencimento_AVISTA->Text(), QStringLiteral("10/04/2024"));
    // Today plus 15 days, over the date the title had.
    conferir(t, {{t->mskdataEmissao, "14032024", "", false}});
    // The date is 15/03/2024 + 15 = 30/03/2024. Counted from the 14/03 issue date it would have
    // been 29/03.
    EXPECT_EQ(t->mskVencimento_AVISTA->Text(), QStringLiteral("30/03/2024"));

    ASSERT_EQ(t->txtValorTitulo->text(), QStringLiteral("1.234,56"));
    t->OptCobranca->setFocus();
    ASSERT_TRUE(focar(t->txtValorTitulo));
    // Entering drops the thousands point and selects all. Leaving with no change restores 1.234,56
    // and shows no box.
    EXPECT_EQ(t->txtValorTitulo->text(), QStringLiteral("1234,56"));
    EXPECT_EQ(t->txtValorTitulo->selectedText(), QStringLiteral("1234,56"));
    amb.roteiro().limpar();
    QTest::keyClick(t->txtValorTitulo, Qt::Key_Tab);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(t->txtValorTitulo->text(), QStringLiteral("1.234,56"));
}

// A title due at sight or on presentation: the instruction dates are held
// to the due date of its hidden field, and an accepted issue date puts today
// plus 15 days into that field alone.
class VencimentoEscondido : public CamposEdicao {
protected:
    // Takes a pointer to the member holding the title's own hidden due-date field, so one body
    // serves both due types. At the end, the other hidden field and mskVencimento must both be
    // empty.
    void conferirTipo(const char *tipo, MaskField *FrmTitulos_alteracao_normal::*campo)
    {
        FrmTitulos_alteracao_normal *t = abrirTitulo(
            {.tipoVencimento = QString::fromLatin1(tipo), .vencimento = QStringLiteral("10/04/2024")}, {2, 9});
        ASSERT_NE(t, nullptr);
        MaskField *proprio = t->*campo;
        // Whichever of the two hidden fields is not the title's own.
        MaskField *outro = proprio == t->mskVencimento_AVISTA ? t->mskVencimento_APRESENTACAO : t->mskVencimento_AVISTA;
        ASSERT_EQ(proprio->Text(), QStringLiteral("10/04/2024"));
        // The hidden date 10/04/2024 bounds both instructions: 02 at most that date, 09 at least.
        // An accepted issue date of 14/03/2024 then gives 30/03/2024.
        conferir(t, {
                        {t->instrucoes->mskData_instr02, "11042024",
                         "Data do desconto deve ser menor ou igual a data do vencimento (10/04/2024) ", true},
                        {t->instrucoes->mskData_instr02, "10042024", "", false},
                        {t->instrucoes->mskData_instr09, "09042024",
                         "Data do Juro deve ser maior ou igual a data de vencimento (10/04/2024)", true},
                        {t->instrucoes->mskData_instr09, "10042024", "", false},
                        {t->mskdataEmissao, "14032024", "", false},
                    });
        EXPECT_EQ(proprio->Text(), QStringLiteral("30/03/2024"));
        EXPECT_TRUE(outro->ClipText().isEmpty());
        EXPECT_TRUE(t->mskVencimento->ClipText().isEmpty());
    }
};

// Due type "1" stores its date in the at-sight field.
TEST_F(VencimentoEscondido, AVista) { conferirTipo("1", &FrmTitulos_alteracao_normal::mskVencimento_AVISTA); }

// Due type "9" stores its date in the on-presentation field.
TEST_F(VencimentoEscondido, Apresentacao) { conferirTipo("9", &FrmTitulos_alteracao_normal::mskVencimento_APRESENTACAO); }

TEST_F(CamposEdicao, FiltrosDeTeclaDigitadosEColados)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({}, {1, 2, 12});
    ASSERT_NE(t, nullptr);
    // The value keeps only digits and the comma. Seu número upper-cases and keeps letters, digits,
    // "-", "/" and spaces. Discount 02 loses points, letters and the minus. Abatement 01 keeps
    // everything. City drops digits, and the drawer's name drops "!".
    const struct {
        QLineEdit *campo;
        const char *digitado;
        const char *fica;
    } casos[] = {
        {t->txtValorTitulo, "1.2-3 a,4", "123,4"},         {t->txtseuNumero, "ab-/ x'1", "AB-/ X1"},
        {t->txtIdentificacao, "pedido #7", "PEDIDO 7"},    {t->instrucoes->txtValor_instr02, "1.5,a-", "15,"},
        {t->instrucoes->txtValor_instr01, "1.5a", "1.5a"}, {t->pagador->endereco, "r. a-b, 1/2 #3", "R. A-B, 1/2 3"},
        {t->pagador->cidade, "recife 2", "RECIFE "},       {t->sacador->nome, "ab c!", "AB C"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        t->OptCobranca->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(focar(c.campo));
        c.campo->selectAll();
        // keyClicks sends each character as its own key, so the filter sees them one at a time.
        QTest::keyClicks(c.campo, QString::fromLatin1(c.digitado));
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.fica));
    }
    // The aceite is upper-cased.
    t->OptCobranca->setFocus();
    ASSERT_TRUE(focar(t->cmbAceite));
    // The combo's line edit is selected so that "s" replaces the current aceite, and the filter
    // upper-cases it.
    t->cmbAceite->lineEdit()->selectAll();
    QTest::keyClick(t->cmbAceite, 's');
    EXPECT_EQ(t->cmbAceite->currentText(), QStringLiteral("S"));
    // Pasted text goes through the same filter.
    const struct {
        QLineEdit *campo;
        const char *colado;
        const char *fica;
    } colados[] = {
        {t->pagador->cidade, "porto 9", "PORTO "},
        {t->instrucoes->txtValor_instr02, "1.000,5x", "1000,5"},
        {t->txtseuNumero, "nf#1", "NF1"},
    };
    for (const auto &c : colados) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        // The menu of the paste before took the window's activation.
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        t->OptCobranca->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(focar(c.campo));
        c.campo->clear();
        // Pasting through the context menu runs the same filter: "1.000,5x" into 02 loses the
        // point and the x, and "nf#1" becomes NF1.
        ASSERT_TRUE(colarPeloMenu(c.campo, QString::fromLatin1(c.colado)));
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.fica));
    }
}

// The payer's type chosen by the user: the new mask with nothing typed, the
// payer's name, address, CEP, city and UF emptied, the focus on the
// inscription; "Outros" also takes the protest away (its frame hidden, its
// tick and its days cleared), and a later type does not bring it back.
TEST_F(CamposEdicao, TipoDoPagadorEsvaziaOPagadorEOutrosTiraOProtesto)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({}, {16});
    ASSERT_NE(t, nullptr);
    // Protest 16 is ticked with 5 days while the payer is a CPF, and its frame is shown.
    t->instrucoes->txtPrazo_instr16->setText(QStringLiteral("5"));
    ASSERT_TRUE(t->pagador->cpf->isChecked());
    ASSERT_TRUE(t->instrucoes->Fra_instrucao(16)->isVisibleTo(t));
    ASSERT_EQ(t->pagador->endereco->text(), QStringLiteral("RUA A, 10"));

    clicar(t->pagador->cnpj);
    EXPECT_EQ(t->pagador->inscricao->Mask(), QStringLiteral("########/####-##"));
    EXPECT_TRUE(t->pagador->inscricao->ClipText().isEmpty());
    for (QLineEdit *c : {t->pagador->nome, t->pagador->endereco, t->pagador->cidade})
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
    EXPECT_TRUE(t->pagador->cep->ClipText().isEmpty());
    EXPECT_EQ(t->pagador->uf->currentIndex(), -1);
    EXPECT_EQ(QApplication::focusWidget(), t->pagador->inscricao);
    // After CNPJ the protest stays ticked; only "Outros" removes it.
    EXPECT_TRUE(t->instrucoes->chkInstrucao(16)->isChecked());

    clicar(t->pagador->outros);
    EXPECT_TRUE(t->pagador->inscricao->Mask().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), t->pagador->inscricao);
    EXPECT_FALSE(t->instrucoes->Fra_instrucao(16)->isVisibleTo(t));
    EXPECT_FALSE(t->instrucoes->chkInstrucao(16)->isChecked());
    EXPECT_TRUE(t->instrucoes->txtPrazo_instr16->text().isEmpty());
    // Fourteen characters at most, upper-cased.
    QTest::keyClicks(t->pagador->inscricao, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(t->pagador->inscricao->ClipText(), QStringLiteral("ABCDEFGHIJKLMN"));

    clicar(t->pagador->cpf);
    // Back on CPF, the protest frame stays hidden, and none of the switches showed a box.
    EXPECT_FALSE(t->instrucoes->Fra_instrucao(16)->isVisibleTo(t));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// "Beneficiário" shows "Salvar e Imprimir", "Desconto" chooses "Banco",
// which hides it; "Cobrança" again after "Desconto": "Beneficiário",
// "Outros" and "Parcelada" open again, none of them chosen.
TEST_F(CamposEdicao, CobrancaDepoisDeDescontoReabreAsOpcoes)
{
    FrmTitulos_alteracao_normal *t = abrirTitulo({});
    ASSERT_NE(t, nullptr);
    // The printing party: "Salvar e Imprimir" for the beneficiary only.
    ASSERT_FALSE(t->CmdSalvarImprimir->isVisibleTo(t));
    // The printing option sets gsRespImpressao: C for the beneficiary, then B once Desconto forces
    // the bank.
    clicar(t->OptImprimeCliente);
    EXPECT_EQ(gsRespImpressao, QStringLiteral("C"));
    EXPECT_TRUE(t->CmdSalvarImprimir->isVisibleTo(t));
    clicar(t->optDesconto);
    EXPECT_EQ(gsRespImpressao, QStringLiteral("B"));
    EXPECT_FALSE(t->CmdSalvarImprimir->isVisibleTo(t));
    ASSERT_FALSE(t->pagador->outros->isEnabled());
    ASSERT_FALSE(t->OptCobParcelada->isEnabled());
    // gsTipoCobranca becomes C. The reopened options are left unticked, while the bank printing
    // and OptCobUn stay ticked.
    clicar(t->OptCobranca);
    EXPECT_EQ(gsTipoCobranca, QStringLiteral("C"));
    for (QRadioButton *o : {t->OptImprimeCliente, t->pagador->outros, t->OptCobParcelada}) {
        SCOPED_TRACE(o->objectName().toStdString());
        EXPECT_TRUE(o->isEnabled());
        EXPECT_FALSE(o->isChecked());
    }
    EXPECT_TRUE(t->optImprimeBanco->isChecked());
    EXPECT_TRUE(t->OptCobUn->isChecked());
}

// --- loading --------------------------------------------------------------------------------------------------

TEST_F(CamposEdicao, UmTituloCarregadoNaoLevantaMensagemDeCampo)
{
    // Every stored value here would be refused or told if typed.
    inserirTitulo({.carteira = 2,
                   .seu = QStringLiteral("0000"),
                   .valor = 0.0,
                   .vencimento = QStringLiteral("01/01/2024"),
                   .codSacado = QStringLiteral("11111111111"),
                   .completo = false});
    // Each update holds something a typed check refuses or tells. The CEP 89999999 lies outside
    // the range carteira 8057 demands, and the aceite X is neither S nor N. The issue date
    // 16/03/2024 is after today, and the drawer's 00000000000000 is refused as a CNPJ in the table
    // above.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cep_sacado = '89999999', Ind_Aceite = 'X',"
                                      " Data_Emissao = '16/03/2024', Cod_Sacador = '00000000000000'"));
    // Stored values each box refuses when typed. Among them: an abatement far above a zero title,
    // a zero discount dated in 2000, and 150 % discounts. Also a fine term of x with 25 %, a
    // 61-day write-off, a 2-day protest and an empty interest term.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES"
                                      " (1, 1, '0', NULL, NULL, 99999999999.99), (1, 2, '01/01/2000', NULL, NULL, 0),"
                                      " (1, 3, '', NULL, 150, NULL), (1, 12, NULL, 'x', 25, NULL),"
                                      " (1, 15, NULL, '61', NULL, NULL), (1, 16, NULL, '2', NULL, NULL),"
                                      " (1, 18, NULL, NULL, 150, NULL), (1, 11, NULL, '', NULL, NULL)"));
    registrarTudo();
    // The title list offers to clean up the long overdue titles: No.
    amb.roteiro().responder(plataforma::Resposta::Nao);
    abrirPrincipal();
    // Only the clean-up question was shown while opening. The log is emptied so the check below
    // counts only what loading the edit screen shows.
    ASSERT_EQ(textos().size(), 1);
    amb.roteiro().limpar();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    // Pending events run first, so a box queued by loading would still be counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->txtseuNumero->text(), QStringLiteral("0000"));
    // The stored 99999999999.99 is shown with thousands points, not refused.
    EXPECT_EQ(t->instrucoes->txtValor_instr01->text(), QStringLiteral("99.999.999.999,99"));
    EXPECT_EQ(t->pagador->cep->ClipText(), QStringLiteral("89999999"));
    // Protest 16 is loaded ticked even with its stored term of 2 days.
    EXPECT_TRUE(t->instrucoes->chkInstrucao(16)->isChecked());
}

} // namespace
} // namespace fx::teste::edicao
