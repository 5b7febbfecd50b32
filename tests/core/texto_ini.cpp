/*
 * Tests for fx::Ini against files in a fresh temporary folder per test. On reading, section and
 * key names match without regard to case or surrounding blanks, and only the first section or key
 * of a name counts. Missing entries give the trimmed default. On writing, one key changes while
 * every other byte of the file stays as it was, and a new file is made with CRLF lines. Anything
 * that would break the file's layout is refused with Cp1252::CaractereRecusado, and the file is
 * left untouched. lerPrimeiraLinha returns the file's first line.
 */
#include "core/arquivos/ini.h"

#include "core/arquivos/cp1252.h"
#include "tests/core/texto_apoio.h"
#include "tests/support/textosmensagem.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using textoapoio::bytesDe;
using textoapoio::gravar;
using textoapoio::numeroDoErro;

namespace {

// The fixture gives each test its own QTemporaryDir, so no file lasts from one test to the next.
class IniTest : public ::testing::Test {
protected:
    // Builds a path inside the test's folder; with no name given, every call points at the same
    // "modelo.fxt".
    QString arquivo(const QString &nome = QStringLiteral("modelo.fxt")) const { return m_pasta.filePath(nome); }
    QTemporaryDir m_pasta;
};

// A file as people and the old version leave it: comments, blanks around
// names and values, mixed case, LF-only lines, a key before any section.
const QByteArray arquivoVariado = "solta=fora\r\n"
                                  "; comentário\r\n"
                                  "[DadosPadrao]\r\n"
                                  "  Aceite =  S  \r\n"
                                  "msgFrente=Pague em dia\xA8\xA8\xA8"
                                  "Obrigado\n"
                                  "aspas=\"  com blancos  \"\r\n"
                                  "simples='x'\r\n"
                                  "meia=\"s\xF3 uma\r\n"
                                  "vazia=\r\n"
                                  ";comentada=1\r\n"
                                  "Aceite=segunda\r\n"
                                  "semigual\r\n"
                                  "\r\n"
                                  "[outra]\r\n"
                                  "cor=1\r\n"
                                  "[DADOSPADRAO]\r\n"
                                  "tardia=nao vale\r\n"
                                  "  [ AlertaCampos ]  \r\n"
                                  "COR=65280";

TEST_F(IniTest, LeComoOsPerfisDoWindows)
{
    // Writes the raw bytes as given, so the reader sees the mixed CRLF and LF endings and the
    // stray key exactly as written.
    gravar(arquivo(), arquivoVariado);
    const struct {
        const char *secao;
        const char *chave;
        QString valor;
    } casos[] = {
        {"DADOSPADRAO", "aceite", QStringLiteral("S")}, // names without regard to case, first key wins
        {"dadospadrao", "MSGFRENTE", QStringLiteral("Pague em dia¨¨¨Obrigado")},
        {"DadosPadrao", "aspas", QStringLiteral("  com blancos  ")}, // a pair of quotes is taken off
        {"DadosPadrao", "simples", QStringLiteral("x")},
        {"DadosPadrao", "meia", QStringLiteral("\"só uma")},
        {"DadosPadrao", "vazia", QString()},
        {"DadosPadrao", "comentada", QStringLiteral("padrão")},
        {"DadosPadrao", ";comentada", QStringLiteral("padrão")},
        {"DadosPadrao", "semigual", QStringLiteral("padrão")},
        {"DadosPadrao", "tardia", QStringLiteral("padrão")}, // only the first section of a name counts
        {"DadosPadrao", "solta", QStringLiteral("padrão")},
        {"DadosPadrao", "cor", QStringLiteral("padrão")},
        {"alertacampos", "cor", QStringLiteral("65280")}, // blanks around the section name
        {"outra", "cor", QStringLiteral("1")},
        {"faltando", "cor", QStringLiteral("padrão")},
    };
    // Each case is checked both through ler and through the whole section read at once, and both
    // must give the same value.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.secao) + "/" + c.chave);
        EXPECT_EQ(fx::Ini::ler(arquivo(), QString::fromLatin1(c.secao), QString::fromLatin1(c.chave), u"padrão"), c.valor);
        // The section read at once gives each key the same value.
        EXPECT_EQ(
            fx::Ini::lerSecaoOuRecusar(arquivo(), QString::fromLatin1(c.secao)).valor(QString::fromLatin1(c.chave), u"padrão"),
            c.valor);
    }
    // One read of the section serves every key; names are matched trimmed.
    const fx::Ini::Secao secao = fx::Ini::lerSecaoOuRecusar(arquivo(), u" dadospadrao ");
    // One Secao answers many keys, matching them trimmed and without regard to case: " ACEITE "
    // finds the first "Aceite", whose value "  S  " trims to "S".
    EXPECT_EQ(secao.valor(u" ACEITE "), QStringLiteral("S"));
    EXPECT_EQ(secao.valor(u"Aspas"), QStringLiteral("  com blancos  "));
    // The default is trimmed as well: "p  " comes back as "p".
    EXPECT_EQ(secao.valor(u"nada", u"p  "), QStringLiteral("p"));
}

TEST_F(IniTest, ArquivoFaltandoDaOPadraoENuncaFalha)
{
    // A missing file gives the default, and with no default given, an empty QString.
    EXPECT_EQ(fx::Ini::ler(arquivo(QStringLiteral("cor.ini")), u"alertacampos", u"cor"), QString());
    EXPECT_EQ(fx::Ini::ler(arquivo(QStringLiteral("cor.ini")), u"alertacampos", u"cor", u"255  "), QStringLiteral("255"));
    // A folder passed as the file is treated like a missing file: the default comes back and
    // nothing is thrown.
    EXPECT_EQ(fx::Ini::ler(m_pasta.path(), u"alertacampos", u"cor", u"255"), QStringLiteral("255")); // a folder
    EXPECT_EQ(fx::Ini::lerSecaoOuRecusar(arquivo(QStringLiteral("cor.ini")), u"alertacampos").valor(u"cor", u"255"),
              QStringLiteral("255"));
}

// Messages of as many lines as the pickers allow (15 on the front, 22 on
// the back, 80 characters each) are one value of more than a thousand
// characters, and come back whole.
TEST_F(IniTest, ValorLongoVoltaInteiro)
{
    // The CRLF line breaks are replaced by "¨¨¨" so that the whole message is one value on one
    // line.
    const QString frente = fx::teste::mensagemLonga(15).replace(QStringLiteral("\r\n"), QStringLiteral("¨¨¨"));
    const QString verso = fx::teste::mensagemLonga(22).replace(QStringLiteral("\r\n"), QStringLiteral("¨¨¨"));
    // Makes sure the value really is longer than 1023 characters, so the checks below cover a long
    // value.
    ASSERT_GT(frente.size(), 1023);
    fx::Ini::escrever(arquivo(), u"DADOSPADRAO", u"msgfrente", frente);
    fx::Ini::escrever(arquivo(), u"DADOSPADRAO", u"msgverso", verso);
    EXPECT_EQ(fx::Ini::ler(arquivo(), u"dadospadrao", u"MSGFRENTE"), frente);
    EXPECT_EQ(fx::Ini::ler(arquivo(), u"dadospadrao", u"msgVerso"), verso);
    // A long default also comes back whole.
    EXPECT_EQ(fx::Ini::ler(arquivo(), u"DADOSPADRAO", u"nada", QString(1500, u'y')), QString(1500, u'y'));
}

// Each expected file is the original with only the touched spot changed. A rewritten key keeps its
// leading "  Aceite =  " and gets the new value with no trailing blanks. A new key goes right
// after "semigual", the section's last non-blank line, ahead of the blank line.
TEST_F(IniTest, GravarUmaChaveMantemORestoByteAByte)
{
    const struct {
        const char *nome;
        const char *secao;
        const char *chave;
        QString valor;
        QByteArray esperado;
    } casos[] = {
        {"chave existente, outra grafia", "dadospadrao", "ACEITE", QStringLiteral("Não"),
         QByteArray(arquivoVariado).replace("  Aceite =  S  \r\n", "  Aceite =  N\xE3o\r\n")},
        {"chave nova vai após a última linha da seção", "DADOSPADRAO", "nova", QStringLiteral("1"),
         QByteArray(arquivoVariado).replace("semigual\r\n", "semigual\r\nnova=1\r\n")},
        {"última seção sem fim de linha", "alertacampos", "outra", QStringLiteral("2"), arquivoVariado + "\r\noutra=2\r\n"},
        {"seção nova no fim", "Nova", "cor", QStringLiteral("255"), arquivoVariado + "\r\n[Nova]\r\ncor=255\r\n"},
        {"valor vazio", "outra", "cor", QString(), QByteArray(arquivoVariado).replace("cor=1\r\n", "cor=\r\n")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The file is rewritten before every case, so no case builds on the one before it.
        gravar(arquivo(), arquivoVariado);
        fx::Ini::escrever(arquivo(), QString::fromLatin1(c.secao), QString::fromLatin1(c.chave), c.valor);
        EXPECT_EQ(bytesDe(arquivo()), c.esperado);
        // Reading back with "?" as the default tells an empty stored value apart from a missing
        // key, as the "valor vazio" case shows.
        EXPECT_EQ(fx::Ini::ler(arquivo(), QString::fromLatin1(c.secao), QString::fromLatin1(c.chave), u"?"), c.valor);
    }
}

TEST_F(IniTest, GravarCriaOArquivoEmCrLf)
{
    const QString cor = arquivo(QStringLiteral("cor.ini"));
    fx::Ini::escrever(cor, u"alertacampos", u"cor", u"255");
    // A new file gets its section header and key, each ending in CRLF.
    EXPECT_EQ(bytesDe(cor), QByteArray("[alertacampos]\r\ncor=255\r\n"));
    // Other spellings of the section and key find the existing ones. The file keeps its own
    // spellings and only the value changes.
    fx::Ini::escrever(cor, u"AlertaCampos", u"Cor", u"65535");
    fx::Ini::escrever(cor, u"alertacampos", u"mensagem", u"Atenção ¨¨¨");
    EXPECT_EQ(bytesDe(cor), QByteArray("[alertacampos]\r\ncor=65535\r\nmensagem=Aten\xE7\xE3o \xA8\xA8\xA8\r\n"));
    EXPECT_EQ(fx::Ini::ler(cor, u"ALERTACAMPOS", u"MENSAGEM"), QStringLiteral("Atenção ¨¨¨"));
}

// Each case would break the file's layout: a line break in a value, a character the encoding
// cannot hold, '=' in a key, a blank key, or ']' in a section name.
TEST_F(IniTest, GravarRecusaOQueQuebrariaOArquivo)
{
    gravar(arquivo(), arquivoVariado);
    const struct {
        const char *secao;
        const char *chave;
        QString valor;
    } casos[] = {
        {"DADOSPADRAO", "msgfrente", QStringLiteral("linha\r\noutra")},
        {"DADOSPADRAO", "msgfrente", QStringLiteral("Ā")},
        {"DADOSPADRAO", "a=b", QStringLiteral("1")},
        {"DADOSPADRAO", "  ", QStringLiteral("1")},
        {"DADOS]PADRAO", "x", QStringLiteral("1")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.secao) + "/" + c.chave);
        EXPECT_EQ(numeroDoErro(
                      [&] { fx::Ini::escrever(arquivo(), QString::fromLatin1(c.secao), QString::fromLatin1(c.chave), c.valor); }),
                  fx::Cp1252::CaractereRecusado);
        // After each refusal the file must still hold exactly the original bytes.
        EXPECT_EQ(bytesDe(arquivo()), arquivoVariado);
    }
    // A path inside a folder that does not exist fails with ErroCaminho rather than being created.
    EXPECT_EQ(numeroDoErro([&] { fx::Ini::escrever(arquivo(QStringLiteral("sem/pasta.ini")), u"a", u"b", u"c"); }),
              fx::Erro::ErroCaminho);
}

TEST_F(IniTest, PrimeiraLinhaDoArquivo)
{
    const QString config = arquivo(QStringLiteral("fxconfig.INI"));
    // A missing file gives an empty string.
    EXPECT_EQ(fx::Ini::lerPrimeiraLinha(config), QString());
    gravar(config, "/dados/fxdata.mdb\r\nsegunda\r\n");
    // Only the first line is returned, without its CRLF; the lines after it are ignored.
    EXPECT_EQ(fx::Ini::lerPrimeiraLinha(config), QStringLiteral("/dados/fxdata.mdb"));
    gravar(config, "/dados/Jo\xE3o/fxdata.mdb");
    EXPECT_EQ(fx::Ini::lerPrimeiraLinha(config), QStringLiteral("/dados/João/fxdata.mdb"));
    // An empty file also gives an empty string.
    gravar(config, "");
    EXPECT_EQ(fx::Ini::lerPrimeiraLinha(config), QString());
}

} // namespace
