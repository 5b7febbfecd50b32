// What the program's start runs once per recorded remittance file finds its
// rows by an index, over an office with a history: the plans of those
// statements walk over no table that grows with it.

#include "tests/remittance/remessa_apoio.h"

#include "remittance/resumo.h"
#include "tests/support/gravadas.h"
#include "tests/support/planos.h"

namespace fx::teste::remessa400 {
namespace {

constexpr int ArquivosDeCadaTipo = 20;

class PlanosDaRecuperacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pasta()));
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        gerarHistorico({.cedente = Cedente});
    }

    QString pasta() const { return amb.raiz() + QStringLiteral("/remessas"); }
    QString em(const QString &nome) const { return pasta() + QLatin1Char('/') + nome; }

    // A file left under its temporary name, and its row as this database's
    // run into the folder recorded it.
    void guardar(const QString &nome, qint64 numero, const QString &situacao, bool enviada)
    {
        const QByteArray conteudo = QStringLiteral("remessa %1 de 14/03/2024, arquivo %2").arg(numero).arg(nome).toLatin1();
        QFile f(em(temporarioDe(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(conteudo), conteudo.size());
        f.close();
        inserirGravadaDoBanco({.pasta = pasta(),
                               .temporario = temporarioDe(nome),
                               .nome = nome,
                               .numero = numero,
                               .resumo = situacao == QLatin1String("G") ? QString() : remittance::resumoArquivoRemessa(conteudo),
                               .situacao = situacao,
                               .enviada = enviada});
        if (enviada)
            pedidoEnviadoNaRemessa(numero);
    }

    Ambiente amb;
};

// Files of each kind a start meets, as many as the items: of remittances
// held as sent (named and told ready), of remittances undone (removed), of
// runs that have not committed (another workstation's, maybe), of
// remittances the data no longer hold as sent, and of remittances undone
// that the data hold as sent again (a restore took them back, or the bank
// had answered part of them). Starts follow one another until each file of a
// remittance held as sent has its name.
TEST_F(PlanosDaRecuperacao, OInicioComArquivosGuardados)
{
    QStringList prontos;
    for (int i = 1; i <= ArquivosDeCadaTipo; ++i) {
        const QString pronto = QStringLiteral("COBR400_%1_14032024100000.txt").arg(i);
        prontos << pronto;
        guardar(pronto, i, QStringLiteral("R"), true);
        guardar(QStringLiteral("COBR400_%1_14032024110000.txt").arg(100 + i), 100 + i, QStringLiteral("D"), false);
        guardar(QStringLiteral("COBR400_%1_14032024120000.txt").arg(200 + i), 0, QStringLiteral("G"), false);
        guardar(QStringLiteral("COBR400_%1_14032024130000.txt").arg(300 + i), 300 + i, QStringLiteral("R"), false);
        guardar(QStringLiteral("COBR400_%1_14032024140000.txt").arg(400 + i), 400 + i, QStringLiteral("D"), true);
    }

    GravadorDePlanos gravador;
    int inicios = 0;
    while (inicios < 3 * ArquivosDeCadaTipo
           && !std::all_of(prontos.cbegin(), prontos.cend(), [&](const QString &n) { return QFile::exists(em(n)); })) {
        recuperarAoIniciar();
        ++inicios;
    }
    gravador.parar();
    // Each told ready under its name; the files of the remittances undone
    // removed.
    for (int i = 1; i <= ArquivosDeCadaTipo; ++i)
        EXPECT_FALSE(QFile::exists(em(temporarioDe(QStringLiteral("COBR400_%1_14032024110000.txt").arg(100 + i))))) << i;
    EXPECT_LT(inicios, ArquivosDeCadaTipo);
    ASSERT_FALSE(gravador.porItem(ArquivosDeCadaTipo).isEmpty());
    EXPECT_TRUE(gravador.semVarreduras(ArquivosDeCadaTipo)) << gravador.relatorio(ArquivosDeCadaTipo).toStdString();
}

} // namespace
} // namespace fx::teste::remessa400
