/*
 * Reads two things from remittance-file text: the rebate amount an alteration request may carry,
 * and a record's kind, taken from its type column and its two-digit occurrence.
 */
#include "bankfiles/layout_remessa.h"

#include <algorithm>

namespace fx::bankfiles::remessa {

std::optional<Dinheiro> valorAbatimentoPedido(QStringView conteudo)
{
    const auto valor = Dinheiro::ler(conteudo.trimmed());
    // Refuses an amount that does not parse, is negative, or does not fit the 13 Abatimento
    // columns.
    if (!valor || valor->negativo() || !valor->digitos(detalhe::Abatimento.largura))
        return std::nullopt;
    return valor;
}

std::optional<TipoRegistroRemessa> tipoDoRegistro(QByteArrayView registro)
{
    const QByteArrayView ocorrencia = campo(registro, detalhe::Ocorrencia);
    if (campo(registro, detalhe::TipoRegistro) != QByteArrayView("1") || ocorrencia.size() != detalhe::Ocorrencia.largura
        || !std::all_of(ocorrencia.begin(), ocorrencia.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (ocorrencia == QByteArrayView("01") || ocorrencia == QByteArrayView("94") || ocorrencia == QByteArrayView("98")
        || ocorrencia == QByteArrayView("14"))
        return TipoRegistroRemessa::Entrada;
    if (ocorrencia == QByteArrayView("02"))
        return TipoRegistroRemessa::Baixa;
    // Any other two-digit occurrence, such as "24" or "06", counts as an alteration.
    return TipoRegistroRemessa::Alteracao;
}

} // namespace fx::bankfiles::remessa
