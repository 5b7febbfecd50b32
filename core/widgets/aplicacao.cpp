#include "core/widgets/aplicacao.h"

#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/widgets/falhas.h"
#include "core/widgets/roda.h"
#include "platform/plataforma.h"

#include <exception>

namespace fx {
namespace {

Aplicacao::Relato &relatoAtual()
{
    static Aplicacao::Relato r;
    return r;
}

int &contador()
{
    static int n = 0;
    return n;
}

// A failure while the previous one is being told (its box is up and lets
// events run) goes to standard error only: boxes must not pile up.
bool &relatando()
{
    static bool r = false;
    return r;
}

void relatar(const QString &causa, const TextoDoMotor &motor = {}) noexcept
{
    ++contador();
    if (relatando()) {
        try {
            plataforma::erroPadrao(Aplicacao::MensagemFalha + QStringLiteral(" ") + causa);
        } catch (...) { }
        return;
    }
    relatando() = true;
    try {
        if (relatoAtual())
            relatoAtual()(Aplicacao::MensagemFalha, causa);
        else
            mostrarFalha(Aplicacao::MensagemFalha, causa, motor);
    } catch (...) { }
    relatando() = false;
}

} // namespace

Aplicacao::Aplicacao(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // No box while the program's database holds a write transaction: the
    // platform layer asks here whether one is open (a box asked for then is
    // reported by its backend).
    plataforma::definirTransacaoAberta([] { return gCnnBanco.transacaoAberta(); });
    // The box speaks Portuguese only: the engine's own text of the failure
    // it tells, which the box carries, goes to fxmain.log as it is shown.
    plataforma::definirAoMostrar(
        [](const plataforma::Caixa &caixa) { dados::registrarMostrado(caixa.texto, caixa.textosDoMotor); });
    // The wheel changes only the field that has the focus, on every screen.
    installEventFilter(new RegraDaRoda(this));
}

Aplicacao::~Aplicacao()
{
    plataforma::definirAoMostrar({});
    plataforma::definirTransacaoAberta({});
}

bool Aplicacao::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &e) {
        QString causa;
        TextoDoMotor motor;
        try {
            causa = causaDaFalha(e);
            motor = textoDoMotorDa(e);
        } catch (...) { }
        relatar(causa, motor);
    } catch (...) {
        relatar(QString());
    }
    return false;
}

Aplicacao::Relato Aplicacao::definirRelato(Relato relato)
{
    Relato anterior = std::move(relatoAtual());
    relatoAtual() = std::move(relato);
    return anterior;
}

int Aplicacao::falhasCapturadas() { return contador(); }

} // namespace fx
