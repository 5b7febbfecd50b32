// cnpjcheck and cpfcheck: the modulus-11 check digits of the payers' and
// beneficiaries' inscriptions.

#include "bank/bancos.h"
#include "tests/bank/carga.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using fx::teste::simbolo;

// cnpjcheck only checks: a 14-digit text is valid or has wrong digits, while any other length,
// punctuation or a letter is malformed.
TEST(Cnpjcheck, DigitosVerificadores)
{
    const struct {
        const char *cnpj;
        int32_t resultado;
    } casos[] = {
        {"11222333000181", BANCOS_INSCRICAO_VALIDA},
        {"90700000000197", BANCOS_INSCRICAO_VALIDA},
        {"12345678000195", BANCOS_INSCRICAO_VALIDA},
        {"04567890000179", BANCOS_INSCRICAO_VALIDA},
        {"00000000000191", BANCOS_INSCRICAO_VALIDA},
        {"11222333000505", BANCOS_INSCRICAO_VALIDA}, // remainder below 2: first digit 0
        // All zeros passes the rule; the callers refuse it before calling.
        {"00000000000000", BANCOS_INSCRICAO_VALIDA},
        {"11222333000182", BANCOS_DIGITOS_ERRADOS},
        {"11222333000191", BANCOS_DIGITOS_ERRADOS},
        {"11222333000118", BANCOS_DIGITOS_ERRADOS}, // digits swapped
        {"21222333000181", BANCOS_DIGITOS_ERRADOS}, // a changed digit in the body
        {"1122233300018", BANCOS_INSCRICAO_MAL_FORMADA},
        {"112223330001811", BANCOS_INSCRICAO_MAL_FORMADA},
        {"11.222.333/0001-81", BANCOS_INSCRICAO_MAL_FORMADA},
        {"1122233300018a", BANCOS_INSCRICAO_MAL_FORMADA},
        {"", BANCOS_INSCRICAO_MAL_FORMADA},
    };
    // Loaded from libcnpjcheck.so; a missing library or export fails here rather than leading to a
    // call through a null pointer.
    const auto cnpjcheck = simbolo<cnpjcheck_funcao>("cnpjcheck", "cnpjcheck");
    ASSERT_TRUE(cnpjcheck);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cnpj);
        std::string buffer = caso.cnpj;
        EXPECT_EQ(cnpjcheck(buffer.data()), caso.resultado);
        EXPECT_EQ(buffer, caso.cnpj);
    }
    // The null answer is checked apart from the table, since a std::string copy cannot be made
    // from a null pointer.
    EXPECT_EQ(cnpjcheck(nullptr), BANCOS_ARGUMENTO_NULO);
}

// cpfcheck writes the two check digits it computes into the output whether or not they match the
// typed ones: a wrong pair still yields "25", and a changed body digit yields "33"; a malformed
// text leaves the output untouched.
TEST(Cpfcheck, DigitosVerificadoresEscritosNaSaida)
{
    const struct {
        const char *cpf;
        int32_t resultado;
        const char *digitos; // the two bytes written; "  " when nothing is
    } casos[] = {
        {"52998224725", BANCOS_INSCRICAO_VALIDA, "25"},
        {"11144477735", BANCOS_INSCRICAO_VALIDA, "35"},
        {"12345678909", BANCOS_INSCRICAO_VALIDA, "09"},
        {"98765432100", BANCOS_INSCRICAO_VALIDA, "00"},
        {"00000000191", BANCOS_INSCRICAO_VALIDA, "91"},
        {"10000000108", BANCOS_INSCRICAO_VALIDA, "08"}, // first digit from remainder below 2
        {"10000000280", BANCOS_INSCRICAO_VALIDA, "80"}, // second digit likewise
        // Repeated digits pass the rule; the callers refuse them before calling.
        {"11111111111", BANCOS_INSCRICAO_VALIDA, "11"},
        {"52998224726", BANCOS_DIGITOS_ERRADOS, "25"},
        {"52998224752", BANCOS_DIGITOS_ERRADOS, "25"},
        {"52998224700", BANCOS_DIGITOS_ERRADOS, "25"},
        {"62998224725", BANCOS_DIGITOS_ERRADOS, "33"},
        {"5299822472", BANCOS_INSCRICAO_MAL_FORMADA, "  "},
        {"529982247250", BANCOS_INSCRICAO_MAL_FORMADA, "  "},
        {"529.982.247-25", BANCOS_INSCRICAO_MAL_FORMADA, "  "},
        {"5299822472x", BANCOS_INSCRICAO_MAL_FORMADA, "  "},
        {"", BANCOS_INSCRICAO_MAL_FORMADA, "  "},
    };
    const auto cpfcheck = simbolo<cpfcheck_funcao>("cpfcheck", "cpfcheck");
    ASSERT_TRUE(cpfcheck);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cpf);
        std::string buffer = caso.cpf;
        // Two blanks, then four sentinel bytes: blanks left in place show nothing was written, and
        // a changed sentinel shows a write past the two digit bytes.
        char saida[6] = {' ', ' ', '#', '$', '%', '&'};
        EXPECT_EQ(cpfcheck(buffer.data(), saida), caso.resultado);
        EXPECT_EQ(std::string(saida, sizeof saida), std::string(caso.digitos) + "#$%&");
        // The input copy must come back unchanged even though the function receives it as a
        // writable buffer.
        EXPECT_EQ(buffer, caso.cpf);
    }
    // Here the output has only the two digit bytes; a null for either argument must be answered
    // with BANCOS_ARGUMENTO_NULO.
    char saida[2] = {' ', ' '};
    char cpf[] = "52998224725";
    EXPECT_EQ(cpfcheck(nullptr, saida), BANCOS_ARGUMENTO_NULO);
    EXPECT_EQ(cpfcheck(cpf, nullptr), BANCOS_ARGUMENTO_NULO);
}

} // namespace
