// The use-lock file beside the database: whoever may use the database may
// lock it, so the file has the database's mode whatever the umask, and the
// lock still does its work.

#include "core/dados/travauso.h"
#include "tests/support/modos.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

using fx::TravaUso;
using fx::teste::modoDe;
using fx::teste::UmaskDoTeste;

TEST(TravaUsoModo, ArquivoDaTravaTemOModoDoBancoQualquerQueSejaAUmask)
{
    const UmaskDoTeste umask(022);
    struct Caso {
        const char *nome;
        TravaUso::Modo modo;
        unsigned existente; // 0: no lock file yet
    };
    const Caso casos[] = {
        {"nova, compartilhada", TravaUso::Modo::Compartilhado, 0},
        {"nova, exclusiva", TravaUso::Modo::Exclusivo, 0},
        {"feita mais estreita por uma execucao anterior", TravaUso::Modo::Compartilhado, 0640},
        {"so do dono", TravaUso::Modo::Exclusivo, 0600},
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
        EXPECT_EQ(modoDe(arquivo), 0660u);

        // The lock still keeps the upgrade tool out.
        TravaUso ferramenta(banco);
        EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::EmUso);
        trava.liberar();
        EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::Obtida);
        EXPECT_EQ(modoDe(arquivo), 0660u);
    }
}

// In a data folder the user may read but not write, with no lock file in it
// yet, the lock cannot be taken: the reason given is the folder's refusal,
// never "No such file or directory". Run in a child process under an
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
    EXPECT_EQ(QString::fromUtf8(lido), banco + QStringLiteral(".uso: ") + QString::fromLocal8Bit(std::strerror(EACCES)));
}

} // namespace
