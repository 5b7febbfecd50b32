// The payer list: search by a part of the name, the columns, the pop-up
// rules, activation on an empty register and the printed list.

#include "tests/registers/sacado_apoio.h"

#include "registers/sacado_relaciona.h"
#include "shell/lista.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <memory>

namespace fx::teste {
namespace {

using registers::FrmSacado_relaciona;

// The main window's side: the payer pop-up and its items, the modal screens
// asked for.
struct PrincipalFalsa {
    std::unique_ptr<QMenu> menu = std::make_unique<QMenu>();
    QStringList modais;

    // The pop-up carries the five payer items. Each action is named after its own text, so
    // acaoDoMenu can find it by name.
    PrincipalFalsa()
    {
        menu->setObjectName(QStringLiteral("Mnupopup_Sacado"));
        for (const char *n : {"MnuIncSac", "MnuAltSac", "MnuExcSac", "MnuConsSac", "MnuRelSac"})
            menu->addAction(QString::fromLatin1(n))->setObjectName(QString::fromLatin1(n));
    }
    QAction *item(const QString &n) const { return acaoDoMenu(menu.get(), n); }
    // The callbacks capture this. menu answers only for the pop-up's own name and gives null for
    // any other.
    ServicosLista servicos()
    {
        ServicosLista s;
        s.item = [this](const QString &n) { return item(n); };
        s.menu = [this](const QString &n) { return n == menu->objectName() ? menu.get() : nullptr; };
        // Modal screens are only recorded by name, not shown, so the tests can read what the list
        // asked for.
        s.mostrarModal = [this](const QString &t) { modais << t; };
        return s;
    }
};

class ListaSacados : public AmbienteSacado {
protected:
    void SetUp() override
    {
        AmbienteSacado::SetUp();
        // Three payers of three types: "191" as J, "123456789" with a lower-case "f", and "RG 99"
        // as O.
        inserirSacado({QStringLiteral("191"), QStringLiteral("J"), QStringLiteral("MERCADO DO JOAO SILVA")});
        inserirSacado({QStringLiteral("123456789"), QStringLiteral("f"), QStringLiteral("ANA SILVA"), QStringLiteral("RUA X"),
                       QStringLiteral("RIO"), QStringLiteral("2000100"), QStringLiteral("RJ")});
        inserirSacado({QStringLiteral("RG 99"), QStringLiteral("O"), QStringLiteral("ZECA 100%")});
        // Built directly, with no parent, on the fake main window's services.
        lista = std::make_unique<FrmSacado_relaciona>(nullptr, principal.servicos());
    }

    QStringList coluna(int c) const
    {
        QStringList r;
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            r << lista->lvwRelaciona->celula(i, c);
        return r;
    }

    // Declared before lista, so it is destroyed after it and the pointer the services captured
    // stays valid while the list lives.
    PrincipalFalsa principal;
    std::unique_ptr<FrmSacado_relaciona> lista;
};

TEST_F(ListaSacados, ColunasNaFormaQueOsComandosLeem)
{
    // Rows come sorted by name, not in the order they were inserted.
    EXPECT_EQ(coluna(FrmSacado_relaciona::Nome), (QStringList{"ANA SILVA", "MERCADO DO JOAO SILVA", "ZECA 100%"}));
    // The lower-case "f" shows as CPF, and type O shows as OUTROS.
    EXPECT_EQ(coluna(FrmSacado_relaciona::Tipo), (QStringList{"CPF", "CNPJ", "OUTROS"}));
    // CPF and CNPJ inscriptions are padded with zeros and masked: "123456789" becomes
    // "001234567-89" and "191" becomes "00000000/0001-91". A type O inscription is shown as
    // stored.
    EXPECT_EQ(coluna(FrmSacado_relaciona::Inscricao), (QStringList{"001234567-89", "00000000/0001-91", "RG 99"}));
    // "2000100" is padded to 8 digits as "02000-100". The two rows inserted without a CEP show
    // "01310-100".
    EXPECT_EQ(coluna(FrmSacado_relaciona::Cep), (QStringList{"02000-100", "01310-100", "01310-100"}));
    EXPECT_EQ(coluna(FrmSacado_relaciona::UltAtualizacao).first(), QStringLiteral("01/03/2024 09:00:00"));
    // No payer has a group, so every cell of that column is blank.
    EXPECT_EQ(coluna(FrmSacado_relaciona::Grupo), (QStringList{"", "", ""}));
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foram encontrados 3 Pagadores/Sacadores"));
    EXPECT_TRUE(principal.item(QStringLiteral("MnuRelSac"))->isEnabled());
}

TEST_F(ListaSacados, PesquisaPorParteDoNome)
{
    struct Caso {
        QString digitado;
        QStringList nomes;
        QString contagem;
    };
    const QList<Caso> casos{
        {QStringLiteral("silva"),
         {"ANA SILVA", "MERCADO DO JOAO SILVA"},
         QStringLiteral("Foram encontrados 2 Pagadores/Sacadores")},
        {QStringLiteral("joao"), {"MERCADO DO JOAO SILVA"}, QStringLiteral("Foi encontrado 1 Pagador/Sacador")},
        {QStringLiteral("xyz"), {}, QStringLiteral("Nenhum Pagador/Sacador foi encontrado")},
        {QString(),
         {"ANA SILVA", "MERCADO DO JOAO SILVA", "ZECA 100%"},
         QStringLiteral("Foram encontrados 3 Pagadores/Sacadores")},
    };
    ASSERT_TRUE(ativar(*lista));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        // Each case clears the box and types afresh before Return runs the search.
        lista->TxtNomSacado->clear();
        ASSERT_TRUE(focar(lista->TxtNomSacado));
        QTest::keyClicks(lista->TxtNomSacado, c.digitado);
        QTest::keyClick(lista->TxtNomSacado, Qt::Key_Return); // the search is the default button
        // Matching ignores case, so "silva" finds SILVA, and an empty text lists every payer. The
        // label's wording follows the count: plural, singular or none.
        EXPECT_EQ(coluna(0), c.nomes);
        EXPECT_EQ(lista->LblRegs->text(), c.contagem);
        // The change item is enabled only when the search found rows.
        EXPECT_EQ(principal.item(QStringLiteral("MnuAltSac"))->isEnabled(), !c.nomes.isEmpty());
    }
    // A percent sign typed by code (pasted) matches itself, not everything.
    lista->TxtNomSacado->setText(QStringLiteral("0%"));
    lista->CmdPesquisa_Click();
    EXPECT_EQ(coluna(0), QStringList{"ZECA 100%"});
}

TEST_F(ListaSacados, RegrasDoMenuPeloNumeroDeMarcadas)
{
    struct Caso {
        int marcadas;
        bool alterar, excluir, consultar;
    };
    // Change and consultation need exactly one ticked row, and deletion needs at least one.
    // Inclusion and the report stay enabled in every case.
    for (const Caso &c : {Caso{0, false, false, false}, Caso{1, true, true, true}, Caso{2, false, true, false}}) {
        SCOPED_TRACE(c.marcadas);
        // Rows 0 up to marcadas-1 are ticked and the rest unticked.
        for (int i = 0; i < 3; ++i)
            lista->lvwRelaciona->definirMarcado(i, i < c.marcadas);
        QMenu *m = principal.menu.get();
        // Queued on the menu so the pop-up raised by the right click closes once events run, and
        // the call returns to the checks.
        QTimer::singleShot(0, m, [m] { m->close(); });
        lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
        EXPECT_TRUE(principal.item(QStringLiteral("MnuIncSac"))->isEnabled());
        EXPECT_EQ(principal.item(QStringLiteral("MnuAltSac"))->isEnabled(), c.alterar);
        EXPECT_EQ(principal.item(QStringLiteral("MnuExcSac"))->isEnabled(), c.excluir);
        EXPECT_EQ(principal.item(QStringLiteral("MnuConsSac"))->isEnabled(), c.consultar);
        EXPECT_TRUE(principal.item(QStringLiteral("MnuRelSac"))->isEnabled());
    }
}

TEST_F(ListaSacados, CadastroVazioAbreAInclusaoAoAtivar)
{
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBSACADO"));
    // Activation with an empty table and no name typed asks for the inclusion screen.
    lista->Form_Activate();
    EXPECT_EQ(principal.modais, QStringList{QStringLiteral("FrmSacado_inclusao")});
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Nenhum Pagador/Sacador foi encontrado"));
    // With a name typed, an empty result opens nothing.
    lista->TxtNomSacado->setText(QStringLiteral("ANA"));
    lista->Form_Activate();
    EXPECT_EQ(principal.modais.size(), 1);
}

TEST_F(ListaSacados, RelatorioDe52LinhasTemDuasPaginas)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBSACADO"));
    // Fifty-two payers named with three-digit numbers, "PAGADOR 001" to "PAGADOR 052", with
    // inscriptions 1001 to 1052.
    for (int i = 1; i <= 52; ++i)
        inserirSacado({QString::number(1000 + i), QStringLiteral("F"), QStringLiteral("PAGADOR %1").arg(i, 3, 10, QChar(u'0'))});
    lista->CmdPesquisa_Click();
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 52);
    // True prints every row of the list; the other report test sets false to print only the ticked
    // rows.
    gbImprimeTodosSacados = true;
    // Ok answers the success box.
    amb.roteiro().responder(plataforma::Resposta::Ok);
    ASSERT_TRUE(lista->BprImprimeRelatorio());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Relatório impresso com sucesso.")});

    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    // The first page takes rows 1 to 51, so row 52 starts a second page.
    ASSERT_EQ(paginas.size(), 2);
    const QString p1 = paginas.at(0);
    const QString p2 = paginas.at(1);
    EXPECT_TRUE(p1.contains(QStringLiteral("QMXRM51 - RELACIONA CADASTRO DE PAGADORES/SACADORES")));
    EXPECT_TRUE(p1.simplified().contains(
        QStringLiteral("Nome do Pagador/Sacador Tipo Inscrição Inscrição Endereço Cidade CEP UF GRUPO")));
    EXPECT_TRUE(p1.contains(QStringLiteral("PAGADOR 051")));
    EXPECT_FALSE(p1.contains(QStringLiteral("PAGADOR 052")));
    // The first page ends with a different closing line from the last page.
    EXPECT_TRUE(p1.contains(QStringLiteral("QMXRM51 - FIM")));
    EXPECT_TRUE(p2.contains(QStringLiteral("PAGADOR 052")));
    EXPECT_TRUE(p2.simplified().contains(QStringLiteral("FIM G=T1 60 DIAS")));
    EXPECT_FALSE(p2.contains(QStringLiteral("QMXRM51 - FIM")));
    // Inscription 1001, as a CPF, is padded and masked to "000000010-01". The address, city, CEP
    // and UF are the values inserirSacado supplies when none are given.
    EXPECT_TRUE(p1.simplified().contains(QStringLiteral("PAGADOR 001 CPF 000000010-01 RUA A, 10 SAO PAULO 01310-100 SP")));
}

TEST_F(ListaSacados, RelatorioSoDasLinhasMarcadas)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    // In name order, row 2 is ZECA 100%, the only row ticked.
    lista->lvwRelaciona->definirMarcado(2, true);
    gbImprimeTodosSacados = false;
    amb.roteiro().responder(plataforma::Resposta::Ok);
    ASSERT_TRUE(lista->BprImprimeRelatorio());
    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas.at(0).simplified().contains(QStringLiteral("ZECA 100% OUTROS RG 99")));
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("ANA SILVA")));
}

} // namespace
} // namespace fx::teste
