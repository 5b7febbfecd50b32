// The one opener of files from outside: a regular file (or a link to one) is
// read within its bound; anything else, or a file past the bound, is refused
// at once with the file and the cause in Portuguese, never waiting on a FIFO
// or reading a device for ever.

#include "core/arquivos/arquivoexterno.h"

#include "core/erro.h"
#include "tests/core/texto_apoio.h"
#include "tests/support/vigia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using fx::arquivos::ArquivoExterno;
using fx::arquivos::ErroArquivoRecusado;
using fx::arquivos::lerArquivoExterno;
using fx::arquivos::numeroAgrupado;

namespace {

class ArquivoExternoTest : public ::testing::Test {
protected:
    QString caminho(const QString &nome) const { return m_pasta.filePath(nome); }
    // Creates a symbolic link named nome that points to alvo. A relative alvo resolves against the
    // link's folder, so "remessa.txt" points to the file beside it. EXPECT rather than ASSERT,
    // because a helper that returns a value cannot use ASSERT.
    QString ligacao(const QString &nome, const char *alvo) const
    {
        const QString c = caminho(nome);
        EXPECT_EQ(::symlink(alvo, QFile::encodeName(c).constData()), 0);
        return c;
    }
    QTemporaryDir m_pasta;
};

// The refusal of one path: its fx::Erro number and text; nothing when it was read.
struct Recusa {
    // 0 while unset. recusaDe always fills it from the raised fx::Erro.
    int numero = 0;
    QString texto;
};

// Reads the path within limite. On success it copies the bytes into lidos, when one is given, and
// returns nothing. On fx::Erro it returns the error's number and description.
std::optional<Recusa> recusaDe(const QString &caminho, qint64 limite, QByteArray *lidos = nullptr)
{
    try {
        const QByteArray b = lerArquivoExterno(caminho, limite);
        if (lidos)
            *lidos = b;
        return std::nullopt;
    } catch (const fx::Erro &e) {
        return Recusa{e.numero(), e.descricao()};
    }
}

TEST_F(ArquivoExternoTest, SoArquivoComumELidoORestoRecusadoNaHoraComACausa)
{
    textoapoio::gravar(caminho(QStringLiteral("remessa.txt")), QByteArray("01REMESSA\r\n"));
    const QString comum = caminho(QStringLiteral("remessa.txt"));
    const QString fifo = caminho(QStringLiteral("remessa.fifo"));
    // A FIFO with no writer, where an open that waited for a writer would never return. The Vigia
    // and the two-second check catch such a wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pasta = caminho(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    // A link to /dev/zero is judged by its target, so it is refused as a device.
    const QString paraZero = ligacao(QStringLiteral("zeros.txt"), "/dev/zero");
    const QString paraComum = ligacao(QStringLiteral("atalho.txt"), "remessa.txt");
    // A broken link is reported just like a missing file.
    const QString quebrada = ligacao(QStringLiteral("quebrada.txt"), "nao-existe.txt");
    const QString ausente = caminho(QStringLiteral("nao-existe.txt"));

    const QString dispositivo = QStringLiteral("O caminho indicado é um dispositivo, não um arquivo.");
    const QString naoExiste = QStringLiteral("O arquivo ou a pasta não existe.");
    const struct {
        const char *caso;
        QString caminho;
        int numero; // 0: read
        QString causa;
    } casos[] = {
        {"arquivo comum", comum, 0, {}},
        {"ligação para um arquivo comum", paraComum, 0, {}},
        {"/dev/null", QStringLiteral("/dev/null"), ErroArquivoRecusado, dispositivo},
        {"/dev/zero", QStringLiteral("/dev/zero"), ErroArquivoRecusado, dispositivo},
        {"ligação para /dev/zero", paraZero, ErroArquivoRecusado, dispositivo},
        {"FIFO sem quem escreva", fifo, ErroArquivoRecusado,
         QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.")},
        {"pasta", pasta, ErroArquivoRecusado, QStringLiteral("O caminho indicado é uma pasta, não um arquivo.")},
        {"arquivo que não existe", ausente, fx::Erro::ErroCaminho, naoExiste},
        {"ligação quebrada", quebrada, fx::Erro::ErroCaminho, naoExiste},
        {"caminho vazio", QString(), fx::Erro::ErroCaminho, naoExiste},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QByteArray lidos;
        QElapsedTimer relogio;
        relogio.start();
        std::optional<Recusa> r;
        {
            // A Vigia named after the case watches only the call, since it is destroyed as the
            // block ends.
            fx::teste::Vigia vigia(c.caso);
            r = recusaDe(c.caminho, 1024, &lidos);
        }
        // Every case, read or refused, must finish within two seconds.
        EXPECT_LT(relogio.elapsed(), 2000);
        if (c.numero == 0) {
            EXPECT_FALSE(r.has_value()) << r->texto.toStdString();
            EXPECT_EQ(lidos, QByteArray("01REMESSA\r\n"));
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->numero, c.numero);
        // The text is the path, a blank line, and then the cause.
        EXPECT_EQ(r->texto, QStringLiteral("Não foi possível abrir o arquivo %1.\n\n%2").arg(c.caminho, c.causa));
    }
}

TEST_F(ArquivoExternoTest, ArquivoSemPermissaoDizACausaEmPortugues)
{
    if (textoapoio::superusuario())
        GTEST_SKIP() << "o superusuário lê qualquer arquivo";
    const QString fechado = caminho(QStringLiteral("fechado.txt"));
    textoapoio::gravar(fechado, QByteArray("x"));
    // Write-only for the owner, so opening the file for reading is refused.
    ASSERT_TRUE(QFile::setPermissions(fechado, QFileDevice::WriteOwner));
    const std::optional<Recusa> r = recusaDe(fechado, 1024);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->numero, fx::Erro::PermissaoNegada);
    EXPECT_EQ(
        r->texto,
        QStringLiteral("Não foi possível abrir o arquivo %1.\n\nNão há permissão de acesso ao arquivo ou à pasta.").arg(fechado));
    // The cause is the program's own Portuguese text, not the system's strerror message for
    // EACCES.
    EXPECT_FALSE(r->texto.contains(QString::fromLocal8Bit(std::strerror(EACCES))));
}

// The bound: a file of exactly the bound is read; one byte more is refused
// when it is opened, and a file that grows past it while it is read is
// refused then, whatever it held when it was opened.
TEST_F(ArquivoExternoTest, LimiteDeBytesNaAberturaEDuranteALeitura)
{
    const QString arquivo = caminho(QStringLiteral("tabela.txt"));
    textoapoio::gravar(arquivo, QByteArray(100, 'a'));

    QByteArray lidos;
    // A bound equal to the size, 100, reads the whole file.
    EXPECT_FALSE(recusaDe(arquivo, 100, &lidos).has_value());
    EXPECT_EQ(lidos.size(), 100);

    // With a bound of 99, the 100-byte file is refused at opening, and the message gives both
    // numbers.
    const std::optional<Recusa> r = recusaDe(arquivo, 99);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->numero, ErroArquivoRecusado);
    EXPECT_EQ(r->texto, QStringLiteral("Não foi possível abrir o arquivo %1.\n\nO arquivo é grande demais: tem 100 bytes, e o "
                                       "limite é de 99 bytes.")
                            .arg(arquivo));

    // Opened with a bound of 150 while the file holds 100 bytes.
    ArquivoExterno aberto(arquivo, 150);
    EXPECT_EQ(aberto.tamanho(), 100);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Another handle appends 100 bytes, so the file reaches 200 bytes after the opening check.
        f.write(QByteArray(100, 'b'));
    }
    try {
        aberto.lerTudo();
        ADD_FAILURE() << "o arquivo cresceu além do limite e foi lido";
    } catch (const fx::Erro &e) {
        EXPECT_EQ(e.numero(), ErroArquivoRecusado);
        // This failure comes during reading, so the text starts with "Erro ao ler" instead of "Não
        // foi possível abrir".
        EXPECT_EQ(e.descricao(), QStringLiteral("Erro ao ler o arquivo %1.\n\nO arquivo é grande demais: passou do limite de "
                                                "150 bytes enquanto era lido.")
                                     .arg(arquivo));
    }
}

// Once judged, the file is read as any other: the descriptor waits again
// (no O_NONBLOCK), and a reading at a position does not move the next one.
TEST_F(ArquivoExternoTest, DescritorBloqueanteELeituraEmPosicao)
{
    const QString arquivo = caminho(QStringLiteral("tabela.dbf"));
    textoapoio::gravar(arquivo, QByteArray("0123456789"));
    // The bound equals the file's 10 bytes, so the opening succeeds.
    ArquivoExterno a(arquivo, 10);
    const int modo = ::fcntl(a.descritor(), F_GETFL);
    ASSERT_GE(modo, 0);
    // O_NONBLOCK is off once the file has been judged.
    EXPECT_EQ(modo & O_NONBLOCK, 0);
    // Close-on-exec is set, so the descriptor is not passed on to a program started with exec.
    EXPECT_NE(::fcntl(a.descritor(), F_GETFD) & FD_CLOEXEC, 0);

    char b[4] = {};
    // lerEm reads at offset 6 without moving the position. At offset 8 only two bytes remain.
    EXPECT_EQ(a.lerEm(6, b, 4), 4);
    EXPECT_EQ(QByteArray(b, 4), QByteArray("6789"));
    EXPECT_EQ(a.lerEm(8, b, 4), 2);
    // ler still starts at 0, which shows that lerEm did not move the position.
    EXPECT_EQ(a.ler(b, 3), 3);
    EXPECT_EQ(QByteArray(b, 3), QByteArray("012"));
    // lerTudo reads from the current position, 3, to the end. After that, ler returns 0.
    EXPECT_EQ(a.lerTudo(), QByteArray("3456789"));
    EXPECT_EQ(a.ler(b, 3), 0);
}

// Groups of three digits are marked with dots. A negative number keeps its sign before the groups:
// -12345 gives "-12.345".
TEST(NumeroAgrupado, MilharesMarcadosPorPontos)
{
    const struct {
        qint64 numero;
        const char *texto;
    } casos[] = {{0, "0"},           {999, "999"}, {1000, "1.000"}, {67108864, "67.108.864"}, {1073741825, "1.073.741.825"},
                 {-12345, "-12.345"}};
    for (const auto &c : casos)
        EXPECT_EQ(numeroAgrupado(c.numero), QString::fromLatin1(c.texto)) << c.numero;
}

} // namespace
