/*
 * Starts the application under the platform's title, shows an empty 1024 by 700 main window, and
 * runs the event loop until it quits.
 */
#include <QApplication>
#include <QMainWindow>

#include "platform/plataforma.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(fx::plataforma::TituloAplicacao);
    QMainWindow janela;
    janela.setObjectName(QStringLiteral("FrmPrincipal"));
    janela.setWindowTitle(fx::plataforma::TituloAplicacao);
    janela.resize(1024, 700);
    janela.show();
    // The event loop's exit code becomes the process's exit code.
    return app.exec();
}
