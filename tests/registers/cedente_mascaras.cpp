// Correcting a full masked field of the beneficiary inclusion (the code, the
// CNPJ or CPF, the CEP) by typing over it: every digit stays in the field,
// no check runs while typing, and the focus only leaves when the user leaves
// (or when an edit fills the field's last empty position).

#include "tests/registers/cedente_apoio.h"

#include <QRadioButton>

#include <functional>

namespace fx::registers::teste {
namespace {

class MascarasTeste : public CedenteTeste {
protected:
    FrmCedente_inclusao *abrir()
    {
        auto *f = registro.obter<FrmCedente_inclusao>(TelaCedenteInclusao);
        ativar(f);
        return f;
    }

    QStringList caixas() { return amb.roteiro().textos(); }
};

// How the user gets back over the full field before typing.
enum class Volta {
    Home,          // the caret at the start, nothing selected
    SelecionaTudo, // Shift+Tab back into the field, which selects it whole
};

struct CasoSobrescrita {
    const char *nome;
    MaskField *FormularioCedente::*campo;
    QLineEdit *FormularioCedente::*seguinte; // where the auto-advance goes
    bool cpf;
    std::function<QString(const QString &)> primeiro; // typed first (from the valid code)
    std::function<QString(const QString &)> depois;   // typed over it
    Volta volta;
    QStringList caixasAoDigitarPrimeiro;
    QStringList caixasAoSair; // Tab after typing over
};

TEST_F(MascarasTeste, DigitarSobreCampoCheioFicaNoCampoEVerificaSoAoSair)
{
    const QString codigoA = codigoValido(QStringLiteral("00010000123"));
    const QString codigoB = codigoValido(QStringLiteral("00010000456"));
    const auto fixo = [](const char *t) { return [t](const QString &) { return QString::fromLatin1(t); }; };
    const QString cpfInvalido = QStringLiteral("CPF Inválido");
    const QString cnpjInvalido = QStringLiteral("CNPJ Inválido");
    const CasoSobrescrita casos[] = {
        {"código sobre código",
         &FormularioCedente::mskCod_cedente,
         &FormularioCedente::txtNome_cedente,
         false,
         [&](const QString &) { return codigoA; },
         [&](const QString &) { return codigoB; },
         Volta::Home,
         {},
         {}},
        {"código inválido sobre código",
         &FormularioCedente::mskCod_cedente,
         &FormularioCedente::txtNome_cedente,
         false,
         [&](const QString &) { return codigoA; },
         [&](const QString &) { return codigoB.left(11) + QStringLiteral("00"); },
         Volta::Home,
         {},
         {QStringLiteral("Código do Beneficiário inválido")}},
        {"CPF válido depois de CPF Inválido",
         &FormularioCedente::mskcod_inscricao,
         &FormularioCedente::Txtendereco,
         true,
         fixo("52998224726"),
         fixo("12345678909"),
         Volta::Home,
         {cpfInvalido},
         {}},
        {"CPF ainda inválido",
         &FormularioCedente::mskcod_inscricao,
         &FormularioCedente::Txtendereco,
         true,
         fixo("52998224726"),
         fixo("12345678900"),
         Volta::Home,
         {cpfInvalido},
         {cpfInvalido}},
        {"CNPJ sobre CNPJ",
         &FormularioCedente::mskcod_inscricao,
         &FormularioCedente::Txtendereco,
         false,
         fixo("11222333000181"),
         fixo("11444777000161"),
         Volta::Home,
         {},
         {}},
        {"CNPJ inválido sobre CNPJ",
         &FormularioCedente::mskcod_inscricao,
         &FormularioCedente::Txtendereco,
         false,
         fixo("11222333000181"),
         fixo("11444777000162"),
         Volta::Home,
         {},
         {cnpjInvalido}},
    };
    for (const CasoSobrescrita &c : casos) {
        SCOPED_TRACE(c.nome);
        amb.roteiro().limpar();
        FrmCedente_inclusao *f = abrir();
        MaskField *campo = f->*c.campo;
        QLineEdit *seguinte = f->*c.seguinte;
        if (c.cpf)
            QTest::mouseClick(f->OptCPF, Qt::LeftButton);
        const QString primeiro = c.primeiro(QString());
        digitar(campo, primeiro);
        EXPECT_EQ(caixas(), c.caixasAoDigitarPrimeiro);
        if (c.caixasAoDigitarPrimeiro.isEmpty()) {
            // The last digit filled the field: the focus moved on by itself.
            EXPECT_TRUE(seguinte->hasFocus());
            ASSERT_TRUE(fx::teste::focar(campo));
        } else {
            EXPECT_TRUE(campo->hasFocus()) << "a verificação recusou a saída";
        }
        amb.roteiro().limpar();

        QTest::keyClick(campo, Qt::Key_Home);
        const QString depois = c.depois(primeiro);
        for (int i = 0; i < depois.size(); ++i) {
            QTest::keyClick(campo, depois.at(i).toLatin1());
            ASSERT_TRUE(campo->hasFocus()) << "o foco saiu do campo na tecla " << i + 1;
            ASSERT_TRUE(caixas().isEmpty()) << "verificação na tecla " << i + 1 << ": " << caixas().join(u'|').toStdString();
        }
        EXPECT_EQ(campo->ClipText(), depois);
        EXPECT_TRUE(seguinte->text().isEmpty()) << "dígitos foram para " << seguinte->objectName().toStdString();

        // Leaving runs the check, once.
        QTest::keyClick(campo, Qt::Key_Tab);
        EXPECT_EQ(caixas(), c.caixasAoSair);
        EXPECT_EQ(campo->hasFocus(), !c.caixasAoSair.isEmpty());
        f->CMDSAIR_Click();
        QCoreApplication::processEvents();
    }
}

TEST_F(MascarasTeste, CampoCheioSelecionadoSoSegueQuandoSeCompletaDeNovo)
{
    FrmCedente_inclusao *f = abrir();
    QTest::mouseClick(f->OptCPF, Qt::LeftButton);
    digitar(f->mskcod_inscricao, QStringLiteral("52998224725"));
    ASSERT_TRUE(f->Txtendereco->hasFocus());
    // Back into the field: it is selected whole, and the first digit empties
    // it. No check and no move until the eleventh digit fills it again.
    QTest::keyClick(f->Txtendereco, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(f->mskcod_inscricao->hasFocus());
    ASSERT_EQ(f->mskcod_inscricao->SelLength(), 12);
    const QString outro = QStringLiteral("12345678900"); // wrong check digits
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(f->mskcod_inscricao, outro.at(i).toLatin1());
        ASSERT_TRUE(f->mskcod_inscricao->hasFocus()) << "tecla " << i + 1;
        ASSERT_TRUE(caixas().isEmpty()) << "tecla " << i + 1;
    }
    EXPECT_EQ(f->mskcod_inscricao->Text(), QStringLiteral("123456789-0_"));
    QTest::keyClick(f->mskcod_inscricao, outro.at(10).toLatin1());
    EXPECT_EQ(caixas(), QStringList{QStringLiteral("CPF Inválido")});
    EXPECT_TRUE(f->mskcod_inscricao->hasFocus());
    EXPECT_TRUE(f->Txtendereco->text().isEmpty());
}

TEST_F(MascarasTeste, CepCheioCorrigidoSoSegueQuandoSeCompletaDeNovo)
{
    FrmCedente_inclusao *f = abrir();
    digitar(f->mskCEP, QStringLiteral("01310100"));
    EXPECT_TRUE(f->CmdConf->hasFocus()) << "o oitavo dígito leva a Salvar";
    EXPECT_EQ(f->txtCidade->text(), QStringLiteral("SAO PAULO"));
    ASSERT_TRUE(fx::teste::focar(f->mskCEP));

    // The last digit typed over: the field stays full, the focus stays.
    QTest::keyClick(f->mskCEP, Qt::Key_End);
    QTest::keyClick(f->mskCEP, Qt::Key_Left);
    QTest::keyClick(f->mskCEP, '9');
    EXPECT_TRUE(f->mskCEP->hasFocus());
    EXPECT_EQ(f->mskCEP->ClipText(), QStringLiteral("01310109"));
    // Deleted and typed again: the digit that fills the field moves on.
    QTest::keyClick(f->mskCEP, Qt::Key_Backspace);
    EXPECT_TRUE(f->mskCEP->hasFocus());
    QTest::keyClick(f->mskCEP, '0');
    EXPECT_TRUE(f->CmdConf->hasFocus());
    EXPECT_EQ(f->mskCEP->ClipText(), QStringLiteral("01310100"));
    EXPECT_TRUE(caixas().isEmpty());
}

} // namespace
} // namespace fx::registers::teste
