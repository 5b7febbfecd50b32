/*
 * Tests of the fx::ArquivoTexto functions that read and write Windows-1252 text files line by
 * line. Whole files are handled by escreverLinhas, lerLinhas and acrescentarLinhas, and single
 * lines by Leitor and Gravador. Each test works in its own QTemporaryDir and prepares file bytes
 * through the textoapoio helpers, which write and read raw bytes. Writing ends every line with CR
 * LF, while reading also takes LF alone. A Gravador in Substituir mode changes the file only at
 * concluir. Other tests cover characters the encoding cannot hold, the folder's naming turn, and
 * the fx::Erro numbers raised for bad paths and permissions.
 */
#include "core/arquivos/arquivotexto.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/nomeacao.h"
#include "tests/core/texto_apoio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <unistd.h>

using namespace fx::ArquivoTexto;
using textoapoio::bytesDe;
using textoapoio::gravar;
using textoapoio::numeroDoErro;

namespace {

// The QTemporaryDir is made anew for each test and removed with its contents afterwards. caminho
// returns a path inside it.
class ArquivoTextoTest : public ::testing::Test {
protected:
    QString caminho(const QString &nome) const { return m_pasta.filePath(nome); }
    QTemporaryDir m_pasta;
};

TEST_F(ArquivoTextoTest, AcentosEDiereseGravamEmWindows1252ComCrLf)
{
    const QString arquivo = caminho(QStringLiteral("modelo.fxt"));
    const QStringList linhas{QStringLiteral("msgfrente=Atenção¨¨¨Não receber"), QStringLiteral("É€")};
    // The expected bytes below give one byte per character, not UTF-8, and lerLinhas must return
    // the very same list.
    escreverLinhas(arquivo, linhas);

    EXPECT_EQ(bytesDe(arquivo).toHex(' '),
              QByteArray("6d 73 67 66 72 65 6e 74 65 3d 41 74 65 6e e7 e3 6f a8 a8 a8 4e e3 6f 20 72 65 63 65 "
                         "62 65 72 0d 0a c9 80 0d 0a"));
    EXPECT_EQ(lerLinhas(arquivo), linhas);
}

TEST_F(ArquivoTextoTest, LeituraAceitaCrLfLfSozinhoEUltimaLinhaSemFim)
{
    const struct {
        QByteArray bytes;
        QStringList linhas;
    } casos[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"", {}},
        {"x\ry\r\n", {"x\ry"}}, // a CR alone does not end a line
        {"\xE7\x81\x9D\n", {QStringLiteral("ç\u0081\u009D")}},
    };
    const QString arquivo = caminho(QStringLiteral("retorno.txt"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        gravar(arquivo, c.bytes);
        EXPECT_EQ(lerLinhas(arquivo), c.linhas);

        // Reads the same bytes one line at a time. After the last line, posicao() must equal the
        // file size, line ends included, for example 7 for "a\r\nb\nc".
        Leitor leitor(arquivo);
        QStringList lidas;
        QString linha;
        while (leitor.lerLinha(linha))
            lidas.append(linha);
        EXPECT_EQ(lidas, c.linhas);
        EXPECT_EQ(leitor.posicao(), c.bytes.size());
    }
}

TEST_F(ArquivoTextoTest, SubstituirSoTrocaOArquivoAoConcluir)
{
    const QString arquivo = caminho(QStringLiteral("remessa.txt"));
    gravar(arquivo, "antigo\r\n");
    {
        Gravador gravador(arquivo, Modo::Substituir);
        gravador.escreverLinha(u"novo");
        // abandoned: an error on the way leaves the old file
    }
    // A Gravador destroyed without concluir left the old bytes under the name.
    EXPECT_EQ(bytesDe(arquivo), QByteArray("antigo\r\n"));
    {
        Gravador gravador(arquivo, Modo::Substituir);
        gravador.escreverLinha(u"novo");
        gravador.escreverLinha(u"");
        gravador.concluir();
    }
    // The empty line still gets its CR LF, which gives "novo\r\n\r\n".
    EXPECT_EQ(bytesDe(arquivo), QByteArray("novo\r\n\r\n"));
}

// A file written anew takes its name in the folder's turn, as every naming
// of the program there that may replace a file (nomeacao.h): a file replaced, and the log made anew
// in place of an entry with other names. While another naming holds the
// turn the name keeps the old file; once it is given up, the new one takes
// it.
TEST_F(ArquivoTextoTest, ONovoArquivoSoRecebeONomeNaVezDaPasta)
{
    const struct {
        const char *caso;
        const char *nome;
        std::function<void(const QString &)> gravarNovo;
    } casos[] = {
        {"substituído", "modelo.fxt", [](const QString &a) { escreverLinhas(a, {QStringLiteral("novo")}); }},
        {"log feito de novo", "fxmain.log",
         [](const QString &a) {
             // link() gives the log a second name before the append. The final bytes are
             // "novo\r\n" with no "antigo", which shows the file was made anew rather than
             // appended to.
             ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(a + QStringLiteral(".outro")).constData()), 0);
             acrescentarLinhas(a, {QStringLiteral("novo")});
         }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString arquivo = caminho(QString::fromLatin1(caso.nome));
        gravar(arquivo, "antigo\r\n");
        // Another holder of the folder's turn, taken before the write. It is held in an optional
        // so that the callback can give it up with reset.
        std::optional<fx::arquivos::VezDaPasta> outra(std::in_place, QFile::encodeName(m_pasta.path()));
        ASSERT_TRUE(outra->tida()) << outra->erro();
        bool esperou = false;
        QByteArray naVezDaOutra;
        fx::arquivos::ChamadasDeNomeacao c;
        // Called when the writer finds the turn taken. On the first call it records the file's
        // bytes, still the old ones, and then releases the other holder. Later calls do nothing.
        c.vezOcupada = [&] {
            if (esperou)
                return;
            esperou = true;
            naVezDaOutra = bytesDe(arquivo);
            outra.reset();
        };
        // The callbacks are set for this write only and cleared right after it, so later cases and
        // tests run without them.
        fx::arquivos::definirChamadasDeTeste(c);
        caso.gravarNovo(arquivo);
        fx::arquivos::definirChamadasDeTeste({});
        EXPECT_TRUE(esperou);
        EXPECT_EQ(naVezDaOutra, QByteArray("antigo\r\n"));
        EXPECT_EQ(bytesDe(arquivo), QByteArray("novo\r\n"));
    }
}

TEST_F(ArquivoTextoTest, AcrescentarCriaEContinuaOArquivo)
{
    const QString arquivo = caminho(QStringLiteral("fxmain.log"));
    acrescentarLinhas(arquivo, {QStringLiteral("um")});
    acrescentarLinhas(arquivo, {QStringLiteral("dois"), QStringLiteral("três")});
    EXPECT_EQ(bytesDe(arquivo), QByteArray("um\r\ndois\r\ntr\xEAs\r\n"));

    // A last line left without its end does not swallow the next one.
    gravar(arquivo, "sem fim");
    acrescentarLinhas(arquivo, {QStringLiteral("nova")});
    EXPECT_EQ(bytesDe(arquivo), QByteArray("sem fim\r\nnova\r\n"));
}

TEST_F(ArquivoTextoTest, CaractereQueNaoCabeERecusadoOuViraInterrogacao)
{
    const QString arquivo = caminho(QStringLiteral("fxmain.log"));
    gravar(arquivo, "antes\r\n");
    // Each list holds either a character outside Windows-1252 or a line break inside a line.
    // Either one refuses the whole call.
    const QStringList ruins[] = {
        {QStringLiteral("ok"), QStringLiteral("Ā")},
        {QStringLiteral("duas\nlinhas")},
        {QStringLiteral("cr\rdentro")},
    };
    for (const auto &linhas : ruins) {
        SCOPED_TRACE(linhas.join(u'|').toStdString());
        EXPECT_EQ(numeroDoErro([&] { acrescentarLinhas(arquivo, linhas); }), fx::Cp1252::CaractereRecusado);
        EXPECT_EQ(numeroDoErro([&] { escreverLinhas(arquivo, linhas); }), fx::Cp1252::CaractereRecusado);
        // The refusal comes before any write: both the append and the replacement leave
        // "antes\r\n".
        EXPECT_EQ(bytesDe(arquivo), QByteArray("antes\r\n"));
    }

    // Trace: Ā becomes "?", and the emoji, two UTF-16 units, becomes a single "?". The CR and the
    // LF inside the text each become a space, which gives "fim  x".
    acrescentarLinhas(arquivo, {QStringLiteral("usuário Ā😀 fim\r\nx")}, Caracteres::Interrogacao);
    EXPECT_EQ(bytesDe(arquivo), QByteArray("antes\r\nusu\xE1rio ?? fim  x\r\n"));
}

TEST_F(ArquivoTextoTest, FalhasTrazemOsNumerosDeErroDoSistema)
{
    const QString semPasta = caminho(QStringLiteral("nao/existe/arquivo.txt"));
    EXPECT_EQ(numeroDoErro([&] { lerLinhas(semPasta); }), fx::Erro::ErroCaminho);
    EXPECT_EQ(numeroDoErro([&] { Leitor leitor(semPasta); }), fx::Erro::ErroCaminho);
    EXPECT_EQ(numeroDoErro([&] { escreverLinhas(semPasta, {QStringLiteral("x")}); }), fx::Erro::ErroCaminho);
    EXPECT_EQ(numeroDoErro([&] { acrescentarLinhas(semPasta, {QStringLiteral("x")}); }), fx::Erro::ErroCaminho);
    // A folder given as the file is refused with ErroCaminho, both for reading and for writing.
    EXPECT_EQ(numeroDoErro([&] { lerLinhas(m_pasta.path()); }), fx::Erro::ErroCaminho);
    EXPECT_EQ(numeroDoErro([&] { escreverLinhas(m_pasta.path(), {}); }), fx::Erro::ErroCaminho);

    // /dev/full, which refuses every write as a full disk, is a device: no
    // line goes to anything but a regular file (a full disk under the log is
    // in texto_gravacao.cpp, by a file-size limit).
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        // Refused as ErroArquivoRecusado because /dev/full is not a regular file, before any write
        // is tried.
        EXPECT_EQ(numeroDoErro([] { acrescentarLinhas(QStringLiteral("/dev/full"), {QStringLiteral("x")}); }),
                  fx::arquivos::ErroArquivoRecusado);
    }
}

TEST_F(ArquivoTextoTest, ArquivoSemPermissaoDaErro70)
{
    // Skipped as root, since the permission checks below would pass.
    if (textoapoio::superusuario())
        GTEST_SKIP() << "the superuser reads and writes any file";
    const QString arquivo = caminho(QStringLiteral("cor.ini"));
    gravar(arquivo, "x\r\n");
    // An empty permission set leaves the owner with no access, so both reading and appending give
    // PermissaoNegada.
    QFile::setPermissions(arquivo, QFileDevice::Permissions());
    EXPECT_EQ(numeroDoErro([&] { lerLinhas(arquivo); }), fx::Erro::PermissaoNegada);
    EXPECT_EQ(numeroDoErro([&] { acrescentarLinhas(arquivo, {QStringLiteral("y")}); }), fx::Erro::PermissaoNegada);

    const QString pastaTravada = caminho(QStringLiteral("travada"));
    QDir().mkdir(pastaTravada);
    // The folder can be read and entered but not written, so creating a file inside it is refused.
    QFile::setPermissions(pastaTravada, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(numeroDoErro([&] { escreverLinhas(pastaTravada + QStringLiteral("/novo.txt"), {}); }), fx::Erro::PermissaoNegada);
    // Gives write access back so that QTemporaryDir can remove the folder at teardown.
    QFile::setPermissions(pastaTravada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
