// Correcting a full inscription or CEP of the payer screens by typing over
// it: the digits stay in the field, no check runs while typing, and the focus
// leaves only when the user leaves (or when an edit fills the field's last
// empty position).

#include "tests/registers/sacado_apoio.h"

#include "maskfield/maskfield.h"
#include "registers/sacado_edicao.h"
#include "registers/sacado_inclusao.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::teste {
namespace {

using registers::FrmSacado_Edicao;
using registers::FrmSacado_inclusao;

class MascarasSacado : public AmbienteSacado {
protected:
    void SetUp() override
    {
        AmbienteSacado::SetUp();
        amb.roteiro().aceitarAvisos(true);
    }

    // Types one key at a time; false (with the key's number) as soon as the
    // focus leaves the field or a box is shown.
    ::testing::AssertionResult sobrescrever(MaskField *campo, const QString &digitos)
    {
        for (int i = 0; i < digitos.size(); ++i) {
            QTest::keyClick(campo, digitos.at(i).toLatin1());
            if (!campo->hasFocus())
                return ::testing::AssertionFailure() << "o foco saiu do campo na tecla " << i + 1;
            if (!textos().isEmpty())
                return ::testing::AssertionFailure()
                       << "verificação na tecla " << i + 1 << ": " << textos().join(u'|').toStdString();
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(MascarasSacado, InclusaoDigitadaSobreInscricaoCheiaVerificaSoAoSair)
{
    inserirSacado({CnpjValido2, QStringLiteral("J"), QStringLiteral("JA EXISTE")});
    const struct {
        const char *nome;
        bool cpf;
        QString primeiro;
        QStringList caixasAoDigitarPrimeiro;
        QString depois;
        QStringList caixasAoSair;
    } casos[] = {
        {"CNPJ sobre CNPJ", false, CnpjValido, {}, QStringLiteral("11444777000100"), {QStringLiteral("CNPJ Inválido")}},
        {"CNPJ já cadastrado sobre CNPJ",
         false,
         CnpjValido,
         {},
         CnpjValido2,
         {QStringLiteral("Código do Pagador/Sacador já cadastrado.")}},
        {"CPF válido depois de CPF Inválido", true, QStringLiteral("52998224726"), {QStringLiteral("CPF Inválido")}, CpfValido, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        amb.roteiro().limpar();
        auto *tela = registro->obter<FrmSacado_inclusao>(QStringLiteral("FrmSacado_inclusao"));
        ASSERT_TRUE(ativar(*tela));
        if (c.cpf)
            QTest::mouseClick(tela->OptCPF, Qt::LeftButton);
        ASSERT_TRUE(focar(tela->mskInscricao));
        QTest::keyClicks(tela->mskInscricao, c.primeiro);
        EXPECT_EQ(textos(), c.caixasAoDigitarPrimeiro);
        if (c.caixasAoDigitarPrimeiro.isEmpty()) {
            EXPECT_TRUE(tela->txtNome->hasFocus()) << "o último dígito leva ao nome";
            ASSERT_TRUE(focar(tela->mskInscricao));
        }
        amb.roteiro().limpar();

        QTest::keyClick(tela->mskInscricao, Qt::Key_Home);
        EXPECT_TRUE(sobrescrever(tela->mskInscricao, c.depois));
        EXPECT_EQ(tela->mskInscricao->ClipText(), c.depois);
        EXPECT_TRUE(tela->txtNome->text().isEmpty());

        QTest::keyClick(tela->mskInscricao, Qt::Key_Tab);
        EXPECT_EQ(textos(), c.caixasAoSair);
        EXPECT_EQ(tela->mskInscricao->hasFocus(), !c.caixasAoSair.isEmpty());
        tela->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(MascarasSacado, EdicaoComCepCorrigidoFicaNoCampo)
{
    inserirSacado({CpfValido, QStringLiteral("F"), QStringLiteral("BETO SOUZA")});
    FrmSacado_Edicao tela;
    tela.txt_operacao->setText(QStringLiteral("A"));
    tela.BprHabilita(true);
    ASSERT_TRUE(tela.carregar(CpfValido, QStringLiteral("F")));
    ASSERT_TRUE(ativar(tela));
    ASSERT_TRUE(focar(tela.mskCEP));
    amb.roteiro().limpar();

    // Digits typed over the full CEP: the look-up of the change rule runs on
    // each, the focus stays.
    QTest::keyClick(tela.mskCEP, Qt::Key_Home);
    EXPECT_TRUE(sobrescrever(tela.mskCEP, QStringLiteral("014")));
    EXPECT_EQ(tela.mskCEP->ClipText(), QStringLiteral("01410100"));
    EXPECT_EQ(tela.txtCidade->text(), QStringLiteral("SAO PAULO"));
    EXPECT_FALSE(tela.cmdSalvar->hasFocus());
}

} // namespace
} // namespace fx::teste
