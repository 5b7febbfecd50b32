// Benchmark (label "bench", outside the test command): the sent-titles list
// and the remittance's candidate list of one beneficiary at 100 000 and
// 1 000 000 titles against their floor, the same rows read in the same
// order by bare SQLite in the same run. Targets: within 3 times the floor at
// each size, the time per row growing by at most half from the first size
// to the second.

#include "tests/remittance/tela_apoio.h"

#include "remittance/frmremessa_rel.h"
#include "remittance/frmtitulos_relaciona_gerados.h"
#include "shell/listview.h"
#include "tests/support/bench_piso.h"

#include <QApplication>

namespace fx::teste::remessa {
namespace {

using fx::remittance::FrmRemessa_REL;
using fx::remittance::FrmTitulos_relaciona_Gerados;

// n titles of one beneficiary, sent in remittance 1 or not sent, in one
// statement and one transaction.
void semearEnviados(qint64 n, bool enviados = true)
{
    // The beneficiary row goes in first, so that every seeded title's Cod_cedente refers to it.
    inserirCedente(Cedente, QStringLiteral("BENEFICIÁRIO DE TESTE"));
    Transacao t;
    // The recursive CTE yields i = 1..n, and n binds the first placeholder. Every column is
    // derived from i. For i = 42: Nosso_Numero is '00000042', NC_Nosso_Numero is '42' (42 % 97),
    // the due date is '15/07/2032' (1+42%28, 1+42%12, 2030+42%20) and the value is 1554/100.0 + 1
    // = 16.54. The last two placeholders put the remittance number 1 and its date on sent titles,
    // and 0 and an empty string on the others.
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
                       " 'RUA A, 10', '01310100', 'SAO PAULO', 'SP', '', '', '', 'N', 'N', '01/03/2024 09:00:00', ?, ?"
                       " FROM n"),
        {n, Cedente, enviados ? 1 : 0, enviados ? QStringLiteral("02/03/2024") : QString()});
    // All n rows are committed together, so the screen and the floor read the same committed data.
    t.confirmar();
}

// This is the floor for the sent-titles list. Rows with numero_registro > 0 are exactly those that
// semearEnviados(n) seeds with the default enviados = true.
const QString SqlEnviados = QStringLiteral(
    "SELECT T.Nosso_numero, T.NC_Nosso_Numero, T.Seu_Numero, T.Data_Vencimento, T.Valor_Titulo,"
    " C.Descricao_especie, T.Nome_sacado, T.Cod_Titulo, T.tipo_vencimento, T.Ult_atualizacao, T.numero_registro,"
    " T.data_registro, COALESCE(T.cod_ocorrencia, 0) AS ocorrencia, T.cod_ocorrencia_rejeitada"
    " FROM TBCARTEIRA C INNER JOIN TBTITULO T ON C.cod_carteira = T.Cod_Carteira"
    " INNER JOIN TBCEDENTE CE ON T.Cod_cedente = CE.Cod_cedente"
    " WHERE T.numero_registro > 0 AND CE.Cod_cedente = ?"
    " ORDER BY T.Nosso_numero DESC, T.Seu_Numero DESC");

// Each call builds its own Ambiente and seeds it, so the 1 000 000-title run does not inherit the
// 100 000 rows of the earlier run.
bench::Figura medirEnviados(qint64 n)
{
    Ambiente amb;
    EXPECT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
    gsUsuario = QStringLiteral("O'BRIEN");
    amb.roteiro().aceitarAvisos(true);
    semearEnviados(n);

    auto lista = std::make_unique<FrmTitulos_relaciona_Gerados>(nullptr, ServicosLista{});
    lista->resize(1000, 700);
    lista->show();
    // The window is shown and exposed before measuring starts, so the timed search runs against a
    // mapped window.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista.get()));
    QApplication::processEvents();
    bench::Piso piso(amb.caminhoBanco());
    // The screen side returns how many rows the list view holds after a search. The floor side
    // reads the same rows with the same query through bench::Piso on the same database file.
    bench::Figura f = bench::medir(
        n,
        [&] {
            lista->CmdPesquisa_Click();
            // Pending events are processed so that updates queued by the search reach the list
            // before its rows are counted.
            QApplication::processEvents();
            return qint64(lista->lvwRelaciona->quantidade());
        },
        [&] { return piso.ler(SqlEnviados, {Cedente}); });
    // The window is destroyed here, while the environment it ran in still exists.
    lista.reset();
    return f;
}

// This is the floor for the candidate list: unsent titles (numero_registro null or 0) of
// Tipo_Cobranca 'C', the value every seeded title has.
const QString SqlCandidatos = QStringLiteral(
    "SELECT T.Cod_Titulo, T.Nosso_Numero, T.NC_Nosso_Numero, T.Seu_Numero, T.tipo_vencimento, T.Data_Vencimento,"
    " T.Valor_Titulo, T.Nome_sacado, C.Descricao_especie,"
    " CASE WHEN COALESCE(T.numero_registro, 0) = 0 AND COALESCE(T.cod_ocorrencia, 0) NOT IN (0, 3)"
    " AND COALESCE(T.Cod_Carteira, 0) NOT IN (12, 13) THEN T.cod_ocorrencia || ' ' || T.data_ocorrencia ELSE '' END"
    " FROM TBTITULO T INNER JOIN TBCARTEIRA C ON C.cod_carteira = T.Cod_Carteira WHERE 1 = 1"
    " AND T.Cod_cedente = ? AND COALESCE(T.numero_registro, 0) = 0 AND ucase(T.Tipo_Cobranca) = 'C'"
    " ORDER BY T.Nosso_Numero, T.Cod_Titulo");

bench::Figura medirCandidatos(qint64 n)
{
    Ambiente amb;
    EXPECT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
    gsUsuario = QStringLiteral("O'BRIEN");
    amb.roteiro().aceitarAvisos(true);
    // With enviados false, every title has numero_registro 0, so all n of them are candidates.
    semearEnviados(n, false);

    auto lista = std::make_unique<FrmRemessa_REL>(nullptr, ServicosLista{});
    lista->resize(1000, 700);
    lista->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista.get()));
    QApplication::processEvents();
    bench::Piso piso(amb.caminhoBanco());
    bench::Figura f = bench::medir(
        n,
        [&] {
            lista->CmdPesquisa_Click();
            QApplication::processEvents();
            return qint64(lista->lvwRelaciona->quantidade());
        },
        [&] { return piso.ler(SqlCandidatos, {Cedente}); });
    lista.reset();
    return f;
}

TEST(BenchGeradosPiso, EnviadosDeUmBeneficiarioContraOPiso)
{
    // The smaller size is measured first. conferirCrescimento then compares the two figures
    // returned.
    const bench::Figura menor = medirEnviados(100000);
    bench::relatar("lista de títulos enviados", menor, 3.0, 300);
    const bench::Figura maior = medirEnviados(1000000);
    bench::relatar("lista de títulos enviados", maior, 3.0, 300);
    bench::conferirCrescimento("lista de títulos enviados", menor, maior);
}

TEST(BenchGeradosPiso, CandidatosDaRemessaContraOPiso)
{
    const bench::Figura menor = medirCandidatos(100000);
    bench::relatar("lista de candidatos da remessa", menor, 3.0, 300);
    const bench::Figura maior = medirCandidatos(1000000);
    bench::relatar("lista de candidatos da remessa", maior, 3.0, 300);
    bench::conferirCrescimento("lista de candidatos da remessa", menor, maior);
}

} // namespace
} // namespace fx::teste::remessa
