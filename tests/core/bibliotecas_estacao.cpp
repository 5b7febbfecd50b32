// The workstation's name from libhostinfo, the decision whether it is a
// bank branch's workstation, and its lasting identity: the machine's id, or
// one kept in the program folder.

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

// The files the machine's id is read from: the first one that holds an id
// of 32 hexadecimal digits (and a line end, or nothing, after them) is the
// workstation's; anything else there (a system still starting writes
// "uninitialized") is no id, and the next file is read.
TEST_F(Estacao, IdentidadeDaMaquinaPeloPrimeiroArquivoQueTemUma)
{
    const QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
    const struct {
        const char *caso;
        QByteArray conteudo;
        bool valida;
    } casos[] = {
        {"com LF", id.toLatin1() + "\n", true},
        {"sem fim de linha", id.toLatin1(), true},
        {"com CR LF", id.toLatin1() + "\r\n", true},
        {"sistema iniciando", "uninitialized\n", false},
        {"vazio", QByteArray(), false},
        {"maiúsculas", id.toUpper().toLatin1() + "\n", false},
        {"31 dígitos", id.left(31).toLatin1() + "\n", false},
        {"duas linhas", id.toLatin1() + "\n\n", false},
    };
    const QString segundo = amb.raiz() + QStringLiteral("/segundo-id");
    {
        QFile f(segundo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("fedcba9876543210fedcba9876543210\n"), 33);
    }
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString primeiro = amb.raiz() + QStringLiteral("/primeiro-id");
        {
            QFile f(primeiro);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(caso.conteudo), caso.conteudo.size());
        }
        fx::Estacao::definirArquivosDaMaquina(QStringList{primeiro, amb.raiz() + QStringLiteral("/nao-existe"), segundo});
        EXPECT_EQ(fx::Estacao::identidade(), caso.valida ? id : QStringLiteral("fedcba9876543210fedcba9876543210"));
    }
    // The system links one of its files to the other: read through it.
    const QString atalho = amb.raiz() + QStringLiteral("/atalho-id");
    ASSERT_TRUE(QFile::link(segundo, atalho));
    fx::Estacao::definirArquivosDaMaquina(QStringList{atalho});
    EXPECT_EQ(fx::Estacao::identidade(), QStringLiteral("fedcba9876543210fedcba9876543210"));
    // The program folder keeps none while the machine has one.
    EXPECT_FALSE(QFileInfo::exists(amb.pastaPrograma() + QStringLiteral("/fxestacao.id")));
}

// Where the machine's id cannot be read, the workstation is its program
// folder: an id made once and kept there (never in the data folder, which
// other workstations share and users copy), the same at every call and
// after the identity is read again; another program folder is another
// workstation.
TEST_F(Estacao, SemIdentidadeDaMaquinaCadaPastaDoProgramaTemASua)
{
    const QRegularExpression forma(QStringLiteral("^[0-9a-f]{32}$"));
    const QString arquivo = amb.pastaPrograma() + QStringLiteral("/fxestacao.id");
    fx::Estacao::definirArquivosDaMaquina(QStringList{amb.raiz() + QStringLiteral("/nao-existe")});
    const QString primeira = fx::Estacao::identidade();
    EXPECT_TRUE(forma.match(primeira).hasMatch()) << primeira.toStdString();
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), primeira.toLatin1() + "\r\n");
    }
    EXPECT_EQ(QDir(amb.pastaDados()).entryList({QStringLiteral("*.id")}, QDir::Files), QStringList());
    EXPECT_EQ(fx::Estacao::identidade(), primeira);
    fx::Estacao::definirArquivosDaMaquina(QStringList());
    EXPECT_EQ(fx::Estacao::identidade(), primeira);

    // Another program folder.
    const QString outra = amb.raiz() + QStringLiteral("/bin2");
    ASSERT_TRUE(QDir().mkpath(outra));
    fx::Caminhos::definirPastaPrograma(outra);
    fx::Estacao::definirArquivosDaMaquina(QStringList());
    const QString segunda = fx::Estacao::identidade();
    EXPECT_TRUE(forma.match(segunda).hasMatch()) << segunda.toStdString();
    EXPECT_NE(segunda, primeira);
    EXPECT_TRUE(QFileInfo::exists(outra + QStringLiteral("/fxestacao.id")));

    // The first folder again: its own id.
    fx::Caminhos::definirPastaPrograma(amb.pastaPrograma());
    fx::Estacao::definirArquivosDaMaquina(QStringList());
    EXPECT_EQ(fx::Estacao::identidade(), primeira);
}

// A program folder's id file that holds no id, or that is no plain file, is
// refused with its name and what to do: never replaced by another id, which
// would make the workstation's files another's.
TEST_F(Estacao, ArquivoDeIdentidadeDanificadoEDitoPeloNome)
{
    const QString arquivo = amb.pastaPrograma() + QStringLiteral("/fxestacao.id");
    const QString valido = amb.raiz() + QStringLiteral("/valido.id");
    {
        QFile f(valido);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("0123456789abcdef0123456789abcdef\r\n"), 34);
    }
    enum Tipo { Texto, Atalho, Pasta };
    const struct {
        const char *caso;
        Tipo tipo;
        QByteArray conteudo;
    } casos[] = {
        {"texto qualquer", Texto, "estacao do caixa\r\n"},
        {"vazio", Texto, QByteArray()},
        {"cortado", Texto, "0123456789abcdef"},
        {"um link para um arquivo válido", Atalho, QByteArray()},
        {"uma pasta", Pasta, QByteArray()},
    };
    fx::Estacao::definirArquivosDaMaquina(QStringList());
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        QFile::remove(arquivo);
        QDir(arquivo).removeRecursively();
        switch (caso.tipo) {
        case Texto: {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(caso.conteudo), caso.conteudo.size());
            break;
        }
        case Atalho:
            ASSERT_TRUE(QFile::link(valido, arquivo));
            break;
        case Pasta:
            ASSERT_TRUE(QDir().mkpath(arquivo));
            break;
        }
        fx::Estacao::definirArquivosDaMaquina(QStringList());
        try {
            const QString lida = fx::Estacao::identidade();
            ADD_FAILURE() << "aceita: " << lida.toStdString();
        } catch (const fx::Erro &e) {
            EXPECT_EQ(e.descricao(), QStringLiteral("O arquivo %1, que identifica esta estação, não pôde ser lido ou não tem uma"
                                                    " identificação válida. Apague-o para que o programa faça outro.")
                                         .arg(arquivo));
        }
        // Left as it was.
        if (caso.tipo == Texto) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), caso.conteudo);
        } else {
            EXPECT_EQ(QFileInfo(arquivo).isSymLink(), caso.tipo == Atalho);
            EXPECT_EQ(QFileInfo(arquivo).isDir(), caso.tipo == Pasta);
        }
    }

    // Once the user removed it, a new one is made.
    QDir(arquivo).removeRecursively();
    fx::Estacao::definirArquivosDaMaquina(QStringList());
    EXPECT_EQ(fx::Estacao::identidade().size(), 32);
}

} // namespace
