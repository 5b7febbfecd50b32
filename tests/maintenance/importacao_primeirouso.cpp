// First use: a new database has no agency and no CEP range, so the
// beneficiary screen refuses every code; once the invented sample tables of
// samples/ are loaded through the main window's commands, the same code is
// accepted and the CEP fills UF and city.

#include "core/bibliotecas/bancarias.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/validacep.h"
#include "maintenance/cadban.h"
#include "maintenance/cep.h"
#include "maskfield/maskfield.h"
#include "registers/cedente.h"
#include "tests/maintenance/importacao_apoio.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/janelas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using namespace importacaoapoio;

// A fixture that installs the real libraries, sets `fx::gsTiposPortadora` to "BAT", opens the
// beneficiary inclusion screen through `registro` and types into its fields with key clicks. The
// test drives one screen twice: first against empty agency and CEP tables, where the code is
// refused and the screen is left, then again after the two sample imports, where the same code, a
// name, a registration number, an address and a CEP are typed and confirmed. Message boxes are
// answered and recorded by `amb.roteiro()`, which is cleared between phases so each check sees
// only its own texts.
class PrimeiroUso : public Teste {
protected:
    void SetUp() override
    {
        Teste::SetUp();
        ASSERT_TRUE(fx::teste::instalarBibliotecasReais(amb));
        fx::gsTiposPortadora = QStringLiteral("BAT");
    }
    void TearDown() override
    {
        Teste::TearDown();
        // Screens opened by `abrirInclusao` are destroyed here, so none carries over to another
        // test.
        registro.destruirTodas();
    }

    fx::registers::FrmCedente_inclusao *abrirInclusao()
    {
        auto *f = registro.obter<fx::registers::FrmCedente_inclusao>(fx::registers::TelaCedenteInclusao);
        // This is an expectation, not an assertion, so the screen is returned and used even when
        // activation fails.
        EXPECT_TRUE(fx::teste::ativar(*f));
        return f;
    }

    static void digitar(QWidget *campo, const QString &texto)
    {
        // The field gets focus before the keys, so they reach it as a user's typing would.
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }

    // A beneficiary code of agency 0001 of the sample, with the bank's check
    // digits.
    static QString codigoAgenciaAmostra()
    {
        // The first four digits, 0001, are the agency, so the code stands or falls with that
        // agency being present in `TBAgencia`.
        const fx::Bancos::Digitos d = fx::Bancos::nnumcalc(QStringLiteral("00010000123"), 11);
        EXPECT_TRUE(d.calculados());
        return QStringLiteral("00010000123") + d.digitos;
    }
};

TEST_F(PrimeiroUso, CodigoRecusadoAteAsTabelasDeAmostraSeremCarregadas)
{
    // Both tables must start empty for the refusal below to be about missing data.
    ASSERT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBAgencia")).toInt(), 0);
    ASSERT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBCEP_PORTADORA")).toInt(), 0);
    const QString codigo = codigoAgenciaAmostra();

    {
        // `QPointer` turns null if the screen is deleted, for example when `CMDSAIR_Click` closes
        // it.
        QPointer<fx::registers::FrmCedente_inclusao> f = abrirInclusao();
        amb.roteiro().responder(Resposta::Ok);
        digitar(f->mskCod_cedente, codigo);
        EXPECT_EQ(amb.roteiro().textos(),
                  QStringList{QStringLiteral("Os primeiros 4 dígitos do código do Beneficiário devem ser uma agência válida.")});
        EXPECT_TRUE(f->mskCod_cedente->hasFocus());
        f->CMDSAIR_Click();
        // Pending events from leaving the screen run before the imports begin.
        QCoreApplication::processEvents();
    }

    amb.roteiro().limpar();
    importar(QStringLiteral("MnuApropCADBAN"), QStringLiteral(FX_PASTA_FONTES "/samples/cadban.txt"));
    importar(QStringLiteral("MnuCargaCEP"), QStringLiteral(FX_PASTA_FONTES "/samples/cepporta.txt"));
    EXPECT_EQ(amb.roteiro().textos(), (QStringList{QStringLiteral("Tabela CADBAN atualizada com sucesso"),
                                                   QStringLiteral("Tabela de CEP atualizada com sucesso.")}));

    amb.roteiro().limpar();
    QPointer<fx::registers::FrmCedente_inclusao> f = abrirInclusao();
    digitar(f->mskCod_cedente, codigo);
    digitar(f->txtNome_cedente, QStringLiteral("empresa de teste"));
    digitar(f->mskcod_inscricao, QStringLiteral("11222333000181"));
    digitar(f->Txtendereco, QStringLiteral("rua a, 10"));
    digitar(f->mskCEP, QStringLiteral("01310100"));
    // No box may appear while typing; the joined texts show any that did.
    EXPECT_TRUE(amb.roteiro().textos().isEmpty()) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_EQ(f->cmbUF->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(f->txtCidade->text(), QStringLiteral("SAO PAULO"));
    amb.roteiro().responder(Resposta::Ok);
    QTest::mouseClick(f->CmdConf, Qt::LeftButton);

    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Beneficiário cadastrado com sucesso.")});
    // Exactly one row is saved, with the city and UF that the CEP filled.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cod_cedente, Cidade, UF FROM TBCEDENTE")),
              (QList<QStringList>{{codigo, QStringLiteral("SAO PAULO"), QStringLiteral("SP")}}));
}

} // namespace
