// The read guard: a run of reads under one lock, which it lets go now and
// then for other programs' writers; inside another transaction it joins, and
// no writer begins inside it.

#include "tests/core/banco_apoio.h"

#include <optional>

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

class TransacaoLeituraTest : public BancoTest { };

// Another program that writes one title and commits.
void escreverDeFora(Conexao &outra, qint64 cod)
{
    Transacao t(outra);
    outra.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero) VALUES (?, ?, ?)"),
                   {cod, fx::teste::CedenteB, QStringLiteral("%1").arg(cod, 8, 10, QLatin1Char('0'))});
    t.confirmar();
}

TEST_F(TransacaoLeituraTest, SeguraOBancoEntreLeiturasESoOSoltaAoCeder)
{
    gCnnBanco.definirTempoEspera(50);
    inserirTitulo(1, fx::teste::CedenteA, QStringLiteral("00000001"));
    Conexao outra("outra");
    outra.definirTempoEspera(50);
    outra.abrir(amb.caminhoBanco());
    {
        TransacaoLeitura leitura;
        EXPECT_TRUE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
        // The reads hold the lock from one statement to the next: the other
        // program cannot commit in between, and nothing of it is seen.
        EXPECT_EQ(numeroDoErro([&] { escreverDeFora(outra, 2); }), dados::BancoOcupado);
        EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
        // Fewer calls than the step ask change nothing.
        leitura.ceder(2);
        EXPECT_EQ(numeroDoErro([&] { escreverDeFora(outra, 2); }), dados::BancoOcupado);
        // The step reached: the lock is let go, the writer gets in, and the
        // reads go on in a new transaction that sees what it wrote.
        leitura.ceder(2);
        escreverDeFora(outra, 3);
        EXPECT_TRUE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 2);
    }
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    escreverDeFora(outra, 4);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 3);
}

TEST_F(TransacaoLeituraTest, JuntaSeAOutraTransacaoENaoDeixaComecarEscrita)
{
    {
        Transacao escrita;
        inserirTitulo(1, fx::teste::CedenteA, QStringLiteral("00000001"));
        {
            TransacaoLeitura leitura;
            EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
            leitura.ceder(1); // joined: the write transaction stays whole
        }
        EXPECT_TRUE(gCnnBanco.transacaoAberta());
        escrita.confirmar();
    }
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);

    {
        TransacaoLeitura fora;
        {
            TransacaoLeitura dentro;
        }
        EXPECT_TRUE(gCnnBanco.transacaoAberta());
        // A writer would have to raise the readers' lock: refused, and the
        // reading goes on.
        EXPECT_EQ(numeroDoErro([] { Transacao t; }), dados::OperacaoInvalida);
        EXPECT_TRUE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
    }
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    Transacao depois;
    EXPECT_TRUE(depois.externa());
    depois.confirmar();
}

TEST_F(TransacaoLeituraTest, ConexaoFechadaDebaixoDaGuardaNaoAtrapalhaAReaberta)
{
    {
        TransacaoLeitura leitura;
        EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
        gCnnBanco.fechar();
        gCnnBanco.abrir();
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        leitura.ceder(1);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        Transacao escrita;
        inserirTitulo(1, fx::teste::CedenteA, QStringLiteral("00000001"));
        escrita.confirmar();
    }
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
}

// A connection opened to read only (the recovery's look at the database,
// a backup being read) refuses a write guard at once, by the program's own
// check and not the engine's, while another program holds the writers' lock
// or not; its reads, alone or under a read guard, go on.
TEST_F(TransacaoLeituraTest, ConexaoSoDeLeituraRecusaAGuardaDeEscritaELeAssimMesmo)
{
    inserirTitulo(1, fx::teste::CedenteA, QStringLiteral("00000001"));
    const struct {
        const char *caso;
        void (Conexao::*abrir)(const QString &);
    } casos[] = {
        {"para ler", &Conexao::abrirParaLer},
        {"somente leitura", &Conexao::abrirSomenteLeitura},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Conexao leitora("leitora");
        (leitora.*caso.abrir)(amb.caminhoBanco());
        for (const bool outroEscreve : {false, true}) {
            SCOPED_TRACE(outroEscreve ? "outro programa escreve" : "ninguém escreve");
            std::optional<Transacao> escrita;
            if (outroEscreve)
                escrita.emplace(gCnnBanco);
            try {
                Transacao t(leitora);
                ADD_FAILURE() << "a guarda de escrita começou";
            } catch (const fx::Erro &e) {
                EXPECT_EQ(e.numero(), dados::OperacaoInvalida);
                EXPECT_EQ(e.descricao(), QStringLiteral("O banco de dados foi aberto somente para leitura: uma gravação não "
                                                        "pode começar nele."));
                EXPECT_EQ(e.codigoBanco(), 0);
            }
            EXPECT_FALSE(leitora.transacaoAberta());
            EXPECT_EQ(contar(QStringLiteral("TBTITULO"), leitora), 1);
            {
                TransacaoLeitura leitura(leitora);
                EXPECT_TRUE(leitora.transacaoAberta());
                EXPECT_EQ(contar(QStringLiteral("TBTITULO"), leitora), 1);
            }
            EXPECT_FALSE(leitora.transacaoAberta());
            // The other program's write goes on as though nobody had tried.
            if (escrita) {
                inserirTitulo(2, fx::teste::CedenteA, QStringLiteral("00000002"));
                escrita->desfazer();
            }
        }
    }
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
}

} // namespace
