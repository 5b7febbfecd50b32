// The wait window of the long operations and the common dialog facade.

#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "shell/dialogo.h"
#include "shell/espera.h"
#include "tests/support/ambiente.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <limits>
#include <ostream>

namespace fx::teste {
namespace {

// The bar keeps a double value held within [0, max]: negatives and NaN become 0, and anything
// above the maximum becomes the maximum, with no exception.
TEST(BarraProgresso, ValoresFracionariosESegurosNosLimites)
{
    BarraProgresso b;
    b.definirMax(2500.5);
    struct Caso {
        double valor;
        double guardado;
    };
    const Caso casos[] = {
        {0, 0},           {1250.25, 1250.25},
        {2500.5, 2500.5}, {4000, 2500.5}, // a file of short lines reads more lines than its size/50 estimate
        {-3, 0},          {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_NO_THROW(b.definirValue(c.valor));
        EXPECT_DOUBLE_EQ(b.Value(), c.guardado);
    }
    // 1250.25 is exactly half of 2500.5, so percentual gives 50 and the inner QProgressBar sits at
    // half of its integer maximum.
    b.definirValue(1250.25);
    EXPECT_DOUBLE_EQ(b.percentual(), 50.0);
    EXPECT_EQ(b.barra()->value(), b.barra()->maximum() / 2);

    // A maximum lowered under the value holds the value at it.
    b.definirMax(1000);
    // Lowering the maximum to 1000 pulls the stored 1250.25 down to 1000.
    EXPECT_DOUBLE_EQ(b.Value(), 1000);
}

// FrmEspera gets a callback that records each text it sends to the panel; amb and painel are
// declared before espera, so they exist when it is built.
class EsperaTeste : public ::testing::Test {
protected:
    Ambiente amb;
    QStringList painel;
    FrmEspera espera{nullptr, [this](const QString &t) { painel << t; }};
};

TEST_F(EsperaTeste, RecusaFecharAteAImportacaoConcluirELimpaOPainelAntes)
{
    espera.Lbldescricao->setText(QStringLiteral("Importando CEP..."));
    espera.ProgressBar1->definirMax(10);
    // A value of 11 against a maximum of 10 is held at 10.
    espera.ProgressBar1->definirValue(11);
    EXPECT_DOUBLE_EQ(espera.ProgressBar1->Value(), 10);
    espera.mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&espera));
    EXPECT_FALSE(espera.isModal());
    EXPECT_EQ(espera.Lbldescricao->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_GE(amb.roteiro().eventosProcessados(), 1) << "deixa a janela se pintar";

    // While gbImportacaoConcluida is false, both close() and Esc are refused, yet each request
    // still clears the panel, leaving two empty entries.
    gbImportacaoConcluida = false;
    EXPECT_FALSE(espera.close());
    EXPECT_TRUE(espera.isVisible());
    QTest::keyClick(&espera, Qt::Key_Escape);
    EXPECT_TRUE(espera.isVisible()) << "Esc também é recusado";
    EXPECT_EQ(painel, (QStringList{QString(), QString()})) << "o painel é limpo a cada pedido";

    // Once the import has ended, close succeeds and clears the panel a third time.
    gbImportacaoConcluida = true;
    EXPECT_TRUE(espera.close());
    EXPECT_FALSE(espera.isVisible());
    EXPECT_EQ(painel.size(), 3);
}

TEST(CommonDialog, CancelarComCancelErrorLevanta32755)
{
    Ambiente amb;
    CommonDialog dlg;
    dlg.CancelError = true;
    dlg.FileName = QStringLiteral("anterior.mdb");
    // A nullopt file scripts the next file dialog as cancelled.
    amb.roteiro().arquivo(std::nullopt);
    try {
        dlg.ShowSave();
        ADD_FAILURE() << "o cancelamento deveria levantar o erro";
    } catch (const Erro &e) {
        EXPECT_EQ(e.numero(), 32755);
    }
    // With CancelError set, cancelling raises Erro 32755 and leaves FileName as it was.
    EXPECT_EQ(dlg.FileName, QStringLiteral("anterior.mdb")) << "o cancelamento não muda o nome";

    // Without CancelError a cancel is only a false answer.
    dlg.CancelError = false;
    amb.roteiro().arquivo(std::nullopt);
    // Without CancelError the same cancel only makes ShowOpen return false.
    EXPECT_FALSE(dlg.ShowOpen());

    dlg.CancelError = true;
    // Cancelled colour and printer dialogs also raise the error; a confirmed printer setup returns
    // true.
    amb.roteiro().cor(std::nullopt);
    EXPECT_THROW(dlg.ShowColor(), Erro);
    amb.roteiro().configuracao(false);
    EXPECT_THROW(dlg.ShowPrinter(), Erro);
    amb.roteiro().configuracao(true);
    EXPECT_TRUE(dlg.ShowPrinter());
}

TEST(CommonDialog, MontaODialogoEGuardaOsFlagsEntreComandos)
{
    Ambiente amb;
    CommonDialog dlg;
    dlg.InitDir = amb.pastaDados();
    // Flags are set once here; the second command sets none, so the save dialog still asks before
    // overwriting, until Flags becomes 0 below.
    dlg.Flags = 2054;
    dlg.DialogTitle = QStringLiteral("Informe o caminho do arquivo");
    amb.roteiro().arquivo(amb.pastaDados() + QStringLiteral("/retorno.ret"));
    EXPECT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(dlg.FileName, amb.pastaDados() + QStringLiteral("/retorno.ret"));

    // A later command sets no flags: the overwrite prompt stays.
    dlg.DefaultExt = QStringLiteral("mdb");
    dlg.Filter = QStringLiteral("Todos Arquivos|*.*|");
    dlg.DialogTitle = QStringLiteral("Informe o caminho onde o arquivo de backup será salvo");
    dlg.FileName = QStringLiteral("fxdata_15032024.mdb");
    amb.roteiro().arquivo(amb.raiz() + QStringLiteral("/backup/fxdata_15032024.mdb"));
    EXPECT_TRUE(dlg.ShowSave());

    // Each shown dialog's description is recorded, so its title, folder, filters and options can
    // be checked after the fact.
    const auto &mostrados = amb.roteiro().dialogosMostrados();
    ASSERT_EQ(mostrados.size(), 2);
    EXPECT_EQ(mostrados[0].tipo, plataforma::TipoDialogo::Abrir);
    EXPECT_EQ(mostrados[0].dialogo.titulo, QStringLiteral("Informe o caminho do arquivo"));
    EXPECT_EQ(mostrados[0].dialogo.pastaInicial, amb.pastaDados());
    // No Filter was set for the first command, so the dialog gets no filters.
    EXPECT_TRUE(mostrados[0].dialogo.filtros.isEmpty());
    EXPECT_EQ(mostrados[1].tipo, plataforma::TipoDialogo::Salvar);
    EXPECT_TRUE(mostrados[1].dialogo.confirmaSobrescrever);
    EXPECT_EQ(mostrados[1].dialogo.extensaoPadrao, QStringLiteral("mdb"));
    EXPECT_EQ(mostrados[1].dialogo.nomeArquivo, QStringLiteral("fxdata_15032024.mdb"));
    EXPECT_EQ(mostrados[1].dialogo.filtros, QStringList{QStringLiteral("Todos Arquivos (*.*)")});
    EXPECT_EQ(dlg.FileName, amb.raiz() + QStringLiteral("/backup/fxdata_15032024.mdb"));

    dlg.Flags = 0;
    amb.roteiro().arquivo(amb.raiz() + QStringLiteral("/backup/outro.mdb"));
    EXPECT_TRUE(dlg.ShowSave());
    EXPECT_FALSE(amb.roteiro().dialogosMostrados().last().dialogo.confirmaSobrescrever);
}

// filtrosDe reads the Filter as description|pattern pairs; semicolons between patterns become
// spaces in parentheses, and a trailing '|' is ignored. A description already ending in its
// pattern is not repeated, and a description without a pattern yields nothing.
TEST(CommonDialog, FiltroEmParesDeTextoEPadrao)
{
    struct Caso {
        QString filter;
        QStringList filtros;
    };
    const Caso casos[] = {
        {QString(), {}},
        {QStringLiteral("Todos Arquivos|*.*|"), {QStringLiteral("Todos Arquivos (*.*)")}},
        {QStringLiteral("Arquivos Texto|*.txt;*.rem|Todos|*.*"),
         {QStringLiteral("Arquivos Texto (*.txt *.rem)"), QStringLiteral("Todos (*.*)")}},
        {QStringLiteral("Banco (*.mdb)|*.mdb|"), {QStringLiteral("Banco (*.mdb)")}},
        {QStringLiteral("Sem padrão|"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(CommonDialog::filtrosDe(c.filter), c.filtros);
    }
}

} // namespace
} // namespace fx::teste
