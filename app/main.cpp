#include "app/inicioprograma.h"
#include "app/todasastelas.h"
#include "core/dados/conexao.h"
#include "core/widgets/aplicacao.h"
#include "platform/aparencia.h"
#include "platform/plataforma.h"
#include "remittance/telas_recuperacao.h"
#include "shell/inicio.h"
#include "shell/registrotelas.h"
#include "shell/usobanco.h"
#include "shell/versao.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Its notify() catches whatever a handler let escape, tells the user and
    // goes on.
    fx::Aplicacao app(argc, argv);
    QApplication::setApplicationName(fx::plataforma::TituloAplicacao);
    QApplication::setApplicationVersion(fx::VersaoPrograma);
    fx::plataforma::prepararAplicacao(app);
    // The windows close one by one during the start (login, splash); only
    // the end of the start or of the main window ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    fx::RegistroTelas registro;
    fx::registrarTodasAsTelas(registro);

    fx::Inicio inicio(registro, QApplication::arguments().mid(1));
    fx::prepararInicio(inicio);
    QObject::connect(
        &inicio, &fx::Inicio::encerrar, &app, [](int codigo) { QCoreApplication::exit(codigo); }, Qt::QueuedConnection);
    // The remote stop ends the program where it stands, even inside a long
    // loop: the connection is already closed (an open transaction was never
    // allowed to reach this point) and nothing else needs saving.
    QObject::connect(&inicio, &fx::Inicio::encerramentoRemoto, &app, [] {
        std::fflush(nullptr);
        std::_Exit(0);
    });
    inicio.comecar();
    const int codigo = app.exec();
    fx::gCnnBanco.fechar();
    fx::UsoDoBanco::liberar();
    // A recovery still looking at a folder that does not answer is never
    // waited for (the program's locks went with the window).
    if (fx::remittance::recuperacaoEmCurso()) {
        std::fflush(nullptr);
        std::_Exit(codigo);
    }
    return codigo;
}
