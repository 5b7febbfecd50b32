// Benchmark (label "bench", outside the test command): the undo of a
// remittance of 4 000 items, 2 000 titles sent and 2 000 requests whose
// titles hold answers of the bank to instructions, some before the
// remittance and some after. Targets (the median of three rounds): the undo
// screen lists it in under 1 s; the undo takes it back in under 2 s (its
// statements find each title sent by its value, one by one).

#include "tests/remittance/tela_apoio.h"

#include "maskfield/maskfield.h"
#include "remittance/desfazer_dados.h"
#include "remittance/frmremessa_desfazer.h"
#include "remittance/telas_dados.h"
#include "tests/support/bench_piso.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <vector>

namespace fx::teste::remessa {
namespace {

constexpr int Titulos = 2000;
constexpr int Pedidos = 2000;

// Remittance 2 of 02/03/2024: titles 1 to 2 000 sent, and a write-off of
// each of titles 2 001 to 4 000 (registered by remittance 1), whose titles
// took two answers to instructions: one applied before remittance 2 was
// made, one after it, every second of them dated before its day.
void montar()
{
    inserirCedente(Cedente, QStringLiteral("BENEFICIÁRIO DE TESTE"));
    Transacao t;
    gCnnBanco.executar(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO TBTITULO (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                       " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao,"
                       " Seu_Numero, Valor_Titulo, Data_Vencimento, Ind_Aceite, Tipo_Sacado, Cod_Sacado, Nome_Sacado,"
                       " Ult_atualizacao, numero_registro, data_registro, cod_ocorrencia, data_ocorrencia)"
                       " SELECT i, 'D', 'C', 'B', ?, printf('%08d', i), '37', 1, 1, 1, '01/03/2024', 'NF-' || i,"
                       " 10 + i, '10/04/2024', 'N', 'F', '52998224725', 'PAGADOR ' || i, '01/03/2024 09:00:00',"
                       " CASE WHEN i <= ? THEN 2 ELSE 1 END, '02/03/2024', CASE WHEN i % 3 = 0 THEN 2 ELSE 0 END, ''"
                       " FROM n"),
        {Titulos + Pedidos, Cedente, Titulos});
    gCnnBanco.executar(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                       " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                       " num_remessa) SELECT i, ?, CASE WHEN i <= ? THEN CAST(i AS TEXT) ELSE printf('%08d', i) END,"
                       " '37', CASE WHEN i <= ? THEN 'G' ELSE 'B' END, '02/03/2024', '02/03/2024 00:00:00',"
                       " '02/03/2024', 2 FROM n"),
        {Titulos + Pedidos, Cedente, Titulos, Titulos});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                      " VALUES (1, ?, '02/03/2024', 1), (2, ?, '02/03/2024', 2)"),
                       {Cedente, Cedente});
    gCnnBanco.executar(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                       " data_ocorrencia, Ultima_remessa, Incerta)"
                       " SELECT ?, i, 21, '02/03/2024', 1, 0 FROM n UNION ALL"
                       " SELECT ?, i, 14, CASE WHEN i % 2 = 0 THEN '01/03/2024' ELSE '04/03/2024' END, 2, 0 FROM n"),
        {Titulos + 1, Titulos + Pedidos, Cedente, Cedente});
    t.confirmar();
}

TEST(BenchDesfazer, QuatroMilItensListadosEDesfeitos)
{
    std::vector<double> lista;
    std::vector<double> desfazer;
    for (int rodada = 0; rodada < 3; ++rodada) {
        Ambiente amb;
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
        amb.roteiro().aceitarAvisos(true);
        montar();
        auto tela = std::make_unique<remittance::FrmRemessa_DESFAZER>(nullptr, ServicosLista{});
        tela->resize(1000, 700);
        tela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        tela->MskDataRemessa->setClipText(QStringLiteral("02032024"));
        tela->TxtNumRemessa->setText(QStringLiteral("2"));
        lista.push_back(bench::medirMs([&] {
            tela->CmdPesquisa_Click();
            QApplication::processEvents();
        }));
        ASSERT_EQ(tela->lvwRelaciona->quantidade(), Titulos + Pedidos);
        const remittance::ChaveRemessa chave{Cedente, QStringLiteral("02/03/2024"), 2};
        const QList<remittance::ItemRemessa> itens = remittance::itensDaRemessa(gCnnBanco, chave);
        remittance::ResultadoDesfazer r;
        desfazer.push_back(bench::medirMs([&] { r = remittance::desfazerRemessa(gCnnBanco, chave, itens); }));
        // The titles the bank had not registered, and the write-offs whose
        // answer after the remittance was dated before it.
        EXPECT_EQ(r.titulosDesfeitos, Titulos - Titulos / 3);
        EXPECT_EQ(r.pedidosDesfeitos, Pedidos / 2);
        tela.reset();
    }
    const double msLista = bench::mediana(lista);
    const double msDesfazer = bench::mediana(desfazer);
    std::printf(
        "Desfazer remessa de %d itens: lista %.0f ms (alvo < 1000 ms), desfazer %.0f ms (alvo < 2000 ms); medianas de 3\n",
        Titulos + Pedidos, msLista, msDesfazer);
    EXPECT_LT(msLista, 1000);
    EXPECT_LT(msDesfazer, 2000);
}

} // namespace
} // namespace fx::teste::remessa
