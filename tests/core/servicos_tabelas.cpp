// Whether a database holds a table, and the start-up check of every table.

#include "core/dados/tabelas.h"

#include "tests/core/banco_apoio.h"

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

} // namespace
