// The workstation's name from libhostinfo and the decision whether it is a
// bank branch's workstation.

#include "core/arquivos/caminhos.h"
#include "core/arquivos/ini.h"
#include "core/arquivos/opcoes.h"
#include "core/bibliotecas/estacao.h"
#include "core/erro.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

using fx::teste::RespostaSubstituta;

class Estacao : public ::testing::Test {
protected:
    void prefixos(const char *primeiro, const char *segundo)
    {
        fx::Ini::escrever(fx::Opcoes::arquivo(), u"estacao", u"prefixo_agencia_1", QString::fromUtf8(primeiro));
        fx::Ini::escrever(fx::Opcoes::arquivo(), u"estacao", u"prefixo_agencia_2", QString::fromUtf8(segundo));
    }

    fx::teste::Ambiente amb;
    const QString hostinfo = QStringLiteral("hostinfo");
};

TEST_F(Estacao, NomeDoComputadorPelaBibliotecaReal)
{
    ASSERT_TRUE(fx::teste::instalarBibliotecasReais(amb, {hostinfo}));
    const QString nome = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    EXPECT_EQ(fx::BprAmbienteEstacao(), nome);

    // The machine is a branch once its own first letters are configured.
    if (nome.size() >= 3) {
        EXPECT_FALSE(fx::BprEstacaoAgencia());
        prefixos("", nome.left(3).toLower().toUtf8().constData());
        EXPECT_TRUE(fx::BprEstacaoAgencia());
    }
}

TEST_F(Estacao, RespostasDaBiblioteca)
{
    ASSERT_TRUE(fx::teste::instalarSubstituto(amb, hostinfo));
    const struct {
        RespostaSubstituta resposta;
        const char *nome;
    } casos[] = {
        {{0, "AGQ001"}, "AGQ001"},       {{0, "  estacao 7  "}, "estacao 7"}, // blanks at both ends removed
        {{0, "caix\xE1"}, "caix\u00E1"}, {{3, {}}, "ERRO"},
        {{1, "AGQ001"}, "ERRO"},         {{-1, {}}, "ERRO"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        fx::teste::definirRespostas(amb, hostinfo, {caso.resposta});
        EXPECT_EQ(fx::BprAmbienteEstacao(), QString::fromUtf8(caso.nome));
        EXPECT_EQ(fx::teste::chamadasSubstituto(amb, hostinfo), QStringList{QStringLiteral("4|15")});
    }
}

TEST_F(Estacao, SemBibliotecaOuSemAFuncaoEhErro)
{
    prefixos("ERR", "");
    EXPECT_EQ(fx::BprAmbienteEstacao(), QStringLiteral("ERRO"));
    EXPECT_FALSE(fx::BprEstacaoAgencia());

    // A failed load is not remembered: the next call finds this file, which
    // is a library but not hostinfo.
    ASSERT_TRUE(QFile::copy(fx::teste::pastaBibliotecasReais() + QStringLiteral("/libdatecheck.so"),
                            amb.pastaPrograma() + QStringLiteral("/libhostinfo.so")));
    EXPECT_EQ(fx::BprAmbienteEstacao(), QStringLiteral("ERRO"));
    EXPECT_FALSE(fx::BprEstacaoAgencia());
}

TEST_F(Estacao, AgenciaPelosPrefixos)
{
    ASSERT_TRUE(fx::teste::instalarSubstituto(amb, hostinfo));
    const struct {
        RespostaSubstituta resposta;
        const char *prefixo1;
        const char *prefixo2;
        bool agencia;
    } casos[] = {
        {{0, "AGQ001"}, "AGQ", "XYZ", true},
        {{0, "XYZ-CAIXA"}, "AGQ", "XYZ", true},
        {{0, "agq001"}, "AGQ", "", true},  // the name in any letter case
        {{0, "Xyz9"}, "", "xyZ", true},    // and the prefixes too
        {{0, "  agq  "}, "agq", "", true}, // exactly three, after the blanks
        {{0, "AGX001"}, "AGQ", "XYZ", false},
        {{0, "AG"}, "AGQ", "AG", false},
        {{0, "QAGQ01"}, "AGQ", "", false},
        {{0, "AGQ001"}, "", "", false}, // none configured: never a branch
        // A failed query answers "ERRO": a customer's workstation, even
        // with a prefix that "ERRO" begins with.
        {{3, {}}, "AGQ", "XYZ", false},
        {{3, {}}, "ERR", "", false},
        // A computer really named so is judged by its name.
        {{0, "ERRO-PC"}, "ERR", "", true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 / %2 / %3")
                .arg(QString::fromLatin1(caso.resposta.saida), QLatin1String(caso.prefixo1), QLatin1String(caso.prefixo2))
                .toStdString());
        fx::teste::definirRespostas(amb, hostinfo, {caso.resposta});
        prefixos(caso.prefixo1, caso.prefixo2);
        EXPECT_EQ(fx::BprEstacaoAgencia(), caso.agencia);
    }
}

} // namespace
