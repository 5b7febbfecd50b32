// Payer inclusion: the save with its checks in order, the checks while
// typing, and the refresh of the open payer list.

#include "tests/registers/sacado_apoio.h"

#include "core/widgets/campos.h"
#include "maskfield/maskfield.h"
#include "registers/sacado_inclusao.h"
#include "registers/sacado_relaciona.h"
#include "shell/modal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::teste {
namespace {

using plataforma::Icone;
using registers::FrmSacado_inclusao;

// Each test gets the inclusion dialog from the registry in tela, over a table that holds only the
// payers the test itself adds.
class InclusaoSacado : public AmbienteSacado {
protected:
    void SetUp() override
    {
        AmbienteSacado::SetUp();
        amb.roteiro().aceitarAvisos(true);
        tela = registro->obter<FrmSacado_inclusao>(QStringLiteral("FrmSacado_inclusao"));
        ASSERT_NE(tela, nullptr);
    }

    // The fields as the user leaves them before "Salvar".
    struct Campos {
        // The default fields pass every check on save, so a case can change one field to make
        // exactly one check fail.
        QString tipo = QStringLiteral("J");
        QString inscricao = CnpjValido;
        QString nome = QStringLiteral("MERCADO CENTRAL");
        QString endereco = QStringLiteral("AV PAULISTA, 1000");
        QString cep = QStringLiteral("01310100");
        QString cidade; // typed only when the CEP is not served
    };

    void preencher(const Campos &c)
    {
        // Only "F" switches the type. Any other value keeps the dialog's initial type, which the
        // default cases save as J.
        if (c.tipo == u"F")
            tela->OptCPF->setChecked(true);
        // setClipText fills the masked fields directly, without key events.
        tela->mskInscricao->setClipText(c.inscricao);
        tela->txtNome->setText(c.nome);
        tela->txtEndereco->setText(c.endereco);
        // The CEP is set after the address. When the CEP is served, setting it fills the city and
        // UF from the CEP table, as the first test checks.
        tela->mskCEP->setClipText(c.cep);
        // The city is set only when one is given, so an empty value does not wipe the city that
        // the CEP look-up filled.
        if (!c.cidade.isEmpty())
            tela->txtCidade->setText(c.cidade);
    }

    void salvar() { QTest::mouseClick(tela->cmdSalvar, Qt::LeftButton); }

    // Reassigned by the tests that unload the dialog and take a new one, since the old pointer
    // would then dangle.
    FrmSacado_inclusao *tela = nullptr;
};

TEST_F(InclusaoSacado, SalvaOPagadorComCidadeEUfDaTabelaDeCep)
{
    tela->show();
    preencher({});
    // The city and UF are filled from the CEP table as soon as the CEP is set, before any save.
    EXPECT_EQ(tela->txtCidade->text(), QStringLiteral("SAO PAULO"));
    EXPECT_EQ(tela->cmbUF->currentText(), QStringLiteral("SP"));
    salvar();

    ASSERT_EQ(textos(), QStringList{QStringLiteral("Pagador/Sacador cadastrado com sucesso.")});
    // The success box has the title "Aviso" and the information icon.
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT * FROM TBSACADO"));
    ASSERT_EQ(rs.quantidade(), 1);
    EXPECT_EQ(rs.texto("Cod_inscricao_sacado"), CnpjValido);
    EXPECT_EQ(rs.texto("Tipo_inscricao_sacado"), QStringLiteral("J"));
    EXPECT_EQ(rs.texto("Nome_sacado"), QStringLiteral("MERCADO CENTRAL"));
    EXPECT_EQ(rs.texto("Endereco_sacado"), QStringLiteral("AV PAULISTA, 1000"));
    EXPECT_EQ(rs.texto("Cidade_sacado"), QStringLiteral("SAO PAULO"));
    EXPECT_EQ(rs.texto("CEP_sacado"), QStringLiteral("01310100"));
    EXPECT_EQ(rs.texto("UF_sacado"), QStringLiteral("SP"));
    // Compared with a fixed text, so the check depends on the time the test environment supplies.
    EXPECT_EQ(rs.texto("Ult_atualizacao"), QStringLiteral("15/03/2024 10:00:00"));
    // With no group chosen, the group is stored as 0.
    EXPECT_EQ(rs.inteiro("cod_grupo_sacado"), 0);
    EXPECT_FALSE(registro->carregada(QStringLiteral("FrmSacado_inclusao"))); // closed after the save
}

TEST_F(InclusaoSacado, CepNaoAtendidoAbreUfECidadeESalvaSemUf)
{
    tela->show();
    // Aggregate order is tipo, inscricao, nome, endereco, cep, cidade. This CEP is not served, so
    // the city is typed.
    preencher({QStringLiteral("F"), CpfValido, QStringLiteral("JOSE DA SILVA"), QStringLiteral("RUA B"),
               QStringLiteral("69900000"), QStringLiteral("RIO BRANCO")});
    // A CEP that is not served leaves the city and UF open for the user.
    EXPECT_TRUE(tela->txtCidade->isEnabled());
    EXPECT_TRUE(tela->cmbUF->isEnabled());
    amb.roteiro().limpar();
    salvar();
    // The save's own look-up tells once more that the place is not served.
    ASSERT_EQ(textos().size(), 2);
    EXPECT_TRUE(textos().at(0).startsWith(QStringLiteral("Praça não atendida")));
    EXPECT_EQ(textos().at(1), QStringLiteral("Pagador/Sacador cadastrado com sucesso."));
    Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT * FROM TBSACADO"));
    ASSERT_EQ(rs.quantidade(), 1);
    EXPECT_EQ(rs.texto("Tipo_inscricao_sacado"), QStringLiteral("F"));
    EXPECT_EQ(rs.texto("Cidade_sacado"), QStringLiteral("RIO BRANCO"));
    // No UF was chosen, so the row keeps it empty.
    EXPECT_EQ(rs.texto("UF_sacado"), QString());
}

// Each case leaves one thing wrong; the save stops at the first failing
// check, shows its message and writes nothing.
TEST_F(InclusaoSacado, SalvarRecusaNaOrdemDasVerificacoes)
{
    // A stored CNPJ that lost its leading zeros is the same payer as the
    // same CNPJ typed in full.
    inserirSacado({QStringLiteral("191"), QStringLiteral("J"), QStringLiteral("JA EXISTE")});
    struct Caso {
        const char *nome;
        Campos campos;
        QStringList mensagens;
        const char *foco;
    };
    const QString cepOito = QStringLiteral("O CEP deve ter 8 dígitos");
    // Each case below starts from the defaults and spoils one field.
    Campos semInscricao;
    semInscricao.inscricao.clear();
    Campos cnpjZeros;
    cnpjZeros.inscricao = QStringLiteral("00000000000000");
    Campos cnpjErrado;
    cnpjErrado.inscricao = QStringLiteral("11222333000182");
    Campos cpfRepetido;
    cpfRepetido.tipo = QStringLiteral("F");
    cpfRepetido.inscricao = QStringLiteral("11111111111");
    Campos duplicado;
    // Stored as "191", the payer is found for these 14 digits, so the save reports that it is
    // already registered.
    duplicado.inscricao = QStringLiteral("00000000000191");
    Campos semNome;
    // A name made only of blanks is refused as missing.
    semNome.nome = QStringLiteral("   ");
    Campos semEndereco;
    semEndereco.endereco.clear();
    Campos semCep;
    semCep.cep.clear();
    Campos cepCurto;
    cepCurto.cep = QStringLiteral("0131010");
    // The last member names the widget that must hold the focus after the box.
    const QList<Caso> casos{
        {"sem inscrição", semInscricao, {QStringLiteral("Informe o Código da inscrição do Pagador/Sacador")}, "mskInscricao"},
        {"CNPJ de zeros", cnpjZeros, {QStringLiteral("CNPJ Inválido")}, "mskInscricao"},
        {"CNPJ com dígito errado", cnpjErrado, {QStringLiteral("CNPJ Inválido")}, "mskInscricao"},
        {"CPF de um dígito repetido", cpfRepetido, {QStringLiteral("CPF Inválido")}, "mskInscricao"},
        {"já cadastrado", duplicado, {QStringLiteral("Código do Pagador/Sacador já cadastrado.")}, "mskInscricao"},
        {"sem nome", semNome, {QStringLiteral("Informe o nome do Pagador/Sacador")}, "txtNome"},
        {"sem endereço", semEndereco, {QStringLiteral("Informe o endereço do Pagador/Sacador")}, "txtEndereco"},
        {"sem CEP", semCep, {QStringLiteral("Informe o CEP do Pagador/Sacador")}, "mskCEP"},
        {"CEP de 7 dígitos", cepCurto, {cepOito}, "mskCEP"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new dialog is taken for each case, because the previous one is unloaded at the end of
        // the loop.
        auto *t = registro->obter<FrmSacado_inclusao>(QStringLiteral("FrmSacado_inclusao"));
        ASSERT_NE(t, nullptr);
        tela = t;
        ASSERT_TRUE(ativar(*tela));
        preencher(c.campos);
        amb.roteiro().limpar();
        // Called directly, so only the checks are exercised here, not the click.
        tela->cmdSalvar_Click();
        EXPECT_EQ(textos(), c.mensagens);
        // The CEP look-up shows its own box, with the application's title.
        EXPECT_EQ(amb.roteiro().ultima().titulo,
                  c.mensagens.first() == cepOito ? QStringLiteral("Faturix") : QStringLiteral("Aviso"));
        // The focus must be on the field of the failing check, compared by object name. No focus
        // at all compares as an empty name.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.foco));
        // Only the pre-inserted payer remains, because a refused save writes nothing.
        EXPECT_EQ(contarSacados(), 1);
        EXPECT_TRUE(tela->isVisible()); // the dialog stays open with the typed data
        registro->descarregar(QStringLiteral("FrmSacado_inclusao"));
    }
}

TEST_F(InclusaoSacado, CidadeVaziaDeCepNaoAtendidoERecusada)
{
    tela->show();
    Campos c;
    // A CEP that is not served, with the default empty city.
    c.cep = QStringLiteral("69900000");
    preencher(c);
    amb.roteiro().limpar();
    tela->cmdSalvar_Click();
    // The first box is the look-up's notice that the place is not served; the second refuses the
    // empty city.
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().at(1), QStringLiteral("Informe a cidade do Pagador/Sacador"));
    EXPECT_EQ(contarSacados(), 0);
}

TEST_F(InclusaoSacado, DigitarInscricaoAvancaEVerificaAoSair)
{
    ASSERT_TRUE(ativar(*tela));
    ASSERT_TRUE(focar(tela->mskInscricao));
    // Blanks and punctuation are dropped; the last digit moves on to the name,
    // and leaving runs the check, which keeps the focus on an invalid CNPJ.
    QTest::keyClicks(tela->mskInscricao, QStringLiteral("11 222.333000182"));
    // The blank and the dot are dropped, so "11 222.333000182" becomes "11222333000182".
    EXPECT_EQ(tela->mskInscricao->ClipText(), QStringLiteral("11222333000182"));
    // That number fails the check, so the box appears and the focus comes back to the inscription.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("CNPJ Inválido")});
    EXPECT_EQ(QApplication::focusWidget(), tela->mskInscricao);

    // Corrected, it goes on to the name.
    amb.roteiro().limpar();
    // Emptied before retyping, so the new digits do not join the refused ones.
    tela->mskInscricao->setClipText(QString());
    QTest::keyClicks(tela->mskInscricao, CnpjValido);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), tela->txtNome);

    // Lower case becomes upper case in the name; an accented letter is dropped.
    QTest::keyClicks(tela->txtNome, QStringLiteral("ana-maria"));
    // The hyphen is dropped and the letters are upper-cased.
    EXPECT_EQ(tela->txtNome->text(), QStringLiteral("ANAMARIA"));
}

TEST_F(InclusaoSacado, DigitadoLogoAoAbrirCaiNaInscricaoEChegaAoBanco)
{
    // Shown as its callers show it, the dialog takes what the user types at
    // once into the inscription; each field moves on as the user expects and
    // the payer is saved as typed.
    registro->descarregar(QStringLiteral("FrmSacado_inclusao"));
    // Cleared because the unloaded dialog is gone. This test sees the dialog only through the
    // hook.
    tela = nullptr;
    QString focoInicial;
    // The hook receives the dialog when mostrarModal would show it, so all of the typing runs
    // inside the modal call.
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        EXPECT_TRUE(ativar(*janela));
        // Taken before any key, so it records where the dialog itself puts the focus on opening.
        focoInicial = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        const auto digitarNoFoco = [](const QString &texto) { teclar(QApplication::focusWidget(), texto); };
        digitarNoFoco(CnpjValido); // the last digit moves on to the name
        digitarNoFoco(QStringLiteral("MERCADO CENTRAL"));
        // The name does not move on by itself, so Tab takes the focus to the address; the second
        // Tab takes it from the address to the CEP.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        digitarNoFoco(QStringLiteral("AV PAULISTA, 1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        digitarNoFoco(QStringLiteral("01310100")); // a served CEP moves on to "Salvar"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // If the save already closed the dialog nothing more is needed; otherwise it is closed so
        // that mostrarModal returns.
        if (janela->isVisible())
            janela->close();
        return 0;
    });
    registro->mostrarModal(QStringLiteral("FrmSacado_inclusao"));

    EXPECT_EQ(focoInicial, QStringLiteral("mskInscricao"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Pagador/Sacador cadastrado com sucesso.")});
    Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT * FROM TBSACADO"));
    ASSERT_EQ(rs.quantidade(), 1);
    EXPECT_EQ(rs.texto("Cod_inscricao_sacado"), CnpjValido);
    EXPECT_EQ(rs.texto("Tipo_inscricao_sacado"), QStringLiteral("J"));
    EXPECT_EQ(rs.texto("Nome_sacado"), QStringLiteral("MERCADO CENTRAL"));
    EXPECT_EQ(rs.texto("Endereco_sacado"), QStringLiteral("AV PAULISTA, 1000"));
    EXPECT_EQ(rs.texto("CEP_sacado"), QStringLiteral("01310100"));
    // The city comes from the CEP table and was never typed.
    EXPECT_EQ(rs.texto("Cidade_sacado"), QStringLiteral("SAO PAULO"));
}

TEST_F(InclusaoSacado, CtrlANaInscricaoSelecionaParaRedigitar)
{
    // The inscription drops every key but letters and digits; Ctrl+A still
    // selects its text, so a wrong number is typed over in one go.
    ASSERT_TRUE(ativar(*tela));
    ASSERT_TRUE(focar(tela->mskInscricao));
    QTest::keyClicks(tela->mskInscricao, QStringLiteral("1144477"));
    // Ctrl+A selects the seven digits, so the next ones replace them instead of being added to
    // them.
    QTest::keyClick(tela->mskInscricao, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tela->mskInscricao, CnpjValido);
    EXPECT_EQ(tela->mskInscricao->ClipText(), CnpjValido);
    // No box appears: the retyped number is valid and not registered.
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), tela->txtNome);
}

TEST_F(InclusaoSacado, EnterNoNomeSalva)
{
    ASSERT_TRUE(ativar(*tela));
    preencher({});
    ASSERT_TRUE(focar(tela->txtNome));
    QTest::keyClick(tela->txtNome, Qt::Key_Return); // "Salvar" is the default button
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Pagador/Sacador cadastrado com sucesso.")});
    EXPECT_EQ(contarSacados(), 1);
}

TEST_F(InclusaoSacado, InscricaoJaCadastradaRecusadaAoSairDoCampo)
{
    // The CPF stored first makes the typed one a duplicate.
    inserirSacado({CpfValido, QStringLiteral("F"), QStringLiteral("JA EXISTE")});
    ASSERT_TRUE(ativar(*tela));
    // Choosing CPF sets 11 required digits and puts the focus in the inscription.
    QTest::mouseClick(tela->OptCPF, Qt::LeftButton);
    EXPECT_EQ(tela->digitosNecessarios(), 11);
    EXPECT_EQ(QApplication::focusWidget(), tela->mskInscricao);
    QTest::keyClicks(tela->mskInscricao, CpfValido);
    // The 11th digit moves on. The leaving check finds the stored payer, shows the box and keeps
    // the focus.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Código do Pagador/Sacador já cadastrado.")});
    EXPECT_EQ(QApplication::focusWidget(), tela->mskInscricao);
}

TEST_F(InclusaoSacado, InscricaoVaziaSoMarcaOCampo)
{
    ASSERT_TRUE(ativar(*tela));
    ASSERT_TRUE(focar(tela->mskInscricao));
    // Tab is pressed on an empty inscription. No box appears, only a tooltip with the
    // missing-field text, and the focus leaves.
    QTest::keyClick(tela->mskInscricao, Qt::Key_Tab);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(tela->mskInscricao->toolTip(), QStringLiteral("Informe o Código da inscrição do Pagador/Sacador"));
    EXPECT_NE(QApplication::focusWidget(), tela->mskInscricao);
}

TEST_F(InclusaoSacado, TrocaDeTipoMantemOsDigitos)
{
    // Shown, so that isVisible reflects each widget's own visibility.
    tela->show();
    // The seven digits are kept when the type changes to CPF.
    tela->mskInscricao->setClipText(QStringLiteral("1234567"));
    tela->OptCPF->setChecked(true);
    EXPECT_EQ(tela->mskInscricao->Mask(), QStringLiteral("#########-##"));
    EXPECT_EQ(tela->mskInscricao->ClipText(), QStringLiteral("1234567"));
    EXPECT_FALSE(tela->OptOutros->isVisible());
}

TEST_F(InclusaoSacado, ListaAbertaMostraESelecionaONovoPagador)
{
    // A payer is stored first, so the open list has one row before the save.
    inserirSacado({CpfValido, QStringLiteral("F"), QStringLiteral("ZULEICA")});
    // The list is opened before the save, so the save itself has to refresh it.
    auto *lista = registro->obter<registers::FrmSacado_relaciona>(QStringLiteral("FrmSacado_relaciona"));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 1);
    tela->show();
    preencher({});
    tela->cmdSalvar_Click();
    // The save refreshes the list to two rows and selects the new payer.
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 2);
    const int sel = lista->lvwRelaciona->linhaSelecionada();
    ASSERT_GE(sel, 0);
    EXPECT_EQ(lista->lvwRelaciona->texto(sel), QStringLiteral("MERCADO CENTRAL"));
    // The expected subitem is the formatted inscription with its dots removed, giving
    // "11222333/0001-81".
    EXPECT_EQ(lista->lvwRelaciona->subItem(sel, 2), QStringLiteral("11.222.333/0001-81").remove(u'.'));
}

} // namespace
} // namespace fx::teste
