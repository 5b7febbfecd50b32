// The clean-up engine: batches, the move into the copies and back, the
// all-or-nothing run, the purge by period and the period itself.

#include "tests/titles/list/apoio.h"

#include "core/erro.h"
#include "shell/expurgo.h"
#include "titles/list/limpeza.h"
#include "titles/list/listasabertas.h"

namespace fx::teste::lista {
namespace {

namespace limpeza = fx::titles::limpeza;

// Three titles of one beneficiary: title 1 plain, title 2 with no value and no instructions, title
// 3 with value 1234.56 and register number 4, plus one change request of title 3 that the clean-up
// must leave alone.
class MotorLimpeza : public AmbienteLista {
protected:
    void SetUp() override
    {
        AmbienteLista::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000001"), .vencimento = QStringLiteral("10/01/2024")});
        inserirTitulo({.cod = 2,
                       .nosso = QStringLiteral("00000002"),
                       .vencimento = QStringLiteral("11/01/2024"),
                       .valor = QVariant(),
                       .instrucoes = false});
        inserirTitulo({.cod = 3,
                       .nosso = QStringLiteral("00000003"),
                       .vencimento = QStringLiteral("12/01/2024"),
                       .valor = 1234.56,
                       .numeroRegistro = 4});
        // A request of title 3: the clean-up moves titles only.
        gCnnBanco.executar(
            QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo)"
                           " VALUES (1, ?, '00000003', 'A')"),
            {Cedente});
    }
};

TEST_F(MotorLimpeza, LimpezaEDesfazerDevolvemCadaLinhaDasTresTabelasByteAByte)
{
    // Snapshot of every table, so the undo can be checked row by row against it.
    const auto antes = retrato();

    // TBLIMPEZA starts empty, so this first run gets batch 1 and moves all three codes.
    const limpeza::ResultadoLimpeza r = limpeza::limparTitulos(gCnnBanco, {1, 2, 3}, QStringLiteral("G"),
                                                               QStringLiteral("O'BRIEN"));
    EXPECT_EQ(r.lote, 1);
    EXPECT_EQ(r.titulos, 3);
    // Everything moved, under one batch, and nothing left with 0 in a copy.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("COD_LIMPEZA = 1")), 3);
    // Four instruction copies come from titles 1 and 3, two each, since title 2 was inserted
    // without instructions.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"), QStringLiteral("COD_LIMPEZA = 1")), 4);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"), QStringLiteral("COD_LIMPEZA = 1")), 4);
    // The batch row: the moment, the user as typed (an apostrophe too), the kind.
    EXPECT_EQ(despejo(QStringLiteral("TBLIMPEZA")),
              QStringList{QStringLiteral("1|'15/03/2024 10:00:00'|'O''BRIEN'|'LIMPEZA NORMAL'")});
    // Requests stay where they were.
    EXPECT_EQ(despejo(QStringLiteral("TBALTERACAO_TITULO")), antes.value(QStringLiteral("TBALTERACAO_TITULO")));
    // The request table has a copy table too, and it must stay empty because requests are never
    // moved.
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO")), 0);

    // The codes go back in another order than they were cleaned up, and the result must still
    // match the first snapshot.
    EXPECT_EQ(limpeza::restaurarTitulos(gCnnBanco, {3, 1, 2}), 3);
    const auto depois = retrato();
    // TBLIMPEZA is left out of this comparison because its batch row stays after the undo.
    for (const char *t : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO_EXCLUIDO",
                          "TBTITULO_INSTRUCAO_EXCLUIDO", "TBTITULO_MENSAGEM_EXCLUIDO", "TBALTERACAO_TITULO"})
        EXPECT_EQ(depois.value(QLatin1String(t)), antes.value(QLatin1String(t))) << t;
    // The batch stays recorded after its titles came back.
    EXPECT_EQ(contar(QStringLiteral("TBLIMPEZA")), 1);
}

TEST_F(MotorLimpeza, UmTituloDevolvidoELimpoDeNovoEntraNoLoteNovo)
{
    // Title 2 stays in batch 1 while title 1 comes back and is cleaned up again later.
    limpeza::limparTitulos(gCnnBanco, {1, 2}, QStringLiteral("D"), QStringLiteral("O'BRIEN"));
    limpeza::restaurarTitulos(gCnnBanco, {1});
    // The clock moves to 20/03 so the second batch has its own moment.
    amb.definirAgora(QDateTime(QDate(2024, 3, 20), QTime(8, 0)));
    EXPECT_EQ(limpeza::limparTitulos(gCnnBanco, {1}, QStringLiteral("D"), QStringLiteral("O'BRIEN")).lote, 2);
    // The copy of title 1 now sits only under batch 2, with its two instruction rows, while title
    // 2 remains under batch 1.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("Cod_Titulo = 1 AND COD_LIMPEZA = 2")), 1);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"), QStringLiteral("Cod_Titulo = 1 AND COD_LIMPEZA = 2")), 2);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("Cod_Titulo = 2 AND COD_LIMPEZA = 1")), 1);
}

TEST_F(MotorLimpeza, OLoteLevaOUsuarioDadoNaoOQueEntrou)
{
    // Each batch row names the user its run was given, whoever the login
    // variable names (another user, or nobody).
    gsUsuario = QStringLiteral("OUTRO");
    // The login variable names OUTRO but the row must carry MARIA; the next run has an empty login
    // and must carry JOSE.
    limpeza::limparTitulos(gCnnBanco, {1}, QStringLiteral("D"), QStringLiteral("MARIA"));
    gsUsuario.clear();
    limpeza::limparTitulos(gCnnBanco, {2}, QStringLiteral("G"), QStringLiteral("JOSE"));
    // Both batches carry the fixture's clock, since the clock was not moved between the runs.
    EXPECT_EQ(despejo(QStringLiteral("TBLIMPEZA")),
              (QStringList{QStringLiteral("1|'15/03/2024 10:00:00'|'MARIA'|'LIMPEZA NORMAL'"),
                           QStringLiteral("2|'15/03/2024 10:00:00'|'JOSE'|'LIMPEZA NORMAL'")}));
}

TEST_F(MotorLimpeza, ONumeroDoLotePassaDe32767)
{
    // A batch row already at 32767 makes the next run take 32768, and that number must reach
    // COD_LIMPEZA of the copies too.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBLIMPEZA VALUES (32767, '01/01/2024 08:00:00', 'X', 'LIMPEZA NORMAL')"));
    EXPECT_EQ(limpeza::limparTitulos(gCnnBanco, {1}, QStringLiteral("D"), QStringLiteral("O'BRIEN")).lote, 32768);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("COD_LIMPEZA = 32768")), 1);
}

// The lists of later folders are reached by name, and only while open.
TEST_F(MotorLimpeza, AtualizaSoAsListasAbertasPeloNome)
{
    // Every list name not yet registered gets a blank screen and an update hook that records its
    // name when called.
    QStringList atualizadas;
    for (const QString &nome : fx::titles::lista::listasDeTitulos()) {
        if (registro->telaRegistrada(nome))
            continue;
        registro->registrarTela(nome, [](QWidget *) { return new QWidget; });
        registro->registrarAtualizacao(nome, [&atualizadas, nome](QWidget *, const QString &) { atualizadas << nome; });
    }
    // With none of the lists loaded, the update must call no hook and load no screen.
    fx::titles::lista::BprAtualizaListasDeTitulos();
    EXPECT_TRUE(atualizadas.isEmpty());
    EXPECT_TRUE(registro->carregadas().isEmpty());

    // Loading two lists by name makes them open; the next update must reach exactly those two.
    ASSERT_TRUE(registro->obter(QStringLiteral("FrmRemessa_DESFAZER")));
    ASSERT_TRUE(registro->obter(QStringLiteral("FrmAlteracaoTitulos_relaciona")));
    fx::titles::lista::BprAtualizaListasDeTitulos();
    EXPECT_EQ(atualizadas, (QStringList{"FrmAlteracaoTitulos_relaciona", "FrmRemessa_DESFAZER"}));
    EXPECT_EQ(registro->carregadas().size(), 2);
}

// A failure half-way through a run, at each kind of step: both sides stay as
// they were, the batch included.
TEST_F(MotorLimpeza, FalhaNoMeioDaLimpezaDeixaOsDoisLadosComoEstavam)
{
    // Each case names a step and prepares the failure at that step.
    struct Caso {
        const char *nome;
        std::function<void()> preparar;
    };
    // The first two cases install temporary triggers that fail at title 3's step; the third
    // removes title 3 from TBTITULO as another user would.
    const QList<Caso> casos{
        {"copia das instruções do terceiro", [] { falharAoInserir(QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"), 3); }},
        {"exclusão das mensagens do terceiro", [] { falharAoExcluir(QStringLiteral("TBTITULO_MENSAGEM"), 3); }},
        {"título excluído por outro usuário",
         [] { gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 3")); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The triggers of the earlier case are dropped first, so each case fails only at its own
        // step.
        gCnnBanco.executar(QStringLiteral("DROP TRIGGER IF EXISTS temp.falha_TBTITULO_INSTRUCAO_EXCLUIDO"));
        gCnnBanco.executar(QStringLiteral("DROP TRIGGER IF EXISTS temp.falha_del_TBTITULO_MENSAGEM"));
        c.preparar();
        const auto antes = retrato();
        // The run must raise Erro, leave every table equal to the snapshot, batch table included,
        // and leave no transaction open.
        EXPECT_THROW(limpeza::limparTitulos(gCnnBanco, {1, 2, 3}, QStringLiteral("D"), QStringLiteral("O'BRIEN")), Erro);
        EXPECT_EQ(retrato(), antes);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

TEST_F(MotorLimpeza, FalhaNoMeioDoDesfazerDeixaOsDoisLadosComoEstavam)
{
    // After a full clean-up, putting title 3's messages back is made to fail, so the undo breaks
    // after titles 1 and 2 went through.
    limpeza::limparTitulos(gCnnBanco, {1, 2, 3}, QStringLiteral("D"), QStringLiteral("O'BRIEN"));
    falharAoInserir(QStringLiteral("TBTITULO_MENSAGEM"), 3);
    const auto antes = retrato();
    EXPECT_THROW(limpeza::restaurarTitulos(gCnnBanco, {1, 2, 3}), Erro);
    EXPECT_EQ(retrato(), antes);
    // A title that is no longer among the cleaned-up ones refuses the whole undo too.
    EXPECT_THROW(limpeza::restaurarTitulos(gCnnBanco, {1, 99}), Erro);
    EXPECT_EQ(retrato(), antes);
}

// --- the purge by period ------------------------------------------------------------------

class ExpurgoLotes : public MotorLimpeza {
protected:
    // Batch 1 on 01/03, batch 2 on 10/03, batch 3 on 15/03 (today).
    void SetUp() override
    {
        // Three batches on 01/03, 10/03 and 15/03, holding titles 1, 2 and 3 in that order.
        MotorLimpeza::SetUp();
        amb.definirAgora(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        limpeza::limparTitulos(gCnnBanco, {1}, QStringLiteral("D"), QStringLiteral("O'BRIEN"));
        amb.definirAgora(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        limpeza::limparTitulos(gCnnBanco, {2}, QStringLiteral("D"), QStringLiteral("O'BRIEN"));
        amb.definirAgora(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        limpeza::limparTitulos(gCnnBanco, {3}, QStringLiteral("G"), QStringLiteral("O'BRIEN"));
    }
    // The codes still in TBTITULO_EXCLUIDO, ascending, as text.
    static QStringList restantes()
    {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO_EXCLUIDO ORDER BY 1")); !rs.fim();
             rs.proximo())
            r << rs.texto(QStringLiteral("Cod_Titulo"));
        return r;
    }
};

TEST_F(ExpurgoLotes, SoOsLotesMaisAntigosQueOPrazoSaem)
{
    struct Caso {
        std::optional<qint64> prazo;
        QStringList ficam;
    };
    // Today is 15/03: a batch goes when its day is on or before today minus the period.
    const QList<Caso> casos{{std::nullopt, {"1", "2", "3"}}, {14, {"2", "3"}}, {6, {"2", "3"}}, {5, {"3"}}, {0, {}}};
    // The cases build on each other: each period overwrites the last and the purge runs again.
    // With today 15/03, period 14 gives 01/03 and batch 1 goes; 6 gives 09/03 and batch 2 (10/03)
    // stays; 5 gives 10/03 and batch 2 goes; 0 gives 15/03 and batch 3 goes.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.prazo ? std::to_string(*c.prazo) : std::string("sem prazo"));
        if (c.prazo)
            limpeza::gravarPrazoExpurgo(gCnnBanco, *c.prazo);
        // periodoDefinido tells whether a period was stored; with none stored, nothing is purged.
        const ResultadoExpurgo r = BprExpurgoAutomatico();
        EXPECT_EQ(r.periodoDefinido, c.prazo.has_value());
        EXPECT_EQ(restantes(), c.ficam);
        // Titles 1 and 3 have two instruction copies each and title 2 has none, so the count
        // follows which of 1 and 3 remain.
        EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"), QStringLiteral("Cod_Titulo IN (1, 3)")),
                  2 * (c.ficam.contains(QStringLiteral("1")) + c.ficam.contains(QStringLiteral("3"))));
    }
    // A purged batch can no longer be undone; the batch rows stay.
    EXPECT_THROW(limpeza::restaurarTitulos(gCnnBanco, {1}), Erro);
    // The batch rows outlive their purged copies, three of them still.
    EXPECT_EQ(contar(QStringLiteral("TBLIMPEZA")), 3);
}

TEST_F(ExpurgoLotes, SemPrazoNadaSaiEUmPrazoNuloTambemNao)
{
    // An empty TBEXPURGO and a row holding NULL both read as no period, and the purge moves
    // nothing either time.
    EXPECT_FALSE(limpeza::lerPrazoExpurgo(gCnnBanco));
    BprExpurgoAutomatico();
    EXPECT_EQ(restantes(), (QStringList{"1", "2", "3"}));
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBEXPURGO VALUES (NULL)"));
    EXPECT_FALSE(limpeza::lerPrazoExpurgo(gCnnBanco));
    BprExpurgoAutomatico();
    EXPECT_EQ(restantes(), (QStringList{"1", "2", "3"}));
}

TEST_F(ExpurgoLotes, UmPrazoQueNaoSeGravaDeixaOAnterior)
{
    limpeza::gravarPrazoExpurgo(gCnnBanco, 30);
    // A temporary trigger aborts any insert into TBEXPURGO, so writing the new period fails.
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_prazo BEFORE INSERT ON TBEXPURGO"
                                      " BEGIN SELECT RAISE(ABORT, 'falha proposital'); END"));
    EXPECT_THROW(limpeza::gravarPrazoExpurgo(gCnnBanco, 0), Erro);
    // The old 30 survives and the table still holds one row, so removing the old value and writing
    // the new one fail together.
    EXPECT_EQ(limpeza::lerPrazoExpurgo(gCnnBanco), std::optional<qint64>(30));
    EXPECT_EQ(contar(QStringLiteral("TBEXPURGO")), 1);
}

} // namespace
} // namespace fx::teste::lista
