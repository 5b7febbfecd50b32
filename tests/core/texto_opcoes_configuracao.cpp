/*
 * These tests check the settings read from fxopcoes.ini and the opening of the database named by
 * fxconfig.INI. Each test writes keys with Ini::escrever into the file that Opcoes::arquivo() or
 * Configuracao names, then reads them back through the Opcoes getters or Configuracao::abrirBanco.
 * The database tests close the global connection gCnnBanco first, so what they check is what that
 * one call leaves behind.
 */
#include "core/arquivos/ini.h"
#include "core/arquivos/opcoes.h"
#include "tests/support/ambiente.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test gets its own Ambiente, built before the test body and destroyed after it.
class OpcoesTest : public ::testing::Test {
protected:
    fx::teste::Ambiente amb;
};

TEST_F(OpcoesTest, SemArquivoValemOsPadroes)
{
    EXPECT_TRUE(fx::Opcoes::prefixosAgencia().isEmpty());
    EXPECT_TRUE(fx::Opcoes::senhaUsuarioInterno(QStringLiteral("ADMIN")).isEmpty());
    EXPECT_EQ(fx::Opcoes::tempoEsperaBanco(), fx::Opcoes::TempoEsperaPadrao);
}

TEST_F(OpcoesTest, LeOsValoresSemDiferencaDeCaixaNasChaves)
{
    const QString f = fx::Opcoes::arquivo();
    // Sections and keys differ in case from one write to the next, yet all are read. The value "
    // agq " comes back trimmed and upper-cased as "AGQ", and the empty second prefix is dropped,
    // so the list holds one entry.
    fx::Ini::escrever(f, u"ESTACAO", u"Prefixo_Agencia_1", u" agq ");
    fx::Ini::escrever(f, u"estacao", u"prefixo_agencia_2", u"");
    fx::Ini::escrever(f, u"Usuarios", u"admin", u"$argon2id$v=19$xyz");
    fx::Ini::escrever(f, u"banco", u"TEMPO_ESPERA", u"1500");

    EXPECT_EQ(fx::Opcoes::prefixosAgencia(), QStringList{QStringLiteral("AGQ")});
    EXPECT_EQ(fx::Opcoes::senhaUsuarioInterno(QStringLiteral("ADMIN")), QStringLiteral("$argon2id$v=19$xyz"));
    EXPECT_EQ(fx::Opcoes::tempoEsperaBanco(), 1500);
}

TEST_F(OpcoesTest, TempoDeEsperaInvalidoDaOPadrao)
{
    // Each value overwrites the same key. Non-numeric, negative and empty values all fall back to
    // TempoEsperaPadrao.
    for (const auto valor : {u"abc", u"-1", u""}) {
        fx::Ini::escrever(fx::Opcoes::arquivo(), u"banco", u"tempo_espera", valor);
        EXPECT_EQ(fx::Opcoes::tempoEsperaBanco(), fx::Opcoes::TempoEsperaPadrao);
    }
}

} // namespace

#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
#include "core/erro.h"

namespace {

class ConfiguracaoTest : public ::testing::Test {
protected:
    fx::teste::Ambiente amb;
};

TEST_F(ConfiguracaoTest, AbreOBancoQueOArquivoNomeia)
{
    // The connection is closed first, so the checks below see the one abrirBanco opened, with the
    // 750 read from the options file.
    fx::gCnnBanco.fechar();
    fx::Ini::escrever(fx::Opcoes::arquivo(), u"banco", u"tempo_espera", u"750");
    fx::Configuracao::abrirBanco();
    EXPECT_TRUE(fx::gCnnBanco.aberta());
    EXPECT_EQ(fx::gCnnBanco.caminho(), amb.caminhoBanco());
    EXPECT_EQ(fx::gCnnBanco.tempoEspera(), 750);
}

TEST_F(ConfiguracaoTest, ArquivoAusenteOuVazioDaErroQueNomeiaOArquivo)
{
    fx::gCnnBanco.fechar();
    // In the first pass the config file is missing; in the second it is written with an empty
    // path. Both must throw an Erro naming fxconfig.INI and leave the connection closed.
    for (const bool vazio : {false, true}) {
        QFile::remove(fx::Configuracao::arquivo());
        if (vazio)
            fx::Configuracao::gravarCaminhoBanco(QString());
        try {
            fx::Configuracao::abrirBanco();
            ADD_FAILURE() << "abriu sem caminho";
        } catch (const fx::Erro &e) {
            EXPECT_TRUE(e.descricao().contains(QStringLiteral("fxconfig.INI")));
        }
        EXPECT_FALSE(fx::gCnnBanco.aberta());
    }
}

TEST_F(ConfiguracaoTest, CaminhoDeBancoInexistenteNaoCriaArquivo)
{
    fx::gCnnBanco.fechar();
    const QString inexistente = amb.pastaDados() + QStringLiteral("/outro.mdb");
    // The path names no existing file. Opening must throw and must not create that file.
    fx::Configuracao::gravarCaminhoBanco(inexistente);
    EXPECT_THROW(fx::Configuracao::abrirBanco(), fx::Erro);
    EXPECT_FALSE(QFile::exists(inexistente));
}

} // namespace
