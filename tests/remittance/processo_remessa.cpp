// A remittance run in a process of its own, for the tests that kill it at a
// chosen moment and look at what it left:
//
//   remessa_interrompida <banco> <arquivo> <cedente> <parada> <item>...
//
// <parada> is "anunciada" (the file made and recorded, before the run's
// transaction), "item:N" (before the records of the N-th item), "disco" (the
// whole file synced under its temporary name, before the commit),
// "confirmada" (after the commit, before the file takes its name),
// "nomeando" (the instant before the step that takes the name, once what
// that step depends on has been looked at), "nomeada" (the file named,
// before its folder is synced) or "nenhuma". An item is "R:<Cod_Titulo>",
// "A:<cod_alteracao>" or "B:<cod_alteracao>"; among the items, "sem-link"
// makes the folder refuse hard links and "sem-renameat2" the flags of
// renameat2 (as file systems mounted through FUSE do), and "substituir"
// agrees to replace the file under the chosen name as it is when the run
// starts; "espera:<ms>" is how long the run waits for another program that
// holds the database; "programa:<pasta>" makes <pasta> the program folder, from where
// the companion libraries load (a stand-in hostinfo there gives the run
// another computer's name); "segurar-troca" holds the run, as "segurar:"
// does, once its first exchange of two names (RENAME_EXCHANGE) is done,
// "segurar-anunciada" holds it so too once its file is made and recorded,
// before its transaction (so that runs started together all pass their
// looks before any commits), and "troca-de-volta-eio" refuses every later
// exchange with EIO; "contar-recuperacao" writes, at the end, what the run
// tells of its folder's recovery. At the stop
// the process writes "parado" on its standard output and waits to be
// killed; with "segurar:" before the moment
// ("segurar:confirmada") it waits instead for a line on its standard input,
// and then the run goes on. A run that ends writes "ok" and its success
// message, or its failure. The clock reads 15/03/2024 10:00:00, as in the
// tests.

#include "core/arquivos/caminhos.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/nomeacao.h"
#include "core/dados/conexao.h"
#include "core/valores/relogio.h"
#include "remittance/arquivoremessa.h"
#include "remittance/remessa.h"
#include "tests/remittance/marca_listada.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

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
    fx::arquivos::ChamadasDeNomeacao chamadas;
    bool segurarTroca = false;
    bool trocaDeVoltaEio = false;
    bool segurarAnunciada = false;
    bool contarRecuperacao = false;
    for (const QString &texto : args.mid(5)) {
        if (texto == QLatin1String("sem-link")) {
            chamadas.link = [](const char *, const char *) {
                errno = EPERM;
                return -1;
            };
            continue;
        }
        if (texto == QLatin1String("sem-renameat2")) {
            chamadas.renameat2 = [](int de, const char *origem, int para, const char *destino, unsigned opcoes) {
                if (opcoes != 0) {
                    errno = EINVAL;
                    return -1;
                }
                return ::renameat2(de, origem, para, destino, 0);
            };
            continue;
        }
        if (texto.startsWith(QLatin1String("programa:"))) {
            fx::Caminhos::definirPastaPrograma(texto.mid(9));
            continue;
        }
        if (texto.startsWith(QLatin1String("espera:"))) {
            fx::gCnnBanco.definirTempoEspera(texto.mid(7).toInt());
            continue;
        }
        if (texto == QLatin1String("segurar-troca")) {
            segurarTroca = true;
            continue;
        }
        if (texto == QLatin1String("segurar-anunciada")) {
            segurarAnunciada = true;
            continue;
        }
        if (texto == QLatin1String("troca-de-volta-eio")) {
            trocaDeVoltaEio = true;
            continue;
        }
        if (texto == QLatin1String("contar-recuperacao")) {
            contarRecuperacao = true;
            continue;
        }
        if (texto == QLatin1String("substituir")) {
            opcoes.substituivel = fx::remittance::identidadeDoArquivo(opcoes.caminho);
            continue;
        }
        fx::remittance::CandidatoRemessa item;
        if (!lerItem(texto, item)) {
            std::fprintf(stderr, "item inválido: %s\n", qPrintable(texto));
            return 2;
        }
        opcoes.itens.append(item);
    }
    if (segurarTroca || trocaDeVoltaEio)
        chamadas.renameat2 = [segurarTroca, trocaDeVoltaEio, trocas = 0](int de, const char *origem, int para,
                                                                         const char *destino, unsigned opcoes) mutable {
            if (!(opcoes & RENAME_EXCHANGE))
                return ::renameat2(de, origem, para, destino, opcoes);
            if (++trocas > 1 && trocaDeVoltaEio) {
                errno = EIO;
                return -1;
            }
            const int r = ::renameat2(de, origem, para, destino, opcoes);
            if (r == 0 && trocas == 1 && segurarTroca)
                segurarAqui();
            return r;
        };
    QString parada = args[4];
    // The moment of the run where it stops, when it is one of the run's own.
    std::optional<fx::remittance::MomentoRemessa> paradaNoMomento;
    const bool segurar = parada.startsWith(QLatin1String("segurar:"));
    if (segurar)
        parada = parada.mid(8);
    if (parada.startsWith(QLatin1String("item:"))) {
        const int n = parada.mid(5).toInt();
        opcoes.progresso = [n](int posicao, int) {
            if (posicao == n)
                pararAqui();
        };
    } else if (parada == QLatin1String("nomeando")) {
        chamadas.antesDeNomear = [segurar] {
            if (segurar)
                segurarAqui();
            else
                pararAqui();
        };
    } else if (parada == QLatin1String("anunciada") || parada == QLatin1String("disco") || parada == QLatin1String("confirmada")
               || parada == QLatin1String("nomeada")) {
        paradaNoMomento = parada == QLatin1String("anunciada")    ? fx::remittance::MomentoRemessa::Anunciada
                          : parada == QLatin1String("disco")      ? fx::remittance::MomentoRemessa::ArquivoNoDisco
                          : parada == QLatin1String("confirmada") ? fx::remittance::MomentoRemessa::Confirmada
                                                                  : fx::remittance::MomentoRemessa::Nomeada;
    }
    if (paradaNoMomento || segurarAnunciada)
        fx::remittance::definirParadaDeTeste([paradaNoMomento, segurar, segurarAnunciada](fx::remittance::MomentoRemessa m) {
            if (segurarAnunciada && m == fx::remittance::MomentoRemessa::Anunciada)
                segurarAqui();
            if (m != paradaNoMomento)
                return;
            if (segurar)
                segurarAqui();
            else
                pararAqui();
        });

    // The folder's id, which the run makes at the first run there, is made
    // before the calls the test replaces: those are the remittance file's.
    try {
        (void)fx::arquivos::identidadeDaPasta(QFileInfo(opcoes.caminho).absolutePath());
    } catch (const std::exception &) {
        // The run tells it.
    }
    fx::arquivos::definirChamadasDeTeste(chamadas);

    try {
        fx::gCnnBanco.abrir(args[1]);
    } catch (const std::exception &e) {
        std::fprintf(stdout, "%s\n", e.what());
        return 1;
    }
    // Each row ticked as the remittance screen lists it when the run starts,
    // the user having agreed to send whatever the list marks ("Atenção"):
    // what these runs show is where their files go and what is told of them.
    for (fx::remittance::CandidatoRemessa &item : opcoes.itens) {
        item = fx::teste::aceitoComoListado(fx::gCnnBanco, item);
        item.nossoNumero = fx::gCnnBanco
                               .valorUnico(
                                   item.tipo == fx::remittance::TipoCandidato::Titulo
                                       ? QStringLiteral(
                                           "SELECT Nosso_Numero || '-' || NC_Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = ?")
                                       : QStringLiteral("SELECT nosso_numero || '-' || nc_nosso_numero FROM TBALTERACAO_TITULO"
                                                        " WHERE cod_alteracao = ?"),
                                   {item.chave})
                               .toString();
    }
    const fx::remittance::ResultadoRemessa r = fx::remittance::BprGeraRemessaCobranca(fx::gCnnBanco, opcoes);
    if (r.ok)
        std::fprintf(stdout, "ok\n%s\n", qPrintable(r.mensagemSucesso));
    else
        std::fprintf(stdout, "%s\n", qPrintable(r.falha));
    if (contarRecuperacao)
        std::fprintf(stdout, "recuperacao:\n%s\n", qPrintable(r.recuperacao));
    fx::gCnnBanco.fechar();
    return r.ok ? 0 : 1;
}
