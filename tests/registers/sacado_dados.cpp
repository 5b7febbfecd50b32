// The payer key as every payer statement uses it: the inscription read as a
// 15-digit number plus the type letter, found through the table's index.

#include "tests/registers/sacado_apoio.h"

#include "registers/sacado_dados.h"

namespace fx::teste {
namespace {

namespace sacados = fx::registers::sacados;

TEST(ChaveSacado, FormasMostradasDaInscricaoEDoCep)
{
    struct Caso {
        QString inscricao, tipo, mostrada, digitos;
    };
    const QList<Caso> casos{
        {QStringLiteral("191"), QStringLiteral("J"), QStringLiteral("00000000/0001-91"), QStringLiteral("00000000000191")},
        {QStringLiteral("123456789"), QStringLiteral("f"), QStringLiteral("001234567-89"), QStringLiteral("00123456789")},
        {QStringLiteral("RG 1-2"), QStringLiteral("O"), QStringLiteral("RG 1-2"), QStringLiteral("RG 1-2")},
        {QStringLiteral("123"), QStringLiteral("O"), QStringLiteral("123"), QStringLiteral("123")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inscricao.toStdString());
        EXPECT_EQ(sacados::inscricaoFormatada(c.inscricao, c.tipo), c.mostrada);
        EXPECT_EQ(sacados::inscricaoDigitos(c.inscricao, c.tipo), c.digitos);
    }
    EXPECT_EQ(sacados::cepFormatado(QStringLiteral("1310100")), QStringLiteral("01310-100"));
    EXPECT_EQ(sacados::letraTipo(QStringLiteral("outros")), QStringLiteral("O"));
    EXPECT_EQ(sacados::nomeTipo(QStringLiteral("x")), QStringLiteral("OUTROS"));
}

class DadosSacado : public AmbienteSacado { };

TEST_F(DadosSacado, ChaveIgualaZerosAEsquerdaEDistingueOTipo)
{
    inserirSacado({QStringLiteral("191"), QStringLiteral("J"), QStringLiteral("CNPJ CURTO")});
    inserirSacado({QStringLiteral("X 7"), QStringLiteral("o"), QStringLiteral("OUTRO")});
    EXPECT_TRUE(sacados::existe(gCnnBanco, QStringLiteral("00000000000191"), QStringLiteral("J")));
    EXPECT_FALSE(sacados::existe(gCnnBanco, QStringLiteral("00000000000191"), QStringLiteral("F")));
    EXPECT_TRUE(sacados::existe(gCnnBanco, QStringLiteral("X 7"), QStringLiteral("O")));
    EXPECT_FALSE(sacados::existe(gCnnBanco, QStringLiteral("X7"), QStringLiteral("O")));
    // The same key twice is refused by the table itself.
    EXPECT_THROW(inserirSacado({QStringLiteral("000000000000191"), QStringLiteral("j"), QStringLiteral("DE NOVO")}), Erro);
    // A look-up is one probe of the unique index, not a scan of the table.
    Registros plano = gCnnBanco.consultar(QStringLiteral("EXPLAIN QUERY PLAN SELECT 1 FROM TBSACADO WHERE ")
                                              + sacados::condicaoChave(),
                                          {QStringLiteral("000000000000191"), QStringLiteral("J")});
    QString detalhe;
    for (; !plano.fim(); plano.proximo())
        detalhe += plano.texto(QStringLiteral("detail"));
    EXPECT_TRUE(detalhe.contains(QStringLiteral("ux_tbsacado_chave"))) << detalhe.toStdString();
}

} // namespace
} // namespace fx::teste
