// The text of the bank's occurrence on a title, with its rejection motives.

#include "core/procedimentos/ocorrencias.h"

#include "tests/core/banco_apoio.h"

#include <gtest/gtest.h>

namespace {

using fx::gCnnBanco;

class OcorrenciaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Descriptions of our own, so the cases do not hang on the shipped texts.
        // 16 is left without a row on purpose.
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBOCORRENCIA"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBOCORRENCIA_REJEITADA"));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBOCORRENCIA VALUES (2, 'CONFIRMADA'), (3, 'REJEITADA'),"
                                          " (6, 'LIQUIDACAO'), (18, 'ALTERACAO REJEITADA')"));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBOCORRENCIA_REJEITADA VALUES (1, 'MOTIVO UM'), (2, 'MOTIVO DOIS'),"
                                          " (5, 'MOTIVO' || char(13, 10) || 'CINCO'), (99, 'OUTROS')"));
    }

    fx::teste::Ambiente amb;
};

TEST_F(OcorrenciaTest, DescricaoComUmOuVariosMotivos)
{
    const struct {
        const char *codigo;
        const char *motivos;
        const char *texto;
    } casos[] = {
        {"", "01", ""},
        {"   ", "", ""},
        {"2", "", "CONFIRMADA"},
        {"02", "01", "CONFIRMADA"}, // an occurrence without motives ignores them
        {" 6 ", "", "LIQUIDACAO"},
        {"3", "01", "REJEITADA - Motivo: - MOTIVO UM"},
        {"03", "0102", "REJEITADA - Motivos: - MOTIVO UM - MOTIVO DOIS"},
        {"3", "0102      ", "REJEITADA - Motivos: - MOTIVO UM - MOTIVO DOIS"}, // as the title stores them
        {"3", " 1", "REJEITADA - Motivo: - MOTIVO UM"},
        {"3", "0133", "REJEITADA - Motivos: - MOTIVO UM"}, // a motive without a row is left out
        {"3", "010203040599", "REJEITADA - Motivos: - MOTIVO UM - MOTIVO DOIS - MOTIVO\r\nCINCO"}, // five at most
        {"3", "0", "REJEITADA - Motivo:"}, // the "no motive" an undo writes
        {"3", "", "REJEITADA"},
        {"3", "   ", "REJEITADA"},
        {"3", "01 02", "REJEITADA"}, // not a number: no motives
        {"3", "01A2", "REJEITADA"},
        {"18", "05", "ALTERACAO REJEITADA - Motivo: - MOTIVO\r\nCINCO"},
        {"16", "01", ""}, // no row: nothing, motives neither
        {"7", "0102", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " / " + c.motivos);
        QString falha = QStringLiteral("anterior");
        EXPECT_EQ(fx::BprDescricaoOcorrencia(gCnnBanco, QString::fromLatin1(c.codigo), QString::fromLatin1(c.motivos), &falha),
                  QString::fromLatin1(c.texto));
        EXPECT_EQ(falha, QString());
    }
}

TEST_F(OcorrenciaTest, FalhaDevolveOQueJaTinhaEOErro)
{
    QString falha;
    // A code that is not a number (the statement would have been refused).
    EXPECT_EQ(fx::BprDescricaoOcorrencia(gCnnBanco, QStringLiteral("3 or 1=1"), QString(), &falha), QString());
    EXPECT_FALSE(falha.isEmpty());

    // The motives' table fails after the description was read.
    gCnnBanco.executar(QStringLiteral("DROP TABLE TBOCORRENCIA_REJEITADA"));
    EXPECT_EQ(fx::BprDescricaoOcorrencia(gCnnBanco, QStringLiteral("3"), QStringLiteral("0102"), &falha),
              QStringLiteral("REJEITADA - Motivos:"));
    EXPECT_EQ(falha, QStringLiteral("O banco de dados recusou o comando."));

    gCnnBanco.fechar();
    EXPECT_EQ(fx::BprDescricaoOcorrencia(gCnnBanco, QStringLiteral("2"), QString(), &falha), QString());
    EXPECT_FALSE(falha.isEmpty());
    // Without a place for the error the text still comes back, and nothing is raised.
    EXPECT_EQ(fx::BprDescricaoOcorrencia(gCnnBanco, QStringLiteral("2"), QString()), QString());
}

} // namespace
