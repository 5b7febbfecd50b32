/*
 * Validates the fields of the title-reuse frames and returns a ResultadoCampo. It carries the
 * message, the focus and selection wishes, whether leaving the field is refused, and a rewritten
 * text when the typed one was normalized. Each checker tests in a fixed order (empty, too many
 * decimals, not a number, zero, limits) and returns at the first failure, so only one message is
 * shown. The instruction number picks the rules: value rules come from regraValor, percentages and
 * terms from a switch, and instructions outside those lists are accepted as typed.
 */
#include "titles/reuse/camposreaproveita.h"

#include "core/bibliotecas/bancarias.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/numerostitulo.h"

namespace fx::titles::reaproveita {
namespace {

// Counts the characters left after dropping dots and commas; for example, "1.234,56" gives 6.
qsizetype digitosReuso(const QString &texto) { return QString(texto).remove(u'.').remove(u',').size(); }

// The rules of one value field of frames 01 to 07.
struct RegraValor {
    // The message for an empty field; an empty message means an empty field is accepted.
    QString vazio;    // empty: accepted
    QString numerico; // not a number
    // The message for a zero value; an empty message means zero is not tested.
    QString zero;     // empty: zero not tested
    // The format pattern handed to formatarNumero for the accepted value.
    const char16_t *padrao;
    bool selecionaNoLimite; // the limit and digit count also select the text
    bool selecionaSempre;   // every refusal selects (never: focus and refuse only)
};

// Instructions 1, 2 and 4 accept an empty field and refuse zero. Instructions 3, 5, 6 and any
// other number require a value but let zero through.
RegraValor regraValor(int instrucao)
{
    const QString informe = QStringLiteral("Informe o valor do desconto");
    const QString numericoMaiusculo = QStringLiteral("O Valor do desconto deve ser numérico");
    switch (instrucao) {
    case 1:
        return {QString(),
                QStringLiteral("O valor do abatimento deve ser numérico"),
                QStringLiteral("O valor do abatimento deve ser maior do que zero"),
                u"##0.00",
                true,
                false};
    case 2:
        return {QString(),
                QStringLiteral("O valor do desconto deve ser numérico"),
                QStringLiteral("O valor do desconto deve ser maior do que zero"),
                u"#,##0.00",
                true,
                false};
    case 3:
        return {informe, numericoMaiusculo, QString(), u"##0.00", false, false};
    case 4:
        return {QString(),
                numericoMaiusculo,
                QStringLiteral("O Valor do desconto deve ser maior do que zero"),
                u"###,###,###,###,##0.00",
                true,
                false};
    case 5:
    case 6:
        return {informe, numericoMaiusculo, QString(), u"###,###,###,###,##0.00", false, false};
    default:
        return {informe, QStringLiteral("O valor do desconto deve ser numérico"), QString(), u"###,###,###,###,##0.00", false,
                false};
    }
}

} // namespace

ResultadoCampo checarValorReaproveita(const QString &texto)
{
    // An empty title value is marked, not refused.
    if (vazio(texto))
        return campoMarcado(QStringLiteral("Informe o valor"));
    QString t = texto;
    // Text without a comma is read as digits. The first 10 form the integer part, characters 11
    // and 12 become the decimals, and anything past them is dropped. So "12345" becomes "12345,00"
    // and "123456789012" becomes "1234567890,12".
    if (!t.contains(u',')) {
        const QString decimais = t.size() > 10 ? t.mid(10, 2) : QStringLiteral("00");
        t = t.left(10) + u',' + decimais;
    }
    // More than two characters after the comma is refused before the number is parsed, and the
    // comma-inserted text is still written back.
    if (t.mid(t.indexOf(u',') + 1).size() > 2) {
        // Named, as every refusal of a typed value is.
        ResultadoCampo r = campoRecusado(MensagemValorTituloCasas, false, false);
        if (t != texto)
            r.texto = t;
        return r;
    }
    const std::optional<NumeroTexto> n = lerNumero(t);
    if (n)
        t = formatarNumero(*n, u"##0.00");
    ResultadoCampo r;
    // The chain refuses, in order: text that is not a number, zero, and a formatted value whose
    // comma lies past index 11 once dots are removed, which means more than 11 integer digits.
    if (!n)
        r = campoRecusado(QStringLiteral("O valor do título deve ser numérico"), true, true);
    else if (n->zero())
        r = campoRecusado(QStringLiteral("O valor do título deve ser maior do que zero"), true, true);
    else if (QString(t).remove(u'.').indexOf(u',') > 11)
        r = campoRecusado(QStringLiteral("O valor do título deve ter 2 casas depois da vírgula"), true, true);
    else
        r = campoDesmarcado();
    // The normalized text is returned only when it differs, so an unchanged field is not
    // rewritten.
    if (t != texto)
        r.texto = t;
    return r;
}

std::optional<QString> valorReaproveitaAoDigitar(const QString &texto)
{
    const QString d = QString(texto).remove(u'.');
    // Fires only while no comma has been typed and the digits reach 13: "1234567890123" becomes
    // "12345678901,23", that is 11 integer digits and two decimals.
    if (!texto.contains(u',') && d.size() == 13)
        return d.left(11) + u',' + d.right(2);
    return std::nullopt;
}

// Complete means 14 characters once dots are removed: 11 digits, the comma and 2 decimals.
bool valorReaproveitaCompleto(const QString &texto) { return texto.contains(u',') && QString(texto).remove(u'.').size() == 14; }

ResultadoCampo checarDataInstrucaoReaproveita(int instrucao, const QString &clip, const QString &texto, const QString &vencimento,
                                              Data hoje)
{
    // Instruction 2 accepts an empty date and quotes the due date in its message; the other
    // instruction requires a date.
    const bool doisPasso = instrucao == 2;
    // Frame 02 selects the text after a refusal, frame 03 does not.
    const auto recusa = [doisPasso](const QString &m) { return campoRecusado(m, true, doisPasso); };
    if (vazio(clip)) {
        if (doisPasso)
            return ResultadoCampo{};
        return recusa(QStringLiteral("Informe a data do desconto"));
    }
    // Validity is checked on clip, while the comparisons below use texto and the due date, each
    // converted with aaaammdd.
    if (!Bancos::dataValida(clip))
        return recusa(QStringLiteral("Data do desconto inválida"));
    // A date after the due date is refused before the check against today, so that message wins
    // when both fail.
    if (aaaammdd(texto) > aaaammdd(vencimento)) {
        if (doisPasso)
            return recusa(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento (") + vencimento
                          + QStringLiteral(") "));
        return recusa(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"));
    }
    // A date equal to today passes.
    if (aaaammdd(texto) < hoje.aaaaMmDd())
        return recusa(QStringLiteral("A data de desconto não pode ser menor que a data do dia"));
    return ResultadoCampo{};
}

QString limiteReaproveita(const QString &valorTitulo, long long multiplicador, long long divisor)
{
    const std::optional<NumeroTexto> base = lerNumero(valorTitulo.trimmed());
    // An unreadable title value yields an empty limit text rather than a refusal.
    return base ? textoLimite(*base, multiplicador, divisor) : QString();
}

ResultadoCampo checarValorInstrucaoReaproveita(int instrucao, const QString &texto, const QString &valorTitulo)
{
    const RegraValor regra = regraValor(instrucao);
    if (vazio(texto)) {
        if (regra.vazio.isEmpty())
            return ResultadoCampo{};
        return campoRecusado(regra.vazio, true, false);
    }
    // lerDecimal with 2 places flags a third decimal before the numeric check runs, and the
    // message names the field.
    const NumeroDigitado leitura = lerDecimal(texto, 2);
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return campoRecusado(mensagemCasasDecimais(nomeCampoValor(instrucao), 2), true, true);
    const std::optional<NumeroTexto> n = leitura.numero();
    if (!n)
        return campoRecusado(regra.numerico, true, false);
    if (!regra.zero.isEmpty() && n->zero())
        return campoRecusado(regra.zero, true, false);
    ResultadoCampo r;
    const QString formatado = formatarNumero(*n, regra.padrao);
    // The formatted text is kept in r and copied by recusar into each limit refusal, so the field
    // shows it even when refused.
    if (formatado != texto)
        r.texto = formatado;
    // Without a readable title value, the limit and digit checks are skipped and the formatted
    // value is accepted.
    const std::optional<NumeroTexto> titulo = vazio(valorTitulo) ? std::nullopt : lerNumero(valorTitulo.trimmed());
    if (!titulo)
        return r;
    const auto recusar = [&](const QString &m) {
        ResultadoCampo f = campoRecusado(m, true, regra.selecionaNoLimite);
        f.texto = r.texto;
        return f;
    };
    // An abatimento equal to the title's value is also refused, because comparar >= 0 includes
    // equality. The other instructions are capped at 99/100 of the title's value, the figure
    // textoLimite puts in the message.
    if (instrucao == 1) {
        if (NumeroTexto::comparar(*n, *titulo) >= 0)
            return recusar(QStringLiteral("O valor do abatimento deve ser menor do que o valor do Título"));
    } else if (acimaDoLimite(*n, *titulo, 99, 100)) {
        return recusar(QStringLiteral("Valor do desconto não pode ser maior do que R$ ") + textoLimite(*titulo, 99, 100));
    }
    // The count is taken on the formatted text, so 11 integer digits plus 2 decimals, 13 in all,
    // still passes.
    if (digitosReuso(formatado) > 13)
        return recusar(
            instrucao == 1
                ? QStringLiteral("O valor do abatimento deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)")
                : QStringLiteral("O valor do desconto deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)"));
    return r;
}

ResultadoCampo checarPercentualReaproveita(int instrucao, const QString &texto)
{
    // The number of decimal places allowed comes from casasPercentual for the instruction.
    const NumeroDigitado leitura = lerDecimal(texto, casasPercentual(instrucao));
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return campoRecusado(mensagemCasasDecimais(nomeCampoPercentual(instrucao), casasPercentual(instrucao)), true, true);
    const std::optional<NumeroTexto> n = leitura.numero();
    ResultadoCampo r;
    switch (instrucao) {
    // Instructions 3 and 7 require the percentage and cap it at 99; they differ only in the
    // wording of the empty-field message.
    case 3:
    case 7:
        if (vazio(texto))
            return campoRecusado(instrucao == 3 ? QStringLiteral("Informe o percentual de desconto")
                                                : QStringLiteral("Informe o percentual do desconto"),
                                 true, false);
        if (!n)
            return campoRecusado(QStringLiteral("O percentual do desconto deve ser numérico"), true, false);
        r.texto = formatarNumero(*n, u"##0.00");
        if (acimaDoLimite(*n, NumeroTexto::inteiro(99), 1, 1)) {
            ResultadoCampo f = campoRecusado(QStringLiteral("O percentual do desconto deve ser de até 99%"), true, false);
            f.texto = r.texto;
            return f;
        }
        return r;
    // For instruction 10 the field is optional and is checked only when it reads as a number. It
    // must be positive and at most 17, and it is formatted only when accepted.
    case 10:
        if (vazio(texto) || !n)
            return r;
        if (!n->positivo())
            return campoRecusado(QStringLiteral("Percentual de Juros deve ser maior do que zero."), false, false);
        if (acimaDoLimite(*n, NumeroTexto::inteiro(17), 1, 1))
            return campoRecusado(QStringLiteral("O percentual do juro deve ser de até 17%"), true, false);
        r.texto = formatarNumero(*n, u"##0.00");
        return r;
    // The fine percentage is optional, must be non-zero and at most 20, and keeps one decimal. The
    // formatted text travels with the over-limit refusal.
    case 12:
        if (vazio(texto))
            return r;
        if (!n)
            return campoRecusado(QStringLiteral("O percentual da multa deve ser numérico"), true, true);
        if (n->zero())
            return campoRecusado(QStringLiteral("O percentual da multa deve ser maior do que zero"), true, true);
        r.texto = formatarNumero(*n, u"##0.0");
        if (acimaDoLimite(*n, NumeroTexto::inteiro(20), 1, 1)) {
            ResultadoCampo f = campoRecusado(QStringLiteral("O percentual da multa deve ser de até 20%"), true, true);
            f.texto = r.texto;
            return f;
        }
        return r;
    default:
        return r;
    }
}

ResultadoCampo checarPrazoReaproveita(int instrucao, const QString &texto)
{
    const NumeroDigitado leitura = lerDias(texto);
    if (leitura.estado == NumeroDigitado::Estado::NaoInteiro) {
        // Told by name; the interest term's message lets the focus go, as
        // its others do.
        ResultadoCampo r = campoRecusado(mensagemDiasInteiros(nomeCampoPrazo(instrucao)), true, true);
        r.recusa = instrucao != 11;
        return r;
    }
    // lido() tells whether the text read as a whole number; each case below checks emptiness
    // before relying on it.
    const bool numero = leitura.lido();
    switch (instrucao) {
    case 11: {
        // Told, the focus asked for, but the leave is not refused.
        ResultadoCampo r;
        if (vazio(texto))
            r.mensagem = QStringLiteral("Informe o prazo do juro");
        else if (!numero)
            r.mensagem = QStringLiteral("O prazo do juro deve ser numérico");
        r.foco = !r.mensagem.isEmpty();
        return r;
    }
    // The fine's term is optional, and only non-numeric text is refused.
    case 12:
        if (!vazio(texto) && !numero)
            return campoRecusado(QStringLiteral("O prazo da multa deve ser numérico"), true, false);
        return ResultadoCampo{};
    // The baixa term is optional and capped at 60 days.
    case 15:
        if (vazio(texto))
            return ResultadoCampo{};
        if (!numero)
            return campoRecusado(QStringLiteral("O prazo da baixa deve ser numérico"), true, true);
        if (acimaDoLimite(leitura.valor, NumeroTexto::inteiro(60), 1, 1))
            return campoRecusado(QStringLiteral("O prazo para baixa deve ser até 60 dias"), true, true);
        return ResultadoCampo{};
    // The range is decided by prazoProtestoAceito, which the message gives as 3 to 99.
    case 16: {
        if (vazio(texto))
            return ResultadoCampo{};
        if (!numero)
            return campoRecusado(QStringLiteral("O prazo de protesto deve ser numérico"), true, false);
        if (!prazoProtestoAceito(leitura.valor))
            return campoRecusado(QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"), false, true);
        return ResultadoCampo{};
    }
    // Other instructions accept any text.
    default:
        return ResultadoCampo{};
    }
}

} // namespace fx::titles::reaproveita
