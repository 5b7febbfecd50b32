// A finished file given its name: on a folder that refuses hard links and
// the flags of renameat2 (as file systems mounted through FUSE do), with
// another hand acting at the instant before the step that takes the name,
// only the file written takes it, only a claim still the program's is
// removed, and a file the program neither claimed nor agreed to replace is
// never replaced. Namings of one agreed file at once, from threads of their
// own, each under the folder's turn, are each told what they did themselves;
// where the turn cannot be had, the agreed file is not replaced. A free name
// is taken without the turn, never waiting for it; and where a name shows
// another inode number than the file written, the file is known by its
// bytes.

#include "core/arquivos/descritores.h"
#include "core/arquivos/nomeacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using fx::arquivos::DestinoNome;

// The largest file the tests' namings compare by content.
constexpr qint64 MaiorComparado = 64 << 20;

QByteArray conteudo(const QByteArray &caminho)
{
    QFile f(QFile::decodeName(caminho));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não abriu>");
}

bool escrever(const QByteArray &caminho, const QByteArray &bytes)
{
    QFile f(QFile::decodeName(caminho));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every entry of the folder but the lock file of its turn of namings.
QStringList arquivosDaPasta(const QString &pasta)
{
    QStringList nomes = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    nomes.removeAll(QLatin1String(fx::arquivos::ArquivoDaVez));
    return nomes;
}

// A folder for a replacement: the file written ("REMESSA") under its
// temporary name, held open, the agreed file ("ONTEM") under the chosen
// name, and the name of another run's temporary file beside them.
struct Substituicao {
    QTemporaryDir pasta;
    QByteArray temporario = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.a1B2c3.gravando")));
    QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt")));
    QByteArray outro = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.d4E5f6.gravando")));
    struct stat acordado { };
    int fd = -1;

    Substituicao() = default;
    Substituicao(const Substituicao &) = delete;
    Substituicao &operator=(const Substituicao &) = delete;
    ~Substituicao()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // False when the folder could not be laid out.
    bool preparar()
    {
        if (!pasta.isValid() || !escrever(temporario, "REMESSA") || !escrever(nome, "ONTEM")
            || ::lstat(nome.constData(), &acordado) != 0)
            return false;
        fd = ::open(temporario.constData(), O_RDONLY | O_CLOEXEC);
        return fd >= 0;
    }
    fx::arquivos::ResultadoNome substituir() const
    {
        return fx::arquivos::substituirAcordado(temporario, nome, fd, MaiorComparado, acordado.st_dev, acordado.st_ino);
    }
};

// The calls of a folder without hard links, and, with `semOpcoes`, without
// the flags of renameat2 either (as file systems mounted through FUSE).
fx::arquivos::ChamadasDeNomeacao chamadasSemLinks(bool semOpcoes)
{
    fx::arquivos::ChamadasDeNomeacao c;
    c.link = [](const char *, const char *) {
        errno = EPERM;
        return -1;
    };
    if (semOpcoes)
        c.renameat2 = [](int de, const char *origem, int para, const char *destino, unsigned opcoes) {
            if (opcoes != 0) {
                errno = EINVAL;
                return -1;
            }
            return ::renameat2(de, origem, para, destino, 0);
        };
    return c;
}

// The calls of a folder without links nor flags of renameat2, and the other
// hand, for as long as it lives.
class PastaSemLinks {
public:
    explicit PastaSemLinks(std::function<void()> outraMao)
    {
        fx::arquivos::ChamadasDeNomeacao c = chamadasSemLinks(true);
        c.antesDeNomear = std::move(outraMao);
        fx::arquivos::definirChamadasDeTeste(std::move(c));
    }
    ~PastaSemLinks() { fx::arquivos::definirChamadasDeTeste({}); }
    PastaSemLinks(const PastaSemLinks &) = delete;
    PastaSemLinks &operator=(const PastaSemLinks &) = delete;
};

TEST(Nomeacao, SoOArquivoGravadoRecebeONomeESoAReservaDoProgramaSai)
{
    enum Esperado { NomeComOArquivo, NomeLivreEntradaPosta, NomeDoOutro };
    const struct {
        const char *caso;
        // What the other hand does at the instant before the name is taken.
        std::function<void(const QByteArray &temporario, const QByteArray &nome)> outraMao;
        DestinoNome destino;
        Esperado esperado;
    } casos[] = {
        {"ninguém", [](const QByteArray &, const QByteArray &) {}, DestinoNome::Nomeado, NomeComOArquivo},
        {"FIFO no lugar do arquivo",
         [](const QByteArray &t, const QByteArray &) {
             ASSERT_EQ(::unlink(t.constData()), 0);
             ASSERT_EQ(::mkfifo(t.constData(), 0660), 0);
         },
         DestinoNome::Trocado, NomeLivreEntradaPosta},
        {"reserva trocada por um arquivo do usuário",
         [](const QByteArray &, const QByteArray &n) {
             ASSERT_EQ(::unlink(n.constData()), 0);
             ASSERT_TRUE(escrever(n, "DO USUARIO"));
         },
         DestinoNome::Ocupado, NomeDoOutro},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QByteArray temporario = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.a1B2c3.gravando")));
        const QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt")));
        ASSERT_TRUE(escrever(temporario, "REMESSA"));
        const int fd = ::open(temporario.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);

        const PastaSemLinks semLinks([&] { caso.outraMao(temporario, nome); });
        EXPECT_EQ(fx::arquivos::nomearSemSubstituir(temporario, nome, fd, MaiorComparado).destino, caso.destino);
        struct stat st { };
        switch (caso.esperado) {
        case NomeComOArquivo:
            EXPECT_EQ(conteudo(nome), QByteArray("REMESSA"));
            EXPECT_NE(::lstat(temporario.constData(), &st), 0);
            break;
        case NomeLivreEntradaPosta:
            // The claim went with the naming; the FIFO stays where it was put.
            EXPECT_NE(::lstat(nome.constData(), &st), 0);
            EXPECT_TRUE(::lstat(temporario.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
            break;
        case NomeDoOutro:
            EXPECT_EQ(conteudo(nome), QByteArray("DO USUARIO"));
            EXPECT_EQ(conteudo(temporario), QByteArray("REMESSA"));
            break;
        }
        ::close(fd);
    }
}

// The agreed file exchanged at once for the file written: another file put
// under the name between the look and the exchange (by a hand other than
// the program's) gets it back, and the file written stays under its
// temporary name; where that exchange back fails, the file written keeps the
// name and the other file is told to be under the temporary name. Where the
// exchange is refused, nothing changes.
TEST(Nomeacao, OArquivoAcordadoEOUnicoSubstituido)
{
    const struct {
        const char *caso;
        bool semTroca;      // renameat2 refuses its flags
        bool outroNoNome;   // another file takes the name before the exchange
        bool voltaRecusada; // the exchange back fails (EIO)
        DestinoNome destino;
        QByteArray noNome;
        QByteArray noTemporario;
    } casos[] = {
        {"o acordado", false, false, false, DestinoNome::Nomeado, "REMESSA", QByteArray()},
        {"outro no lugar do acordado", false, true, false, DestinoNome::Ocupado, "OUTRA", "REMESSA"},
        {"outro no lugar, a volta recusada", false, true, true, DestinoNome::NaoDevolvido, "REMESSA", "OUTRA"},
        {"sem troca", true, false, false, DestinoNome::SemPasso, "ONTEM", "REMESSA"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Substituicao s;
        ASSERT_TRUE(s.preparar());
        const QByteArray &temporario = s.temporario;
        const QByteArray &nome = s.nome;
        const QByteArray &outra = s.outro;
        ASSERT_TRUE(escrever(outra, "OUTRA"));

        fx::arquivos::ChamadasDeNomeacao c;
        int trocas = 0;
        if (caso.semTroca)
            c.renameat2 = [](int, const char *, int, const char *, unsigned) {
                errno = EINVAL;
                return -1;
            };
        if (caso.voltaRecusada)
            c.renameat2 = [&](int de, const char *origem, int para, const char *destino, unsigned opcoes) {
                if (++trocas > 1) {
                    errno = EIO;
                    return -1;
                }
                return ::renameat2(de, origem, para, destino, opcoes);
            };
        if (caso.outroNoNome)
            c.antesDeNomear = [&] { ASSERT_EQ(::rename(outra.constData(), nome.constData()), 0); };
        fx::arquivos::definirChamadasDeTeste(std::move(c));
        const fx::arquivos::ResultadoNome r = s.substituir();
        fx::arquivos::definirChamadasDeTeste({});
        EXPECT_EQ(r.destino, caso.destino);
        EXPECT_EQ(r.erro, caso.voltaRecusada ? EIO : 0);
        EXPECT_EQ(conteudo(nome), caso.noNome);
        struct stat st { };
        if (caso.noTemporario.isEmpty())
            EXPECT_NE(::lstat(temporario.constData(), &st), 0);
        else
            EXPECT_EQ(conteudo(temporario), caso.noTemporario);
        // Nothing else is left in the folder but the lock file of its turn.
        const QStringList nomes = arquivosDaPasta(s.pasta.path());
        EXPECT_EQ(nomes.size(), 1 + (caso.noTemporario.isEmpty() ? 0 : 1) + (caso.outroNoNome ? 0 : 1))
            << nomes.join(u' ').toStdString();
    }
}

// The naming a thread of a Corrida runs, for the hooks to tell who calls
// them.
thread_local int quem = -1;

// Namings that replace one agreed file ("ONTEM"), each from a thread of its
// own with its own file ("REMESSA0", "REMESSA1", ...) held open under its
// own temporary name. The hooks mark what each naming has done so far, and
// a case holds a naming at one of them until the others have done what it
// waits for: never for a time, but within a bound that only a fault reaches
// (the wait then fails the test and goes on).
class Corrida {
public:
    struct Passos {
        bool olhou = false;  // at antesDeNomear: it saw the agreed file
        int esperas = 0;     // the times it found the folder's turn held
        int trocas = 0;      // the exchanges it made
        bool segura = false; // held by the case
        bool acabou = false;
    };

    explicit Corrida(int n)
        : resultados(std::size_t(n))
        , m_passos(std::size_t(n))
    { }
    ~Corrida()
    {
        terminar();
        for (const int fd : descritores)
            ::close(fd);
    }
    Corrida(const Corrida &) = delete;
    Corrida &operator=(const Corrida &) = delete;

    static QByteArray conteudoDe(int i) { return QByteArrayLiteral("REMESSA") + QByteArray::number(i); }

    // False when the folder could not be laid out.
    bool preparar()
    {
        if (!pasta.isValid() || !escrever(nome, "ONTEM") || ::lstat(nome.constData(), &acordado) != 0)
            return false;
        for (int i = 0; i < int(resultados.size()); ++i) {
            temporarios.push_back(QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.%1aaaaa.gravando").arg(i))));
            if (!escrever(temporarios.back(), conteudoDe(i)))
                return false;
            const int fd = ::open(temporarios.back().constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return false;
            descritores.push_back(fd);
        }
        return true;
    }

    // Starts naming i on a thread of its own.
    void comecar(int i)
    {
        m_threads.emplace_back([this, i] {
            quem = i;
            resultados[std::size_t(i)] = fx::arquivos::substituirAcordado(
                temporarios[std::size_t(i)], nome, descritores[std::size_t(i)], MaiorComparado, acordado.st_dev, acordado.st_ino);
            marcar([](Passos &p) { p.acabou = true; });
        });
    }
    void terminar()
    {
        for (std::thread &t : m_threads)
            t.join();
        m_threads.clear();
    }

    // Marks a step of the naming that calls it.
    void marcar(const std::function<void(Passos &)> &passo)
    {
        {
            const std::lock_guard trava(m_mutex);
            passo(m_passos[std::size_t(quem)]);
        }
        m_mudou.notify_all();
    }
    Passos passos(int i)
    {
        const std::lock_guard trava(m_mutex);
        return m_passos[std::size_t(i)];
    }
    // Waits until `condicao` holds over the steps of the namings.
    void esperarQue(const char *oQue, const std::function<bool(const std::vector<Passos> &)> &condicao)
    {
        std::unique_lock trava(m_mutex);
        if (!m_mudou.wait_for(trava, std::chrono::minutes(1), [&] { return condicao(m_passos); }))
            ADD_FAILURE() << "a nomeação " << quem << " esperou em vão que " << oQue;
    }
    // Holds the naming that calls it until every other one has ended or
    // tried for the folder's turn again since.
    void segurarAteAsOutrasEsperarem()
    {
        std::vector<int> antes;
        {
            const std::lock_guard trava(m_mutex);
            for (const Passos &p : m_passos)
                antes.push_back(p.esperas);
        }
        marcar([](Passos &p) { p.segura = true; });
        esperarQue("as outras esperassem a vez", [&](const std::vector<Passos> &ps) {
            for (std::size_t i = 0; i < ps.size(); ++i)
                if (int(i) != quem && !ps[i].acabou && ps[i].esperas <= antes[i])
                    return false;
            return true;
        });
        marcar([](Passos &p) { p.segura = false; });
    }

    QTemporaryDir pasta;
    QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt")));
    struct stat acordado { };
    std::vector<QByteArray> temporarios;
    std::vector<int> descritores;
    std::vector<fx::arquivos::ResultadoNome> resultados;

private:
    std::mutex m_mutex;
    std::condition_variable m_mudou;
    std::vector<Passos> m_passos;
    std::vector<std::thread> m_threads;
};

// When every naming of the Corrida has ended: exactly one has the name, with
// its own content; every other is told one of `outras` and has its own file
// under its own temporary name; the agreed file is gone, and nothing else is
// in the folder.
void verificarDesfecho(const Corrida &c, std::initializer_list<DestinoNome> outras)
{
    int nomeadas = 0;
    QStringList esperados{QStringLiteral("R.txt")};
    for (std::size_t i = 0; i < c.resultados.size(); ++i) {
        SCOPED_TRACE("nomeação " + std::to_string(i));
        const fx::arquivos::ResultadoNome &r = c.resultados[i];
        if (r.destino == DestinoNome::Nomeado) {
            ++nomeadas;
            EXPECT_EQ(conteudo(c.nome), Corrida::conteudoDe(int(i)));
            continue;
        }
        EXPECT_NE(std::find(outras.begin(), outras.end(), r.destino), outras.end()) << int(r.destino);
        EXPECT_EQ(conteudo(c.temporarios[i]), Corrida::conteudoDe(int(i)));
        esperados << QFileInfo(QFile::decodeName(c.temporarios[i])).fileName();
    }
    EXPECT_EQ(nomeadas, 1);
    esperados.sort();
    EXPECT_EQ(arquivosDaPasta(c.pasta.path()), esperados);
}

// Three namings that all agreed to replace yesterday's file, the middle one
// held, once it holds the folder's turn, until the others have come for the
// turn and tried for it again: before its exchange or right after it. The
// others wait, and then find the name taken (Ocupado), or, allowed no wait,
// give up (SemVez); none is told of a file that is not its own, and the lock
// file is left for the group to use. For every naming that gets that far,
// the hooks also keep the order in which a naming without the turn would
// pass: each looks before any exchanges, and each exchanges after the one
// before it, which goes on only after that.
TEST(Nomeacao, TresNomeacoesDoMesmoArquivoSoDizemOQueCadaUmaFez)
{
    using namespace std::chrono_literals;
    enum Onde { AntesDaTroca, DepoisDaTroca };
    const struct {
        const char *caso;
        Onde segura;
        std::chrono::milliseconds espera; // the bound of the wait for the turn
        DestinoNome outras;
    } casos[] = {
        {"segura antes da troca", AntesDaTroca, 2min, DestinoNome::Ocupado},
        {"segura depois da troca", DepoisDaTroca, 2min, DestinoNome::Ocupado},
        {"segura antes da troca, sem espera", AntesDaTroca, 0ms, DestinoNome::SemVez},
        {"segura depois da troca, sem espera", DepoisDaTroca, 0ms, DestinoNome::SemVez},
    };
    constexpr int Meio = 1;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Corrida c(3);
        ASSERT_TRUE(c.preparar());
        using Passos = Corrida::Passos;
        const auto todasVieram = [](const std::vector<Passos> &ps) {
            return std::all_of(ps.begin(), ps.end(), [](const Passos &p) { return p.olhou || p.esperas > 0 || p.acabou; });
        };
        const auto passou = [](const Passos &p) { return p.trocas > 0 || p.esperas > 0 || p.segura || p.acabou; };

        fx::arquivos::ChamadasDeNomeacao h;
        h.esperaDaVez = caso.espera;
        h.vezOcupada = [&] { c.marcar([](Passos &p) { ++p.esperas; }); };
        h.antesDeNomear = [&] {
            c.marcar([](Passos &p) { p.olhou = true; });
            c.esperarQue("as outras chegassem", todasVieram);
            if (quem == Meio && caso.segura == AntesDaTroca)
                c.segurarAteAsOutrasEsperarem();
        };
        h.renameat2 = [&](int de, const char *origem, int para, const char *destino, unsigned opcoes) {
            if (!(opcoes & RENAME_EXCHANGE))
                return ::renameat2(de, origem, para, destino, opcoes);
            const bool primeira = c.passos(quem).trocas == 0;
            if (primeira && quem > 0)
                c.esperarQue("a anterior trocasse", [&](const std::vector<Passos> &ps) { return passou(ps[quem - 1]); });
            const int r = ::renameat2(de, origem, para, destino, opcoes);
            c.marcar([](Passos &p) { ++p.trocas; });
            if (primeira && quem == Meio && caso.segura == DepoisDaTroca)
                c.segurarAteAsOutrasEsperarem();
            else if (primeira && quem + 1 < 3)
                c.esperarQue("a seguinte trocasse", [&](const std::vector<Passos> &ps) { return passou(ps[quem + 1]); });
            return r;
        };
        fx::arquivos::definirChamadasDeTeste(h);
        c.comecar(Meio);
        c.esperarQue("a do meio olhasse", [](const std::vector<Passos> &ps) { return ps[Meio].olhou || ps[Meio].acabou; });
        c.comecar(0);
        c.comecar(2);
        c.terminar();
        fx::arquivos::definirChamadasDeTeste({});

        EXPECT_EQ(c.resultados[Meio].destino, DestinoNome::Nomeado);
        verificarDesfecho(c, {caso.outras});
        struct stat trava { };
        EXPECT_EQ(::lstat(QFile::encodeName(c.pasta.filePath(QLatin1String(fx::arquivos::ArquivoDaVez))).constData(), &trava), 0);
        EXPECT_TRUE(S_ISREG(trava.st_mode));
        EXPECT_EQ(trava.st_mode & 0777, 0660u);
    }
}

// A naming that saw yesterday's file, and holds the folder's turn, held
// until another naming of the same file has come for the turn (or, where
// nothing holds it off, has named its file and removed yesterday's): the
// other one waits for the turn and then finds the name taken. With the
// exchange back refused (EIO) too, each naming is told of its own file only
// (the one that has the name, the other under its temporary name), and
// nothing is removed but yesterday's file.
TEST(Nomeacao, ANomeacaoQueChegaDepoisDaOutraEncontraONomeOcupado)
{
    const struct {
        const char *caso;
        bool voltaRecusada;
    } casos[] = {
        {"a troca de volta aceita", false},
        {"a troca de volta recusada", true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Corrida c(2);
        ASSERT_TRUE(c.preparar());
        using Passos = Corrida::Passos;

        fx::arquivos::ChamadasDeNomeacao h;
        h.esperaDaVez = std::chrono::minutes(2);
        h.vezOcupada = [&] { c.marcar([](Passos &p) { ++p.esperas; }); };
        h.antesDeNomear = [&] {
            c.marcar([](Passos &p) { p.olhou = true; });
            if (quem == 0)
                c.esperarQue("a outra esperasse a vez ou terminasse",
                             [](const std::vector<Passos> &ps) { return ps[1].esperas > 0 || ps[1].acabou; });
        };
        h.renameat2 = [&](int de, const char *origem, int para, const char *destino, unsigned opcoes) {
            if (opcoes & RENAME_EXCHANGE) {
                const bool volta = c.passos(quem).trocas > 0;
                c.marcar([](Passos &p) { ++p.trocas; });
                if (volta && caso.voltaRecusada) {
                    errno = EIO;
                    return -1;
                }
            }
            return ::renameat2(de, origem, para, destino, opcoes);
        };
        fx::arquivos::definirChamadasDeTeste(h);
        c.comecar(0);
        c.esperarQue("a primeira olhasse", [](const std::vector<Passos> &ps) { return ps[0].olhou || ps[0].acabou; });
        c.comecar(1);
        c.terminar();
        fx::arquivos::definirChamadasDeTeste({});

        verificarDesfecho(c, {DestinoNome::Ocupado});
    }
}

// A folder whose turn cannot be had: its lock file is a link or a FIFO, the
// folder keeps no locks, or another naming holds the turn past the wait. An
// agreed replacement is refused there (SemVez, and why), nothing changed; a
// naming that replaces nothing still names.
TEST(Nomeacao, SemAVezDaPastaOArquivoAcordadoNaoESubstituido)
{
    const struct {
        const char *caso;
        std::function<int(const QByteArray &trava)> preparar; // 0, or -1 with errno
        bool semTravas;                                       // locking answers ENOLCK
        bool outraSegura;                                     // another naming holds the turn
        int erro;
    } casos[] = {
        {"a trava é um link", [](const QByteArray &t) { return ::symlink("alheio", t.constData()); }, false, false, ELOOP},
        {"a trava é um FIFO", [](const QByteArray &t) { return ::mkfifo(t.constData(), 0660); }, false, false, EINVAL},
        {"a pasta não trava", nullptr, true, false, ENOLCK},
        {"outra nomeação segura a vez", nullptr, false, true, ETIMEDOUT},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Substituicao s;
        ASSERT_TRUE(s.preparar());
        if (caso.preparar) {
            ASSERT_EQ(caso.preparar(QFile::encodeName(s.pasta.filePath(QLatin1String(fx::arquivos::ArquivoDaVez)))), 0);
        }
        std::optional<fx::arquivos::VezDaPasta> outra;
        if (caso.outraSegura) {
            outra.emplace(QFile::encodeName(s.pasta.path()));
            ASSERT_TRUE(outra->tida()) << outra->erro();
        }
        fx::arquivos::ChamadasDeNomeacao c;
        c.esperaDaVez = std::chrono::milliseconds(0);
        if (caso.semTravas)
            c.travarVez = [](int) { return ENOLCK; };
        fx::arquivos::definirChamadasDeTeste(c);
        const fx::arquivos::ResultadoNome r = s.substituir();
        const QByteArray livre = QFile::encodeName(s.pasta.filePath(QStringLiteral("S.txt")));
        const DestinoNome semSubstituir = fx::arquivos::nomearSemSubstituir(s.temporario, livre, s.fd, MaiorComparado).destino;
        fx::arquivos::definirChamadasDeTeste({});

        EXPECT_EQ(r.destino, DestinoNome::SemVez);
        EXPECT_EQ(r.erro, caso.erro);
        EXPECT_EQ(conteudo(s.nome), QByteArray("ONTEM"));
        EXPECT_EQ(semSubstituir, DestinoNome::Nomeado);
        EXPECT_EQ(conteudo(livre), QByteArray("REMESSA"));
    }
}

// A name free of any file is taken without the folder's turn, by a link, a
// move that refuses to replace or a claim: while another naming holds the
// turn, file after file takes its name, and none waits for it (a naming
// that waits lets the other one go, so that the test ends).
TEST(Nomeacao, ONomeLivreNaoEsperaAVezDaPasta)
{
    const struct {
        const char *caso;
        std::function<fx::arquivos::ChamadasDeNomeacao()> chamadas;
    } casos[] = {
        {"com links", [] { return fx::arquivos::ChamadasDeNomeacao{}; }},
        {"sem links", [] { return chamadasSemLinks(false); }},
        {"sem links nem opções de renameat2", [] { return chamadasSemLinks(true); }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        std::optional<fx::arquivos::VezDaPasta> outra(std::in_place, QFile::encodeName(pasta.path()));
        ASSERT_TRUE(outra->tida()) << outra->erro();
        int esperas = 0;
        fx::arquivos::ChamadasDeNomeacao c = caso.chamadas();
        c.esperaDaVez = std::chrono::minutes(2);
        c.vezOcupada = [&] {
            ++esperas;
            outra.reset();
        };
        fx::arquivos::definirChamadasDeTeste(c);
        QStringList nomes;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("R%1.txt").arg(i)));
            const QByteArray temporario = nome + ".a1B2c3.gravando";
            const QByteArray bytes = QByteArrayLiteral("REMESSA") + QByteArray::number(i);
            ASSERT_TRUE(escrever(temporario, bytes));
            const int fd = ::open(temporario.constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(fx::arquivos::nomearSemSubstituir(temporario, nome, fd, MaiorComparado).destino, DestinoNome::Nomeado);
            ::close(fd);
            EXPECT_EQ(conteudo(nome), bytes);
            nomes << QFileInfo(QFile::decodeName(nome)).fileName();
        }
        fx::arquivos::definirChamadasDeTeste({});
        EXPECT_EQ(esperas, 0);
        EXPECT_TRUE(outra.has_value());
        EXPECT_EQ(arquivosDaPasta(pasta.path()), nomes);
    }
}

// A file system that gives a name another inode number than the open
// file's descriptor shows (a FUSE mount without use_ino, sshfs): the hook
// of the looks at a name, for as long as it lives, for the name `outro`, or
// for every name when it is empty.
class OutroInode {
public:
    explicit OutroInode(const QByteArray &outro)
    {
        fx::arquivos::definirEstadoDeTeste([outro](const char *caminho, struct stat *st) {
            const int r = ::lstat(caminho, st);
            if (r == 0 && (outro.isEmpty() || outro == caminho))
                st->st_ino ^= ino_t(1) << 62;
            return r;
        });
    }
    ~OutroInode() { fx::arquivos::definirEstadoDeTeste({}); }
    OutroInode(const OutroInode &) = delete;
    OutroInode &operator=(const OutroInode &) = delete;
};

// Where the name shows another inode number than the file written, the file
// is known by its size and its bytes: a new link of it takes the name and
// the temporary name goes, as does a link a naming stopped before that
// removal left, and the file the user agreed to replace is replaced. A file
// of other bytes (of the same size, too) put under the temporary name at
// the instant before the link never keeps the name, and one already under
// the name is another's.
TEST(Nomeacao, UmNomeComOutroInodeLevaAoArquivoDeMesmoConteudo)
{
    enum Inodes { SoONomeNovo, TodoNome };
    enum NoNome { Nada, UmLinkDoArquivo, OutroArquivo, OAcordado };
    const struct {
        const char *caso;
        Inodes outroInode;
        NoNome noNome;    // under the chosen name before the naming
        QByteArray posto; // put under the temporary name at the instant before the link
        DestinoNome destino;
        QByteArray ficaNoNome;       // empty: nothing
        QByteArray ficaNoTemporario; // empty: nothing
    } casos[] = {
        {"o nome novo com outro inode", SoONomeNovo, Nada, {}, DestinoNome::Nomeado, "REMESSA", {}},
        {"todo nome com outro inode", TodoNome, Nada, {}, DestinoNome::Nomeado, "REMESSA", {}},
        {"o link de uma nomeação parada", TodoNome, UmLinkDoArquivo, {}, DestinoNome::Nomeado, "REMESSA", {}},
        {"o acordado substituído", TodoNome, OAcordado, {}, DestinoNome::Nomeado, "REMESSA", {}},
        {"outro conteúdo posto no nome provisório", SoONomeNovo, Nada, "OUTRA REMESSA", DestinoNome::Trocado, {}, "OUTRA REMESSA"},
        {"o mesmo tamanho, outros bytes", SoONomeNovo, Nada, "REMESSX", DestinoNome::Trocado, {}, "REMESSX"},
        {"outro arquivo do mesmo tamanho no nome", TodoNome, OutroArquivo, {}, DestinoNome::Ocupado, "REMESSX", "REMESSA"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Substituicao s;
        ASSERT_TRUE(s.preparar());
        // Yesterday's file is under the name, agreed to be replaced.
        if (caso.noNome != OAcordado) {
            ASSERT_EQ(::unlink(s.nome.constData()), 0);
        }
        if (caso.noNome == UmLinkDoArquivo) {
            ASSERT_EQ(::link(s.temporario.constData(), s.nome.constData()), 0);
        }
        if (caso.noNome == OutroArquivo) {
            ASSERT_TRUE(escrever(s.nome, "REMESSX"));
        }

        fx::arquivos::ChamadasDeNomeacao c;
        c.link = [&](const char *origem, const char *destino) {
            if (!caso.posto.isEmpty()) {
                EXPECT_EQ(::unlink(origem), 0);
                EXPECT_TRUE(escrever(origem, caso.posto));
            }
            return ::link(origem, destino);
        };
        fx::arquivos::definirChamadasDeTeste(c);
        const OutroInode inodes(caso.outroInode == TodoNome ? QByteArray() : s.nome);
        const fx::arquivos::ResultadoNome r = caso.noNome == OAcordado
                                                  ? s.substituir()
                                                  : fx::arquivos::nomearSemSubstituir(s.temporario, s.nome, s.fd, MaiorComparado);
        fx::arquivos::definirChamadasDeTeste({});

        EXPECT_EQ(r.destino, caso.destino);
        EXPECT_EQ(r.erro, 0);
        QStringList esperados;
        struct stat st { };
        if (caso.ficaNoNome.isEmpty()) {
            EXPECT_NE(::lstat(s.nome.constData(), &st), 0);
        } else {
            EXPECT_EQ(conteudo(s.nome), caso.ficaNoNome);
            esperados << QFileInfo(QFile::decodeName(s.nome)).fileName();
        }
        if (caso.ficaNoTemporario.isEmpty()) {
            EXPECT_NE(::lstat(s.temporario.constData(), &st), 0);
        } else {
            EXPECT_EQ(conteudo(s.temporario), caso.ficaNoTemporario);
            esperados << QFileInfo(QFile::decodeName(s.temporario)).fileName();
        }
        esperados.sort();
        EXPECT_EQ(arquivosDaPasta(s.pasta.path()), esperados);
    }
}

// A name that shows another inode number leads to the open file only when
// it is a regular file (never followed, if it is a link) with every byte of
// it, across blocks, and no more; a FIFO there is not waited for; and no
// file larger than the caller's largest is read at all.
TEST(Nomeacao, OConteudoDeUmNomeComOutroInodeEComparadoInteiro)
{
    QByteArray escrito(3 * 64 * 1024 + 100, Qt::Uninitialized);
    for (qsizetype i = 0; i < escrito.size(); ++i)
        escrito[i] = char('A' + i % 23);
    const auto trocado = [&](qsizetype posicao) {
        QByteArray b = escrito;
        b[posicao] = '#';
        return b;
    };
    enum Forma { Arquivo, Atalho, Fifo, Nada };
    const struct {
        const char *caso;
        Forma forma;
        QByteArray bytes;
        bool leva;
        qint64 maior = MaiorComparado;
    } casos[] = {
        {"os mesmos bytes", Arquivo, escrito, true},
        {"os mesmos bytes, maiores que o maior comparado", Arquivo, escrito, false, escrito.size() - 1},
        {"o primeiro byte do segundo bloco outro", Arquivo, trocado(64 * 1024), false},
        {"o último byte outro", Arquivo, trocado(escrito.size() - 1), false},
        {"um byte a menos", Arquivo, escrito.chopped(1), false},
        {"um byte a mais", Arquivo, escrito + 'A', false},
        {"um link para o arquivo", Atalho, {}, false},
        {"um FIFO", Fifo, {}, false},
        {"nada", Nada, {}, false},
    };
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QByteArray gravado = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.a1B2c3.gravando")));
    ASSERT_TRUE(escrever(gravado, escrito));
    const int fd = ::open(gravado.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat aberto { };
    ASSERT_EQ(::fstat(fd, &aberto), 0);
    const OutroInode inodes({});
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt")));
        ::unlink(nome.constData());
        if (caso.forma == Arquivo) {
            ASSERT_TRUE(escrever(nome, caso.bytes));
        }
        if (caso.forma == Atalho) {
            ASSERT_EQ(::symlink(gravado.constData(), nome.constData()), 0);
        }
        if (caso.forma == Fifo) {
            ASSERT_EQ(::mkfifo(nome.constData(), 0660), 0);
        }
        EXPECT_EQ(fx::arquivos::levaAoAberto(nome, fd, aberto, caso.maior), caso.leva);
    }
    ::close(fd);
}

// A free naming whose temporary name was given to another file just before
// its link (so that the new name shows that other file), while another
// naming put its own file under the name right after the link (an agreed
// replacement, which takes no turn from a free naming, exchanging its file
// in): the free naming removes its new name only while it is still its own
// link, never the other naming's file, and is told it named nothing.
TEST(Nomeacao, ANomeacaoLivreSoTiraONomeQueElaMesmaPos)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QByteArray temporario = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.a1B2c3.gravando")));
    const QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt")));
    const QByteArray deOutraMao = QFile::encodeName(pasta.filePath(QStringLiteral("outra-mao")));
    const QByteArray daOutraNomeacao = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.d4E5f6.gravando")));
    ASSERT_TRUE(escrever(temporario, "REMESSA"));
    ASSERT_TRUE(escrever(deOutraMao, "OUTRA MAO"));
    ASSERT_TRUE(escrever(daOutraNomeacao, "OUTRA REMESSA"));
    const int fd = ::open(temporario.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const fx::arquivos::Descritor aberto(fd);
    fx::arquivos::ChamadasDeNomeacao c;
    c.link = [&](const char *origem, const char *destino) {
        // Another hand's file under the temporary name; the link takes it.
        if (::rename(deOutraMao.constData(), origem) != 0 || ::link(origem, destino) != 0)
            return -1;
        // The other naming's file under the name, as its exchange leaves it.
        return ::renameat2(AT_FDCWD, daOutraNomeacao.constData(), AT_FDCWD, destino, RENAME_EXCHANGE);
    };
    fx::arquivos::definirChamadasDeTeste(c);
    const fx::arquivos::ResultadoNome r = fx::arquivos::nomearSemSubstituir(temporario, nome, fd, MaiorComparado);
    fx::arquivos::definirChamadasDeTeste({});
    EXPECT_EQ(r.destino, fx::arquivos::DestinoNome::Trocado);
    EXPECT_EQ(conteudo(nome), QByteArray("OUTRA REMESSA"));
}

// Whether a folder takes a name in any case of its letters for the same
// file, where neither its file system nor its attribute says so: by its own
// entries, the first name with a letter spelled in other letters leading to
// the same file. A case-insensitive folder cannot be made here; links of the
// file under the other spellings answer as one would.
TEST(Nomeacao, UmaPastaIgnoraMaiusculasQuandoAOutraGrafiaLevaAoMesmoArquivo)
{
    const struct {
        const char *caso;
        QList<QByteArray> arquivos;    // made with their own bytes
        QList<QByteArray> outrosLinks; // more links of the first file
        bool ignora;
    } casos[] = {
        {"vazia", {}, {}, false},
        {"um nome", {"Nota.txt"}, {}, false},
        {"sem letras", {"2024.01"}, {}, false},
        {"as outras grafias levam ao mesmo arquivo", {"Nota.txt"}, {"NOTA.TXT", "nota.txt"}, true},
        {"as outras grafias são outros arquivos", {"Nota.txt", "NOTA.TXT", "nota.txt"}, {}, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        QByteArray conteudo("x");
        for (const QByteArray &nome : caso.arquivos) {
            ASSERT_TRUE(escrever(QFile::encodeName(pasta.path()) + '/' + nome, conteudo));
            conteudo += "x";
        }
        for (const QByteArray &nome : caso.outrosLinks)
            ASSERT_EQ(::link((QFile::encodeName(pasta.path()) + '/' + caso.arquivos.first()).constData(),
                             (QFile::encodeName(pasta.path()) + '/' + nome).constData()),
                      0);
        const fx::arquivos::Pasta aberta(QFile::encodeName(pasta.path()));
        ASSERT_TRUE(aberta.aberta()) << aberta.erro();
        EXPECT_EQ(fx::arquivos::pastaIgnoraMaiusculas(aberta), caso.ignora);
    }
}

} // namespace
