/*
 * Checks each box of the title edit screen and returns a ResultadoCampo: a message to show, and
 * whether the box is marked, unmarked or refused, whether focus and selection are kept, and the
 * rewritten text. Boxes that behave as on the entry screen are handed to its checks
 * (checarSeuNumero, checarValorInstrucao, checarDataInstrucao, checarPercentualInstrucao,
 * checarPrazoInstrucao). The rest are checked here. The amount boxes of instructions 2, 4, 8, 9
 * and 14 are driven by one RegraValorAlteracao table, so their order of checks differs only
 * through its fields. Every function works only on its arguments, with today's date passed in as
 * hoje.
 */
#include "titles/edit/camposalteracao.h"

#include "core/bibliotecas/bancarias.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/numerostitulo.h"

namespace fx::titles {
namespace {

// A refusal on the edit screen: the message, the focus kept in the field,
// the text selected when asked.
ResultadoCampo recusaAlteracao(const QString &mensagem, bool seleciona) { return campoRecusado(mensagem, true, seleciona); }

// Attaches the rewritten text, so the box shows the formatted value whether it is accepted or
// refused.
ResultadoCampo comTextoAlteracao(ResultadoCampo r, const QString &texto)
{
    r.texto = texto;
    return r;
}

// How each amount box of the edit screen words and orders its check.
struct RegraValorAlteracao {
    // Refusal for text that does not read as a number. The flag beside it says whether the text is
    // selected.
    QString naoNumerico;
    bool naoNumericoSeleciona = false;
    // Refusal for a zero amount, with its own selection flag.
    QString zero;
    bool zeroSeleciona = false;
    bool zeroAposLimite = false; // the fine: tested on the rewritten value, after the bound
    QStringView padrao;
    // The multiplier and the divisor go with the title value to acimaDoLimite and textoLimite.
    // Boxes 2 and 4 keep the defaults of 99 and 100.
    long long multiplicador = 99;
    long long divisor = 100;
    QString prefixoLimite;
    QString digitos; // empty: no digit check
};

const QString LimiteDescontoAlteracao = QStringLiteral("Valor do desconto não pode ser maior do que R$ ");
const QString DigitosDescontoAlteracao = QStringLiteral(
    "O valor do desconto deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)");

// Any number other than 2, 4, 8 or 9 falls to the default branch and gets the fine's rule.
RegraValorAlteracao regraValorAlteracao(int instrucao)
{
    RegraValorAlteracao r;
    switch (instrucao) {
    case 2:
        r.naoNumerico = QStringLiteral("O valor do desconto deve ser numérico");
        r.naoNumericoSeleciona = true;
        r.zero = QStringLiteral("O valor do desconto deve ser maior do que zero");
        r.zeroSeleciona = true;
        r.padrao = u"##0.00";
        r.prefixoLimite = LimiteDescontoAlteracao;
        r.digitos = DigitosDescontoAlteracao;
        break;
    case 4:
        r.naoNumerico = QStringLiteral("O Valor do desconto deve ser numérico");
        r.zero = QStringLiteral("O Valor do desconto deve ser maior do que zero");
        r.padrao = u"###,###,###,###,##0.00";
        r.prefixoLimite = LimiteDescontoAlteracao;
        r.digitos = DigitosDescontoAlteracao;
        break;
    case 8:
    case 9:
        r.naoNumerico = QStringLiteral("O valor do juro deve ser numérico");
        r.zero = QStringLiteral("O valor do juro deve ser maior do que zero");
        // Box 8 selects the text on a zero value; box 9 does not.
        r.zeroSeleciona = instrucao == 8;
        r.padrao = u"###,###,###,###,##0.00";
        r.multiplicador = 17;
        r.divisor = 3000;
        r.prefixoLimite = QStringLiteral("Valor do Juro não pode ser maior do que R$ ");
        r.digitos = QStringLiteral("O valor do Juro deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)");
        break;
    default: // 14
        r.naoNumerico = QStringLiteral("Valor da Multa deve ser numérico ");
        r.naoNumericoSeleciona = true;
        r.zero = QStringLiteral("Valor da Multa deve ser maior do que zero");
        r.zeroSeleciona = true;
        r.zeroAposLimite = true;
        r.padrao = u"##0.00";
        // The fine sets no digit text, so the 13-digit check never runs for it.
        r.multiplicador = 2;
        r.divisor = 10;
        r.prefixoLimite = QStringLiteral("Valor da Multa não pode ser maior do que R$ ");
        break;
    }
    return r;
}

// Counts what is left once dots and commas are removed: "1.234,56" becomes "123456", which is 6.
qsizetype digitosDoValorAlteracao(const QString &texto) { return QString(texto).remove(u'.').remove(u',').size(); }

} // namespace

// --- title data ----------------------------------------------------------------------------

ResultadoCampo checarVencimentoAlteracao(const QString &clip, const QString &texto, const QString &clipEmissao,
                                         const QString &textoEmissao, Data hoje)
{
    // An empty box is marked, not refused, so the user can leave it.
    if (vazio(clip))
        return campoMarcado(QStringLiteral("Informe a data de vencimento"));
    if (!Bancos::dataValida(clip))
        return recusaAlteracao(QStringLiteral("Data de vencimento inválida"), true);
    // With no issue date there is nothing to compare with; the save asks for one.
    if (!vazio(clipEmissao) && aaaammdd(textoEmissao) > aaaammdd(texto))
        return recusaAlteracao(QStringLiteral("Data de vencimento deve ser igual ou maior data de emissão"), true);
    const std::optional<Data> d = Data::lerDdMmAaaa(texto.trimmed());
    // An unreadable date skips this check. A due date 59 days behind hoje passes silently; 60 days
    // behind it gets the notice.
    if (d && *d < hoje && d->diasAte(hoje) > 59) {
        // Told, not refused: the save refuses it.
        ResultadoCampo r;
        r.mensagem = QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida.");
        r.foco = true;
        return r;
    }
    return campoDesmarcado();
}

ResultadoCampo checarSeuNumeroAlteracao(const QString &texto)
{
    ResultadoCampo r = checarSeuNumero(texto);
    // Painted, with no tool tip.
    if (vazio(texto))
        r.dica.clear();
    return r;
}

bool valorTituloNegativo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.startsWith(u'-') && numerico(QStringView(t).mid(1));
}

ResultadoCampo checarValorTituloAlteracao(const QString &texto, bool bloquetoEscolhido, const QString &docBloqueto)
{
    if (vazio(texto))
        return campoMarcado(QStringLiteral("Informe o valor do Título"));
    // A pasted minus sign is kept through the rewriting; "-0" is zero.
    const bool comSinal = valorTituloNegativo(texto);
    // Unsigned text is kept untrimmed; signed text loses its blanks and the minus sign.
    const QString semSinal = comSinal ? texto.trimmed().mid(1) : texto;
    // More decimals than the cents it keeps: refused as typed, never rounded.
    const NumeroDigitado leitura = lerDecimal(semSinal, 2);
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return recusaAlteracao(MensagemValorTituloCasas, false);
    const std::optional<NumeroTexto> v = leitura.numero();
    const bool negativo = comSinal && !(v && v->zero());
    // Readable text is rewritten to two decimals; unreadable text is shown as it was typed,
    // without its sign.
    const QString formatado = (negativo ? QStringLiteral("-") : QString()) + (v ? formatarNumero(*v, u"##0.00") : semSinal);
    // Refuses while showing the rewritten text, but with neither focus nor selection set.
    const auto semSelecionar = [&formatado](const QString &mensagem) {
        ResultadoCampo r;
        r.texto = formatado;
        r.mensagem = mensagem;
        r.recusa = true;
        return r;
    };
    // These two checks run even on unreadable text, so "abc" gets the comma message before the
    // numeric one.
    const qsizetype virgula = formatado.indexOf(u',');
    if (virgula < 0)
        return semSelecionar(QStringLiteral("Informe a vírgula separando a parte inteira da parte decimal."));
    // Reached only by unreadable text, because readable text already has two decimals. For
    // example, "1x,345" has three digits after its comma.
    if (formatado.size() - virgula - 1 > 2)
        return semSelecionar(QStringLiteral("A parte decimal deve ter somente 2 dígitos."));
    if (negativo)
        return comTextoAlteracao(recusaAlteracao(MensagemValorTituloPositivo, true), formatado);
    if (!v)
        return comTextoAlteracao(recusaAlteracao(QStringLiteral("O valor do título deve ser numérico"), true), formatado);
    if (v->zero()) {
        // A zero title with no bloqueto chosen is refused and its box is emptied.
        if (!bloquetoEscolhido) {
            ResultadoCampo r = semSelecionar(QStringLiteral("Para título de valor 0,00 o tipo de bloqueto deve ser informado"));
            r.texto = QString();
            return r;
        }
        // Only bloqueto S01 accepts a zero value.
        if (docBloqueto.trimmed() != QLatin1String("S01"))
            return comTextoAlteracao(
                recusaAlteracao(QStringLiteral("O valor do título deve ser maior do que zero para este bloqueto"), true),
                formatado);
    }
    if (QString(formatado).remove(u'.').indexOf(u',') + 1 > 12)
        return comTextoAlteracao(recusaAlteracao(QStringLiteral("O valor do título deve ter 2 casas depois da vírgula"), true),
                                 formatado);
    return comTextoAlteracao(campoDesmarcado(), formatado);
}

// --- instructions --------------------------------------------------------------------------------

ResultadoCampo checarValorInstrucaoAlteracao(int instrucao, const QString &texto, const QString &valorTitulo)
{
    // Boxes 03, 05, 06 and 07 behave as on the entry screen.
    if (instrucao == 3 || instrucao == 5 || instrucao == 6 || instrucao == 7)
        return checarValorInstrucao(instrucao, texto, valorTitulo);
    // The rule is read before the empty test, and an empty box is accepted untouched.
    const RegraValorAlteracao regra = regraValorAlteracao(instrucao);
    if (vazio(texto))
        return ResultadoCampo{};
    const NumeroDigitado leitura = lerDecimal(texto, 2);
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return recusaAlteracao(mensagemCasasDecimais(nomeCampoValor(instrucao), 2), true);
    const std::optional<NumeroTexto> v = leitura.numero();
    if (!v)
        return recusaAlteracao(regra.naoNumerico, regra.naoNumericoSeleciona);
    // The value as typed, before it is brought to two decimals.
    if (!regra.zeroAposLimite && v->zero())
        return recusaAlteracao(regra.zero, regra.zeroSeleciona);
    const QString formatado = formatarNumero(*v, regra.padrao);
    // Without a title value there is no bound to test, so the rewritten value is accepted.
    if (vazio(valorTitulo))
        return comTextoAlteracao(ResultadoCampo{}, formatado);
    const std::optional<NumeroTexto> titulo = lerNumero(valorTitulo);
    // The bound is skipped, and the value accepted, when the title value does not read as a
    // number.
    if (!titulo) // the title value's own check refuses it
        return comTextoAlteracao(ResultadoCampo{}, formatado);
    if (acimaDoLimite(*v, *titulo, regra.multiplicador, regra.divisor))
        return comTextoAlteracao(
            recusaAlteracao(regra.prefixoLimite + textoLimite(*titulo, regra.multiplicador, regra.divisor), true), formatado);
    // For the fine, zero is tested only after the bound has been checked.
    if (regra.zeroAposLimite && v->zero())
        return comTextoAlteracao(recusaAlteracao(regra.zero, regra.zeroSeleciona), formatado);
    if (!regra.digitos.isEmpty() && digitosDoValorAlteracao(formatado) > 13)
        return comTextoAlteracao(recusaAlteracao(regra.digitos, true), formatado);
    return comTextoAlteracao(ResultadoCampo{}, formatado);
}

ResultadoCampo checarDataInstrucaoAlteracao(int instrucao, const QString &clip, const QString &texto, const QString &vencimento,
                                            Data hoje)
{
    // Only the discount date of box 2 is checked differently from the entry screen.
    if (instrucao != 2)
        return checarDataInstrucao(instrucao, clip, texto, vencimento, hoje);
    if (vazio(clip))
        return ResultadoCampo{};
    if (!Bancos::dataValida(clip))
        return recusaAlteracao(QStringLiteral("Data do desconto inválida"), true);
    // Compared with a blank due date as well: every date is then later.
    const QString data = aaaammdd(texto);
    const QString venc = vazio(vencimento) ? QString() : aaaammdd(vencimento);
    // A blank due date also leaves the refusal message with empty parentheses.
    if (data > venc)
        return recusaAlteracao(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento (")
                                   + (vazio(vencimento) ? QString() : vencimento) + QStringLiteral(") "),
                               true);
    // Dates are compared as text against today's aaaaMmDd: today passes, yesterday is refused.
    if (data < hoje.aaaaMmDd())
        return recusaAlteracao(QStringLiteral("A data de desconto não pode ser menor que a data do dia"), true);
    return ResultadoCampo{};
}

ResultadoCampo checarPercentualInstrucaoAlteracao(int instrucao, const QString &texto)
{
    // An empty rate in box 18 is refused without selection, before the entry screen's check is
    // reached.
    if (instrucao == 18 && vazio(texto))
        return recusaAlteracao(QStringLiteral("Informe a taxa de desconto"), false);
    if (instrucao != 12 && instrucao != 13)
        return checarPercentualInstrucao(instrucao, texto);
    // The fine percentages: one decimal, the bounds on the rewritten value.
    if (vazio(texto))
        return ResultadoCampo{};
    // Too many decimals is refused as it was typed, never rounded.
    const NumeroDigitado leitura = lerDecimal(texto, casasPercentual(instrucao));
    if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
        return recusaAlteracao(mensagemCasasDecimais(nomeCampoPercentual(instrucao), casasPercentual(instrucao)), true);
    const std::optional<NumeroTexto> v = leitura.numero();
    if (!v)
        return recusaAlteracao(QStringLiteral("O percentual da multa deve ser numérico"), true);
    const QString umaCasa = formatarNumero(*v, u"##0.0");
    // 20 passes and 20,1 is refused. Both the bound and the zero test compare the value as read,
    // while the box shows its one-decimal form.
    if (NumeroTexto::comparar(*v, NumeroTexto::inteiro(20)) > 0)
        return comTextoAlteracao(recusaAlteracao(QStringLiteral("O percentual da multa deve ser de até 20%"), true), umaCasa);
    if (v->zero())
        return comTextoAlteracao(recusaAlteracao(QStringLiteral("O percentual da multa deve ser maior do que zero"), true),
                                 umaCasa);
    return comTextoAlteracao(ResultadoCampo{}, umaCasa);
}

ResultadoCampo checarPrazoInstrucaoAlteracao(int instrucao, const QString &texto)
{
    const NumeroDigitado prazo = lerDias(texto);
    using E = NumeroDigitado::Estado;
    // Box 11 refuses an empty term, does not select the text for a term that is not numeric, and
    // has no range.
    if (instrucao == 11) {
        if (prazo.estado == E::Vazio)
            return recusaAlteracao(QStringLiteral("Informe o prazo do juro"), false);
        if (prazo.estado == E::NaoInteiro)
            return recusaAlteracao(mensagemDiasInteiros(nomeCampoPrazo(11)), true);
        if (!prazo.lido())
            return recusaAlteracao(QStringLiteral("O prazo do juro deve ser numérico"), false);
        return ResultadoCampo{};
    }
    // Every box other than 11 and 16 behaves as on the entry screen.
    if (instrucao != 16)
        return checarPrazoInstrucao(instrucao, texto);
    // An empty protest term is accepted; box 11 refuses an empty one.
    if (prazo.estado == E::Vazio)
        return ResultadoCampo{};
    if (prazo.estado == E::NaoInteiro)
        return recusaAlteracao(mensagemDiasInteiros(nomeCampoPrazo(16)), true);
    if (!prazo.lido())
        return recusaAlteracao(QStringLiteral("O prazo de protesto deve ser numérico"), true);
    // A whole number outside what prazoProtestoAceito takes is refused with the 3-to-99 message.
    if (!prazoProtestoAceito(prazo.valor))
        return recusaAlteracao(QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"), true);
    return ResultadoCampo{};
}

// --- payer ----------------------------------------------------------------------------------------

ResultadoCampo checarInscricaoPagador(TipoPagador tipo, const QString &clip)
{
    // With no type chosen, the message is shown but the box is neither marked nor refused.
    if (tipo == TipoPagador::Nenhum) {
        ResultadoCampo r;
        r.mensagem = QStringLiteral("Informe o tipo de inscrição do pagador (CNPJ, CPF ou Outros)");
        return r;
    }
    if (vazio(clip))
        return campoMarcado(QStringLiteral("Informe a inscrição do pagador"));
    // CNPJ and CPF count the trimmed characters. The other kinds count the untrimmed ones, and an
    // accepted value unmarks the box.
    const qsizetype n = clip.trimmed().size();
    switch (tipo) {
    case TipoPagador::Cnpj:
        if (n != 14)
            return recusaAlteracao(QStringLiteral("CNPJ deve ter 14 dígitos"), true);
        return ResultadoCampo{};
    case TipoPagador::Cpf:
        if (n != 11)
            return recusaAlteracao(QStringLiteral("CPF deve ter 11 dígitos"), true);
        return ResultadoCampo{};
    default:
        if (clip.size() > 14)
            return recusaAlteracao(QStringLiteral("Inscrição deve ter 14 dígitos"), true);
        return campoDesmarcado();
    }
}

} // namespace fx::titles
