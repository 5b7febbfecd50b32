// Benchmark (label "bench", outside the test command): the title list of one
// beneficiary at 100 000 and 1 000 000 titles against its floor, the same
// rows read in the same order by bare SQLite in the same run. Targets: the
// list within 3 times its floor at each size, the time per row growing by at
// most half from the first size to the second, at most 300 bytes of heap per
// row beyond the text the list shows.

#include "tests/titles/list/apoio.h"

#include "shell/listview.h"
#include "tests/support/bench_piso.h"
#include "titles/list/frmtitulos_relaciona.h"

#include <QApplication>
#include <QComboBox>

namespace fx::teste::lista {
namespace {

using fx::titles::lista::FrmTitulos_relaciona;

// n titles of one beneficiary, not sent, due in years to come (so the list
// offers no clean-up), in one statement and one transaction.
void semearTitulos(qint64 n)
{
    inserirCedente(Cedente, QStringLiteral("BENEFICIÁRIO DE TESTE"));
    Transacao t;
    gCnnBanco.executar(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO TBTITULO (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                       " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao,"
                       " Seu_Numero, Valor_Titulo, Data_Vencimento, Ind_Aceite, Chave_Cliente, Forma_Cobranca,"
                       " Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado, Cidade_Sacado, UF_Sacado,"
                       " Tipo_Sacador, Cod_Sacador, Nome_Sacador, Ind_Msg_frente, Ind_Instrucao, Ult_atualizacao,"
                       " numero_registro, data_registro)"
                       " SELECT i, 'D', 'C', 'B', ?, printf('%08d', i), printf('%02d', i % 97), 1, 1, 1, '01/03/2024',"
                       " 'NF-' || (i * 7919 % 1000003), (i * 37 % 1000000) / 100.0 + 1,"
                       " printf('%02d/%02d/%04d', 1 + i % 28, 1 + i % 12, 2030 + i % 20), 'N', 'PED ' || i, 'U',"
                       " 'F', printf('%011d', i * 13 % 99999999999), 'PAGADOR ' || printf('%05d', i * 7 % 50000),"
                       " 'RUA A, 10', '01310100', 'SAO PAULO', 'SP', '', '', '', 'N', 'N', '01/03/2024 09:00:00', 0, ''"
                       " FROM n"),
        {n, Cedente});
    t.confirmar();
}

// The list's statement, as the floor runs it.
const QString SqlDigitados = QStringLiteral(
    "SELECT TBTITULO.Nosso_numero, TBTITULO.NC_Nosso_Numero, TBTITULO.Seu_Numero, TBTITULO.Data_Vencimento,"
    " TBTITULO.Valor_Titulo, TBCARTEIRA.Descricao_especie, TBTITULO.Nome_sacado, TBTITULO.Cod_Titulo,"
    " TBTITULO.tipo_vencimento, TBTITULO.Ult_atualizacao, TBTITULO.Cod_cedente"
    " FROM (TBCARTEIRA INNER JOIN TBTITULO ON TBCARTEIRA.cod_carteira = TBTITULO.Cod_Carteira)"
    " INNER JOIN TBCEDENTE ON TBTITULO.Cod_cedente = TBCEDENTE.Cod_cedente"
    " WHERE TBTITULO.numero_registro = 0 AND TBCEDENTE.Cod_cedente = ?"
    " ORDER BY TBTITULO.Nosso_numero DESC, TBTITULO.Seu_Numero DESC");

// The characters of the columns the user sees, over every row.
qint64 textoMostrado(const ListView &l)
{
    qint64 n = 0;
    for (int c = 0; c < l.colunas(); ++c) {
        if (l.colunaOculta(c))
            continue;
        for (int i = 0; i < l.quantidade(); ++i)
            n += l.celula(i, c).size();
    }
    return n;
}

bench::Figura medirListaDeTitulos(qint64 n)
{
    Ambiente amb;
    EXPECT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
    gsUsuario = QStringLiteral("O'BRIEN");
    amb.roteiro().aceitarAvisos(true);
    semearTitulos(n);

    auto lista = std::make_unique<FrmTitulos_relaciona>(nullptr, ServicosLista{});
    lista->resize(1000, 700);
    lista->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista.get()));
    QApplication::processEvents();
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), n) << "a lista abre com a pesquisa do beneficiário";
    EXPECT_FALSE(lista->CmbCedente->currentText().trimmed().isEmpty());

    bench::Piso piso(amb.caminhoBanco());
    bench::Figura f = bench::medir(
        n,
        [&] {
            lista->CmdPesquisa_Click();
            QApplication::processEvents();
            return qint64(lista->lvwRelaciona->quantidade());
        },
        [&] { return piso.ler(SqlDigitados, {Cedente}); });
    // What the list holds: the heap its screen gives back when it goes,
    // the database's page cache left out (it stays with the connection).
    const qint64 comLista = bench::heapEmUso();
    const qint64 texto = 2 * textoMostrado(*lista->lvwRelaciona);
    lista.reset();
    f.bytesPorLinha = double(comLista - bench::heapEmUso() - texto) / double(std::max<qint64>(n, 1));
    return f;
}

TEST(BenchListaPiso, TitulosDeUmBeneficiarioContraOPiso)
{
    const bench::Figura menor = medirListaDeTitulos(100000);
    bench::relatar("lista de títulos", menor, 3.0, 300);
    const bench::Figura maior = medirListaDeTitulos(1000000);
    bench::relatar("lista de títulos", maior, 3.0, 300);
    bench::conferirCrescimento("lista de títulos", menor, maior);
    EXPECT_LT(menor.ms, 1000) << "menos de 1 s com 100 000 títulos (máquina sem carga)";
}

} // namespace
} // namespace fx::teste::lista
