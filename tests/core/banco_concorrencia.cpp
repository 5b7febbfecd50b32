// The stamp check of an edited row's write against another workstation's
// change: written, refused, gone, and a key that reaches more than one row.

#include "tests/core/banco_apoio.h"

#include "core/dados/concorrencia.h"

namespace fx::teste {
namespace {

// Codigo is the key of the single beneficiary row that SetUp inserts. CarimboCarregado is the
// stamp the edit was loaded with, in the two-digit day/month form the tests compare as text.
const QString Codigo = QStringLiteral("0001000012345");
const QString CarimboCarregado = QStringLiteral("01/02/2024 08:00:00");

// Each test starts with one TBCEDENTE row, named 'A' and stamped CarimboCarregado.
class ConcorrenciaTeste : public BancoTest {
protected:
    void SetUp() override
    {
        gCnnBanco.executar(QStringLiteral("insert into TBCEDENTE (Cod_cedente, Nome_cedente, ult_atualizacao) "
                                          "values (?, 'A', ?)"),
                           {Codigo, CarimboCarregado});
    }

    // The update is guarded by the key and the loaded stamp, and it writes the next stamp. When it
    // changes no row, the key-only query lets the result tell a changed row from a deleted one.
    EscritaConcorrente escrever(const QString &carimbo)
    {
        return ConcorrenciaUltAtualizacao(gCnnBanco,
                                          QStringLiteral("update TBCEDENTE set Nome_cedente = 'B', ult_atualizacao = ? "
                                                         "where Cod_cedente = ? and ult_atualizacao = ?"),
                                          {carimboSeguinte(carimbo), Codigo, carimbo},
                                          QStringLiteral("select 1 from TBCEDENTE where Cod_cedente = ?"), {Codigo});
    }

    // Runs the write inside a caller transaction and confirms only when the result is Gravado.
    // Otherwise the transaction leaves scope unconfirmed.
    EscritaConcorrente alterar(const QString &carimboCarregado)
    {
        Transacao t;
        EscritaConcorrente r = escrever(carimboCarregado);
        if (r.resultado == ResultadoConcorrencia::Gravado)
            t.confirmar();
        return r;
    }

    // A separate connection to the same file stands in for another workstation. Exactly one row
    // must change.
    void outraEstacao(const QString &comando)
    {
        Conexao outra(QStringLiteral("outra_estacao"));
        outra.abrir(amb.caminhoBanco());
        ASSERT_EQ(outra.executar(comando), 1);
    }

    // This has no WHERE clause; the table holds only the row from SetUp.
    QString nome() const { return gCnnBanco.valorUnico(QStringLiteral("select Nome_cedente from TBCEDENTE")).toString(); }
};

TEST_F(ConcorrenciaTeste, MesmoCarimboGravaComOCarimboDoRelogio)
{
    const EscritaConcorrente r = alterar(CarimboCarregado);
    EXPECT_EQ(r.resultado, ResultadoConcorrencia::Gravado);
    EXPECT_EQ(r.linhas, 1);
    EXPECT_EQ(nome(), QStringLiteral("B"));
    // The loaded stamp is earlier than this moment, so the new stamp is the clock itself, not the
    // loaded stamp plus one second.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("select ult_atualizacao from TBCEDENTE")).toString(),
              QStringLiteral("15/03/2024 10:00:00"));
}

// The stamp a write puts in place of the stored one, as the program and
// as a statement (carimbo_seguinte) compute it: never the one it replaces,
// never earlier, the clock's whenever the clock is later.
TEST_F(ConcorrenciaTeste, CarimboSeguinteNuncaRepeteNemVoltaAtras)
{
    const QString agora = QStringLiteral("15/03/2024 10:00:00");
    const struct {
        const char *caso;
        QVariant substituido;
        QString esperado;
    } casos[] = {
        {"gravado neste mesmo segundo", agora, QStringLiteral("15/03/2024 10:00:01")},
        {"gravado um segundo adiante", QStringLiteral("15/03/2024 10:00:01"), QStringLiteral("15/03/2024 10:00:02")},
        {"relógio da outra estação adiantado", QStringLiteral("15/03/2024 10:07:30"), QStringLiteral("15/03/2024 10:07:31")},
        {"gravado antes: o relógio", QStringLiteral("15/03/2024 09:59:59"), agora},
        {"outro dia, mais tarde no dia", QStringLiteral("14/03/2024 23:00:00"), agora},
        {"virada do ano", QStringLiteral("31/12/2024 23:59:59"), QStringLiteral("01/01/2025 00:00:00")},
        {"vazio: o relógio", QString(), agora},
        {"nulo: o relógio", QVariant(), agora},
        {"sem a forma de carimbo: o relógio", QStringLiteral("1/2/2024 08:00:00"), agora},
        {"último segundo possível: o relógio", QStringLiteral("31/12/9999 23:59:59"), agora},
    };
    // Each case is checked in two ways: through the C++ function with an explicit moment, and
    // through the SQL function carimbo_seguinte on the connection. A stored stamp equal to or
    // later than now moves one second forward, as in the year rollover. An earlier, empty, null or
    // badly formed stamp, or the last possible second, gives now.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(carimboSeguinte(c.substituido.toString(), agora), c.esperado);
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT carimbo_seguinte(?, ?)"), {c.substituido, agora}).toString(),
                  c.esperado);
    }
    // Without a moment given, the program's clock.
    amb.definirAgora(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
    // With the clock set to agora, the same stamp moves one second forward and an earlier one
    // gives the clock.
    EXPECT_EQ(carimboSeguinte(agora), QStringLiteral("15/03/2024 10:00:01"));
    EXPECT_EQ(carimboSeguinte(u"01/02/2024 08:00:00"), agora);
}

TEST_F(ConcorrenciaTeste, OutraEstacaoMudouOCarimboNadaEGravado)
{
    // The other workstation changes only the stamp. The guarded update then matches no row while
    // the key still exists.
    outraEstacao(QStringLiteral("update TBCEDENTE set ult_atualizacao = '01/02/2024 09:30:00'"));
    const EscritaConcorrente r = alterar(CarimboCarregado);
    EXPECT_EQ(r.resultado, ResultadoConcorrencia::AlteradoPorOutro);
    EXPECT_EQ(r.linhas, 0);
    EXPECT_EQ(nome(), QStringLiteral("A"));
}

TEST_F(ConcorrenciaTeste, CarimboComparadoComoGuardadoNaoReformatado)
{
    // The same moment written without leading zeros is another stamp.
    outraEstacao(QStringLiteral("update TBCEDENTE set ult_atualizacao = '1/2/2024 08:00:00'"));
    // The stamps are compared as stored text, so '1/2/2024 08:00:00' does not match the loaded
    // '01/02/2024 08:00:00' and nothing is written.
    EXPECT_EQ(alterar(CarimboCarregado).resultado, ResultadoConcorrencia::AlteradoPorOutro);
    EXPECT_EQ(nome(), QStringLiteral("A"));
}

TEST_F(ConcorrenciaTeste, LinhaExcluidaPorOutraEstacao)
{
    outraEstacao(QStringLiteral("delete from TBCEDENTE"));
    // With the row gone, the key-only query finds nothing, which is what separates Excluido from
    // AlteradoPorOutro.
    EXPECT_EQ(alterar(CarimboCarregado).resultado, ResultadoConcorrencia::Excluido);
}

TEST_F(ConcorrenciaTeste, SemTransacaoDoChamadorGravaNaSuaPropria)
{
    // No transaction of the caller's is open here. The write must be committed when the call
    // returns: nothing is left open, and a second connection already reads 'B'.
    EXPECT_EQ(escrever(CarimboCarregado).resultado, ResultadoConcorrencia::Gravado);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    Conexao outra(QStringLiteral("outra_estacao"));
    outra.abrir(amb.caminhoBanco());
    EXPECT_EQ(outra.valorUnico(QStringLiteral("select Nome_cedente from TBCEDENTE")).toString(), QStringLiteral("B"));
}

TEST_F(ConcorrenciaTeste, ChaveQueAlcancaMaisDeUmRegistroERecusadaENadaFica)
{
    // Two titles of one beneficiary with the same stamp: a key that is not
    // the row's own would change both.
    inserirTitulo(1, Codigo, QStringLiteral("00000001"));
    inserirTitulo(2, Codigo, QStringLiteral("00000002"));
    gCnnBanco.executar(QStringLiteral("update TBTITULO set Ult_atualizacao = ?"), {CarimboCarregado});
    // Keyed only by beneficiary and stamp, this update reaches both titles.
    const QString comando = QStringLiteral("update TBTITULO set Nome_Sacado = 'X' where Cod_cedente = ? and Ult_atualizacao = ?");
    const QString existe = QStringLiteral("select 1 from TBTITULO where Cod_cedente = ?");

    // A caller that catches the refusal and confirms all the same commits
    // nothing: the transaction was undone.
    int numero = 0;
    int numeroConfirmacao = 0;
    {
        Transacao t;
        try {
            // Two rows match the update. The call raises FalhaProvedor instead of returning a
            // result.
            ConcorrenciaUltAtualizacao(gCnnBanco, comando, {Codigo, CarimboCarregado}, existe, {Codigo});
        } catch (const Erro &e) {
            numero = e.numero();
        }
        // The refusal has already undone the caller's transaction, so confirming it afterwards
        // fails with TransacaoDesfeita and commits nothing.
        numeroConfirmacao = numeroDoErro([&] { t.confirmar(); });
    }
    EXPECT_EQ(numero, Erro::FalhaProvedor);
    EXPECT_EQ(numeroConfirmacao, dados::TransacaoDesfeita);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    // Neither title was renamed.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("select count(*) from TBTITULO where Nome_Sacado = 'X'")).toLongLong(), 0);

    // Without a transaction of the caller's, its own is rolled back.
    EXPECT_EQ(numeroDoErro([&] {
                  // Called without an enclosing transaction, the same refusal rolls back the
                  // transaction the call opened itself, leaving none open and both titles
                  // unchanged.
                  ConcorrenciaUltAtualizacao(gCnnBanco, comando, {Codigo, CarimboCarregado}, existe, {Codigo});
              }),
              Erro::FalhaProvedor);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("select count(*) from TBTITULO where Nome_Sacado = 'X'")).toLongLong(), 0);
}

} // namespace
} // namespace fx::teste
