// Benchmark (label "bench", outside the test command): the undo of a
// remittance of 4 000 items, 2 000 titles sent and 2 000 requests whose
// titles hold answers of the bank, over a year's history, against the same
// undo over none. The history is the beneficiary's 100 000 older titles
// (70 000 live, 30 000 cleaned up), sent in a year of remittances (750,
// numbered 1 to 3 each day), with their log rows, the items the remittances
// carried, 20 000 requests and the bank's answers to all of them. The floor
// of each figure is the same work in a database that holds the remittance
// and nothing else, measured in the same run, round by round. Targets (the
// median of the rounds' ratios): the undo within 1.5 times its floor, and the
// undo screen's list of the remittance within 1.5 times its floor. Every
// statement the undo runs per item finds its row by its key, and what it
// reads once for the remittance (its rows, their titles, their answers) goes
// by their indexes: the history changes neither.

#include "tests/remittance/tela_apoio.h"

#include "maskfield/maskfield.h"
#include "remittance/desfazer_dados.h"
#include "remittance/frmremessa_desfazer.h"
#include "remittance/telas_dados.h"
#include "tests/support/bench_piso.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <cstdio>

namespace fx::teste::remessa {
namespace {

constexpr int Titulos = 2000;
constexpr int Pedidos = 2000;
// The history: a year of remittances, the titles they sent.
constexpr int RemessasDoAno = 750;
constexpr int TitulosAntigos = 100000;
constexpr int Rodadas = 11;
// Titles 1 to 2 000: every third one registered by the bank after the
// remittance was made (02) stays; the rest go back. Requests: every second
// one answered after the remittance by an answer of its kind, paired with
// it, stays.
constexpr int TitulosDesfeitos = Titulos - Titulos / 3;
constexpr int PedidosDesfeitos = Pedidos / 2;

// The day of remittance `m` (0 to 749) of the history, as SQL: three a day,
// working days of 2023.
const QString DiaDoHistorico = QStringLiteral("strftime('%d/%m/%Y', '2023-01-02', '+' || (%1 / 3) || ' days')");

// A year of the beneficiary's history, older than the remittance measured:
// the remittances, the titles each sent (seven in ten live, the others
// cleaned up), their log rows and items, a request of every fifth title with
// its item, and the bank's answers: every title's entry confirmed (02),
// every second one paid (06), every request answered.
void montarHistorico()
{
    Transacao t;
    gCnnBanco.executar(QStringLiteral("WITH RECURSIVE n(m) AS (SELECT 0 UNION ALL SELECT m + 1 FROM n WHERE m < ? - 1)"
                                      " INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                      " SELECT m + 1, ?, %1, m % 3 + 1 FROM n")
                           .arg(DiaDoHistorico.arg(QStringLiteral("m"))),
                       {RemessasDoAno, Cedente});
    // j: 1 to 100 000; its remittance m = (j - 1) % 750.
    const QString titulos = QStringLiteral(
        "WITH RECURSIVE n(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM n WHERE j < ?)"
        " INSERT INTO %1 (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente, Nosso_Numero,"
        " NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao, Seu_Numero, Valor_Titulo,"
        " Data_Vencimento, Ind_Aceite, Tipo_Sacado, Cod_Sacado, Nome_Sacado, Ult_atualizacao, numero_registro,"
        " data_registro, cod_ocorrencia, data_ocorrencia, COD_LIMPEZA)"
        " SELECT 10000 + j, 'D', 'C', 'B', ?, substr('0000000' || (10000 + j), -8), '37', 1, 1, 1, '01/01/2023', 'ANT-' || j, 10 "
        "+ j % 90,"
        " '10/12/2023', 'N', 'F', '52998224725', 'PAGADOR ' || j, '01/01/2023 09:00:00', (j - 1) % 750 % 3 + 1, %2,"
        " CASE WHEN j % 2 = 0 THEN 6 ELSE 2 END, %2, %3 FROM n WHERE %4");
    const QString dia = DiaDoHistorico.arg(QStringLiteral("((j - 1) % 750)"));
    gCnnBanco.executar(titulos.arg(QStringLiteral("TBTITULO"), dia, QStringLiteral("0"), QStringLiteral("j % 10 < 7")),
                       {TitulosAntigos, Cedente});
    gCnnBanco.executar(titulos.arg(QStringLiteral("TBTITULO_EXCLUIDO"), dia, QStringLiteral("1"), QStringLiteral("j % 10 >= 7")),
                       {TitulosAntigos, Cedente});
    // The log rows of the titles sent and the requests (a write-off of every
    // tenth title, an alteration of the other fifths), all sent.
    gCnnBanco.executar(QStringLiteral("WITH RECURSIVE n(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM n WHERE j < ?)"
                                      " INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                      " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                      " num_remessa)"
                                      " SELECT 10000 + j, ?, CAST(10000 + j AS TEXT), '37', 'G', %1, %1 || ' 00:00:00', %1,"
                                      "  (j - 1) % 750 % 3 + 1 FROM n"
                                      " UNION ALL SELECT 200000 + j, ?, substr('0000000' || (10000 + j), -8), '37',"
                                      "  CASE WHEN j % 10 = 0 THEN 'B' ELSE 'A' END, %1, %1 || ' 00:00:00', %1,"
                                      "  (j - 1) % 750 % 3 + 1 FROM n WHERE j % 5 = 0")
                           .arg(dia),
                       {TitulosAntigos, Cedente, Cedente});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                      " data_remessa, num_remessa) SELECT M.Cod_remessa, upper(A.situacao_titulo),"
                                      " CASE WHEN upper(A.situacao_titulo) = 'G' THEN CAST(A.nosso_numero AS INTEGER)"
                                      " ELSE A.cod_alteracao END, A.cod_cedente, CAST(A.nosso_numero AS INTEGER),"
                                      " A.data_remessa, A.num_remessa FROM TBALTERACAO_TITULO A JOIN TBREMESSA M"
                                      " ON M.data_remessa = A.data_remessa AND M.num_remessa = A.num_remessa"
                                      " WHERE A.cod_alteracao > 10000"));
    // Each item answered (the entry by 02, an alteration by 21, a write-off
    // by 10), paired with it; every second title paid after.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                      " data_ocorrencia, Ultima_remessa, Incerta, Arquivo, Linha, Remessa_par, Tipo_par,"
                                      " Item_par) SELECT I.Cod_cedente, I.Nosso_Numero,"
                                      " CASE I.Tipo WHEN 'G' THEN 2 WHEN 'A' THEN 21 ELSE 10 END, I.data_remessa,"
                                      " I.Cod_remessa, 0, 'sha256:1:' || I.Cod_remessa, I.Cod_item, I.Cod_remessa, I.Tipo,"
                                      " I.Cod_item FROM TBREMESSA_ITEM I"));
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                      " data_ocorrencia, Ultima_remessa, Incerta, Arquivo, Linha)"
                                      " SELECT Cod_cedente, Nosso_Numero, 6, data_remessa, Cod_remessa, 0,"
                                      " 'sha256:2:' || Cod_remessa, Cod_item FROM TBREMESSA_ITEM"
                                      " WHERE Tipo = 'G' AND Nosso_Numero % 2 = 0"));
    t.confirmar();
}

// Remittance 2 of 02/03/2024 (made after remittance 1 of the day, both after
// the history's `anteriores` remittances): titles 1 to 2 000 sent, and a
// request of each of titles 2 001 to 4 000 (registered by remittance 1), a
// write-off of the even ones and an alteration of the odd ones. Every third
// title sent was confirmed by the bank after the remittance (02); titles 4,
// 10, 16 and so on, collected without registration, were paid before it (06,
// which stays on the title taken back). Each request's title took an
// answer of a kind it answers before the remittance, dated before its day;
// every second request was answered after it, paired with it, and the titles
// of the others took a tariff (28).
void montarRemessa(qint64 anteriores)
{
    Transacao t;
    const qint64 primeira = anteriores + 1;
    const qint64 segunda = anteriores + 2;
    gCnnBanco.executar(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO TBTITULO (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                       " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao,"
                       " Seu_Numero, Valor_Titulo, Data_Vencimento, Ind_Aceite, Tipo_Sacado, Cod_Sacado, Nome_Sacado,"
                       " Ult_atualizacao, numero_registro, data_registro, cod_ocorrencia, data_ocorrencia)"
                       " SELECT i, 'D', 'C', 'B', ?, printf('%08d', i), '37', 1, CASE WHEN i <= ? AND i % 3 = 1 AND i % 2 = 0"
                       " THEN 12 ELSE 1 END, 1, '01/03/2024', 'NF-' || i, 10 + i, '10/04/2024', 'N', 'F', '52998224725',"
                       " 'PAGADOR ' || i, '01/03/2024 09:00:00', CASE WHEN i <= ? THEN 2 ELSE 1 END, '02/03/2024',"
                       " CASE WHEN i > ? THEN CASE WHEN i % 4 >= 2 THEN 28 WHEN i % 2 = 0 THEN 10 ELSE 14 END"
                       "  WHEN i % 3 = 0 THEN 2 WHEN i % 2 = 0 AND i % 3 = 1 THEN 6 ELSE 0 END,"
                       " CASE WHEN i > ? THEN '04/03/2024' WHEN i % 3 = 0 THEN '03/03/2024'"
                       "  WHEN i % 2 = 0 AND i % 3 = 1 THEN '01/03/2024' ELSE '' END FROM n"),
        {Titulos + Pedidos, Cedente, Titulos, Titulos, Titulos, Titulos});
    gCnnBanco.executar(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                       " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                       " num_remessa) SELECT i, ?, CASE WHEN i <= ? THEN CAST(i AS TEXT) ELSE printf('%08d', i) END,"
                       " '37', CASE WHEN i <= ? THEN 'G' WHEN i % 2 = 0 THEN 'B' ELSE 'A' END, '02/03/2024',"
                       " '02/03/2024 00:00:00', '02/03/2024', 2 FROM n"),
        {Titulos + Pedidos, Cedente, Titulos, Titulos});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                      " VALUES (?, ?, '02/03/2024', 1), (?, ?, '02/03/2024', 2)"),
                       {primeira, Cedente, segunda, Cedente});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                      " data_remessa, num_remessa) SELECT CASE WHEN Cod_Titulo <= ? THEN ? ELSE ? END, 'G',"
                                      " Cod_Titulo, Cod_cedente, Cod_Titulo, data_registro, numero_registro FROM TBTITULO"
                                      " WHERE Cod_Titulo <= ?"
                                      " UNION ALL SELECT ?, upper(situacao_titulo), cod_alteracao, cod_cedente, cod_alteracao,"
                                      " data_remessa, num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao BETWEEN ? AND ?"),
                       {Titulos, segunda, primeira, Titulos + Pedidos, segunda, Titulos + 1, Titulos + Pedidos});
    const QString respostas = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
        " INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia, Ultima_remessa,"
        " Incerta, Arquivo, Linha, Remessa_par, Tipo_par, Item_par) %1");
    gCnnBanco.executar(
        respostas.arg(QStringLiteral(
            // The titles sent: the confirmations after, the payments before.
            "SELECT ?, i, 2, '03/03/2024', ?, 0, 'sha256:9:depois', i, ?, 'G', i FROM n WHERE i <= ? AND i % 3 = 0"
            " UNION ALL SELECT ?, i, 6, '01/03/2024', ?, 0, 'sha256:9:antes', i, 0, '', 0 FROM n"
            "  WHERE i <= ? AND i % 2 = 0 AND i % 3 = 1"
            // The requests' titles: an answer before the remittance, and one
            // after (paired with the request, or a tariff).
            " UNION ALL SELECT ?, i, CASE WHEN i % 2 = 0 THEN 10 ELSE 21 END, '01/03/2024', ?, 0, 'sha256:9:antes', i, 0,"
            "  '', 0 FROM n WHERE i > ?"
            " UNION ALL SELECT ?, i, CASE WHEN i % 4 >= 2 THEN 28 WHEN i % 2 = 0 THEN 10 ELSE 14 END, '04/03/2024', ?, 0,"
            "  'sha256:9:depois', i, CASE WHEN i % 4 >= 2 THEN 0 ELSE ? END,"
            "  CASE WHEN i % 4 >= 2 THEN '' WHEN i % 2 = 0 THEN 'B' ELSE 'A' END, CASE WHEN i % 4 >= 2 THEN 0 ELSE i END"
            "  FROM n WHERE i > ?")),
        {Titulos + Pedidos, Cedente, segunda, segunda, Titulos, Cedente, primeira, Titulos, Cedente, primeira, Titulos, Cedente,
         segunda, segunda, Titulos});
    t.confirmar();
}

// The remittance as it was before its undo: its titles registered again with
// their "G" rows, its requests sent again.
void refazerRemessa()
{
    Transacao t;
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 2, data_registro = '02/03/2024'"
                                      " WHERE Cod_Titulo BETWEEN 1 AND ?"),
                       {Titulos});
    gCnnBanco.executar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                      " INSERT OR IGNORE INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                      " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                      " num_remessa) SELECT i, ?, CAST(i AS TEXT), '37', 'G', '02/03/2024',"
                                      " '02/03/2024 00:00:00', '02/03/2024', 2 FROM n"),
                       {Titulos, Cedente});
    gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET data_remessa = '02/03/2024', num_remessa = 2"
                                      " WHERE cod_alteracao BETWEEN ? AND ?"),
                       {Titulos + 1, Titulos + Pedidos});
    t.confirmar();
}

TEST(BenchDesfazer, QuatroMilItensSobreUmAnoDeHistoricoComoSobreNenhum)
{
    Ambiente amb;
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
    amb.roteiro().aceitarAvisos(true);
    inserirCedente(Cedente, QStringLiteral("BENEFICIÁRIO DE TESTE"));
    // The database without history is the environment's own; the other is a
    // copy of it as it stands now, which takes the history first.
    const QString semHistorico = gCnnBanco.caminho();
    const QString comHistorico = QFileInfo(semHistorico).dir().filePath(QStringLiteral("com_historico.mdb"));
    ASSERT_TRUE(QFile::copy(semHistorico, comHistorico));
    montarRemessa(0);
    gCnnBanco.abrir(comHistorico);
    montarHistorico();
    montarRemessa(RemessasDoAno);
    ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong()
                  + gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_EXCLUIDO")).toLongLong(),
              TitulosAntigos + Titulos + Pedidos);

    auto tela = std::make_unique<remittance::FrmRemessa_DESFAZER>(nullptr, ServicosLista{});
    tela->resize(1000, 700);
    tela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    tela->MskDataRemessa->setClipText(QStringLiteral("02032024"));
    tela->TxtNumRemessa->setText(QStringLiteral("2"));
    const remittance::ChaveRemessa chave{Cedente, QStringLiteral("02/03/2024"), 2};

    // The screen's search of the remittance, in one database.
    const auto listar = [&](const QString &banco) {
        gCnnBanco.abrir(banco);
        const double ms = bench::medirMs([&] {
            tela->CmdPesquisa_Click();
            QApplication::processEvents();
        });
        return tela->lvwRelaciona->quantidade() == Titulos + Pedidos ? ms : -1.0;
    };
    // The undo of the remittance as listed, in one database, from the same
    // state every round.
    const auto desfazer = [&](const QString &banco) {
        gCnnBanco.abrir(banco);
        refazerRemessa();
        const QList<remittance::ItemRemessa> itens = remittance::itensDaRemessa(gCnnBanco, chave);
        remittance::ResultadoDesfazer r;
        const double ms = bench::medirMs([&] { r = remittance::desfazerRemessa(gCnnBanco, chave, itens); });
        EXPECT_EQ(r.titulosDesfeitos, TitulosDesfeitos) << banco.toStdString();
        EXPECT_EQ(r.pedidosDesfeitos, PedidosDesfeitos) << banco.toStdString();
        return r.titulosDesfeitos == TitulosDesfeitos && r.pedidosDesfeitos == PedidosDesfeitos ? ms : -1.0;
    };
    const bench::Pares lista = bench::alternar(
        Rodadas, [&] { return listar(comHistorico); }, [&] { return listar(semHistorico); });
    const bench::Pares desfeita = bench::alternar(
        Rodadas, [&] { return desfazer(comHistorico); }, [&] { return desfazer(semHistorico); });
    tela.reset();
    gCnnBanco.abrir(semHistorico);
    std::printf("[bench] Desfazer remessa de %d itens sobre %d títulos antigos (o piso: a mesma remessa sem histórico)\n",
                Titulos + Pedidos, TitulosAntigos);
    bench::relatarPares("Lista da remessa a desfazer", lista, 1.5);
    bench::relatarPares("Desfazer a remessa", desfeita, 1.5);
}

} // namespace
} // namespace fx::teste::remessa
