// The files of the data folder that the shared services read and write:
// the log, the title model file and the alert colour.

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/log.h"
#include "core/arquivos/modelo.h"
#include "core/procedimentos/globais.h"

#include "tests/core/banco_apoio.h"
#include "tests/core/texto_apoio.h"
#include "tests/support/textosmensagem.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using textoapoio::bytesDe;
using textoapoio::gravar;

// Each test gets a new Ambiente, which supplies the data folder and the clock that the shared
// services use.
class ArquivosTest : public ::testing::Test {
protected:
    fx::teste::Ambiente amb;
};

// --- fxmain.log -------------------------------------------------------------------

QByteArray campo(const QByteArray &texto) { return texto + QByteArray(120 - texto.size(), ' '); }

// A log line is the text in a field exactly 120 bytes wide (spaces added, longer text cut), then
// the timestamp and CRLF; for example, 130 'x' keep only 120.
TEST_F(ArquivosTest, LinhaDoRegistroByteAByte)
{
    // The environment's clock fixes this timestamp unless a test changes it with definirAgora.
    const QByteArray carimbo = " - 15/03/2024 10:00:00\r\n";
    const QString longo = QString(130, u'x');
    const struct {
        const char *nome;
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {"curto", QStringLiteral("Backup efetuado por ADMIN"), campo("Backup efetuado por ADMIN") + carimbo},
        {"vazio", QString(), campo("") + carimbo},
        {"longo", longo, QByteArray(120, 'x') + carimbo},
        {"exato", QString(120, u'y'), QByteArray(120, 'y') + carimbo},
        {"acentos", QStringLiteral("Restauração €"), campo("Restaura\xE7\xE3o \x80") + carimbo},
        // Outside the code page: one "?" each, also beyond the basic plane,
        // so the field stays 120 bytes wide.
        {"fora do cp1252", QStringLiteral("ok ✓ 😀 fim"), campo("ok ? ? fim") + carimbo},
        {"quebras", QStringLiteral("uma\r\nduas"), campo("uma  duas") + carimbo},
        {"corte sem partir", QString(119, u'z') + QStringLiteral("😀!"), QByteArray(119, 'z') + "?" + carimbo},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // One file per case, so lines appended in one case never mix with those of another.
        const QString arquivo = amb.pastaDados() + QStringLiteral("/") + QString::fromLatin1(c.nome) + QStringLiteral(".log");
        fx::BprGravaLog(arquivo, c.texto);
        // The comparison is done as hex text so that a failure shows the differing bytes.
        EXPECT_EQ(bytesDe(arquivo).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
    }
}

// Writing appends to what the file holds; after definirAgora only the next line carries the new
// time.
TEST_F(ArquivosTest, RegistroAcrescentaComOCarimboDoRelogio)
{
    EXPECT_EQ(fx::arquivoLog(), QDir(amb.pastaDados()).filePath(QStringLiteral("fxmain.log")));
    gravar(fx::arquivoLog(), "linha antiga\r\n");
    fx::BprGravaLog(fx::arquivoLog(), QStringLiteral("primeira"));
    amb.definirAgora(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    fx::BprGravaLog(fx::arquivoLog(), QStringLiteral("segunda"));
    EXPECT_EQ(bytesDe(fx::arquivoLog()), QByteArray("linha antiga\r\n") + campo("primeira") + " - 15/03/2024 10:00:00\r\n"
                                             + campo("segunda") + " - 02/01/2025 03:04:05\r\n");
}

TEST_F(ArquivosTest, RegistroSemPastaFalhaParaOChamador)
{
    const QString arquivo = amb.raiz() + QStringLiteral("/nao/existe/fxmain.log");
    // A missing folder is not created: the error number ErroCaminho reaches the caller.
    EXPECT_EQ(fx::teste::numeroDoErro([&] { fx::BprGravaLog(arquivo, QStringLiteral("x")); }), fx::Erro::ErroCaminho);
}

// --- modelo.fxt -------------------------------------------------------------------

TEST_F(ArquivosTest, DadosPadraoSemDiferencaDeCaixa)
{
    EXPECT_EQ(fx::arquivoModelo(), QDir(amb.pastaDados()).filePath(QStringLiteral("modelo.fxt")));
    // Before the model file exists, both readers give an empty string, not an error.
    EXPECT_EQ(fx::BprLeDadosPadrao(QStringLiteral("aceite")), QString()); // no file yet
    EXPECT_EQ(fx::lerModelo().valor(QStringLiteral("aceite")), QString());

    // Keys and section names are matched without regard to case; the Aceite of the other section
    // must never be read.
    gravar(fx::arquivoModelo(), "[dadospadrao]\r\n"
                                "dataemissao=15/03/2024\r\n"
                                "Aceite=S\r\n"
                                "msgfrente=Pague at\xE9 o vencimento\xA8\xA8\xA8N\xE3o receber ap\xF3s\r\n"
                                "msgcedente=Recibo\xA8\xA8\xA8"
                                "do pagador\r\n"
                                "documento=3\r\n"
                                "vazia=\r\n"
                                "[outra]\r\n"
                                "Aceite=N\r\n");
    const struct {
        const char *chave;
        QString valor;
    } casos[] = {
        {"aceite", QStringLiteral("S")},
        {"ACEITE", QStringLiteral("S")},
        {"Documento", QStringLiteral("3")},
        {"msgFrente", QStringLiteral("Pague até o vencimento¨¨¨Não receber após")}, // as stored
        {"vazia", QString()},
        {"faltando", QString()},
    };
    // Key by key, and from the file read once, as the screens load it.
    const fx::ModeloLido modelo = fx::lerModelo();
    // The reader called by key and the model read once must give the same value for each key, the
    // missing and empty ones included.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.chave);
        EXPECT_EQ(fx::BprLeDadosPadrao(QString::fromLatin1(c.chave)), c.valor);
        EXPECT_EQ(modelo.valor(QString::fromLatin1(c.chave)), c.valor);
    }
    // The messages with their line breaks back, the beneficiary's too.
    EXPECT_EQ(fx::BprLeMensagemPadrao(QStringLiteral("MSGFRENTE")), QStringLiteral("Pague até o vencimento\r\nNão receber após"));
    EXPECT_EQ(fx::BprLeMensagemPadrao(QStringLiteral("msgCedente")), QStringLiteral("Recibo\r\ndo pagador"));
    EXPECT_EQ(modelo.mensagem(QStringLiteral("MsgFrente")), QStringLiteral("Pague até o vencimento\r\nNão receber após"));
    EXPECT_EQ(modelo.mensagem(QStringLiteral("msgverso")), QString());
}

// The longest messages the pickers give (15 lines of 80 characters on the
// front, 22 on the back) come back whole, every line.
TEST_F(ArquivosTest, MensagensLongasDoModeloVoltamInteiras)
{
    const QString frente = fx::teste::mensagemLonga(15);
    const QString verso = fx::teste::mensagemLonga(22);
    // The section name in upper case is still found; each message is written in its encoded form.
    fx::ArquivoTexto::escreverLinhas(fx::arquivoModelo(), {QStringLiteral("[DADOSPADRAO]"),
                                                           QStringLiteral("msgfrente=") + fx::codificarQuebrasModelo(frente),
                                                           QStringLiteral("msgverso=") + fx::codificarQuebrasModelo(verso)});
    EXPECT_EQ(fx::BprLeMensagemPadrao(QStringLiteral("msgFrente")), frente);
    EXPECT_EQ(fx::BprLeMensagemPadrao(QStringLiteral("msgVerso")), verso);
    // The raw value is exactly the encoded text, so the file holds each message on a single line.
    EXPECT_EQ(fx::BprLeDadosPadrao(QStringLiteral("MSGVERSO")), fx::codificarQuebrasModelo(verso));
}

// Encoding turns CRLF, a lone LF or a lone CR into three marks each, and decoding gives back CRLF
// every time: "a\nb\rc" becomes "a¨¨¨b¨¨¨c" and is read as "a\r\nb\r\nc".
TEST(QuebrasModelo, MarcaNoLugarDeCadaQuebra)
{
    const struct {
        QString mensagem;
        QString guardado;
        QString lido;
    } casos[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral("a¨¨¨b"), QStringLiteral("a\r\nb")},
        {QStringLiteral("a\nb\rc"), QStringLiteral("a¨¨¨b¨¨¨c"), QStringLiteral("a\r\nb\r\nc")},  // as a text box gives them
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a¨¨¨¨¨¨b"), QStringLiteral("a\r\n\r\nb")}, // a blank line kept
        {QStringLiteral("sem quebra"), QStringLiteral("sem quebra"), QStringLiteral("sem quebra")},
        {QStringLiteral("fim\r\n"), QStringLiteral("fim¨¨¨"), QStringLiteral("fim\r\n")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado.toStdString());
        EXPECT_EQ(fx::codificarQuebrasModelo(c.mensagem), c.guardado);
        EXPECT_EQ(fx::decodificarQuebrasModelo(c.guardado), c.lido);
    }
    // Only three marks together mean a break, taken from the left; a mark
    // left over stays as it is.
    const struct {
        QString guardado;
        QString lido;
    } marcas[] = {
        {QStringLiteral("a¨b¨¨c"), QStringLiteral("a¨b¨¨c")},
        {QStringLiteral("¨¨¨¨"), QStringLiteral("\r\n¨")},
        {QStringLiteral("¨¨¨¨¨x"), QStringLiteral("\r\n¨¨x")},
        {QStringLiteral("¨¨¨¨¨¨¨"), QStringLiteral("\r\n\r\n¨")},
        {QStringLiteral("¨a¨¨¨b¨"), QStringLiteral("¨a\r\nb¨")},
        {QStringLiteral("¨¨"), QStringLiteral("¨¨")},
        {QString(), QString()},
    };
    for (const auto &m : marcas) {
        SCOPED_TRACE(m.guardado.toStdString());
        EXPECT_EQ(fx::decodificarQuebrasModelo(m.guardado), m.lido);
    }
}

// --- cor.ini --------------------------------------------------------------------

TEST_F(ArquivosTest, CorDeAlertaLidaOuPadrao)
{
    EXPECT_EQ(fx::arquivoCor(), QDir(amb.pastaDados()).filePath(QStringLiteral("cor.ini")));
    // Setting the global to 1 before each read shows that the read writes it too, even when it
    // falls back to the default 255.
    fx::gvCorAlerta = 1;
    EXPECT_EQ(fx::BprLeCorAlerta(), 255u); // no file
    EXPECT_EQ(fx::gvCorAlerta, 255u);

    // Only a plain decimal from 0 to 16777215, spaces around it allowed, is taken; a sign, an
    // exponent, a point, letters, an empty value, a value above the range or a key in another
    // section give 255.
    const struct {
        const char *conteudo;
        std::uint32_t cor;
    } casos[] = {
        {"[alertacampos]\r\ncor=65280\r\n", 65280},  {"[AlertaCampos]\r\nCOR= 42 \r\n", 42},
        {"[alertacampos]\r\ncor=0\r\n", 0},          {"[alertacampos]\r\ncor=16777215\r\n", 16777215},
        {"[alertacampos]\r\ncor=16777216\r\n", 255}, {"[alertacampos]\r\ncor=\r\n", 255},
        {"[alertacampos]\r\ncor=   \r\n", 255},      {"[alertacampos]\r\ncor=verde\r\n", 255},
        {"[alertacampos]\r\ncor=12abc\r\n", 255},    {"[alertacampos]\r\ncor=-1\r\n", 255},
        {"[alertacampos]\r\ncor=1e3\r\n", 255},      {"[alertacampos]\r\ncor=128.0\r\n", 255},
        {"[outra]\r\ncor=65280\r\n", 255},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.conteudo);
        gravar(fx::arquivoCor(), c.conteudo);
        fx::gvCorAlerta = 1;
        EXPECT_EQ(fx::BprLeCorAlerta(), c.cor);
        EXPECT_EQ(fx::gvCorAlerta, c.cor);
    }
}

TEST_F(ArquivosTest, CorGravadaPeloMenuVoltaNaLeitura)
{
    // corDeRgb(0, 255, 0) is 65280; with no file, the section and the key are written.
    fx::gravarCorAlerta(fx::corDeRgb(0, 255, 0));
    EXPECT_EQ(bytesDe(fx::arquivoCor()), QByteArray("[alertacampos]\r\ncor=65280\r\n"));
    EXPECT_EQ(fx::BprLeCorAlerta(), 65280u);

    // Only the key changes; the rest of the file stays byte for byte.
    gravar(fx::arquivoCor(), "; cores\r\n[outra]\r\nx=1\r\n[AlertaCampos]\r\nCor=255\r\n");
    fx::gravarCorAlerta(0x00FF0000u);
    EXPECT_EQ(bytesDe(fx::arquivoCor()), QByteArray("; cores\r\n[outra]\r\nx=1\r\n[AlertaCampos]\r\nCor=16711680\r\n"));
    EXPECT_EQ(fx::BprLeCorAlerta(), 0x00FF0000u);
    // 0x00FF0000 is 16711680: blue sits in the third byte, red in the lowest one.
    EXPECT_EQ(fx::azulDe(fx::gvCorAlerta), 255);
    EXPECT_EQ(fx::vermelhoDe(fx::gvCorAlerta), 0);

    // With the top byte set, the value is above 16777215, so the read falls back to 255.
    fx::gravarCorAlerta(0xFF0000FFu); // a byte a Windows colour does not have
    EXPECT_EQ(fx::BprLeCorAlerta(), 255u);
}

// Checked at compile time: red is the low byte, green the middle one and blue the third, so 0x12,
// 0x34, 0x56 give 0x563412.
static_assert(fx::corDeRgb(255, 0, 0) == 255);
static_assert(fx::corDeRgb(0x12, 0x34, 0x56) == 0x563412);
static_assert(fx::vermelhoDe(0x563412) == 0x12 && fx::verdeDe(0x563412) == 0x34 && fx::azulDe(0x563412) == 0x56);

} // namespace
