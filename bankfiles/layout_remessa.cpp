#include "bankfiles/layout_remessa.h"

namespace fx::bankfiles::remessa {

std::optional<Dinheiro> valorAbatimentoPedido(QStringView conteudo)
{
    const auto valor = Dinheiro::ler(conteudo.trimmed());
    if (!valor || valor->negativo() || !valor->digitos(detalhe::Abatimento.largura))
        return std::nullopt;
    return valor;
}

} // namespace fx::bankfiles::remessa
