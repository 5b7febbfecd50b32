// The first use of an installation: the run command's preparation of the
// data folder leaves a configuration the program reads and a database it
// opens, whatever accents the folder's path has; a path the configuration's
// code page cannot hold is refused before anything is made.

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/nomeacao.h"
#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
#include "tests/support/ambiente.h"
#include "tests/support/modos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using fx::teste::Ambiente;
using fx::teste::UmaskDoTeste;

class PrimeiroUso : public ::testing::Test {
protected:
    struct Resultado {
        int codigo = -1;
        QString erros;
    };

    // A program folder under <tmp>/<nome>, holding the built empty database.
    QString criarPrograma(const QString &nome)
    {
        const QString programa = amb.raiz() + u'/' + nome + QStringLiteral("/bin");
        EXPECT_TRUE(QDir().mkpath(programa));
        EXPECT_TRUE(QFile::copy(Ambiente::bancoConstruido(), programa + QStringLiteral("/fxdata_NEW.mdb")));
        return programa;
    }

    static Resultado preparar(const QString &programa,
                              const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral("bash"),
                {QStringLiteral(FX_PASTA_FONTES) + QStringLiteral("/scripts/preparar-dados.sh"), programa});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    static QByteArray ler(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A private file of the user's (0600), outside the data folder: what a
    // link planted in the folder may lead to.
    QString criarSegredo() const
    {
        const QString segredo = amb.raiz() + QStringLiteral("/segredo.txt");
        QFile f(segredo);
        if (!f.open(QIODevice::WriteOnly) || f.write("chave do usuário\n") < 0)
            return QString();
        f.close();
        return QFile::setPermissions(segredo, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ? segredo : QString();
    }
    static void segredoIntacto(const QString &segredo)
    {
        EXPECT_EQ(ler(segredo), QByteArray("chave do usu\xc3\xa1rio\n"));
        EXPECT_EQ(QFileInfo(segredo).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
    }

    Ambiente amb;
};

TEST_F(PrimeiroUso, PastaComAcentosOProgramaLeOCaminhoEAbreOBanco)
{
    // The usual umask would leave the folders readable by every account; the
    // script started here inherits it.
    const UmaskDoTeste umask(022);
    for (const QString &nome : {QStringLiteral("Usuário"), QStringLiteral("Cobrança 2024 € Ação")}) {
        SCOPED_TRACE(nome.toStdString());
        const QString programa = criarPrograma(nome);
        const QString raiz = QFileInfo(programa).path();
        const QString banco = raiz + QStringLiteral("/data/fxdata.mdb");

        const Resultado r = preparar(programa);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();

        // One line in the program's code page, CR LF.
        const std::optional<QByteArray> esperado = fx::Cp1252::codificar(banco);
        ASSERT_TRUE(esperado.has_value());
        EXPECT_EQ(ler(raiz + QStringLiteral("/data/fxconfig.INI")), *esperado + "\r\n");
        EXPECT_TRUE(QFileInfo(raiz + QStringLiteral("/backup")).isDir());
        EXPECT_TRUE(QFileInfo(raiz + QStringLiteral("/remessas")).isDir());
        for (const char *pasta : {"/data", "/backup", "/remessas"}) {
            SCOPED_TRACE(pasta);
            EXPECT_EQ(QFileInfo(raiz + QLatin1String(pasta)).permissions() & 0x0777, QFileDevice::Permissions(0x0770));
        }
        EXPECT_EQ(QFileInfo(banco).permissions() & 0x0777, QFileDevice::Permissions(0x0660));
        // Read by every workstation of the group, as the database is.
        EXPECT_EQ(QFileInfo(raiz + QStringLiteral("/data/fxconfig.INI")).permissions() & 0x0777,
                  QFileDevice::Permissions(0x0660));

        // The program's own start: read fxconfig.INI beside its folder and
        // open the database it names.
        fx::gCnnBanco.fechar();
        fx::Caminhos::definirPastaPrograma(programa);
        EXPECT_EQ(fx::Configuracao::caminhoBanco(), banco);
        EXPECT_NO_THROW(fx::Configuracao::abrirBanco());
        EXPECT_TRUE(fx::gCnnBanco.aberta());
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (1, 'MEU', '01/03/2024 09:00:00')"));
        fx::gCnnBanco.fechar();

        // A second run keeps the database and its configuration.
        ASSERT_EQ(preparar(programa).codigo, 0);
        fx::Configuracao::abrirBanco();
        EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBGRUPO_SACADO")).toInt(), 1);
        fx::gCnnBanco.fechar();
    }
}

TEST_F(PrimeiroUso, CaminhoQueOWindows1252NaoGuardaERecusadoSemCriarNada)
{
    for (const QString &nome : {QStringLiteral("Ωmega"), QStringLiteral("文書"), QStringLiteral("Usuário 😀")}) {
        SCOPED_TRACE(nome.toStdString());
        const QString programa = criarPrograma(nome);
        const QString raiz = QFileInfo(programa).path();

        const Resultado r = preparar(programa);
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.erros.contains(QStringLiteral("Windows-1252"))) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(raiz + QStringLiteral("/data"))) << r.erros.toStdString();
        EXPECT_FALSE(QFileInfo::exists(raiz + QStringLiteral("/data")));
        EXPECT_FALSE(QFileInfo::exists(raiz + QStringLiteral("/backup")));
    }
}

TEST_F(PrimeiroUso, ConfiguracaoDoUsuarioFicaEALegadaEmUtf8ECorrigida)
{
    const QString programa = criarPrograma(QStringLiteral("Usuário"));
    const QString raiz = QFileInfo(programa).path();
    const QString dados = raiz + QStringLiteral("/data");
    const QString config = dados + QStringLiteral("/fxconfig.INI");
    const QString banco = dados + QStringLiteral("/fxdata.mdb");
    ASSERT_TRUE(QDir().mkpath(dados));

    // What the run command used to write: the same path in UTF-8.
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(banco.toUtf8() + "\r\n");
    }
    ASSERT_EQ(preparar(programa).codigo, 0);
    EXPECT_EQ(ler(config), *fx::Cp1252::codificar(banco) + "\r\n");

    // A database the user chose elsewhere stays as written.
    const QByteArray proprio = "/srv/cobran\xe7"
                               "a/fxdata.mdb\r\n";
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(proprio);
    }
    ASSERT_EQ(preparar(programa).codigo, 0);
    EXPECT_EQ(ler(config), proprio);
}

// fxconfig.INI is the entry of its name in the data folder, which the
// group shares: a link planted there, to a private file of the user's or to
// nothing, is refused by name before anything is made, and what it leads to
// stays as it was (nothing is made where a link led nowhere).
TEST_F(PrimeiroUso, AtalhoNoLugarDaConfiguracaoERecusado)
{
    const QString programa = criarPrograma(QStringLiteral("Atalho"));
    const QString dados = QFileInfo(programa).path() + QStringLiteral("/data");
    const QString config = dados + QStringLiteral("/fxconfig.INI");
    ASSERT_TRUE(QDir().mkpath(dados));
    const QString segredo = criarSegredo();
    ASSERT_FALSE(segredo.isEmpty());
    const QString nada = amb.raiz() + QStringLiteral("/nada.txt");
    for (const QString &alvo : {segredo, nada}) {
        SCOPED_TRACE(alvo.toStdString());
        QFile::remove(config);
        ASSERT_TRUE(QFile::link(alvo, config));

        const Resultado r = preparar(programa);

        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.erros.contains(QStringLiteral("O arquivo %1 não é um arquivo comum").arg(config))) << r.erros.toStdString();
        EXPECT_EQ(QFileInfo(config).symLinkTarget(), alvo);
        EXPECT_FALSE(QFileInfo::exists(dados + QStringLiteral("/fxdata.mdb")));
        EXPECT_EQ(QDir(dados).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("fxconfig.INI")});
    }
    segredoIntacto(segredo);
    EXPECT_FALSE(QFileInfo::exists(nada));
}

// A link in the place of the database, to a private file of the user's or to
// nothing: the preparation copies nothing through it and changes the mode of
// nothing it leads to (the group would read the user's file), and the link
// stays as it was.
TEST_F(PrimeiroUso, AtalhoNoLugarDoBancoNaoMudaOQueEleAlcanca)
{
    const QString programa = criarPrograma(QStringLiteral("AtalhoBanco"));
    const QString dados = QFileInfo(programa).path() + QStringLiteral("/data");
    const QString banco = dados + QStringLiteral("/fxdata.mdb");
    ASSERT_TRUE(QDir().mkpath(dados));
    const QString segredo = criarSegredo();
    ASSERT_FALSE(segredo.isEmpty());
    const QString nada = amb.raiz() + QStringLiteral("/nada.mdb");
    for (const QString &alvo : {segredo, nada}) {
        SCOPED_TRACE(alvo.toStdString());
        QFile::remove(banco);
        ASSERT_TRUE(QFile::link(alvo, banco));

        const Resultado r = preparar(programa);

        EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
        EXPECT_EQ(QFileInfo(banco).symLinkTarget(), alvo);
    }
    segredoIntacto(segredo);
    EXPECT_FALSE(QFileInfo(nada).exists());
    EXPECT_FALSE(QFileInfo(nada).isSymLink());
}

// The preparation stopped after writing fxconfig.INI under its temporary
// name and before moving it into place (a kill, a power cut) leaves a
// leftover of the program's own writer, which the program's next write of
// the file removes: nothing but the configuration and the database stay.
TEST_F(PrimeiroUso, PreparacaoInterrompidaDeixaSobraQueAGravacaoDoProgramaRemove)
{
    const QString programa = criarPrograma(QStringLiteral("Interrompido"));
    const QString dados = QFileInfo(programa).path() + QStringLiteral("/data");
    // A "mv" that stops the script where the move would be.
    const QString ferramentas = amb.raiz() + QStringLiteral("/ferramentas");
    ASSERT_TRUE(QDir().mkpath(ferramentas));
    {
        QFile mv(ferramentas + QStringLiteral("/mv"));
        ASSERT_TRUE(mv.open(QIODevice::WriteOnly));
        mv.write("#!/bin/sh\nkill -KILL \"$PPID\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(ferramentas + QStringLiteral("/mv"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PATH"), ferramentas + u':' + ambiente.value(QStringLiteral("PATH")));
    ambiente.insert(QStringLiteral("TMPDIR"), amb.raiz());

    EXPECT_NE(preparar(programa, ambiente).codigo, 0);
    const auto entradas = [&dados] {
        return QDir(dados).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList sobras = entradas().filter(QStringLiteral("fxconfig.INI."));
    ASSERT_EQ(sobras.size(), 1) << entradas().join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dados + QStringLiteral("/fxconfig.INI")));

    fx::Caminhos::definirPastaPrograma(programa);
    fx::Configuracao::gravarCaminhoBanco(dados + QStringLiteral("/fxdata.mdb"));

    // The lock of the folder's namings stays, the leftover goes.
    EXPECT_EQ(entradas(), (QStringList{QLatin1String(fx::arquivos::ArquivoDaVez), QStringLiteral("fxconfig.INI"),
                                       QStringLiteral("fxdata.mdb")}));
}

// A data folder where an upgrade stopped between its two renames holds the
// old database as fxdata.mdb.anterior and nothing under the live name: the
// preparation must not put an empty database there, which the program would
// open as a first use.
TEST_F(PrimeiroUso, AtualizacaoInterrompidaNaoGanhaBancoNovo)
{
    const QString programa = criarPrograma(QStringLiteral("Atualizando"));
    const QString dados = QFileInfo(programa).path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(dados));
    ASSERT_TRUE(QFile::copy(Ambiente::bancoConstruido(), dados + QStringLiteral("/fxdata.mdb.anterior")));
    const QByteArray antes = ler(dados + QStringLiteral("/fxdata.mdb.anterior"));

    const Resultado r = preparar(programa);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(
        QStringLiteral("Uma atualização da base de dados para uma nova versão não terminou: a base de dados anterior está "
                       "guardada em")))
        << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("Execute o fxupgrade novamente na pasta de dados para concluir a "
                                                "atualização.")))
        << r.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dados + QStringLiteral("/fxdata.mdb")));
    EXPECT_EQ(ler(dados + QStringLiteral("/fxdata.mdb.anterior")), antes);
}

} // namespace
