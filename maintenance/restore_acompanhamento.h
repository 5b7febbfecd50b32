#pragma once

// Who follows the restore on screen (restore.h Opcoes::acompanhamento): the
// main program's wait window, the upgrade tool's steps. Apart, so that the
// restore's own parts that tell their steps need nothing else of it.

#include <QString>

namespace fx::restauracao {

// Between iniciar() and encerrar() the transaction may be open: etapa() must
// only repaint, never let events run.
class Acompanhamento {
public:
    virtual ~Acompanhamento() = default;
    // Before the transaction: the wait window appears (maximum 100).
    virtual void iniciar() { }
    // A step of the plan: the caption and the position of the bar.
    virtual void etapa(const QString &legenda, double posicao) = 0;
    // At the end, whichever way it ends (before any box of a failure).
    virtual void encerrar() { }
};

} // namespace fx::restauracao
