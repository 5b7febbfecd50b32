// SQL literals from typed text and their bound twins; the small helpers.

#include "core/dados/funcoessql.h"
#include "core/dados/sqltexto.h"
#include "core/procedimentos/utilitarios.h"

#include "tests/core/banco_apoio.h"

#include <gtest/gtest.h>

namespace {

// Each test with its own database copy.
class SqlTest : public ::testing::Test {
protected:
    // Each value goes through a placeholder, so a name with an apostrophe or a percent sign is
    // stored exactly as given. Nosso_Numero is filled with the code written as text.
    static void inserirTituloParaFiltro(qint64 cod, const QString &cedente, const QString &sacado)
    {
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, Nome_Sacado)"
                                              " VALUES (?, ?, ?, ?)"),
                               {cod, cedente, QString::number(cod), sacado});
    }

    // Only the TEST_F cases get this environment, and they are the ones that run statements
    // through gCnnBanco; the plain TEST cases never touch a database.
    fx::teste::Ambiente amb;
};

// Null and empty text both give ''. Otherwise the text is wrapped in quotes and each inner
// apostrophe is doubled: "D'Ávila" becomes 'D''Ávila'. Spaces, case and line breaks pass through
// untouched.
TEST(FormataTextoSql, DobraApostrofosSemAparaNemMudarCaixa)
{
    const struct {
        QString texto;
        QString literal;
    } casos[] = {
        {QString(), QStringLiteral("''")},
        {QStringLiteral(""), QStringLiteral("''")},
        {QStringLiteral("abc"), QStringLiteral("'abc'")},
        {QStringLiteral("D'Ávila"), QStringLiteral("'D''Ávila'")},
        {QStringLiteral("''"), QStringLiteral("''''''")},
        {QStringLiteral("  Misto de Caixa  "), QStringLiteral("'  Misto de Caixa  '")},
        {QStringLiteral("linha 1\r\nlinha 2"), QStringLiteral("'linha 1\r\nlinha 2'")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(fx::BprFormataTextoSql(c.texto), c.literal);
    }
}

// A dot is dropped as a thousands separator wherever it sits. A single comma becomes the decimal
// point. Surrounding spaces are trimmed, while sign and leading zeros stay. Any other shape gives
// the bare keyword NULL: "1,2,3" has two commas and fails, but "1.234,56" gives 1234.56.
TEST(FormataNumeroSql, NotacaoBrasileiraENumeroEstrito)
{
    const struct {
        const char *texto;
        const char *literal;
    } casos[] = {
        {"1.234,56", "1234.56"},
        {"1234", "1234"},
        {"  7 ", "7"},
        {"-5", "-5"},
        {"+5", "+5"},
        {"007", "007"},
        {"1.2.3", "123"}, // thousands separators, wherever they are
        {"12,", "12."},
        {",5", ".5"},
        {"1.", "1"},
        {"", "NULL"},
        {"   ", "NULL"},
        {"1e3", "NULL"}, // the lenient numeric test would take these
        {"&H10", "NULL"},
        {"R$ 10,00", "NULL"},
        {"10-", "NULL"},
        {"1 000", "NULL"},
        {"1,2,3", "NULL"}, // two decimal points
        {",", "NULL"},
        {"-", "NULL"},
        {"0x10", "NULL"},
        {"abc", "NULL"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(fx::BprFormataNumeroSql(QString::fromUtf8(c.texto)), QString::fromLatin1(c.literal));
    }
    // Digits of other scripts are not numbers to SQL.
    EXPECT_EQ(fx::BprFormataNumeroSql(QStringLiteral("١٢")), QStringLiteral("NULL"));
}

// The text is trimmed and parsed as a signed decimal into qint64. The largest qint64 passes, and
// one more gives nullopt. Any trailing character, space or clause also gives nullopt, so no second
// statement can ride along.
TEST(InteiroSql, ChavesEscritasSemAspas)
{
    const struct {
        const char *texto;
        std::optional<qint64> valor;
    } casos[] = {
        {"12", 12},
        {" 12 ", 12},
        {"007", 7},
        {"-3", -3},
        {"+3", 3},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1.0", std::nullopt},
        {"1a", std::nullopt},
        {"1 2", std::nullopt},
        {"1; DROP TABLE TBTITULO", std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(fx::inteiroSql(QString::fromLatin1(c.texto)), c.valor);
    }
}

// A bound value must be stored exactly as the literal the old statement
// wrote, whatever the column's type: same storage class, same value.
TEST_F(SqlTest, ValorVinculadoGuardaOMesmoQueOLiteral)
{
    // Three columns with REAL, INTEGER and TEXT affinity receive the same value, so a difference
    // shows up under any of the affinities. The lado column tells the two rows apart.
    fx::gCnnBanco.executar(QStringLiteral("CREATE TEMP TABLE valores (lado TEXT, r REAL, i INTEGER, x TEXT)"));
    const char *entradas[] = {"1.234,56", "12", "007", "-3", "+4", "12,", ",5", "0", "-0", "99999999999999999999",
                              "1e3",      "",   "abc"};
    for (const char *e : entradas) {
        SCOPED_TRACE(e);
        const QString texto = QString::fromUtf8(e);
        // Emptying the table keeps each entry's comparison to its own two rows.
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM valores"));
        const QString literal = fx::BprFormataNumeroSql(texto);
        // The literal is spliced into all three columns. For example, 99999999999999999999 does
        // not fit a 64-bit integer, so SQLite reads it as a REAL, and the bound value has to land
        // the same way.
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO valores VALUES ('literal', %1, %1, %1)").arg(literal));
        const QVariant v = fx::valorNumeroSql(texto);
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO valores VALUES ('vinculado', ?, ?, ?)"), {v, v, v});
        // Each column reports storage class and value, such as "integer:7". coalesce keeps a NULL
        // value from turning the whole concatenation into NULL, and typeof still reports it as
        // null.
        const QString sql = QStringLiteral(
            "SELECT typeof(r) || ':' || coalesce(r, '') || '|' || typeof(i) || ':' || coalesce(i, '') || '|'"
            " || typeof(x) || ':' || coalesce(x, '') AS d FROM valores WHERE lado = ?");
        EXPECT_EQ(fx::gCnnBanco.valorUnico(sql, {QStringLiteral("vinculado")}).toString(),
                  fx::gCnnBanco.valorUnico(sql, {QStringLiteral("literal")}).toString());
    }
}

// The literal keeps any text intact through a statement.
TEST_F(SqlTest, LiteralDeTextoVoltaIgualDoBanco)
{
    // The inputs include a lone quote, already doubled quotes and text that tries to end the
    // statement. Each one must come back from SELECT unchanged; the null text comes back empty.
    for (const QString &t : {QStringLiteral("D'Ávila"), QStringLiteral("'"), QStringLiteral("a''b"),
                             QStringLiteral("'; DELETE FROM TBCEDENTE; --"), QString()}) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT %1").arg(fx::BprFormataTextoSql(t))).toString(), t);
    }
}

// The argument is trimmed in place. The result is true only when the trimmed text is non-empty and
// made solely of '0'. An inner space, a letter O or an empty text gives false.
TEST(SomenteZeros, AparaNoLugarEAceitaSoZeros)
{
    const struct {
        QString texto;
        bool zeros;
        QString aparado;
    } casos[] = {
        {QStringLiteral("000"), true, QStringLiteral("000")},  {QStringLiteral("  00 "), true, QStringLiteral("00")},
        {QStringLiteral("0"), true, QStringLiteral("0")},      {QStringLiteral(""), false, QStringLiteral("")},
        {QStringLiteral("    "), false, QStringLiteral("")},   {QStringLiteral(" 010 "), false, QStringLiteral("010")},
        {QStringLiteral("0 0"), false, QStringLiteral("0 0")}, {QStringLiteral("O0"), false, QStringLiteral("O0")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // The copy matters because the call rewrites its argument.
        QString t = c.texto;
        EXPECT_EQ(fx::BprSomenteZeros(t), c.zeros);
        EXPECT_EQ(t, c.aparado);
    }
}

// Only a null QVariant is replaced. An empty string and zero count as values and are returned as
// they are.
TEST_F(SqlTest, ValorSeNuloSoTrocaONulo)
{
    const QVariant substituto(QStringLiteral("sub"));
    EXPECT_EQ(fx::BprValorSeNulo(QVariant(), substituto), substituto);
    EXPECT_EQ(fx::BprValorSeNulo(QVariant(QStringLiteral("")), substituto), QVariant(QStringLiteral("")));
    EXPECT_EQ(fx::BprValorSeNulo(QVariant(qint64(0)), substituto), QVariant(qint64(0)));
    // As a record set gives them: NULL against the empty text.
    fx::Registros rs = fx::gCnnBanco.consultar(QStringLiteral("SELECT NULL AS n, '' AS v"));
    EXPECT_EQ(fx::BprValorSeNulo(rs.valor(QStringLiteral("n")), substituto), substituto);
    // The '' column comes back as an empty string, not NULL, so the substitute is not used.
    EXPECT_EQ(fx::BprValorSeNulo(rs.valor(QStringLiteral("v")), substituto).toString(), QString());
}

// A null or blank condition opens with " Where ". A non-empty one gets the clause joined with "
// and ", so two calls give " Where a = 1 and b = 2".
TEST(MontaCondicao, AbreOuEstendeOWhere)
{
    EXPECT_EQ(fx::BprMontaCondicao(QString(), QStringLiteral("a = 1")), QStringLiteral(" Where a = 1"));
    EXPECT_EQ(fx::BprMontaCondicao(QStringLiteral("   "), QStringLiteral("a = 1")), QStringLiteral(" Where a = 1"));
    QString condicao;
    condicao = fx::BprMontaCondicao(condicao, QStringLiteral("a = 1"));
    condicao = fx::BprMontaCondicao(condicao, QStringLiteral("b = 2"));
    EXPECT_EQ(condicao, QStringLiteral(" Where a = 1 and b = 2"));
}

// Values are appended in call order, one for each ? found outside quotes. The 'x?' literal and the
// "co?luna" identifier do not count, so the second clause takes exactly two values. A clause
// without markers adds none.
TEST(MontaCondicao, LevaOsValoresNaOrdemDosMarcadores)
{
    fx::CondicaoSql c;
    c = fx::BprMontaCondicao(c, QStringLiteral("a = ?"), {1});
    c = fx::BprMontaCondicao(c, QStringLiteral("b = 'x?' AND c BETWEEN ? AND ?"), {2, 3});
    c = fx::BprMontaCondicao(c, QStringLiteral("d > 0"));
    c = fx::BprMontaCondicao(c, QStringLiteral("\"co?luna\" = ? ESCAPE '\\'"), {QStringLiteral("e")});
    EXPECT_EQ(c.texto,
              QStringLiteral(" Where a = ? and b = 'x?' AND c BETWEEN ? AND ? and d > 0 and \"co?luna\" = ? ESCAPE '\\'"));
    EXPECT_EQ(c.valores, (QVariantList{1, 2, 3, QStringLiteral("e")}));

    // A condition with its own opening text goes on with " and ".
    c = fx::BprMontaCondicao(fx::CondicaoSql{QStringLiteral("  where numero_registro > 0  "), {}},
                             QStringLiteral("Cod_cedente = ?"), {QStringLiteral("0001")});
    EXPECT_EQ(c.texto, QStringLiteral("  where numero_registro > 0   and Cod_cedente = ?"));
    EXPECT_EQ(c.valores, (QVariantList{QStringLiteral("0001")}));
}

// Each case should raise ErroComando. The causes are more or fewer values than markers, a ? inside
// a string literal, or a numbered marker.
TEST(MontaCondicao, RecusaClausulaSemUmMarcadorPorValor)
{
    const struct {
        const char *clausula;
        QVariantList valores;
    } casos[] = {
        {"a = ?", {}},   {"a = 1", {1}}, {"a = ? AND b = ?", {1}}, {"a = 'it''s ?'", {1}}, // the ? is inside the literal
        {"a = ?1", {1}}, // numbered: would point at another clause's value
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.clausula);
        EXPECT_EQ(
            fx::teste::numeroDoErro([&] { fx::BprMontaCondicao(fx::CondicaoSql{}, QString::fromLatin1(c.clausula), c.valores); }),
            fx::dados::ErroComando);
    }
}

// Rows 1 and 3 share a sacado name but have different cedentes, and row 2 shares row 1's cedente.
// That layout lets each filter, and both together, select different sets.
TEST_F(SqlTest, CondicaoMontadaEncontraAsLinhasPretendidas)
{
    inserirTituloParaFiltro(1, QStringLiteral("0001123456701"), QStringLiteral("D'Ávila 10% Ltda"));
    inserirTituloParaFiltro(2, QStringLiteral("0001123456701"), QStringLiteral("Souza 100 Ltda"));
    inserirTituloParaFiltro(3, QStringLiteral("0002765432109"), QStringLiteral("D'Ávila 10% Ltda"));
    // A filter is added only for a non-empty argument, so with both filters empty the query has no
    // Where and lists all rows. The name is upper-cased and turned into a contains pattern matched
    // with a backslash escape.
    const auto codigos = [](const QString &cedente, const QString &nome) {
        fx::CondicaoSql c;
        if (!cedente.isEmpty())
            c = fx::BprMontaCondicao(c, QStringLiteral("Cod_cedente = ?"), {cedente});
        if (!nome.isEmpty())
            c = fx::BprMontaCondicao(c, QStringLiteral("ucase(Nome_Sacado) LIKE ? ESCAPE '\\'"),
                                     {fx::sql::likeContem(fx::sql::ucase(nome))});
        return fx::teste::textos(fx::gCnnBanco.consultar(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO") + c.texto
                                                             + QStringLiteral(" ORDER BY Cod_Titulo"),
                                                         c.valores),
                                 QStringLiteral("Cod_Titulo"));
    };
    EXPECT_EQ(codigos({}, {}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(codigos(QStringLiteral("0001123456701"), {}), (QStringList{"1", "2"}));
    // The lowercase search still finds row 1 because both sides are upper-cased. The cedente
    // filter then excludes row 3.
    EXPECT_EQ(codigos(QStringLiteral("0001123456701"), QStringLiteral("d'ávila 10%")), (QStringList{"1"}));
    EXPECT_EQ(codigos({}, QStringLiteral("10%")), (QStringList{"1", "3"})); // the % is a character, not "anything"
    // The injection text is bound as a plain value, so it matches no cedente and no row.
    EXPECT_EQ(codigos(QStringLiteral("x' OR '1'='1"), {}), QStringList{});
}

} // namespace
