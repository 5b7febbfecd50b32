// The built library as another program sees it: loaded by its path in the
// program folder, with nothing linked at build time.

#include "chkdigit/chkdigit.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test gets its own handle: SetUp loads the library and TearDown unloads it, so no test sees
// symbols or state left by another.
class CargaChkdigit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Because this path contains a slash, dlopen opens exactly this file and does not search
        // the library path, so the test exercises the library built into the program folder.
        const std::string caminho = std::string(FX_PASTA_PROGRAMA) + "/libchkdigit.so";
        // RTLD_NOW resolves every undefined symbol at load time, so a missing dependency fails
        // here with dlerror's text instead of at the first call. RTLD_LOCAL keeps the library's
        // symbols out of the global namespace, so names are reached only through dlsym on this
        // handle.
        m_biblioteca = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp skips the test body, and the handle stays null for TearDown.
        ASSERT_NE(m_biblioteca, nullptr) << dlerror();
    }

    void TearDown() override
    {
        // Only a handle that dlopen actually returned is closed.
        if (m_biblioteca != nullptr)
            dlclose(m_biblioteca);
    }

    // Returns null for a name the library does not export; every caller checks for that before
    // casting or calling.
    void *simbolo(const char *nome) const { return dlsym(m_biblioteca, nome); }

    void *m_biblioteca = nullptr;
};

// Equal addresses show that a single exported function is reachable under both spellings, not two
// separate copies.
TEST_F(CargaChkdigit, OsDoisNomesSaoAMesmaFuncao)
{
    void *minusculo = simbolo("chkdigit");
    void *maiusculo = simbolo("CHKDIGIT");
    ASSERT_NE(minusculo, nullptr);
    ASSERT_NE(maiusculo, nullptr);
    EXPECT_EQ(minusculo, maiusculo);
}

// Pads with blanks to the field width. For example, "261533" at width 25 becomes 6 digits followed
// by 19 blanks. The text must not be longer than the width.
std::string aEsquerda(const std::string &texto, size_t largura) { return texto + std::string(largura - texto.size(), ' '); }

// A mutable copy of exactly the record's bytes, with no terminator, because the function writes
// its answer into the record.
std::vector<char> registro(const std::string &bytes) { return std::vector<char>(bytes.begin(), bytes.end()); }

// Each record is sent through one name, put back as it was, and sent through
// the other: the answers are identical, byte for byte.
TEST_F(CargaChkdigit, OsDoisNomesRespondemIgual)
{
    const auto minusculo = reinterpret_cast<chkdigit_funcao>(simbolo("chkdigit"));
    const auto maiusculo = reinterpret_cast<chkdigit_funcao>(simbolo("CHKDIGIT"));
    ASSERT_TRUE(minusculo && maiusculo);

    // 56 blanks pad a 44-digit number to the 100-byte Numero of a "D" record: 1 + 2 + 3 + 44 + 56
    // + 3 + 1 = 110 bytes.
    const std::string blocos100(100 - 44, ' ');
    // Ties the lengths of the literals below to the record layouts. A "1" record is 3 + 25 + 2 + 1
    // = 31 bytes, and an "A" record is 3 + 3 + 44 + 2 + 1 = 53 bytes.
    static_assert(sizeof(RegDigitoCampo) == 31 && sizeof(RegDigitoBarras) == 110 && sizeof(RegDigitoBarras44) == 53);
    const std::string pedidos[] = {
        "1##" + aEsquerda("261533", 25) + "6 #",
        "1##" + aEsquerda("12A", 25) + "3 #",
        "D##I2590790100000000123452101234567890000001234000" + blocos100 + "044#",
        "D##   00193373700000001000500940144816060680935031" + blocos100 + "044#",
        "D##XYZ00193373700000001000500940144816060680935031" + blocos100 + "044#",
        "A##i2590790100000000123452101234567890000001234000"
        "44#",
        "A##I2582500000012345678901234567890123456789012300"
        "44#",
        "X##",
    };
    // Two characters of Retorno followed by the digit. "030" is the refused type XYZ, which gives
    // code 03 and digit '0'. The "X" record has no digit, so only "04" is expected.
    const char *esperados[] = {"004", "010", "006", "009", "030", "006", "050", "04"};

    for (size_t i = 0; i < std::size(pedidos); ++i) {
        SCOPED_TRACE(pedidos[i]);
        // A literal whose length fits no record kind stops the case before the function reads past
        // it.
        ASSERT_TRUE(pedidos[i].size() == 3 || pedidos[i].size() == 31 || pedidos[i].size() == 53 || pedidos[i].size() == 110);
        // Two separate copies, so each name starts from untouched bytes and the comparison at the
        // end checks every byte either call wrote.
        std::vector<char> porMinusculo = registro(pedidos[i]);
        std::vector<char> porMaiusculo = registro(pedidos[i]);
        const int32_t resultadoMinusculo = minusculo(porMinusculo.data());
        const int32_t resultadoMaiusculo = maiusculo(porMaiusculo.data());
        EXPECT_EQ(resultadoMinusculo, resultadoMaiusculo);
        EXPECT_EQ(porMinusculo, porMaiusculo);

        // Return code, and the digit of the records that have one.
        std::string resposta(porMinusculo.data() + 1, 2);
        // An "X" record is only three bytes, so its last byte is part of Retorno and not a digit.
        if (porMinusculo[0] != 'X')
            resposta += porMinusculo.back();
        EXPECT_EQ(resposta, esperados[i]);
        // Every nonzero code (01 to 05) maps to the same result, 1.
        EXPECT_EQ(resultadoMinusculo, resposta.substr(0, 2) == "00" ? 0 : 1);

        // The same record sent again, answer already in it: nothing changes.
        const std::vector<char> antes = porMaiusculo;
        // The '#' placeholders now hold the previous answer, so this checks that the output
        // fields' prior contents do not affect the result.
        EXPECT_EQ(maiusculo(porMaiusculo.data()), resultadoMaiusculo);
        EXPECT_EQ(porMaiusculo, antes);
    }
}

// A program that passes no record gets the failure result through either
// name, as from the other libraries, and the process goes on.
TEST_F(CargaChkdigit, RegistroNuloRespondeFalha)
{
    for (const char *nome : {"chkdigit", "CHKDIGIT"}) {
        SCOPED_TRACE(nome);
        const auto funcao = reinterpret_cast<chkdigit_funcao>(simbolo(nome));
        ASSERT_NE(funcao, nullptr);
        EXPECT_EQ(funcao(nullptr), 1);
    }
}

// The class is reached through C entry points looked up by name, so their signatures are restated
// here as pointer types.
TEST_F(CargaChkdigit, AClasseEstaExportada)
{
    using Criar = chkdigit_objeto *(*)();
    using Liberar = void (*)(chkdigit_objeto *);
    using Modulo10 = int32_t (*)(chkdigit_objeto *, const char *, char *, size_t);
    using CodigoBarras = int32_t (*)(chkdigit_objeto *, const char *, const char *, char *, size_t);
    using CodigoRetorno = int32_t (*)(const chkdigit_objeto *, char *, size_t);

    const auto criar = reinterpret_cast<Criar>(simbolo("chkdigit_criar"));
    const auto liberar = reinterpret_cast<Liberar>(simbolo("chkdigit_liberar"));
    const auto modulo10 = reinterpret_cast<Modulo10>(simbolo("chkdigit_CalcularModulo10"));
    const auto codigoBarras = reinterpret_cast<CodigoBarras>(simbolo("chkdigit_CalcularCodigoBarras"));
    const auto codigoRetorno = reinterpret_cast<CodigoRetorno>(simbolo("chkdigit_CodigoRetorno"));
    ASSERT_TRUE(criar && liberar && modulo10 && codigoBarras && codigoRetorno);

    chkdigit_objeto *objeto = criar();
    ASSERT_NE(objeto, nullptr);
    // Four bytes hold a one-character answer or a two-character code, plus the terminator.
    char resposta[4];
    EXPECT_EQ(modulo10(objeto, "261533", resposta, sizeof resposta), 0);
    EXPECT_STREQ(resposta, "4");
    // The call returns 0 because the answer fit in the buffer. The refusal of type ABC is seen
    // only as the blank answer and the stored code 03 read next.
    EXPECT_EQ(codigoBarras(objeto, "ABC", "261533", resposta, sizeof resposta), 0);
    EXPECT_STREQ(resposta, " ");
    EXPECT_EQ(codigoRetorno(objeto, resposta, sizeof resposta), 0);
    EXPECT_STREQ(resposta, "03");
    liberar(objeto);
}

} // namespace
