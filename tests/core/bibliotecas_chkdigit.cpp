// The requests the boleto printing sends to libchkdigit, through the built
// library in the build's program folder.

#include "core/arquivos/caminhos.h"
#include "core/bibliotecas/chkdigit.h"
#include "core/erro.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the answers `fx::ChkDigit` gives for field digits and bar-code digits by calling the real
// library from the build's program folder. `SetUp` points the program folder there before each
// test, and `TearDown` clears it afterwards so a folder set inside a test does not carry over.
// `confere` compares each `Resposta` with the expected result code, the two-character return code
// and the digit. A folder with no library makes the call throw `fx::Erro`.
class ChamadaChkdigit : public ::testing::Test {
protected:
    void SetUp() override { fx::Caminhos::definirPastaPrograma(QStringLiteral(FX_PASTA_PROGRAMA_BUILD)); }
    void TearDown() override { fx::Caminhos::definirPastaPrograma(QString()); }
};

struct Esperado {
    qint32 resultado;
    const char *retorno;
    char digito;
};

void confere(const fx::ChkDigit::Resposta &resposta, const Esperado &esperado)
{
    EXPECT_EQ(resposta.resultado, esperado.resultado);
    // `calculado()` must be true exactly when the result code is 0. For example, `{1, "01", '0'}`
    // expects it to be false.
    EXPECT_EQ(resposta.calculado(), esperado.resultado == 0);
    EXPECT_EQ(resposta.retorno, QLatin1String(esperado.retorno));
    EXPECT_EQ(resposta.digito, QLatin1Char(esperado.digito));
}

TEST_F(ChamadaChkdigit, DigitoDeCampo)
{
    const struct {
        const char *numero;
        Esperado esperado;
    } casos[] = {
        {"261533", {0, "00", '4'}},
        {"123", {0, "00", '0'}},
        {"7", {0, "00", '5'}},
        // The linha digitável's first field: bank and currency, then the
        // first five digits of a free field.
        {"907921012", {0, "00", '7'}},
        {"1234567890123456789012345", {0, "00", '9'}},
        {"12A", {1, "01", '0'}},
        {"", {1, "02", '0'}},
        // Longer than the record's field: refused before the library.
        {"12345678901234567890123456", {1, "02", '0'}},
    };
    // Each traced number labels a failure with the input that caused it.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.numero);
        confere(fx::ChkDigit::digitoCampo(QString::fromLatin1(caso.numero)), caso.esperado);
    }
}

TEST_F(ChamadaChkdigit, DigitoDeBarras)
{
    const QString banco907 = QStringLiteral("90790100000000123452101234567890000001234000");
    const QString outroBanco = QStringLiteral("00193373700000001000500940144816060680935031");
    const QString i25 = QStringLiteral("I25");

    confere(fx::ChkDigit::digitoBarras(banco907, i25), {0, "00", '6'});
    // The same number gives '3' with type "I25" and '9' with an empty type, so the type changes
    // the digit that is computed.
    confere(fx::ChkDigit::digitoBarras(outroBanco, i25), {0, "00", '3'});
    confere(fx::ChkDigit::digitoBarras(outroBanco, QString()), {0, "00", '9'});
    // An unknown type is refused with return code "03".
    confere(fx::ChkDigit::digitoBarras(outroBanco, QStringLiteral("XYZ")), {1, "03", '0'});
    confere(fx::ChkDigit::digitoBarras(QStringLiteral("82500000012345678901234567890123456789012300"), i25), {1, "05", '0'});
    // 101 digits are refused with "02", the same code an oversized field gets.
    confere(fx::ChkDigit::digitoBarras(QString(101, QLatin1Char('1')), i25), {1, "02", '0'});
    // A character outside single-byte text is a non-digit like any other.
    confere(fx::ChkDigit::digitoBarras(QStringLiteral("12\u20AC4"), QString()), {1, "01", '0'});
}

TEST_F(ChamadaChkdigit, SemBibliotecaNaPastaRecusa)
{
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    // An empty temporary folder stands in for a program folder without the library.
    fx::Caminhos::definirPastaPrograma(vazia.path());
    try {
        fx::ChkDigit::digitoCampo(QStringLiteral("261533"));
        // This line is reached only if `digitoCampo` returns instead of throwing.
        FAIL() << "no refusal";
    } catch (const fx::Erro &erro) {
        EXPECT_EQ(erro.descricao(), QStringLiteral("Biblioteca chkdigit não encontrada."));
    }
}

} // namespace
