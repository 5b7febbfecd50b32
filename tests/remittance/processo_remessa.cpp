// A remittance run in a process of its own, for the tests that kill it at a
// chosen moment and look at what it left:
//
//   remessa_interrompida <banco> <arquivo> <cedente> <parada> <item>...
//
// <parada> is "item:N" (before the records of the N-th item), "disco" (the
// whole file synced under its temporary name, before the commit),
// "confirmada" (after the commit, before the file takes its name),
// "nomeada" (the file named, before its folder is synced) or "nenhuma". An item is "R:<Cod_Titulo>", "A:<cod_alteracao>" or
// "B:<cod_alteracao>". At the stop the process writes "parado" on its
// standard output and waits to be killed; with "segurar:" before the moment
// ("segurar:confirmada") it waits instead for a line on its standard input,
// and then the run goes on. A run that ends writes "ok" and its success
// message, or its failure. The clock reads 15/03/2024 10:00:00, as in the
// tests.

#include "core/dados/conexao.h"
#include "core/valores/relogio.h"
#include "remittance/remessa.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

[[noreturn]] void pararAqui()
{
    std::fputs("parado\n", stdout);
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// Held until the test lets the run go on.
void segurarAqui()
{
    std::fputs("parado\n", stdout);
    std::fflush(stdout);
    char linha[16];
    if (!std::fgets(linha, sizeof linha, stdin))
        pararAqui();
}

bool lerItem(const QString &texto, fx::remittance::CandidatoRemessa &item)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    bool numero = false;
    if (partes.size() != 2 || !fx::remittance::tipoCandidatoDeLetra(partes[0], item.tipo))
        return false;
    item.chave = partes[1].toLongLong(&numero);
    return numero;
}

} // namespace

int main(int argc, char **argv)
{
    // Never outlives the test that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fputs("uso: remessa_interrompida <banco> <arquivo> <cedente> <parada> <item>...\n", stderr);
        return 2;
    }
    fx::Relogio::definir([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)); });

    fx::remittance::OpcoesRemessa opcoes;
    opcoes.caminho = args[2];
    opcoes.codCedente = args[3];
    for (const QString &texto : args.mid(5)) {
        fx::remittance::CandidatoRemessa item;
        if (!lerItem(texto, item)) {
            std::fprintf(stderr, "item inválido: %s\n", qPrintable(texto));
            return 2;
        }
        opcoes.itens.append(item);
    }
    QString parada = args[4];
    const bool segurar = parada.startsWith(QLatin1String("segurar:"));
    if (segurar)
        parada = parada.mid(8);
    if (parada.startsWith(QLatin1String("item:"))) {
        const int n = parada.mid(5).toInt();
        opcoes.progresso = [n](int posicao, int) {
            if (posicao == n)
                pararAqui();
        };
    } else if (parada == QLatin1String("disco") || parada == QLatin1String("confirmada") || parada == QLatin1String("nomeada")) {
        const auto momento = parada == QLatin1String("disco")        ? fx::remittance::MomentoRemessa::ArquivoNoDisco
                             : parada == QLatin1String("confirmada") ? fx::remittance::MomentoRemessa::Confirmada
                                                                     : fx::remittance::MomentoRemessa::Nomeada;
        fx::remittance::definirParadaDeTeste([momento, segurar](fx::remittance::MomentoRemessa m) {
            if (m != momento)
                return;
            if (segurar)
                segurarAqui();
            else
                pararAqui();
        });
    }

    try {
        fx::gCnnBanco.abrir(args[1]);
    } catch (const std::exception &e) {
        std::fprintf(stdout, "%s\n", e.what());
        return 1;
    }
    // Each row ticked as the remittance screen lists it when the run starts.
    for (fx::remittance::CandidatoRemessa &item : opcoes.itens)
        item.nossoNumero = fx::gCnnBanco
                               .valorUnico(
                                   item.tipo == fx::remittance::TipoCandidato::Titulo
                                       ? QStringLiteral(
                                           "SELECT Nosso_Numero || '-' || NC_Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = ?")
                                       : QStringLiteral("SELECT nosso_numero || '-' || nc_nosso_numero FROM TBALTERACAO_TITULO"
                                                        " WHERE cod_alteracao = ?"),
                                   {item.chave})
                               .toString();
    const fx::remittance::ResultadoRemessa r = fx::remittance::BprGeraRemessaCobranca(fx::gCnnBanco, opcoes);
    if (r.ok)
        std::fprintf(stdout, "ok\n%s\n", qPrintable(r.mensagemSucesso));
    else
        std::fprintf(stdout, "%s\n", qPrintable(r.falha));
    fx::gCnnBanco.fechar();
    return r.ok ? 0 : 1;
}
