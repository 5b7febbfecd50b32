// What a remittance run and its undo run once per title or request finds its
// rows by an index, over an office with a history: the plans of those
// statements walk over no table that grows with it.

#include "tests/remittance/remessa_apoio.h"

#include "tests/support/planos.h"

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::ChaveRemessa;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;

constexpr int ItensPorTipo = 30;
const QString OutroCedente = QStringLiteral("0002765432109");

// The nosso número of the history's title `i` (tests/support/planos.h).
QString doHistorico(int i) { return QStringLiteral("%1").arg(70000001 + i, 8, 10, QLatin1Char('0')); }

// Two beneficiaries with a history each; of the first, titles not sent
// with their instructions and messages, an alteration (with its changed
// field) and a write-off of older titles, as many of each as the items.
class PlanosDaRemessa : public ::testing::Test {
protected:
    void SetUp() override
    {
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        inserirCedente(OutroCedente, QStringLiteral("EMPRESA DOIS"), QStringLiteral("11222333000181"));
        gerarHistorico({.cedente = Cedente});
        gerarHistorico({.cedente = OutroCedente, .primeiroCodigo = 200001});
        for (int i = 1; i <= ItensPorTipo; ++i) {
            inserirTitulo(i, {{QStringLiteral("Seu_Numero"), QStringLiteral("NF-%1").arg(i)}});
            inserirInstrucao(i, 16, QStringLiteral(""), 5, 0, 0);
            inserirMensagem(i, QStringLiteral("F"), QStringLiteral("Não receber após o vencimento."));
            inserirPedido(1000 + i, QStringLiteral("A"), doHistorico(i), QStringLiteral("00"),
                          {{6, QStringLiteral("30/04/2024")}});
            inserirPedido(2000 + i, QStringLiteral("B"), doHistorico(100 + i), QStringLiteral("00"));
        }
    }

    // The run of every row, in the order the list shows them.
    OpcoesRemessa opcoes() const
    {
        OpcoesRemessa o;
        o.caminho = amb.raiz() + QStringLiteral("/remessas/r.txt");
        o.codCedente = Cedente;
        for (int i = 1; i <= ItensPorTipo; ++i)
            o.itens << titulo(i) << alteracao(1000 + i) << baixa(2000 + i);
        return o;
    }

    Ambiente amb;
};

TEST_F(PlanosDaRemessa, ARemessaDeTitulosEPedidos)
{
    const OpcoesRemessa o = opcoes();
    GravadorDePlanos gravador;
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    gravador.parar();
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.titulos, ItensPorTipo);
    EXPECT_EQ(r.alteracoes, ItensPorTipo);
    EXPECT_EQ(r.baixas, ItensPorTipo);
    ASSERT_FALSE(gravador.porItem(ItensPorTipo).isEmpty());
    EXPECT_TRUE(gravador.semVarreduras(ItensPorTipo)) << gravador.relatorio(ItensPorTipo).toStdString();
}

TEST_F(PlanosDaRemessa, ODesfazerDaRemessa)
{
    const ResultadoRemessa feita = BprGeraRemessaCobranca(gCnnBanco, opcoes());
    ASSERT_TRUE(feita.ok) << feita.falha.toStdString();
    const ChaveRemessa chave{Cedente, feita.dataRemessa, feita.numeroRemessa};

    GravadorDePlanos gravador;
    const QList<remittance::ItemRemessa> itens = remittance::itensDaRemessa(gCnnBanco, chave);
    const remittance::ResultadoDesfazer r = remittance::desfazerRemessa(gCnnBanco, chave, itens);
    gravador.parar();
    ASSERT_EQ(itens.size(), 3 * ItensPorTipo);
    EXPECT_EQ(r.titulosDesfeitos, ItensPorTipo);
    EXPECT_EQ(r.pedidosDesfeitos, 2 * ItensPorTipo);
    ASSERT_FALSE(gravador.porItem(ItensPorTipo).isEmpty());
    EXPECT_TRUE(gravador.semVarreduras(ItensPorTipo)) << gravador.relatorio(ItensPorTipo).toStdString();
}

// Every title listed was collected by the bank without registration and
// paid (06), and then debited a tariff (28), its last answer: the
// remittance list reads each one's payment among its answers, and "Banco já
// tem" over all of them reads and records each by the index of its title.
TEST_F(PlanosDaRemessa, AListaEOBancoJaTemDosTitulosCobradosSemRegistro)
{
    for (int i = 1; i <= ItensPorTipo; ++i) {
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = 12, cod_ocorrencia = 28,"
                                          " data_ocorrencia = '15/03/2024' WHERE Cod_Titulo = ?"),
                           {i});
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                          " data_ocorrencia) VALUES (?1, ?2, 6, '14/03/2024'), (?1, ?2, 28, '15/03/2024')"),
                           {Cedente, i});
    }
    const QList<ItemOcorrencia> descricoes = listarOcorrencias(gCnnBanco);
    remittance::FiltroCandidatos filtro;
    filtro.cedente = Cedente;
    QList<remittance::ListadoComAtencao> listados;
    GravadorDePlanos gravador;
    remittance::lerTitulosCandidatos(gCnnBanco, filtro, [&](const Linha &l) {
        using namespace remittance;
        const MarcaAtencao marca{l.texto(CanResposta), retomadasDoTexto(l.texto(CanRetomadas)),
                                 carteiraSemRegistro(l.inteiro(CanCodCarteira))};
        listados << ListadoComAtencao{{TipoCandidato::Titulo, l.inteiro(CanCodigo),
                                       l.texto(CanNosso) + QStringLiteral("-") + l.texto(CanNc), false,
                                       textoAtencao(TipoCandidato::Titulo, marca, descricoes), marca},
                                      l.texto(CanCarimbo)};
    });
    const remittance::ResultadoBancoJaTem r = remittance::registrarQueOBancoTem(gCnnBanco, Cedente, listados, descricoes);
    gravador.parar();
    ASSERT_EQ(listados.size(), ItensPorTipo);
    EXPECT_EQ(listados.first().candidato.atencao, QStringLiteral("O banco já cobrou este título: LIQUIDAÇÃO em 14/03/2024"));
    EXPECT_EQ(r.registrados.size(), ItensPorTipo);
    ASSERT_FALSE(gravador.porItem(ItensPorTipo).isEmpty());
    EXPECT_TRUE(gravador.semVarreduras(ItensPorTipo)) << gravador.relatorio(ItensPorTipo).toStdString();
}

} // namespace
} // namespace fx::teste::remessa400
