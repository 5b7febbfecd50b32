// Titles saved back to back in a process of its own, for the tests that run
// several of them at once on one database file:
//
//   gravacao_concorrente <banco> <pasta do programa> <vezes>
//
// Each save is the full title of the tests (a payer, a drawer, three
// instructions, two messages) under the beneficiary of the tests, numbered
// automatically. The process writes one line per save on its standard
// output, "<Cod_Titulo> <nosso número>", and stops at the first save that
// fails, writing "falha <n>: <message> | <cause>" instead; it exits 0 when
// every save was done.

#include "tests/titles/entry/dados_apoio.h"

#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "titles/base/dadostitulo.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>

int main(int argc, char **argv)
{
    // Never outlives the test that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool numero = false;
    const int vezes = args.size() == 4 ? args[3].toInt(&numero) : 0;
    if (!numero || vezes <= 0) {
        std::fputs("uso: gravacao_concorrente <banco> <pasta do programa> <vezes>\n", stderr);
        return 2;
    }
    fx::Caminhos::definirPastaPrograma(args[2]);

    using namespace fx::titles;
    DadosTitulo titulo = fx::teste::titulos::tituloCompleto();
    titulo.instrucao(2) = {true, QStringLiteral("05/04/2024"), {}, {}, lerValor(u"5,5")};
    titulo.instrucao(12) = {true, {}, lerPrazo(u"5"), lerPercentual(u"2,125"), {}};
    titulo.instrucao(17) = {true, {}, {}, {}, {}};

    try {
        fx::gCnnBanco.abrir(args[1]);
    } catch (const std::exception &e) {
        std::fprintf(stdout, "falha 1: %s\n", e.what());
        return 1;
    }
    for (int i = 1; i <= vezes; ++i) {
        const ResultadoGravacao r = gravarTitulo(fx::gCnnBanco, titulo);
        if (!r) {
            std::fprintf(stdout, "falha %d: %s | %s\n", i, qPrintable(r.mensagem), qPrintable(r.causa));
            return 1;
        }
        for (const TituloGravado &g : r.titulos)
            std::fprintf(stdout, "%lld %s\n", static_cast<long long>(g.codTitulo), qPrintable(g.nossoNumero));
    }
    std::fflush(stdout);
    fx::gCnnBanco.fechar();
    return 0;
}
