// nnumcalc and barcodegen: the bank's "double digit" (a modulus-10 digit,
// then a modulus-11 digit over the number followed by it).

#include "bank/bancos.h"
#include "tests/bank/carga.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

using fx::teste::simbolo;

// Both export names, which must be the same code.
std::pair<nnumcalc_funcao, nnumcalc_funcao> nnumcalcs()
{
    return {simbolo<nnumcalc_funcao>("nnumcalc", "nnumcalc"), simbolo<nnumcalc_funcao>("nnumcalc", "NNUMCALC")};
}

std::pair<barcodegen_funcao, barcodegen_funcao> barcodegens()
{
    return {simbolo<barcodegen_funcao>("barcodegen", "barcodegen"), simbolo<barcodegen_funcao>("barcodegen", "BARCODEGEN")};
}

// The output buffer is followed by sentinel bytes that no call may touch.
struct Saida {
    char bytes[8];
    explicit Saida(const char *inicial) { std::memcpy(bytes, inicial, sizeof bytes); }
    std::string texto() const { return std::string(bytes, sizeof bytes); }
};

struct ChamadaNnumcalc {
    int32_t resultado;
    std::string saida;
};

ChamadaNnumcalc chamar(nnumcalc_funcao funcao, const std::string &numero, int32_t tamanho)
{
    std::string copia = numero; // the library receives a writable buffer
    Saida saida("  #$%&'(");
    const int32_t resultado = funcao(copia.data(), saida.bytes, tamanho);
    EXPECT_EQ(copia, numero) << "the number must not be written";
    return {resultado, saida.texto()};
}

TEST(Nnumcalc, DigitosDuplosPelasDuasExportacoes)
{
    const struct {
        const char *numero;
        int32_t tamanho;
        const char *digitos;
    } casos[] = {
        // By hand: modulus 10 of 00123456 from the right 6x2=12->3, 5, 4x2=8,
        // 3, 2x2=4, 1: 24, remainder 4, d1 6. Modulus 11 of 001234566 from the
        // right 6x2, 6x3, 5x4, 4x5, 3x6, 2x7, 1x2: 104, remainder 5, d2 6.
        {"00123456", 8, "66"},
        {"00000001", 8, "83"},
        {"12345678", 8, "25"},
        {"99999999", 8, "88"},
        // Modulus-11 remainder 0: the second digit is 0.
        {"12345604", 8, "80"},
        // Remainder 1: d1 3 is raised to 4 and d2 computed again.
        {"12345625", 8, "48"},
        // Remainder 1 with d1 9: it becomes 0.
        {"12345825", 8, "06"},
        // The beneficiary code's first 11 digits.
        {"01234567890", 11, "34"},
        {"12345678902", 11, "30"},
        {"12345678901", 11, "68"},
        {"12345678918", 11, "06"},
        // The agency, and the nosso número after 99999999.
        {"0123", 4, "00"},
        {"123456789", 9, "70"},
        // Only the first `tamanho` characters are read.
        {"0012345678", 8, "66"},
        {"00123456xyz", 8, "66"},
    };
    const auto [minuscula, maiuscula] = nnumcalcs();
    ASSERT_TRUE(minuscula && maiuscula);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.numero);
        const std::string esperado = std::string(caso.digitos) + "#$%&'(";
        for (const auto funcao : {minuscula, maiuscula}) {
            const ChamadaNnumcalc chamada = chamar(funcao, caso.numero, caso.tamanho);
            EXPECT_EQ(chamada.resultado, BANCOS_CALCULADO);
            EXPECT_EQ(chamada.saida, esperado);
        }
    }
}

TEST(Nnumcalc, ErrosNaoEscrevemNada)
{
    const struct {
        const char *numero;
        int32_t tamanho;
        int32_t resultado;
    } casos[] = {
        {"12345678", 0, BANCOS_TAMANHO_INVALIDO},
        {"12345678", -8, BANCOS_TAMANHO_INVALIDO},
        {"1234a678", 8, BANCOS_NAO_NUMERICO},
        {" 1234567", 8, BANCOS_NAO_NUMERICO},
        // The text ends before `tamanho` characters.
        {"1234567", 8, BANCOS_NAO_NUMERICO},
        {"", 1, BANCOS_NAO_NUMERICO},
    };
    const auto [minuscula, maiuscula] = nnumcalcs();
    ASSERT_TRUE(minuscula && maiuscula);
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.numero) + " / " + std::to_string(caso.tamanho));
        for (const auto funcao : {minuscula, maiuscula}) {
            const ChamadaNnumcalc chamada = chamar(funcao, caso.numero, caso.tamanho);
            EXPECT_EQ(chamada.resultado, caso.resultado);
            EXPECT_EQ(chamada.saida, "  #$%&'(");
        }
    }
    char digitos[2] = {' ', ' '};
    EXPECT_EQ(minuscula(nullptr, digitos, 8), BANCOS_ARGUMENTO_NULO);
    char numero[] = "12345678";
    EXPECT_EQ(minuscula(numero, nullptr, 8), BANCOS_ARGUMENTO_NULO);
}

struct ChamadaBarcodegen {
    int32_t resultado;
    std::string saida;
};

ChamadaBarcodegen chamar(barcodegen_funcao funcao, const std::string &numero)
{
    std::string copia = numero;
    Saida saida(" #$%&'()");
    const int32_t resultado = funcao(copia.data(), saida.bytes);
    EXPECT_EQ(copia, numero) << "the number must not be written";
    return {resultado, saida.texto()};
}

TEST(Barcodegen, SegundoDigitoOuPedidoDeElevarOPrimeiro)
{
    const struct {
        const char *numero; // the number followed by its modulus-10 digit
        int32_t resultado;
        char digito; // ' ' when nothing is written
    } casos[] = {
        {"001234566", BANCOS_CALCULADO, '6'},
        {"123456048", BANCOS_CALCULADO, '0'}, // remainder 0
        {"123456253", BANCOS_ELEVAR_DIGITO, ' '},
        {"123456254", BANCOS_CALCULADO, '8'}, // the call again with d1 raised
        {"123458259", BANCOS_ELEVAR_DIGITO, ' '},
        {"123458250", BANCOS_CALCULADO, '6'}, // 9 raised to 0
        {"123456789015", BANCOS_ELEVAR_DIGITO, ' '},
        {"123456789016", BANCOS_CALCULADO, '8'},
        // A free field's first 23 digits followed by their modulus-10 digit.
        {"210123456789000000123404", BANCOS_CALCULADO, '1'},
        {"", BANCOS_TAMANHO_INVALIDO, ' '},
        {"7", BANCOS_TAMANHO_INVALIDO, ' '},
        {"12a4", BANCOS_NAO_NUMERICO, ' '},
        {"1234 ", BANCOS_NAO_NUMERICO, ' '},
    };
    const auto [minuscula, maiuscula] = barcodegens();
    ASSERT_TRUE(minuscula && maiuscula);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.numero);
        for (const auto funcao : {minuscula, maiuscula}) {
            const ChamadaBarcodegen chamada = chamar(funcao, caso.numero);
            EXPECT_EQ(chamada.resultado, caso.resultado);
            EXPECT_EQ(chamada.saida, std::string(1, caso.digito) + "#$%&'()");
        }
    }
}

// Modulus 10 as the test's own: weights 2, 1, ... from the right, products
// above 9 less 9.
int modulo10(const std::string &numero)
{
    int soma = 0;
    int peso = 2;
    for (auto c = numero.rbegin(); c != numero.rend(); ++c) {
        int produto = (*c - '0') * peso;
        soma += produto > 9 ? produto - 9 : produto;
        peso = 3 - peso;
    }
    return (10 - soma % 10) % 10;
}

// The bar code's free field gets its two digits the way the boleto printing
// asks for them: its modulus-10 digit, barcodegen, and on answer 3 the digit
// raised and barcodegen again. That must give what nnumcalc gives at once.
TEST(Barcodegen, ConcordaComNnumcalc)
{
    const auto calcular = simbolo<nnumcalc_funcao>("nnumcalc", "NNUMCALC");
    const auto segundo = simbolo<barcodegen_funcao>("barcodegen", "BARCODEGEN");
    ASSERT_TRUE(calcular && segundo);

    int elevados = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string numero = std::to_string(12345000 + i * 7);
        numero.insert(0, 11 - numero.size(), '0');
        SCOPED_TRACE(numero);

        char d1 = static_cast<char>('0' + modulo10(numero));
        char d2 = ' ';
        std::string comDigito = numero + d1;
        int32_t resultado = segundo(comDigito.data(), &d2);
        if (resultado == BANCOS_ELEVAR_DIGITO) {
            ++elevados;
            d1 = d1 == '9' ? '0' : static_cast<char>(d1 + 1);
            comDigito = numero + d1;
            resultado = segundo(comDigito.data(), &d2);
        }
        ASSERT_EQ(resultado, BANCOS_CALCULADO);

        char esperado[2] = {' ', ' '};
        ASSERT_EQ(calcular(numero.data(), esperado, static_cast<int32_t>(numero.size())), BANCOS_CALCULADO);
        EXPECT_EQ(std::string(esperado, 2), (std::string{d1, d2}));
    }
    EXPECT_GT(elevados, 0); // the raise was exercised
}

} // namespace
