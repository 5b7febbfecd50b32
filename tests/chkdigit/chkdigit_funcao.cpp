// The record function: every request is sent in a record filled with a
// sentinel, so that a byte the function must not write shows up at once.

#include "chkdigit/chkdigit.h"
#include "tests/chkdigit/chkdigit_codigos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using namespace chkdigitcodigos;

constexpr char Sentinela = '\xA5';
constexpr size_t Guarda = 8; // bytes after the record, which must stay untouched too

struct Caso {
    const char *nome;
    char funcao;
    std::string tipo;    // the 3 characters of Tipo (records "A" and "D")
    std::string numero;  // the start of Numero ...
    char preenchimento;  // ... and what fills the rest of the field
    std::string tamanho; // the Tamanho field, exactly
    const char *retorno; // expected Retorno
    char digito;         // expected Digito
};

// CTest lists every case: show its name, not its bytes.
void PrintTo(const Caso &caso, std::ostream *saida) { *saida << caso.nome; }

// Where one kind of record keeps its fields.
struct Campos {
    size_t tamanhoRegistro;
    size_t tipo; // 0: no type field
    size_t numero, larguraNumero;
    size_t tamanho, larguraTamanho;
    size_t digito;
};

Campos campos(char funcao)
{
    switch (funcao) {
    case '1':
        return {sizeof(RegDigitoCampo),
                0,
                offsetof(RegDigitoCampo, Numero),
                sizeof(RegDigitoCampo::Numero),
                offsetof(RegDigitoCampo, Tamanho),
                sizeof(RegDigitoCampo::Tamanho),
                offsetof(RegDigitoCampo, Digito)};
    case 'A':
        return {sizeof(RegDigitoBarras44),          offsetof(RegDigitoBarras44, Tipo),    offsetof(RegDigitoBarras44, Numero),
                sizeof(RegDigitoBarras44::Numero),  offsetof(RegDigitoBarras44, Tamanho), sizeof(RegDigitoBarras44::Tamanho),
                offsetof(RegDigitoBarras44, Digito)};
    case 'D':
        return {sizeof(RegDigitoBarras),          offsetof(RegDigitoBarras, Tipo),    offsetof(RegDigitoBarras, Numero),
                sizeof(RegDigitoBarras::Numero),  offsetof(RegDigitoBarras, Tamanho), sizeof(RegDigitoBarras::Tamanho),
                offsetof(RegDigitoBarras, Digito)};
    default:
        // An unknown function code: the smallest record that still has the
        // return code, so any access beyond it shows in the guard bytes.
        return {3, 0, 0, 0, 0, 0, 0};
    }
}

void escrever(std::vector<char> &registro, size_t posicao, size_t largura, const std::string &texto, char resto)
{
    ASSERT_LE(texto.size(), largura);
    std::memcpy(registro.data() + posicao, texto.data(), texto.size());
    std::memset(registro.data() + posicao + texto.size(), resto, largura - texto.size());
}

// The record of a case, Retorno and Digito left at the sentinel.
std::vector<char> montar(const Caso &caso)
{
    const Campos c = campos(caso.funcao);
    std::vector<char> registro(c.tamanhoRegistro + Guarda, Sentinela);
    registro[0] = caso.funcao;
    if (c.larguraNumero == 0)
        return registro;
    if (c.tipo != 0)
        escrever(registro, c.tipo, 3, caso.tipo, ' ');
    escrever(registro, c.numero, c.larguraNumero, caso.numero, caso.preenchimento);
    escrever(registro, c.tamanho, c.larguraTamanho, caso.tamanho, ' ');
    return registro;
}

class FuncaoChkdigit : public ::testing::TestWithParam<Caso> { };

TEST_P(FuncaoChkdigit, EscreveSoRetornoEDigito)
{
    const Caso &caso = GetParam();
    std::vector<char> registro = montar(caso);
    std::vector<char> esperado = registro;
    std::memcpy(esperado.data() + 1, caso.retorno, 2);
    const Campos c = campos(caso.funcao);
    if (c.larguraNumero != 0)
        esperado[c.digito] = caso.digito;

    const int32_t resultado = chkdigit(registro.data());

    EXPECT_EQ(std::string(registro.data() + 1, 2), caso.retorno);
    if (c.larguraNumero != 0) {
        EXPECT_EQ(registro[c.digito], caso.digito);
    }
    EXPECT_EQ(resultado, std::string(caso.retorno) == "00" ? 0 : 1);
    for (size_t i = 0; i < registro.size(); ++i)
        EXPECT_EQ(registro[i], esperado[i]) << "byte " << i << " of the record";
}

const Caso Casos[] = {
    // Function "1": modulus 10 of a field.
    {"Campo261533TamanhoAEsquerda", '1', "", "261533", ' ', "6 ", "00", '4'},
    {"Campo123SomaDez", '1', "", "123", ' ', "03", "00", '0'},
    {"CampoTamanhoComBrancoAntes", '1', "", "261533", ' ', " 6", "00", '4'},
    {"CampoTamanhoComSinal", '1', "", "261533", ' ', "+6", "00", '4'},
    {"CampoTamanhoAteONaoDigito", '1', "", "261533", ' ', "6x", "00", '4'},
    {"CampoTamanhoNegativo", '1', "", "261533", ' ', "-6", "02", '0'},
    {"CampoTamanhoZero", '1', "", "261533", ' ', "00", "02", '0'},
    {"CampoTamanhoEmZeros", '1', "", "261533", ' ', "\0\0"s, "02", '0'},
    {"CampoTamanhoNaoNumerico", '1', "", "261533", ' ', "x6", "02", '0'},
    {"CampoTamanho1", '1', "", "7", ' ', "1 ", "00", '5'},
    {"CampoTamanho25", '1', "", "1234567890123456789012345", ' ', "25", "00", '9'},
    {"CampoTamanho26", '1', "", "1234567890123456789012345", ' ', "26", "02", '0'},
    {"CampoSoOsPrimeirosDigitos", '1', "", "2615339999", ' ', "6 ", "00", '4'},
    {"CampoNaoDigitoAlemDoTamanho", '1', "", "261533AB", ' ', "6 ", "00", '4'},
    {"CampoNumeroEmZeros", '1', "", "261533", '\0', "6 ", "00", '4'},
    {"CampoPosicaoAlemDoNumero", '1', "", "12345", ' ', "6 ", "01", '0'},
    {"CampoZeroEncerraONumero", '1', "",
     "123\0"s
     "456",
     ' ', "6 ", "01", '0'},
    {"CampoNaoDigito", '1', "", "12A", ' ', "3 ", "01", '0'},
    {"CampoBrancoNoMeio", '1', "", "12 3", ' ', "4 ", "01", '0'},

    // Function "D": the bar-code rule ("I25") skips the general digit's place.
    {"BarrasBanco907", 'D', "I25", Banco907, ' ', "044", "00", '6'},
    {"BarrasPosicaoGeralIgnorada", 'D', "I25", "90799" + Banco907.substr(5), ' ', "044", "00", '6'},
    {"BarrasTipoMinusculo", 'D', "i25", OutroBanco, ' ', "044", "00", '3'},
    {"BarrasNumeroEmZerosTamanhoAEsquerda", 'D', "I25", OutroBanco, '\0', "44 ", "00", '3'},
    {"BarrasRestoZeroDa1", 'D', "I25", "90790100000001234521012345678900000012340004", ' ', "044", "00", '1'},
    {"BarrasRestoUmDa1", 'D', "I25", "90790100000001234521012345678900000012340013", ' ', "044", "00", '1'},
    {"BarrasRestoDezDa1", 'D', "I25", "90790100000001234521012345678900000012340009", ' ', "044", "00", '1'},
    {"BarrasCurtoTiraOQuinto", 'D', "I25", "12345", ' ', "005", "00", '3'},
    {"BarrasTamanho100", 'D', "I25", Digitos100, ' ', "100", "00", '2'},
    {"BarrasTamanho101", 'D', "I25", Digitos100, ' ', "101", "02", '0'},

    // A collection bar code (first digit 8): the 4th position is skipped and
    // the third digit chooses modulus 10 (6, 7) or modulus 11 (8, 9).
    {"ArrecadacaoTerceiro6Modulo10", 'D', "I25", "82600000012345678901234567890123456789012300", ' ', "044", "00", '9'},
    {"ArrecadacaoTerceiro7Modulo10", 'D', "I25", "82700000012345678901234567890123456789012301", ' ', "044", "00", '5'},
    {"ArrecadacaoPosicaoGeralIgnorada", 'D', "I25", "82640000012345678901234567890123456789012300", ' ', "044", "00", '9'},
    {"ArrecadacaoTerceiro8Modulo11", 'D', "I25", "82800000012345678901234567890123456789012301", ' ', "044", "00", '9'},
    {"ArrecadacaoRestoZeroDa0", 'D', "I25", "82800000012345678901234567890123456789012300", ' ', "044", "00", '0'},
    {"ArrecadacaoRestoUmDa0", 'D', "I25", "82800000012345678901234567890123456789012306", ' ', "044", "00", '0'},
    {"ArrecadacaoRestoDezDa1", 'D', "I25", "82800000012345678901234567890123456789012305", ' ', "044", "00", '1'},
    {"ArrecadacaoTerceiro9Modulo11", 'D', "I25", "82900000012345678901234567890123456789012344", ' ', "044", "00", '0'},
    {"ArrecadacaoTerceiro9RestoDez", 'D', "I25", "82900000012345678901234567890123456789012304", ' ', "044", "00", '1'},
    {"ArrecadacaoTerceiro5", 'D', "I25", "82500000012345678901234567890123456789012300", ' ', "044", "05", '0'},
    {"ArrecadacaoTerceiro0", 'D', "I25", "82000000012345678901234567890123456789012300", ' ', "044", "05", '0'},
    {"ArrecadacaoCurtaTiraOQuarto", 'D', "I25", "8670", ' ', "004", "00", '2'},
    {"ArrecadacaoSemTerceiroDigito", 'D', "I25", "8", ' ', "001", "05", '0'},
    {"ArrecadacaoNaoDigitoAntesDaRegra", 'D', "I25", "85A", ' ', "003", "01", '0'},

    // Function "D" with a blank type: modulus 10 of every digit, none skipped.
    {"BarrasTipoBrancoModulo10", 'D', "   ", Banco907, ' ', "044", "00", '6'},
    {"BarrasTipoBrancoNadaIgnorado", 'D', "   ", OutroBanco, ' ', "044", "00", '9'},
    {"BarrasTipoEmZerosModulo10", 'D', "\0\0\0"s, OutroBanco, ' ', "044", "00", '9'},
    {"BarrasTipoBrancoColeta", 'D', "   ", "82600000012345678901234567890123456789012300", ' ', "044", "00", '3'},
    {"BarrasModulo10Tamanho1", 'D', "   ", "7", ' ', "001", "00", '5'},
    {"BarrasModulo10Tamanho100", 'D', "   ", Digitos100, ' ', "100", "00", '0'},
    {"BarrasTamanhoZero", 'D', "   ", "1", ' ', "000", "02", '0'},
    {"BarrasTipoXYZ", 'D', "XYZ", OutroBanco, ' ', "044", "03", '0'},
    {"BarrasTipoIncompleto", 'D', "I2 ", OutroBanco, ' ', "044", "03", '0'},
    {"BarrasTipoComBrancoAntes", 'D', " I2", OutroBanco, ' ', "044", "03", '0'},
    {"BarrasTipoAntesDosDigitos", 'D', "XYZ", "12A", ' ', "003", "03", '0'},
    {"BarrasTamanhoAntesDoTipo", 'D', "XYZ", "1", ' ', "000", "02", '0'},

    // Function "A": the bar-code rule only.
    {"Barras44Banco907", 'A', "I25", Banco907, ' ', "44", "00", '6'},
    {"Barras44Tamanho1", 'A', "I25", "9", ' ', "1 ", "00", '1'},
    {"Barras44Tamanho45", 'A', "I25", Banco907, ' ', "45", "02", '0'},
    {"Barras44TipoBranco", 'A', "   ", Banco907, ' ', "44", "03", '0'},
    {"Barras44TipoEmZeros", 'A', "\0\0\0"s, Banco907, ' ', "44", "03", '0'},
    {"Barras44TamanhoAntesDoTipo", 'A', "   ", Banco907, ' ', "45", "02", '0'},
    {"Barras44ArrecadacaoTerceiro9", 'A', "i25", "82900000012345678901234567890123456789012330", ' ', "44", "00", '0'},
    {"Barras44ArrecadacaoTerceiro5", 'A', "I25", "82500000012345678901234567890123456789012300", ' ', "44", "05", '0'},

    // Any other function code: only Retorno is written.
    {"FuncaoX", 'X', "", "", ' ', "", "04", 0},
    {"FuncaoAMinusculo", 'a', "", "", ' ', "", "04", 0},
    {"FuncaoDMinusculo", 'd', "", "", ' ', "", "04", 0},
    {"FuncaoZero", '\0', "", "", ' ', "", "04", 0},
};

INSTANTIATE_TEST_SUITE_P(Casos, FuncaoChkdigit, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

// Nothing of one call survives into the next: a refusal does not change the
// next answer, and the same record sent twice gets the same answer.
TEST(FuncaoChkdigitSemEstado, UmaRecusaNaoMudaAProxima)
{
    const auto pedido = [](const std::string &numero, const char *tamanho) {
        RegDigitoCampo registro;
        std::memset(&registro, Sentinela, sizeof registro);
        registro.Funcao[0] = '1';
        std::memset(registro.Numero, ' ', sizeof registro.Numero);
        std::memcpy(registro.Numero, numero.data(), numero.size());
        std::memcpy(registro.Tamanho, tamanho, 2);
        return registro;
    };
    RegDigitoCampo recusado = pedido("12A", "3 ");
    RegDigitoCampo valido = pedido("261533", "6 ");

    EXPECT_EQ(chkdigit(&recusado), 1);
    EXPECT_EQ(chkdigit(&valido), 0);
    EXPECT_EQ(std::string(valido.Retorno, 2), "00");
    EXPECT_EQ(valido.Digito[0], '4');
    EXPECT_EQ(chkdigit(&valido), 0);
    EXPECT_EQ(valido.Digito[0], '4');
    EXPECT_EQ(chkdigit(&recusado), 1);
    EXPECT_EQ(std::string(recusado.Retorno, 2), "01");
}

} // namespace
