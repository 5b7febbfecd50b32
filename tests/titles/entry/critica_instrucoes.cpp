// The complete check, instructions: abatement and discounts (01 to 07) with
// the 99 % limit held to the cent, interest, fine, write-off, protest and
// rate (08 to 18), and the closing checks.

#include "tests/titles/entry/critica_apoio.h"

namespace fx::teste::titulos {
namespace {

using titles::FotoTela;

// Instruction nn ticked with its fields.
std::function<void(FotoTela &)> com(int nn, std::initializer_list<std::pair<const char *, const char *>> campos,
                                    const char *valorTitulo = "100,00")
{
    // The pairs are copied into owned QStrings because the initializer_list's array ends with the
    // call's full expression, while the returned lambda runs later inside the case; values are
    // decoded as UTF-8 and names as Latin-1.
    QList<std::pair<QString, QString>> lista;
    for (const auto &c : campos)
        lista << std::pair{QString::fromLatin1(c.first), QString::fromUtf8(c.second)};
    // The title value defaults to 100,00, which puts the 99 % discount limit at 99,00 unless a
    // case passes its own value, such as 3,00, 100,01, 10.000,00 or 1000,00.
    const QString valor = QString::fromLatin1(valorTitulo);
    // Everything is captured by value, so the returned function can be stored in a case and also
    // called inside another case's lambda, as the combined cases do.
    return [nn, lista, valor](FotoTela &t) {
        // The checkbox name pads the number to two digits: nn 2 gives chkInstrucao_02 and nn 16
        // gives chkInstrucao_16.
        t[QStringLiteral("chkInstrucao_%1").arg(nn, 2, 10, QLatin1Char('0'))].marcado = true;
        // This is written on every call, so when two com calls are applied to one screen, the last
        // one's title value stays.
        t["txtValorTitulo"].texto = valor;
        for (const auto &[nome, texto] : lista) {
            // Names starting with m or M, in any spelling (mskData_instr02, MSKDATA_INSTR_03,
            // mskdata_instr14), are handled as masked dates and get both text and clip set.
            if (nome.startsWith(u'm') || nome.startsWith(u'M')) {
                // An empty date leaves the text as the bare mask __/__/____ while clip stays
                // empty, which is what the "sem data" cases rely on.
                t[nome].texto = texto.isEmpty() ? QStringLiteral("__/__/____") : texto;
                // clip holds the date without slashes. 15/04/2024 gives 15042024, and the partial
                // 10/04 gives 1004, which the check refuses as an invalid date.
                t[nome].clip = QString(texto).remove(u'/');
            } else {
                // Every other field, including percentages and day counts, is set only through its
                // text.
                t[nome].texto = texto;
            }
        }
    };
}

// This prefix is shared by the limit messages of instructions 02 and 05. Each case appends the
// limit the check computes, with a decimal comma and thousands dots.
const QString Limite = QStringLiteral("Valor do desconto não pode ser maior do que R$ ");

// Instructions 01 to 07. Each entry gives a name, the change made to the valid screen, the message
// expected (empty when the screen must pass) and the field expected to get focus. The limit cases
// pin the 99 % rule to the cent. 99 % of 3,00 is 2,97, so 2,98 fails. 99 % of 100,01 is 99,0099,
// which is cut down to 99,00 rather than rounded, so 99,01 fails and 99,00 passes. 99 % of
// 10.000,00 is shown as 9.900,00.
TEST_F(CriticaTeste, AbatimentoEDescontos)
{
    // Focus targets reused by several cases; the later instructions spell their field names
    // differently, so those are written out in place.
    const QString v1 = QStringLiteral("txtValor_instr01");
    const QString v2 = QStringLiteral("txtValor_instr02");
    const QString d2 = QStringLiteral("mskData_instr02");
    // Discount dates are compared with the valid screen's due date. 15/04/2024 passes and
    // 16/04/2024 fails, while the earlier 01/03/2024 is not refused by this check.
    conferirCasos({
        {"01 vazio", com(1, {{"txtValor_instr01", "  "}}), QStringLiteral("Informe o valor do Abatimento"), v1},
        {"01 não numérico", com(1, {{"txtValor_instr01", "1E2"}}), QStringLiteral("O valor do abatimento deve ser numérico"), v1},
        {"01 igual ao título", com(1, {{"txtValor_instr01", "100,00"}}),
         QStringLiteral("O valor do abatimento deve ser menor que o valor do Título"), v1},
        {"01 um centavo abaixo", com(1, {{"txtValor_instr01", "99,99"}}), QString(), QString()},
        {"01 zero", com(1, {{"txtValor_instr01", "0"}}), QString(), QString()},
        {"02 sem data", com(2, {{"mskData_instr02", ""}, {"txtValor_instr02", "1,00"}}),
         QStringLiteral("Informe a data do desconto"), d2},
        {"02 data parcial", com(2, {{"mskData_instr02", "10/04"}, {"txtValor_instr02", "1,00"}}),
         QStringLiteral("Data do desconto inválida"), d2},
        {"02 data no vencimento", com(2, {{"mskData_instr02", "15/04/2024"}, {"txtValor_instr02", "1,00"}}), QString(),
         QString()},
        {"02 data no dia seguinte", com(2, {{"mskData_instr02", "16/04/2024"}, {"txtValor_instr02", "1,00"}}),
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"), d2},
        {"02 data passada passa aqui", com(2, {{"mskData_instr02", "01/03/2024"}, {"txtValor_instr02", "1,00"}}), QString(),
         QString()},
        {"02 valor vazio", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", ""}}),
         QStringLiteral("Informe o valor do desconto"), v2},
        {"02 valor com sinal", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "-1"}}),
         QStringLiteral("O valor do desconto deve ser numérico"), v2},
        {"02 99 % de 100,00", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "99,00"}}), QString(), QString()},
        {"02 acima de 99 %", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "99,01"}}),
         Limite + QStringLiteral("99,00"), v2},
        {"02 2,97 de 3,00", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "2,97"}}, "3,00"), QString(),
         QString()},
        {"02 2,98 de 3,00", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "2,98"}}, "3,00"),
         Limite + QStringLiteral("2,97"), v2},
        {"02 limite 99,0099 cortado", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "99,01"}}, "100,01"),
         Limite + QStringLiteral("99,00"), v2},
        {"02 99,00 de 100,01", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "99,00"}}, "100,01"), QString(),
         QString()},
        {"02 limite com milhar", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "9900,01"}}, "10.000,00"),
         Limite + QStringLiteral("9.900,00"), v2},
        {"03 percentual vazio", com(3, {{"MSKDATA_INSTR_03", "10/04/2024"}, {"txtPerc_Instr03", ""}, {"txtValor_instr03", "1"}}),
         QStringLiteral("Informe o percentual de desconto"), QStringLiteral("txtPerc_Instr03")},
        {"03 percentual 99", com(3, {{"MSKDATA_INSTR_03", "10/04/2024"}, {"txtPerc_Instr03", "99"}, {"txtValor_instr03", "1"}}),
         QString(), QString()},
        {"03 percentual 99,01",
         com(3, {{"MSKDATA_INSTR_03", "10/04/2024"}, {"txtPerc_Instr03", "99,01"}, {"txtValor_instr03", "1"}}),
         QStringLiteral("O percentual do desconto deve ser de até 99%"), QStringLiteral("txtPerc_Instr03")},
        {"03 valor não numérico",
         com(3, {{"MSKDATA_INSTR_03", "10/04/2024"}, {"txtPerc_Instr03", "5"}, {"txtValor_instr03", "x"}}),
         QStringLiteral("O Valor do desconto deve ser numérico"), QStringLiteral("txtValor_instr03")},
        {"04 vazio", com(4, {{"txtValor_instr04", ""}}), QStringLiteral("Informe o valor do desconto"),
         QStringLiteral("txtValor_instr04")},
        {"05 acima", com(5, {{"txtValor_instr05", "99,01"}}), Limite + QStringLiteral("99,00"),
         QStringLiteral("txtValor_instr05")},
        {"06 não numérico", com(6, {{"txtValor_instr06", "1.0,0,0"}}), QStringLiteral("O Valor do desconto deve ser numérico"),
         QStringLiteral("txtValor_instr06")},
        {"07 percentual vazio", com(7, {{"txtPerc_instr07", ""}, {"txtValor_instr07", "1"}}),
         QStringLiteral("Informe o percentual do desconto"), QStringLiteral("txtPerc_instr07")},
        {"07 valor não numérico", com(7, {{"txtPerc_instr07", "1"}, {"txtValor_instr07", "a"}}),
         QStringLiteral("O valor do desconto deve ser numérico"), QStringLiteral("txtValor_instr07")},
        {"não marcada não é olhada", [](FotoTela &t) { t["txtValor_instr04"].texto = QStringLiteral("xyz"); }, QString(),
         QString()},
        {"01 e 02 incompletas: só a 01",
         [](FotoTela &t) {
             // Both 01 and 02 are ticked and incomplete, but only the 01 message is expected, so
             // 01's failure is reported before 02 is looked at.
             com(1, {{"txtValor_instr01", ""}})(t);
             com(2, {{"mskData_instr02", ""}})(t);
         },
         QStringLiteral("Informe o valor do Abatimento"), v1},
        {"à vista compara com o vencimento oculto",
         [](FotoTela &t) {
             // With the due-date combo set to À Vista, the visible due date is emptied and the
             // hidden mskVencimento_AVISTA holds 30/03/2024. A discount date of 31/03/2024 must
             // then fail against that hidden date.
             t["CmbVCTO"].texto = QStringLiteral("À Vista");
             t["mskVencimento"].clip = QString();
             t["mskVencimento_AVISTA"].clip = QStringLiteral("30032024");
             t["mskVencimento_AVISTA"].texto = QStringLiteral("30/03/2024");
             // com runs last, so its tick, title value and fields are added on top of the à vista
             // setup above.
             com(2, {{"mskData_instr02", "31/03/2024"}, {"txtValor_instr02", "1"}})(t);
         },
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"), d2},
    });
}

// Instructions 08 to 18. For a 1000,00 title the juro value limit is 5,66, so 5,67 fails naming
// 5,66, and the multa value limit is 200,00. Percentages stop at 17 % for juro, 20 % for multa and
// 99 % for the rate, each limit itself allowed. Values take at most two decimals and the multa
// percentage one, so 0,001, 12,345 and 2,36 are refused instead of being rounded.
TEST_F(CriticaTeste, JurosMultaBaixaProtestoETaxa)
{
    // Prefix of the juro limit message; the case appends the computed limit.
    const QString juro = QStringLiteral("Valor do Juro não pode ser maior do que R$ ");
    // Protest days run from 3 to 99 and baixa days up to 60, both limits included, and instruction
    // 17 has no fields and passes when ticked alone. A multa percentage that does not parse, 1,,3,
    // is reported as a general check error quoting the text, yet focus still goes to
    // txtPerc_instr13.
    conferirCasos({
        {"08 vazio", com(8, {{"txtValor_instr08", ""}}), QStringLiteral("Informe o valor do Juro"),
         QStringLiteral("txtValor_instr08")},
        {"08 não numérico", com(8, {{"txtValor_instr08", "+1"}}), QStringLiteral("O valor do juro deve ser numérico"),
         QStringLiteral("txtValor_instr08")},
        {"08 5,66 de 1000,00", com(8, {{"txtValor_instr08", "5,66"}}, "1000,00"), QString(), QString()},
        {"08 5,67 de 1000,00", com(8, {{"txtValor_instr08", "5,67"}}, "1000,00"), juro + QStringLiteral("5,66"),
         QStringLiteral("txtValor_instr08")},
        {"09 data antes do vencimento", com(9, {{"mskData_instr09", "14/04/2024"}, {"txtValor_instr09", "0,10"}}),
         QStringLiteral("Data do Juro deve ser maior ou igual a data de vencimento (15/04/2024)"),
         QStringLiteral("mskData_instr09")},
        {"09 data no vencimento", com(9, {{"mskData_instr09", "15/04/2024"}, {"txtValor_instr09", "0,10"}}), QString(),
         QString()},
        {"09 valor vazio", com(9, {{"mskData_instr09", "15/04/2024"}, {"txtValor_instr09", ""}}),
         QStringLiteral("Informe o valor do juro"), QStringLiteral("txtValor_instr09")},
        {"09 sem data", com(9, {{"mskData_instr09", ""}}), QStringLiteral("Informe a data do Juro"),
         QStringLiteral("mskData_instr09")},
        {"10 17", com(10, {{"txtperc_instr10", "17"}}), QString(), QString()},
        {"10 17,01", com(10, {{"txtperc_instr10", "17,01"}}), QStringLiteral("O percentual do juro deve ser de até 17%"),
         QStringLiteral("txtperc_instr10")},
        {"11 900 dias", com(11, {{"txtPrazo_instr11", "900"}}), QString(), QString()},
        {"11 vazio", com(11, {{"txtPrazo_instr11", ""}}), QStringLiteral("Informe o prazo do juro"),
         QStringLiteral("txtPrazo_instr11")},
        {"12 prazo vazio", com(12, {{"txtPrazo_instr12", ""}, {"txtPerc_instr12", "2"}}),
         QStringLiteral("Informe o prazo da Multa"), QStringLiteral("txtPrazo_instr12")},
        {"12 20", com(12, {{"txtPrazo_instr12", "5"}, {"txtPerc_instr12", "20"}}), QString(), QString()},
        {"12 20,1", com(12, {{"txtPrazo_instr12", "5"}, {"txtPerc_instr12", "20,1"}}),
         QStringLiteral("O percentual da multa deve ser de até 20%"), QStringLiteral("txtPerc_instr12")},
        {"13 prazo vazio", com(13, {{"txtPrazo_instr13", ""}, {"txtPerc_instr13", "2"}}),
         QStringLiteral("Informe o prazo da multa"), QStringLiteral("txtPrazo_instr13")},
        {"13 20,1", com(13, {{"txtPrazo_instr13", "5"}, {"txtPerc_instr13", "20,1"}}),
         QStringLiteral("O percentual da multa deve ser de até 20%"), QStringLiteral("txtPerc_instr13")},
        {"13 percentual que não é número: dito com o campo", com(13, {{"txtPrazo_instr13", "5"}, {"txtPerc_instr13", "1,,3"}}),
         QStringLiteral("Erro ao verificar o título: o texto \"1,,3\" não é um número."), QStringLiteral("txtPerc_instr13")},
        {"14 200,00 de 1000,00", com(14, {{"mskdata_instr14", "15/04/2024"}, {"txtValor_instr_14", "200,00"}}, "1000,00"),
         QString(), QString()},
        {"14 200,01 de 1000,00", com(14, {{"mskdata_instr14", "15/04/2024"}, {"txtValor_instr_14", "200,01"}}, "1000,00"),
         QStringLiteral("Valor da Multa não pode ser maior do que R$ 200,00"), QStringLiteral("txtValor_instr_14")},
        {"14 data antes do vencimento", com(14, {{"mskdata_instr14", "14/04/2024"}, {"txtValor_instr_14", "1"}}),
         QStringLiteral("Data da multa deve ser maior ou igual a data de vencimento (15/04/2024)"),
         QStringLiteral("mskdata_instr14")},
        {"15 60", com(15, {{"txtPrazo_instr15", "60"}}), QString(), QString()},
        {"15 61", com(15, {{"txtPrazo_instr15", "61"}}), QStringLiteral("O prazo para baixa deve ser até 60 dias"),
         QStringLiteral("txtPrazo_instr15")},
        {"16 vazio", com(16, {{"txtPrazo_instr16", ""}}), QStringLiteral("Informe o prazo de protesto"),
         QStringLiteral("txtPrazo_instr16")},
        {"16 3", com(16, {{"txtPrazo_instr16", "3"}}), QString(), QString()},
        {"16 99", com(16, {{"txtPrazo_instr16", "99"}}), QString(), QString()},
        {"16 2", com(16, {{"txtPrazo_instr16", "2"}}), QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"),
         QStringLiteral("txtPrazo_instr16")},
        {"16 100", com(16, {{"txtPrazo_instr16", "100"}}),
         QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"), QStringLiteral("txtPrazo_instr16")},
        // Days are whole: a comma would be stored as no days at all.
        {"16 2,9 não é inteiro", com(16, {{"txtPrazo_instr16", "2,9"}}),
         QStringLiteral("O prazo de protesto deve ser um número inteiro de dias"), QStringLiteral("txtPrazo_instr16")},
        {"16 5, não é inteiro", com(16, {{"txtPrazo_instr16", "5,"}}),
         QStringLiteral("O prazo de protesto deve ser um número inteiro de dias"), QStringLiteral("txtPrazo_instr16")},
        {"11 5, não é inteiro", com(11, {{"txtPrazo_instr11", "5,"}}),
         QStringLiteral("O prazo do juro deve ser um número inteiro de dias"), QStringLiteral("txtPrazo_instr11")},
        {"15 ,5 não é inteiro", com(15, {{"txtPrazo_instr15", ",5"}}),
         QStringLiteral("O prazo da baixa deve ser um número inteiro de dias"), QStringLiteral("txtPrazo_instr15")},
        {"13 1, não é inteiro", com(13, {{"txtPrazo_instr13", "1,"}, {"txtPerc_instr13", "2"}}),
         QStringLiteral("O prazo da multa deve ser um número inteiro de dias"), QStringLiteral("txtPrazo_instr13")},
        {"02 0,001 guardaria 0,00", com(2, {{"mskData_instr02", "10/04/2024"}, {"txtValor_instr02", "0,001"}}),
         QStringLiteral("O valor do desconto deve ter no máximo 2 casas decimais"), QStringLiteral("txtValor_instr02")},
        {"14 12,345 guardaria 12,35", com(14, {{"mskdata_instr14", "15/04/2024"}, {"txtValor_instr_14", "12,345"}}),
         QStringLiteral("O valor da multa deve ter no máximo 2 casas decimais"), QStringLiteral("txtValor_instr_14")},
        {"12 percentual 2,36", com(12, {{"txtPrazo_instr12", "5"}, {"txtPerc_instr12", "2,36"}}),
         QStringLiteral("O percentual da multa deve ter no máximo 1 casa decimal"), QStringLiteral("txtPerc_instr12")},
        {"17 sozinha", com(17, {}), QString(), QString()},
        {"18 99", com(18, {{"txtperc_instr_18", "99"}}), QString(), QString()},
        {"18 99,01", com(18, {{"txtperc_instr_18", "99,01"}}), QStringLiteral("A taxa de desconto deve ser de até 99%"),
         QStringLiteral("txtperc_instr_18")},
        {"18 vazio", com(18, {{"txtperc_instr_18", ""}}), QStringLiteral("Informe a taxa de desconto"),
         QStringLiteral("txtperc_instr_18")},
    });
}

// Closing checks. A typed Nosso Número already held by a title of the same beneficiary is refused,
// while the same number under another beneficiary is accepted. With protest, the payer CEP look-up
// is counted.
TEST_F(CriticaTeste, FechamentoNossoNumeroLivreEConsultaDoCep)
{
    // Stores a title with Nosso Número 00000042 for Cedente, so a screen carrying that number
    // collides with it.
    inserirTitulo(QStringLiteral("TBTITULO"), 1, Cedente, QStringLiteral("00000042"), QStringLiteral("OUTRO"));
    // A typed number (the section alone: the title's own data refuses it
    // first, in its own words).
    titles::FotoTela digitado = tituloValidoPublico();
    // Switches from automatic to manual numbering. The automatic case below passes against the
    // same stored title, so only the typed number is refused.
    digitado[QStringLiteral("OptAutomatico")].marcado = false;
    digitado[QStringLiteral("OptManual")].marcado = true;
    // The section is called on its own with empty actions.
    std::optional<titles::FalhaCritica> f = titles::criticarJurosEFechamento(digitado, gCnnBanco, {});
    ASSERT_TRUE(f.has_value());
    // The message shows the number with a check digit appended, and the number is formatted by the
    // check itself.
    EXPECT_EQ(f->mensagem, QStringLiteral("O Título de Nosso Número 00000042-78 já existe para o Beneficiário informado. "
                                          "Inclusão não permitida."));
    // A duplicate is reported as critical and moves focus nowhere.
    EXPECT_EQ(f->icone, plataforma::Icone::Critico);
    EXPECT_TRUE(f->foco.isEmpty());
    // The automatic number shown passes: another workstation may have taken
    // it, and the save checks the number it takes itself.
    conferirCasos({{"o número automático mostrado já é de outro título do beneficiário", nullptr, QString(), QString()}});
    // Moves every stored title to OutroCedente, so the number now belongs only to a different
    // beneficiary.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_cedente = ?"), {OutroCedente});
    conferirCasos({{"o mesmo número em outro beneficiário", nullptr, QString(), QString()}});
    // Once its only holder is another beneficiary, the typed number is accepted as well.
    EXPECT_FALSE(titles::criticarJurosEFechamento(digitado, gCnnBanco, {}).has_value());

    // With the protest instruction the payer's CEP is looked up twice: in
    // the payer section and once more at the end.
    int consultas = 0;
    // The look-up stub counts its calls and returns SP as the UF, so the UF check stays satisfied.
    titles::AcoesCritica acoes;
    acoes.validarCepSacado = [&] {
        ++consultas;
        return QStringLiteral("SP");
    };
    // Protest with 10 days lies inside 3 to 99, so the screen passes and only the look-up count is
    // at stake.
    conferirCasos({{"protesto", com(16, {{"txtPrazo_instr16", "10"}}), QString(), QString()}}, acoes);
    // Two calls with instruction 16 ticked; the look-up case without protest in
    // critica_pagador.cpp counts one.
    EXPECT_EQ(consultas, 2);
}

} // namespace
} // namespace fx::teste::titulos
