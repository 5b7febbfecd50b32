// The SQL functions the program registers, on rows they must and must not find.

#include "core/dados/funcoessql.h"
#include "tests/core/banco_apoio.h"

using fx::gCnnBanco;
using fx::teste::BancoTest;
using fx::teste::numeroDoErro;
using fx::teste::textos;

namespace {

using FuncoesTest = BancoTest;

// Inserts one payer row, binding inscription, type and name positionally, so the tests can store
// values exactly as typed.
void incluirSacado(const QString &inscricao, const QString &tipo, const QString &nome)
{
    gCnnBanco.executar("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) VALUES (?, ?, ?)",
                       {inscricao, tipo, nome});
}

TEST_F(FuncoesTest, UcaseComparaNomesAcentuadosSemDiferencaDeCaixa)
{
    incluirSacado("1", "F", "joão da silva");
    incluirSacado("2", "F", "JOAO DA SILVA");
    incluirSacado("3", "F", "Joana Dias");

    // The column goes through the SQL ucase and the typed text through the C++ fx::sql::ucase, so
    // a match needs both to give the same result for the same input.
    auto iguais = [](const QString &digitado) {
        return textos(
            gCnnBanco.consultar("SELECT Nome_sacado FROM TBSACADO WHERE ucase(Nome_sacado) = ?", {fx::sql::ucase(digitado)}),
            "Nome_sacado");
    };
    EXPECT_EQ(iguais("João da Silva"), QStringList{"joão da silva"});
    EXPECT_EQ(iguais("JOÃO DA SILVA"), QStringList{"joão da silva"});
    EXPECT_EQ(iguais("joao da silva"), QStringList{"JOAO DA SILVA"}); // an accent is another letter
    // SQLite's own upper() would miss the accented row.
    EXPECT_FALSE(gCnnBanco.existe("SELECT 1 FROM TBSACADO WHERE upper(Nome_sacado) = 'JOÃO DA SILVA'"));

    // likeComecaCom escapes the prefix with backslashes and appends %, so the query's ESCAPE '\\'
    // must name that same character. Otherwise an escaped % or _ would be read literally as a
    // backslash followed by a wildcard.
    const QStringList comecam = textos(
        gCnnBanco.consultar("SELECT Nome_sacado FROM TBSACADO WHERE ucase(Nome_sacado) LIKE ? ESCAPE '\\' ORDER BY 1",
                            {fx::sql::likeComecaCom(fx::sql::ucase("joã"))}),
        "Nome_sacado");
    EXPECT_EQ(comecam, QStringList{"joão da silva"});
}

TEST_F(FuncoesTest, UcaseDeixaNuloENumeroComoEstao)
{
    // Covers the edge cases in one row. NULL stays NULL, an integer keeps its integer type and
    // value, ß widens to SS so the output can be longer than the input, and '' stays an empty
    // string rather than becoming NULL.
    fx::Registros rs = gCnnBanco.consultar(
        "SELECT ucase(NULL) AS n, typeof(ucase(12)) AS t, ucase(12) AS v, ucase('ação ß') AS a, ucase('') AS e");
    EXPECT_TRUE(rs.nulo("n"));
    EXPECT_EQ(rs.texto("t"), "integer");
    EXPECT_EQ(rs.inteiro("v"), 12);
    EXPECT_EQ(rs.texto("a"), fx::sql::ucase("ação ß"));
    EXPECT_EQ(rs.texto("a"), "AÇÃO SS");
    EXPECT_EQ(rs.valor("e"), QVariant(QString("")));
}

TEST_F(FuncoesTest, Fmt15PreencheSoInscricoesNumericasCurtas)
{
    struct Caso {
        QString entrada;
        QString saida;
    };
    // Padding happens only when every character is an ASCII digit and there are fewer than 15 of
    // them. For example, the 11-digit "12345678901" gets four leading zeros, while anything with a
    // space, sign or letter is returned as given.
    const Caso casos[] = {
        {"123", "000000000000123"},
        {"12345678901", "000012345678901"},       // CPF
        {"12345678000199", "012345678000199"},    // CNPJ
        {"000012345678901", "000012345678901"},   // already 15
        {"123456789012345", "123456789012345"},   // 15 digits: unchanged
        {"1234567890123456", "1234567890123456"}, // longer: unchanged, not cut
        {"ABC-123", "ABC-123"},                   // free text of type O
        {"12 3", "12 3"},
        {" 123", " 123"},
        {"-12", "-12"},
        {"١٢٣", "١٢٣"}, // digits of another script are not digits here
        {"", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        EXPECT_EQ(fx::sql::fmt15(c.entrada), c.saida);
        // The SQL function and the C++ function must agree on every case, since the searches feed
        // one side through each.
        EXPECT_EQ(gCnnBanco.valorUnico("SELECT fmt15(?)", {c.entrada}), QVariant(c.saida));
    }
    EXPECT_TRUE(gCnnBanco.valorUnico("SELECT fmt15(NULL)").isNull());
    // An integer argument is treated as its text "123", so it is padded and comes back as text.
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT fmt15(123)"), QVariant(QString("000000000000123")));
}

TEST_F(FuncoesTest, Fmt15AchaOPagadorPelaInscricaoDigitadaDeOutroJeito)
{
    incluirSacado("12345678901", "F", "CPF");
    incluirSacado("12345678000199", "J", "CNPJ");
    incluirSacado("ABC-1", "O", "OUTROS");
    incluirSacado("123456789012345678", "O", "LONGO");

    // The look-up of the title screens: both sides through the same rule.
    auto achar = [](const QString &digitado, const QString &tipo) {
        return textos(gCnnBanco.consultar("SELECT Nome_sacado FROM TBSACADO WHERE fmt15(Cod_inscricao_sacado) = ? "
                                          "AND ucase(Tipo_inscricao_sacado) = ?",
                                          {fx::sql::fmt15(digitado), fx::sql::ucase(tipo)}),
                      "Nome_sacado");
    };
    EXPECT_EQ(achar("12345678901", "F"), QStringList{"CPF"});
    // This 14-digit input pads to 000012345678901, the same value as the stored 11-digit CPF. The
    // "f" matches because the type goes through ucase on both sides.
    EXPECT_EQ(achar("00012345678901", "f"), QStringList{"CPF"});
    EXPECT_EQ(achar("12345678901", "J"), QStringList{});
    EXPECT_EQ(achar("12345678000199", "J"), QStringList{"CNPJ"});
    EXPECT_EQ(achar("ABC-1", "O"), QStringList{"OUTROS"});
    // The inscription is compared without ucase, so letter case in non-numeric inscriptions still
    // matters.
    EXPECT_EQ(achar("abc-1", "O"), QStringList{});
    // Non-digit text is never padded, so leading zeros become part of the value and the match
    // fails.
    EXPECT_EQ(achar("000ABC-1", "O"), QStringList{});
    EXPECT_EQ(achar("123456789012345678", "O"), QStringList{"LONGO"});
    // Values longer than 15 characters are left as they are, so an extra leading zero makes them
    // differ.
    EXPECT_EQ(achar("0123456789012345678", "O"), QStringList{});

    // The join of titles and payers, with the payer stored unpadded on the title.
    fx::teste::inserirTitulo(1, "0001123456789", "00000001");
    // The stored 12-digit code pads to the same 15 characters as the payer's 11-digit CPF. The
    // join compares the types directly, so they must be stored in the same case.
    gCnnBanco.executar("UPDATE TBTITULO SET Tipo_Sacado = 'F', Cod_Sacado = '012345678901'");
    EXPECT_EQ(textos(gCnnBanco.consultar("SELECT TBSACADO.Nome_sacado FROM TBTITULO INNER JOIN TBSACADO "
                                         "ON fmt15(TBTITULO.Cod_Sacado) = fmt15(TBSACADO.Cod_inscricao_sacado) "
                                         "AND TBTITULO.Tipo_Sacado = TBSACADO.Tipo_inscricao_sacado"),
                     "Nome_sacado"),
              QStringList{"CPF"});
}

TEST_F(FuncoesTest, Fmt15ConcordaComAChaveUnicaDosPagadores)
{
    // Whatever fmt15 calls equal, the payers' key refuses as a duplicate.
    const QStringList inscricoes = {"123", "0123", "000000000000123", "1234567890123456", "01234567890123456", "X1", "x1"};
    // Each pair is tried once on a freshly emptied table, so only those two inscriptions can
    // collide.
    for (int i = 0; i < inscricoes.size(); ++i) {
        for (int j = i + 1; j < inscricoes.size(); ++j) {
            SCOPED_TRACE((inscricoes[i] + " / " + inscricoes[j]).toStdString());
            gCnnBanco.executar("DELETE FROM TBSACADO");
            incluirSacado(inscricoes[i], "O", "A");
            const bool iguais = fx::sql::fmt15(inscricoes[i]) == fx::sql::fmt15(inscricoes[j]);
            const int erro = numeroDoErro([&] { incluirSacado(inscricoes[j], "O", "B"); });
            // The second insert is expected to fail exactly when fmt15 makes the two equal. For
            // example, "123", "0123" and "000000000000123" all collide, while "X1" and "x1" do
            // not.
            EXPECT_EQ(erro, iguais ? fx::Erro::FalhaProvedor : 0);
        }
    }
}

// Both SQL functions are expected to be refused in an index expression, and the check at the end
// confirms that no index was left behind.
TEST_F(FuncoesTest, FuncoesDoProgramaSaoRecusadasEmIndices)
{
    EXPECT_EQ(numeroDoErro([] { gCnnBanco.executar("CREATE INDEX ix_teste ON TBSACADO (ucase(Nome_sacado))"); }),
              fx::dados::ErroComando);
    EXPECT_EQ(numeroDoErro([] { gCnnBanco.executar("CREATE INDEX ix_teste ON TBSACADO (fmt15(Cod_inscricao_sacado))"); }),
              fx::dados::ErroComando);
    EXPECT_FALSE(gCnnBanco.existe("SELECT 1 FROM sqlite_master WHERE name = 'ix_teste'"));
}

TEST_F(FuncoesTest, EscapeDoLikeEDatasComoAnoMesDia)
{
    // Backslash, % and _ each gain a leading backslash. A quote is left alone because values reach
    // the query as bound parameters.
    EXPECT_EQ(fx::sql::escaparLike("100%_a\\b"), "100\\%\\_a\\\\b");
    EXPECT_EQ(fx::sql::escaparLike("O'BRIEN"), "O'BRIEN");
    EXPECT_EQ(fx::sql::likeComecaCom("a%"), "a\\%%");
    EXPECT_EQ(fx::sql::likeContem("_"), "%\\_%");

    for (const char *d : {"31/01/2024", "01/02/2024", "15/12/2023"})
        gCnnBanco.executar("INSERT INTO TBLIMPEZA (COD_LIMPEZA, Data_hora_limpeza) VALUES ((SELECT coalesce(max(COD_LIMPEZA), 0) "
                           "+ 1 FROM TBLIMPEZA), ?)",
                           {QString(d) + " 10:00:00"});
    // anoMesDia yields an SQL expression that is substituted twice. Its yyyymmdd text sorts in
    // date order, so 31/01/2024 gives 20240131, which is below 20240201, while 01/02/2024 is equal
    // to it and is therefore excluded.
    const QString ymd = fx::sql::anoMesDia("Data_hora_limpeza");
    EXPECT_EQ(textos(gCnnBanco.consultar(QStringLiteral("SELECT substr(Data_hora_limpeza, 1, 10) AS d FROM TBLIMPEZA "
                                                        "WHERE %1 < ? ORDER BY %1")
                                             .arg(ymd),
                                         {QString("20240201")}),
                     "d"),
              (QStringList{"15/12/2023", "31/01/2024"}));
}

} // namespace
