// The connection: opening, settings, record sets, bound values and errors.

#include "core/arquivos/arquivoexterno.h"
#include "core/dados/copiapaginas.h"
#include "core/dados/funcoessql.h"
#include "tests/core/banco_apoio.h"
#include "tests/support/danificado.h"
#include "tests/support/vigia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using fx::Conexao;
using fx::gCnnBanco;
using fx::Registros;
namespace dados = fx::dados;
using fx::teste::BancoTest;
using fx::teste::contar;
using fx::teste::numeroDoErro;
using fx::teste::textos;

namespace {

using ConexaoTest = BancoTest;

TEST_F(ConexaoTest, ArquivoInexistenteERecusadoSemSerCriado)
{
    const QString faltando = amb.pastaDados() + "/naoexiste.mdb";
    Conexao c("teste");
    try {
        c.abrir(faltando);
        FAIL() << "abriu um arquivo que não existe";
    } catch (const fx::Erro &e) {
        EXPECT_EQ(e.numero(), fx::Erro::ErroCaminho);
        EXPECT_TRUE(e.descricao().contains(faltando)) << e.descricao().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(faltando));
    EXPECT_FALSE(c.aberta());
    // A folder is not a database either, nor a file that is not one.
    EXPECT_NE(numeroDoErro([&] { c.abrir(amb.pastaDados()); }), 0);
    EXPECT_EQ(numeroDoErro([&] { c.abrir(QString()); }), fx::Erro::ErroCaminho);
    EXPECT_EQ(numeroDoErro([&] { c.abrir(amb.arquivoConfig()); }), dados::BancoDanificado);
    EXPECT_FALSE(c.aberta());
    EXPECT_EQ(QDir(amb.pastaDados()).entryList(QDir::Files), (QStringList{"fxconfig.INI", "fxdata.mdb"}));
}

TEST_F(ConexaoTest, AbreComJournalClassicoSemChavesEstrangeirasEComEspera)
{
    EXPECT_TRUE(gCnnBanco.aberta());
    EXPECT_EQ(gCnnBanco.caminho(), amb.caminhoBanco());
    EXPECT_EQ(gCnnBanco.valorUnico("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(gCnnBanco.valorUnico("PRAGMA foreign_keys").toLongLong(), 0);
    EXPECT_EQ(gCnnBanco.valorUnico("PRAGMA busy_timeout").toLongLong(), dados::TempoEsperaPadrao);
    gCnnBanco.definirTempoEspera(1234);
    EXPECT_EQ(gCnnBanco.valorUnico("PRAGMA busy_timeout").toLongLong(), 1234);
    // The setting survives a reopening.
    gCnnBanco.fechar();
    gCnnBanco.abrir();
    EXPECT_EQ(gCnnBanco.valorUnico("PRAGMA busy_timeout").toLongLong(), 1234);
}

TEST_F(ConexaoTest, FechaEReabreOMesmoArquivoPeloCaminhoGuardado)
{
    gCnnBanco.executar("INSERT INTO TBEXPURGO VALUES (15)");
    gCnnBanco.fechar();
    EXPECT_FALSE(gCnnBanco.aberta());
    EXPECT_EQ(gCnnBanco.caminho(), amb.caminhoBanco());
    EXPECT_EQ(numeroDoErro([] { gCnnBanco.consultar("SELECT 1"); }), dados::ConexaoFechada);
    EXPECT_EQ(numeroDoErro([] { fx::Transacao t; }), dados::ConexaoFechada);
    gCnnBanco.fechar(); // closing twice is harmless
    gCnnBanco.abrir();
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT QTDE_DIAS FROM TBEXPURGO").toLongLong(), 15);
    // Our functions come back with the reopening.
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT ucase('ç')").toString(), "Ç");

    // A relative path is kept as the full path.
    gCnnBanco.fechar();
    const QString antes = QDir::currentPath();
    QDir::setCurrent(amb.pastaDados());
    gCnnBanco.abrir("fxdata.mdb");
    QDir::setCurrent(antes);
    EXPECT_EQ(gCnnBanco.caminho(), amb.caminhoBanco());
}

TEST_F(ConexaoTest, CaminhoComCaracteresEspeciais)
{
    const QString pasta = amb.raiz() + "/dados #1 ?% ção";
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = pasta + "/fxdata.mdb";
    ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), arquivo));
    Conexao c("especial");
    c.abrir(arquivo);
    EXPECT_EQ(c.caminho(), arquivo);
    EXPECT_EQ(contar("TBCARTEIRA", c), contar("TBCARTEIRA"));
    c.fechar();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"fxdata.mdb"});
}

TEST_F(ConexaoTest, RegistrosComContagemNomesSemCaixaENuloDistintoDeVazio)
{
    gCnnBanco.executar("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Guarda_ultimo_nosso_numero) VALUES ('1', '', NULL)");
    gCnnBanco.executar(
        "INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Guarda_ultimo_nosso_numero) VALUES ('2', 'B', '00000007')");

    Registros rs = gCnnBanco.consultar("SELECT * FROM TBCEDENTE ORDER BY Cod_cedente");
    EXPECT_EQ(rs.quantidade(), 2); // known before any row is read
    EXPECT_EQ(rs.colunas(), 12);
    ASSERT_FALSE(rs.fim());
    EXPECT_EQ(rs.texto("COD_CEDENTE"), "1");
    EXPECT_EQ(rs.texto("cod_cedente"), "1");
    EXPECT_TRUE(rs.nulo("guarda_ultimo_nosso_numero"));
    EXPECT_FALSE(rs.nulo("NOME_CEDENTE"));
    EXPECT_EQ(rs.valor("Nome_cedente"), QVariant(QString("")));
    EXPECT_FALSE(rs.valor("Guarda_ultimo_nosso_numero").isValid());
    EXPECT_EQ(rs.texto("Guarda_ultimo_nosso_numero"), ""); // for the readers that treat both alike
    EXPECT_EQ(rs.valor("num_ult_remessa"), QVariant(qint64(0)));
    rs.proximo();
    EXPECT_EQ(rs.texto("Guarda_ultimo_nosso_numero"), "00000007");
    EXPECT_EQ(rs.inteiro("Guarda_ultimo_nosso_numero"), 7);
    rs.proximo();
    EXPECT_TRUE(rs.fim());
    EXPECT_EQ(numeroDoErro([&] { rs.valor("Cod_cedente"); }), dados::SemRegistroAtual);
    EXPECT_EQ(numeroDoErro([&] { rs.proximo(); }), dados::SemRegistroAtual);
    rs.primeiro();
    EXPECT_EQ(rs.texto("Cod_cedente"), "1");
    EXPECT_EQ(numeroDoErro([&] { rs.valor("NUMERO"); }), dados::CampoInexistente);
    EXPECT_EQ(numeroDoErro([&] { rs.valor(12); }), dados::CampoInexistente);

    // An empty result still knows its columns.
    Registros vazio = gCnnBanco.consultar(
        "SELECT Cod_cedente, count(*) AS Qtde FROM TBCEDENTE WHERE Cod_cedente = 'x' GROUP BY Cod_cedente");
    EXPECT_EQ(vazio.quantidade(), 0);
    EXPECT_TRUE(vazio.fim());
    EXPECT_TRUE(vazio.temColuna("qtde"));
    EXPECT_TRUE(gCnnBanco.valorUnico("SELECT 1 WHERE 0").isNull());
}

TEST_F(ConexaoTest, ValoresVinculadosChegamIntactos)
{
    const QStringList nomes = {"D'AVILA & FILHOS", "100% ALGODÃO", "a_b\\c", "'; DROP TABLE TBCEDENTE; --", "Zoë ☃"};
    int n = 0;
    for (const QString &nome : nomes)
        gCnnBanco.executar("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)", {QString::number(++n), nome});
    EXPECT_EQ(
        textos(gCnnBanco.consultar("SELECT Nome_cedente FROM TBCEDENTE ORDER BY CAST(Cod_cedente AS INTEGER)"), "Nome_cedente"),
        nomes);
    for (const QString &nome : nomes)
        EXPECT_EQ(contar(QStringLiteral("TBCEDENTE WHERE Nome_cedente = '%1'").arg(QString(nome).replace("'", "''"))), 1)
            << nome.toStdString();
}

TEST_F(ConexaoTest, TiposVinculadosComoODadoOsPede)
{
    auto tipo = [](const QVariant &v) { return gCnnBanco.valorUnico("SELECT typeof(?)", {v}).toString(); };
    EXPECT_EQ(tipo(QVariant()), "null");
    EXPECT_EQ(tipo(QString()), "text"); // an empty text is never NULL
    EXPECT_EQ(tipo(QString("")), "text");
    EXPECT_EQ(tipo(QVariant::fromValue(std::int64_t(5))), "integer");
    EXPECT_EQ(tipo(QVariant::fromValue(qint64(5))), "integer");
    EXPECT_EQ(tipo(QVariant::fromValue(5u)), "integer");
    EXPECT_EQ(tipo(7), "integer");
    EXPECT_EQ(tipo(true), "integer");
    EXPECT_EQ(tipo(12.0), "real");
    EXPECT_EQ(tipo(QVariant::fromValue(1.5f)), "real");
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT ? + 1", {QVariant::fromValue(std::int64_t(1) << 40)}).toLongLong(),
              (std::int64_t(1) << 40) + 1);
    // A value read back as NULL binds again as NULL.
    const QVariant nulo = gCnnBanco.valorUnico("SELECT NULL AS x UNION ALL SELECT 1");
    EXPECT_EQ(tipo(nulo), "null");
    // Dates are 'dd/mm/yyyy' text made by the program, never a QDate.
    EXPECT_EQ(numeroDoErro([&] { tipo(QDate(2024, 3, 15)); }), dados::ErroComando);

    // A null QString goes into a NOT NULL column as ''.
    gCnnBanco.executar("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)", {QString("9"), QString()});
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT Nome_cedente FROM TBCEDENTE"), QVariant(QString("")));
}

TEST_F(ConexaoTest, FiltroLikeComTextoDigitadoCasaLiteralmente)
{
    const QStringList nomes = {"100% ALGODÃO", "100 ALGODAO", "1000 PEÇAS", "A_B LTDA", "AXB LTDA", "C\\D", "O'BRIEN"};
    int n = 0;
    for (const QString &nome : nomes)
        gCnnBanco.executar("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) VALUES (?, 'O', ?)",
                           {QString::number(++n), nome});
    auto comeca = [](const QString &digitado) {
        return textos(
            gCnnBanco.consultar("SELECT Nome_sacado FROM TBSACADO WHERE ucase(Nome_sacado) LIKE ? ESCAPE '\\' ORDER BY 1",
                                {fx::sql::likeComecaCom(fx::sql::ucase(digitado))}),
            "Nome_sacado");
    };
    EXPECT_EQ(comeca("100%"), QStringList{"100% ALGODÃO"});
    EXPECT_EQ(comeca("100"), (QStringList{"100 ALGODAO", "100% ALGODÃO", "1000 PEÇAS"}));
    EXPECT_EQ(comeca("a_b"), QStringList{"A_B LTDA"});
    EXPECT_EQ(comeca("c\\"), QStringList{"C\\D"});
    EXPECT_EQ(comeca("o'b"), QStringList{"O'BRIEN"});
    EXPECT_EQ(comeca("%"), QStringList{});

    auto contem = [](const QString &digitado) {
        return textos(
            gCnnBanco.consultar("SELECT Nome_sacado FROM TBSACADO WHERE ucase(Nome_sacado) LIKE ? ESCAPE '\\' ORDER BY 1",
                                {fx::sql::likeContem(fx::sql::ucase(digitado))}),
            "Nome_sacado");
    };
    EXPECT_EQ(contem("peç"), QStringList{"1000 PEÇAS"});
    EXPECT_EQ(contem("% a"), QStringList{"100% ALGODÃO"});
    EXPECT_EQ(contem("b l"), (QStringList{"AXB LTDA", "A_B LTDA"}));
}

TEST_F(ConexaoTest, ExecutarContaAsLinhasDaPropriaInstrucao)
{
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(gCnnBanco.executar("INSERT INTO TBGRUPO_SACADO (cod_grupo_sacado, nome_grupo_sacado) VALUES (?, ?)", {i, "G"}),
                  1);
    EXPECT_EQ(gCnnBanco.executar("UPDATE TBGRUPO_SACADO SET nome_grupo_sacado = 'H' WHERE cod_grupo_sacado >= ?", {2}), 2);
    // A statement that changes nothing reports 0, not the count of the one before.
    EXPECT_EQ(gCnnBanco.executar("SELECT * FROM TBGRUPO_SACADO"), 0);
    EXPECT_EQ(gCnnBanco.executar("UPDATE TBGRUPO_SACADO SET nome_grupo_sacado = 'X' WHERE cod_grupo_sacado = 99"), 0);

    EXPECT_TRUE(gCnnBanco.executarUm("DELETE FROM TBGRUPO_SACADO WHERE cod_grupo_sacado = ?", {1}));
    EXPECT_FALSE(gCnnBanco.executarUm("DELETE FROM TBGRUPO_SACADO WHERE cod_grupo_sacado = ?", {1}));
    EXPECT_FALSE(gCnnBanco.executarUm("UPDATE TBGRUPO_SACADO SET nome_grupo_sacado = 'Y'"));
    EXPECT_TRUE(gCnnBanco.executarEsperando("DELETE FROM TBGRUPO_SACADO", {}, 2));
}

// Rows a trigger changes are not the statement's: a one-row change on a
// table with a trigger is still one row, so the "exactly one row" checks
// hold once a trigger exists.
TEST_F(ConexaoTest, LinhasDeUmGatilhoNaoContamComoDaInstrucao)
{
    gCnnBanco.executar("CREATE TABLE diario_grupos (cod INTEGER, quando TEXT)");
    gCnnBanco.executar("CREATE TRIGGER grupo_alterado AFTER UPDATE ON TBGRUPO_SACADO BEGIN "
                       "INSERT INTO diario_grupos VALUES (new.cod_grupo_sacado, 'a'); "
                       "INSERT INTO diario_grupos VALUES (new.cod_grupo_sacado, 'b'); END");
    for (int i = 1; i <= 2; ++i)
        ASSERT_EQ(gCnnBanco.executar("INSERT INTO TBGRUPO_SACADO (cod_grupo_sacado, nome_grupo_sacado) VALUES (?, ?)", {i, "G"}),
                  1);

    EXPECT_TRUE(gCnnBanco.executarUm("UPDATE TBGRUPO_SACADO SET nome_grupo_sacado = 'H' WHERE cod_grupo_sacado = ?", {1}));
    EXPECT_EQ(gCnnBanco.executar("UPDATE TBGRUPO_SACADO SET nome_grupo_sacado = 'I'"), 2);
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT count(*) FROM diario_grupos").toLongLong(), 6);
    // Nothing changed: 0, not the count left by the statement before.
    EXPECT_EQ(gCnnBanco.executar("UPDATE TBGRUPO_SACADO SET nome_grupo_sacado = 'J' WHERE cod_grupo_sacado = 99"), 0);
}

TEST_F(ConexaoTest, FalhasViramErroComNumeroETextoDoBanco)
{
    struct Caso {
        const char *sql;
        QVariantList valores;
        int numero;
        const char *trecho;
    };
    const Caso casos[] = {
        {"SELEC 1", {}, dados::ErroComando, "syntax"},
        {"SELECT * FROM TBNADA", {}, dados::ErroComando, "TBNADA"},
        {"SELECT Cod_nada FROM TBCEDENTE", {}, dados::ErroComando, "Cod_nada"},
        {"Delete * from TBCEDENTE", {}, dados::ErroComando, "syntax"},
        {"SELECT ?, ?", {1}, dados::ErroComando, ""},
        {"SELECT 1; SELECT 2", {}, dados::ErroComando, ""},
        // Transactions belong to the guard alone.
        {"BEGIN IMMEDIATE", {}, dados::ErroComando, "guarda"},
        {"  commit", {}, dados::ErroComando, "guarda"},
        {"INSERT INTO TBCEDENTE (Nome_cedente) VALUES ('sem chave')", {}, fx::Erro::FalhaProvedor, "NOT NULL"},
        {"INSERT INTO TBLOGIN (Cod_Usuario) VALUES ('admin')", {}, fx::Erro::FalhaProvedor, "UNIQUE"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        try {
            gCnnBanco.executar(c.sql, c.valores);
            ADD_FAILURE() << "aceito";
        } catch (const fx::Erro &e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_FALSE(e.descricao().isEmpty());
            // What the engine refused is named in its own text, kept for
            // the log apart from the sentence; the program's own refusals
            // name it in their text.
            const QString texto = e.codigoBanco() != 0 ? e.causa() : e.descricao();
            EXPECT_TRUE(texto.contains(c.trecho, Qt::CaseInsensitive)) << texto.toStdString();
            if (e.codigoBanco() != 0) {
                EXPECT_FALSE(e.descricao().contains(e.causa())) << e.descricao().toStdString();
            }
        }
    }
    EXPECT_TRUE(gCnnBanco.aberta());
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

TEST_F(ConexaoTest, BancoSomenteLeituraRecusaEscritaComPermissaoNegada)
{
    gCnnBanco.fechar();
    QFile::setPermissions(amb.caminhoBanco(), QFile::ReadOwner | QFile::ReadGroup);
    gCnnBanco.abrir(amb.caminhoBanco());
    EXPECT_GT(contar("TBCARTEIRA"), 0);
    // A user that may write any file (root) still writes here; the engine's
    // own read-only switch stands in for the file mode then.
    if (QFileInfo(amb.caminhoBanco()).isWritable())
        gCnnBanco.executar("PRAGMA query_only = 1");
    EXPECT_EQ(numeroDoErro([] { gCnnBanco.executar("INSERT INTO TBEXPURGO VALUES (1)"); }), fx::Erro::PermissaoNegada);
    EXPECT_EQ(contar("TBEXPURGO"), 0);
}

struct Falha {
    int numero = 0;
    int codigo = 0;
    QString descricao;
    QString causa;
};

Falha falhaDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const fx::Erro &e) {
        return {e.numero(), e.codigoBanco(), e.descricao(), e.causa()};
    }
    return {};
}

// A file that is not a database, a database damaged part-way and a duplicate
// key are three different failures: each has its own number and sentence,
// with the engine's text and code kept apart from it.
TEST_F(ConexaoTest, NaoEBancoEDanificadoNaoSeConfundemComChaveDuplicada)
{
    Conexao c("teste");
    const Falha naoEBanco = falhaDe([&] { c.abrir(amb.arquivoConfig()); });
    EXPECT_EQ(naoEBanco.numero, dados::BancoDanificado);
    EXPECT_EQ(naoEBanco.codigo, SQLITE_NOTADB);
    EXPECT_EQ(naoEBanco.descricao, QStringLiteral("O arquivo não é um banco de dados válido ou está danificado."));
    EXPECT_EQ(naoEBanco.causa, QStringLiteral("file is not a database"));
    EXPECT_FALSE(c.aberta());

    const Falha duplicada = falhaDe([] { gCnnBanco.executar("INSERT INTO TBLOGIN (Cod_Usuario) VALUES ('admin')"); });
    EXPECT_EQ(duplicada.numero, fx::Erro::FalhaProvedor);
    EXPECT_TRUE(duplicada.codigo == SQLITE_CONSTRAINT_UNIQUE || duplicada.codigo == SQLITE_CONSTRAINT_PRIMARYKEY)
        << duplicada.codigo;
    EXPECT_EQ(
        duplicada.descricao,
        QStringLiteral("O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido."));
    EXPECT_TRUE(duplicada.causa.startsWith(QStringLiteral("UNIQUE constraint failed: "))) << duplicada.causa.toStdString();

    const QString danificado = fx::teste::criarBancoDanificado(amb.pastaDados() + "/danificado.mdb");
    c.abrir(danificado);
    EXPECT_EQ(c.valorUnico("SELECT count(*) FROM sqlite_master").toLongLong(), 1);
    const Falha lida = falhaDe([&] { c.consultar("SELECT k, v FROM T ORDER BY k"); });
    EXPECT_EQ(lida.numero, dados::BancoDanificado);
    EXPECT_EQ(lida.codigo & 0xff, SQLITE_CORRUPT) << lida.codigo;
    EXPECT_EQ(lida.descricao, QStringLiteral("O arquivo não é um banco de dados válido ou está danificado."));
    EXPECT_TRUE(lida.causa.startsWith(QStringLiteral("database disk image is malformed"))) << lida.causa.toStdString();
    // The same file read-only, as the restore reads a backup.
    c.abrirSomenteLeitura(danificado);
    EXPECT_EQ(falhaDe([&] { c.consultar("SELECT k, v FROM T ORDER BY k"); }).numero, dados::BancoDanificado);
    c.fechar();
}

// What can be found in the place of a file of the database: a FIFO, a
// folder, a device (where the system lets a test make one) and a link to
// /dev/zero. Each makes its entry at a path, and says whether it could.
struct NaoArquivo {
    const char *nome;
    bool (*criar)(const QByteArray &caminho);
};

const NaoArquivo kFifo{"FIFO", [](const QByteArray &c) { return ::mkfifo(c.constData(), 0600) == 0; }};
const NaoArquivo kPasta{"pasta", [](const QByteArray &c) { return ::mkdir(c.constData(), 0700) == 0; }};
const NaoArquivo kDispositivo{"dispositivo", [](const QByteArray &c) {
                                  return ::mknod(c.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0; // as /dev/zero
                              }};
const NaoArquivo kAtalhoZero{"atalho para /dev/zero",
                             [](const QByteArray &c) { return ::symlink("/dev/zero", c.constData()) == 0; }};

const QString kCausaFifo = QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.");
const QString kCausaPasta = QStringLiteral("O caminho indicado é uma pasta, não um arquivo.");
const QString kCausaDispositivo = QStringLiteral("O caminho indicado é um dispositivo, não um arquivo.");

// The type of what is at a path (a link not followed); 0 when nothing is.
mode_t tipoEm(const QByteArray &caminho)
{
    struct stat st { };
    return ::lstat(caminho.constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

void removerEntrada(const QByteArray &caminho)
{
    if (tipoEm(caminho) == S_IFDIR)
        ::rmdir(caminho.constData());
    else
        ::unlink(caminho.constData());
}

// The database's journal is no file: the engine's check for a hot journal,
// made at every read transaction, would wait for ever on a FIFO (and take a
// folder for a disk that fails). A workstation already running meets it at
// its next read, a start at the opening: both are refused at once, the
// journal named with what it is, and nothing is left open. A link is refused
// by the engine itself, which never follows one to a journal.
TEST_F(ConexaoTest, DiarioQueNaoEArquivoERecusadoNaLeituraENaAbertura)
{
    const QString diario = amb.caminhoBanco() + QStringLiteral("-journal");
    const QByteArray nome = QFile::encodeName(diario);
    const QString recusado = QStringLiteral("Não foi possível abrir o arquivo de diário do banco de dados %1.\n\n%2");
    const struct {
        NaoArquivo tipo;
        int numero;
        QString texto;
    } casos[] = {
        {kFifo, fx::arquivos::ErroArquivoRecusado, recusado.arg(diario, kCausaFifo)},
        {kPasta, fx::arquivos::ErroArquivoRecusado, recusado.arg(diario, kCausaPasta)},
        {kDispositivo, fx::arquivos::ErroArquivoRecusado, recusado.arg(diario, kCausaDispositivo)},
        {kAtalhoZero, fx::Erro::ErroCaminho,
         QStringLiteral("Não foi possível criar o arquivo de diário do banco de dados (%1), ou um arquivo temporário, de que "
                        "ele precisa para gravar.\n\nO caminho passa por um atalho (link simbólico) não aceito.")
             .arg(diario)},
    };
    const qint64 carteiras = contar("TBCARTEIRA");
    ASSERT_GT(carteiras, 0);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo.nome);
        ASSERT_TRUE(gCnnBanco.aberta());
        if (!c.tipo.criar(nome)) {
            // Only a device may be refused to the tests by the system.
            EXPECT_EQ(c.tipo.criar, kDispositivo.criar) << std::strerror(errno);
            continue;
        }
        const mode_t tipo = tipoEm(nome);
        {
            fx::teste::Vigia vigia(std::string("diário como ") + c.tipo.nome, std::chrono::seconds(20));
            const Falha leitura = falhaDe([] { contar("TBCARTEIRA"); });
            EXPECT_EQ(leitura.numero, c.numero);
            EXPECT_EQ(leitura.descricao, c.texto);
            EXPECT_FALSE(gCnnBanco.transacaoAberta());

            gCnnBanco.fechar();
            const Falha abertura = falhaDe([&] { gCnnBanco.abrir(amb.caminhoBanco()); });
            EXPECT_EQ(abertura.numero, c.numero);
            EXPECT_EQ(abertura.descricao, c.texto);
            EXPECT_FALSE(gCnnBanco.aberta());
        }
        // What is there is left as it was, and the database as it was.
        EXPECT_EQ(tipoEm(nome), tipo);
        removerEntrada(nome);
        gCnnBanco.abrir(amb.caminhoBanco());
        EXPECT_EQ(contar("TBCARTEIRA"), carteiras);
    }
}

// The database file itself is no file (a link counts as what it leads to):
// it is not "not found", it is named with what it is, read-write and
// read-only alike.
TEST_F(ConexaoTest, BancoQueNaoEArquivoEDitoPeloQueE)
{
    const QString outro = amb.pastaDados() + QStringLiteral("/outro.mdb");
    const QByteArray nome = QFile::encodeName(outro);
    const struct {
        NaoArquivo tipo;
        QString causa;
    } casos[] = {{kFifo, kCausaFifo}, {kAtalhoZero, kCausaDispositivo}, {kPasta, kCausaPasta}};
    Conexao c("teste");
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tipo.nome);
        ASSERT_TRUE(caso.tipo.criar(nome)) << std::strerror(errno);
        {
            fx::teste::Vigia vigia(std::string("banco como ") + caso.tipo.nome, std::chrono::seconds(20));
            for (const bool somenteLeitura : {false, true}) {
                const Falha f = falhaDe([&] { somenteLeitura ? c.abrirSomenteLeitura(outro) : c.abrir(outro); });
                EXPECT_EQ(f.numero, fx::arquivos::ErroArquivoRecusado);
                EXPECT_EQ(f.descricao,
                          QStringLiteral("Não foi possível abrir o banco de dados %1.\n\n%2").arg(outro, caso.causa));
                EXPECT_FALSE(c.aberta());
            }
        }
        removerEntrada(nome);
    }
}

// The copy the backup writes into, or its journal, is no file: the copy
// stops at once and its failure names the file with what it is.
TEST_F(ConexaoTest, CopiaParaArquivoQueNaoEArquivoEDitaPeloQueE)
{
    const QString copia = amb.raiz() + QStringLiteral("/copia.parcial-Abc123");
    const QString diario = copia + QStringLiteral("-journal");
    const struct {
        const char *onde;
        QString arquivo; // where the entry is made
        NaoArquivo tipo;
        QString causa;
    } casos[] = {
        {"a copia", copia, kFifo, kCausaFifo},
        {"a copia", copia, kPasta, kCausaPasta},
        {"o diario", diario, kFifo, kCausaFifo},
        {"o diario", diario, kPasta, kCausaPasta},
        {"o diario", diario, kDispositivo, kCausaDispositivo},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.onde) + " como " + c.tipo.nome);
        if (c.arquivo != copia) {
            QFile vazio(copia);
            ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
        }
        const QByteArray nome = QFile::encodeName(c.arquivo);
        if (!c.tipo.criar(nome)) {
            EXPECT_EQ(c.tipo.criar, kDispositivo.criar) << std::strerror(errno);
            QFile::remove(copia);
            continue;
        }
        std::optional<dados::FalhaCopia> vista;
        {
            fx::teste::Vigia vigia(std::string("cópia com ") + c.onde + " como " + c.tipo.nome, std::chrono::seconds(20));
            const Falha f = falhaDe([&] {
                dados::copiarPaginas(gCnnBanco, QFile::encodeName(copia), nullptr, [&](const dados::FalhaCopia &falha) {
                    vista = falha;
                    return fx::Erro(fx::Erro::FalhaInterna, QStringLiteral("cópia recusada"));
                });
            });
            EXPECT_EQ(f.descricao, QStringLiteral("cópia recusada"));
        }
        ASSERT_TRUE(vista.has_value());
        EXPECT_EQ(vista->codigo & 0xff, SQLITE_CANTOPEN);
        EXPECT_EQ(vista->recusa, QStringLiteral("Não foi possível abrir o arquivo %1.\n\n%2").arg(c.arquivo, c.causa));
        removerEntrada(nome);
        QFile::remove(copia);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

} // namespace
