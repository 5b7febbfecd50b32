// Every command that writes a file the user names (a remittance run, a
// backup's copy), given a file the program keeps: the database and its
// files, the data and program folders' own, a remittance folder's own, a
// file a row of the record of remittance files names, each by every
// spelling the system takes for it. Each is refused before anything is
// written, with a sentence that names the file and what it is, even where
// the user agreed to replace it; every file stays as it was and the
// database whole.

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/log.h"
#include "core/arquivos/modelo.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/conexao.h"
#include "core/dados/travauso.h"
#include "core/dados/vezescrita.h"
#include "core/procedimentos/arquivosguardados.h"
#include "maintenance/backup.h"
#include "remittance/remessa.h"
#include "tests/maintenance/copia_apoio.h"
#include "tests/remittance/remessa_apoio.h"
#include "tests/support/ambiente.h"
#include "tests/support/gravadas.h"
#include "tests/support/limitesarquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::teste {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;

void escrever(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

std::optional<QByteArray> conteudo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

class ArquivosGuardados : public ::testing::Test {
protected:
    void SetUp() override
    {
        remessa400::inserirCedente(remessa400::Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        remessa400::inserirTitulo(1, {});
    }

    QString pastaRemessas() const { return Caminhos::pastaRemessas(); }

    // A link `nome` in the test's root to `destino`.
    QString atalho(const QString &nome, const QString &destino)
    {
        const QString caminho = amb.raiz() + QLatin1Char('/') + nome;
        EXPECT_EQ(::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(caminho).constData()), 0);
        return caminho;
    }

    // What the program's folders hold, each file by its bytes: what nothing
    // refused may change.
    QMap<QString, QByteArray> pastas() const
    {
        QMap<QString, QByteArray> r;
        for (const QString &pasta : {amb.pastaDados(), amb.pastaPrograma(), pastaRemessas(), Caminhos::pastaBackup()}) {
            const QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &nome : nomes)
                r.insert(pasta + QLatin1Char('/') + nome, conteudo(pasta + QLatin1Char('/') + nome).value_or("(ilegível)"));
        }
        return r;
    }

    // The files as a running program and its earlier runs leave them: its
    // lock of use held, the writers' turn met once, the data folder's files
    // written, the program's files installed, the remittance folder's id
    // made, and a committed remittance whose file waits under its temporary
    // name (with an undone one's and a hand-written row's files beside it).
    // The temporary name of the kept remittance file.
    QString prepararGuardados()
    {
        const QString remessas = pastaRemessas();
        EXPECT_TRUE(QDir().mkpath(remessas));
        const QString banco = amb.caminhoBanco();
        EXPECT_EQ(uso.obter(TravaUso::Modo::Compartilhado), TravaUso::Resultado::Obtida);
        EXPECT_TRUE(vez.abrir(banco, true));
        escrever(Opcoes::arquivo(), "[estacao]\r\n");
        escrever(arquivoCor(), "[alertacampos]\r\ncor=255\r\n");
        escrever(arquivoLog(), "GERENTE gerou o arquivo de BACKUP\r\n");
        escrever(amb.pastaPrograma() + QStringLiteral("/fxmain"), "\177ELF programa");
        escrever(amb.pastaPrograma() + QStringLiteral("/libchkdigit.so"), "\177ELF biblioteca");
        (void)arquivos::identidadeDaPasta(remessas);
        const QString guardado = temporarioDe(QStringLiteral("k.txt"));
        escrever(remessas + QLatin1Char('/') + guardado, "01REMESSA guardada\r\n");
        inserirGravadaDoBanco({.pasta = remessas, .temporario = guardado, .nome = QStringLiteral("k.txt"), .numero = 1});
        escrever(remessas + QStringLiteral("/desfeita.dat"), "01REMESSA desfeita\r\n");
        inserirGravadaDoBanco({.pasta = remessas,
                               .temporario = QStringLiteral("desfeita.dat"),
                               .nome = QStringLiteral("d.txt"),
                               .numero = 2,
                               .situacao = QStringLiteral("D")});
        return guardado;
    }

    // The remittance run and the backup into `caminho` are both refused,
    // with a sentence that says the file is `oQueE` and names it as the user
    // did, and every file of the program's folders stays as it was.
    void esperarRecusa(const QString &caminho, const QString &oQueE)
    {
        const QMap<QString, QByteArray> antes = pastas();
        const ResultadoRemessa r = gerarRemessa(caminho);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.falha.contains(oQueE)) << r.falha.toStdString();
        EXPECT_TRUE(r.falha.endsWith(QStringLiteral(": a remessa não foi gerada. Escolha outro nome."))) << r.falha.toStdString();
        try {
            backup::copiarBanco(gCnnBanco, caminho);
            ADD_FAILURE() << "backup copiado";
        } catch (const Erro &e) {
            EXPECT_TRUE(e.descricao().contains(oQueE)) << e.descricao().toStdString();
            EXPECT_TRUE(e.descricao().endsWith(QStringLiteral(": o backup não foi feito. Informe outro arquivo.")))
                << e.descricao().toStdString();
        }
        // The sentences name the file as the user named it (a name of the
        // program's own files in a folder, by its name).
        const QString nome = QFileInfo(caminho).fileName();
        EXPECT_TRUE(r.falha.contains(nome)) << r.falha.toStdString();
        EXPECT_EQ(pastas(), antes);
    }

    ResultadoRemessa gerarRemessa(const QString &caminho)
    {
        OpcoesRemessa o;
        o.caminho = caminho;
        // The file there is the one the user agreed to replace.
        o.substituivel = remittance::identidadeDoArquivo(caminho);
        o.codCedente = remessa400::Cedente;
        o.itens = {remessa400::titulo(1)};
        return BprGeraRemessaCobranca(gCnnBanco, o);
    }

    Ambiente amb;
    TravaUso uso{amb.caminhoBanco()};
    dados::VezEscrita vez;
};

TEST_F(ArquivosGuardados, RemessaEBackupRecusamCadaArquivoGuardadoPorQualquerGrafia)
{
    const QString programa = amb.pastaPrograma();
    const QString remessas = pastaRemessas();
    const QString banco = amb.caminhoBanco();
    const QString guardado = prepararGuardados();

    const struct {
        const char *caso;
        QString arquivo;
        QString oQueE; // in the sentence
    } alvos[] = {
        {"banco de dados", banco, QStringLiteral("é o próprio banco de dados em uso")},
        {"trava de uso", TravaUso::arquivoDe(banco), QStringLiteral("é a trava de uso do banco de dados")},
        {"vez de gravação", dados::VezEscrita::arquivoDe(banco), QStringLiteral("é a trava de gravação do banco de dados")},
        {"diário", banco + QStringLiteral("-journal"), QStringLiteral("é um diário do banco de dados")},
        {"diário wal", banco + QStringLiteral("-wal"), QStringLiteral("é um diário do banco de dados")},
        {"diário shm", banco + QStringLiteral("-shm"), QStringLiteral("é um diário do banco de dados")},
        {"fxconfig.INI", amb.arquivoConfig(), QStringLiteral("é o arquivo de configuração")},
        {"fxopcoes.ini", Opcoes::arquivo(), QStringLiteral("é o arquivo de opções do programa")},
        {"cor.ini", arquivoCor(), QStringLiteral("é o arquivo da cor dos campos")},
        {"modelo.fxt, ainda sem arquivo", arquivoModelo(), QStringLiteral("é o modelo dos títulos")},
        {"fxmain.log", arquivoLog(), QStringLiteral("é o log do programa")},
        {"fxdata_NEW.mdb", programa + QStringLiteral("/fxdata_NEW.mdb"), QStringLiteral("é o banco de dados do sistema")},
        {"fxmain", programa + QStringLiteral("/fxmain"), QStringLiteral("é um arquivo do programa")},
        {"fxupgrade, ainda sem arquivo", programa + QStringLiteral("/fxupgrade"), QStringLiteral("é um arquivo do programa")},
        {"biblioteca", programa + QStringLiteral("/libchkdigit.so"), QStringLiteral("é uma biblioteca do programa")},
        {"biblioteca ainda sem arquivo", programa + QStringLiteral("/libhostinfo.so"),
         QStringLiteral("é uma biblioteca do programa")},
        {"id da pasta de remessas", remessas + QStringLiteral("/.fxpasta.id"),
         QStringLiteral("é de um arquivo que o programa usa nesta pasta")},
        {"vez dos nomes da pasta", remessas + QLatin1Char('/') + QLatin1String(arquivos::ArquivoDaVez),
         QStringLiteral("é de um arquivo que o programa usa nesta pasta")},
        {"remessa guardada com nome provisório", remessas + QLatin1Char('/') + guardado,
         QStringLiteral("é de um arquivo que o programa usa nesta pasta")},
        {"nome que a remessa guardada aguarda", remessas + QStringLiteral("/k.txt"),
         QStringLiteral("é o que o arquivo da remessa 1 de 14/03/2024, guardado em '%1/%2', vai receber")
             .arg(QFileInfo(remessas).canonicalFilePath(), guardado)},
        {"remessa desfeita", remessas + QStringLiteral("/desfeita.dat"),
         QStringLiteral("é o arquivo da remessa 2 de 14/03/2024, desfeita")},
    };

    // Every spelling the system takes for the file: its path, a link to its
    // folder, the root seen through /proc/self/root, a path relative to the
    // current folder, and a link to the file itself (which leads nowhere
    // while the file is not there).
    const QString daRaiz = QStringLiteral("/proc/self/root");
    int atalhos = 0;
    const auto grafias = [&](const QString &arquivo) {
        const QFileInfo f(arquivo);
        const QString pasta = atalho(QStringLiteral("pasta%1").arg(++atalhos), f.absolutePath());
        const QString proprio = atalho(QStringLiteral("arquivo%1").arg(atalhos), arquivo);
        return QList<std::pair<const char *, QString>>{
            {"caminho", arquivo},
            {"atalho para a pasta", pasta + QLatin1Char('/') + f.fileName()},
            {"/proc/self/root", daRaiz + arquivo},
            {"relativo", QDir::current().relativeFilePath(arquivo)},
            {"atalho para o arquivo", proprio},
        };
    };

    const QMap<QString, QStringList> tabelas = copiaapoio::despejoCompleto();
    const QMap<QString, QByteArray> antes = pastas();
    for (const auto &a : alvos) {
        for (const auto &[grafia, caminho] : grafias(a.arquivo)) {
            SCOPED_TRACE(std::string(a.caso) + ", " + grafia + ": " + caminho.toStdString());
            esperarRecusa(caminho, a.oQueE);
        }
    }
    EXPECT_EQ(pastas(), antes);
    // The database whole: it opens anew and every table reads as before.
    Conexao outra(QStringLiteral("conferencia"));
    outra.abrir(banco);
    EXPECT_EQ(outra.valorUnico(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(copiaapoio::despejoCompleto(outra), tabelas);
    outra.fechar();

    // The running program's own file, wherever it was started from, is one
    // too (asked of the check alone: a test without it would lose its
    // program to the remittance).
    const QString executando = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const std::optional<guardados::ArquivoGuardado> doPrograma = guardados::arquivoGuardado(gCnnBanco, executando);
    ASSERT_TRUE(doPrograma);
    EXPECT_EQ(doPrograma->frase, QStringLiteral("O arquivo '%1' é um arquivo do programa").arg(executando));

    // A file of the user's beside them is written, by either.
    const QString livre = remessas + QStringLiteral("/r.txt");
    const ResultadoRemessa r = gerarRemessa(livre);
    EXPECT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_NO_THROW(backup::copiarBanco(gCnnBanco, Caminhos::pastaBackup() + QStringLiteral("/fxdata.mdb.copia")));
}

// In a folder that takes a name in any case of its letters for the same
// file (a Windows share, a FAT disk, a case-folding folder), a kept file's
// name in other letters is the kept file, whether a file is under it yet or
// not: the database, its journal and fxconfig.INI, the folder's id, a kept
// remittance file's temporary name, a file a row names, a library of the
// program. Such a folder cannot be made everywhere the tests run: the
// judgement of the folders is given by a stand-in, and a name no file holds
// here stands for one the folder would take. Where the folder keeps the
// case, the same names are other files.
TEST_F(ArquivosGuardados, NumaPastaQueIgnoraMaiusculasUmNomeEmOutrasLetrasEOArquivoGuardado)
{
    const QString dados = amb.pastaDados();
    const QString remessas = pastaRemessas();
    const QString guardado = prepararGuardados();
    const struct {
        const char *caso;
        QString caminho;
        QString oQueE;
    } alvos[] = {
        {"banco de dados", dados + QStringLiteral("/FXDATA.MDB"), QStringLiteral("é o próprio banco de dados em uso")},
        {"diário", dados + QStringLiteral("/FXDATA.MDB-Journal"), QStringLiteral("é um diário do banco de dados")},
        {"trava de uso", dados + QStringLiteral("/FxData.Mdb.USO"), QStringLiteral("é a trava de uso do banco de dados")},
        {"fxconfig.INI", dados + QStringLiteral("/FXCONFIG.INI"), QStringLiteral("é o arquivo de configuração")},
        {"id da pasta de remessas", remessas + QStringLiteral("/.FXPASTA.ID"),
         QStringLiteral("é de um arquivo que o programa usa nesta pasta")},
        {"remessa guardada com nome provisório", remessas + QLatin1Char('/') + guardado.toUpper(),
         QStringLiteral("é de um arquivo que o programa usa nesta pasta")},
        {"remessa desfeita", remessas + QStringLiteral("/DESFEITA.DAT"),
         QStringLiteral("é o arquivo da remessa 2 de 14/03/2024, desfeita")},
        {"biblioteca", amb.pastaPrograma() + QStringLiteral("/LIBCHKDIGIT.SO"), QStringLiteral("é uma biblioteca do programa")},
    };
    for (const auto &a : alvos) {
        SCOPED_TRACE(std::string(a.caso) + ": " + a.caminho.toStdString());
        // Where the folder keeps the case, another file's name.
        EXPECT_FALSE(guardados::arquivoGuardado(gCnnBanco, a.caminho));
        arquivos::definirMaiusculasDeTeste([](const struct stat &) { return true; });
        esperarRecusa(a.caminho, a.oQueE);
        arquivos::definirMaiusculasDeTeste({});
    }
}

// The file a remittance run wrote, while the database holds that
// remittance as sent, whatever it carries now (its content overwritten):
// the run and the backup refuse it by every spelling the system takes for
// it, judged by the id its folder holds, the folder's inode and the file's
// name. A copy of the folder, id file and all, is another folder; and once
// the remittance is undone, the file is the user's again.
TEST_F(ArquivosGuardados, OArquivoDeUmaRemessaEnviadaERecusadoOQueQuerQueLeve)
{
    const QString remessas = pastaRemessas();
    const QString arquivo = remessas + QStringLiteral("/r.txt");
    const ResultadoRemessa feita = gerarRemessa(arquivo);
    ASSERT_TRUE(feita.ok) << feita.falha.toStdString();
    escrever(arquivo, "qualquer coisa\r\n");
    const QString oQueE = QStringLiteral("é o da remessa 1 de 15/03/2024, que consta como enviada, e não pode ser substituído");
    const QString pasta = atalho(QStringLiteral("pasta"), remessas);
    const QString proprio = atalho(QStringLiteral("arquivo"), arquivo);
    const QList<std::pair<const char *, QString>> grafias{
        {"caminho", arquivo},
        {"atalho para a pasta", pasta + QStringLiteral("/r.txt")},
        {"/proc/self/root", QStringLiteral("/proc/self/root") + arquivo},
        {"relativo", QDir::current().relativeFilePath(arquivo)},
        {"atalho para o arquivo", proprio},
    };
    for (const auto &[grafia, caminho] : grafias) {
        SCOPED_TRACE(std::string(grafia) + ": " + caminho.toStdString());
        esperarRecusa(caminho, oQueE);
    }
    // Another name in the folder, and the same name in a copy of the folder
    // with its id file: no remittance's file.
    escrever(remessas + QStringLiteral("/s.txt"), "qualquer coisa\r\n");
    EXPECT_FALSE(guardados::arquivoGuardado(gCnnBanco, remessas + QStringLiteral("/s.txt")));
    const QString copia = amb.raiz() + QStringLiteral("/copia");
    ASSERT_TRUE(QDir().mkpath(copia));
    for (const QString &nome : {QStringLiteral(".fxpasta.id"), QStringLiteral("r.txt")})
        ASSERT_TRUE(QFile::copy(remessas + QLatin1Char('/') + nome, copia + QLatin1Char('/') + nome));
    EXPECT_FALSE(guardados::arquivoGuardado(gCnnBanco, copia + QStringLiteral("/r.txt")));

    const remittance::ChaveRemessa chave{remessa400::Cedente, QStringLiteral("15/03/2024"), 1};
    remittance::desfazerRemessa(gCnnBanco, chave, remittance::itensDaRemessa(gCnnBanco, chave));
    EXPECT_FALSE(guardados::arquivoGuardado(gCnnBanco, arquivo));
}

// A folder that ignores case reached by its name in other letters, where the
// system gives that name numbers of its own (a share without inode numbers
// answers "DATA" as a folder apart from "data"): here each such name is a
// folder of its own, its parent judged to ignore case. The data folder, the
// program folder and the remittance folder in other letters still hold the
// files kept there.
TEST_F(ArquivosGuardados, UmaPastaEmOutrasLetrasSemNumerosPropriosEAMesmaPasta)
{
    (void)prepararGuardados();
    const QString raiz = amb.raiz();
    for (const char *pasta : {"DATA", "BIN", "REMESSAS"})
        ASSERT_TRUE(QDir().mkpath(raiz + QLatin1Char('/') + QLatin1String(pasta)));
    const struct {
        const char *caso;
        QString caminho;
        QString oQueE;
    } alvos[] = {
        {"banco de dados", raiz + QStringLiteral("/DATA/fxdata.mdb"), QStringLiteral("é o próprio banco de dados em uso")},
        {"diário", raiz + QStringLiteral("/DATA/FXDATA.MDB-WAL"), QStringLiteral("é um diário do banco de dados")},
        {"fxconfig.INI", raiz + QStringLiteral("/DATA/fxconfig.INI"), QStringLiteral("é o arquivo de configuração")},
        {"biblioteca", raiz + QStringLiteral("/BIN/libchkdigit.so"), QStringLiteral("é uma biblioteca do programa")},
        {"remessa desfeita", raiz + QStringLiteral("/REMESSAS/desfeita.dat"),
         QStringLiteral("é o arquivo da remessa 2 de 14/03/2024, desfeita")},
    };
    for (const auto &a : alvos) {
        SCOPED_TRACE(std::string(a.caso) + ": " + a.caminho.toStdString());
        // Where the folders keep the case, another folder's file.
        EXPECT_FALSE(guardados::arquivoGuardado(gCnnBanco, a.caminho));
        arquivos::definirMaiusculasDeTeste([](const struct stat &) { return true; });
        esperarRecusa(a.caminho, a.oQueE);
        arquivos::definirMaiusculasDeTeste({});
        EXPECT_FALSE(QFileInfo::exists(a.caminho));
    }
}

// The data folder's fxdata.mdb, with its journals and lock files, is kept
// while the workstation works on a shared database elsewhere: it holds the
// workstation's former data. Neither a remittance run nor a backup replaces
// it, and the database in use is kept as before.
TEST_F(ArquivosGuardados, OBancoDaPastaDeDadosFicaAindaQueOutroEstejaEmUso)
{
    const QString daPasta = amb.caminhoBanco();
    const QString compartilhado = amb.raiz() + QStringLiteral("/compartilhado/fxdata.mdb");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(compartilhado).absolutePath()));
    backup::copiarBanco(gCnnBanco, compartilhado);
    gCnnBanco.fechar();
    gCnnBanco.abrir(compartilhado);
    const std::optional<QByteArray> anterior = conteudo(daPasta);
    ASSERT_TRUE(anterior);
    const struct {
        const char *caso;
        QString caminho;
        QString oQueE;
    } alvos[] = {
        {"banco da pasta de dados", daPasta, QStringLiteral("é o banco de dados da pasta de dados")},
        {"seu diário", daPasta + QStringLiteral("-journal"), QStringLiteral("é um diário do banco de dados")},
        {"sua trava de uso", TravaUso::arquivoDe(daPasta), QStringLiteral("é a trava de uso do banco de dados")},
        {"banco em uso", compartilhado, QStringLiteral("é o próprio banco de dados em uso")},
    };
    for (const auto &a : alvos) {
        SCOPED_TRACE(a.caso);
        esperarRecusa(a.caminho, a.oQueE);
    }
    EXPECT_EQ(conteudo(daPasta), anterior);
}

// The database's folder reached by another mount of it (a bind mount), which
// no link shows and whose path resolves elsewhere: a name that may come
// there, the database's journal, is judged by the folder's device and inode
// and is refused. Made in a process of its own, in a mount namespace of its
// own; where the system lets no test make one, skipped.
TEST_F(ArquivosGuardados, UmDiarioDoBancoPorOutraMontagemDaPastaERecusado)
{
    const QString ponte = amb.raiz() + QStringLiteral("/ponte");
    ASSERT_TRUE(QDir().mkpath(ponte));
    for (const char *diario : {"fxdata.mdb-journal", "FXDATA.MDB-WAL"}) {
        SCOPED_TRACE(diario);
        const QString alvo = ponte + QLatin1Char('/') + QLatin1String(diario);
        const ResultadoDoFilho r = noFilho({}, [&] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(QFile::encodeName(amb.pastaDados()).constData(), QFile::encodeName(ponte).constData(), nullptr,
                           MS_BIND, nullptr)
                       != 0)
                throw std::runtime_error("sem montagem");
            // The folder judged to ignore case, as a share's would be.
            arquivos::definirMaiusculasDeTeste([](const struct stat &) { return true; });
            const std::optional<guardados::ArquivoGuardado> g = guardados::arquivoGuardado(gCnnBanco, alvo);
            if (!g)
                throw std::runtime_error("aceito pela conferência");
            if (!g->frase.contains(QStringLiteral("é um diário do banco de dados")))
                throw std::runtime_error(g->frase.toStdString());
            backup::copiarBanco(gCnnBanco, alvo);
            throw std::runtime_error("backup copiado");
        });
        ASSERT_TRUE(r.terminou) << r.falha.toStdString();
        if (r.texto == QLatin1String("sem montagem"))
            GTEST_SKIP() << "no mount namespace for the test";
        EXPECT_EQ(r.numero, std::optional<int>(dados::OperacaoInvalida)) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(QStringLiteral("é um diário do banco de dados"))) << r.texto.toStdString();
        EXPECT_FALSE(QFileInfo::exists(amb.pastaDados() + QLatin1Char('/') + QLatin1String(diario)));
    }
}

} // namespace
} // namespace fx::teste
