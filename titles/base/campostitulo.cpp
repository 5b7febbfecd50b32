/*
 * Checks a title's fields and its instructions as each box is left, without widgets. Each check
 * returns a ResultadoCampo that carries the message or hint mark, whether the leave is refused,
 * whether the focus returns and the text is selected, and any reformatted text for the box.
 * Amounts and percentages are read by lerDecimal with a fixed count of decimals and are refused
 * outright when typed with more; days are read by lerDias. The instruction's number picks the
 * check, and regraValor keeps, for each value instruction, the texts, display pattern and limit
 * ratio that checarValorInstrucao applies.
 */
#include "titles/base/campostitulo.h"

#include "core/bibliotecas/bancarias.h"
#include "core/procedimentos/utilitarios.h"
#include "core/procedimentos/validacoes.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/numerostitulo.h"

namespace fx::titles {
namespace {

using Marca = ResultadoCampo::Marca;

// Nothing set beyond the type's defaults; checks return it to let the leave go with no message and
// the mark left as it was.
ResultadoCampo aceitar() { return ResultadoCampo{}; }

// The message and the focus back, the leave let go.
ResultadoCampo avisar(const QString &mensagem)
{
    ResultadoCampo r;
    r.mensagem = mensagem;
    r.foco = true;
    return r;
}

// A blank title value gives nullopt, so the limits measured against the title are skipped rather
// than tested against zero.
std::optional<NumeroTexto> valorTituloLido(const QString &valorTitulo)
{
    if (vazio(valorTitulo))
        return std::nullopt;
    return lerNumero(valorTitulo);
}

qsizetype digitosSemSeparadores(const QString &texto) { return QString(texto).remove(u'.').remove(u',').size(); }

} // namespace

// Marks the field as still to be filled, with the hint, without setting recusa.
ResultadoCampo campoMarcado(const QString &dica)
{
    ResultadoCampo r;
    r.marca = ResultadoCampo::Marca::Marcar;
    r.dica = dica;
    return r;
}

// Clears the field's mark once its text passes.
ResultadoCampo campoDesmarcado()
{
    ResultadoCampo r;
    r.marca = ResultadoCampo::Marca::Limpar;
    return r;
}

// foco says whether the box takes the focus back, and seleciona whether its text is selected.
ResultadoCampo campoRecusado(const QString &mensagem, bool foco, bool seleciona)
{
    ResultadoCampo r;
    r.mensagem = mensagem;
    r.foco = foco;
    r.recusa = true;
    r.seleciona = seleciona;
    return r;
}

// --- title data ----------------------------------------------------------------------------

ResultadoCampo checarDataEmissao(const QString &clip, const QString &texto, Data hoje)
{
    // clip is tested for blank and validity, while texto, the shown date, is compared as yyyymmdd.
    if (vazio(clip))
        return campoMarcado(QStringLiteral("Informe a data de emissão"));
    if (!Bancos::dataValida(clip)) {
        ResultadoCampo r = campoRecusado(QStringLiteral("Data de emissão inválida"), true, false);
        r.selecionaAntes = true;
        return r;
    }
    // yyyymmdd strings compare as text in date order, so an issue date after today is refused.
    if (aaaammdd(texto) > hoje.aaaaMmDd())
        return campoRecusado(QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"));
    return campoDesmarcado();
}

ResultadoCampo checarVencimento(const QString &clip, const QString &texto, const QString &clipEmissao,
                                const QString &textoEmissao, Data hoje)
{
    if (vazio(clip))
        return campoMarcado(QStringLiteral("Informe a data de vencimento"));
    if (!Bancos::dataValida(clip)) {
        ResultadoCampo r = campoRecusado(QStringLiteral("Data de vencimento inválida"), true, false);
        r.selecionaAntes = true;
        return r;
    }
    // Without an issue date there is nothing to compare, so any valid due date is accepted and the
    // mark is not cleared.
    if (vazio(clipEmissao))
        return aceitar();
    if (aaaammdd(texto) < aaaammdd(textoEmissao))
        return campoRecusado(QStringLiteral("Data de vencimento deve ser igual ou maior do que a data de emissão"));
    const std::optional<Data> d = Data::lerDdMmAaaa(texto.trimmed());
    // A due date that cannot be read skips this test. One read is refused when it lies before
    // today with more than 59 days between it and today.
    if (d && *d < hoje && d->diasAte(hoje) > 59)
        return campoRecusado(QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), true, false);
    return campoDesmarcado();
}

ResultadoCampo checarSeuNumero(const QString &texto)
{
    if (vazio(texto))
        return campoMarcado(QStringLiteral("Informe o seu número"));
    // BprSomenteZeros is handed a copy, so the typed text stays as it was.
    QString copia = texto;
    if (BprSomenteZeros(copia))
        return campoRecusado(QStringLiteral("Seu número não pode ser somente zeros"));
    // Only exactly ten slashes are refused; a shorter run of slashes passes.
    if (texto == QLatin1String("//////////"))
        return campoRecusado(QStringLiteral("Seu número não pode ser somente barras '/'"));
    return campoDesmarcado();
}

ResultadoCampo checarQtdParcelas(const QString &texto)
{
    if (vazio(texto))
        return campoMarcado(QStringLiteral("Informe a quantidade de parcelas"));
    const NumeroDigitado n = lerDias(texto);
    if (!n.lido()) {
        ResultadoCampo r = campoRecusado(n.estado == NumeroDigitado::Estado::NaoInteiro
                                             ? MensagemQtdParcelasInteira
                                             : QStringLiteral("Quantidade de parcelas deve ser numérica"),
                                         true, false);
        // The refusal also marks the field with its own message as the hint, so the mark stays
        // after the leave.
        r.marca = Marca::Marcar;
        r.dica = r.mensagem;
        return r;
    }
    if (n.valor.zero())
        return campoRecusado(QStringLiteral("Quantidade de parcelas deve ser maior que zero"), true, false);
    return campoDesmarcado();
}

ResultadoCampo checarPrazoParcelas(bool opcaoPrazo, const QString &texto)
{
    // With the deadline option off, the field's mark is cleared whatever the box holds.
    if (!opcaoPrazo)
        return campoDesmarcado();
    if (vazio(texto))
        return campoMarcado(QStringLiteral("Informe o prazo das parcelas"));
    const NumeroDigitado v = lerDias(texto);
    if (v.estado == NumeroDigitado::Estado::NaoInteiro)
        return campoRecusado(MensagemPrazoParcelasInteiro, true, false);
    // A fractional deadline is refused above, but any other unreadable text only marks the field
    // with "Prazo inválido" and lets the leave go.
    if (!v.lido())
        return campoMarcado(QStringLiteral("Prazo inválido"));
    if (!v.valor.zero())
        return campoDesmarcado();
    return campoRecusado(QStringLiteral("O prazo deve ser maior que zero"), true, false);
}

ResultadoCampo checarValorTitulo(const QString &texto, bool bloquetoEscolhido, const QString &docBloqueto)
{
    if (vazio(texto))
        return campoMarcado(QStringLiteral("Informe o valor do título"));
    // More decimals than the cents it keeps: refused as typed, never rounded.
    const NumeroDigitado leitura = lerDecimal(texto, 2);
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return campoRecusado(MensagemValorTituloCasas, true, false);
    // A value read is shown with thousands dots and two decimals ("1234,5" gives "1.234,50");
    // unread text is kept as typed, so the comma tests below see it.
    const QString formatado = leitura.lido() ? formatarNumero(leitura.valor, u"##,###,##0.00") : texto;
    ResultadoCampo r;
    r.texto = formatado;
    const qsizetype virgula = formatado.indexOf(u',');
    if (virgula < 0) {
        r.mensagem = QStringLiteral("Informe a vírgula separando a parte inteira da parte decimal.");
        r.recusa = true;
        return r;
    }
    if (formatado.size() - virgula - 1 > 2) {
        r.mensagem = QStringLiteral("A parte decimal deve ter somente 2 dígitos.");
        r.recusa = true;
        return r;
    }
    const std::optional<NumeroTexto> v = leitura.numero();
    if (!v) {
        ResultadoCampo c = campoRecusado(QStringLiteral("O valor do título deve ser numérico"));
        c.texto = formatado;
        return c;
    }
    if (v->zero()) {
        if (!bloquetoEscolhido) {
            // A zero value without a bloqueto type also empties the box.
            r.texto = QString();
            r.mensagem = QStringLiteral("Para título de valor 0,00 o tipo de bloqueto deve ser informado");
            r.recusa = true;
            return r;
        }
        // With a bloqueto type chosen, zero is allowed only for document S01.
        if (docBloqueto.trimmed() != QLatin1String("S01")) {
            ResultadoCampo c = campoRecusado(QStringLiteral("O valor do título deve ser maior do que zero para este bloqueto"));
            c.texto = formatado;
            return c;
        }
    }
    if (QString(formatado).remove(u'.').indexOf(u',') + 1 > 12) {
        ResultadoCampo c = campoRecusado(QStringLiteral("O valor do título deve ter 2 casas depois da vírgula"));
        c.texto = formatado;
        return c;
    }
    ResultadoCampo ok = campoDesmarcado();
    ok.texto = formatado;
    return ok;
}

std::optional<QString> valorTituloAoDigitar(const QString &texto)
{
    const QString simples = QString(texto).remove(u'.');
    // While typing, 13 digits without a comma (dots ignored) get their last two as decimals:
    // "1234567890123" becomes "12345678901,23".
    if (!texto.contains(u',') && simples.size() == 13)
        return simples.left(11) + u',' + simples.mid(11, 2);
    return std::nullopt;
}

// Full when a comma is present and 14 characters remain without dots: 11 integer digits, the comma
// and 2 decimals.
bool valorTituloCompleto(const QString &texto) { return texto.contains(u',') && QString(texto).remove(u'.').size() == 14; }

// --- instruction dates --------------------------------------------------------------------------

ResultadoCampo checarDataInstrucao(int instrucao, const QString &clip, const QString &texto, const QString &vencimento, Data hoje)
{
    // Instruction 3 is the only one that requires a date, and it does not select its text on a
    // refusal; the others do.
    const bool seleciona = instrucao != 3;
    const auto recusa = [seleciona](const QString &m) { return campoRecusado(m, true, seleciona); };
    if (vazio(clip)) {
        if (instrucao == 3)
            return recusa(QStringLiteral("Informe a data do desconto"));
        return aceitar();
    }
    const bool desconto = instrucao == 2 || instrucao == 3;
    if (!Bancos::dataValida(clip))
        return recusa(desconto         ? QStringLiteral("Data do desconto inválida")
                      : instrucao == 9 ? QStringLiteral("Data do juro inválida")
                                       : QStringLiteral("Data da multa inválida"));
    const QString data = aaaammdd(texto);
    // A blank due date leaves venc empty.
    const QString venc = vazio(vencimento) ? QString() : aaaammdd(vencimento);
    if (desconto) {
        // Instruction 2 compares only when a due date exists; instruction 3 compares in every
        // case.
        if (instrucao == 2 && !venc.isEmpty() && data > venc)
            return recusa(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento (") + vencimento
                          + QStringLiteral(") "));
        if (instrucao == 3 && data > venc)
            return recusa(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"));
        // Both discount kinds refuse a date before today.
        if (data < hoje.aaaaMmDd())
            return recusa(QStringLiteral("A data de desconto não pode ser menor que a data do dia"));
        return aceitar();
    }
    // Interest (9) and fine dates must not precede the due date; with venc empty no date string is
    // less, so every date passes.
    if (data < venc)
        return recusa((instrucao == 9 ? QStringLiteral("Data do Juro deve ser maior ou igual a data de vencimento (")
                                      : QStringLiteral("Data da multa deve ser maior ou igual a data de vencimento ("))
                      + vencimento + u')');
    return aceitar();
}

// --- instruction values -----------------------------------------------------------------------------

namespace {

struct RegraValor {
    QString informe; // blank refused with this; empty: blank accepted
    QString naoNumerico;
    bool naoNumericoSeleciona = false;
    QString zero; // empty: no zero test
    // When set, the zero test runs only after the title's value is read, and its refusal selects
    // the text.
    bool zeroAposFormatar = false;
    // Pattern for the box's reformatted text.
    QStringView padrao;
    // multiplicador and divisor form the ratio passed to acimaDoLimite and textoLimite: 99/100 for
    // discounts, 17/3000 for interest, 2/10 for the fine.
    long long multiplicador = 99;
    long long divisor = 100;
    QString prefixoLimite;
    QString digitos;
    // Whether the limit and digit-count refusals select the text.
    bool selecionaLimite = true;
};

// Instructions 2, 8, 9 and the default (the fine, 14) accept a blank box; 3 to 7 require a value.
// The cases also differ in message wording and capitals, display pattern and when zero is tested.
RegraValor regraValor(int instrucao)
{
    const QString informe = QStringLiteral("Informe o valor do desconto");
    const QString nnMaiusculo = QStringLiteral("O Valor do desconto deve ser numérico");
    const QString nnMinusculo = QStringLiteral("O valor do desconto deve ser numérico");
    const QString limiteDesconto = QStringLiteral("Valor do desconto não pode ser maior do que R$ ");
    const QString digitosDesconto = QStringLiteral(
        "O valor do desconto deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)");
    const QStringView longo = u"###,###,###,###,##0.00";
    switch (instrucao) {
    case 2:
        return {QString(),      nnMinusculo,     false, QStringLiteral("O valor do desconto deve ser maior do que zero"),
                false,          u"#,##0.00",     99,    100,
                limiteDesconto, digitosDesconto, true};
    case 3:
        return {informe, nnMaiusculo, false, QString(), false, u"##0.00", 99, 100, limiteDesconto, digitosDesconto, false};
    case 4:
        return {informe,        nnMaiusculo,     false, QStringLiteral("O Valor do desconto deve ser maior do que zero"),
                false,          longo,           99,    100,
                limiteDesconto, digitosDesconto, true};
    case 5:
    case 6:
        return {informe, nnMaiusculo, false, QString(), false, longo, 99, 100, limiteDesconto, digitosDesconto, false};
    case 7:
        return {informe, nnMinusculo, false, QString(), false, longo, 99, 100, limiteDesconto, digitosDesconto, false};
    case 8:
    case 9:
        return {QString(),
                QStringLiteral("O valor do juro deve ser numérico"),
                false,
                QStringLiteral("O valor do juro deve ser maior do que zero."),
                false,
                longo,
                17,
                3000,
                QStringLiteral("Valor do Juro não pode ser maior do que R$ "),
                QStringLiteral("O valor do juro deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)"),
                true};
    default: // 14
        return {QString(),
                QStringLiteral("Valor da Multa deve ser numérico "),
                true,
                QStringLiteral("Valor da Multa deve ser maior do que zero "),
                true,
                u"##0.00",
                2,
                10,
                QStringLiteral("Valor da Multa não pode ser maior do que R$ "),
                QStringLiteral("O valor da multa deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)"),
                true};
    }
}

} // namespace

ResultadoCampo checarValorInstrucao(int instrucao, const QString &texto, const QString &valorTitulo)
{
    const RegraValor regra = regraValor(instrucao);
    if (vazio(texto)) {
        if (regra.informe.isEmpty())
            return aceitar();
        return campoRecusado(regra.informe, true, false);
    }
    const NumeroDigitado leitura = lerDecimal(texto, 2);
    // More than two decimals are refused with the text selected, before any other test.
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return campoRecusado(mensagemCasasDecimais(nomeCampoValor(instrucao), 2), true, true);
    const std::optional<NumeroTexto> v = leitura.numero();
    if (!v)
        return campoRecusado(regra.naoNumerico, true, regra.naoNumericoSeleciona);
    // Zero is tested here only when the rule has a zero message and does not defer the test.
    if (!regra.zero.isEmpty() && !regra.zeroAposFormatar && v->zero())
        return campoRecusado(regra.zero, true, false);
    const QString formatado = formatarNumero(*v, regra.padrao);
    const auto comTexto = [&formatado](ResultadoCampo r) {
        r.texto = formatado;
        return r;
    };
    // Without a title value the amount is accepted, formatted, so the deferred zero test, the
    // limit and the digit count are all skipped.
    const std::optional<NumeroTexto> titulo = valorTituloLido(valorTitulo);
    if (!titulo)
        return comTexto(aceitar());
    if (!regra.zero.isEmpty() && regra.zeroAposFormatar && v->zero())
        return comTexto(campoRecusado(regra.zero, true, true));
    if (acimaDoLimite(*v, *titulo, regra.multiplicador, regra.divisor))
        return comTexto(campoRecusado(regra.prefixoLimite + textoLimite(*titulo, regra.multiplicador, regra.divisor), true,
                                      regra.selecionaLimite));
    // Counted on the formatted text, so thousands dots do not count as digits.
    if (digitosSemSeparadores(formatado) > 13)
        return comTexto(campoRecusado(regra.digitos, true, regra.selecionaLimite));
    return comTexto(aceitar());
}

ResultadoCampo checarAbatimento(const QString &texto, const QString &valorTitulo)
{
    if (vazio(texto))
        return aceitar();
    const NumeroDigitado leitura = lerDecimal(texto, 2);
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return campoRecusado(mensagemCasasDecimais(nomeCampoValor(1), 2), true, true);
    const std::optional<NumeroTexto> v = leitura.numero();
    if (!v)
        return campoRecusado(QStringLiteral("O valor do abatimento deve ser numérico"), true, false);
    if (v->zero())
        return campoRecusado(QStringLiteral("O valor do abatimento deve ser maior do que zero"), true, false);
    const QString formatado = formatarNumero(*v, u"##0.00");
    const auto comTexto = [&formatado](ResultadoCampo r) {
        r.texto = formatado;
        return r;
    };
    const std::optional<NumeroTexto> titulo = valorTituloLido(valorTitulo);
    if (!titulo)
        return comTexto(aceitar());
    // The rebate must be strictly below the title's value; an equal value is refused too, with the
    // text selected but the focus not taken back.
    if (NumeroTexto::comparar(*v, *titulo) >= 0)
        return comTexto(
            campoRecusado(QStringLiteral("O valor do abatimento deve ser menor do que o valor do Título"), false, true));
    if (digitosSemSeparadores(formatado) > 13)
        return comTexto(campoRecusado(
            QStringLiteral("O valor do abatimento deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)"), true, false));
    return comTexto(aceitar());
}

QString percentualMultaDaCarteira(const QString &texto, const QString &codRemessa)
{
    const QString remessa = codRemessa.trimmed().toUpper();
    // Remittance code "S" or "R" (any case, blanks ignored) shows three decimals, any other one.
    return formatarTexto(texto, remessa == QLatin1String("S") || remessa == QLatin1String("R") ? u"##0.000" : u"##0.0");
}

ResultadoCampo checarPercentualInstrucao(int instrucao, const QString &texto, const std::optional<QString> &codRemessa)
{
    const auto maior = [](const NumeroTexto &v, int limite) {
        return NumeroTexto::comparar(v, NumeroTexto::inteiro(limite)) > 0;
    };
    // casasPercentual gives each instruction's decimals, and the too-many-decimals refusal
    // precedes every instruction's own tests.
    const int casas = casasPercentual(instrucao);
    const NumeroDigitado leitura = lerDecimal(texto, casas);
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return campoRecusado(mensagemCasasDecimais(nomeCampoPercentual(instrucao), casas), true, true);
    const std::optional<NumeroTexto> v = leitura.numero();
    switch (instrucao) {
    case 3:
    case 7: {
        if (vazio(texto))
            return campoRecusado(instrucao == 3 ? QStringLiteral("Informe o percentual de desconto")
                                                : QStringLiteral("Informe o percentual do desconto"),
                                 true, false);
        if (!v)
            return campoRecusado(QStringLiteral("O percentual do desconto deve ser numérico"), true, false);
        // Over 99 is refused yet the box still shows the value with two decimals; 99 itself
        // passes.
        ResultadoCampo r = maior(*v, 99)
                               ? campoRecusado(QStringLiteral("O percentual do desconto deve ser de até 99%"), true, false)
                               : aceitar();
        r.texto = formatarNumero(*v, u"##0.00");
        return r;
    }
    case 18: {
        if (vazio(texto))
            return avisar(QStringLiteral("Informe a taxa de desconto"));
        ResultadoCampo r;
        if (!v)
            r = campoRecusado(QStringLiteral("A taxa de desconto deve ser numérica"), true, false);
        else if (maior(*v, 99))
            r = campoRecusado(QStringLiteral("A taxa de desconto deve ser de até 99%"), true, false);
        r.texto = v ? formatarNumero(*v, u"##0.00") : texto;
        return r;
    }
    case 10: {
        if (vazio(texto))
            return campoRecusado(QStringLiteral("Informe o percentual de juros"), true, false);
        if (!v)
            return campoRecusado(QStringLiteral("O percentual do juro deve ser numérico"), true, false);
        // Over 17 is refused before the sign test; a zero or negative value is refused without
        // taking the focus back.
        if (maior(*v, 17))
            return campoRecusado(QStringLiteral("O percentual do juro deve ser de até 17%"), true, true);
        ResultadoCampo r;
        if (!v->positivo())
            r = campoRecusado(QStringLiteral("Percentual de Juros deve ser maior do que zero."), false, false);
        r.texto = formatarNumero(*v, u"##0.00");
        return r;
    }
    default: { // 12 and 13
        if (vazio(texto))
            return aceitar();
        const auto falha = [](const QString &m, const std::optional<QString> &t) {
            ResultadoCampo r = campoRecusado(m, true, true);
            r.texto = t;
            return r;
        };
        if (!v)
            return falha(QStringLiteral("O percentual da multa deve ser numérico"), std::nullopt);
        const QString zero = QStringLiteral("O percentual da multa deve ser maior do que zero");
        // Instruction 12 refuses zero before the 20% test with the text unchanged; 13 refuses it
        // only after, showing the one-decimal text.
        if (instrucao == 12 && v->zero())
            return falha(zero, std::nullopt);
        const QString umaCasa = formatarNumero(*v, u"##0.0");
        if (maior(*v, 20))
            return falha(QStringLiteral("O percentual da multa deve ser de até 20%"), umaCasa);
        if (instrucao == 13 && v->zero())
            return falha(zero, umaCasa);
        ResultadoCampo r;
        // With a remittance code, the accepted text takes that code's count of decimals.
        r.texto = codRemessa ? percentualMultaDaCarteira(umaCasa, *codRemessa) : umaCasa;
        return r;
    }
    }
}

ResultadoCampo checarPrazoInstrucao(int instrucao, const QString &texto)
{
    const NumeroDigitado n = lerDias(texto);
    using E = NumeroDigitado::Estado;
    switch (instrucao) {
    // The interest term only warns and returns the focus; it is never refused.
    case 11:
        if (n.estado == E::Vazio)
            return avisar(QStringLiteral("Informe o prazo do juro"));
        if (n.estado == E::NaoInteiro)
            return avisar(mensagemDiasInteiros(nomeCampoPrazo(11)));
        if (!n.lido())
            return avisar(QStringLiteral("O prazo do juro deve ser numérico"));
        return aceitar();
    case 12:
    case 13:
        // For the fine's term only a fractional or non-numeric text is refused; a blank passes.
        if (n.estado == E::NaoInteiro)
            return campoRecusado(mensagemDiasInteiros(nomeCampoPrazo(instrucao)), true, true);
        if (n.estado == E::NaoNumerico)
            return campoRecusado(QStringLiteral("O prazo da multa deve ser numérico"), true, false);
        return aceitar();
    case 15: {
        if (n.estado == E::Vazio)
            return aceitar();
        if (n.estado == E::NaoInteiro)
            return campoRecusado(mensagemDiasInteiros(nomeCampoPrazo(15)), true, true);
        if (!n.lido())
            return campoRecusado(QStringLiteral("O prazo da baixa deve ser numérico"), true, true);
        // A blank passes; up to 60 days is accepted, 61 is refused.
        if (NumeroTexto::comparar(n.valor, NumeroTexto::inteiro(60)) > 0)
            return campoRecusado(QStringLiteral("O prazo para baixa deve ser até 60 dias"), true, true);
        return aceitar();
    }
    default: { // 16
        if (n.estado == E::Vazio)
            return aceitar();
        if (n.estado == E::NaoInteiro)
            return campoRecusado(mensagemDiasInteiros(nomeCampoPrazo(16)), true, true);
        if (!n.lido())
            return campoRecusado(QStringLiteral("O prazo de protesto deve ser numérico"), true, false);
        // Bounds are inclusive: 3 and 99 pass, 2 is refused without taking the focus back.
        if (!prazoProtestoAceito(n.valor))
            return campoRecusado(QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"), false, true);
        return aceitar();
    }
    }
}

// Subjects for the built messages; any number not listed is the protest term.
QString nomeCampoPrazo(int instrucao)
{
    switch (instrucao) {
    case 11:
        return QStringLiteral("O prazo do juro");
    case 12:
    case 13:
        return QStringLiteral("O prazo da multa");
    case 15:
        return QStringLiteral("O prazo da baixa");
    default:
        return QStringLiteral("O prazo de protesto");
    }
}

// Any number not listed is a discount.
QString nomeCampoValor(int instrucao)
{
    switch (instrucao) {
    case 1:
        return QStringLiteral("O valor do abatimento");
    case 8:
    case 9:
        return QStringLiteral("O valor do juro");
    case 14:
        return QStringLiteral("O valor da multa");
    default:
        return QStringLiteral("O valor do desconto");
    }
}

// Any number not listed is a discount percentage.
QString nomeCampoPercentual(int instrucao)
{
    switch (instrucao) {
    case 10:
        return QStringLiteral("O percentual do juro");
    case 12:
    case 13:
        return QStringLiteral("O percentual da multa");
    case 18:
        return QStringLiteral("A taxa de desconto");
    default:
        return QStringLiteral("O percentual do desconto");
    }
}

bool prazoProtestoAceito(const NumeroTexto &dias)
{
    return NumeroTexto::comparar(dias, NumeroTexto::inteiro(3)) >= 0
           && NumeroTexto::comparar(dias, NumeroTexto::inteiro(99)) <= 0;
}

// An empty answer means the CEP suits the species. Species 8057 needs a number between 90000000
// and 99999999, blanks around ignored and non-numbers refused.
QString regraEspecieCep(Conexao &conexao, const QString &especie, const QString &cep)
{
    if (especie == QLatin1String("8057")) {
        bool ok = false;
        const long long n = cep.trimmed().toLongLong(&ok);
        if (!ok || n < 90000000 || n > 99999999)
            return QStringLiteral("CEP deve estar entre 90000000 a 99999999 para a carteira informada");
        return QString();
    }
    if (especie == QLatin1String("8153") || especie == QLatin1String("8257") || especie == QLatin1String("8450")
        || especie == QLatin1String("8156")) {
        const std::optional<LocalidadeCep> faixa = localidadeDoCep(conexao, cep);
        // A CEP whose locality is found must be served by CodigoBancoProprio; a CEP with no
        // locality found passes.
        if (faixa && faixa->codBanco.trimmed() != CodigoBancoProprio)
            return QStringLiteral("O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a "
                                  "carteira informada.");
    }
    return QString();
}

} // namespace fx::titles
