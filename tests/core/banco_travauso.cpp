// The lock files beside the database, the use lock (".uso") and the writers'
// turn (".vez"): whoever may use the database may lock it, so a lock file the
// program makes has the database's mode whatever the umask; a file that was
// there keeps its own, a symbolic link in its place is refused and what it
// points to is left alone; and the lock still does its work.

#include "core/arquivos/errossistema.h"
#include "core/dados/travauso.h"
#include "core/dados/vezescrita.h"
#include "tests/support/modos.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace {

using fx::TravaUso;
using fx::teste::modoDe;
using fx::teste::UmaskDoTeste;

TEST(TravaUsoModo, ArquivoDaTravaFeitoPeloProgramaTemOModoDoBancoOQueJaExistiaGuardaOSeu)
{
    const UmaskDoTeste umask(022);
    struct Caso {
        const char *nome;
        TravaUso::Modo modo;
        unsigned existente; // 0: no lock file yet
        unsigned esperado;
    };
    const Caso casos[] = {
        {"nova, compartilhada", TravaUso::Modo::Compartilhado, 0, 0660},
        {"nova, exclusiva", TravaUso::Modo::Exclusivo, 0, 0660},
        {"ja existente, mais estreita", TravaUso::Modo::Compartilhado, 0640, 0640},
        {"ja existente, so do dono", TravaUso::Modo::Exclusivo, 0600, 0600},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString banco = pasta.filePath(QStringLiteral("fxdata.mdb"));
        const QString arquivo = banco + QStringLiteral(".uso");
        if (c.existente != 0) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), c.existente), 0);
        }

        TravaUso trava(banco);
        ASSERT_EQ(trava.obter(c.modo), TravaUso::Resultado::Obtida) << trava.erro().toStdString();
        EXPECT_EQ(trava.arquivo(), arquivo);
        EXPECT_EQ(modoDe(arquivo), c.esperado);

        // The lock still keeps the upgrade tool out.
        TravaUso ferramenta(banco);
        EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::EmUso);
        trava.liberar();
        EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::Obtida);
        EXPECT_EQ(modoDe(arquivo), c.esperado);
    }
}

// The writers' turn file: made with the database's mode, and a file that
// was there keeps its own.
TEST(VezEscritaModo, ArquivoFeitoPeloProgramaTemOModoDoBancoOQueJaExistiaGuardaOSeu)
{
    const UmaskDoTeste umask(077);
    for (unsigned existente : {0u, 0600u, 0640u}) {
        SCOPED_TRACE(existente);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString banco = pasta.filePath(QStringLiteral("fxdata.mdb"));
        const QString arquivo = fx::dados::VezEscrita::arquivoDe(banco);
        if (existente != 0) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), existente), 0);
        }
        fx::dados::VezEscrita vez;
        ASSERT_TRUE(vez.abrir(banco, true));
        EXPECT_TRUE(vez.esperar(QDeadlineTimer(0)));
        EXPECT_EQ(modoDe(arquivo), existente == 0 ? 0660u : existente);
    }
}

// A symbolic link where a lock file goes, to a file outside the folder or to
// nothing: the lock is refused, the file it points to keeps its mode and its
// bytes, and nothing is made where a dangling link points.
TEST(ArquivosDeTrava, LinkSimbolicoNoLugarERecusadoEODestinoFicaComoEstava)
{
    const UmaskDoTeste umask(022);
    struct Arquivo {
        const char *nome;
        const char *sufixo;
        std::function<bool(const QString &banco, QString &erro)> travar;
    };
    const Arquivo arquivos[] = {
        {"uso", ".uso",
         [](const QString &banco, QString &erro) {
             TravaUso trava(banco);
             const bool obtida = trava.obter(TravaUso::Modo::Compartilhado) == TravaUso::Resultado::Obtida;
             erro = trava.erro();
             return obtida;
         }},
        {"vez", ".vez",
         [](const QString &banco, QString &) {
             fx::dados::VezEscrita vez;
             return vez.abrir(banco, true) && vez.esperar(QDeadlineTimer(0));
         }},
    };
    for (const Arquivo &a : arquivos) {
        for (const bool pendente : {false, true}) {
            SCOPED_TRACE(a.nome);
            SCOPED_TRACE(pendente ? "link para nada" : "link para um arquivo de fora");
            QTemporaryDir pasta;
            QTemporaryDir fora;
            ASSERT_TRUE(pasta.isValid() && fora.isValid());
            const QString banco = pasta.filePath(QStringLiteral("fxdata.mdb"));
            const QString alvo = fora.filePath(QStringLiteral("particular"));
            if (!pendente) {
                QFile f(alvo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("segredo");
                f.close();
                ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);
            }
            const QString link = banco + QLatin1String(a.sufixo);
            ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(link).constData()), 0);

            QString erro;
            EXPECT_FALSE(a.travar(banco, erro));
            if (pendente) {
                EXPECT_FALSE(QFile::exists(alvo));
            } else {
                EXPECT_EQ(modoDe(alvo), 0600u);
                QFile f(alvo);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), QByteArray("segredo"));
            }
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            if (QLatin1String(a.sufixo) == QLatin1String(".uso")) {
                EXPECT_EQ(erro, link + QStringLiteral(": ") + fx::arquivos::textoDoErroSistema(ELOOP));
            }
        }
    }
}

// In a data folder the user may read but not write, with no lock file in it
// yet, the lock cannot be taken: the reason given is the folder's refusal,
// never that the file does not exist. Run in a child process under an
// ordinary account, since the superuser writes into any folder.
TEST(TravaUsoModo, PastaSemEscritaDizQueOAcessoFoiNegado)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString banco = pasta.filePath(QStringLiteral("fxdata.mdb"));
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0555), 0);

    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::close(canal[0]);
        if (::geteuid() == 0 && ::setuid(65534) != 0)
            ::_exit(3);
        TravaUso trava(banco);
        const bool falhou = trava.obter(TravaUso::Modo::Exclusivo) == TravaUso::Resultado::Falhou;
        const QByteArray erro = trava.erro().toUtf8();
        if (::write(canal[1], erro.constData(), size_t(erro.size())) < 0)
            ::_exit(4);
        ::_exit(falhou ? 0 : 2);
    }
    ::close(canal[1]);
    QByteArray lido;
    char bloco[512];
    for (ssize_t n; (n = ::read(canal[0], bloco, sizeof bloco)) > 0;)
        lido.append(bloco, qsizetype(n));
    ::close(canal[0]);
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ::chmod(QFile::encodeName(pasta.path()).constData(), 0755);

    ASSERT_TRUE(WIFEXITED(estado));
    ASSERT_EQ(WEXITSTATUS(estado), 0) << "a trava foi obtida ou o processo falhou: " << lido.toStdString();
    EXPECT_EQ(QString::fromUtf8(lido), banco + QStringLiteral(".uso: ") + fx::arquivos::textoDoErroSistema(EACCES));
}

} // namespace
