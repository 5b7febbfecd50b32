// Figures for saving titles (run by hand, label "bench"): 10 000 titles,
// each with three instructions and two messages, saved one by one through
// the save routine, one transaction each; beside them the same rows written
// with SQLite's own C interface, the same way (a transaction per title,
// statements prepared once, keys counted in memory), into another copy of
// the empty database in the same run. The two take turns in rounds of 80
// titles, and the ratio is the median of the rounds' own ratios (see
// tests/support/bench_piso.h). Target: the save within twice the bare time.

#include "tests/titles/entry/dados_apoio.h"

#include "core/dados/conexao.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/bench_piso.h"
#include "tests/support/gerador.h"
#include "titles/base/dadostitulo.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace fx::teste::titulos {
namespace {

using namespace fx::titles;

// Each timed round runs two closures that take turns under bench::alternar: one saves 80 copies of
// the title built by tituloDoBench through gravarTitulo on the main connection, the other has
// Bruto write the matching rows into its copy of the database. Bruto prepares its four statements
// once, and each gravar call is one transaction. Both databases must hold the cedente row before
// the first round. After the rounds, the row counts and the bare side's key counter are checked,
// and then the ratios are printed.
constexpr int Titulos = 10000;

// The title is built from tituloCompleto with instructions 2, 12 and 16 switched on and the back
// message switched off, so each save writes three instruction rows and two message rows. The count
// checks at the end depend on this.
DadosTitulo tituloDoBench()
{
    DadosTitulo t = tituloCompleto();
    t.instrucao(2) = {true, QStringLiteral("05/04/2024"), {}, {}, lerValor(u"5,00")};
    t.instrucao(12) = {true, {}, lerPrazo(u"5"), lerPercentual(u"2,0"), {}};
    t.instrucao(16) = {true, {}, lerPrazo(u"10"), {}, {}};
    t.mensagens.verso = {false, {}};
    return t;
}

// Each title's time is mostly the disk's sync of its commit, and the disk's
// pace changes over minutes with the machine's other work: the save timed
// whole and then the bare writing timed whole read 2.15 in one run and 0.29
// in another. In rounds of 80 titles each side, the two compare under the
// same load.
constexpr int Rodadas = 125;
// 10000 / 125 = 80 with nothing left over, so the rounds write exactly Titulos titles. A round
// count that does not divide 10000 would leave the count checks short.
constexpr int TitulosPorRodada = Titulos / Rodadas;

// SQLite alone: what the save's rows cost without anything of ours.
class Bruto {
public:
    // The file is opened read-write without SQLITE_OPEN_CREATE, so the copy must already exist.
    // Any failure here throws std::runtime_error carrying SQLite's message.
    explicit Bruto(const QString &caminho)
    {
        check(sqlite3_open_v2(QFile::encodeName(caminho).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr));
        check(sqlite3_exec(m_db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr));
        // The statement has 36 placeholders because Ind_Impressao takes the literal 'N'. The 36
        // entries of textos in gravar therefore line up with parameters 1 to 36.
        m_titulo = preparar(
            "INSERT INTO TBTITULO (tipo_vencimento, Cod_Titulo, Tipo_cobranca, resp_impressao, Cod_cedente,"
            " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao, Seu_Numero,"
            " Valor_Titulo, Data_Vencimento, Ind_Aceite, Chave_Cliente, Forma_Cobranca, Tipo_Sacado, Cod_Sacado,"
            " Nome_Sacado, Endereco_Sacado, cep_sacado, Cidade_Sacado, UF_Sacado, Tipo_Sacador, Cod_Sacador,"
            " Nome_Sacador, Endereco_Sacador, cep_sacador, Cidade_Sacador, UF_Sacador, Ind_Msg_Cedente,"
            " Ind_Msg_frente, Ind_Msg_verso, Ind_Impressao, Ind_Instrucao, Ult_atualizacao) VALUES (?, ?, ?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?)");
        m_instrucao = preparar("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                               " percentual, valor) VALUES (?, ?, ?, ?, ?, ?)");
        m_mensagem = preparar("INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem,"
                              " ult_atualizacao) VALUES (?, ?, ?, ?)");
        m_cedente = preparar("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = ? WHERE Cod_cedente = ?");
    }
    ~Bruto()
    {
        for (sqlite3_stmt *s : {m_titulo, m_instrucao, m_mensagem, m_cedente})
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    // cod becomes Cod_Titulo and each instruction's key. nosso must stay valid until COMMIT,
    // because it is bound with SQLITE_STATIC.
    void gravar(qint64 cod, const char *nosso)
    {
        // BEGIN IMMEDIATE takes the write lock at once. It opens one transaction per title, as the
        // save does.
        check(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        const char *textos[] = {"D",
                                nullptr,
                                "C",
                                "B",
                                "0001123456701",
                                nosso,
                                "78",
                                nullptr,
                                nullptr,
                                nullptr,
                                "15/03/2024",
                                "NF-123",
                                nullptr,
                                "15/04/2024",
                                "S",
                                "PEDIDO 77",
                                "U",
                                "J",
                                "12345678000195",
                                "D'Ávila Comércio ",
                                " Rua das Flores, 10",
                                "90010000",
                                "PORTO ALEGRE",
                                "rs",
                                "F",
                                "52998224725",
                                "Maria Souza",
                                "Av. Brasil, 200",
                                "01310000",
                                "SAO PAULO",
                                "SP",
                                "S",
                                "S",
                                "N",
                                "S",
                                "15/03/2024 10:00:00"};
        // Entry i is bound to parameter i + 1. The null entries are skipped and filled by the
        // numeric binds below: Cod_Titulo 2, Cod_Bloqueto 8, Cod_Carteira 9, Num_Documento 10 and
        // Valor_Titulo 13.
        for (int i = 0; i < int(std::size(textos)); ++i)
            if (textos[i])
                sqlite3_bind_text(m_titulo, i + 1, textos[i], -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_titulo, 2, cod);
        sqlite3_bind_int64(m_titulo, 8, 1);
        sqlite3_bind_int64(m_titulo, 9, 1);
        sqlite3_bind_int64(m_titulo, 10, 51);
        sqlite3_bind_double(m_titulo, 13, 1234.56);
        passo(m_titulo);

        // These are the same three instructions tituloDoBench sets. Fields an instruction lacks
        // are written as 0 or "".
        const struct {
            int codigo;
            const char *data;
            qint64 prazo;
            double percentual, valor;
        } instrucoes[] = {{2, "05/04/2024", 0, 0, 5.0}, {12, "", 5, 2.0, 0}, {16, "", 10, 0, 0}};
        for (const auto &i : instrucoes) {
            sqlite3_bind_int64(m_instrucao, 1, cod);
            sqlite3_bind_int(m_instrucao, 2, i.codigo);
            sqlite3_bind_text(m_instrucao, 3, i.data, -1, SQLITE_STATIC);
            sqlite3_bind_int64(m_instrucao, 4, i.prazo);
            sqlite3_bind_double(m_instrucao, 5, i.percentual);
            sqlite3_bind_double(m_instrucao, 6, i.valor);
            passo(m_instrucao);
        }
        // Two message rows per title, matching the 2 * Titulos count checked at the end.
        const char *mensagens[][2] = {{"F", "Linha 1\r\nLinha 2 "}, {"C", "Não receber após o vencimento"}};
        for (const auto &m : mensagens) {
            sqlite3_bind_int64(m_mensagem, 1, cod);
            sqlite3_bind_text(m_mensagem, 2, m[0], -1, SQLITE_STATIC);
            sqlite3_bind_text(m_mensagem, 3, m[1], -1, SQLITE_STATIC);
            sqlite3_bind_text(m_mensagem, 4, "15/03/2024 10:00:00", -1, SQLITE_STATIC);
            passo(m_mensagem);
        }
        // The cedente's kept number is moved to this title's nosso, once per title.
        sqlite3_bind_text(m_cedente, 1, nosso, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_cedente, 2, "0001123456701", -1, SQLITE_STATIC);
        passo(m_cedente);
        check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr));
    }

private:
    // Used for open, exec and prepare. Any result other than SQLITE_OK throws.
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3_stmt *preparar(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        check(sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr));
        return s;
    }
    void passo(sqlite3_stmt *s)
    {
        // Every statement here must change exactly one row. The cedente UPDATE therefore throws
        // unless the copy already holds that cedente.
        if (sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(m_db) != 1)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // Reset and cleared bindings leave every parameter NULL for the next title. Nothing bound
        // for one title carries over to the next.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_titulo = nullptr;
    sqlite3_stmt *m_instrucao = nullptr;
    sqlite3_stmt *m_mensagem = nullptr;
    sqlite3_stmt *m_cedente = nullptr;
};

TEST(BenchGravacao, DezMilTitulosPelaGravacaoEPeloSqliteSozinho)
{
    Ambiente amb;
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
    inserirCedente(Cedente, QStringLiteral("00000000"));
    const DadosTitulo titulo = tituloDoBench();

    // The same rows into a fresh copy of the empty database, beside the
    // first one.
    const QString copia = QDir(amb.pastaDados()).filePath(QStringLiteral("bruto.mdb"));
    // QFile::copy fails when the target already exists, so the assertion also catches a leftover
    // bruto.mdb.
    ASSERT_TRUE(QFile::copy(Ambiente::bancoConstruido(), copia));
    Bruto bruto(copia);
    {
        // The cedente row is added to the copy through its own connection, which is closed before
        // any timing. This lets Bruto's UPDATE find its one row.
        Conexao c(QStringLiteral("preparo"));
        c.abrir(copia);
        inserirCedente(Cedente, QStringLiteral("00000000"), c);
        c.fechar();
    }

    // This counter gives the bare side its Cod_Titulo and an 8-digit nosso: 1 gives "00000001".
    // After 125 rounds of 80 it reads 10001.
    int proximoBruto = 1;
    const bench::Pares pares = bench::alternar(
        Rodadas,
        [&] {
            // The first failed save ends the round's loop. The round then returns -1.0 instead of
            // a time.
            bool gravados = true;
            const double ms = bench::medirMs([&] {
                for (int i = 0; i < TitulosPorRodada && gravados; ++i) {
                    const ResultadoGravacao r = gravarTitulo(gCnnBanco, titulo);
                    EXPECT_TRUE(r) << r.mensagem.toStdString() << " " << r.causa.toStdString();
                    gravados = r.gravado();
                }
            });
            return gravados ? ms : -1.0;
        },
        [&] {
            return bench::medirMs([&] {
                for (int i = 0; i < TitulosPorRodada; ++i, ++proximoBruto)
                    bruto.gravar(proximoBruto,
                                 QStringLiteral("%1").arg(proximoBruto, 8, 10, QLatin1Char('0')).toLatin1().constData());
            });
        });
    // Expected counts for 10 000 titles with three instructions and two messages each.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), Titulos);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO")), 3 * Titulos);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 2 * Titulos);
    EXPECT_EQ(proximoBruto, Titulos + 1);

    std::printf("Gravação de 10 000 títulos (3 instruções e 2 mensagens cada), %d por rodada; piso: as mesmas linhas pelo"
                " SQLite sozinho\n",
                TitulosPorRodada);
    bench::relatarPares("gravação", pares, 2.0);
    // The figure is divided by the 80 titles of a round, in microseconds: 400 ms gives 400 * 1000
    // / 80 = 5000 us.
    std::printf("[bench]   por título: gravação %.0f us, SQLite sozinho %.0f us\n",
                pares.trabalhoMs() * 1000.0 / TitulosPorRodada, pares.pisoMs() * 1000.0 / TitulosPorRodada);
}

} // namespace
} // namespace fx::teste::titulos
