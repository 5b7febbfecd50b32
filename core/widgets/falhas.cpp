#include "core/widgets/falhas.h"

#include "core/erro.h"
#include "platform/plataforma.h"

namespace fx {

void mostrarFalha(const QString &mensagem, const QString &causa) noexcept
{
    QString texto = mensagem.trimmed();
    const QString c = causa.trimmed();
    if (texto.isEmpty())
        texto = c;
    else if (!c.isEmpty())
        texto += QStringLiteral("\n\n") + c;
    if (texto.isEmpty())
        texto = QStringLiteral("Erro ao executar a operação.");
    try {
        plataforma::erroPadrao(texto);
        plataforma::erro(texto);
    } catch (...) {
        // Not even the box could be shown: standard error has the text.
    }
}

void mostrarFalha(const QString &mensagem, const std::exception &e) noexcept
{
    QString causa;
    try {
        causa = causaDaFalha(e);
    } catch (...) { }
    mostrarFalha(mensagem, causa);
}

} // namespace fx
