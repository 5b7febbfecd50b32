#include "core/widgets/falhas.h"

#include "core/erro.h"
#include "platform/plataforma.h"

namespace fx {

namespace {

// The box and standard error; the engine's text, when there is one, on
// standard error and, carried by the box, in the log.
void mostrar(const QString &mensagem, const QString &causa, const TextoDoMotor &motor) noexcept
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
        plataforma::erroPadrao(motor.vazio() ? texto : texto + QStringLiteral(" (") + motor.texto.trimmed() + QLatin1Char(')'));
        plataforma::Caixa caixa;
        caixa.texto = texto;
        caixa.icone = plataforma::Icone::Critico;
        if (!motor.vazio())
            caixa.textosDoMotor << motor;
        plataforma::mensagem(caixa);
    } catch (...) {
        // Not even the box could be shown: standard error has the text.
    }
}

} // namespace

void mostrarFalha(const QString &mensagem, const QString &causa) noexcept { mostrar(mensagem, causa, {}); }

void mostrarFalha(const QString &mensagem, const QString &causa, const TextoDoMotor &motor) noexcept
{
    mostrar(mensagem, causa, motor);
}

void mostrarFalha(const QString &mensagem, const std::exception &e) noexcept
{
    QString causa;
    TextoDoMotor motor;
    try {
        causa = causaDaFalha(e);
        motor = textoDoMotorDa(e);
    } catch (...) { }
    mostrar(mensagem, causa, motor);
}

plataforma::Resposta mostrarCaixaDaFalha(plataforma::Caixa caixa, const std::exception &e)
{
    if (const TextoDoMotor motor = textoDoMotorDa(e); !motor.vazio())
        caixa.textosDoMotor << motor;
    return plataforma::mensagem(caixa);
}

plataforma::Resposta mostrarCaixaDaFalha(const QString &texto, plataforma::Icone icone, const std::exception &e)
{
    plataforma::Caixa caixa;
    caixa.texto = texto;
    caixa.icone = icone;
    return mostrarCaixaDaFalha(caixa, e);
}

} // namespace fx
