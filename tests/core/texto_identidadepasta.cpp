// A folder's own id, kept in its hidden file: made once and read back the
// same, another for another folder, one for two makers at once (the one the
// folder holds, on a folder without links whose locks each maker keeps to
// itself as well); a file
// under its name that is no id (damaged, a link, a FIFO, a folder) refused
// by its name and what it is, and never replaced; one that cannot be read
// refused with the cause and kept; the empty claim of a naming killed
// midway made again, only under the folder's turn and while nobody is
// making the id; a folder where it cannot be made named in the failure; and
// no temporary file left behind on any of these ways out.

#include "core/arquivos/identidadepasta.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "core/erro.h"
#include "tests/core/texto_apoio.h"
#include "tests/support/limitesarquivo.h"
#include "tests/support/qtgtest.h"
#include "tests/support/vigia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using fx::arquivos::identidadeDaPasta;
using fx::arquivos::lerIdentidadeDaPasta;

const QRegularExpression FormaDaIdentidade(QStringLiteral("^[0-9a-f]{32}$"));

// Every entry of the folder but the lock file of its turn of namings: a
// temporary file left behind shows here.
QStringList entradas(const QString &pasta)
{
    QStringList nomes = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    nomes.removeAll(QLatin1String(fx::arquivos::ArquivoDaVez));
    return nomes;
}

// A file that was read and holds no id, with what it is instead.
QString textoSemIdentidade(const QString &arquivo, const QString &causa)
{
    return QStringLiteral("O arquivo '%1', que identifica esta pasta, não tem uma identificação válida. %2 Apague-o para que o"
                          " programa faça outro.")
        .arg(arquivo, causa);
}

const QString ConteudoSemIdentidade = QStringLiteral("O que ele contém não é uma identificação.");

QString textoSemGravar(const QString &arquivo, int erro)
{
    return QStringLiteral("Não foi possível gravar o arquivo '%1', que identifica esta pasta: %2")
        .arg(arquivo, fx::arquivos::textoDoErroSistema(erro));
}

// A file that cannot be read: kept, and what to do instead.
QString textoIlegivel(const QString &arquivo, int erro, const QString &saida)
{
    return QStringLiteral("O arquivo '%1', que identifica esta pasta, não pôde ser lido: %2 Não o apague: as remessas já"
                          " gravadas nesta pasta são reconhecidas por ele. %3")
        .arg(arquivo, fx::arquivos::textoDoErroSistema(erro), saida);
}

QString textoEmFeitura(const QString &arquivo)
{
    return QStringLiteral("O arquivo '%1', que identifica esta pasta, está sendo feito por outro programa neste momento."
                          " Tente novamente em instantes.")
        .arg(arquivo);
}

// An empty file that cannot be made again without the folder's turn.
QString textoVazioSemVez(const QString &arquivo, const QString &causaESaida)
{
    return QStringLiteral("O arquivo '%1', que identifica esta pasta, está vazio e não pôde ser refeito: %2")
        .arg(arquivo, causaESaida);
}

// The id, or the fx::Erro that refused it.
struct Resposta {
    QString identidade;
    int numero = 0;
    QString texto;
};

Resposta responder(const QString &pasta)
{
    try {
        return {identidadeDaPasta(pasta), 0, {}};
    } catch (const fx::Erro &e) {
        return {{}, e.numero(), e.descricao()};
    }
}

// The calls of the naming replaced for one test, and given back however it
// ends.
struct ChamadasTrocadas {
    explicit ChamadasTrocadas(fx::arquivos::ChamadasDeNomeacao c) { fx::arquivos::definirChamadasDeTeste(std::move(c)); }
    ~ChamadasTrocadas() { fx::arquivos::definirChamadasDeTeste({}); }
    ChamadasTrocadas(const ChamadasTrocadas &) = delete;
    ChamadasTrocadas &operator=(const ChamadasTrocadas &) = delete;
};

// A folder without hard links and whose renameat2 takes no flags: a name is
// claimed by an empty file, and the file is moved onto the claim.
fx::arquivos::ChamadasDeNomeacao semLinks()
{
    fx::arquivos::ChamadasDeNomeacao c;
    c.link = [](const char *, const char *) {
        errno = EPERM;
        return -1;
    };
    c.renameat2 = [](int, const char *, int, const char *, unsigned) {
        errno = EINVAL;
        return -1;
    };
    return c;
}

// The wait for a claim to take its file, where the claim is a dead run's
// or a stopped maker's and never does.
constexpr std::chrono::milliseconds EsperaCurta{100};

ino_t inodeDe(const QString &caminho)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_ino : 0;
}

class IdentidadePasta : public ::testing::Test {
protected:
    QString pasta(const QString &nome) const
    {
        const QString p = m_raiz.filePath(nome);
        EXPECT_TRUE(QDir().mkpath(p));
        return p;
    }
    static QString arquivoDe(const QString &pasta) { return pasta + u'/' + QLatin1String(fx::arquivos::ArquivoDaIdentidade); }

    QTemporaryDir m_raiz;
};

// Made once, in a hidden file with the program's line end; every later
// call, and every reading, gives it back. A folder with none reads as
// nothing and is left without one; another folder has its own.
TEST_F(IdentidadePasta, FeitaUmaVezELidaIgualCadaPastaComASua)
{
    const QString remessas = pasta(QStringLiteral("remessas"));
    EXPECT_EQ(lerIdentidadeDaPasta(remessas), std::nullopt);
    EXPECT_EQ(entradas(remessas), QStringList());

    const QString id = identidadeDaPasta(remessas);
    EXPECT_TRUE(FormaDaIdentidade.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(textoapoio::bytesDe(arquivoDe(remessas)), id.toLatin1() + "\r\n");
    EXPECT_EQ(entradas(remessas), QStringList{QStringLiteral(".fxpasta.id")});
    EXPECT_EQ(identidadeDaPasta(remessas), id);
    EXPECT_EQ(lerIdentidadeDaPasta(remessas), id);

    const QString outra = pasta(QStringLiteral("outra"));
    const QString idOutra = identidadeDaPasta(outra);
    EXPECT_TRUE(FormaDaIdentidade.match(idOutra).hasMatch()) << idOutra.toStdString();
    EXPECT_NE(idOutra, id);
    EXPECT_EQ(lerIdentidadeDaPasta(outra), idOutra);
    EXPECT_EQ(lerIdentidadeDaPasta(remessas), id);

    // A folder the user may only read keeps its id readable.
    if (!textoapoio::superusuario()) {
        ASSERT_TRUE(QFile::setPermissions(remessas, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_EQ(identidadeDaPasta(remessas), id);
        EXPECT_EQ(lerIdentidadeDaPasta(remessas), id);
        ASSERT_TRUE(QFile::setPermissions(remessas, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
}

// What is under the name is read as an id only when it is 32 lower-case
// digits in a regular file that is the entry itself; anything else that was
// read is refused by its name and what it is, at once (a FIFO never waits
// for a writer), and left as it was. Once the user deletes it, a new id is
// made.
TEST_F(IdentidadePasta, OQueNaoEhIdentidadeEhRecusadoPeloNomeENuncaTrocado)
{
    const QString dir = pasta(QStringLiteral("remessas"));
    const QString arquivo = arquivoDe(dir);
    const QString valido = m_raiz.filePath(QStringLiteral("valido.id"));
    textoapoio::gravar(valido, "0123456789abcdef0123456789abcdef\r\n");
    const QString id = QStringLiteral("0123456789abcdef0123456789abcdef");

    enum Tipo { Texto, Atalho, Fifo, Pasta };
    const struct {
        const char *caso;
        Tipo tipo;
        QByteArray conteudo;
        QString causa; // empty: read as the id
    } casos[] = {
        {"com CR LF", Texto, "0123456789abcdef0123456789abcdef\r\n", {}},
        {"com LF", Texto, "0123456789abcdef0123456789abcdef\n", {}},
        {"sem fim de linha", Texto, "0123456789abcdef0123456789abcdef", {}},
        {"texto qualquer", Texto, "pasta das remessas\r\n", ConteudoSemIdentidade},
        {"um fim de linha só", Texto, "\r\n", ConteudoSemIdentidade},
        {"cortado", Texto, "0123456789abcdef", ConteudoSemIdentidade},
        {"dígitos a mais", Texto, "0123456789abcdef0123456789abcdef0\r\n", ConteudoSemIdentidade},
        {"maiúsculas", Texto, "0123456789ABCDEF0123456789ABCDEF\r\n", ConteudoSemIdentidade},
        {"duas linhas", Texto, "0123456789abcdef0123456789abcdef\r\n\r\n", ConteudoSemIdentidade},
        {"grande demais", Texto, "0123456789abcdef0123456789abcdef\r\n" + QByteArray(300, ' '), ConteudoSemIdentidade},
        {"um link para um arquivo válido", Atalho, QByteArray(), fx::arquivos::textoDoErroSistema(ELOOP)},
        {"um FIFO", Fifo, QByteArray(), fx::arquivos::causaNaoComum(S_IFIFO)},
        {"uma pasta", Pasta, QByteArray(), fx::arquivos::causaNaoComum(S_IFDIR)},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        QFile::remove(arquivo);
        QDir(arquivo).removeRecursively();
        const QByteArray nome = QFile::encodeName(arquivo);
        switch (caso.tipo) {
        case Texto:
            textoapoio::gravar(arquivo, caso.conteudo);
            break;
        case Atalho:
            ASSERT_TRUE(QFile::link(valido, arquivo));
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(nome.constData(), 0600), 0);
            break;
        case Pasta:
            ASSERT_TRUE(QDir().mkpath(arquivo));
            break;
        }
        struct stat antes { };
        ASSERT_EQ(::lstat(nome.constData(), &antes), 0);

        Resposta r;
        std::optional<QString> lida;
        {
            fx::teste::Vigia vigia(caso.caso);
            r = responder(dir);
            lida = lerIdentidadeDaPasta(dir);
        }
        if (caso.causa.isEmpty()) {
            EXPECT_EQ(r.identidade, id) << r.texto.toStdString();
            EXPECT_EQ(lida, id);
        } else {
            EXPECT_EQ(r.identidade, QString());
            EXPECT_EQ(r.numero, fx::arquivos::ErroArquivoRecusado);
            EXPECT_EQ(r.texto, textoSemIdentidade(arquivo, caso.causa));
            EXPECT_EQ(lida, std::nullopt);
        }
        // Left as it was, and nothing beside it.
        struct stat depois { };
        ASSERT_EQ(::lstat(nome.constData(), &depois), 0);
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        EXPECT_EQ(depois.st_mode, antes.st_mode);
        if (caso.tipo == Texto) {
            EXPECT_EQ(textoapoio::bytesDe(arquivo), caso.conteudo);
        }
        EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
    }

    // Once the user deleted it, another is made.
    QDir(arquivo).removeRecursively();
    const QString nova = identidadeDaPasta(dir);
    EXPECT_TRUE(FormaDaIdentidade.match(nova).hasMatch()) << nova.toStdString();
    EXPECT_EQ(lerIdentidadeDaPasta(dir), nova);
}

// Two makers at once, each of whom found no id: both come to the step that
// names their file before either took it. Both answer the id named first,
// which is the one in the file, and the second's temporary file goes.
TEST_F(IdentidadePasta, DoisQueFazemAoMesmoTempoFicamComANomeadaPrimeiro)
{
    const QString dir = pasta(QStringLiteral("remessas"));
    std::mutex mutex;
    std::condition_variable aviso;
    int chegaram = 0;
    bool primeiroNomeou = false;
    bool esperou = false;
    std::atomic<int> links{0};
    fx::arquivos::ChamadasDeNomeacao c;
    c.link = [&](const char *origem, const char *destino) {
        ++links;
        std::unique_lock trava(mutex);
        const bool primeiro = chegaram++ == 0;
        aviso.notify_all();
        if (primeiro) {
            esperou = aviso.wait_for(trava, std::chrono::seconds(30), [&] { return chegaram == 2; });
            const int r = ::link(origem, destino);
            primeiroNomeou = true;
            aviso.notify_all();
            return r;
        }
        aviso.wait_for(trava, std::chrono::seconds(30), [&] { return primeiroNomeou; });
        return ::link(origem, destino);
    };
    std::array<Resposta, 2> respostas;
    {
        const ChamadasTrocadas trocadas(std::move(c));
        std::thread primeira([&] { respostas[0] = responder(dir); });
        std::thread segunda([&] { respostas[1] = responder(dir); });
        primeira.join();
        segunda.join();
    }
    EXPECT_TRUE(esperou);
    EXPECT_EQ(links.load(), 2);
    for (const Resposta &r : respostas)
        EXPECT_TRUE(FormaDaIdentidade.match(r.identidade).hasMatch()) << r.texto.toStdString();
    EXPECT_EQ(respostas[0].identidade, respostas[1].identidade);
    EXPECT_EQ(textoapoio::bytesDe(arquivoDe(dir)), respostas[0].identidade.toLatin1() + "\r\n");
    EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
}

// Which of two makers running at once calls a replaced call (-1: neither).
thread_local int tPrograma = -1;

// Two first runs make the id at once through two workstations whose folder
// has no hard links and keeps its locks on each of them: each takes its
// locks and the folder's turn and sees none of the other's, so each one's
// sweep takes the other's temporary file for a leftover and a claim of the
// other's for a dead run's. The first stops at one of the steps where the
// other can meet its making, the second runs to its own stop or to its
// end, then the first ends, then the second. Whatever the order, each is
// given the id the folder holds, or told that another program is making it
// and to try again; never an id of its own that the folder does not hold,
// nor a disk failure. A claim that takes its file while the other waits
// for it keeps the name: the first's id is the folder's.
TEST_F(IdentidadePasta, DuasAoMesmoTempoSemLinksNemTravasComunsDaoAQueAPastaTem)
{
    enum Passo {
        Fim,       // not stopped: runs to its end
        Escrita,   // its id written under its temporary name, the name not claimed yet
        Reservada, // the name claimed by its empty file, its file not moved onto it yet
        NaVez,     // found the other's empty claim and takes the turn to make it again
    };
    const struct {
        const char *caso;
        Passo primeira;
        Passo segunda;
        bool retomaNaEspera; // the first goes on while the second waits for its claim
    } casos[] = {
        {"a primeira com o arquivo escrito, a segunda até o fim", Escrita, Fim, false},
        {"a primeira com o nome reservado, a segunda até o fim", Reservada, Fim, false},
        {"a primeira com o nome reservado, a segunda na vez de refazê-lo", Reservada, NaVez, false},
        {"as duas com o arquivo escrito", Escrita, Escrita, false},
        {"a primeira com o nome reservado, a segunda com o seu arquivo escrito", Reservada, Escrita, false},
        {"a primeira retoma enquanto a segunda espera a reserva", Reservada, Fim, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString dir = pasta(QStringLiteral("remessas-%1").arg(&caso - casos));
        std::mutex mutex;
        std::condition_variable aviso;
        struct Programa {
            Passo parar = Fim;
            bool parado = false;
            bool solto = false;
            bool terminou = false;
            Resposta resposta;
        };
        std::array<Programa, 2> programas;
        programas[0].parar = caso.primeira;
        programas[1].parar = caso.segunda;
        QByteArray escritaPelaPrimeira;
        const auto passo = [&](Passo p) {
            if (tPrograma < 0)
                return;
            std::unique_lock trava(mutex);
            Programa &f = programas[size_t(tPrograma)];
            if (f.parar != p || f.parado)
                return;
            if (tPrograma == 0) {
                // Only its own temporary file is in the folder yet.
                const QStringList novas = QDir(dir).entryList({QStringLiteral(".fxpasta.id.*.novo")}, QDir::Files | QDir::Hidden);
                if (novas.size() == 1)
                    escritaPelaPrimeira = textoapoio::bytesDe(dir + u'/' + novas.first());
            }
            f.parado = true;
            aviso.notify_all();
            aviso.wait_for(trava, std::chrono::seconds(30), [&] { return f.solto; });
        };
        fx::arquivos::ChamadasDeNomeacao c = semLinks();
        c.link = [&](const char *, const char *) {
            passo(Escrita);
            errno = EPERM;
            return -1;
        };
        c.antesDeNomear = [&] { passo(Reservada); };
        // The turn is each workstation's own: always had.
        c.travarVez = [&](int) {
            passo(NaVez);
            return 0;
        };
        c.esperaDaReserva = caso.retomaNaEspera ? std::chrono::milliseconds(10000) : EsperaCurta;
        const auto fazer = [&](int quem) {
            return std::thread([&, quem] {
                tPrograma = quem;
                Resposta r = responder(dir);
                tPrograma = -1;
                const std::lock_guard trava(mutex);
                programas[size_t(quem)].resposta = r;
                programas[size_t(quem)].terminou = true;
                aviso.notify_all();
            });
        };
        const auto pararOuTerminar = [&](int quem) {
            std::unique_lock trava(mutex);
            const Programa &f = programas[size_t(quem)];
            EXPECT_TRUE(aviso.wait_for(trava, std::chrono::seconds(30), [&] { return f.parado || f.terminou; }));
        };
        const auto soltar = [&](int quem) {
            const std::lock_guard trava(mutex);
            programas[size_t(quem)].solto = true;
            aviso.notify_all();
        };
        {
            const ChamadasTrocadas trocadas(std::move(c));
            // Each workstation's locks are its own: every lock is had.
            fx::arquivos::definirTravaDeTeste([](int, short) { return 0; });
            std::thread primeira = fazer(0);
            pararOuTerminar(0);
            std::thread segunda = fazer(1);
            if (caso.retomaNaEspera)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            else
                pararOuTerminar(1);
            soltar(0);
            primeira.join();
            soltar(1);
            segunda.join();
            fx::arquivos::definirTravaDeTeste({});
        }
        ASSERT_TRUE(programas[0].parado);
        const std::optional<QString> daPasta = lerIdentidadeDaPasta(dir);
        ASSERT_TRUE(daPasta.has_value());
        for (const Programa &f : programas) {
            if (f.resposta.identidade.isEmpty()) {
                EXPECT_EQ(f.resposta.numero, fx::arquivos::numeroDoErroSistema(EBUSY)) << f.resposta.texto.toStdString();
                EXPECT_EQ(f.resposta.texto, textoEmFeitura(arquivoDe(dir)));
            } else {
                EXPECT_EQ(f.resposta.identidade, *daPasta);
            }
        }
        if (caso.retomaNaEspera) {
            EXPECT_EQ(*daPasta, QString::fromLatin1(escritaPelaPrimeira.left(32)));
            EXPECT_EQ(programas[1].resposta.identidade, *daPasta) << programas[1].resposta.texto.toStdString();
        }
        EXPECT_EQ(textoapoio::bytesDe(arquivoDe(dir)), daPasta->toLatin1() + "\r\n");
        EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
    }
}

// An id that cannot be made is told with the file and the cause; whatever
// stopped it, the temporary file does not stay, and what another hand put
// under the name at the instant of naming is no id and is refused by its
// name, left as it was.
TEST_F(IdentidadePasta, FalhaAoFazerNomeiaOArquivoENaoDeixaTemporario)
{
    enum Tipo { SemEscrita, Ausente, LinkFalha, DanificadoNaHora };
    const struct {
        const char *caso;
        Tipo tipo;
    } casos[] = {
        {"pasta sem permissão de escrita", SemEscrita},
        {"pasta que não existe", Ausente},
        {"o link do nome falha", LinkFalha},
        {"arquivo danificado posto no nome na hora", DanificadoNaHora},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (caso.tipo == SemEscrita && textoapoio::superusuario())
            continue; // the superuser writes in any folder
        const QString dir = caso.tipo == Ausente ? m_raiz.filePath(QStringLiteral("nao-existe"))
                                                 : pasta(QStringLiteral("remessas-%1").arg(int(caso.tipo)));
        const QString arquivo = arquivoDe(dir);
        fx::arquivos::ChamadasDeNomeacao c;
        if (caso.tipo == LinkFalha)
            c.link = [](const char *, const char *) {
                errno = EIO;
                return -1;
            };
        if (caso.tipo == DanificadoNaHora)
            c.link = [&](const char *origem, const char *destino) {
                textoapoio::gravar(arquivo, "danificado\r\n");
                return ::link(origem, destino);
            };
        if (caso.tipo == SemEscrita) {
            ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        Resposta r;
        {
            const ChamadasTrocadas trocadas(std::move(c));
            r = responder(dir);
        }
        EXPECT_EQ(r.identidade, QString());
        switch (caso.tipo) {
        case SemEscrita:
            EXPECT_EQ(r.numero, fx::Erro::PermissaoNegada);
            EXPECT_EQ(r.texto, textoSemGravar(arquivo, EACCES));
            break;
        case Ausente:
            EXPECT_EQ(r.numero, fx::Erro::ErroCaminho);
            EXPECT_EQ(r.texto, textoSemGravar(arquivo, ENOENT));
            break;
        case LinkFalha:
            EXPECT_EQ(r.numero, fx::arquivos::numeroDoErroSistema(EIO));
            EXPECT_EQ(r.texto, textoSemGravar(arquivo, EIO));
            break;
        case DanificadoNaHora:
            EXPECT_EQ(r.numero, fx::arquivos::ErroArquivoRecusado);
            EXPECT_EQ(r.texto, textoSemIdentidade(arquivo, ConteudoSemIdentidade));
            EXPECT_EQ(textoapoio::bytesDe(arquivo), QByteArray("danificado\r\n"));
            break;
        }
        EXPECT_EQ(lerIdentidadeDaPasta(dir), std::nullopt);
        EXPECT_EQ(entradas(dir), caso.tipo == DanificadoNaHora ? QStringList{QStringLiteral(".fxpasta.id")} : QStringList());
        if (caso.tipo == SemEscrita) {
            ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
    }
}

// A run killed while it named the folder's id, on a folder without links,
// left the empty file that claimed the name and its temporary file; the
// reading finds no id there. The next run makes the id, on that folder or
// on one with links (the same folder reached from another workstation),
// leaves neither behind, and every later one reads the same id.
TEST_F(IdentidadePasta, AReservaVaziaDeUmaExecucaoMortaEhRefeita)
{
    const QRegularExpression FormaDaNova(QStringLiteral("^\\.fxpasta\\.id\\.[A-Za-z0-9]{6}\\.novo$"));
    for (const bool comLinks : {false, true}) {
        SCOPED_TRACE(comLinks ? "pasta com links" : "pasta sem links");
        const QString dir = pasta(comLinks ? QStringLiteral("com-links") : QStringLiteral("sem-links"));
        const auto morto = fx::teste::noFilho({}, [&] {
            fx::arquivos::ChamadasDeNomeacao c = semLinks();
            c.antesDeNomear = [] { ::raise(SIGKILL); };
            fx::arquivos::definirChamadasDeTeste(std::move(c));
            (void)identidadeDaPasta(dir);
        });
        EXPECT_FALSE(morto.terminou);
        const QStringList sobras = entradas(dir);
        ASSERT_EQ(sobras.size(), 2) << sobras.join(u' ').toStdString();
        EXPECT_EQ(sobras.first(), QStringLiteral(".fxpasta.id"));
        EXPECT_TRUE(FormaDaNova.match(sobras.last()).hasMatch()) << sobras.last().toStdString();
        EXPECT_EQ(textoapoio::bytesDe(arquivoDe(dir)), QByteArray());
        EXPECT_EQ(lerIdentidadeDaPasta(dir), std::nullopt);

        Resposta r;
        {
            fx::arquivos::ChamadasDeNomeacao c = comLinks ? fx::arquivos::ChamadasDeNomeacao{} : semLinks();
            // A dead run's claim never takes its file: the wait for it is
            // cut short.
            c.esperaDaReserva = EsperaCurta;
            const ChamadasTrocadas trocadas(std::move(c));
            r = responder(dir);
        }
        EXPECT_TRUE(FormaDaIdentidade.match(r.identidade).hasMatch()) << r.texto.toStdString();
        EXPECT_EQ(textoapoio::bytesDe(arquivoDe(dir)), r.identidade.toLatin1() + "\r\n");
        EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
        EXPECT_EQ(lerIdentidadeDaPasta(dir), r.identidade);
        EXPECT_EQ(identidadeDaPasta(dir), r.identidade);
    }
}

// An empty file under the name is made again only under the folder's turn,
// while it is still that empty file and nobody is making the id. A program
// that names its id first keeps it, and so does one that wrote its id into
// the file before the turn. A program that holds its temporary file locked
// is making the id now, and the empty file may be its claim: the run is
// told to try again, the claim and that file are left as they are (the
// temporary file nobody holds goes), and once that program names its file
// its id is the folder's. Without the turn the empty file stays, told with
// the cause.
TEST_F(IdentidadePasta, UmArquivoVazioSoEhRefeitoPelaVezEEnquantoNinguemOFaz)
{
    const QByteArray outra = "fedcba9876543210fedcba9876543210";
    const QString abandonado = QStringLiteral(".fxpasta.id.Ab12Cd.novo");
    enum Caso { OutroNomeiaAntes, EscritoAntesDaVez, OutroFazendo, SemTravas, VezOcupada };
    const struct {
        const char *caso;
        Caso tipo;
    } casos[] = {
        {"outro programa nomeia a sua antes", OutroNomeiaAntes},
        {"outro programa escreve a sua no arquivo antes da vez", EscritoAntesDaVez},
        {"outro programa a está fazendo", OutroFazendo},
        {"a pasta não trava seus arquivos", SemTravas},
        {"outra gravação não larga a vez", VezOcupada},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString dir = pasta(QStringLiteral("remessas-%1").arg(int(caso.tipo)));
        const QString arquivo = arquivoDe(dir);
        textoapoio::gravar(arquivo, QByteArray());
        const ino_t vazio = inodeDe(arquivo);
        ASSERT_NE(vazio, ino_t(0));
        // The temporary file of a run killed while it made the id.
        textoapoio::gravar(dir + u'/' + abandonado, "0123456789abcdef0123456789abcdef\r\n");

        fx::arquivos::ChamadasDeNomeacao c;
        c.esperaDaReserva = EsperaCurta;
        bool escrito = false;
        QByteArray temporarioVivo;
        fx::arquivos::Descritor vivo;
        switch (caso.tipo) {
        case OutroNomeiaAntes:
            c.link = [&](const char *origem, const char *destino) {
                textoapoio::gravar(arquivo, outra + "\r\n");
                return ::link(origem, destino);
            };
            break;
        case EscritoAntesDaVez:
            c.travarVez = [&](int fd) {
                if (!std::exchange(escrito, true))
                    textoapoio::gravar(arquivo, outra + "\r\n");
                return fx::arquivos::travarTemporario(fd, F_WRLCK);
            };
            break;
        case OutroFazendo:
            vivo = fx::arquivos::criarTemporario(QFile::encodeName(arquivo), {QByteArrayLiteral("."), QByteArrayLiteral(".novo")},
                                                 temporarioVivo);
            ASSERT_TRUE(vivo.aberto());
            break;
        case SemTravas:
            c.travarVez = [](int) { return ENOLCK; };
            break;
        case VezOcupada:
            c.travarVez = [](int) { return EAGAIN; };
            c.esperaDaVez = std::chrono::milliseconds(0);
            break;
        }
        EXPECT_EQ(lerIdentidadeDaPasta(dir), std::nullopt);
        Resposta r;
        {
            const ChamadasTrocadas trocadas(std::move(c));
            r = responder(dir);
        }

        switch (caso.tipo) {
        case OutroNomeiaAntes:
        case EscritoAntesDaVez:
            EXPECT_EQ(r.identidade, QString::fromLatin1(outra)) << r.texto.toStdString();
            EXPECT_EQ(textoapoio::bytesDe(arquivo), outra + "\r\n");
            EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
            if (caso.tipo == EscritoAntesDaVez) {
                EXPECT_EQ(inodeDe(arquivo), vazio);
            }
            break;
        case OutroFazendo: {
            EXPECT_EQ(r.identidade, QString());
            EXPECT_EQ(r.numero, fx::arquivos::numeroDoErroSistema(EBUSY));
            EXPECT_EQ(r.texto, textoEmFeitura(arquivo));
            EXPECT_EQ(inodeDe(arquivo), vazio);
            EXPECT_EQ(textoapoio::bytesDe(arquivo), QByteArray());
            const QString vivoNome = QFileInfo(QFile::decodeName(temporarioVivo)).fileName();
            EXPECT_EQ(entradas(dir), (QStringList{QStringLiteral(".fxpasta.id"), vivoNome}));
            // That program names its file onto its claim.
            ASSERT_EQ(fx::arquivos::escreverTudo(vivo.fd(), outra + "\r\n"), 0);
            ASSERT_EQ(::rename(temporarioVivo.constData(), QFile::encodeName(arquivo).constData()), 0);
            ASSERT_EQ(vivo.fechar(), 0);
            EXPECT_EQ(identidadeDaPasta(dir), QString::fromLatin1(outra));
            EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
            break;
        }
        case SemTravas:
        case VezOcupada:
            EXPECT_EQ(r.identidade, QString());
            EXPECT_EQ(r.texto,
                      textoVazioSemVez(arquivo, caso.tipo == SemTravas
                                                    ? QStringLiteral("esta pasta não permite travar seus arquivos. Apague-o"
                                                                     " para que o programa faça outro.")
                                                    : QStringLiteral("outra gravação nesta pasta não terminou a tempo. Tente"
                                                                     " novamente em instantes.")));
            EXPECT_EQ(inodeDe(arquivo), vazio);
            EXPECT_EQ(textoapoio::bytesDe(arquivo), QByteArray());
            EXPECT_EQ(entradas(dir), (QStringList{QStringLiteral(".fxpasta.id"), abandonado}));
            break;
        }
    }
}

// An id that cannot be read (another user's file that this one may not
// read, or one the system cannot open now) may be the one earlier rows
// recorded: the run is refused with the cause and told to keep the file,
// and how to go on; the file stays as it was, and the reading finds no id.
TEST_F(IdentidadePasta, UmaIdentidadeQueNaoPodeSerLidaNaoEhParaApagar)
{
    const QByteArray id = "0123456789abcdef0123456789abcdef\r\n";
    // The ordinary user the superuser's child becomes reaches the folders.
    ASSERT_EQ(::chmod(QFile::encodeName(m_raiz.path()).constData(), 0755), 0);
    enum Caso { SemLeitura, ArquivosDemais };
    const struct {
        const char *caso;
        Caso tipo;
        int erro;
        QString saida;
    } casos[] = {
        {"de outro usuário, sem permissão de leitura", SemLeitura, EACCES,
         QStringLiteral("Dê a este usuário permissão de leitura desse arquivo e tente novamente.")},
        {"com arquivos abertos demais", ArquivosDemais, EMFILE, QStringLiteral("Tente novamente.")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString dir = pasta(QStringLiteral("remessas-%1").arg(int(caso.tipo)));
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
        const QString arquivo = arquivoDe(dir);
        const QByteArray nome = QFile::encodeName(arquivo);
        textoapoio::gravar(arquivo, id);
        // Neither its owner nor anyone else may read it; the superuser's
        // child runs as another user.
        ASSERT_EQ(::chmod(nome.constData(), caso.tipo == SemLeitura ? 0200 : 0644), 0);
        struct stat antes { };
        ASSERT_EQ(::lstat(nome.constData(), &antes), 0);

        const auto r = fx::teste::noFilho({.usuarioComum = caso.tipo == SemLeitura}, [&] {
            if (caso.tipo == ArquivosDemais) {
                // The next descriptor would pass the limit.
                const int livre = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                rlimit limite{};
                if (livre < 0 || ::getrlimit(RLIMIT_NOFILE, &limite) != 0 || ::close(livre) != 0)
                    throw fx::Erro(0, QStringLiteral("sem o limite"));
                limite.rlim_cur = rlim_t(livre);
                if (::setrlimit(RLIMIT_NOFILE, &limite) != 0)
                    throw fx::Erro(0, QStringLiteral("sem o limite"));
            }
            if (const std::optional<QString> lida = lerIdentidadeDaPasta(dir))
                throw fx::Erro(0, QStringLiteral("lida: ") + *lida);
            (void)identidadeDaPasta(dir);
        });
        ASSERT_TRUE(r.terminou) << r.falha.toStdString();
        ASSERT_TRUE(r.lancou) << "a identificação foi dada";
        EXPECT_EQ(r.numero, fx::arquivos::numeroDoErroSistema(caso.erro)) << r.texto.toStdString();
        EXPECT_EQ(r.texto, textoIlegivel(arquivo, caso.erro, caso.saida));

        // Left as it was, and nothing beside it.
        ASSERT_EQ(::chmod(nome.constData(), 0644), 0);
        struct stat depois { };
        ASSERT_EQ(::lstat(nome.constData(), &depois), 0);
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        EXPECT_EQ(textoapoio::bytesDe(arquivo), id);
        EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
    }
}

// No folder named: nothing is made in the working folder.
TEST_F(IdentidadePasta, PastaVaziaNaoFazArquivoNaPastaDeTrabalho)
{
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pasta(QStringLiteral("trabalho"))));
    const Resposta r = responder(QString());
    const std::optional<QString> lida = lerIdentidadeDaPasta(QString());
    const QStringList feitas = entradas(QDir::currentPath());
    ASSERT_TRUE(QDir::setCurrent(antes));
    EXPECT_EQ(r.numero, fx::Erro::ErroCaminho);
    EXPECT_EQ(r.texto, textoSemGravar(QStringLiteral("./.fxpasta.id"), ENOENT));
    EXPECT_EQ(lida, std::nullopt);
    EXPECT_EQ(feitas, QStringList());
}

} // namespace
