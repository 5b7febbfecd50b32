#pragma once

// The one rule for a failure inside a screen's handler (a button, a key, a
// menu command, a field's check, the load of a dialog or a list): the user is
// told in a critical box through the platform layer, the same text goes to
// standard error, and the handler ends with its screen in a state the user
// can go on from. No exception ever leaves a handler for Qt's event loop.
//
//   void FrmX::CmdConf_Click()
//   {
//       ... the field checks ...
//       if (!fx::protegido(QStringLiteral("Erro ao incluir o Beneficiário."), [&] { gravar(); }))
//           return; // the box was shown; the dialog keeps what the user typed
//       fx::plataforma::aviso(QStringLiteral("Beneficiário cadastrado com sucesso."));
//   }
//
// The message says what failed, in the screen's own words where it has them
// ("Erro ao ..."); the box adds the cause (the failure's sentence, in
// Portuguese) below it. The database engine's own text never reaches the box:
// the box carries it apart (plataforma::Caixa::textosDoMotor) to fxmain.log,
// and it goes to standard error with the box's text.
// What the screen does next is the handler's: stay open with the user's data,
// close a dialog whose load failed, refuse or let go a field being left.
// Catch outside the transaction guard's scope, so that the rollback comes
// before the box.
//
// Under every handler, fx::Aplicacao (core/widgets/aplicacao.h) is the last
// net for what still escapes.

#include "core/erro.h"
#include "platform/plataforma.h"

#include <QString>

#include <exception>
#include <utility>

namespace fx {

// The box (critical icon, the application's title) with "<mensagem>\n\n<causa>"
// (either alone when the other is empty), and the same on standard error.
// Never throws.
void mostrarFalha(const QString &mensagem, const QString &causa) noexcept;
// The same for a failure whose engine text was kept apart from its error
// (`motor`: empty when the failure is not the engine's): it goes to the log
// with the box, and on standard error.
void mostrarFalha(const QString &mensagem, const QString &causa, const TextoDoMotor &motor) noexcept;
// The same with the failure's text as the cause and, for an error of the
// database engine, its own text kept apart.
void mostrarFalha(const QString &mensagem, const std::exception &e) noexcept;
// A box of the screen's own making (its text, icon and buttons) that tells
// the failure `e`: an error of the database engine has its own text go to
// the log with the box.
plataforma::Resposta mostrarCaixaDaFalha(plataforma::Caixa caixa, const std::exception &e);
// The same for a box of `texto` and `icone` with OK.
plataforma::Resposta mostrarCaixaDaFalha(const QString &texto, plataforma::Icone icone, const std::exception &e);

// Runs `trabalho`; a failure of any kind is shown by mostrarFalha with the
// message. True when it ran to its end.
template <class Trabalho>
bool protegido(const QString &mensagem, Trabalho &&trabalho) noexcept
{
    try {
        std::forward<Trabalho>(trabalho)();
        return true;
    } catch (const std::exception &e) {
        mostrarFalha(mensagem, e);
    } catch (...) {
        mostrarFalha(mensagem, QString());
    }
    return false;
}

} // namespace fx
