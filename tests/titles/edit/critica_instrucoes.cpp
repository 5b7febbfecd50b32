// The edit screen's complete check, its last stage: the parameters of each
// ticked instruction against their bounds, the title value (3.000,00: the
// discount limit 2.970,00, the interest limit 17,00, the fine limit 600,00)
// and the due date (15/04/2024). Each case ticks one instruction of the
// valid title and fills its fields.

#include "tests/titles/edit/critica_apoio.h"

namespace fx::teste::edicao {
namespace {

using plataforma::Icone;
using titles::FotoTela;

using T = CriticaEdicaoTeste;

// Instruction nn ticked with its fields (name, text; a masked date by its
// shown text).
std::function<void(FotoTela &)> com(int nn, const QList<std::pair<const char *, QString>> &campos)
{
    // Captures nn and campos by value, so the returned function stays usable after the caller's
    // list is gone. It ticks instruction nn first, then fills each field in the order given.
    return [nn, campos](FotoTela &t) {
        T::instrucao(t, nn);
        for (const auto &[nome, valor] : campos) {
            const QString n = QString::fromLatin1(nome);
            // A name starting with "msk" in any case is a masked date and goes through data; every
            // other field through texto. The comparison ignores case because names like
            // MSKDATA_INSTR_03 and mskdata_instr14 differ in case.
            if (n.startsWith(QLatin1String("msk"), Qt::CaseInsensitive))
                T::data(t, n, valor);
            else
                T::texto(t, n, valor);
        }
    };
}

// Each case ticks one instruction of the valid title, or two in the ordering case. The
// expectations show the fields of an instruction are checked in a fixed order that is not always
// the order in the list (03's date validity is reported only once its date is filled).
TEST_F(CriticaEdicaoTeste, Instrucoes)
{
    // These limits come from the 3.000,00 value. The discount 2.970,00 is 99 %, the fine 600,00 is
    // 20 %, and the interest 17,00 is 3.000,00 × 17 / 3000.
    const QString desconto = QStringLiteral("Valor do desconto não pode ser maior do que R$ 2.970,00");
    const QString juro = QStringLiteral("Valor do Juro não pode ser maior do que R$ 17,00");
    const QString multa = QStringLiteral("Valor da Multa não pode ser maior do que R$ 600,00");
    const QString informeData = QStringLiteral("Informe a data do desconto");
    const QString dataInvalida = QStringLiteral("Data do desconto inválida");
    const QString dataDepois = QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento");
    const QString informeValor = QStringLiteral("Informe o valor do desconto");
    // The two messages differ only in the capital V. Instructions 03 to 06 expect the capital form
    // and 02 and 07 the lowercase, so the exact text matters.
    const QString numericoMaiusculo = QStringLiteral("O Valor do desconto deve ser numérico");
    const QString numericoMinusculo = QStringLiteral("O valor do desconto deve ser numérico");
    const QString percNumerico = QStringLiteral("O percentual do desconto deve ser numérico");
    const QString perc99 = QStringLiteral("O percentual do desconto deve ser de até 99%");
    const QString multa20 = QStringLiteral("O percentual da multa deve ser de até 20%");
    const QString protesto = QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99");
    // Builds the critical error for text that is not a number, used for fields without a numeric
    // rule of their own (13's percentage, 14's value, 18's rate). It is shown with the critical
    // icon.
    const auto naoNumero = [](const char *texto) {
        return QStringLiteral("Erro ao verificar o título: o texto \"%1\" não é um número.").arg(QString::fromLatin1(texto));
    };
    // Control names exactly as the screen has them, odd case and underscores included
    // (MSKDATA_INSTR_03, txtperc_instr10, txtValor_instr_14). The expected focus is compared to
    // these strings.
    const QString v01 = QStringLiteral("txtValor_instr01");
    const QString d02 = QStringLiteral("mskData_instr02");
    const QString v02 = QStringLiteral("txtValor_instr02");
    const QString d03 = QStringLiteral("MSKDATA_INSTR_03");
    const QString p03 = QStringLiteral("txtPerc_Instr03");
    const QString v03 = QStringLiteral("txtValor_instr03");
    const QString p07 = QStringLiteral("txtPerc_instr07");
    const QString v07 = QStringLiteral("txtValor_instr07");
    const QString v08 = QStringLiteral("txtValor_instr08");
    const QString d09 = QStringLiteral("mskData_instr09");
    const QString v09 = QStringLiteral("txtValor_instr09");
    const QString p10 = QStringLiteral("txtperc_instr10");
    const QString z11 = QStringLiteral("txtPrazo_instr11");
    const QString z12 = QStringLiteral("txtPrazo_instr12");
    const QString p12 = QStringLiteral("txtPerc_instr12");
    const QString z13 = QStringLiteral("txtPrazo_instr13");
    const QString p13 = QStringLiteral("txtPerc_instr13");
    const QString d14 = QStringLiteral("mskdata_instr14");
    const QString v14 = QStringLiteral("txtValor_instr_14");
    const QString z15 = QStringLiteral("txtPrazo_instr15");
    const QString z16 = QStringLiteral("txtPrazo_instr16");
    const QString p18 = QStringLiteral("txtperc_instr_18");
    // The valid title's due date, the boundary for 02 and 03 (no later than it) and for 09 and 14
    // (no earlier than it).
    const QString vencimento = QStringLiteral("15/04/2024");
    // Turns the payer into "Outros". Protest refuses that before its own term is read: the case
    // using this fills the invalid term "a" and still gets the Outros message.
    const auto outros = [](FotoTela &t) {
        T::marcar(t, "OptCNPJSAC", false);
        T::marcar(t, "OptOutros");
        T::clip(t, "mskInscricao_sac", "ABC123");
    };

    // Runs each instruction's fields to their boundaries. Each "no limite" case sits exactly on a
    // limit and passes, and the case one cent or one unit past it fails.
    conferirCasos({
        passa("nenhuma marcada, campos com lixo",
              [](FotoTela &t) {
                  // Garbage in instructions that are not ticked is never read, so the title
                  // passes.
                  for (const char *n : {"txtValor_instr01", "txtValor_instr08", "txtPerc_instr13", "txtValor_instr_14"})
                      T::texto(t, n, "x,y,z");
                  T::data(t, "mskData_instr02", "99/99/9999");
              }),
        // 01: abatement, below the title value.
        {"01 vazio", com(1, {{"txtValor_instr01", ""}}), QStringLiteral("Informe o valor do Abatimento"), v01},
        {"01 não numérico", com(1, {{"txtValor_instr01", "1,,0"}}), QStringLiteral("O valor do abatimento deve ser numérico"),
         v01},
        {"01 igual ao título", com(1, {{"txtValor_instr01", "3.000,00"}}),
         QStringLiteral("O valor do abatimento deve ser menor que o valor do Título"), v01},
        passa("01 um centavo abaixo", com(1, {{"txtValor_instr01", "2.999,99"}})),
        // 02: a date up to the due date, an amount up to 99 %.
        {"02 data vazia", com(2, {{"mskData_instr02", ""}, {"txtValor_instr02", "1,00"}}), informeData, d02},
        {"02 data inválida", com(2, {{"mskData_instr02", "31/04/2024"}, {"txtValor_instr02", "1,00"}}), dataInvalida, d02},
        {"02 data depois do vencimento", com(2, {{"mskData_instr02", "16/04/2024"}, {"txtValor_instr02", "1,00"}}), dataDepois,
         d02},
        passa("02 data no vencimento", com(2, {{"mskData_instr02", vencimento}, {"txtValor_instr02", "1,00"}})),
        {"02 valor vazio", com(2, {{"mskData_instr02", vencimento}, {"txtValor_instr02", " "}}), informeValor, v02},
        {"02 valor não numérico", com(2, {{"mskData_instr02", vencimento}, {"txtValor_instr02", "a"}}), numericoMinusculo, v02},
        passa("02 no limite", com(2, {{"mskData_instr02", vencimento}, {"txtValor_instr02", "2.970,00"}})),
        {"02 acima do limite", com(2, {{"mskData_instr02", vencimento}, {"txtValor_instr02", "2.970,01"}}), desconto, v02},
        // 03: date, percentage, amount.
        {"03 data vazia", com(3, {{"MSKDATA_INSTR_03", ""}}), informeData, d03},
        {"03 percentual vazio", com(3, {{"MSKDATA_INSTR_03", vencimento}, {"txtPerc_Instr03", ""}}),
         QStringLiteral("Informe o percentual de desconto"), p03},
        {"03 percentual não numérico", com(3, {{"MSKDATA_INSTR_03", vencimento}, {"txtPerc_Instr03", "a"}}), percNumerico, p03},
        {"03 percentual acima de 99",
         com(3, {{"MSKDATA_INSTR_03", vencimento}, {"txtPerc_Instr03", "99,01"}, {"txtValor_instr03", "1,00"}}), perc99, p03},
        {"03 valor não numérico",
         com(3, {{"MSKDATA_INSTR_03", vencimento}, {"txtPerc_Instr03", "99"}, {"txtValor_instr03", "a"}}), numericoMaiusculo,
         v03},
        {"03 valor acima do limite",
         com(3, {{"MSKDATA_INSTR_03", vencimento}, {"txtPerc_Instr03", "99"}, {"txtValor_instr03", "2.970,01"}}), desconto, v03},
        passa("03 no limite",
              com(3, {{"MSKDATA_INSTR_03", vencimento}, {"txtPerc_Instr03", "99"}, {"txtValor_instr03", "2.970,00"}})),
        {"03 data inválida", com(3, {{"MSKDATA_INSTR_03", "31/04/2024"}}), dataInvalida, d03},
        {"03 data depois do vencimento", com(3, {{"MSKDATA_INSTR_03", "16/04/2024"}}), dataDepois, d03},
        {"03 valor vazio", com(3, {{"MSKDATA_INSTR_03", vencimento}, {"txtPerc_Instr03", "99"}, {"txtValor_instr03", ""}}),
         informeValor, v03},
        // 04 to 06: an amount up to 99 %.
        {"04 vazio", com(4, {{"txtValor_instr04", ""}}), informeValor, QStringLiteral("txtValor_instr04")},
        {"04 não numérico", com(4, {{"txtValor_instr04", "a"}}), numericoMaiusculo, QStringLiteral("txtValor_instr04")},
        {"05 acima do limite", com(5, {{"txtValor_instr05", "2.970,01"}}), desconto, QStringLiteral("txtValor_instr05")},
        passa("05 abaixo do limite", com(5, {{"txtValor_instr05", "2.969,99"}})),
        {"06 não numérico", com(6, {{"txtValor_instr06", "1,0,0"}}), numericoMaiusculo, QStringLiteral("txtValor_instr06")},
        {"04 acima do limite", com(4, {{"txtValor_instr04", "2.970,01"}}), desconto, QStringLiteral("txtValor_instr04")},
        {"05 vazio", com(5, {{"txtValor_instr05", " "}}), informeValor, QStringLiteral("txtValor_instr05")},
        {"05 não numérico", com(5, {{"txtValor_instr05", "a"}}), numericoMaiusculo, QStringLiteral("txtValor_instr05")},
        {"06 vazio", com(6, {{"txtValor_instr06", ""}}), informeValor, QStringLiteral("txtValor_instr06")},
        passa("06 no limite", com(6, {{"txtValor_instr06", "2.970,00"}})),
        // 07: percentage and amount.
        {"07 percentual vazio", com(7, {{"txtPerc_instr07", ""}}), QStringLiteral("Informe o percentual do desconto"), p07},
        {"07 percentual acima de 99", com(7, {{"txtPerc_instr07", "100"}}), perc99, p07},
        {"07 valor não numérico", com(7, {{"txtPerc_instr07", "10"}, {"txtValor_instr07", "a"}}), numericoMinusculo, v07},
        {"07 percentual não numérico", com(7, {{"txtPerc_instr07", ","}}), percNumerico, p07},
        {"07 valor vazio", com(7, {{"txtPerc_instr07", "10"}, {"txtValor_instr07", ""}}), informeValor, v07},
        {"07 valor acima do limite", com(7, {{"txtPerc_instr07", "99"}, {"txtValor_instr07", "2.970,01"}}), desconto, v07},
        passa("07 no limite", com(7, {{"txtPerc_instr07", "99"}, {"txtValor_instr07", "2.970,00"}})),
        // 08: interest up to 17 / 3000 of the value.
        {"08 vazio", com(8, {{"txtValor_instr08", ""}}), QStringLiteral("Informe o valor do Juro"), v08},
        {"08 não numérico", com(8, {{"txtValor_instr08", "a"}}), QStringLiteral("O valor do juro deve ser numérico"), v08},
        passa("08 abaixo do limite", com(8, {{"txtValor_instr08", "16,99"}})),
        passa("08 no limite", com(8, {{"txtValor_instr08", "17,00"}})),
        {"08 acima do limite", com(8, {{"txtValor_instr08", "17,01"}}), juro, v08},
        // 09: a date from the due date on, interest.
        {"09 data vazia", com(9, {{"mskData_instr09", ""}}), QStringLiteral("Informe a data do Juro"), d09},
        {"09 data inválida", com(9, {{"mskData_instr09", "00/04/2024"}}), QStringLiteral("Data do juro inválida"), d09},
        {"09 data antes do vencimento", com(9, {{"mskData_instr09", "14/04/2024"}}),
         QStringLiteral("Data do Juro deve ser maior ou igual a data de vencimento (15/04/2024)"), d09},
        {"09 valor vazio", com(9, {{"mskData_instr09", vencimento}, {"txtValor_instr09", ""}}),
         QStringLiteral("Informe o valor do juro"), v09},
        {"09 valor não numérico", com(9, {{"mskData_instr09", vencimento}, {"txtValor_instr09", "1,,0"}}),
         QStringLiteral("O valor do juro deve ser numérico"), v09},
        passa("09 no vencimento e no limite", com(9, {{"mskData_instr09", vencimento}, {"txtValor_instr09", "17,00"}})),
        {"09 acima do limite", com(9, {{"mskData_instr09", vencimento}, {"txtValor_instr09", "17,01"}}), juro, v09},
        // 10: monthly percentage up to 17.
        {"10 vazio", com(10, {{"txtperc_instr10", ""}}), QStringLiteral("Informe o percentual do juro"), p10},
        {"10 não numérico", com(10, {{"txtperc_instr10", "a"}}), QStringLiteral("O percentual do juro deve ser numérico"), p10},
        passa("10 em 17", com(10, {{"txtperc_instr10", "17"}})),
        {"10 acima de 17", com(10, {{"txtperc_instr10", "17,01"}}), QStringLiteral("O percentual do juro deve ser de até 17%"),
         p10},
        // 11: a term.
        {"11 vazio", com(11, {{"txtPrazo_instr11", ""}}), QStringLiteral("Informe o prazo do juro"), z11},
        {"11 não numérico", com(11, {{"txtPrazo_instr11", "a"}}), QStringLiteral("O prazo do juro deve ser numérico"), z11},
        // 12: a term and a percentage up to 20.
        {"12 prazo vazio", com(12, {{"txtPrazo_instr12", ""}}), QStringLiteral("Informe o prazo da Multa"), z12},
        {"12 prazo não numérico", com(12, {{"txtPrazo_instr12", "a"}}), QStringLiteral("O prazo da multa deve ser numérico"),
         z12},
        {"12 percentual vazio", com(12, {{"txtPrazo_instr12", "5"}, {"txtPerc_instr12", ""}}),
         QStringLiteral("Informe o percentual da multa"), p12},
        {"12 percentual não numérico", com(12, {{"txtPrazo_instr12", "5"}, {"txtPerc_instr12", "a"}}),
         QStringLiteral("O percentual da multa deve ser numérico"), p12},
        passa("12 em 20", com(12, {{"txtPrazo_instr12", "5"}, {"txtPerc_instr12", "20"}})),
        {"12 acima de 20", com(12, {{"txtPrazo_instr12", "5"}, {"txtPerc_instr12", "20,1"}}), multa20, p12},
        // 13: the same, the percentage without a numeric rule of its own.
        {"13 prazo vazio", com(13, {{"txtPrazo_instr13", ""}}), QStringLiteral("Informe o prazo da multa"), z13},
        {"13 prazo não numérico", com(13, {{"txtPrazo_instr13", ","}}), QStringLiteral("O prazo da multa deve ser numérico"),
         z13},
        {"13 percentual vazio", com(13, {{"txtPrazo_instr13", "5"}, {"txtPerc_instr13", ""}}),
         QStringLiteral("Informe o percentual da multa"), p13},
        {"13 acima de 20", com(13, {{"txtPrazo_instr13", "5"}, {"txtPerc_instr13", "20,1"}}), multa20, p13},
        {"13 percentual que não é número", com(13, {{"txtPrazo_instr13", "5"}, {"txtPerc_instr13", "1,,5"}}), naoNumero("1,,5"),
         p13, Faturix, Icone::Critico},
        // 14: a date from the due date on, a fine up to 20 %.
        {"14 data vazia", com(14, {{"mskdata_instr14", ""}}), QStringLiteral("Informe a data da multa"), d14},
        {"14 data inválida", com(14, {{"mskdata_instr14", "31/02/2024"}}), QStringLiteral("Data da multa inválida"), d14},
        {"14 data antes do vencimento", com(14, {{"mskdata_instr14", "14/04/2024"}}),
         QStringLiteral("Data da multa deve ser maior ou igual a data de vencimento (15/04/2024)"), d14},
        {"14 valor vazio", com(14, {{"mskdata_instr14", vencimento}, {"txtValor_instr_14", ""}}),
         QStringLiteral("Informe o valor da multa"), v14},
        passa("14 abaixo do limite", com(14, {{"mskdata_instr14", vencimento}, {"txtValor_instr_14", "599,99"}})),
        passa("14 no limite", com(14, {{"mskdata_instr14", vencimento}, {"txtValor_instr_14", "600,00"}})),
        {"14 acima do limite", com(14, {{"mskdata_instr14", vencimento}, {"txtValor_instr_14", "600,01"}}), multa, v14},
        {"14 valor que não é número", com(14, {{"mskdata_instr14", vencimento}, {"txtValor_instr_14", "6,0,0"}}),
         naoNumero("6,0,0"), v14, Faturix, Icone::Critico},
        // 15: write-off up to 60 days.
        {"15 vazio", com(15, {{"txtPrazo_instr15", ""}}), QStringLiteral("Informe o prazo da baixa"), z15},
        {"15 não numérico", com(15, {{"txtPrazo_instr15", "a"}}), QStringLiteral("O prazo da baixa deve ser numérico"), z15},
        passa("15 em 60", com(15, {{"txtPrazo_instr15", "60"}})),
        {"15 em 60,5", com(15, {{"txtPrazo_instr15", "60,5"}}),
         QStringLiteral("O prazo da baixa deve ser um número inteiro de dias"), z15},
        {"15 em 61", com(15, {{"txtPrazo_instr15", "61"}}), QStringLiteral("O prazo para baixa deve ser até 60 dias"), z15},
        // 16: protest, 3 to 99 days, never for a payer "Outros".
        {"16 vazio", com(16, {{"txtPrazo_instr16", ""}}), QStringLiteral("Informe o prazo de protesto"), z16},
        {"16 pagador outros",
         [&](FotoTela &t) {
             // Sets the payer first, then ticks 16 with a non-numeric term. The focus goes to
             // OptOutros, not to the term.
             outros(t);
             com(16, {{"txtPrazo_instr16", "a"}})(t);
         },
         QStringLiteral("O tipo de inscrição do pagador não pode ser 'Outros' quando existir instrução de 'protesto'"),
         QStringLiteral("OptOutros")},
        {"16 não numérico", com(16, {{"txtPrazo_instr16", "a"}}), QStringLiteral("O prazo de protesto deve ser numérico"), z16},
        {"16 em 2", com(16, {{"txtPrazo_instr16", "2"}}), protesto, z16},
        passa("16 em 3", com(16, {{"txtPrazo_instr16", "3"}})),
        passa("16 em 99", com(16, {{"txtPrazo_instr16", "99"}})),
        // Days are whole: a comma would be stored as no days at all.
        {"16 em 2,9", com(16, {{"txtPrazo_instr16", "2,9"}}),
         QStringLiteral("O prazo de protesto deve ser um número inteiro de dias"), z16},
        {"16 em 5,", com(16, {{"txtPrazo_instr16", "5,"}}),
         QStringLiteral("O prazo de protesto deve ser um número inteiro de dias"), z16},
        {"16 em 100", com(16, {{"txtPrazo_instr16", "100"}}), protesto, z16},
        // 17: nothing to check.
        passa("17", com(17, {})),
        // 18: a rate up to 99, without a numeric rule of its own.
        {"18 vazio", com(18, {{"txtperc_instr_18", ""}}), QStringLiteral("Informe a taxa de desconto"), p18},
        passa("18 em 99", com(18, {{"txtperc_instr_18", "99"}})),
        {"18 acima de 99", com(18, {{"txtperc_instr_18", "99,01"}}), QStringLiteral("A taxa de desconto deve ser de até 99%"),
         p18},
        {"18 que não é número", com(18, {{"txtperc_instr_18", "9,9,9"}}), naoNumero("9,9,9"), p18, Faturix, Icone::Critico},
        // Only the first failing instruction is told.
        {"02 e 15 errados",
         [](FotoTela &t) {
             // Both 02 (empty date) and 15 (61 days) are wrong, but only 02's message is reported,
             // so checking stops at the first failure.
             com(2, {{"mskData_instr02", ""}})(t);
             com(15, {{"txtPrazo_instr15", "61"}})(t);
         },
         informeData, d02},
        // The due date of the kind chosen: "À Vista" takes the hidden one.
        {"09 antes do vencimento à vista",
         [](FotoTela &t) {
             // With "À Vista" the due date is the hidden 30/03/2024. Interest from 29/03 is one
             // day before it, and the message quotes 30/03/2024, not the visible 15/04/2024.
             T::combo(t, "CmbVCTO", "À Vista");
             T::data(t, "mskVencimento_AVISTA", "30/03/2024");
             com(9, {{"mskData_instr09", "29/03/2024"}})(t);
         },
         QStringLiteral("Data do Juro deve ser maior ou igual a data de vencimento (30/03/2024)"), d09},
    });
}

// The limits of a title of 1.000,00: the discount 990,00, the fine 200,00,
// the interest 5,6666... shown cut at the cent (5,66), not rounded; the
// abatement below the title value.
TEST_F(CriticaEdicaoTeste, LimitesDeUmTituloDeMil)
{
    // Sets the title value to 1.000,00 before ticking the instruction, so each limit is derived
    // from that value rather than from 3.000,00.
    const auto mil = [](int nn, const QList<std::pair<const char *, QString>> &campos) {
        return [nn, campos](FotoTela &t) {
            T::texto(t, "txtValorTitulo", "1.000,00");
            com(nn, campos)(t);
        };
    };
    const QString vencimento = QStringLiteral("15/04/2024");
    // With 1.000,00: the discount limit is 99 % = 990,00 and the fine 20 % = 200,00. Interest is
    // 1.000,00 × 17 / 3000 = 5,666…, cut to 5,66, so 5,66 passes and 5,67 fails. The abatement
    // must stay below 1.000,00.
    conferirCasos({
        passa("02 em 990,00", mil(2, {{"mskData_instr02", vencimento}, {"txtValor_instr02", "990,00"}})),
        {"02 em 990,01", mil(2, {{"mskData_instr02", vencimento}, {"txtValor_instr02", "990,01"}}),
         QStringLiteral("Valor do desconto não pode ser maior do que R$ 990,00"), QStringLiteral("txtValor_instr02")},
        passa("14 em 200,00", mil(14, {{"mskdata_instr14", vencimento}, {"txtValor_instr_14", "200,00"}})),
        {"14 em 200,01", mil(14, {{"mskdata_instr14", vencimento}, {"txtValor_instr_14", "200,01"}}),
         QStringLiteral("Valor da Multa não pode ser maior do que R$ 200,00"), QStringLiteral("txtValor_instr_14")},
        passa("08 em 5,66", mil(8, {{"txtValor_instr08", "5,66"}})),
        {"08 em 5,67", mil(8, {{"txtValor_instr08", "5,67"}}), QStringLiteral("Valor do Juro não pode ser maior do que R$ 5,66"),
         QStringLiteral("txtValor_instr08")},
        {"09 em 5,67", mil(9, {{"mskData_instr09", vencimento}, {"txtValor_instr09", "5,67"}}),
         QStringLiteral("Valor do Juro não pode ser maior do que R$ 5,66"), QStringLiteral("txtValor_instr09")},
        passa("01 um centavo abaixo", mil(1, {{"txtValor_instr01", "999,99"}})),
        {"01 acima do título", mil(1, {{"txtValor_instr01", "1.000,01"}}),
         QStringLiteral("O valor do abatimento deve ser menor que o valor do Título"), QStringLiteral("txtValor_instr01")},
    });
}

} // namespace
} // namespace fx::teste::edicao
