// The chkdigit class through its C entry points: its answers, the return code
// it keeps, and agreement with the record function it wraps.

#include "chkdigit/chkdigit.h"
#include "tests/chkdigit/chkdigit_codigos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace chkdigitcodigos;

using Objeto = std::unique_ptr<chkdigit_objeto, decltype(&chkdigit_liberar)>;

// chkdigit_liberar is the deleter, so each object is freed when a test leaves scope, even after a
// failed ASSERT.
Objeto criar() { return Objeto(chkdigit_criar(), &chkdigit_liberar); }

std::string modulo10(chkdigit_objeto *objeto, const char *numero)
{
    // The buffer is prefilled with "lixo", so a call that writes nothing returns that text and
    // fails the comparison.
    char resposta[8] = "lixo";
    // The call's own result only says whether the answer was written. Whether the calculation was
    // accepted is read separately through codigoRetorno.
    EXPECT_EQ(chkdigit_CalcularModulo10(objeto, numero, resposta, sizeof resposta), 0);
    return resposta;
}

std::string codigoBarras(chkdigit_objeto *objeto, const char *tipo, const char *numero)
{
    char resposta[8] = "lixo";
    EXPECT_EQ(chkdigit_CalcularCodigoBarras(objeto, tipo, numero, resposta, sizeof resposta), 0);
    return resposta;
}

// The stored code needs two characters plus the terminator, which fits in the 8 bytes.
std::string codigoRetorno(const chkdigit_objeto *objeto)
{
    char resposta[8] = "lixo";
    EXPECT_EQ(chkdigit_CodigoRetorno(objeto, resposta, sizeof resposta), 0);
    return resposta;
}

// The last 20 digits lie beyond what the class sends: the answers are those
// of the first 100 (modulus 10: 0, bar code: 2), not of all 120 (6 and 5).
const std::string Digitos120 = Digitos100 + "12345678901234567890";

// Before any calculation the object reports success, "00".
TEST(ClasseChkdigit, NovoObjetoRespondeZeroZero)
{
    const Objeto objeto = criar();
    ASSERT_TRUE(objeto);
    EXPECT_EQ(codigoRetorno(objeto.get()), "00");
}

// One row per call: which entry point, its two texts, the answer text expected and the code stored
// afterwards.
struct Pedido {
    const char *descricao;
    bool barras;        // CalcularCodigoBarras, else CalcularModulo10
    const char *tipo;   // nullptr: a missing text
    const char *numero; // nullptr: a missing text
    const char *resposta;
    const char *codigo;
};

// One object answers them all in turn: every calculation overwrites the
// stored code, so each row also shows the previous row's code is gone.
TEST(ClasseChkdigit, RespostasECodigoDaUltimaChamada)
{
    // Rows to note: an empty or missing type gives the blank-type rule, modulus 10 over every
    // digit (9, not the bar-code digit 3). "I25X" is read as its first three characters. An empty
    // number with type ABC gives 02, not 03, because the length is checked before the type.
    const Pedido pedidos[] = {
        {"modulo 10 de 261533", false, nullptr, "261533", "4", "00"},
        {"modulo 10 vazio", false, nullptr, "", " ", "02"},
        {"modulo 10 de texto ausente", false, nullptr, nullptr, " ", "02"},
        {"modulo 10 de 12A", false, nullptr, "12A", " ", "01"},
        {"modulo 10 de 120 digitos", false, nullptr, Digitos120.c_str(), "0", "00"},
        {"modulo 10 de 44 digitos, nenhum ignorado", false, nullptr, OutroBanco.c_str(), "9", "00"},
        {"barras i25", true, "i25", Banco907.c_str(), "6", "00"},
        {"barras I25", true, "I25", OutroBanco.c_str(), "3", "00"},
        {"barras ABC", true, "ABC", OutroBanco.c_str(), " ", "03"},
        {"barras tipo vazio", true, "", OutroBanco.c_str(), "9", "00"},
        {"barras tipo ausente", true, nullptr, OutroBanco.c_str(), "9", "00"},
        {"barras tipo cortado em 3", true, "I25X", OutroBanco.c_str(), "3", "00"},
        {"barras arrecadacao terceiro 5", true, "i25", "82500000012345678901234567890123456789012300", " ", "05"},
        {"barras numero vazio antes do tipo", true, "ABC", "", " ", "02"},
        {"barras de 120 digitos", true, "I25", Digitos120.c_str(), "2", "00"},
    };

    // A single object across all rows, so each row's code must replace the one left by the row
    // before.
    const Objeto objeto = criar();
    for (const Pedido &pedido : pedidos) {
        SCOPED_TRACE(pedido.descricao);
        const std::string resposta = pedido.barras ? codigoBarras(objeto.get(), pedido.tipo, pedido.numero)
                                                   : modulo10(objeto.get(), pedido.numero);
        EXPECT_EQ(resposta, pedido.resposta);
        EXPECT_EQ(codigoRetorno(objeto.get()), pedido.codigo);
    }
}

// The two codes are set in the opposite order to the one they are read, so a code shared between
// objects would show "00" for both.
TEST(ClasseChkdigit, CadaObjetoGuardaSeuCodigo)
{
    const Objeto recusou = criar();
    const Objeto calculou = criar();
    modulo10(recusou.get(), "12A");
    modulo10(calculou.get(), "261533");
    EXPECT_EQ(codigoRetorno(recusou.get()), "01");
    EXPECT_EQ(codigoRetorno(calculou.get()), "00");
}

// What the record function answers to the request the class sends.
std::string pelaFuncao(const std::string &tipo, const std::string &numero, std::string &codigo)
{
    // A "D" record as the class would build it: the type in Tipo, the number at the start of
    // Numero, its length in Tamanho.
    RegDigitoBarras registro;
    // Blanks fill every field first, so a short type or number leaves blanks after it. Retorno and
    // Digito start as blanks too.
    std::memset(&registro, ' ', sizeof registro);
    registro.Funcao[0] = 'D';
    // Both copies assume the type fits in 3 bytes and the number in 100. Digitos100 is exactly
    // 100.
    std::memcpy(registro.Tipo, tipo.data(), tipo.size());
    std::memcpy(registro.Numero, numero.data(), numero.size());
    // Left-pads the length with zeros to three characters: 6 gives "006" and 100 gives "100".
    const std::string tamanho = std::string(3 - std::to_string(numero.size()).size(), '0') + std::to_string(numero.size());
    std::memcpy(registro.Tamanho, tamanho.data(), 3);
    const int32_t resultado = chkdigit(&registro);
    codigo.assign(registro.Retorno, 2);
    // A refused request answers a single blank, the same text the class returns on refusal.
    return resultado == 0 ? std::string(1, registro.Digito[0]) : std::string(" ");
}

// Each number goes through modulus 10 and through three types, so accepted, refused and collection
// numbers are all compared.
TEST(ClasseChkdigit, MesmasRespostasQueAFuncao)
{
    const std::string numeros[] = {
        "0",
        "7",
        "261533",
        "12A",
        "1 2",
        Banco907,
        OutroBanco,
        "82600000012345678901234567890123456789012300",
        "82800000012345678901234567890123456789012306",
        "82500000012345678901234567890123456789012300",
        "8",
        "12345",
        Digitos100,
    };
    const Objeto objeto = criar();
    for (const std::string &numero : numeros) {
        SCOPED_TRACE(numero);
        std::string codigoFuncao;
        // The class's modulus 10 is compared with a "D" record whose type is blank, the rule that
        // checks every digit and skips none.
        EXPECT_EQ(modulo10(objeto.get(), numero.c_str()), pelaFuncao("   ", numero, codigoFuncao));
        EXPECT_EQ(codigoRetorno(objeto.get()), codigoFuncao);
        // Each literal is copied into a std::string so its size is known to pelaFuncao.
        for (const std::string tipo : {"I25", "i25", "XYZ"}) {
            SCOPED_TRACE(tipo);
            EXPECT_EQ(codigoBarras(objeto.get(), tipo.c_str(), numero.c_str()), pelaFuncao(tipo, numero, codigoFuncao));
            EXPECT_EQ(codigoRetorno(objeto.get()), codigoFuncao);
        }
    }
}

// A buffer that cannot hold the answer gets the empty text, never a byte
// beyond its capacity; the calculation itself still happens.
TEST(ClasseChkdigit, RespostaQueNaoCabeNoBuffer)
{
    const Objeto objeto = criar();
    char buffer[4] = {'x', 'x', 'x', 'x'};

    // A capacity of 1 holds only the terminator. Only buffer[0] is written, yet code 01 is stored,
    // so the number was still examined.
    EXPECT_EQ(chkdigit_CalcularModulo10(objeto.get(), "12A", buffer, 1), -1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'x');
    EXPECT_EQ(codigoRetorno(objeto.get()), "01");

    std::memset(buffer, 'x', sizeof buffer);
    // A capacity of 2 is the least that holds "4" and its terminator.
    EXPECT_EQ(chkdigit_CalcularModulo10(objeto.get(), "261533", buffer, 2), 0);
    EXPECT_STREQ(buffer, "4");

    std::memset(buffer, 'x', sizeof buffer);
    // A two-character code needs 3 bytes, so capacity 2 is refused and capacity 3 is accepted.
    EXPECT_EQ(chkdigit_CodigoRetorno(objeto.get(), buffer, 2), -1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[2], 'x');
    EXPECT_EQ(chkdigit_CodigoRetorno(objeto.get(), buffer, 3), 0);
    EXPECT_STREQ(buffer, "00");

    // A null buffer or zero capacity is refused with no byte written, since there is nowhere to
    // put even a terminator.
    EXPECT_EQ(chkdigit_CalcularCodigoBarras(objeto.get(), "I25", OutroBanco.c_str(), nullptr, 8), -1);
    EXPECT_EQ(chkdigit_CalcularCodigoBarras(objeto.get(), "I25", OutroBanco.c_str(), buffer, 0), -1);
}

TEST(ClasseChkdigit, SemObjetoRecusa)
{
    char buffer[4] = "xx";
    // Without an object the call fails, and the buffer still gets the empty text.
    EXPECT_EQ(chkdigit_CalcularModulo10(nullptr, "261533", buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(chkdigit_CalcularCodigoBarras(nullptr, "I25", "261533", buffer, sizeof buffer), -1);
    EXPECT_EQ(chkdigit_CodigoRetorno(nullptr, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "");
    // Nothing at all: no object, no texts, no buffer.
    EXPECT_EQ(chkdigit_CalcularModulo10(nullptr, nullptr, nullptr, 0), -1);
    EXPECT_EQ(chkdigit_CalcularCodigoBarras(nullptr, nullptr, nullptr, nullptr, 0), -1);
    EXPECT_EQ(chkdigit_CodigoRetorno(nullptr, nullptr, 0), -1);
    // Passing null to the deleter must return without effect; the test passes as long as the
    // process goes on.
    chkdigit_liberar(nullptr);
}

} // namespace
