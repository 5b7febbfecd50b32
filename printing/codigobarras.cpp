/*
 * Composes a boleto's 44-digit bar code and 47-digit linha digitável from a dictionary. Every
 * check digit comes from an external library through small wrappers that return an empty string
 * when no digit comes back. BprMontaCodigoBarras validates the fields, builds the 25-digit campo
 * livre and the due-date and amount middle, writes the general digit into the bar code and derives
 * the linha from the same pieces. Every failure becomes an Erro with the CodigoRecusado number and
 * the title named.
 */
#include "printing/codigobarras.h"

#include "core/bibliotecas/bancarias.h"
#include "core/bibliotecas/chkdigit.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"

namespace fx::impressao {

namespace {

// The number of a code that could not be composed.
constexpr int CodigoRecusado = 5;

// A library answer is accepted only when it was calculated and is a single ASCII digit. Anything
// else yields an empty string, which callers test by size.
QString umDigito(const ChkDigit::Resposta &r)
{
    if (!r.calculado() || r.digito < u'0' || r.digito > u'9')
        return QString();
    return QString(r.digito);
}

const Data &dataBase()
{
    // Built once, on first use. This is the date the due-date factor counts from.
    static const Data base(7, 10, 1997);
    return base;
}

} // namespace

QString BprCalculaDvModulo10(const QString &numero) { return umDigito(ChkDigit::digitoCampo(numero)); }

QString BprCalculaDvCodigoBarras(const QString &numero44)
{
    return umDigito(ChkDigit::digitoBarras(numero44, QStringLiteral("I25")));
}

QString BprCalculaNcNossoNumero(const QString &numero)
{
    // The library receives the number and its length. Only an answer of exactly two ASCII digits
    // is passed on.
    const Bancos::Digitos r = Bancos::nnumcalc(numero, int(numero.size()));
    if (!r.calculados() || r.digitos.size() != 2 || !soDigitos(r.digitos))
        return QString();
    return r.digitos;
}

QString BprCalculaNcCampoLivre(const QString &numero23)
{
    QString dv1 = BprCalculaDvModulo10(numero23);
    if (dv1.isEmpty())
        return QString();
    // A one-character buffer for the library to write its digit into.
    QString saida = QStringLiteral(" ");
    qint32 r = Bancos::barcodegen(numero23 + dv1, saida);
    if (r == Bancos::ElevarDigito) {
        // The library asks for the modulus-10 digit raised by one, 9 turning
        // into 0, and is called again with the output as it left it.
        dv1 = QString(QChar(u'0' + (dv1.front().unicode() - u'0' + 1) % 10));
        r = Bancos::barcodegen(numero23 + dv1, saida);
    }
    // The result is dv1 followed by the library's digit. If the raised digit was 9, it becomes 0
    // and the pair starts with 0.
    if (r != 0 || saida.size() != 1 || !soDigitos(saida))
        return QString();
    return dv1 + saida;
}

int fatorVencimento(const QString &dtVencto)
{
    const QString t = dtVencto.trimmed();
    // V and A mean there is no due date, which gives factor 0.
    if (t == QStringLiteral("V") || t == QStringLiteral("A"))
        return 0;
    const auto venc = Data::lerDdMmAaaa(t);
    if (!venc)
        throw Erro(CodigoRecusado, QStringLiteral("A data de vencimento \"%1\" não é uma data válida.").arg(t));
    const std::int64_t dias = dataBase().diasAte(*venc);
    // Days 1000 give 1000 and 9999 give 9999; 10000 wraps back to 1000 and 10001 gives 1001.
    if (dias < 1000)
        throw Erro(CodigoRecusado, QStringLiteral("A data de vencimento %1 é anterior a 03/07/2000 e não pode "
                                                  "constar do código de barras.")
                                       .arg(t));
    // From 1000 the factor runs to 9999 and starts again at 1000.
    return int((dias - 1000) % 9000 + 1000);
}

QString formatarLinhaDigitavel(const QString &l)
{
    // The groups are 5, 5, 5, 6, 5, 6, 1 and 14 digits, 47 in all. Any other length is returned
    // unchanged.
    if (l.size() != 47)
        return l;
    return l.left(5) + u'.' + l.mid(5, 5) + u' ' + l.mid(10, 5) + u'.' + l.mid(15, 6) + u' ' + l.mid(21, 5) + u'.' + l.mid(26, 6)
           + u' ' + l.mid(32, 1) + u' ' + l.mid(33);
}

CodigosBoleto BprMontaCodigoBarras(const DicImpressao &d)
{
    // Every refusal carries the same number, so the outer catch can tell refusals from library
    // errors.
    auto recusa = [&](const QString &motivo) {
        return Erro(
            CodigoRecusado,
            QStringLiteral("Não foi possível montar o código de barras do título de %1: %2").arg(d.identificacao(), motivo));
    };
    try {
        const QString agencia = d.texto(chave::CodAgencia);
        const QString conta = d.texto(chave::CodCedente);
        const QString nossoNum = d.texto(chave::NossoNum);
        if (agencia.size() != 4 || !soDigitos(agencia) || conta.size() != 7 || !soDigitos(conta))
            throw recusa(QStringLiteral("o código do beneficiário não tem agência e conta numéricas."));
        if (nossoNum.size() != 8 || !soDigitos(nossoNum))
            throw recusa(QStringLiteral("o nosso número não tem oito dígitos."));
        if (d.valor < Dinheiro())
            throw recusa(QStringLiteral("o valor do título é negativo."));

        // 2 + 4 + 7 + 8 + 2 = 23 digits; the two check digits make the 25-digit campo livre.
        const QString campo23 = QStringLiteral("21") + agencia + conta + nossoNum + QStringLiteral("40");
        const QString nc = BprCalculaNcCampoLivre(campo23);
        if (nc.size() != 2)
            throw recusa(QStringLiteral("os dígitos do campo livre não puderam ser calculados."));
        const QString campoLivre = campo23 + nc;

        // The amount in cents is padded to 10 digits. A longer amount leaves no room for the
        // factor and fills the whole 14-digit middle, so a 12-digit amount is padded to 14 and no
        // factor is written. Anything over 14 digits is refused.
        QString valor = QString::number(d.valor.unidades()).rightJustified(10, u'0');
        QString meio;
        if (valor.size() <= 10) {
            int fator = 0;
            try {
                fator = fatorVencimento(d.texto(chave::DtVencto));
            } catch (const Erro &e) {
                throw recusa(e.descricao());
            }
            meio = QString::number(fator).rightJustified(4, u'0') + valor;
        } else if (valor.size() <= 14) {
            meio = valor.rightJustified(14, u'0');
        } else {
            throw recusa(QStringLiteral("o valor do título é grande demais."));
        }

        // 5 + 14 + 25 = 44 digits. The general digit is computed with a 0 at position 4 and then
        // written into that place.
        QString barras = QStringLiteral("90790") + meio + campoLivre;
        const QString geral = BprCalculaDvCodigoBarras(barras);
        if (geral.size() != 1)
            throw recusa(QStringLiteral("o dígito geral do código de barras não pôde ser calculado."));
        barras[4] = geral.front();

        // The 29 digits (4 + 25) are cut into 9, 10 and 10, and each part is followed by its
        // modulus-10 digit, 32 digits so far. The general digit and the 14-digit middle then
        // complete the 47.
        const QString base = QStringLiteral("9079") + campoLivre;
        QString linha;
        for (const auto &[inicio, tamanho] : {std::pair{0, 9}, std::pair{9, 10}, std::pair{19, 10}}) {
            const QString parte = base.mid(inicio, tamanho);
            const QString dv = BprCalculaDvModulo10(parte);
            if (dv.size() != 1)
                throw recusa(QStringLiteral("um dígito da linha digitável não pôde ser calculado."));
            linha += parte + dv;
        }
        linha += geral + meio;

        CodigosBoleto c;
        c.codigoBarras = barras;
        c.linhaDigitavel = linha;
        c.linhaFormatada = formatarLinhaDigitavel(linha);
        return c;
    } catch (const Erro &e) {
        // A refusal already names the title, so it is passed on unchanged.
        if (e.numero() == CodigoRecusado)
            throw;
        // A library that cannot be loaded: its own message, naming the title.
        throw recusa(e.descricao());
    }
}

} // namespace fx::impressao
