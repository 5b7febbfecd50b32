// The read guard: many reads in one read transaction, joined inside any
// transaction already open.

#include "tests/core/banco_apoio.h"

#include "core/dados/conexao.h"

using fx::Conexao;
using fx::gCnnBanco;
using fx::Transacao;
using fx::TransacaoLeitura;
namespace dados = fx::dados;
using fx::teste::BancoTest;
using fx::teste::contar;
using fx::teste::inserirTitulo;
using fx::teste::numeroDoErro;

namespace {

class GuardaDeLeituraTest : public BancoTest { };

// Another program writing one title and committing it.
void escreverDeFora(Conexao &outra)
{
    Transacao t(outra);
    outra.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero) VALUES (9, ?, ?)"),
                   {fx::teste::CedenteA, QStringLiteral("00000009")});
    t.confirmar();
}

TEST_F(GuardaDeLeituraTest, ReadsSeeOneStateUntilTheGuardEnds)
{
    gCnnBanco.definirTempoEspera(50);
    Conexao outra("outra");
    outra.definirTempoEspera(50);
    outra.abrir(amb.caminhoBanco());
    {
        TransacaoLeitura leitura;
        EXPECT_TRUE(leitura.externa());
        EXPECT_TRUE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(contar("TBTITULO"), 0);
        // The read lock is held between statements: a writer cannot commit
        // under the reads.
        EXPECT_EQ(numeroDoErro([&] { escreverDeFora(outra); }), dados::BancoOcupado);
        EXPECT_EQ(contar("TBTITULO"), 0);
    }
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    escreverDeFora(outra);
    EXPECT_EQ(contar("TBTITULO"), 1);
}

TEST_F(GuardaDeLeituraTest, JoinsAnOpenWriteAndLeavesItsEndToIt)
{
    {
        Transacao t;
        inserirTitulo(1, fx::teste::CedenteA, "00000001");
        {
            TransacaoLeitura leitura;
            EXPECT_FALSE(leitura.externa());
            EXPECT_EQ(contar("TBTITULO"), 1);
        }
        EXPECT_TRUE(gCnnBanco.transacaoAberta());
        inserirTitulo(2, fx::teste::CedenteA, "00000002");
        t.confirmar();
    }
    EXPECT_EQ(contar("TBTITULO"), 2);
    {
        Transacao t;
        inserirTitulo(3, fx::teste::CedenteA, "00000003");
        {
            TransacaoLeitura leitura;
        }
        // Ending without confirming still rolls everything back.
    }
    EXPECT_EQ(contar("TBTITULO"), 2);
}

TEST_F(GuardaDeLeituraTest, NoWriteGuardBeginsInsideIt)
{
    TransacaoLeitura leitura;
    EXPECT_NE(numeroDoErro([] { Transacao t; }), 0);
    EXPECT_TRUE(gCnnBanco.transacaoAberta());
}

} // namespace
