// The payer picker writing into its caller: a small window with the title
// entry screen's payer and drawer fields and the change handlers that make
// the order of the writes matter.

#include "tests/registers/sacado_apoio.h"

#include "maskfield/maskfield.h"
#include "registers/sacado_selecao.h"
#include "shell/listview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::teste {
namespace {

using registers::FrmSacado_Selecao;

// One frame of the title entry screen as the picker sees it. Choosing a
// type switches the inscription mask and, for the payer, empties it; a
// change of the inscription empties the name and, while it is incomplete,
// the address, city, CEP and state.
struct Quadro {
    QRadioButton *cnpj;
    QRadioButton *cpf;
    MaskField *inscricao;
    QLineEdit *nome;
    QLineEdit *endereco;
    QLineEdit *cidade;
    MaskField *cep;
    QComboBox *uf;
    // Both frames of ChamadorTeste point this at the same eventos list, so entries from the payer
    // and the drawer interleave in the order their handlers ran.
    QStringList *registro;

    Quadro(QWidget *pai, const FrmSacado_Selecao::CamposDestino &n, bool pagador, QStringList *log)
        : registro(log)
    {
        auto *lay = new QVBoxLayout;
        // The parent must already have a QVBoxLayout, which ChamadorTeste creates before building
        // either frame; each frame adds its own column to it.
        static_cast<QVBoxLayout *>(pai->layout())->addLayout(lay);
        // Each widget takes its object name from the CamposDestino passed in, one set for the
        // payer and another for the drawer.
        cnpj = criar<QRadioButton>(pai, n.optCnpj, lay);
        cpf = criar<QRadioButton>(pai, n.optCpf, lay);
        inscricao = criar<MaskField>(pai, n.inscricao, lay);
        nome = criar<QLineEdit>(pai, n.nome, lay);
        endereco = criar<QLineEdit>(pai, n.endereco, lay);
        cidade = criar<QLineEdit>(pai, n.cidade, lay);
        cep = criar<MaskField>(pai, n.cep, lay);
        uf = criar<QComboBox>(pai, n.uf, lay);
        // Index 0 is the empty entry, so setCurrentIndex(0) in the inscription handler blanks the
        // state.
        uf->addItems({"", "MG", "RJ", "SP"});
        inscricao->setMask(MascarasPadrao::Cnpj);
        cep->setMask(MascarasPadrao::Cep);
        // Checked before any connect below, so this first toggle neither logs "opção" nor empties
        // the inscription.
        cnpj->setChecked(true);
        auto trocar = [this, pagador](bool ehCnpj) {
            *registro << QStringLiteral("opção");
            inscricao->setMask(ehCnpj ? MascarasPadrao::Cnpj : MascarasPadrao::Cpf);
            if (pagador)
                inscricao->setClipText(QString());
        };
        // Checking one radio button also toggles the other one off; only the side turning on calls
        // trocar, so each switch logs one "opção".
        QObject::connect(cnpj, &QRadioButton::toggled, pai, [trocar](bool on) {
            if (on)
                trocar(true);
        });
        QObject::connect(cpf, &QRadioButton::toggled, pai, [trocar](bool on) {
            if (on)
                trocar(false);
        });
        QObject::connect(inscricao, &MaskField::Change, pai, [this] {
            *registro << QStringLiteral("inscrição");
            nome->clear();
            // The inscription counts as complete at 14 digits under CNPJ and 11 under CPF; e.g. a
            // CPF frame holding 10 digits loses its address, city, CEP and state, while 11 digits
            // keep them.
            const int completo = cnpj->isChecked() ? 14 : 11;
            if (inscricao->ClipText().size() < completo) {
                endereco->clear();
                cidade->clear();
                cep->setClipText(QString());
                uf->setCurrentIndex(0);
            }
        });
    }

    // The widget is created with pai as its parent and placed in the frame's column.
    template <class T>
    static T *criar(QWidget *pai, const QString &nome, QVBoxLayout *lay)
    {
        auto *w = new T(pai);
        w->setObjectName(nome);
        lay->addWidget(w);
        return w;
    }
};

class ChamadorTeste : public QWidget {
public:
    ChamadorTeste()
    {
        setObjectName(QStringLiteral("FrmTitulos_inclusao"));
        new QVBoxLayout(this);
        // Both frames log into eventos, so a test can check the order of type and inscription
        // changes across the whole window.
        pagador = std::make_unique<Quadro>(this, FrmSacado_Selecao::camposPagador(), true, &eventos);
        sacador = std::make_unique<Quadro>(this, FrmSacado_Selecao::camposSacador(), false, &eventos);
    }
    QStringList eventos;
    std::unique_ptr<Quadro> pagador;
    std::unique_ptr<Quadro> sacador;
};

class SeletorSacado : public AmbienteSacado {
protected:
    void SetUp() override
    {
        AmbienteSacado::SetUp();
        // Three payers, one of each inscription type: a CNPJ with a full address and a lower-case
        // state, a 9-digit CPF, and an "O" payer whose inscription is not a number.
        inserirSacado({CnpjValido, QStringLiteral("J"), QStringLiteral("BETA COMERCIO"), QStringLiteral("AV B, 2"),
                       QStringLiteral("BELO HORIZONTE"), QStringLiteral("30100000"), QStringLiteral("mg")});
        inserirSacado({QStringLiteral("123456789"), QStringLiteral("F"), QStringLiteral("ALICE")});
        inserirSacado({QStringLiteral("X-1"), QStringLiteral("O"), QStringLiteral("CICERO")});
    }

    // Opens the picker for the caller, chooses the row of that name and
    // confirms with Enter, as the user would.
    void escolher(const QString &tag, const QString &nome)
    {
        auto seletor = std::make_unique<FrmSacado_Selecao>();
        // The caller and the tag are set before the picker is shown.
        seletor->definirChamador(&chamador);
        seletor->setTag(tag);
        ASSERT_TRUE(ativar(*seletor));
        ListView *l = seletor->lvwRelaciona;
        int linha = -1;
        // If several rows share the name, the last one wins.
        for (int i = 0; i < l->quantidade(); ++i)
            if (l->texto(i) == nome)
                linha = i;
        // A failed ASSERT returns from escolher only, so the test goes on with fechou left as it
        // was.
        ASSERT_GE(linha, 0);
        l->selecionar(linha);
        l->setFocus();
        QTest::keyClick(l, Qt::Key_Return);
        // True when Enter made the picker hide itself.
        fechou = !seletor->isVisible();
    }

    ChamadorTeste chamador;
    bool fechou = false;
};

TEST_F(SeletorSacado, ListaTodosOsPagadoresPorNome)
{
    FrmSacado_Selecao s;
    ListView *l = s.lvwRelaciona;
    ASSERT_EQ(l->quantidade(), 3);
    EXPECT_EQ(l->texto(0), QStringLiteral("ALICE"));
    // The 9-digit CPF is shown padded to 11 digits: 123456789 becomes 001234567-89.
    EXPECT_EQ(l->subItem(0, FrmSacado_Selecao::Inscricao), QStringLiteral("001234567-89"));
    EXPECT_EQ(l->subItem(1, FrmSacado_Selecao::Inscricao), QStringLiteral("11222333/0001-81"));
    EXPECT_EQ(l->subItem(1, FrmSacado_Selecao::Cep), QStringLiteral("30100-000"));
    EXPECT_EQ(l->subItem(2, FrmSacado_Selecao::Tipo), QStringLiteral("OUTROS"));
    EXPECT_EQ(l->subItem(2, FrmSacado_Selecao::Inscricao), QStringLiteral("X-1"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Selecione o Pagador/Sacador na lista abaixo"));

    // Two clicks on a header sort it both ways.
    s.lvwRelaciona_ColumnClick(0);
    EXPECT_EQ(l->texto(0), QStringLiteral("ALICE"));
    s.lvwRelaciona_ColumnClick(0);
    EXPECT_EQ(l->texto(0), QStringLiteral("CICERO"));
}

TEST_F(SeletorSacado, PagadorEscritoNaOrdemQueOChamadorExige)
{
    // Starting on CPF makes the picker switch the frame to CNPJ, which logs "opção" and empties
    // the inscription before anything is written.
    chamador.pagador->cpf->setChecked(true); // the frame was on CPF
    chamador.eventos.clear();
    escolher(QStringLiteral("PAGADOR"), QStringLiteral("BETA COMERCIO"));
    EXPECT_TRUE(fechou);
    const Quadro &p = *chamador.pagador;
    EXPECT_TRUE(p.cnpj->isChecked());
    EXPECT_EQ(p.inscricao->ClipText(), CnpjValido);
    // The name, written after the inscription, survived its change handler.
    EXPECT_EQ(p.nome->text(), QStringLiteral("BETA COMERCIO"));
    EXPECT_EQ(p.endereco->text(), QStringLiteral("AV B, 2"));
    EXPECT_EQ(p.cidade->text(), QStringLiteral("BELO HORIZONTE"));
    EXPECT_EQ(p.cep->ClipText(), QStringLiteral("30100000"));
    EXPECT_EQ(p.uf->currentText(), QStringLiteral("MG")); // stored in lower case
    EXPECT_EQ(chamador.eventos.first(), QStringLiteral("opção"));
    EXPECT_TRUE(textos().isEmpty());
    // The drawer frame is untouched.
    EXPECT_TRUE(chamador.sacador->nome->text().isEmpty());
}

TEST_F(SeletorSacado, SacadorComCpfCurtoPreenchidoComZeros)
{
    // ALICE's 9-digit inscription is written to the drawer padded with two leading zeros, giving
    // 00123456789.
    escolher(QStringLiteral("SACADOR"), QStringLiteral("ALICE"));
    const Quadro &s = *chamador.sacador;
    EXPECT_TRUE(s.cpf->isChecked());
    EXPECT_EQ(s.inscricao->ClipText(), QStringLiteral("00123456789"));
    EXPECT_EQ(s.nome->text(), QStringLiteral("ALICE"));
    EXPECT_TRUE(chamador.pagador->nome->text().isEmpty());
}

TEST_F(SeletorSacado, OutrosRecusadoETagDesconhecidaNaoEscreve)
{
    // The answer to the warning box the picker shows when it refuses the "O" payer.
    amb.roteiro().responder(plataforma::Resposta::Ok);
    escolher(QStringLiteral("PAGADOR"), QStringLiteral("CICERO"));
    // The refused choice leaves the picker open.
    EXPECT_FALSE(fechou);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Sacador/Pagador não podem ter documento Outros.")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(chamador.pagador->nome->text().isEmpty());

    // The tag is lower case, so the picker closes but writes into neither frame.
    escolher(QStringLiteral("pagador"), QStringLiteral("BETA COMERCIO")); // compared exactly
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(chamador.pagador->nome->text().isEmpty());
    EXPECT_TRUE(chamador.sacador->nome->text().isEmpty());
}

TEST_F(SeletorSacado, PagadorExcluidoDepoisDaListaNaoEscreveNada)
{
    auto seletor = std::make_unique<FrmSacado_Selecao>();
    seletor->definirChamador(&chamador);
    seletor->setTag(QStringLiteral("PAGADOR"));
    seletor->show();
    // BETA COMERCIO, the only "J" payer, is deleted after the list was filled; it is row 1 in name
    // order.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBSACADO WHERE Tipo_inscricao_sacado = 'J'"));
    seletor->lvwRelaciona->selecionar(1);
    // The OK handler is called directly, with the removed payer's row still selected.
    seletor->cmdOkSelSacado_Click();
    EXPECT_FALSE(seletor->isVisible());
    EXPECT_TRUE(chamador.pagador->nome->text().isEmpty());
    EXPECT_TRUE(textos().isEmpty());
}

} // namespace
} // namespace fx::teste
