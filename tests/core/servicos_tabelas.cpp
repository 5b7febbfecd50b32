// Whether a database holds a table, and the start-up check of every table.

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
    EXPECT_TRUE(fx::tabelasAusentes(gCnnBanco).isEmpty());
    // The other way round: a table added to the database joins the check.
    fx::Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    for (; !rs.fim(); rs.proximo()) {
        const QString nome = rs.texto(QStringLiteral("name"));
        EXPECT_TRUE(esperadas.contains(nome, Qt::CaseInsensitive)) << nome.toStdString();
    }
    EXPECT_EQ(fx::teste::contar(QStringLiteral("sqlite_master WHERE type = 'table'")), esperadas.size());
}

TEST_F(TabelasTest, AusentesNaOrdemDaLista)
{
    gCnnBanco.executar(QStringLiteral("DROP TABLE TBTITULO_MENSAGEM_EXCLUIDO"));
    gCnnBanco.executar(QStringLiteral("DROP TABLE TBGRUPO_SACADO"));
    EXPECT_EQ(fx::tabelasAusentes(gCnnBanco),
              (QStringList{QStringLiteral("TBGRUPO_SACADO"), QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO")}));
    gCnnBanco.fechar();
    EXPECT_EQ(fx::tabelasAusentes(gCnnBanco), fx::tabelasEsperadas());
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
        ASSERT_TRUE(a.falha.has_value());
        EXPECT_EQ(a.falha->numero(), fx::dados::ErroDisco);
        EXPECT_FALSE(a.nenhuma());
        EXPECT_FALSE(a.deVersaoAnterior());
        EXPECT_EQ(a.texto(), QStringLiteral("Erro de leitura ou gravação no disco."));
    }
    EXPECT_GT(falhas, 0);
}

} // namespace
