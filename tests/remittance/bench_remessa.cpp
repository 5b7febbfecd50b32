// Benchmark (label "bench", outside the test command): one remittance of
// 100 000 titles with front and back messages, instructions and drawers.
// Targets, against floors measured in the same run with bare SQLite: within
// 3 times of reading the same rows and writing the same file, within 1.3
// times of that plus writing the same marks; under 10 s and 300 MB.

#include "tests/remittance/remessa_apoio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace fx::teste::remessa400 {
namespace {

constexpr int Titulos = 100000;

void montarTitulos()
{
    inserirCedente(Cedente, QStringLiteral("EMPRESA DE BENCH LTDA"), QStringLiteral("11222333000181"));
    Transacao t(gCnnBanco);
    gCnnBanco.executar(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira, Num_Documento,"
            " Tipo_cobranca, resp_impressao, tipo_vencimento, Data_Emissao, Data_Vencimento, Valor_Titulo, Ind_Aceite,"
            " Chave_Cliente, Seu_Numero, Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado, Cidade_Sacado,"
            " UF_Sacado, Tipo_Sacador, Cod_Sacador, Nome_Sacador, Endereco_Sacador, cep_sacador, Cidade_Sacador, UF_Sacador,"
            " numero_registro, Ult_atualizacao)"
            " SELECT i, '%2', printf('%08d', i), printf('%02d', i % 100), 1, 1, 'C', 'B', 'D', '15/03/2024',"
            " '10/04/2024', (i % 5000) + 0.25, 'N', 'CHAVE ' || i, 'NF' || i, 'J', '12345678000199',"
            " 'PAGADOR NÚMERO ' || i, 'RUA DAS FLORES ' || i, '01310100', 'São Paulo', 'SP', 'F', '12345678901',"
            " 'SACADOR ' || i, 'AV BRASIL ' || i, '20040002', 'Rio de Janeiro', 'RJ', 0, '01/03/2024 09:00:00' FROM n")
            .arg(Titulos)
            .arg(Cedente));
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo, percentual, valor)"
                       " SELECT Cod_Titulo, 16, '', 5, 0, 0 FROM TBTITULO UNION ALL"
                       " SELECT Cod_Titulo, 12, '', 3, 2.0, 0 FROM TBTITULO"));
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (Cod_Titulo, Local_Impressao, Descr_mensagem)"
                       " SELECT Cod_Titulo, 'F', 'Não receber após o vencimento.' || char(13, 10) || char(13, 10) ||"
                       " 'Pagável em qualquer agência até a data do vencimento, depois somente nas agências do banco emissor'"
                       " FROM TBTITULO UNION ALL"
                       " SELECT Cod_Titulo, 'V', 'Mensagem do verso do título ' || Cod_Titulo FROM TBTITULO"));
    t.confirmar();
}

// The titles back as they were before any remittance.
void desfazerMarcas()
{
    Transacao t(gCnnBanco);
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET data_registro = '', numero_registro = 0,"
                                      " ULT_ATUALIZACAO = '01/03/2024 09:00:00'"));
    t.confirmar();
}

qint64 mediana(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

qint64 memoriaMaximaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

// The floors, with bare SQLite in one transaction: the same rows read title
// by title and the same number of 400-column lines written and synced; with
// `marcas`, also the log row and the registration of each title, committed
// (and then taken back, outside the time).
qint64 referenciaSqlite(const QString &caminho, bool marcas)
{
    sqlite3 *db = gCnnBanco.handle();
    QElapsedTimer relogio;
    relogio.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *titulo = nullptr, *instrucoes = nullptr, *mensagens = nullptr, *log = nullptr, *marca = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Cod_Titulo, Cod_cedente, Chave_Cliente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
                       " Seu_Numero, tipo_vencimento, Data_Vencimento, Valor_Titulo, resp_impressao, Num_Documento,"
                       " Ind_Aceite, Data_Emissao, Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado,"
                       " Cidade_Sacado, UF_Sacado, Tipo_Sacador, Cod_Sacador, Nome_Sacador, Endereco_Sacador,"
                       " cep_sacador, Cidade_Sacador, UF_Sacador FROM TBTITULO WHERE Cod_Titulo = ?",
                       -1, &titulo, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ?", -1, &instrucoes, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM TBTITULO_MENSAGEM WHERE Cod_Titulo = ?", -1, &mensagens, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                       " situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa)"
                       " VALUES (?, ?, ?, ?, 'G', '15/03/2024', '15/03/2024 00:00:00', '15/03/2024', 1)",
                       -1, &log, nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE TBTITULO SET data_registro = '15/03/2024', numero_registro = 1,"
                       " ULT_ATUALIZACAO = '15/03/2024 10:00:00' WHERE Cod_Titulo = ?",
                       -1, &marca, nullptr);
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    QByteArray linha(400, ' ');
    linha += "\r\n";
    for (int i = 1; i <= Titulos; ++i) {
        for (sqlite3_stmt *s : {titulo, instrucoes, mensagens}) {
            sqlite3_bind_int64(s, 1, i);
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    sqlite3_column_text(s, c);
            sqlite3_reset(s);
        }
        for (int r = 0; r < 4; ++r)
            arquivo.write(linha);
        if (!marcas)
            continue;
        sqlite3_bind_int64(log, 1, 1000000 + i);
        sqlite3_bind_text(log, 2, "0001123456701", -1, SQLITE_STATIC);
        sqlite3_bind_int64(log, 3, i);
        sqlite3_bind_text(log, 4, "00", -1, SQLITE_STATIC);
        sqlite3_step(log);
        sqlite3_reset(log);
        sqlite3_bind_int64(marca, 1, i);
        sqlite3_step(marca);
        sqlite3_reset(marca);
    }
    arquivo.write(linha);
    arquivo.write(linha);
    arquivo.flush();
    ::fsync(arquivo.handle());
    arquivo.close();
    for (sqlite3_stmt *s : {titulo, instrucoes, mensagens, log, marca})
        sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const qint64 ms = relogio.elapsed();
    QFile::remove(caminho);
    if (marcas)
        desfazerMarcas();
    return ms;
}

TEST(BenchRemessa, CemMilTitulosComMensagensESacadores)
{
    Ambiente amb;
    montarTitulos();
    const QString referencia = amb.raiz() + QStringLiteral("/remessas/referencia.txt");
    // A first pass of each floor brings the database into the cache for all
    // that follow, and leaves its file with the free pages that marking and
    // unmarking 100 000 titles churn, as every later round finds it.
    referenciaSqlite(referencia, false);
    referenciaSqlite(referencia, true);

    remittance::OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/remessas/bench.txt");
    o.codCedente = Cedente;
    for (int i = 1; i <= Titulos; ++i)
        o.itens.append(titulo(i));

    // Five rounds of the two floors and the remittance, one after the
    // other, so that a change in the machine's load falls on all three; a
    // round takes seconds, and five keep one slow disk write from deciding
    // a median.
    std::vector<qint64> leitura, marcas, remessa;
    for (int rodada = 0; rodada < 5; ++rodada) {
        leitura.push_back(referenciaSqlite(referencia, false));
        marcas.push_back(referenciaSqlite(referencia, true));
        QElapsedTimer relogio;
        relogio.start();
        const remittance::ResultadoRemessa r = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
        remessa.push_back(relogio.elapsed());
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        // Header, detail, front and back messages, drawer for each title, trailer.
        EXPECT_EQ(r.registros, 2 + 4 * Titulos);
        EXPECT_EQ(QFile(r.arquivo).size(), qint64(r.registros) * 402);
        QFile::remove(r.arquivo);
        desfazerMarcas();
    }
    const qint64 ms = mediana(remessa);
    const qint64 msLeitura = mediana(leitura);
    const qint64 msMarcas = mediana(marcas);
    const qint64 mb = memoriaMaximaMb();
    const double razaoLeitura = double(ms) / double(std::max<qint64>(msLeitura, 1));
    const double razaoMarcas = double(ms) / double(std::max<qint64>(msMarcas, 1));
    const auto vezes = [](const std::vector<qint64> &v) {
        QStringList t;
        for (const qint64 x : v)
            t << QString::number(x);
        return t.join(QStringLiteral(", ")).toStdString();
    };
    std::printf("Remessa de %d títulos: %lld ms (mediana de %d: %s; alvo < 10000 ms)\n"
                "  piso ler e gravar (SQLite puro): %lld ms (%s), razão %.2f (alvo <= 3)\n"
                "  piso ler, gravar e marcar (SQLite puro): %lld ms (%s), razão %.2f (alvo <= 1,3)\n"
                "  memória máxima %lld MB (alvo < 300 MB)\n",
                Titulos, static_cast<long long>(ms), int(remessa.size()), vezes(remessa).c_str(),
                static_cast<long long>(msLeitura), vezes(leitura).c_str(), razaoLeitura, static_cast<long long>(msMarcas),
                vezes(marcas).c_str(), razaoMarcas, static_cast<long long>(mb));
    EXPECT_LT(ms, 10000);
    EXPECT_LE(razaoLeitura, 3.0);
    EXPECT_LE(razaoMarcas, 1.3);
    EXPECT_LT(mb, 300);
}

} // namespace
} // namespace fx::teste::remessa400
