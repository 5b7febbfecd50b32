// The typed calls of the bank's libraries and the CNPJ and CPF checks built on
// them: with the real libraries copied into the test's program folder, with
// stand-ins giving chosen answers, and with no library at all.

#include "core/bibliotecas/bancarias.h"
#include "core/bibliotecas/carregador.h"
#include "core/erro.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using fx::teste::RespostaSubstituta;

class BibliotecasBanco : public ::testing::Test {
protected:
    fx::teste::Ambiente amb;
};

class BibliotecasBancoReais : public BibliotecasBanco {
protected:
    void SetUp() override { ASSERT_TRUE(fx::teste::instalarBibliotecasReais(amb)); }
};

TEST_F(BibliotecasBancoReais, Nnumcalc)
{
    const struct {
        const char *numero;
        int tamanho;
        qint16 codigo;
        const char *digitos;
    } casos[] = {
        {"00123456", 8, 0, "66"},     {"12345625", 8, 0, "48"}, // modulus-11 remainder 1: the first digit raised
        {"12345678901", 11, 0, "68"}, {"0123", 4, 0, "00"},
        {"123456789", 9, 0, "70"},    {"1234567890123", 11, 0, "68"}, // only the first 11 are read
        {"1234a678", 8, 2, "  "},     {"1234\u4E2D678", 8, 2, "  "},  // no Windows-1252 byte: goes as "?"
        {"1234567", 8, 2, "  "},      {"12345678", 0, 1, "  "},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.numero);
        const fx::Bancos::Digitos resposta = fx::Bancos::nnumcalc(QString::fromUtf8(caso.numero), caso.tamanho);
        EXPECT_EQ(resposta.codigo, caso.codigo);
        EXPECT_EQ(resposta.calculados(), caso.codigo == 0);
        EXPECT_EQ(resposta.digitos, QLatin1String(caso.digitos));
    }
}

TEST_F(BibliotecasBancoReais, DatecheckEBarcodegen)
{
    EXPECT_EQ(fx::Bancos::datecheck(QStringLiteral("29022024")), 1);
    EXPECT_EQ(fx::Bancos::datecheck(QStringLiteral("29022023")), 0);
    EXPECT_EQ(fx::Bancos::datecheck(QStringLiteral("3104")), 2);
    EXPECT_TRUE(fx::Bancos::dataValida(QStringLiteral("31122024")));
    EXPECT_FALSE(fx::Bancos::dataValida(QStringLiteral("31042024")));
    EXPECT_FALSE(fx::Bancos::dataValida(QString()));

    // The free field's digits the way the boleto asks for them: answer 3,
    // then the raised modulus-10 digit.
    QString digito = QStringLiteral(" ");
    EXPECT_EQ(fx::Bancos::barcodegen(QStringLiteral("123456253"), digito), fx::Bancos::ElevarDigito);
    EXPECT_EQ(digito, QStringLiteral(" "));
    EXPECT_EQ(fx::Bancos::barcodegen(QStringLiteral("123456254"), digito), 0);
    EXPECT_EQ(digito, QStringLiteral("8"));
    // An empty output still gets the one byte the library writes.
    QString vazio;
    EXPECT_EQ(fx::Bancos::barcodegen(QStringLiteral("001234566"), vazio), 0);
    EXPECT_EQ(vazio, QStringLiteral("6"));
}

TEST_F(BibliotecasBancoReais, BprValidaCnpj)
{
    const struct {
        const char *cnpj;
        qint16 resultado;
    } casos[] = {
        {"11222333000181", 0}, {"90700000000197", 0}, {"11222333000505", 0}, {"00000000000000", 1}, // the rule alone would pass it
        {"11222333000182", 1}, {"11222333000118", 1}, {"1122233300018", 2},  {"11.222.333/0001-81", 2}, {"", 2},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cnpj);
        QString cnpj = QLatin1String(caso.cnpj);
        EXPECT_EQ(fx::BprValidaCnpj(cnpj), caso.resultado);
        EXPECT_EQ(cnpj, QLatin1String(caso.cnpj));
    }
}

TEST_F(BibliotecasBancoReais, BprValidaCpf)
{
    const struct {
        const char *cpf;
        qint16 resultado;
        const char *dv; // after the call; "XY" is what the caller passed
    } casos[] = {
        {"52998224725", 0, "25"}, {"12345678909", 0, "09"},
        {"10000000108", 0, "08"}, {"52998224726", 1, "25"},
        {"62998224725", 1, "33"}, {"00000000000", 1, "XY"},
        {"11111111111", 1, "XY"}, // the rule alone would pass it
        {"55555555555", 1, "XY"}, {"99999999999", 1, "XY"},
        {"1111111111", 2, "  "}, // ten digits: not the repeated-digit case
        {"5299822472a", 2, "  "}, {"", 2, "  "},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cpf);
        QString cpf = QLatin1String(caso.cpf);
        QString dv = QStringLiteral("XY");
        EXPECT_EQ(fx::BprValidaCpf(cpf, dv), caso.resultado);
        EXPECT_EQ(dv, QLatin1String(caso.dv));
        EXPECT_EQ(cpf, QLatin1String(caso.cpf));
    }
}

fx::Erro recusa(const std::function<void()> &chamada)
{
    try {
        chamada();
    } catch (const fx::Erro &erro) {
        return erro;
    }
    ADD_FAILURE() << "no refusal";
    return fx::Erro(0, QString());
}

// The program folder holds none of the libraries: every call is refused
// with the loader's message, except the inscriptions refused before the
// library is needed.
TEST_F(BibliotecasBanco, SemBibliotecaRecusa)
{
    QString texto = QStringLiteral("11222333000181");
    QString dv = QStringLiteral("  ");
    const struct {
        const char *biblioteca;
        std::function<void()> chamada;
    } casos[] = {
        {"nnumcalc", [] { fx::Bancos::nnumcalc(QStringLiteral("00123456"), 8); }},
        {"datecheck", [] { fx::Bancos::datecheck(QStringLiteral("15032024")); }},
        {"barcodegen", [&] { fx::Bancos::barcodegen(QStringLiteral("001234566"), dv); }},
        {"cnpjcheck", [&] { fx::BprValidaCnpj(texto); }},
        {"cpfcheck",
         [&] {
             QString cpf = QStringLiteral("52998224725");
             fx::BprValidaCpf(cpf, dv);
         }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.biblioteca);
        const fx::Erro erro = recusa(caso.chamada);
        EXPECT_EQ(erro.numero(), fx::Bibliotecas::BibliotecaNaoEncontrada);
        EXPECT_EQ(erro.descricao(), QStringLiteral("Biblioteca %1 não encontrada.").arg(QLatin1String(caso.biblioteca)));
    }

    QString zeros = QStringLiteral("00000000000000");
    EXPECT_EQ(fx::BprValidaCnpj(zeros), 1);
    QString repetido = QStringLiteral("77777777777");
    EXPECT_EQ(fx::BprValidaCpf(repetido, dv), 1);
}

// A file of the right name without the function: refused naming the
// upper-case name, the one asked first.
TEST_F(BibliotecasBanco, BibliotecaSemAFuncaoRecusa)
{
    ASSERT_TRUE(QFile::copy(fx::teste::pastaBibliotecasReais() + QStringLiteral("/libcpfcheck.so"),
                            amb.pastaPrograma() + QStringLiteral("/libnnumcalc.so")));
    const fx::Erro erro = recusa([] { fx::Bancos::nnumcalc(QStringLiteral("00123456"), 8); });
    EXPECT_EQ(erro.numero(), fx::Bibliotecas::FuncaoNaoEncontrada);
    EXPECT_EQ(erro.descricao(), QStringLiteral("Função NNUMCALC não encontrada na biblioteca nnumcalc."));
}

// What the callers rely on of nnumcalc, whatever the library answers: the
// 16-bit code, and the output buffer as the library left it.
TEST_F(BibliotecasBanco, NnumcalcRespostasEscolhidas)
{
    const QString nnumcalc = QStringLiteral("nnumcalc");
    ASSERT_TRUE(fx::teste::instalarSubstituto(amb, nnumcalc));
    const struct {
        RespostaSubstituta resposta;
        qint16 codigo;
        const char *digitos;
    } casos[] = {
        {{0, "78"}, 0, "78"}, {{3, {}}, 3, "  "},         {{-1, {}}, -1, "  "},
        {{5, "9"}, 5, "9 "},  {{65536 + 7, {}}, 7, "  "}, // the result is a 16-bit number
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.resposta.resultado);
        fx::teste::definirRespostas(amb, nnumcalc, {caso.resposta});
        const fx::Bancos::Digitos resposta = fx::Bancos::nnumcalc(QStringLiteral("00123456"), 8);
        EXPECT_EQ(resposta.codigo, caso.codigo);
        EXPECT_EQ(resposta.digitos, QLatin1String(caso.digitos));
        // The number, its length, and an output of two blanks.
        EXPECT_EQ(fx::teste::chamadasSubstituto(amb, nnumcalc), QStringList{QStringLiteral("00123456|8|  ")});
    }
}

TEST_F(BibliotecasBanco, BarcodegenRecebeASaidaComoOChamadorADeixou)
{
    const QString barcodegen = QStringLiteral("barcodegen");
    ASSERT_TRUE(fx::teste::instalarSubstituto(amb, barcodegen, {{3, {}}, {0, "7"}}));

    QString digito = QStringLiteral(" ");
    EXPECT_EQ(fx::Bancos::barcodegen(QStringLiteral("12345678909"), digito), fx::Bancos::ElevarDigito);
    EXPECT_EQ(digito, QStringLiteral(" "));
    digito = QStringLiteral("Z");
    EXPECT_EQ(fx::Bancos::barcodegen(QStringLiteral("12345678900"), digito), 0);
    EXPECT_EQ(digito, QStringLiteral("7"));
    EXPECT_EQ(fx::teste::chamadasSubstituto(amb, barcodegen),
              (QStringList{QStringLiteral("12345678909| "), QStringLiteral("12345678900|Z")}));
}

// The libraries may rewrite their input buffers; the checks copy them back
// into the caller's variables, through Windows-1252 both ways.
TEST_F(BibliotecasBanco, BuffersVoltamAoChamador)
{
    ASSERT_TRUE(fx::teste::instalarSubstituto(amb, QStringLiteral("cnpjcheck"), {{0, "99"}}));
    QString cnpj = QStringLiteral("11222333000181");
    EXPECT_EQ(fx::BprValidaCnpj(cnpj), 0);
    EXPECT_EQ(cnpj, QStringLiteral("99222333000181"));

    fx::teste::definirRespostas(amb, QStringLiteral("cnpjcheck"), {{1, "\xE9"}});
    QString acentuado = QStringLiteral("a\u00E7\u00E3o");
    EXPECT_EQ(fx::Bancos::cnpjcheck(acentuado), 1);
    EXPECT_EQ(acentuado, QStringLiteral("\u00E9\u00E7\u00E3o"));
    EXPECT_EQ(fx::teste::chamadasSubstituto(amb, QStringLiteral("cnpjcheck")), QStringList{QStringLiteral("a\u00E7\u00E3o")});

    // The CPF check always hands the library two blanks, whatever the
    // caller's dv held, and returns what the library wrote.
    ASSERT_TRUE(fx::teste::instalarSubstituto(amb, QStringLiteral("cpfcheck"), {{1, "43"}}));
    QString cpf = QStringLiteral("52998224725");
    QString dv = QStringLiteral("XY");
    EXPECT_EQ(fx::BprValidaCpf(cpf, dv), 1);
    EXPECT_EQ(dv, QStringLiteral("43"));
    EXPECT_EQ(fx::teste::chamadasSubstituto(amb, QStringLiteral("cpfcheck")), QStringList{QStringLiteral("52998224725|  ")});
}

} // namespace
