/*
 * Maps each instruction code to the fields it needs, and reads the text of those fields as money,
 * a percentage or a whole day count. The money and percentage readers pass Pontos::Ignorados; the
 * day count is read as a plain integer. DadosTitulo can report whether any instruction is ticked,
 * and seuNumeroParcela builds a parcel's seu número.
 */
#include "titles/entry/dadostitulo.h"

#include "core/dados/conexao.h"

namespace fx::titles {

// Only the listed codes set flags; any other code, 17 for one, keeps a default-constructed
// CamposInstrucao. For example, code 3 sets data, percentual and valor, and code 12 sets prazo and
// percentual.
CamposInstrucao camposInstrucao(int codigo)
{
    CamposInstrucao c;
    switch (codigo) {
    case 1: case 4: case 5: case 6: case 8:
        c.valor = true;
        break;
    case 2: case 9: case 14:
        c.data = c.valor = true;
        break;
    case 3:
        c.data = c.percentual = c.valor = true;
        break;
    case 7:
        c.percentual = c.valor = true;
        break;
    case 10: case 18:
        c.percentual = true;
        break;
    case 11: case 15: case 16:
        c.prazo = true;
        break;
    case 12: case 13:
        c.prazo = c.percentual = true;
        break;
    default:
        break;
    }
    return c;
}

bool instrucaoDatada(int codigo)
{
    // These are the codes whose fields include a date in camposInstrucao: 2, 3, 9 and 14.
    return codigo == 2 || codigo == 3 || codigo == 9 || codigo == 14;
}

std::optional<Dinheiro> lerValor(QStringView texto)
{
    return Dinheiro::ler(texto, Pontos::Ignorados);
}

std::optional<Percentual> lerPercentual(QStringView texto)
{
    return Percentual::ler(texto, Pontos::Ignorados);
}

std::optional<qint64> lerPrazo(QStringView texto)
{
    bool ok = false;
    // Surrounding blanks are dropped first. An empty text, or any other non-digit, gives nullopt:
    // " 15 " reads as 15, while "1a" reads as nothing.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool DadosTitulo::algumaInstrucao() const
{
    // An empty list gives false.
    for (const InstrucaoTitulo &i : instrucoes)
        if (i.marcada)
            return true;
    return false;
}

QList<Data> vencimentosParcelas(Data, const SerieParcelas &)
{
    return {};
}

QString seuNumeroParcela(const QString &seuNumero, int parcela, int quantidade)
{
    // Parcel and count each take at least two zero-padded digits: "ABC" for parcel 3 of 12 gives
    // "ABC0312". A value of 100 or more takes three digits.
    return seuNumero + QStringLiteral("%1%2").arg(parcela, 2, 10, QLatin1Char('0')).arg(quantidade, 2, 10, QLatin1Char('0'));
}

DigitosNossoNumero calcularDigitosNossoNumero(const QString &)
{
    return {QString(), QStringLiteral("não implementado")};
}

ResultadoGravacao gravarTitulo(Conexao &, const DadosTitulo &)
{
    ResultadoGravacao r;
    r.falha = FalhaGravacao::DadosInvalidos;
    r.mensagem = QStringLiteral("não implementado");
    return r;
}

} // namespace fx::titles
