#pragma once

// The application object of fxmain and of the screen tests. It tells the
// platform layer whether gCnnBanco holds a write transaction open
// (plataforma::definirTransacaoAberta), so that a box asked for while one is
// open is reported, and it hands every box to the database layer before the
// box is shown (plataforma::definirAoMostrar), which writes the engine's own
// text of a failure the box tells to fxmain.log. Its notify()
// is the last net under every handler: an exception that a handler let
// escape is caught there, before Qt's event loop sees it, reported as every
// screen reports a failure (fx::mostrarFalha: a critical box through the
// platform layer and standard error), and the program goes on with the
// next event. It also carries the rule of the mouse wheel
// (core/widgets/roda.h): a notch changes no field that lacks the focus.
//
// The net is for what slipped through: each handler that can fail has its
// own fx::protegido (core/widgets/falhas.h), with its own message and the
// state its screen is left in.

#include <QApplication>
#include <QString>

#include <functional>

namespace fx {

class Aplicacao : public QApplication {
    Q_OBJECT
public:
    // What the net says when a failure reaches it.
    static inline const QString MensagemFalha = QStringLiteral("Erro ao executar a operação.");

    Aplicacao(int &argc, char **argv);
    ~Aplicacao() override;

    bool notify(QObject *receptor, QEvent *evento) override;

    // What is done with a failure the net caught: (message, cause). Empty:
    // fx::mostrarFalha. The test programs turn it into a failed test when no
    // scripted platform is installed to take the box.
    using Relato = std::function<void(const QString &mensagem, const QString &causa)>;
    // Gives back the one it replaces.
    static Relato definirRelato(Relato relato);
    // The failures caught since the program began.
    static int falhasCapturadas();
};

} // namespace fx
