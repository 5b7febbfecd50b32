// Whether a database holds a table, and the start-up check of every table,
// column and index of the schema.

#include "core/dados/tabelas.h"

#include "core/dados/erros.h"
#include "tests/core/banco_apoio.h"
#include "tests/support/falhadisco.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using fx::gCnnBackup;
using fx::gCnnBanco;

class TabelasTest : public ::testing::Test {
protected:
    ~TabelasTest() override { gCnnBackup.fechar(); }

    fx::teste::Ambiente amb;
};

TEST_F(TabelasTest, ExisteTabelaComNomeDeQualquerCaixa)
{
    const struct {
        QString nome;
        bool existe;
    } casos[] = {
        {QStringLiteral("TBTITULO"), true},
        {QStringLiteral("tbtitulo"), true},
        {QStringLiteral("TbAgencia"), true},
        {QStringLiteral("TBTITULO_EXClUIDO"), true},
        {QStringLiteral("TBNADA"), false},
        {QString(), false},
        {QStringLiteral("TB'TITULO"), false},
        {QStringLiteral("TBTITULO'"), false},
        {QStringLiteral("TBLOGIN; DROP TABLE TBLOGIN"), false},
        {QStringLiteral("TBTITULO WHERE 1=1 --"), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        EXPECT_EQ(fx::BprExisteTabela(c.nome, gCnnBanco), c.existe);
    }
    EXPECT_TRUE(fx::BprExisteTabela(QStringLiteral("TBLOGIN"), gCnnBanco));
}

TEST_F(TabelasTest, PorPadraoPerguntaAoBackup)
{
    EXPECT_FALSE(fx::BprExisteTabela(QStringLiteral("TBTITULO"))); // no backup open
    const QString backup = amb.raiz() + QStringLiteral("/backup/fxdata.mdb.20240315100000");
    ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), backup));
    gCnnBackup.abrir(backup);
    gCnnBackup.executar(QStringLiteral("DROP TABLE TBGRUPO_SACADO")); // an older version's backup
    EXPECT_TRUE(fx::BprExisteTabela(QStringLiteral("TBTITULO")));
    EXPECT_FALSE(fx::BprExisteTabela(QStringLiteral("TBGRUPO_SACADO")));
    EXPECT_TRUE(fx::BprExisteTabela(QStringLiteral("TBGRUPO_SACADO"), gCnnBanco));
}

TEST_F(TabelasTest, BancoEntregueTemTodasETodasSaoEsperadas)
{
    const QStringList esperadas = fx::tabelasEsperadas();
    const fx::Ausencias a = fx::ausencias(gCnnBanco);
    EXPECT_TRUE(a.nenhuma()) << a.texto().toStdString();
    EXPECT_EQ(a.texto(), QString());
    // The other way round: a table added to the database joins the check.
    fx::Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    for (; !rs.fim(); rs.proximo()) {
        const QString nome = rs.texto(QStringLiteral("name"));
        EXPECT_TRUE(esperadas.contains(nome, Qt::CaseInsensitive)) << nome.toStdString();
    }
    EXPECT_EQ(fx::teste::contar(QStringLiteral("sqlite_master WHERE type = 'table'")), esperadas.size());
}

// What the database lacks is named in the schema's order, whatever the
// order it went in; names compare without regard to case, as the engine
// compares them; a table or column the database has beyond the schema's
// is no concern of the check.
TEST_F(TabelasTest, AusentesNaOrdemDoEsquema)
{
    for (const char *comando :
         {"DROP TABLE TBTITULO_MENSAGEM_EXCLUIDO", "DROP TABLE TBGRUPO_SACADO", "ALTER TABLE TBREMESSA_ITEM DROP COLUMN Incerto",
          "ALTER TABLE TBSACADO DROP COLUMN UF_sacado", "DROP INDEX ix_tbagencia_banco_agencia", "DROP INDEX ix_tbremessa_dia",
          "ALTER TABLE TBLOGIN RENAME COLUMN lembrete TO LEMBRETE", "ALTER TABLE TBCEP_PORTADORA RENAME TO TBCEP_x",
          "ALTER TABLE TBCEP_x RENAME TO tbcep_portadora", "ALTER TABLE TBLOGIN ADD COLUMN Outra TEXT",
          "CREATE TABLE TBOUTRA (x)", "CREATE INDEX ix_outro ON TBTITULO (Seu_Numero)"})
        gCnnBanco.executar(QString::fromLatin1(comando));
    const fx::Ausencias a = fx::ausencias(gCnnBanco);
    EXPECT_EQ(a.tabelas, (QStringList{QStringLiteral("TBGRUPO_SACADO"), QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO")}));
    EXPECT_EQ(a.colunas, (QStringList{QStringLiteral("TBSACADO.UF_sacado"), QStringLiteral("TBREMESSA_ITEM.Incerto")}));
    EXPECT_EQ(a.indices, (QStringList{QStringLiteral("ix_tbremessa_dia"), QStringLiteral("ix_tbagencia_banco_agencia")}));
    EXPECT_FALSE(a.falha.has_value());
    EXPECT_FALSE(a.deVersaoAnterior());
    EXPECT_EQ(a.lista(), QStringLiteral("Tabelas não encontradas: TBGRUPO_SACADO, TBTITULO_MENSAGEM_EXCLUIDO. Colunas não "
                                        "encontradas: TBSACADO.UF_sacado, TBREMESSA_ITEM.Incerto. Índices não encontrados: "
                                        "ix_tbremessa_dia, ix_tbagencia_banco_agencia."));
    // A closed connection is a look-up that fails, never a database that
    // lacks every table.
    gCnnBanco.fechar();
    const fx::Ausencias fechada = fx::ausencias(gCnnBanco);
    EXPECT_TRUE(fechada.falha.has_value());
    EXPECT_TRUE(fechada.tabelas.isEmpty());
    EXPECT_FALSE(fechada.deVersaoAnterior());
}

// What the first version's database had, and what came after it: a table
// or column the schema holds and that version had not is a later version's.
// The cleaned-up copies had their tables' columns.
TEST_F(TabelasTest, APrimeiraVersaoTinhaOQueTodaVersaoTeve)
{
    const struct {
        const char *tabela;
        const char *coluna;
        bool daPrimeira;
    } casos[] = {
        {"TBTITULO", "", true},
        {"TBTITULO", "Cod_Titulo", true},
        {"tbtitulo", "NOSSO_NUMERO", true},
        {"TBTITULO", "COD_LIMPEZA", true},
        {"TBTITULO", "data_ocorrencia", false},
        {"TBTITULO_EXCLUIDO", "Nosso_Numero", true},
        {"TBTITULO_EXCLUIDO", "data_ocorrencia", false},
        {"TBALTERACAO_TITULO", "num_remessa", true},
        {"TBALTERACAO_TITULO", "Resposta_sem_envio", false},
        {"TBALTERACAO_TITULO_EXCLUIDO", "Resposta_sem_envio", false},
        {"TBCAMPOS_ALTERADOS_EXCLUIDO", "conteudo_campo", true},
        {"TBEXPURGO", "QTDE_DIAS", true},
        {"TBAgencia", "Situacao_reg", true},
        {"TBREMESSA_GRAVADA", "", false},
        {"TBREMESSA_GRAVADA", "Nome_arquivo", false},
        {"TBREMESSA_MARCA", "", false},
        {"TBREMESSA", "num_remessa", false},
        {"TBREMESSA_ITEM", "Incerto", false},
        {"TBREMESSA_RETOMADA", "", false},
        {"TBTITULO_RESPOSTA", "Cod_cedente", false},
        {"TBOUTRA", "", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        EXPECT_EQ(fx::daPrimeiraVersao(QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna)), c.daPrimeira);
    }
}

// The start-up check on a disk that fails a read, at each read the check
// makes: what the database could not say is never taken for a table or a
// column it lacks (which would tell the database as one of an earlier
// version, for the upgrade tool); the failure is kept, with its sentence.
TEST_F(TabelasTest, ConsultaQueFalhaNaoContaComoAusencia)
{
    using fx::teste::FalhaDeDisco;
    gCnnBanco.fechar();
    long long abertura = 0;
    long long total = 0;
    {
        FalhaDeDisco contagem(amb.caminhoBanco(), FalhaDeDisco::Operacao::Leitura, 0);
        fx::Conexao c(QStringLiteral("contagem"));
        c.abrir(amb.caminhoBanco());
        abertura = contagem.vistas();
        const fx::Ausencias a = fx::ausencias(c);
        EXPECT_TRUE(a.nenhuma()) << a.texto().toStdString();
        total = contagem.vistas();
    }
    ASSERT_GT(total, abertura);
    int falhas = 0;
    for (long long k = abertura + 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        FalhaDeDisco falha(amb.caminhoBanco(), FalhaDeDisco::Operacao::Leitura, k);
        fx::Conexao c(QStringLiteral("consulta"));
        c.abrir(amb.caminhoBanco());
        const fx::Ausencias a = fx::ausencias(c);
        if (!falha.falhou())
            continue; // a read the engine answered from its cache this time
        ++falhas;
        EXPECT_TRUE(a.tabelas.isEmpty()) << a.tabelas.join(u' ').toStdString();
        EXPECT_TRUE(a.colunas.isEmpty()) << a.colunas.join(u' ').toStdString();
        EXPECT_TRUE(a.indices.isEmpty()) << a.indices.join(u' ').toStdString();
        ASSERT_TRUE(a.falha.has_value());
        EXPECT_EQ(a.falha->numero(), fx::dados::ErroDisco);
        EXPECT_FALSE(a.nenhuma());
        EXPECT_FALSE(a.deVersaoAnterior());
        EXPECT_EQ(a.texto(), QStringLiteral("Erro de leitura ou gravação no disco."));
    }
    EXPECT_GT(falhas, 0);
}

} // namespace
