// The leave checks of the fields, without a window: title data, instruction
// dates, and instruction values, percentages and terms. Each row: the text
// typed, what the field then shows, the message, whether the leave is
// refused and whether the focus is put back. Today is 15/03/2024.

#include "tests/titles/entry/critica_apoio.h"

#include "titles/base/campostitulo.h"
#include "titles/base/numerostitulo.h"

namespace fx::teste::titulos {
namespace {

using titles::ResultadoCampo;
using Marca = ResultadoCampo::Marca;

// One row of a field table: the closure that runs one leave check, the answer it must give
// (message, refusal, focus back, mark, hint) and, only when set, the text the field must show
// afterwards.
struct CasoCampo {
    const char *nome;
    std::function<ResultadoCampo()> checar;
    QString mensagem;
    bool recusa = false;
    bool foco = false;
    std::optional<QString> texto = std::nullopt; // what the field shows after (nothing: unchanged)
    // Defaults to Manter, so every row that leaves marca out also asserts that the check leaves
    // the field's mark alone; dica is compared the same way, an empty hint included.
    Marca marca = Marca::Manter;
    QString dica = QString();
};

// Runs each row's check once and compares every part of the ResultadoCampo with the row, except
// the shown text, which is compared only when the row gives one.
void conferir(const QList<CasoCampo> &casos)
{
    for (const CasoCampo &c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoCampo r = c.checar();
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.recusa, c.recusa);
        EXPECT_EQ(r.foco, c.foco);
        // A row with texto = nullopt compares no text at all, so it accepts whatever the check
        // leaves in the field, changed or not.
        if (c.texto) {
            // A result with no new text compares as the literal "<inalterado>", so a row that must
            // prove the text is left as typed has to give exactly that literal.
            EXPECT_EQ(r.texto.value_or(QStringLiteral("<inalterado>")), *c.texto);
        }
        EXPECT_EQ(r.marca, c.marca);
        EXPECT_EQ(r.dica, c.dica);
    }
}

// The same day as the fixture's Ambiente. It is passed to each check explicitly, so day-count
// results such as "59 days overdue" depend only on this date and not on the clock.
const Data Hoje(15, 3, 2024);

// Turns one typed date into the two forms a masked field gives: the digits with slashes and
// underscores removed, as the clip would hold them, and the text as shown. For example,
// "15/03/2024" gives "15032024" and "15/03/2024". Unlike the fixture's data helper, an empty date
// passes "" as the text, not the blank mask.
std::function<ResultadoCampo()> emissao(const char *d)
{
    const QString t = QString::fromLatin1(d);
    // The text is copied into the closure, so the check runs later inside conferir on its own
    // copy, once per call.
    return [t] { return titles::checarDataEmissao(QString(t).remove(u'/').remove(u'_'), t, Hoje); };
}

// The issue date defaults to Hoje, so only rows that give another issue date test the overdue-days
// rule. The issue date has only its slashes removed, not underscores.
std::function<ResultadoCampo()> vencimento(const char *d, const char *emissao = "15/03/2024")
{
    const QString t = QString::fromLatin1(d);
    const QString e = QString::fromLatin1(emissao);
    return [t, e] { return titles::checarVencimento(QString(t).remove(u'/').remove(u'_'), t, QString(e).remove(u'/'), e, Hoje); };
}

// Each leave check of the title data is called directly with strings, so no window or database row
// is involved.
TEST_F(CriticaTeste, CamposDoTitulo)
{
    // These closures keep the literal's pointer and build the QString only when conferir calls
    // them.
    const auto seu = [](const char *s) { return [s] { return titles::checarSeuNumero(QString::fromLatin1(s)); }; };
    const auto parcelas = [](const char *s) { return [s] { return titles::checarQtdParcelas(QString::fromLatin1(s)); }; };
    const auto prazo = [](bool opcao, const char *s) {
        return [opcao, s] { return titles::checarPrazoParcelas(opcao, QString::fromLatin1(s)); };
    };
    // On these leaves an empty field is never refused: it comes back marked, with a hint. Only
    // wrong content is refused, and then the focus goes back. The 59/60 split counts back from
    // Hoje: 16/01/2024 is 15 days before February, plus February's 29 days, plus 15 days of March,
    // which is 59 days. 15/01 is 60 and is refused. With no issue date the due date is compared
    // with nothing, so even 01/01/2000 passes with the mark kept.
    conferir({
        {"emissão vazia", emissao(""), QString(), false, false, std::nullopt, Marca::Marcar,
         QStringLiteral("Informe a data de emissão")},
        {"emissão inválida", emissao("31/02/2024"), QStringLiteral("Data de emissão inválida"), true, true},
        {"emissão amanhã", emissao("16/03/2024"), QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"), true,
         true},
        {"emissão hoje", emissao("15/03/2024"), QString(), false, false, std::nullopt, Marca::Limpar},
        {"vencimento vazio", vencimento(""), QString(), false, false, std::nullopt, Marca::Marcar,
         QStringLiteral("Informe a data de vencimento")},
        {"vencimento antes da emissão", vencimento("14/03/2024"),
         QStringLiteral("Data de vencimento deve ser igual ou maior do que a data de emissão"), true, true},
        {"vencido há 59 dias", vencimento("16/01/2024", "01/01/2024"), QString(), false, false, std::nullopt, Marca::Limpar},
        {"vencido há 60 dias", vencimento("15/01/2024", "01/01/2024"),
         QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), true, true},
        {"sem emissão, nada comparado", vencimento("01/01/2000", ""), QString(), false, false, std::nullopt, Marca::Manter},
        {"seu número vazio", seu(" "), QString(), false, false, std::nullopt, Marca::Marcar,
         QStringLiteral("Informe o seu número")},
        {"seu número de zeros", seu("0000000000"), QStringLiteral("Seu número não pode ser somente zeros"), true, true},
        {"seu número de barras", seu("//////////"), QStringLiteral("Seu número não pode ser somente barras '/'"), true, true},
        {"seu número com hífen e barra", seu("AB-1/2"), QString(), false, false, std::nullopt, Marca::Limpar},
        {"parcelas zero", parcelas("0"), QStringLiteral("Quantidade de parcelas deve ser maior que zero"), true, true},
        {"parcelas 12", parcelas("12"), QString(), false, false, std::nullopt, Marca::Limpar},
        {"parcelas não numérica", parcelas(",,"), QStringLiteral("Quantidade de parcelas deve ser numérica"), true, true,
         std::nullopt, Marca::Marcar, QStringLiteral("Quantidade de parcelas deve ser numérica")},
        {"prazo zero com a opção", prazo(true, "0"), QStringLiteral("O prazo deve ser maior que zero"), true, true},
        {"prazo zero sem a opção", prazo(false, "0"), QString(), false, false, std::nullopt, Marca::Limpar},
        {"prazo não numérico", prazo(true, ",,"), QString(), false, false, std::nullopt, Marca::Marcar,
         QStringLiteral("Prazo inválido")},
    });
}

// The value leave formats an accepted value with thousands dots and two decimals, and checks the
// zero value against the bloqueto and the document.
TEST_F(CriticaTeste, ValorDoTitulo)
{
    // The bloqueto flag defaults to true and the document to "", so a row must override these to
    // reach the zero-value rules.
    const auto valor = [](const char *v, bool bloqueto = true, const char *doc = "") {
        return [=] { return titles::checarValorTitulo(QString::fromLatin1(v), bloqueto, QString::fromLatin1(doc)); };
    };
    // 11 integer digits is the largest accepted. 12 digits is refused, yet the text is still
    // formatted. A zero value with no bloqueto empties the field without sending the focus back. A
    // common bloqueto refuses zero, while document S01 accepts it as "0,00". The "duas vírgulas"
    // row is refused without focus and keeps the text as typed.
    conferir({
        {"vazio", valor(""), QString(), false, false, std::nullopt, Marca::Marcar, QStringLiteral("Informe o valor do título")},
        {"formatado", valor("1234,5"), QString(), false, false, QStringLiteral("1.234,50"), Marca::Limpar},
        {"o maior", valor("99999999999,99"), QString(), false, false, QStringLiteral("99.999.999.999,99"), Marca::Limpar},
        {"12 dígitos inteiros", valor("999999999999,99"), QStringLiteral("O valor do título deve ter 2 casas depois da vírgula"),
         true, true, QStringLiteral("999.999.999.999,99")},
        {"duas vírgulas e mais de 2 depois", valor("1,234,5"), QStringLiteral("A parte decimal deve ter somente 2 dígitos."),
         true, false, QStringLiteral("1,234,5")},
        {"dígito, duas vírgulas, dígito", valor("1,,5"), QStringLiteral("O valor do título deve ser numérico"), true, true,
         QStringLiteral("1,,5")},
        {"zero sem bloqueto", valor("0", false),
         QStringLiteral("Para título de valor 0,00 o tipo de bloqueto deve ser informado"), true, false, QString()},
        {"zero com bloqueto comum", valor("0", true, ""),
         QStringLiteral("O valor do título deve ser maior do que zero para este bloqueto"), true, true, QStringLiteral("0,00")},
        {"zero com bloqueto S01", valor("0", true, "S01"), QString(), false, false, QStringLiteral("0,00"), Marca::Limpar},
    });
    // While typing, 13 digits with no comma are split as 11 integers plus 2 decimals:
    // "1234567890123" becomes "12345678901,23". With 12 digits nothing is returned, so the typed
    // text is left as it is.
    EXPECT_EQ(titles::valorTituloAoDigitar(QStringLiteral("1234567890123")), QStringLiteral("12345678901,23"));
    EXPECT_FALSE(titles::valorTituloAoDigitar(QStringLiteral("123456789012")).has_value());
    // True for 11 integer digits and two decimals, false when there are only 10 integer digits
    // before the comma.
    EXPECT_TRUE(titles::valorTituloCompleto(QStringLiteral("12345678901,23")));
    EXPECT_FALSE(titles::valorTituloCompleto(QStringLiteral("1234567890,23")));
}

// nn is the instruction number, which picks the wording and the rules. The due date defaults to
// 10/05/2030, well after Hoje, so rows reach the due-date rule only when they ask for it. It is
// passed as shown text with its slashes.
std::function<ResultadoCampo()> dataInstr(int nn, const char *d, const char *venc = "10/05/2030")
{
    const QString t = QString::fromLatin1(d);
    const QString v = QString::fromLatin1(venc);
    return [=] { return titles::checarDataInstrucao(nn, QString(t).remove(u'/').remove(u'_'), t, v, Hoje); };
}

// Discounts (02, 03) must fall between today and the due date. Interest (09) and fine (14) must
// fall on or after the due date and are not held to today.
TEST_F(CriticaTeste, DatasDasInstrucoes)
{
    const QString antes = QStringLiteral("A data de desconto não pode ser menor que a data do dia");
    // Only 03 requires a date. When a 02 date is both before today and after the due date, the
    // due-date message wins. Only 02's message names the due date, with a trailing blank. With no
    // due date, 02 keeps just the today rule, 03 is always refused with the due-date wording, and
    // 09 accepts anything. A 14 date before today but after the due date passes.
    conferir({
        {"02 vazia", dataInstr(2, ""), QString()},
        {"03 vazia", dataInstr(3, ""), QStringLiteral("Informe a data do desconto"), true, true},
        {"09 vazia", dataInstr(9, ""), QString()},
        {"02 parcial", dataInstr(2, "10/05/____"), QStringLiteral("Data do desconto inválida"), true, true},
        {"09 inválida", dataInstr(9, "32/01/2030"), QStringLiteral("Data do juro inválida"), true, true},
        {"14 inválida", dataInstr(14, "32/01/2030"), QStringLiteral("Data da multa inválida"), true, true},
        {"02 no vencimento", dataInstr(2, "10/05/2030"), QString()},
        {"02 depois do vencimento", dataInstr(2, "11/05/2030"),
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento (10/05/2030) "), true, true},
        {"03 depois do vencimento", dataInstr(3, "11/05/2030"),
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"), true, true},
        {"02 hoje", dataInstr(2, "15/03/2024"), QString()},
        {"02 ontem", dataInstr(2, "14/03/2024"), antes, true, true},
        {"02 ontem e depois do vencimento", dataInstr(2, "14/03/2024", "01/03/2024"),
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento (01/03/2024) "), true, true},
        {"02 sem vencimento: só a regra do dia", dataInstr(2, "14/03/2024", ""), antes, true, true},
        {"03 sem vencimento: sempre recusada", dataInstr(3, "20/03/2024", ""),
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"), true, true},
        {"09 no vencimento", dataInstr(9, "10/05/2030"), QString()},
        {"09 um dia antes", dataInstr(9, "09/05/2030"),
         QStringLiteral("Data do Juro deve ser maior ou igual a data de vencimento (10/05/2030)"), true, true},
        {"14 um dia antes", dataInstr(14, "09/05/2030"),
         QStringLiteral("Data da multa deve ser maior ou igual a data de vencimento (10/05/2030)"), true, true},
        {"09 sem vencimento", dataInstr(9, "01/01/2024", ""), QString()},
        {"14 antes de hoje mas depois do vencimento", dataInstr(14, "02/03/2024", "01/03/2024"), QString()},
    });
    // The selection after a refusal: not for 03.
    EXPECT_TRUE(dataInstr(2, "14/03/2024")().seleciona);
    // After a refusal, 02 asks for the field text to be selected and 03 does not, even though both
    // refuse the same date.
    EXPECT_FALSE(dataInstr(3, "14/03/2024")().seleciona);
}

// The title value defaults to "1.000,00", the base of every ceiling in the table. An empty title
// value turns the ceilings off.
std::function<ResultadoCampo()> valorInstr(int nn, const char *v, const char *titulo = "1.000,00")
{
    const QString t = QString::fromLatin1(v);
    const QString vt = QString::fromLatin1(titulo);
    return [=] { return titles::checarValorInstrucao(nn, t, vt); };
}

// Ceilings are cut, not rounded: juro 08 on 1.000,00 is 1000 × 17 / 3000 = 5,666…, shown as 5,66,
// and 09 on 100,00 gives 0,566…, shown as 0,56. The discount ceiling is 99% (990,00 of 1.000,00)
// and the fine 20% (200,00).
TEST_F(CriticaTeste, ValoresDasInstrucoes)
{
    const QString desconto = QStringLiteral("Valor do desconto não pode ser maior do que R$ ");
    // Empty is accepted for 02 and refused for 04. 04 formats with thousands dots while 03 does
    // not. A zero-value title caps the discount at 0,00, so 0,01 is refused. Twelve integer digits
    // hit the 13-digit limit message. Multa 14 at zero is refused but still shown as "0,00", and
    // with no title value it is accepted.
    conferir({
        {"02 vazio aceito", valorInstr(2, " "), QString()},
        {"04 vazio recusado", valorInstr(4, ""), QStringLiteral("Informe o valor do desconto"), true, true},
        {"02 não numérico", valorInstr(2, "1,2,3"), QStringLiteral("O valor do desconto deve ser numérico"), true, true},
        {"03 não numérico", valorInstr(3, "a"), QStringLiteral("O Valor do desconto deve ser numérico"), true, true},
        {"02 zero", valorInstr(2, "0"), QStringLiteral("O valor do desconto deve ser maior do que zero"), true, true},
        // A third decimal would be stored rounded: refused, not rounded.
        {"02 0,001 recusado", valorInstr(2, "0,001"), QStringLiteral("O valor do desconto deve ter no máximo 2 casas decimais"),
         true, true},
        {"08 zero", valorInstr(8, "0"), QStringLiteral("O valor do juro deve ser maior do que zero."), true, true},
        {"02 990,00", valorInstr(2, "990"), QString(), false, false, QStringLiteral("990,00")},
        {"02 990,01", valorInstr(2, "990,01"), desconto + QStringLiteral("990,00"), true, true, QStringLiteral("990,01")},
        {"04 com milhar", valorInstr(4, "1234,5", "10.000,00"), QString(), false, false, QStringLiteral("1.234,50")},
        {"03 padrão sem milhar", valorInstr(3, "1234,5", "10.000,00"), QString(), false, false, QStringLiteral("1234,50")},
        {"08 5,66", valorInstr(8, "5,66"), QString(), false, false, QStringLiteral("5,66")},
        {"08 5,67", valorInstr(8, "5,67"), QStringLiteral("Valor do Juro não pode ser maior do que R$ 5,66"), true, true},
        {"09 0,57 de 100,00", valorInstr(9, "0,57", "100,00"), QStringLiteral("Valor do Juro não pode ser maior do que R$ 0,56"),
         true, true},
        {"09 0,56 de 100,00", valorInstr(9, "0,56", "100,00"), QString()},
        {"14 200,00", valorInstr(14, "200"), QString(), false, false, QStringLiteral("200,00")},
        {"14 200,01", valorInstr(14, "200,01"), QStringLiteral("Valor da Multa não pode ser maior do que R$ 200,00"), true, true},
        {"14 zero", valorInstr(14, "0"), QStringLiteral("Valor da Multa deve ser maior do que zero "), true, true,
         QStringLiteral("0,00")},
        {"14 zero sem valor do título", valorInstr(14, "0", ""), QString(), false, false, QStringLiteral("0,00")},
        {"14 não numérico", valorInstr(14, "x"), QStringLiteral("Valor da Multa deve ser numérico "), true, true},
        {"sem valor do título nada é limitado", valorInstr(8, "999999", ""), QString(), false, false,
         QStringLiteral("999.999,00")},
        {"título zero", valorInstr(5, "0,01", "0,00"), desconto + QStringLiteral("0,00"), true, true},
        {"12 dígitos inteiros", valorInstr(5, "999999999999", "99999999999999"),
         QStringLiteral("O valor do desconto deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)"), true, true},
    });

    // The abatimento check takes the raw value and the title value and formats without thousands
    // dots.
    const auto abat = [](const char *v, const char *titulo = "1.000,00") {
        return [=] { return titles::checarAbatimento(QString::fromLatin1(v), QString::fromLatin1(titulo)); };
    };
    // The abatimento must be strictly below the title: an equal value, and any value on a
    // zero-value title, is refused without sending the focus back, while one cent below passes.
    conferir({
        {"abatimento vazio", abat(""), QString()},
        {"abatimento zero", abat("0"), QStringLiteral("O valor do abatimento deve ser maior do que zero"), true, true},
        {"abatimento igual ao título", abat("1000"),
         QStringLiteral("O valor do abatimento deve ser menor do que o valor do Título"), true, false, QStringLiteral("1000,00")},
        {"abatimento um centavo abaixo", abat("999,99"), QString(), false, false, QStringLiteral("999,99")},
        {"abatimento sem milhar", abat("1234,5", "10.000,00"), QString(), false, false, QStringLiteral("1234,50")},
        {"abatimento com título zero", abat("0,01", "0,00"),
         QStringLiteral("O valor do abatimento deve ser menor do que o valor do Título"), true, false},
    });
}

// The percentage and term leaves of the instructions, where the instruction number sets the limit,
// the decimals allowed and whether an empty field is refused, only warned about or accepted.
TEST_F(CriticaTeste, PercentuaisEPrazosDasInstrucoes)
{
    // remessa is optional: nullopt means no carteira is known, which changes how the fine's
    // decimals are read.
    const auto perc = [](int nn, const char *v, std::optional<QString> remessa = std::nullopt) {
        return [=] { return titles::checarPercentualInstrucao(nn, QString::fromLatin1(v), remessa); };
    };
    const QString multa20 = QStringLiteral("O percentual da multa deve ser de até 20%");
    // Discount 03 allows 2 decimals, so "99,000" passes as "99,00" and "99,004" is refused.
    // Interest 10 caps at 17%, and at zero it is formatted and refused without focus. Fine 12
    // keeps one decimal ("20" → "20,0") and caps at 20%. With carteira "R" the fine is shown with
    // three decimals ("2,4" → "2,400", and "2,400" is kept). Carteira "A" keeps one decimal, and
    // with no carteira "2,36" is refused.
    conferir({
        {"03 vazio", perc(3, ""), QStringLiteral("Informe o percentual de desconto"), true, true},
        {"07 vazio", perc(7, ""), QStringLiteral("Informe o percentual do desconto"), true, true},
        {"03 99,004", perc(3, "99,004"), QStringLiteral("O percentual do desconto deve ter no máximo 2 casas decimais"), true,
         true},
        {"03 99,000", perc(3, "99,000"), QString(), false, false, QStringLiteral("99,00")},
        {"03 99,01", perc(3, "99,01"), QStringLiteral("O percentual do desconto deve ser de até 99%"), true, true,
         QStringLiteral("99,01")},
        {"18 vazio: avisa e deixa sair", perc(18, ""), QStringLiteral("Informe a taxa de desconto"), false, true},
        {"18 não numérico", perc(18, "1,,"), QStringLiteral("A taxa de desconto deve ser numérica"), true, true,
         QStringLiteral("1,,")},
        {"18 99,01", perc(18, "99,01"), QStringLiteral("A taxa de desconto deve ser de até 99%"), true, true},
        {"10 vazio", perc(10, ""), QStringLiteral("Informe o percentual de juros"), true, true},
        {"10 zero: formatado mesmo assim", perc(10, "0"), QStringLiteral("Percentual de Juros deve ser maior do que zero."), true,
         false, QStringLiteral("0,00")},
        {"10 17,5 fica como digitado", perc(10, "17,5"), QStringLiteral("O percentual do juro deve ser de até 17%"), true, true},
        {"10 17", perc(10, "17"), QString(), false, false, QStringLiteral("17,00")},
        {"12 vazio aceito", perc(12, ""), QString()},
        {"12 20", perc(12, "20"), QString(), false, false, QStringLiteral("20,0")},
        {"12 20,1", perc(12, "20,1"), multa20, true, true, QStringLiteral("20,1")},
        {"12 zero", perc(12, "0"), QStringLiteral("O percentual da multa deve ser maior do que zero"), true, true},
        {"12 0,04 recusado", perc(12, "0,04"), QStringLiteral("O percentual da multa deve ter no máximo 1 casa decimal"), true,
         true},
        {"13 0,0 recusado", perc(13, "0,0"), QStringLiteral("O percentual da multa deve ser maior do que zero"), true, true,
         QStringLiteral("0,0")},
        {"12 2,4 carteira R", perc(12, "2,4", QStringLiteral("R")), QString(), false, false, QStringLiteral("2,400")},
        {"12 2,400 de volta", perc(12, "2,400", QStringLiteral("R")), QString(), false, false, QStringLiteral("2,400")},
        {"12 2,4 outra carteira", perc(12, "2,4", QStringLiteral("A")), QString(), false, false, QStringLiteral("2,4")},
        {"12 2,36 sem carteira", perc(12, "2,36"), QStringLiteral("O percentual da multa deve ter no máximo 1 casa decimal"),
         true, true},
    });

    // The term check takes the instruction number and the typed text only.
    const auto prazo = [](int nn, const char *v) {
        return [=] { return titles::checarPrazoInstrucao(nn, QString::fromLatin1(v)); };
    };
    const QString protesto = QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99");
    // For juro 11 an empty or non-numeric term only warns and lets the user leave. Baixa 15 allows
    // up to 60 days. Protesto 16 allows 3 to 99 and, when out of range, refuses without sending
    // the focus back, while its non-numeric case does send it back.
    conferir({
        {"11 vazio: avisa e deixa sair", prazo(11, ""), QStringLiteral("Informe o prazo do juro"), false, true},
        {"11 não numérico: avisa e deixa sair", prazo(11, ",,"), QStringLiteral("O prazo do juro deve ser numérico"), false,
         true},
        {"12 não numérico", prazo(12, ",,"), QStringLiteral("O prazo da multa deve ser numérico"), true, true},
        {"15 60", prazo(15, "60"), QString()},
        {"15 61", prazo(15, "61"), QStringLiteral("O prazo para baixa deve ser até 60 dias"), true, true},
        {"16 2", prazo(16, "2"), protesto, true, false},
        {"16 3", prazo(16, "3"), QString()},
        {"16 99", prazo(16, "99"), QString()},
        {"16 100", prazo(16, "100"), protesto, true, false},
        {"16 não numérico", prazo(16, "1,,"), QStringLiteral("O prazo de protesto deve ser numérico"), true, true},
    });
}

// The number reading under all the checks: comma for decimals, dots for thousands, no sign,
// exponent or blanks.
TEST_F(CriticaTeste, NumerosEmNotacaoBrasileira)
{
    using titles::lerNumero;
    using titles::numerico;
    // Thousands dots are not checked for grouping ("1.2.3,4" is accepted), and a leading comma
    // with no integer digit is accepted.
    for (const char *sim : {"1", "1,5", "1.234,56", ",5", "0", "1.2.3,4"})
        EXPECT_TRUE(numerico(QString::fromLatin1(sim))) << sim;
    // Rejected are empty text, blanks at either end, any sign, exponents in either case, a second
    // comma, a dot after the comma, a lone separator, and the hex prefix and type suffix forms.
    for (const char *nao : {"", " ", "-1", "+1", "1E3", "1e3", " 1", "1 ", "1,2,3", "1,2.3", ",", ".", "&H10", "1d"})
        EXPECT_FALSE(numerico(QString::fromLatin1(nao))) << nao;
    // textoLimite(base, n, d) shows base × n / d cut to cents, with thousands dots: 10.000,00 × 99
    // / 100 = 9.900,00; 100,01 × 99 / 100 = 99,0099, shown as 99,00; 17000 × 1 / 3 = 5666,666…,
    // shown as 5.666,66 and not 5.666,67.
    EXPECT_EQ(titles::textoLimite(*lerNumero(u"1000,00"), 17, 3000), QStringLiteral("5,66"));
    EXPECT_EQ(titles::textoLimite(*lerNumero(u"10.000,00"), 99, 100), QStringLiteral("9.900,00"));
    EXPECT_EQ(titles::textoLimite(*lerNumero(u"100,01"), 99, 100), QStringLiteral("99,00"));
    EXPECT_EQ(titles::textoLimite(*lerNumero(u"17000,00"), 1, 3), QStringLiteral("5.666,66"));
    // The ceiling is compared exactly, not after cutting: 3,00 × 99 / 100 = 2,97, so 2,97 is not
    // above it but 2,971 is.
    EXPECT_FALSE(titles::acimaDoLimite(*lerNumero(u"2,97"), *lerNumero(u"3,00"), 99, 100));
    EXPECT_TRUE(titles::acimaDoLimite(*lerNumero(u"2,971"), *lerNumero(u"3,00"), 99, 100));
    // valorInicial skips inner blanks and leading zeros and stops at the comma for the integer
    // part: " 9 9,9" gives 99, "00012345" gives 12345 and "" gives 0.
    EXPECT_EQ(titles::valorInicial(u" 9 9,9").parteInteira(), 99);
    EXPECT_EQ(titles::valorInicial(u"00012345").parteInteira(), 12345);
    EXPECT_EQ(titles::valorInicial(u"").parteInteira(), 0);
    // Halves go to the even whole number: 2,5 gives 2 and 3,5 gives 4.
    EXPECT_EQ(lerNumero(u"2,5")->inteiro16ParAoMeio(), 2);
    EXPECT_EQ(lerNumero(u"3,5")->inteiro16ParAoMeio(), 4);
}

} // namespace
} // namespace fx::teste::titulos
