// The last nosso número, the changed-field log of requests and the
// deletions of a title's rows.

#include "core/procedimentos/titulos.h"

#include "tests/core/banco_apoio.h"
#include "tests/support/bloqueio.h"

#include <gtest/gtest.h>

namespace {

using fx::gCnnBanco;
using fx::Transacao;
using fx::teste::contar;
using fx::teste::numeroDoErro;

using fx::teste::CedenteA;
using fx::teste::CedenteB;

// Fixture that gives each test its own fx::teste::Ambiente and helpers that write and read
// TBCEDENTE rows through the shared connection gCnnBanco. Every beneficiary is inserted with the
// fixed stamp Carimbo, so any later change of ult_atualizacao shows that the row was written.
class TitulosTest : public ::testing::Test {
protected:
    // Inserts one beneficiary with the given last number. The value may be a null QVariant or an
    // empty string, standing for a beneficiary that has no number yet.
    void inserirCedente(const QString &codigo, const QVariant &ultimo)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Guarda_ultimo_nosso_numero, ult_atualizacao)"
                                          " VALUES (?, ?, ?)"),
                           {codigo, ultimo, Carimbo});
    }
    // Returns the stored value as it is, not as a number, so the leading zeros of "00000010" are
    // compared exactly as they were saved.
    QVariant ultimo(const QString &codigo)
    {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                    {codigo});
    }
    // Reads the stamp as text, the form that the tests compare with Carimbo or with the clock
    // value "15/03/2024 10:00:00".
    QString carimbo(const QString &codigo)
    {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT ult_atualizacao FROM TBCEDENTE WHERE Cod_cedente = ?"), {codigo})
            .toString();
    }

    // The beneficiaries' stamp as inserted; the clock stands at 15/03/2024 10:00:00.
    static inline const QString Carimbo = QStringLiteral("01/03/2024 09:00:00");

    // The test's environment. The tests use it to move the clock (definirAgora) and to get the
    // database's path (caminhoBanco).
    fx::teste::Ambiente amb;
};

// A number that moves restamps the beneficiary (an edit screen loaded before
// is refused); one that stays leaves its stamp, so the edit still saves.
TEST_F(TitulosTest, UltimoNossoNumeroSoAvanca)
{
    // The stamp that the routine is expected to write when the number moves. It matches the clock
    // named in the comment on Carimbo.
    const QString agora = QStringLiteral("15/03/2024 10:00:00");
    // Each case holds the stored value, the typed value, the stored value expected after the call,
    // and whether the stamp must change. Trace of the value case: as text, "000000100" sorts
    // before "00000099", because '1' < '9' at the seventh character. As numbers 100 > 99, so the
    // nine-digit text is kept exactly as typed. Null and empty stored values count as below any
    // number. "00000000" over "0" is equal in value, so "0" stays.
    const struct {
        QVariant guardado;
        const char *digitado;
        QVariant resultado;
        bool avancou;
    } casos[] = {
        {QStringLiteral("0"), "00000005", QStringLiteral("00000005"), true}, // right after the inclusion
        {QVariant(), "00000001", QStringLiteral("00000001"), true},          // before the first title
        {QStringLiteral(""), "00000001", QStringLiteral("00000001"), true},
        {QStringLiteral("00000010"), "00000011", QStringLiteral("00000011"), true},
        {QStringLiteral("00000010"), "00000010", QStringLiteral("00000010"), false},
        {QStringLiteral("00000010"), "00000005", QStringLiteral("00000010"), false},  // never back
        {QStringLiteral("00000099"), "000000100", QStringLiteral("000000100"), true}, // by value, not as text
        {QStringLiteral("00000100"), "00000099", QStringLiteral("00000100"), false},
        {QStringLiteral("0"), "00000000", QStringLiteral("0"), false},
    };
    // Each case starts from an emptied TBCEDENTE holding two beneficiaries, so one case's write
    // cannot carry into the next.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + " over " + c.guardado.toString().toStdString());
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBCEDENTE"));
        inserirCedente(CedenteA, c.guardado);
        inserirCedente(CedenteB, QStringLiteral("00000001"));
        // The call returns true even when the number does not advance. Only the table shows
        // whether anything was written.
        EXPECT_TRUE(fx::BprAtualizaUltimoNossoNumero(gCnnBanco, CedenteA, QString::fromLatin1(c.digitado)));
        EXPECT_EQ(ultimo(CedenteA), c.resultado);
        // The stamp changes only when the stored number changed. For example, "00000005" typed
        // over "00000010" keeps Carimbo.
        EXPECT_EQ(carimbo(CedenteA), c.avancou ? agora : Carimbo);
        // The neighbour never moves.
        EXPECT_EQ(ultimo(CedenteB), QVariant(QStringLiteral("00000001")));
        // B shares the table, so a match that reached more rows than A's would show up here as B's
        // number or stamp moving.
        EXPECT_EQ(carimbo(CedenteB), Carimbo);
    }
}

TEST_F(TitulosTest, UltimoNossoNumeroDeCedenteInexistente)
{
    inserirCedente(CedenteA, QStringLiteral("00000010"));
    EXPECT_FALSE(fx::BprAtualizaUltimoNossoNumero(gCnnBanco, QStringLiteral("0009999999999"), QStringLiteral("00000020")));
    // Quote text in the code also matches no beneficiary. The false result and A's unchanged
    // number show it was not read as SQL.
    EXPECT_FALSE(fx::BprAtualizaUltimoNossoNumero(gCnnBanco, QStringLiteral("x' OR '1'='1"), QStringLiteral("00000020")));
    EXPECT_EQ(ultimo(CedenteA), QVariant(QStringLiteral("00000010")));
}

TEST_F(TitulosTest, UltimoNossoNumeroAcompanhaATransacaoDoChamador)
{
    inserirCedente(CedenteA, QStringLiteral("00000010"));
    {
        // A transaction held by the caller. Leaving the block without confirmar rolls it back.
        Transacao t;
        ASSERT_TRUE(fx::BprAtualizaUltimoNossoNumero(gCnnBanco, CedenteA, QStringLiteral("00000011")));
        // Inside the open transaction, the new number is already visible on the same connection.
        EXPECT_EQ(ultimo(CedenteA), QVariant(QStringLiteral("00000011")));
    } // the save failed after it: rolled back with the rest
    // The update went back with the caller's transaction, which shows the routine did not commit
    // on its own.
    EXPECT_EQ(ultimo(CedenteA), QVariant(QStringLiteral("00000010")));
}

// --- changed fields of a request ----------------------------------------------

QStringList campos()
{
    // Each changed field is rendered as one text line.
    QStringList r;
    // typeof() on both keys shows that the keys, passed as QString, were stored as integers. The
    // rows are ordered by request and then by field.
    fx::Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT typeof(cod_Alteracao) || ':' || cod_Alteracao || '|' || typeof(cod_campo) || ':' || cod_campo"
                       " || '|' || conteudo_campo || '|' || ult_atualizacao AS linha FROM TBCAMPOS_ALTERADOS"
                       " ORDER BY cod_Alteracao, cod_campo"));
    // Registros is read by checking fim() before each row and calling proximo() to advance.
    for (; !rs.fim(); rs.proximo())
        r << rs.texto(QStringLiteral("linha"));
    return r;
}

TEST_F(TitulosTest, IncluiCampoAlteradoComoOLiteralGravaria)
{
    // Written under the initial clock, so this row carries the stamp 15/03/2024 10:00:00.
    EXPECT_TRUE(fx::BprIncluiCampoAlterado(gCnnBanco, QStringLiteral("7"), QStringLiteral("21"), QStringLiteral("01310100")));
    // Moves the test clock. The rows written after this take the new stamp, which shows the stamp
    // is taken at each call.
    amb.definirAgora(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    EXPECT_TRUE(
        fx::BprIncluiCampoAlterado(gCnnBanco, QStringLiteral("7"), QStringLiteral("18"), QStringLiteral(" D'Ávila Ltda  ")));
    // The expected line shows empty content, not NULL. A NULL would make SQLite's || chain yield
    // NULL for the whole line.
    EXPECT_TRUE(fx::BprIncluiCampoAlterado(gCnnBanco, QStringLiteral("7"), QStringLiteral("9"), QString()));
    // The request key "1.234" is expected to be stored as integer 1234. Its row sorts after
    // request 7, which could only happen in numeric order.
    EXPECT_TRUE(fx::BprIncluiCampoAlterado(gCnnBanco, QStringLiteral("1.234"), QStringLiteral("4"), QStringLiteral("1.234,56")));
    // Fields 9, 18 and 21 appear in numeric order. Text order would put "18" and "21" before "9".
    EXPECT_EQ(campos(), (QStringList{
                            QStringLiteral("integer:7|integer:9||31/12/2024 23:59:58"),
                            QStringLiteral("integer:7|integer:18| D'Ávila Ltda  |31/12/2024 23:59:58"),
                            QStringLiteral("integer:7|integer:21|01310100|15/03/2024 10:00:00"),
                            QStringLiteral("integer:1234|integer:4|1.234,56|31/12/2024 23:59:58"),
                        }));
    // The message for a refused field names the field's code.
    EXPECT_EQ(fx::mensagemErroIncluirCampo(QStringLiteral("21")), QStringLiteral("Erro ao incluir campo 21"));
}

TEST_F(TitulosTest, CampoRecusadoChegaAoChamadorQueDesfazTudo)
{
    {
        Transacao t;
        // ASSERT, so that the refused calls below run with a row already written in the open
        // transaction.
        ASSERT_TRUE(fx::BprIncluiCampoAlterado(gCnnBanco, QStringLiteral("7"), QStringLiteral("21"), QStringLiteral("01310100")));
        // The same field twice in one request, and keys that are not numbers.
        EXPECT_EQ(numeroDoErro(
                      [] { (void)fx::BprIncluiCampoAlterado(gCnnBanco, QStringLiteral("7"), QStringLiteral("21"), QString()); }),
                  fx::Erro::FalhaProvedor);
        // A request key that is not a number, and an empty field code, each raise an error. Only
        // its being nonzero is fixed here.
        EXPECT_NE(numeroDoErro(
                      [] { (void)fx::BprIncluiCampoAlterado(gCnnBanco, QStringLiteral("abc"), QStringLiteral("4"), QString()); }),
                  0);
        EXPECT_NE(numeroDoErro([] { (void)fx::BprIncluiCampoAlterado(gCnnBanco, QStringLiteral("7"), QString(), QString()); }),
                  0);
        // A refused field leaves the caller's transaction open. The routine neither commits nor
        // rolls back on its own.
        EXPECT_TRUE(gCnnBanco.transacaoAberta()); // still the caller's to roll back
    }
    // Leaving the block without confirmar also undid the one field that was accepted.
    EXPECT_TRUE(campos().isEmpty());
}

TEST_F(TitulosTest, ExcluiCamposAlteradosSoDaquelaAlteracao)
{
    // Requests 7, 8 and 70 are all present, so deleting 7 must match the key by value and not by
    // prefix, since "70" starts with "7".
    for (const auto &[alteracao, campo] : {std::pair{7, 4}, {7, 5}, {7, 21}, {8, 4}, {70, 4}})
        ASSERT_TRUE(
            fx::BprIncluiCampoAlterado(gCnnBanco, QString::number(alteracao), QString::number(campo), QStringLiteral("x")));
    // Returns the number of rows deleted: request 7 had three fields.
    EXPECT_EQ(fx::BprExcluiCamposAlterados(gCnnBanco, QStringLiteral("7")), 3);
    // A second call finds nothing and returns 0 instead of failing.
    EXPECT_EQ(fx::BprExcluiCamposAlterados(gCnnBanco, QStringLiteral("7")), 0); // nothing left is no error
    EXPECT_EQ(contar(QStringLiteral("TBCAMPOS_ALTERADOS")), 2);
    // Spaces around the key are accepted. Request 8's single row goes, which leaves only request
    // 70's row.
    EXPECT_EQ(fx::BprExcluiCamposAlterados(gCnnBanco, QStringLiteral(" 8 ")), 1);
    // Not a key: refused, as the statement would have been, and nothing goes.
    for (const char *chave : {"", "abc", "70 or 1=1", "7.0"}) {
        SCOPED_TRACE(chave);
        EXPECT_EQ(numeroDoErro([&] { fx::BprExcluiCamposAlterados(gCnnBanco, QString::fromLatin1(chave)); }),
                  fx::dados::ErroComando);
    }
    // After all the refused keys, request 70's row is still the only one left.
    EXPECT_EQ(contar(QStringLiteral("TBCAMPOS_ALTERADOS")), 1);
}

// --- a title and everything hanging from it -------------------------------------

void inserirInstrucao(qint64 titulo, int instrucao)
{
    // Adds one instruction row to a title. The fixture gives each title instructions 1 and 7.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao) VALUES (?, ?)"),
                       {titulo, instrucao});
}

void inserirMensagem(qint64 titulo, const QString &local)
{
    // Adds one message row with the given print place. The description is fixed, because the state
    // check reads only the title and the place.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem)"
                                      " VALUES (?, ?, 'texto')"),
                       {titulo, local});
}

// Inserts a change request row, then adds its fields through BprIncluiCampoAlterado, so they get
// the same integer keys as that routine's own rows.
void inserirPedido(qint64 codigo, const QString &cedente, const QString &nossoNumero, const QString &situacao,
                   std::initializer_list<int> camposDoPedido)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                      " situacao_titulo) VALUES (?, ?, ?, ?)"),
                       {codigo, cedente, nossoNumero, situacao});
    // An ASSERT failing here returns from this helper only, not from the calling test.
    for (const int campo : camposDoPedido)
        ASSERT_TRUE(fx::BprIncluiCampoAlterado(gCnnBanco, QString::number(codigo), QString::number(campo), QStringLiteral("x")));
}

// Every row of the tables a title deletion touches, one text each.
QStringList estado()
{
    // Each table's rows are given a one-letter prefix followed by their key. This turns "remove a
    // title's rows" into a filter on starts such as "T1:" or "I1:".
    QStringList r;
    const QString consultas[] = {
        QStringLiteral("SELECT 'T' || Cod_Titulo || ':' || Cod_cedente || ':' || Nosso_Numero FROM TBTITULO"),
        QStringLiteral("SELECT 'E' || Cod_Titulo || ':' || Nosso_Numero FROM TBTITULO_EXCLUIDO"),
        QStringLiteral("SELECT 'I' || Cod_Titulo || ':' || cod_texto_instrucao FROM TBTITULO_INSTRUCAO"),
        QStringLiteral("SELECT 'M' || cod_titulo || ':' || Local_Impressao FROM TBTITULO_MENSAGEM"),
        QStringLiteral("SELECT 'A' || cod_alteracao || ':' || cod_cedente || ':' || nosso_numero FROM TBALTERACAO_TITULO"),
        QStringLiteral("SELECT 'C' || cod_Alteracao || ':' || cod_campo FROM TBCAMPOS_ALTERADOS"),
    };
    for (const QString &sql : consultas) {
        // ORDER BY 1 sorts each table by its rendered text, so two snapshots compare line for
        // line.
        fx::Registros rs = gCnnBanco.consultar(sql + QStringLiteral(" ORDER BY 1"));
        for (; !rs.fim(); rs.proximo())
            r << rs.valor(0).toString();
    }
    return r;
}

// Fixture that adds three titles, one row in TBTITULO_EXCLUIDO and four change requests, then
// keeps a snapshot of them all in antes.
class ExclusaoTituloTest : public TitulosTest {
protected:
    void SetUp() override
    {
        using fx::teste::inserirTitulo;
        // Title 1 is the target. It is later asked for as "123", so the stored number's zeros must
        // not stop the match.
        inserirTitulo(1, CedenteA, QStringLiteral("00000123")); // the one deleted
        inserirTitulo(2, CedenteA, QStringLiteral("00000124")); // the next number
        // Title 3 has the same number under beneficiary B, so the deletion must match on
        // beneficiary and number together.
        inserirTitulo(3, CedenteB, QStringLiteral("00000123")); // the same number of another beneficiary
        // The expected state after a deletion keeps this row's "E99:" line.
        inserirTitulo(99, CedenteA, QStringLiteral("00000123"), QStringLiteral("TBTITULO_EXCLUIDO")); // cleaned up
        for (const qint64 t : {1, 2, 3}) {
            inserirInstrucao(t, 1);
            inserirInstrucao(t, 7);
            inserirMensagem(t, QStringLiteral("F"));
            inserirMensagem(t, QStringLiteral("C"));
        }
        // Request 10 is for title 1 and has fields 4 and 21. It is expected to go, together with
        // its field rows.
        inserirPedido(10, CedenteA, QStringLiteral("00000123"), QStringLiteral("A"), {4, 21});
        // Request 11 stores the number as "123" and has situation "G". It is also expected to go,
        // so requests are matched by the number's value, whatever their situation.
        inserirPedido(11, CedenteA, QStringLiteral("123"), QStringLiteral("G"), {}); // log rows carry no zeros
        // Request 12, for the next number, must stay.
        inserirPedido(12, CedenteA, QStringLiteral("00000124"), QStringLiteral("A"), {5});
        // Request 13 has the same number under beneficiary B, and must stay.
        inserirPedido(13, CedenteB, QStringLiteral("00000123"), QStringLiteral("B"), {6});
        // Taken after every insert, so each test compares with the full starting state.
        antes = estado();
    }

    // What must be left once title 1 of beneficiary A is gone.
    static QStringList semOTitulo(QStringList linhas)
    {
        // Drops title 1's title, instruction and message lines, and requests 10 and 11 with 10's
        // fields. The colon keeps "T1:" from matching a title numbered 10 or more.
        linhas.removeIf([](const QString &l) {
            return l.startsWith(QStringLiteral("T1:")) || l.startsWith(QStringLiteral("I1:"))
                   || l.startsWith(QStringLiteral("M1:")) || l.startsWith(QStringLiteral("A10:"))
                   || l.startsWith(QStringLiteral("A11:")) || l.startsWith(QStringLiteral("C10:"));
        });
        return linhas;
    }

    // A temporary trigger that aborts any delete on TBALTERACAO_TITULO. The request step then
    // fails after the title, instructions and messages have already been deleted. It stays on this
    // connection until dropped.
    void falharAoExcluirPedidos()
    {
        gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_pedido BEFORE DELETE ON TBALTERACAO_TITULO"
                                          " BEGIN SELECT RAISE(ABORT, 'falha de teste'); END"));
    }

    QStringList antes;
};

TEST_F(ExclusaoTituloTest, ExcluiSoAqueleTituloESeusPedidos)
{
    // Typed as "123", this matches title 1's stored "00000123".
    EXPECT_TRUE(fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QStringLiteral("123")));
    EXPECT_EQ(estado(), semOTitulo(antes));
    // The routine committed its own transaction and left none open.
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

TEST_F(ExclusaoTituloTest, NumeroComZerosOuBrancos)
{
    // Leading zeros and a trailing space in the typed number make no difference.
    EXPECT_TRUE(fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QStringLiteral("00000123 ")));
    EXPECT_EQ(estado(), semOTitulo(antes));
}

TEST_F(ExclusaoTituloTest, SemTituloNadaMuda)
{
    // A number that matches nothing, text that is not a number, and an empty number all give
    // false.
    for (const char *numero : {"555", "abc", ""}) {
        SCOPED_TRACE(numero);
        EXPECT_FALSE(fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QString::fromLatin1(numero)));
    }
    EXPECT_FALSE(fx::BprExcluiTituloCompleto(gCnnBanco, QStringLiteral("0009999999999"), QStringLiteral("123")));
    EXPECT_EQ(estado(), antes);
    // Within a caller's transaction a title not found does not spoil it.
    Transacao t;
    EXPECT_FALSE(fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QStringLiteral("555")));
    EXPECT_NO_THROW(t.confirmar());
}

// A failure is no "no such title": it reaches the caller as the database's
// error, with everything undone.
TEST_F(ExclusaoTituloTest, EtapaQueFalhaDesfazTudoEChegaAoChamador)
{
    falharAoExcluirPedidos(); // the last step: title, instructions and messages are already gone
    bool resposta = true;
    // The trigger's abort reaches the caller as FalhaProvedor, not as a false return.
    EXPECT_EQ(numeroDoErro([&] { resposta = fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QStringLiteral("123")); }),
              fx::Erro::FalhaProvedor);
    // The routine rolled back its own transaction before passing the error on.
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    // Every step that had already run was undone.
    EXPECT_EQ(estado(), antes);

    // A busy database too, where nothing was read.
    gCnnBanco.executar(QStringLiteral("DROP TRIGGER falha_pedido"));
    {
        // BancoBloqueado keeps the database file at amb.caminhoBanco() busy for this block, so the
        // deletion fails with BancoOcupado.
        fx::teste::BancoBloqueado bloqueio(amb.caminhoBanco());
        EXPECT_EQ(numeroDoErro([&] { resposta = fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QStringLiteral("123")); }),
                  fx::dados::BancoOcupado);
    }
    EXPECT_EQ(estado(), antes);
    // With the lock released and the trigger dropped, the same call succeeds, so neither failure
    // left state behind.
    EXPECT_TRUE(fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QStringLiteral("123")));
}

TEST_F(ExclusaoTituloTest, NaTransacaoDoChamador)
{
    {
        // A caller's transaction. The routine works inside it and does not commit it.
        Transacao t;
        ASSERT_TRUE(fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QStringLiteral("123")));
        // Inside the transaction, the rows already read as deleted.
        EXPECT_EQ(estado(), semOTitulo(antes));
    } // the caller gave up: everything comes back
    // Leaving the block without confirmar brought every row back.
    EXPECT_EQ(estado(), antes);

    falharAoExcluirPedidos();
    // A second caller's transaction, open until the end of the test.
    Transacao t;
    EXPECT_EQ(numeroDoErro([] { (void)fx::BprExcluiTituloCompleto(gCnnBanco, CedenteA, QStringLiteral("123")); }),
              fx::Erro::FalhaProvedor);
    // A failed step fails the caller's whole command.
    EXPECT_EQ(numeroDoErro([&] { t.confirmar(); }), fx::dados::TransacaoDesfeita);
    EXPECT_EQ(estado(), antes);
}

TEST_F(ExclusaoTituloTest, InstrucoesEMensagensDeUmTitulo)
{
    using Exclusao = qint64 (*)(fx::Conexao &, const QString &);
    const struct {
        const char *nome;
        Exclusao excluir;
        const char *prefixo;
    } casos[] = {
        {"instruções", &fx::BprExcluiInstrucoesTitulo, "I"},
        {"mensagens", &fx::BprExcluiMensagensTitulo, "M"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Title 2 has two rows in each table (instructions 1 and 7, messages F and C), so the
        // count is 2.
        EXPECT_EQ(c.excluir(gCnnBanco, QStringLiteral("2")), 2);
        EXPECT_EQ(c.excluir(gCnnBanco, QStringLiteral("2")), 0);
        EXPECT_EQ(c.excluir(gCnnBanco, QStringLiteral("555")), 0);
        // A key that is not a plain number is refused with ErroComando, and deletes nothing.
        EXPECT_EQ(numeroDoErro([&] { c.excluir(gCnnBanco, QStringLiteral("2 or 1=1")); }), fx::dados::ErroComando);
        // Builds the expected list for this table alone: antes without title 2's rows that carry
        // this prefix.
        QStringList esperado = antes;
        esperado.removeIf([&](const QString &l) { return l.startsWith(QLatin1String(c.prefixo) + QStringLiteral("2:")); });
        const QString p = QString::fromLatin1(c.prefixo);
        // Both lists are then cut to this table's lines, so the row the first case deleted does
        // not count against the second.
        QStringList agora = estado();
        agora.removeIf([&](const QString &l) { return !l.startsWith(p); });
        esperado.removeIf([&](const QString &l) { return !l.startsWith(p); });
        EXPECT_EQ(agora, esperado);
    }
}

} // namespace
