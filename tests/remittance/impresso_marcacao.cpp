// Marking printed titles: the flag and the stamp of the clock on the title
// asked for only; a missing title changes nothing; a key that is not a
// number is refused; several titles are marked all or none.

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "remittance/impresso.h"
#include "tests/support/ambiente.h"

#include <gtest/gtest.h>

namespace fx::teste {
namespace {

// Title 1 and title 2 start with the flag 'N'. Title 3 starts with a null flag. All three carry
// the stamp 01/03/2024 09:00:00, so any change to any of them shows in estado().
class MarcaImpresso : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int cod : {1, 2, 3})
            gCnnBanco.executar(
                QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero,"
                               " Ind_Impressao, Ult_atualizacao) VALUES (?, '0001123456701', ?, ?,"
                               " '01/03/2024 09:00:00')"),
                {cod, QStringLiteral("0000000%1").arg(cod), cod == 3 ? QVariant() : QVariant(QStringLiteral("N"))});
    }
    // Each title is rendered as "code:flag:stamp", with a null flag written as 'null', in key
    // order. Equal lists therefore mean no row changed.
    static QStringList estado()
    {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral(
                 "SELECT Cod_Titulo || ':' || coalesce(Ind_Impressao, 'null') || ':' || Ult_atualizacao FROM TBTITULO"
                 " ORDER BY Cod_Titulo"));
             !rs.fim(); rs.proximo())
            r << rs.texto(rs.nomeColuna(0));
        return r;
    }
    Ambiente amb;
};

TEST_F(MarcaImpresso, MarcaSoOTituloPedidoComOCarimboDoRelogio)
{
    // Only title 3 moves, from null to 'S' with the new stamp. Titles 1 and 2 keep 'N' and the
    // seeded stamp.
    EXPECT_TRUE(remittance::BprMarcaTituloImpresso(gCnnBanco, QStringLiteral("3")));
    // Key 99 matches no title. The call returns false, and the state checked below shows nothing
    // changed.
    EXPECT_FALSE(remittance::BprMarcaTituloImpresso(gCnnBanco, QStringLiteral("99")));
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("1:N:01/03/2024 09:00:00"), QStringLiteral("2:N:01/03/2024 09:00:00"),
                                     QStringLiteral("3:S:15/03/2024 10:00:00")}));
}

TEST_F(MarcaImpresso, ChaveQueNaoENumeroERecusada)
{
    const QStringList antes = estado();
    // The empty key, SQL text and letters must each throw Erro, and afterwards the table must be
    // identical.
    for (const char *chave : {"", "1 OR 1=1", "1; DELETE FROM TBTITULO", "abc"}) {
        SCOPED_TRACE(chave);
        EXPECT_THROW(remittance::BprMarcaTituloImpresso(gCnnBanco, QString::fromLatin1(chave)), Erro);
    }
    EXPECT_EQ(estado(), antes);
}

TEST_F(MarcaImpresso, VariosTitulosTodosOuNenhum)
{
    // The missing key 77 does not abort the run. The call returns 2, the number of titles actually
    // marked.
    EXPECT_EQ(remittance::marcarTitulosImpressos(gCnnBanco, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("77")}), 2);
    EXPECT_EQ(estado().first(), QStringLiteral("1:S:15/03/2024 10:00:00"));
    // All flags are reset to 'N', so a partial mark left by the failing call below would show.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ind_Impressao = 'N'"));
    const QStringList antes = estado();
    // "x" makes the whole call throw, and the unchanged state shows that title 1 was not marked
    // either.
    EXPECT_THROW(remittance::marcarTitulosImpressos(gCnnBanco, {QStringLiteral("1"), QStringLiteral("x")}), Erro);
    EXPECT_EQ(estado(), antes);
}

} // namespace
} // namespace fx::teste
