// The transaction guard: all or nothing, whatever way a command ends.

#include "tests/core/banco_apoio.h"

#include <QFileInfo>

#include <stdexcept>

using fx::Conexao;
using fx::gCnnBanco;
using fx::Transacao;
namespace dados = fx::dados;
using fx::teste::BancoTest;
using fx::teste::contar;
using fx::teste::inserirTitulo;
using fx::teste::numeroDoErro;

namespace {

class TransacaoTest : public BancoTest {
protected:
    // Another program on the same file, to see what was really committed.
    qint64 titulosVistosDeFora()
    {
        Conexao outra("outra");
        outra.abrir(amb.caminhoBanco());
        return contar("TBTITULO", outra);
    }
};

// A save of several rows in the way the screens write it: false on a
// failed check, an exception on a database failure.
bool salvarTres(bool falharNoMeio, bool lancarNoMeio)
{
    Transacao t;
    inserirTitulo(1, "0001123456789", "00000001");
    inserirTitulo(2, "0001123456789", "00000002");
    if (lancarNoMeio)
        throw std::runtime_error("falha no meio");
    if (falharNoMeio && !gCnnBanco.executarUm("UPDATE TBTITULO SET Nome_Sacado = 'x' WHERE Cod_Titulo = 99"))
        return false;
    inserirTitulo(3, "0001123456789", "00000003");
    t.confirmar();
    return true;
}

TEST_F(TransacaoTest, ConfirmadaFicaGravadaParaOutrosProgramas)
{
    EXPECT_TRUE(salvarTres(false, false));
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    EXPECT_EQ(titulosVistosDeFora(), 3);
}

TEST_F(TransacaoTest, RetornoAntecipadoDesfazTudo)
{
    EXPECT_FALSE(salvarTres(true, false));
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    EXPECT_EQ(contar("TBTITULO"), 0);
}

TEST_F(TransacaoTest, ExcecaoNoMeioDesfazTudo)
{
    EXPECT_THROW(salvarTres(false, true), std::runtime_error);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    EXPECT_EQ(contar("TBTITULO"), 0);
}

TEST_F(TransacaoTest, FalhaDoBancoNaMetadeNaoDeixaLinha)
{
    const int numero = numeroDoErro([] {
        Transacao t;
        inserirTitulo(1, "0001123456789", "00000001");
        gCnnBanco.executar("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao) VALUES (1, 16)");
        inserirTitulo(2, "0001123456789", "00000001"); // the same nosso número
        t.confirmar();
    });
    EXPECT_EQ(numero, fx::Erro::FalhaProvedor);
    EXPECT_EQ(contar("TBTITULO"), 0);
    EXPECT_EQ(contar("TBTITULO_INSTRUCAO"), 0);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

TEST_F(TransacaoTest, DentroDaTransacaoLeOQueEscreveu)
{
    Transacao t;
    EXPECT_TRUE(gCnnBanco.transacaoAberta());
    inserirTitulo(1, "0001123456789", "00000001");
    // max + 1 inside the transaction sees the row just written.
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT coalesce(max(Cod_Titulo), 0) + 1 FROM TBTITULO").toLongLong(), 2);
    EXPECT_EQ(titulosVistosDeFora(), 0);
    t.confirmar();
    EXPECT_EQ(titulosVistosDeFora(), 1);
}

TEST_F(TransacaoTest, GuardaInternaSeJuntaAExterna)
{
    {
        Transacao externa;
        EXPECT_TRUE(externa.externa());
        inserirTitulo(1, "0001123456789", "00000001");
        {
            Transacao interna;
            EXPECT_FALSE(interna.externa());
            inserirTitulo(2, "0001123456789", "00000002");
            interna.confirmar();
        }
        // Nothing is committed until the outer guard says so.
        EXPECT_TRUE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(titulosVistosDeFora(), 0);
        externa.confirmar();
    }
    EXPECT_EQ(titulosVistosDeFora(), 2);
}

TEST_F(TransacaoTest, GuardaInternaQueNaoConfirmaDesfazOConjunto)
{
    auto etapa = []() -> bool {
        Transacao interna;
        inserirTitulo(2, "0001123456789", "00000002");
        return false; // a failed step, without confirmar()
    };
    Transacao externa;
    inserirTitulo(1, "0001123456789", "00000001");
    EXPECT_FALSE(etapa());
    EXPECT_EQ(numeroDoErro([&] { externa.confirmar(); }), dados::TransacaoDesfeita);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    EXPECT_EQ(contar("TBTITULO"), 0);
    // The next command starts clean.
    Transacao depois;
    inserirTitulo(3, "0001123456789", "00000003");
    depois.confirmar();
    EXPECT_EQ(contar("TBTITULO"), 1);
}

TEST_F(TransacaoTest, ComecaReservandoEscritaEEsperaQuemJaEscreve)
{
    gCnnBanco.definirTempoEspera(50);
    Conexao outra("outra");
    outra.definirTempoEspera(50);
    outra.abrir(amb.caminhoBanco());
    {
        Transacao delaMesma(outra);
        // Another writer holds the database: BEGIN IMMEDIATE fails at once
        // instead of letting a max + 1 read race it.
        EXPECT_EQ(numeroDoErro([] { Transacao t; }), dados::BancoOcupado);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        // Reading is still possible.
        EXPECT_GT(contar("TBCARTEIRA"), 0);
        delaMesma.confirmar();
    }
    Transacao agora;
    EXPECT_TRUE(agora.externa());
    // And while ours is open, the other waits and gives up.
    EXPECT_EQ(numeroDoErro([&] { Transacao t(outra); }), dados::BancoOcupado);
    agora.confirmar();
}

// Writers of one database take turns once two of them have met. The turn
// is held only while a transaction is open, whichever way it ends; a turn
// held by a program that never lets it go (stopped, say) never refuses the
// others: they begin once the wait is spent.
TEST_F(TransacaoTest, VezDeEscreverSoDepoisDeDoisSeEncontraremESoComATransacaoAberta)
{
    gCnnBanco.definirTempoEspera(50);
    const QString arquivoVez = amb.caminhoBanco() + QStringLiteral(".vez");
    {
        Transacao sozinha;
        sozinha.confirmar();
    }
    EXPECT_FALSE(QFileInfo::exists(arquivoVez));

    Conexao outra("outra");
    outra.definirTempoEspera(50);
    outra.abrir(amb.caminhoBanco());
    {
        Transacao delaMesma(outra);
        EXPECT_EQ(numeroDoErro([] { Transacao t; }), dados::BancoOcupado);
        delaMesma.confirmar();
    }
    ASSERT_TRUE(QFileInfo::exists(arquivoVez));

    // Whether the turn is free now, as another program would find it.
    const auto vezLivre = [&] {
        dados::VezEscrita sonda;
        return sonda.abrir(amb.caminhoBanco(), false) && sonda.esperar(QDeadlineTimer(0));
    };
    EXPECT_TRUE(vezLivre());
    {
        Transacao confirmada;
        EXPECT_FALSE(vezLivre());
        confirmada.confirmar();
    }
    EXPECT_TRUE(vezLivre());
    {
        Transacao dela(outra);
        EXPECT_FALSE(vezLivre());
    }
    EXPECT_TRUE(vezLivre());
    try {
        Transacao interrompida;
        throw std::runtime_error("interrompida");
    } catch (const std::runtime_error &) { }
    EXPECT_TRUE(vezLivre());

    dados::VezEscrita presa;
    ASSERT_TRUE(presa.abrir(amb.caminhoBanco(), false));
    ASSERT_TRUE(presa.esperar(QDeadlineTimer(0)));
    {
        Transacao t;
        inserirTitulo(1, "0001123456789", "00000001");
        t.confirmar();
    }
    EXPECT_EQ(contar("TBTITULO"), 1);
    presa.fechar(); // as when its process ends
    EXPECT_TRUE(vezLivre());
}

TEST_F(TransacaoTest, FecharAConexaoDesfazATransacaoAberta)
{
    Transacao t;
    inserirTitulo(1, "0001123456789", "00000001");
    gCnnBanco.fechar();
    EXPECT_EQ(numeroDoErro([&] { t.confirmar(); }), dados::TransacaoDesfeita);
    gCnnBanco.abrir();
    EXPECT_EQ(contar("TBTITULO"), 0);
    // A new guard after the reopening is an outer one again.
    Transacao nova;
    EXPECT_TRUE(nova.externa());
    nova.confirmar();
}

TEST_F(TransacaoTest, DesfazerExplicitoEConfirmarDuasVezes)
{
    {
        Transacao t;
        inserirTitulo(1, "0001123456789", "00000001");
        t.desfazer();
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(numeroDoErro([&] { t.confirmar(); }), dados::TransacaoDesfeita);
    }
    EXPECT_EQ(contar("TBTITULO"), 0);
    Transacao t;
    t.confirmar();
    EXPECT_EQ(numeroDoErro([&] { t.confirmar(); }), dados::TransacaoDesfeita);
}

} // namespace
