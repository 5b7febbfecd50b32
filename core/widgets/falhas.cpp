#include "core/widgets/falhas.h"

#include "core/erro.h"
#include "platform/plataforma.h"

namespace fx {

namespace {

// The box and standard error; the engine's text, when there is one, on
// standard error only.
void mostrar(const QString &mensagem, const QString &causa, const QString &textoMotor) noexcept
{
    try {
        QString texto = mensagem.trimmed();
        const QString c = causa.trimmed();
        if (texto.isEmpty())
            texto = c;
        else if (!c.isEmpty())
            texto += QStringLiteral("\n\n") + c;
        if (texto.isEmpty())
            texto = QStringLiteral("Erro ao executar a operação.");
        plataforma::erroPadrao(
            textoMotor.trimmed().isEmpty() ? texto : texto + QStringLiteral(" (") + textoMotor.trimmed() + QLatin1Char(')'));
        plataforma::erro(texto);
    } catch (...) {
        // Not even the box could be shown: standard error has the text.
    }
}

} // namespace

void mostrarFalha(const QString &mensagem, const QString &causa) noexcept { mostrar(mensagem, causa, QString()); }

void mostrarFalha(const QString &mensagem, const std::exception &e) noexcept
{
    QString causa;
    QString textoMotor;
    try {
        causa = causaDaFalha(e);
        if (const auto *erro = dynamic_cast<const Erro *>(&e))
            textoMotor = erro->causa();
    } catch (...) { }
    mostrar(mensagem, causa, textoMotor);
}

} // namespace fx
