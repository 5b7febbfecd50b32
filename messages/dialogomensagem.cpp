/*
 * Base dialog for the message screens: done() empties the status text once and closes the dialog,
 * Escape is filtered before QDialog sees it, and alvoOuTela falls back to the screen registry.
 */
#include "messages/dialogomensagem.h"

#include "core/widgets/regrascampos.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QKeyEvent>

namespace fx::messages {

DialogoMensagem::DialogoMensagem(QWidget *pai)
    : QDialog(pai)
{ }

QWidget *DialogoMensagem::alvoOuTela(QWidget *alvo, const QString &nomeTela)
{
    if (alvo)
        return alvo;
    RegistroTelas *registro = RegistroTelas::atual();
    return registro ? registro->tela(nomeTela) : nullptr;
}

void DialogoMensagem::keyPressEvent(QKeyEvent *evento)
{
    if (!ignorarEscape(evento))
        QDialog::keyPressEvent(evento);
}

void DialogoMensagem::done(int resultado)
{
    // Later calls only pass the result on, so the status text is emptied and close() runs only on
    // the first close.
    if (m_fechada) {
        QDialog::done(resultado);
        return;
    }
    m_fechada = true;
    definirTextoStatus(QString());
    QDialog::done(resultado);
    // Closing unloads the screen at once, also for the screen registry.
    close();
}

} // namespace fx::messages
