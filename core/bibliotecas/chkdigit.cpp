/*
 * Builds libchkdigit's fixed-width request records and turns the filled record into a Resposta.
 * digitoCampo and digitoBarras follow the same steps: check the length, zero the whole record,
 * write the function code, the number and its length text, then call responder. responder calls
 * the library through chamar and reads Retorno and Digito back from the record. A number too long
 * for its field is answered by recusada without loading the library.
 */
#include "core/bibliotecas/chkdigit.h"

#include "chkdigit/chkdigit.h"
#include "core/bibliotecas/carregador.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace fx::ChkDigit {
namespace {

// The records hold single-byte text; a character outside Latin-1 becomes "?",
// which the library refuses like any other non-digit.
QByteArray umByte(const QString &texto) { return texto.toLatin1(); }

// Copies at most `largura` bytes and adds no terminator; bytes past a shorter text keep what was
// written there before.
void copiar(char *campo, size_t largura, const QByteArray &texto)
{
    std::memcpy(campo, texto.constData(), std::min(largura, static_cast<size_t>(texto.size())));
}

// resultado keeps its default of 1 here, so calculado() is false for a refused request.
Resposta recusada()
{
    Resposta resposta;
    resposta.retorno = QStringLiteral(CHKDIGIT_TAMANHO_INVALIDO);
    resposta.digito = QLatin1Char('0');
    return resposta;
}

template <typename Registro>
Resposta responder(Registro &registro)
{
    Resposta resposta;
    resposta.resultado = chamar(&registro);
    // Reads both Retorno characters by size, not up to a zero byte.
    resposta.retorno = QString::fromLatin1(registro.Retorno, sizeof registro.Retorno);
    resposta.digito = QChar::fromLatin1(registro.Digito[0]);
    return resposta;
}

} // namespace

qint32 chamar(void *registro)
{
    // The loader keeps the handle, so after the first call this takes only the lock and the symbol
    // lookup.
    const auto funcao = Bibliotecas::funcao<chkdigit_funcao>(QStringLiteral("chkdigit"), {"CHKDIGIT", "chkdigit"});
    return funcao(registro);
}

Resposta digitoCampo(const QString &numero)
{
    const QByteArray digitos = umByte(numero);
    RegDigitoCampo registro;
    if (static_cast<size_t>(digitos.size()) > sizeof registro.Numero)
        return recusada();

    std::memset(&registro, 0, sizeof registro);
    registro.Funcao[0] = CHKDIGIT_FUNCAO_CAMPO;
    // Blanks are written over the zeroed Numero, so this field is blank-padded while every other
    // field stays zero bytes.
    std::memset(registro.Numero, ' ', sizeof registro.Numero);
    copiar(registro.Numero, sizeof registro.Numero, digitos);
    // Left-aligned: a length of 9 is written "9 ".
    QByteArray tamanho = QByteArray::number(digitos.size());
    tamanho = tamanho.leftJustified(sizeof registro.Tamanho, ' ');
    copiar(registro.Tamanho, sizeof registro.Tamanho, tamanho);
    return responder(registro);
}

Resposta digitoBarras(const QString &numero, const QString &tipo)
{
    const QByteArray digitos = umByte(numero);
    RegDigitoBarras registro;
    if (static_cast<size_t>(digitos.size()) > sizeof registro.Numero)
        return recusada();

    std::memset(&registro, 0, sizeof registro);
    registro.Funcao[0] = CHKDIGIT_FUNCAO_BARRAS;
    // An empty `tipo` copies nothing and leaves Tipo as zero bytes.
    copiar(registro.Tipo, sizeof registro.Tipo, umByte(tipo));
    copiar(registro.Numero, sizeof registro.Numero, digitos);
    // Three digits with leading zeros: "044".
    const QByteArray tamanho = QByteArray::number(digitos.size()).rightJustified(sizeof registro.Tamanho, '0');
    copiar(registro.Tamanho, sizeof registro.Tamanho, tamanho);
    return responder(registro);
}

} // namespace fx::ChkDigit
