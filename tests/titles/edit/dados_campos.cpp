// The edit screen's amount checks without a window, at the cent: the limit
// each box shows (cut, not rounded), the bound before the digit count, the
// display form of each box.

#include "tests/titles/edit/dados_apoio.h"

#include "tests/support/bancosubstituto.h"
#include "titles/edit/camposalteracao.h"

namespace fx::teste::edicao {
namespace {

using namespace fx::titles;

// Walks the instruction amount check through cases at the edge of its limits, calling it with no
// window. The limit tracks 99% of the title for the discount boxes: 333,33 × 0,99 = 329,9967,
// which is cut to 329,99, so 329,99 passes and 330 is refused.
TEST(CamposAlteracao, ValoresDasInstrucoesNoLimite)
{
    // Each row gives the instruction code, the title amount as the box shows it, what was typed,
    // and what the check is expected to return.
    const struct {
        int nn;
        const char *titulo;
        const char *digitado;
        // An empty message here also means the check must not refuse, as the loop derives the
        // refusal from this field.
        const char *mensagem; // "" accepted
        // Holds nullptr when the rewritten text is not compared, as in the zero-interest rows.
        const char *texto;    // the box's text afterwards
        // Whether the whole text of the box must be selected after the check.
        bool seleciona;
    } casos[] = {
        // A limit of 329,9967 is shown 329,99.
        {5, "333,33", "329,99", "", "329,99", false},
        {5, "333,33", "330", "Valor do desconto não pode ser maior do que R$ 329,99", "330,00", false},
        // The bound comes before the digit count.
        {7, "99.999.999.999,99", "99999999999999", "Valor do desconto não pode ser maior do que R$ 98.999.999.999,99",
         "99.999.999.999.999,00", false},
        {2, "", "1234567", "", "1234567,00", false},
        {2, "99.999.999.999.999,99", "100000000000",
         "O valor do desconto deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)", "100000000000,00", true},
        {4, "99.999.999.999.999,99", "100000000000",
         "O valor do desconto deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)", "100.000.000.000,00", true},
        {8, "99.999.999.999.999,99", "100000000000",
         "O valor do Juro deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)", "100.000.000.000,00", true},
        {8, "3000,00", "0", "O valor do juro deve ser maior do que zero", nullptr, true},
        {9, "3000,00", "0", "O valor do juro deve ser maior do que zero", nullptr, false},
        // The fine has no digit count.
        {14, "999.999.999.999.999,99", "100000000000", "", "100000000000,00", false},
        {14, "", "0", "", "0,00", false},
    };
    // All rows run in one test, so a failing row does not hide the rows after it.
    for (const auto &c : casos) {
        // Tags each failure with the instruction code and the typed text, since many rows share a
        // message.
        SCOPED_TRACE(std::to_string(c.nn) + " " + c.digitado);
        // Typed text and title amount go in as UTF-8 because the messages and grouped amounts hold
        // non-ASCII characters.
        const ResultadoCampo r = checarValorInstrucaoAlteracao(c.nn, QString::fromUtf8(c.digitado), QString::fromUtf8(c.titulo));
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // The expected refusal is derived from the expected message: a row refuses exactly when
        // its message is non-empty.
        EXPECT_EQ(r.recusa, *c.mensagem != '\0');
        // Skips the text comparison for rows that left it null.
        if (c.texto) {
            // An absent rewritten text becomes "<nenhum>", so it fails against any expected string
            // instead of being read empty.
            EXPECT_EQ(r.texto.value_or(QStringLiteral("<nenhum>")), QString::fromUtf8(c.texto));
        }
        // Selection is checked on every row, accepted ones included, where it must be false.
        EXPECT_EQ(r.seleciona, c.seleciona);
    }
}

// The pagador's inscription is judged by its length for each inscription type, and letters are
// allowed for Outros.
TEST(CamposAlteracao, InscricaoDoPagadorPeloTamanho)
{
    // With no type chosen, the check still returns a message asking for one.
    EXPECT_EQ(checarInscricaoPagador(TipoPagador::Nenhum, QString()).mensagem,
              QStringLiteral("Informe o tipo de inscrição do pagador (CNPJ, CPF ou Outros)"));
    // That message is not a refusal, so the leave goes through.
    EXPECT_FALSE(checarInscricaoPagador(TipoPagador::Nenhum, QString()).recusa);
    // An empty CPF box yields a hint, not a refusal message.
    EXPECT_EQ(checarInscricaoPagador(TipoPagador::Cpf, QString()).dica, QStringLiteral("Informe a inscrição do pagador"));
    // Thirteen digits for a CNPJ is one short of the 14 required.
    EXPECT_EQ(checarInscricaoPagador(TipoPagador::Cnpj, QStringLiteral("1122233300018")).mensagem,
              QStringLiteral("CNPJ deve ter 14 dígitos"));
    // An Outros inscription of 15 characters is refused with the 14-digit message, even though it
    // holds letters.
    EXPECT_EQ(checarInscricaoPagador(TipoPagador::Outros, QStringLiteral("ABCDEFGHIJKLMNO")).mensagem,
              QStringLiteral("Inscrição deve ter 14 dígitos"));
    // Exactly 14 letters pass for Outros, which shows only the length is judged.
    const ResultadoCampo outros = checarInscricaoPagador(TipoPagador::Outros, QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_TRUE(outros.aceito());
    // An accepted inscription clears the field's mark.
    EXPECT_EQ(outros.marca, ResultadoCampo::Marca::Limpar);
}

// Every refusal of the edit screen's leave checks, box by box: the message,
// whether the leave is refused, whether the focus is called back and whether
// the whole text is selected, and the text the box then holds. The title is
// worth 3.000,00 and falls due on 15/04/2024; today is 15/03/2024.
class RecusasDosCamposAlteracao : public ::testing::Test {
protected:
    // Installs the real datecheck library into the environment before each test, and stops the
    // test if that fails, since the date checks below depend on it.
    void SetUp() override { ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")})); }

    // Each expected row carries the result already computed, so the table is built by calling the
    // checks in place.
    struct Esperado {
        const char *nome;
        ResultadoCampo r;
        const char *mensagem;
        bool recusa;
        // The leave counts as kept when the check either asks for focus or refuses.
        bool fica; // the focus kept in the box or called back to it
        bool seleciona;
        // Defaults to nullptr, so rows may leave it out of their aggregate initializer.
        const char *texto = nullptr; // the text rewritten; nullptr: not looked at
    };
    // Checks each row on five points; it takes no fixture state and is static.
    static void conferir(const std::vector<Esperado> &casos)
    {
        for (const Esperado &c : casos) {
            // Names the row in any failure, since the same message recurs across boxes.
            SCOPED_TRACE(c.nome);
            EXPECT_EQ(c.r.mensagem, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(c.r.recusa, c.recusa);
            // A refusal counts as keeping focus even when foco is false, so both ways of holding
            // the user in the box match a single flag.
            EXPECT_EQ(c.r.foco || c.r.recusa, c.fica);
            // Selecting the text before or after the message is treated as the same outcome.
            EXPECT_EQ(c.r.seleciona || c.r.selecionaAntes, c.seleciona);
            if (c.texto) {
                EXPECT_EQ(c.r.texto.value_or(QStringLiteral("<nenhum>")), QString::fromUtf8(c.texto));
            }
        }
    }

    // The environment that SetUp fills with the real libraries; it lives as long as each test.
    Ambiente amb;
};

// Every refusal of the instruction amount boxes against a title of 3.000,00. The discount bound is
// 2.970,00 (99%) and the fine bound is 600,00 (20%), so one cent above each is refused.
TEST_F(RecusasDosCamposAlteracao, ValoresDasInstrucoes)
{
    // The title is given grouped, as the box shows it, so the check has to read thousand
    // separators.
    const QString titulo = QStringLiteral("3.000,00");
    // Captures titulo by reference, so every call judges against the same 3.000,00.
    const auto valor = [&](int nn, const char *digitado) {
        return checarValorInstrucaoAlteracao(nn, QString::fromUtf8(digitado), titulo);
    };
    // Every discount box (02 to 07) shares this bound message, so a one-cent overshoot gives
    // identical text across them.
    const char *desconto = "Valor do desconto não pode ser maior do que R$ 2.970,00";
    // Rows differ on message capitalisation ("O valor" against "O Valor") and on selection by box,
    // so every code is spelled out instead of looped.
    conferir({
        // 02: every refusal selected.
        {"02 letra", valor(2, "a"), "O valor do desconto deve ser numérico", true, true, true},
        {"02 zero", valor(2, "0"), "O valor do desconto deve ser maior do que zero", true, true, true},
        {"02 acima", valor(2, "2970,01"), desconto, true, true, true, "2970,01"},
        // 03, 05, 06, 07: none selected; an empty box refused.
        {"03 vazio", valor(3, " "), "Informe o valor do desconto", true, true, false},
        {"03 letra", valor(3, "a"), "O Valor do desconto deve ser numérico", true, true, false},
        {"03 acima", valor(3, "2970,01"), desconto, true, true, false, "2970,01"},
        {"05 vazio", valor(5, ""), "Informe o valor do desconto", true, true, false},
        {"06 letra", valor(6, "1,,5"), "O Valor do desconto deve ser numérico", true, true, false},
        {"06 zero aceito", valor(6, "0"), "", false, false, false, "0,00"},
        {"07 letra", valor(7, "a"), "O valor do desconto deve ser numérico", true, true, false},
        {"07 acima", valor(7, "2970,01"), desconto, true, true, false, "2.970,01"},
        // 04: the bound and the digits selected.
        {"04 letra", valor(4, "a"), "O Valor do desconto deve ser numérico", true, true, false},
        {"04 zero", valor(4, "0"), "O Valor do desconto deve ser maior do que zero", true, true, false},
        {"04 acima", valor(4, "2970,01"), desconto, true, true, true, "2.970,01"},
        // 08: the zero, the bound and the digits selected; 09 the bound and the digits.
        {"08 letra", valor(8, "a"), "O valor do juro deve ser numérico", true, true, false},
        {"08 acima", valor(8, "17,01"), "Valor do Juro não pode ser maior do que R$ 17,00", true, true, true, "17,01"},
        {"09 letra", valor(9, "a"), "O valor do juro deve ser numérico", true, true, false},
        {"09 acima", valor(9, "17,01"), "Valor do Juro não pode ser maior do que R$ 17,00", true, true, true, "17,01"},
        {"09 no limite", valor(9, "17"), "", false, false, false, "17,00"},
        // 14: every refusal selected.
        {"14 letra", valor(14, "a"), "Valor da Multa deve ser numérico ", true, true, true},
        {"14 acima", valor(14, "600,01"), "Valor da Multa não pode ser maior do que R$ 600,00", true, true, true, "600,01"},
        {"14 zero", valor(14, "0"), "Valor da Multa deve ser maior do que zero", true, true, true, "0,00"},
        // 01: only the bound selected.
        {"01 letra", checarAbatimento(QStringLiteral("a"), titulo), "O valor do abatimento deve ser numérico", true, true, false},
        {"01 zero", checarAbatimento(QStringLiteral("0"), titulo), "O valor do abatimento deve ser maior do que zero", true, true,
         false},
        {"01 igual ao título", checarAbatimento(QStringLiteral("3000"), titulo),
         "O valor do abatimento deve ser menor do que o valor do Título", true, true, true, "3000,00"},
        {"01 um centavo abaixo", checarAbatimento(QStringLiteral("2999,99"), titulo), "", false, false, false, "2999,99"},
    });
}

// Checks the date, percentage and term boxes of the instructions, with today fixed at 15/03/2024
// and the due date at 15/04/2024.
TEST_F(RecusasDosCamposAlteracao, DatasPercentuaisEPrazosDasInstrucoes)
{
    // Today is passed in rather than read from the clock, so the "before today" cases stay fixed.
    const Data hoje(15, 3, 2024);
    const QString venc = QStringLiteral("15/04/2024");
    // Each date goes in twice: as bare digits and as the masked text, the way the box holds them.
    const auto data = [&](int nn, const char *texto, const QString &vencimento) {
        const QString t = QString::fromLatin1(texto);
        // As an example, "16/04/2024" becomes the digits "16042024" plus the masked text, while an
        // empty box is sent as the mask "__/__/____".
        return checarDataInstrucaoAlteracao(nn, QString(t).remove(u'/'), t.isEmpty() ? QStringLiteral("__/__/____") : t,
                                            vencimento, hoje);
    };
    // Percentages and terms are checked with no title amount and no dates.
    const auto perc = [](int nn, const char *texto) { return checarPercentualInstrucaoAlteracao(nn, QString::fromUtf8(texto)); };
    const auto prazo = [](int nn, const char *texto) { return checarPrazoInstrucaoAlteracao(nn, QString::fromUtf8(texto)); };
    // The percentage rows show three things: the multa caps at 20% for 12 and 13, 13 allows only
    // one decimal, and blanks around a number are trimmed before judging.
    conferir({
        // Dates: 02, 09 and 14 selected, 03 not.
        {"02 depois do vencimento", data(2, "16/04/2024", venc),
         "Data do desconto deve ser menor ou igual a data do vencimento (15/04/2024) ", true, true, true},
        {"02 ontem", data(2, "14/03/2024", venc), "A data de desconto não pode ser menor que a data do dia", true, true, true},
        {"02 inválida", data(2, "31/02/2024", venc), "Data do desconto inválida", true, true, true},
        {"02 hoje", data(2, "15/03/2024", venc), "", false, false, false},
        {"03 vazia", data(3, "", venc), "Informe a data do desconto", true, true, false},
        {"03 inválida", data(3, "31/02/2024", venc), "Data do desconto inválida", true, true, false},
        {"03 depois do vencimento", data(3, "16/04/2024", venc), "Data do desconto deve ser menor ou igual a data do vencimento",
         true, true, false},
        {"03 ontem", data(3, "14/03/2024", venc), "A data de desconto não pode ser menor que a data do dia", true, true, false},
        {"03 no vencimento", data(3, "15/04/2024", venc), "", false, false, false},
        {"09 antes do vencimento", data(9, "14/04/2024", venc),
         "Data do Juro deve ser maior ou igual a data de vencimento (15/04/2024)", true, true, true},
        {"09 inválida", data(9, "00/04/2024", venc), "Data do juro inválida", true, true, true},
        {"09 vazia", data(9, "", venc), "", false, false, false},
        // An interest or fine date is never compared with today.
        {"09 passada, depois do vencimento", data(9, "10/03/2024", QStringLiteral("01/03/2024")), "", false, false, false},
        {"14 antes do vencimento", data(14, "14/04/2024", venc),
         "Data da multa deve ser maior ou igual a data de vencimento (15/04/2024)", true, true, true},
        {"14 sem vencimento", data(14, "01/01/2024", QString()), "", false, false, false},
        // Percentages: the bounds on the rewritten value for 12 and 13.
        {"03 vazio", perc(3, ""), "Informe o percentual de desconto", true, true, false},
        {"03 letra", perc(3, ","), "O percentual do desconto deve ser numérico", true, true, false},
        {"03 acima de 99", perc(3, "99,01"), "O percentual do desconto deve ser de até 99%", true, true, false, "99,01"},
        {"07 vazio", perc(7, " "), "Informe o percentual do desconto", true, true, false},
        {"07 em 99", perc(7, "99"), "", false, false, false, "99,00"},
        {"18 vazio", perc(18, ""), "Informe a taxa de desconto", true, true, false},
        {"18 letra", perc(18, ","), "A taxa de desconto deve ser numérica", true, true, false},
        {"18 acima de 99", perc(18, "99,01"), "A taxa de desconto deve ser de até 99%", true, true, false, "99,01"},
        {"10 vazio", perc(10, ""), "Informe o percentual de juros", true, true, false},
        {"10 letra", perc(10, ",,"), "O percentual do juro deve ser numérico", true, true, false},
        {"10 acima de 17", perc(10, "17,01"), "O percentual do juro deve ser de até 17%", true, true, true},
        {"10 zero", perc(10, "0"), "Percentual de Juros deve ser maior do que zero.", true, true, false, "0,00"},
        {"10 em 5", perc(10, "5"), "", false, false, false, "5,00"},
        {"12 letra", perc(12, ","), "O percentual da multa deve ser numérico", true, true, true},
        {"12 acima de 20", perc(12, "20,1"), "O percentual da multa deve ser de até 20%", true, true, true, "20,1"},
        {"12 zero", perc(12, "0"), "O percentual da multa deve ser maior do que zero", true, true, true, "0,0"},
        // One decimal kept: a second would be stored rounded.
        {"13 em 20,04", perc(13, "20,04"), "O percentual da multa deve ter no máximo 1 casa decimal", true, true, true},
        {"13 em 20,0", perc(13, "20,0"), "", false, false, false, "20,0"},
        {"13 zero", perc(13, "0,0"), "O percentual da multa deve ser maior do que zero", true, true, true, "0,0"},
        {"13 vazio", perc(13, ""), "", false, false, false},
        // A blank around the number: read, judged and shown as the number.
        {"12 com branco", perc(12, " 2,5 "), "", false, false, false, "2,5"},
        {"13 com branco acima de 20", perc(13, " 20,1"), "O percentual da multa deve ser de até 20%", true, true, true, "20,1"},
        {"18 com branco", perc(18, " 5"), "", false, false, false, "5,00"},
        // The longest number the readers take, judged by its value.
        {"12 de 30 dígitos", perc(12, "999999999999999999999999999999"), "O percentual da multa deve ser de até 20%", true, true,
         true},
        {"18 de 30 dígitos", perc(18, "999999999999999999999999999999"), "A taxa de desconto deve ser de até 99%", true, true,
         false},
        // Terms.
        {"11 vazio", prazo(11, ""), "Informe o prazo do juro", true, true, false},
        {"11 letra", prazo(11, ","), "O prazo do juro deve ser numérico", true, true, false},
        {"12 vazio", prazo(12, ""), "", false, false, false},
        {"13 letra", prazo(13, ","), "O prazo da multa deve ser numérico", true, true, false},
        {"15 letra", prazo(15, ","), "O prazo da baixa deve ser numérico", true, true, true},
        {"15 em 60,5", prazo(15, "60,5"), "O prazo da baixa deve ser um número inteiro de dias", true, true, true},
        {"15 vazio", prazo(15, ""), "", false, false, false},
        {"16 letra", prazo(16, ","), "O prazo de protesto deve ser numérico", true, true, true},
        // Days are whole: a comma would be stored as no days at all.
        {"16 em 2,9", prazo(16, "2,9"), "O prazo de protesto deve ser um número inteiro de dias", true, true, true},
        {"16 em 5,", prazo(16, "5,"), "O prazo de protesto deve ser um número inteiro de dias", true, true, true},
        {"11 em ,5", prazo(11, ",5"), "O prazo do juro deve ser um número inteiro de dias", true, true, true},
    });
}

// Checks the title's own fields: due date against emission and today, the amount against the
// bloqueto and its rule, seu número, and the CPF.
TEST_F(RecusasDosCamposAlteracao, DadosDoTitulo)
{
    // Fixing today makes the 59-day limit reproducible. Counting 16/01/2024 to 15/03/2024 in a
    // leap year gives 15 + 29 + 15 = 59 days, so that date passes, while 15/01/2024 is 60 days and
    // brings the warning.
    const Data hoje(15, 3, 2024);
    // Both dates are sent as digits and as masked text, and an empty emission becomes the empty
    // mask, which skips the comparison.
    const auto venc = [&](const char *texto, const char *emissao) {
        const QString t = QString::fromLatin1(texto);
        const QString e = QString::fromLatin1(emissao);
        return checarVencimentoAlteracao(QString(t).remove(u'/'), t, QString(e).remove(u'/'),
                                         e.isEmpty() ? QStringLiteral("__/__/____") : e, hoje);
    };
    // Defaults to a title with a bloqueto under rule N01, which refuses a zero amount; the S01
    // rows pass a rule that takes a zero amount.
    const auto valor = [](const char *texto, bool bloqueto = true, const char *regra = "N01") {
        return checarValorTituloAlteracao(QString::fromUtf8(texto), bloqueto, QString::fromLatin1(regra));
    };
    // The amount rows show that the comma is required, only two decimals are allowed, at most 11
    // integer digits pass, and a minus sign is kept in the rewrite and then refused. The only
    // exception is "-0", which is rewritten as 0,00.
    conferir({
        {"vencimento inválido", venc("31/02/2024", "01/01/2024"), "Data de vencimento inválida", true, true, true},
        {"vencimento antes da emissão", venc("31/12/2023", "01/01/2024"),
         "Data de vencimento deve ser igual ou maior data de emissão", true, true, true},
        // Told, not refused.
        {"vencido há 60 dias", venc("15/01/2024", "01/01/2024"), "A data de vencimento não pode ser mais de 59 dias vencida.",
         false, true, false},
        {"vencido há 59 dias", venc("16/01/2024", "01/01/2024"), "", false, false, false},
        {"sem emissão, não comparado", venc("20/02/2024", ""), "", false, false, false},
        {"valor sem vírgula", valor("a"), "Informe a vírgula separando a parte inteira da parte decimal.", true, true, false},
        {"valor com três decimais", valor("1,2,3"), "A parte decimal deve ter somente 2 dígitos.", true, true, false},
        {"valor não numérico", valor("1,,5"), "O valor do título deve ser numérico", true, true, true},
        {"valor zero sem bloqueto", valor("0", false), "Para título de valor 0,00 o tipo de bloqueto deve ser informado", true,
         true, false, ""},
        {"valor zero, bloqueto sem S01", valor("0"), "O valor do título deve ser maior do que zero para este bloqueto", true,
         true, true, "0,00"},
        {"valor zero, bloqueto S01", valor("0", true, "S01"), "", false, false, false, "0,00"},
        // A pasted minus sign stays through the rewriting and is refused;
        // the bloqueto that takes a zero value takes no negative one.
        {"valor negativo", valor("-5"), "O valor do título deve ser maior do que zero", true, true, true, "-5,00"},
        {"valor negativo, bloqueto S01", valor(" -1.234,5", true, "S01"), "O valor do título deve ser maior do que zero", true,
         true, true, "-1234,50"},
        {"valor zero com sinal", valor("-0", true, "S01"), "", false, false, false, "0,00"},
        {"sinal sem número", valor("-"), "Informe a vírgula separando a parte inteira da parte decimal.", true, true, false},
        {"sinal depois do número", valor("5-,00"), "O valor do título deve ser numérico", true, true, true},
        {"valor com 12 inteiros", valor("123456789012,3"), "O valor do título deve ter 2 casas depois da vírgula", true, true,
         true, "123456789012,30"},
        {"valor com 11 inteiros", valor("12345678901,23"), "", false, false, false, "12345678901,23"},
        {"valor com branco", valor(" 5"), "", false, false, false, "5,00"},
        // A third decimal would be stored rounded: refused as typed.
        {"valor com 3 decimais", valor("12345678901,234"), "O valor do título deve ter somente 2 casas decimais", true, true,
         false},
        {"seu número só zeros", checarSeuNumeroAlteracao(QStringLiteral(" 000 ")), "Seu número não pode ser somente zeros", true,
         true, true},
        {"seu número de barras", checarSeuNumeroAlteracao(QStringLiteral("//////////")),
         "Seu número não pode ser somente barras '/'", true, true, true},
        {"CPF de 10", checarInscricaoPagador(TipoPagador::Cpf, QStringLiteral("5299822472")), "CPF deve ter 11 dígitos", true,
         true, true},
    });
    // A warning leaves the field's mark as it was; an accepted date clears it.
    EXPECT_EQ(venc("15/01/2024", "01/01/2024").marca, ResultadoCampo::Marca::Manter);
    // An accepted due date clears the mark, while the 60-day warning above leaves it as it was.
    EXPECT_EQ(venc("16/01/2024", "01/01/2024").marca, ResultadoCampo::Marca::Limpar);
}

} // namespace
} // namespace fx::teste::edicao
