#include "core/bibliotecas/bancarias.h"

#include "bank/bancos.h"
#include "core/arquivos/cp1252.h"
#include "core/bibliotecas/carregador.h"

#include <QByteArray>

namespace fx::Bancos {
namespace {

// A text as the NUL-ended single-byte buffer a library reads and may write.
// An output buffer gets at least the width the library writes, blank-padded,
// so that a short text from a caller can never be written past.
QByteArray buffer(const QString &texto, qsizetype largura = 0)
{
    QByteArray bytes = Cp1252::codificarComInterrogacao(texto);
    if (bytes.size() < largura)
        bytes.append(largura - bytes.size(), ' ');
    return bytes;
}

// The whole buffer back as text, as the library left it.
QString texto(const QByteArray &bytes) { return Cp1252::decodificar(bytes); }

} // namespace

Digitos nnumcalc(const QString &numero, int tamanho)
{
    const auto funcao = Bibliotecas::funcao<nnumcalc_funcao>(QStringLiteral("nnumcalc"), {"NNUMCALC", "nnumcalc"});
    QByteArray entrada = buffer(numero);
    QByteArray saida = buffer(QStringLiteral("  "), 2);
    Digitos resposta;
    resposta.codigo = static_cast<qint16>(funcao(entrada.data(), saida.data(), tamanho));
    resposta.digitos = texto(saida);
    return resposta;
}

qint16 datecheck(const QString &digitos)
{
    const auto funcao = Bibliotecas::funcao<datecheck_funcao>(QStringLiteral("datecheck"), {"datecheck"});
    QByteArray entrada = buffer(digitos);
    return static_cast<qint16>(funcao(entrada.data()));
}

qint16 cnpjcheck(QString &cnpj)
{
    const auto funcao = Bibliotecas::funcao<cnpjcheck_funcao>(QStringLiteral("cnpjcheck"), {"cnpjcheck"});
    QByteArray entrada = buffer(cnpj);
    const auto resultado = static_cast<qint16>(funcao(entrada.data()));
    cnpj = texto(entrada);
    return resultado;
}

qint16 cpfcheck(QString &cpf, QString &digitos)
{
    const auto funcao = Bibliotecas::funcao<cpfcheck_funcao>(QStringLiteral("cpfcheck"), {"cpfcheck"});
    QByteArray entrada = buffer(cpf);
    QByteArray saida = buffer(digitos, 2);
    const auto resultado = static_cast<qint16>(funcao(entrada.data(), saida.data()));
    cpf = texto(entrada);
    digitos = texto(saida);
    return resultado;
}

qint32 barcodegen(const QString &numero, QString &digito)
{
    const auto funcao = Bibliotecas::funcao<barcodegen_funcao>(QStringLiteral("barcodegen"), {"BARCODEGEN", "barcodegen"});
    QByteArray entrada = buffer(numero);
    QByteArray saida = buffer(digito, 1);
    const qint32 resultado = funcao(entrada.data(), saida.data());
    digito = texto(saida);
    return resultado;
}

} // namespace fx::Bancos

namespace fx {

qint16 BprValidaCnpj(QString &cnpj)
{
    if (cnpj == QLatin1String("00000000000000"))
        return 1;
    return Bancos::cnpjcheck(cnpj);
}

qint16 BprValidaCpf(QString &cpf, QString &dv)
{
    // Eleven equal digits pass the check-digit rule but are no one's CPF.
    if (cpf.size() == 11 && cpf.at(0) >= QLatin1Char('0') && cpf.at(0) <= QLatin1Char('9') && cpf == QString(11, cpf.at(0)))
        return 1;
    dv = QStringLiteral("  ");
    return Bancos::cpfcheck(cpf, dv);
}

} // namespace fx
