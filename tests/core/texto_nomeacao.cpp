// A finished file given its name on a folder that refuses hard links and the
// flags of renameat2 (as file systems mounted through FUSE do), with another
// hand acting at the instant before the step that takes the name: only the
// file written takes it, only a claim still the program's is removed, and a
// file the program neither claimed nor agreed to replace is never replaced.

#include "core/arquivos/nomeacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fx::arquivos::DestinoNome;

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

// A folder for a replacement: the file written ("REMESSA") under its
// temporary name, held open, the agreed file ("ONTEM") under the chosen
// name, and the name of another run's temporary file beside them.
struct Substituicao {
    QTemporaryDir pasta;
    QByteArray temporario = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.a1B2c3.gravando")));
    QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt")));
    QByteArray outro = QFile::encodeName(pasta.filePath(QStringLiteral("R.txt.d4E5f6.gravando")));
    struct stat acordado { };
    struct stat aberto { };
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
        return fd >= 0 && ::fstat(fd, &aberto) == 0;
    }
    fx::arquivos::ResultadoNome substituir() const
    {
        return fx::arquivos::substituirAcordado(temporario, nome, aberto, acordado.st_dev, acordado.st_ino);
    }
};

// The calls of a folder without links nor flags of renameat2, and the other
// hand, for as long as it lives.
class PastaSemLinks {
public:
    explicit PastaSemLinks(std::function<void()> outraMao)
    {
        fx::arquivos::ChamadasDeNomeacao c;
        c.link = [](const char *, const char *) {
            errno = EPERM;
            return -1;
        };
        c.renameat2 = [](int de, const char *origem, int para, const char *destino, unsigned opcoes) {
            if (opcoes != 0) {
                errno = EINVAL;
                return -1;
            }
            return ::renameat2(de, origem, para, destino, 0);
        };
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
        struct stat aberto { };
        ASSERT_EQ(::fstat(fd, &aberto), 0);

        const PastaSemLinks semLinks([&] { caso.outraMao(temporario, nome); });
        EXPECT_EQ(fx::arquivos::nomearSemSubstituir(temporario, nome, aberto).destino, caso.destino);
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
// under the name between the look and the exchange gets it back, and the
// file written stays under its temporary name. Where the exchange is
// refused, nothing changes.
TEST(Nomeacao, OArquivoAcordadoEOUnicoSubstituido)
{
    const struct {
        const char *caso;
        bool semTroca;    // renameat2 refuses its flags
        bool outroNoNome; // another file takes the name before the exchange
        DestinoNome destino;
        QByteArray noNome;
        QByteArray noTemporario;
    } casos[] = {
        {"o acordado", false, false, DestinoNome::Nomeado, "REMESSA", QByteArray()},
        {"outro no lugar do acordado", false, true, DestinoNome::Ocupado, "OUTRA", "REMESSA"},
        {"sem troca", true, false, DestinoNome::SemPasso, "ONTEM", "REMESSA"},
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
        if (caso.semTroca)
            c.renameat2 = [](int, const char *, int, const char *, unsigned) {
                errno = EINVAL;
                return -1;
            };
        if (caso.outroNoNome)
            c.antesDeNomear = [&] { ASSERT_EQ(::rename(outra.constData(), nome.constData()), 0); };
        fx::arquivos::definirChamadasDeTeste(std::move(c));
        EXPECT_EQ(s.substituir().destino, caso.destino);
        fx::arquivos::definirChamadasDeTeste({});
        EXPECT_EQ(conteudo(nome), caso.noNome);
        struct stat st { };
        if (caso.noTemporario.isEmpty())
            EXPECT_NE(::lstat(temporario.constData(), &st), 0);
        else
            EXPECT_EQ(conteudo(temporario), caso.noTemporario);
        // Nothing else is left in the folder.
        const QStringList nomes = QDir(s.pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(nomes.size(), 1 + (caso.noTemporario.isEmpty() ? 0 : 1) + (caso.outroNoNome ? 0 : 1))
            << nomes.join(u' ').toStdString();
    }
}

// After the exchange, another hand moves the file written away from the
// name, or the exchange that gives another file its name back is refused:
// the outcome says where the file written is, by a name that leads to it,
// or that none does; never the name, nor a place that holds another file.
TEST(Nomeacao, ATrocaSoDizOndeEstaOArquivoGravado)
{
    enum Onde { NoNome, NoOutro, EmNenhum };
    const struct {
        const char *caso;
        bool outroNoNome; // another file takes the name before the exchange
        bool voltaRecusada;
        // What the other hand does right after the exchange.
        std::function<void(const QByteArray &nome, const QByteArray &outro)> depois;
        Onde onde;
    } casos[] = {
        {"levado para outro nome", false, false,
         [](const QByteArray &n, const QByteArray &o) {
             ASSERT_EQ(::rename(n.constData(), o.constData()), 0);
             ASSERT_TRUE(escrever(n, "OUTRA"));
         },
         NoOutro},
        {"removido", false, false, [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::unlink(n.constData()), 0); },
         EmNenhum},
        {"a volta do outro arquivo recusada", true, true, [](const QByteArray &, const QByteArray &) {}, NoNome},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Substituicao s;
        ASSERT_TRUE(s.preparar());
        const QByteArray &temporario = s.temporario;
        const QByteArray &nome = s.nome;
        const QByteArray &outro = s.outro;

        fx::arquivos::ChamadasDeNomeacao c;
        int trocas = 0;
        c.renameat2 = [&](int de, const char *origem, int para, const char *destino, unsigned opcoes) {
            if (++trocas > 1 && caso.voltaRecusada) {
                errno = EIO;
                return -1;
            }
            const int r = ::renameat2(de, origem, para, destino, opcoes);
            if (r == 0 && trocas == 1)
                caso.depois(nome, outro);
            return r;
        };
        if (caso.outroNoNome)
            c.antesDeNomear = [&] {
                ASSERT_EQ(::unlink(nome.constData()), 0);
                ASSERT_TRUE(escrever(nome, "OUTRA"));
            };
        fx::arquivos::definirChamadasDeTeste(std::move(c));
        const fx::arquivos::ResultadoNome r = s.substituir();
        fx::arquivos::definirChamadasDeTeste({});
        EXPECT_EQ(r.destino, DestinoNome::Deslocado);
        switch (caso.onde) {
        case NoNome:
            EXPECT_EQ(r.onde, nome);
            EXPECT_EQ(r.erro, EIO);
            EXPECT_EQ(conteudo(nome), QByteArray("REMESSA"));
            // The other file is where the exchange left it, never removed.
            EXPECT_EQ(conteudo(temporario), QByteArray("OUTRA"));
            break;
        case NoOutro:
            EXPECT_EQ(r.onde, outro);
            EXPECT_EQ(conteudo(outro), QByteArray("REMESSA"));
            EXPECT_EQ(conteudo(nome), QByteArray("OUTRA"));
            break;
        case EmNenhum:
            EXPECT_TRUE(r.onde.isEmpty()) << r.onde.constData();
            break;
        }
        // The agreed file, out of the name, went.
        if (!caso.outroNoNome) {
            struct stat st { };
            EXPECT_NE(::lstat(temporario.constData(), &st), 0);
        }
    }
}

} // namespace
