// Loading the companion libraries from the program folder, and the refusals
// when a library or one of its functions is missing.

#include "chkdigit/chkdigit.h"
#include "core/arquivos/caminhos.h"
#include "core/bibliotecas/carregador.h"
#include "core/erro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

using Funcao = int32_t (*)(void *);

class CarregadorBibliotecas : public ::testing::Test {
protected:
    void TearDown() override { fx::Caminhos::definirPastaPrograma(QString()); }

    static QString pastaDoBuild() { return QStringLiteral(FX_PASTA_PROGRAMA_BUILD); }

    // A program folder of the test's own holding a copy of the built
    // libchkdigit.so under the file name of library `nome`.
    QString pastaComCopia(const QString &nome)
    {
        EXPECT_TRUE(m_pasta.isValid());
        const QString destino = m_pasta.filePath(QStringLiteral("lib%1.so").arg(nome));
        EXPECT_TRUE(QFile::copy(pastaDoBuild() + QStringLiteral("/libchkdigit.so"), destino));
        return m_pasta.path();
    }

    static fx::Erro recusa(const std::function<void()> &chamada)
    {
        try {
            chamada();
        } catch (const fx::Erro &erro) {
            return erro;
        }
        ADD_FAILURE() << "no refusal";
        return fx::Erro(0, QString());
    }

    QTemporaryDir m_pasta;
};

// The modulus-10 digit of 261533 through a RegDigitoCampo record, by hand, so
// that a loaded function is seen to be the right one.
char digitoDe261533(Funcao funcao)
{
    RegDigitoCampo registro;
    std::memset(&registro, ' ', sizeof registro);
    registro.Funcao[0] = '1';
    std::memcpy(registro.Numero, "261533", 6);
    std::memcpy(registro.Tamanho, "6 ", 2);
    EXPECT_EQ(funcao(&registro), 0);
    return registro.Digito[0];
}

TEST_F(CarregadorBibliotecas, CarregaDaPastaDoPrograma)
{
    fx::Caminhos::definirPastaPrograma(pastaDoBuild());
    EXPECT_EQ(fx::Bibliotecas::caminho(QStringLiteral("chkdigit")),
              QDir(pastaDoBuild()).absoluteFilePath(QStringLiteral("libchkdigit.so")));

    const auto funcao = fx::Bibliotecas::funcao<Funcao>(QStringLiteral("chkdigit"), {"CHKDIGIT"});
    ASSERT_NE(funcao, nullptr);
    EXPECT_EQ(digitoDe261533(funcao), '4');
}

TEST_F(CarregadorBibliotecas, TentaOsNomesEmOrdem)
{
    fx::Caminhos::definirPastaPrograma(pastaDoBuild());
    const QString nome = QStringLiteral("chkdigit");

    void *soChkdigit = fx::Bibliotecas::funcao(nome, {"chkdigit"});
    EXPECT_EQ(fx::Bibliotecas::funcao(nome, {"naoexiste", "chkdigit"}), soChkdigit);
    // The first name the library has wins, even when a later one exists too.
    EXPECT_NE(fx::Bibliotecas::funcao(nome, {"chkdigit_criar", "chkdigit"}), soChkdigit);
}

// The library is already loaded from the build's folder, yet a program
// folder without it refuses: only the program folder is ever looked at.
TEST_F(CarregadorBibliotecas, PastaSemABibliotecaRecusa)
{
    fx::Caminhos::definirPastaPrograma(pastaDoBuild());
    fx::Bibliotecas::funcao(QStringLiteral("chkdigit"), {"CHKDIGIT"});

    ASSERT_TRUE(m_pasta.isValid());
    fx::Caminhos::definirPastaPrograma(m_pasta.path());
    const fx::Erro erro = recusa([] { fx::Bibliotecas::funcao(QStringLiteral("chkdigit"), {"CHKDIGIT", "chkdigit"}); });
    EXPECT_EQ(erro.numero(), fx::Bibliotecas::BibliotecaNaoEncontrada);
    EXPECT_EQ(erro.descricao(), QStringLiteral("Biblioteca chkdigit não encontrada."));
}

TEST_F(CarregadorBibliotecas, NomeQueSaiDaPastaRecusa)
{
    fx::Caminhos::definirPastaPrograma(m_pasta.path());
    const QString nome = QStringLiteral("../bin/chkdigit");
    const fx::Erro erro = recusa([&] { fx::Bibliotecas::funcao(nome, {"CHKDIGIT"}); });
    EXPECT_EQ(erro.numero(), fx::Bibliotecas::BibliotecaNaoEncontrada);
    EXPECT_EQ(erro.descricao(), QStringLiteral("Biblioteca ../bin/chkdigit não encontrada."));
}

TEST_F(CarregadorBibliotecas, FuncaoAusenteRecusa)
{
    fx::Caminhos::definirPastaPrograma(pastaDoBuild());
    const fx::Erro erro = recusa([] { fx::Bibliotecas::funcao(QStringLiteral("chkdigit"), {"NAOEXISTE", "naoexiste"}); });
    EXPECT_EQ(erro.numero(), fx::Bibliotecas::FuncaoNaoEncontrada);
    EXPECT_EQ(erro.descricao(), QStringLiteral("Função NAOEXISTE não encontrada na biblioteca chkdigit."));
}

// A file that is not a library is refused, and not remembered: once a good
// library takes its place, the next call loads it.
TEST_F(CarregadorBibliotecas, ArquivoQueNaoEhBibliotecaRecusaAteSerTrocado)
{
    ASSERT_TRUE(m_pasta.isValid());
    const QString arquivo = m_pasta.filePath(QStringLiteral("libquebrada.so"));
    {
        QFile falsa(arquivo);
        ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
        falsa.write("isto não é uma biblioteca\n");
    }
    fx::Caminhos::definirPastaPrograma(m_pasta.path());

    const fx::Erro erro = recusa([] { fx::Bibliotecas::funcao(QStringLiteral("quebrada"), {"chkdigit"}); });
    EXPECT_EQ(erro.numero(), fx::Bibliotecas::BibliotecaInvalida);
    EXPECT_TRUE(erro.descricao().startsWith(QStringLiteral("Biblioteca quebrada não pôde ser carregada")))
        << erro.descricao().toStdString();

    ASSERT_TRUE(QFile::remove(arquivo));
    pastaComCopia(QStringLiteral("quebrada"));
    const auto funcao = fx::Bibliotecas::funcao<Funcao>(QStringLiteral("quebrada"), {"chkdigit"});
    EXPECT_EQ(digitoDe261533(funcao), '4');
}

// Loaded once, the library stays: removing its file changes nothing for the
// rest of the run.
TEST_F(CarregadorBibliotecas, FicaCarregadaDepoisDaPrimeiraChamada)
{
    const QString pasta = pastaComCopia(QStringLiteral("copia"));
    fx::Caminhos::definirPastaPrograma(pasta);
    const auto primeira = fx::Bibliotecas::funcao<Funcao>(QStringLiteral("copia"), {"CHKDIGIT"});

    ASSERT_TRUE(QFile::remove(fx::Bibliotecas::caminho(QStringLiteral("copia"))));
    const auto segunda = fx::Bibliotecas::funcao<Funcao>(QStringLiteral("copia"), {"CHKDIGIT"});
    EXPECT_EQ(segunda, primeira);
    EXPECT_EQ(digitoDe261533(segunda), '4');
}

} // namespace
