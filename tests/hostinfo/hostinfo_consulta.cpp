// The workstation library: the computer's short name for "4"/"15", a failure
// for anything else, and nothing written outside the fields it answers.

#include "hostinfo/hostinfo.h"
#include "tests/bank/carga.h"

#include <QString>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The record followed by bytes that no call may touch.
struct Pedido {
    // The record is followed by eight guard bytes. Any write past the record shows up as a changed
    // byte in cauda().
    RegConsultaEstacao registro;
    char depois[8];

    Pedido(char funcao, const char *subFuncao)
    {
        // Every byte is 'x' before the function code and the two bytes of SubFuncao are set. Any
        // other byte the call touches then differs from 'x'.
        std::memset(&registro, 'x', sizeof registro);
        std::memset(depois, 'x', sizeof depois);
        registro.Funcao[0] = funcao;
        // Exactly two bytes are copied, so " 15" arrives as " 1".
        std::memcpy(registro.SubFuncao, subFuncao, 2);
    }
    std::string retorno() const { return std::string(registro.Retorno, 2); }
    std::string resposta() const { return std::string(registro.Resposta, sizeof registro.Resposta); }
    std::string cauda() const { return std::string(depois, sizeof depois); }
};

class Hostinfo : public ::testing::TestWithParam<const char *> {
protected:
    // Looks up the export named by the test parameter in the "hostinfo" library. The suite runs
    // once for each of the two names.
    hostinfo_funcao funcao() const { return fx::teste::simbolo<hostinfo_funcao>("hostinfo", GetParam()); }
};

TEST_P(Hostinfo, NomeCurtoDoComputador)
{
    const auto consultar = funcao();
    ASSERT_TRUE(consultar);

    // The expected short name is the host name up to its first dot, e.g. "pc01.rede" gives "pc01".
    const std::string nome = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).toStdString();
    ASSERT_FALSE(nome.empty());

    Pedido pedido('4', "15");
    EXPECT_EQ(consultar(&pedido.registro), 0);
    EXPECT_EQ(pedido.retorno(), "00");
    // The answer is the name padded with spaces to 255 characters.
    EXPECT_EQ(pedido.resposta(), nome + std::string(255 - nome.size(), ' '));
    EXPECT_EQ(pedido.registro.Funcao[0], '4');
    EXPECT_EQ(std::string(pedido.registro.SubFuncao, 2), "15");
    EXPECT_EQ(pedido.cauda(), std::string(8, 'x'));
}

TEST_P(Hostinfo, OutrosPedidosFalham)
{
    const struct {
        char funcao;
        const char *subFuncao;
        const char *retorno;
    } casos[] = {
        {'1', "15", "01"}, {'5', "15", "01"}, {'\0', "15", "01"}, {'4', "14", "02"},
        {'4', "01", "02"}, {'4', "1 ", "02"}, {'4', " 15", "02"},
    };
    const auto consultar = funcao();
    ASSERT_TRUE(consultar);
    // A function other than '4' returns "01"; a sub-function other than "15" returns "02". In both
    // cases the answer and the guard bytes stay all 'x'.
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(1, caso.funcao) + "/" + caso.subFuncao);
        Pedido pedido(caso.funcao, caso.subFuncao);
        EXPECT_EQ(consultar(&pedido.registro), 1);
        EXPECT_EQ(pedido.retorno(), caso.retorno);
        EXPECT_EQ(pedido.resposta(), std::string(255, 'x'));
        EXPECT_EQ(pedido.cauda(), std::string(8, 'x'));
    }
    // A null record also returns 1.
    EXPECT_EQ(consultar(nullptr), 1);
}

INSTANTIATE_TEST_SUITE_P(AsDuasExportacoes, Hostinfo, ::testing::Values("hostinfo", "HOSTINFO"));

} // namespace
