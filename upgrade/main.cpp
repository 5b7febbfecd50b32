// fxupgrade: upgrades the data folder it lies in when a new version is
// installed (atualizacao.h). Its only window is the progress of its steps,
// and it reads no command line; its boxes tell only failures and the
// restore's questions.

#include "platform/aparencia.h"
#include "platform/plataforma.h"
#include "upgrade/atualizacao.h"

#include <QApplication>

int main(int, char **argv)
{
    // Qt is not given the command line either: only the program's name.
    int argumentos = 1;
    QApplication app(argumentos, argv);
    QApplication::setApplicationName(fx::atualizacao::TituloCaixas);
    fx::plataforma::prepararAplicacao(app);
    return fx::atualizacao::Main(QCoreApplication::applicationDirPath()) ? 0 : 1;
}
