// The settings and data files the program rewrites (modelo.fxt, fxconfig.INI,
// fxopcoes.ini, cor.ini) and the log it appends to, when the disk refuses a
// write: the old file stays whole, no temporary file is left behind and the
// cause is told in Portuguese. A folder that may not be written is refused
// by name, and every file the program makes gets the program's mode
// whatever the umask.

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/ini.h"
#include "core/arquivos/log.h"
#include "core/arquivos/modelo.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/configuracao.h"
#include "core/erro.h"
#include "tests/core/texto_apoio.h"
#include "tests/core/texto_arquivosdados.h"
#include "tests/support/ambiente.h"
#include "tests/support/limitesarquivo.h"
#include "tests/support/modos.h"
#include "tests/support/textosmensagem.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

using textoapoio::bytesDe;
using textoapoio::gravar;

namespace {

using fx::teste::modoDe;
using fx::teste::noFilho;
using fx::teste::UmaskDoTeste;

// Each file, by the procedure the program writes it with.
using Arquivo = textoapoio::ArquivoDeDados;
const auto &arquivos = textoapoio::arquivosDeDados;

// What each file holds before the write: cor.ini with a long comment, so
// that its one-key change still passes the limit; the log just under it, so
// that the new line would be cut half-way.
QByteArray conteudoAntigo(const QString &caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    if (nome == u"cor.ini")
        return "; " + QByteArray(1100, 'c') + "\r\n[alertacampos]\r\ncor=255\r\n";
    if (nome == u"fxmain.log")
        return QByteArray(998, 'l') + "\r\n";
    if (nome == u"fxconfig.INI")
        return bytesDe(caminho);
    return "[DADOSPADRAO]\r\nTipo_Cobranca=D\r\nmsgfrente=Pague em dia\r\n";
}

QStringList conteudoDaPasta(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class GravacaoTest : public ::testing::Test {
protected:
    fx::teste::Ambiente amb;
};

TEST_F(GravacaoTest, LimiteDeTamanhoDeixaOArquivoAntigoInteiroEDizACausaEmPortugues)
{
    constexpr rlim_t Limite = 1024;
    for (const Arquivo &a : arquivos) {
        SCOPED_TRACE(a.nome);
        const QString caminho = a.caminho();
        const QByteArray antigo = conteudoAntigo(caminho);
        gravar(caminho, antigo);
        ASSERT_EQ(bytesDe(caminho), antigo);
        const QStringList pastaAntes = conteudoDaPasta(amb.pastaDados());

        const auto r = noFilho({.tamanhoMaximo = Limite}, a.gravar);
        ASSERT_TRUE(r.terminou) << r.falha.toStdString();
        EXPECT_TRUE(r.lancou) << "a gravação passou do limite sem falhar";
        EXPECT_EQ(r.numero, fx::Erro::DiscoCheio) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(QFileInfo(caminho).fileName())) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(QStringLiteral("maior do que o limite"))) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << r.texto.toStdString();

        EXPECT_EQ(bytesDe(caminho), antigo) << "o arquivo antigo não ficou inteiro";
        EXPECT_EQ(conteudoDaPasta(amb.pastaDados()), pastaAntes) << "sobrou um arquivo temporário";

        // Without the limit the same write goes through.
        a.gravar();
        EXPECT_NE(bytesDe(caminho), antigo);
        EXPECT_GT(bytesDe(caminho).size(), qsizetype(Limite));
    }
}

// A folder the user may not write: the file is never rewritten in place
// (a kill in the middle would leave it empty), the folder is named.
TEST_F(GravacaoTest, PastaSemEscritaERecusadaPeloNomeEOArquivoFicaIntacto)
{
    const QByteArray raiz = QFile::encodeName(amb.raiz());
    const QByteArray dados = QFile::encodeName(amb.pastaDados());
    ASSERT_EQ(::chmod(raiz.constData(), 0755), 0);
    for (const Arquivo &a : arquivos) {
        if (QFileInfo(a.caminho()).fileName() == u"fxmain.log")
            continue; // lines are added to the file itself, no new one is made
        SCOPED_TRACE(a.nome);
        const QString caminho = a.caminho();
        const QByteArray antigo = conteudoAntigo(caminho);
        gravar(caminho, antigo);
        // The file itself may be written by anyone; only its folder refuses.
        ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), 0666), 0);
        ASSERT_EQ(::chmod(dados.constData(), 0555), 0);
        const QStringList pastaAntes = conteudoDaPasta(amb.pastaDados());

        const auto r = noFilho({.usuarioComum = true}, a.gravar);

        ::chmod(dados.constData(), 0770);
        ASSERT_TRUE(r.terminou) << r.falha.toStdString();
        EXPECT_TRUE(r.lancou) << "gravou numa pasta sem permissão de escrita";
        EXPECT_EQ(r.numero, fx::Erro::PermissaoNegada) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(QStringLiteral("na pasta %1").arg(amb.pastaDados()))) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(QStringLiteral("permissão"))) << r.texto.toStdString();
        EXPECT_EQ(bytesDe(caminho), antigo);
        EXPECT_EQ(conteudoDaPasta(amb.pastaDados()), pastaAntes);
    }
}

TEST_F(GravacaoTest, ArquivosFicamComModo0660QualquerQueSejaAUmask)
{
    UmaskDoTeste umask(0);
    for (const mode_t mascara : {mode_t(0), mode_t(022), mode_t(077)}) {
        umask.definir(mascara);
        for (const Arquivo &a : arquivos) {
            SCOPED_TRACE(std::string(a.nome) + ", umask " + std::to_string(mascara));
            const QString caminho = a.caminho();
            QFile::remove(caminho);
            a.gravar();
            EXPECT_EQ(modoDe(caminho), 0660u) << "arquivo novo";
            // One an earlier version left open to everyone: a replaced
            // file is a new one, made with the program's mode; the log only
            // gets lines added, and the program changes the mode of no file
            // it did not make.
            ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), 0666), 0);
            a.gravar();
            EXPECT_EQ(modoDe(caminho), QFileInfo(caminho).fileName() == u"fxmain.log" ? 0666u : 0660u) << "arquivo regravado";
        }
    }
}

// A path that names a folder, or a file in a folder that does not exist:
// the cause in Portuguese, never the system's English words.
TEST_F(GravacaoTest, CaminhoErradoDizACausaEmPortugues)
{
    const QString pasta = amb.raiz() + QStringLiteral("/modelo.fxt");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const struct {
        const char *nome;
        std::function<void()> gravar;
        int numero;
        int erro;
    } casos[] = {
        {"substituir uma pasta", [&] { fx::ArquivoTexto::escreverLinhas(pasta, {QStringLiteral("x")}); }, fx::Erro::ErroCaminho,
         EISDIR},
        {"acrescentar a uma pasta", [&] { fx::BprGravaLog(pasta, QStringLiteral("x")); }, fx::Erro::ErroCaminho, EISDIR},
        {"valor numa pasta", [&] { fx::Ini::escrever(pasta, u"a", u"b", u"c"); }, fx::Erro::ErroCaminho, EISDIR},
        {"pasta que não existe",
         [&] { fx::ArquivoTexto::escreverLinhas(amb.raiz() + QStringLiteral("/falta/modelo.fxt"), {QStringLiteral("x")}); },
         fx::Erro::ErroCaminho, ENOENT},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.gravar();
            ADD_FAILURE() << "gravou";
        } catch (const fx::Erro &e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_TRUE(e.descricao().contains(fx::arquivos::textoDoErroSistema(c.erro))) << e.descricao().toStdString();
            EXPECT_FALSE(e.descricao().contains(QString::fromLocal8Bit(std::strerror(c.erro)))) << e.descricao().toStdString();
        }
    }
    EXPECT_EQ(conteudoDaPasta(pasta), QStringList());
}

} // namespace
