// Parts of a transaction undone alone (PontoDeSalvamento), and the whole
// transaction undone by the engine itself: once it is gone, nothing after
// it commits, and the caller is told the whole transaction failed.

#include "core/dados/erros.h"
#include "tests/core/banco_apoio.h"
#include "tests/support/falhadisco.h"

#include <functional>
#include <optional>
#include <set>
#include <vector>

using fx::Conexao;
using fx::gCnnBanco;
using fx::PontoDeSalvamento;
using fx::Transacao;
using fx::TransacaoLeitura;
namespace dados = fx::dados;
using fx::teste::BancoTest;
using fx::teste::contar;
using fx::teste::FalhaDeDisco;
using fx::teste::numeroDoErro;

namespace {

class PontoDeSalvamentoTest : public BancoTest {
protected:
    // The titles as another program sees them: what was committed.
    std::set<qint64> titulosVistosDeFora()
    {
        Conexao outra("outra");
        outra.abrir(amb.caminhoBanco());
        std::set<qint64> codigos;
        outra.ler(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO"), {},
                  [&](const fx::Linha &l) { codigos.insert(l.inteiro(0)); });
        return codigos;
    }
};

// Title `codigo`, with a payer's name of `tamanho` characters.
void inserir(qint64 codigo, int tamanho = 10)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, Nome_Sacado)"
                                      " VALUES (?, '0001123456789', ?, ?)"),
                       {codigo, QStringLiteral("%1").arg(codigo, 8, 10, QLatin1Char('0')), QString(tamanho, QLatin1Char('N'))});
}

// The take's way: each title in a part of its own, a part that fails
// leaving the others to go on, as long as the transaction is there. The
// error number each part ended with (0 for a part kept), and the commit's.
struct Resultado {
    std::vector<int> partes;
    int confirmacao = 0;
};

Resultado gravarEmPartes(const std::vector<std::function<void()>> &partes)
{
    Resultado r;
    Transacao t;
    for (const auto &parte : partes)
        r.partes.push_back(numeroDoErro([&] {
            PontoDeSalvamento p(gCnnBanco);
            parte();
            p.confirmar();
        }));
    r.confirmacao = numeroDoErro([&] { t.confirmar(); });
    return r;
}

TEST_F(PontoDeSalvamentoTest, ParteQueFalhaSaiSozinhaEAsOutrasFicam)
{
    gCnnBanco.executar(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON TBTITULO WHEN new.Cod_Titulo = 2"
                                      " BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    const Resultado r = gravarEmPartes({[] { inserir(1); },
                                        [] {
                                            inserir(20); // goes with its part
                                            inserir(2);
                                        },
                                        [] { inserir(3); }});
    EXPECT_NE(r.partes[1], 0);
    EXPECT_EQ(r.partes, (std::vector<int>{0, r.partes[1], 0}));
    EXPECT_EQ(r.confirmacao, 0);
    EXPECT_EQ(titulosVistosDeFora(), (std::set<qint64>{1, 3}));
}

// The engine rolls the whole transaction back by itself: a trigger's
// RAISE(ROLLBACK), a full disk in the middle of a statement (the file may
// not grow: the engine's limit of pages). The part that met it fails with
// its own cause; every later part, statement, inner guard and the commit
// are refused as a transaction undone, and nothing of it, nor of what came
// after, is in the database. Trusting the guards' own count instead, the
// next part's savepoint would begin a transaction of its own, and commit
// its title.
TEST_F(PontoDeSalvamentoTest, TransacaoDesfeitaPeloBancoNaoDeixaNadaSerGravadoDepois)
{
    const struct {
        const char *nome;
        std::function<void()> preparar;
        int tamanho; // of the second title's payer's name
        int causa;
    } casos[] = {
        {"gatilho que desfaz a transacao",
         [] {
             gCnnBanco.executar(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON TBTITULO WHEN new.Cod_Titulo = 2"
                                               " BEGIN SELECT RAISE(ROLLBACK, 'recusado'); END"));
         },
         10, fx::Erro::FalhaProvedor},
        {"disco cheio no meio do comando",
         [] {
             const qint64 paginas = gCnnBanco.valorUnico(QStringLiteral("PRAGMA page_count")).toLongLong();
             (void)gCnnBanco.valorUnico(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));
         },
         200000, fx::Erro::DiscoCheio},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        std::optional<int> causa;
        Resultado r;
        {
            Transacao t;
            inserir(10);
            r.partes.push_back(numeroDoErro([&] {
                PontoDeSalvamento p(gCnnBanco);
                inserir(1);
                p.confirmar();
            }));
            r.partes.push_back(numeroDoErro([&] {
                PontoDeSalvamento p(gCnnBanco);
                inserir(2, c.tamanho);
                p.confirmar();
            }));
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
            r.partes.push_back(numeroDoErro([&] {
                PontoDeSalvamento p(gCnnBanco);
                inserir(3);
                p.confirmar();
            }));
            EXPECT_EQ(numeroDoErro([] { inserir(4); }), dados::TransacaoDesfeita);
            EXPECT_EQ(numeroDoErro([] { Transacao interna; }), dados::TransacaoDesfeita);
            EXPECT_EQ(numeroDoErro([] {
                          TransacaoLeitura leitura;
                          inserir(5);
                      }),
                      dados::TransacaoDesfeita);
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
            r.confirmacao = numeroDoErro([&] { t.confirmar(); });
            causa = r.partes[1];
        }
        EXPECT_EQ(r.partes[0], 0);
        EXPECT_EQ(causa, c.causa);
        EXPECT_EQ(r.partes[2], dados::TransacaoDesfeita);
        EXPECT_EQ(r.confirmacao, dados::TransacaoDesfeita);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(titulosVistosDeFora(), std::set<qint64>{});

        // The guards are in step again: the next transaction is one.
        gCnnBanco.abrir(); // the engine's limit of pages goes with the connection
        gCnnBanco.executar(QStringLiteral("DROP TRIGGER IF EXISTS recusa"));
        EXPECT_EQ(gravarEmPartes({[] { inserir(1); }, [&c] { inserir(2, c.tamanho); }}).confirmacao, 0);
        EXPECT_EQ(titulosVistosDeFora(), (std::set<qint64>{1, 2}));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
    }
}

// A disk that fails once, at any write or sync of the database or its
// journal while three parts are written: the caller is told the truth.
// Either the commit went through and the database holds exactly the parts
// kept, or the commit was refused and it holds none of them.
TEST_F(PontoDeSalvamentoTest, FalhaDeDiscoEmQualquerPontoNaoGravaMaisDoQueODito)
{
    const struct {
        const char *nome;
        const char *sufixo;
        FalhaDeDisco::Operacao operacao;
    } casos[] = {
        {"escrita no banco", "", FalhaDeDisco::Operacao::Escrita},
        {"disco cheio no banco", "", FalhaDeDisco::Operacao::DiscoCheio},
        {"sincronia do banco", "", FalhaDeDisco::Operacao::Sincronia},
        {"escrita no diario", "-journal", FalhaDeDisco::Operacao::Escrita},
        {"disco cheio no diario", "-journal", FalhaDeDisco::Operacao::DiscoCheio},
        {"sincronia do diario", "-journal", FalhaDeDisco::Operacao::Sincronia},
    };
    // Three parts of a few large titles, with a cache small enough to spill
    // pages to the database file before the commit.
    constexpr int Linhas = 10;
    qint64 proximo = 1;
    const auto partes = [&proximo] {
        std::vector<std::function<void()>> p;
        for (int i = 0; i < 3; ++i)
            p.push_back([codigo = proximo++] {
                for (int k = 0; k < Linhas; ++k)
                    inserir(codigo * 100 + k, 3000);
            });
        return p;
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = amb.caminhoBanco() + QLatin1String(c.sufixo);
        long long total = 0;
        {
            FalhaDeDisco contagem(arquivo, c.operacao, 0);
            gCnnBanco.abrir();
            (void)gCnnBanco.valorUnico(QStringLiteral("PRAGMA cache_size = 10"));
            ASSERT_EQ(gravarEmPartes(partes()).confirmacao, 0);
            total = contagem.vistas();
        }
        ASSERT_GT(total, 0);
        for (long long k = 1; k <= total; ++k) {
            SCOPED_TRACE(k);
            const std::set<qint64> antes = titulosVistosDeFora();
            FalhaDeDisco falha(arquivo, c.operacao, k, false);
            gCnnBanco.abrir();
            (void)gCnnBanco.valorUnico(QStringLiteral("PRAGMA cache_size = 10"));
            const qint64 primeiro = proximo;
            const Resultado r = gravarEmPartes(partes());
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
            std::set<qint64> esperado = antes;
            if (r.confirmacao == 0)
                for (std::size_t i = 0; i < r.partes.size(); ++i)
                    if (r.partes[i] == 0)
                        for (int n = 0; n < Linhas; ++n)
                            esperado.insert((primeiro + qint64(i)) * 100 + n);
            EXPECT_EQ(titulosVistosDeFora(), esperado);
        }
    }
}

} // namespace
