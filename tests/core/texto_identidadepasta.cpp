// A folder's own id, kept in its hidden file: made once and read back the
// same, another for another folder, one for two makers at once; a file
// under its name that is no id (damaged, a link, a FIFO, a folder) refused
// by its name and never replaced; a folder where it cannot be made named in
// the failure; and no temporary file left behind on any of these ways out.

#include "core/arquivos/identidadepasta.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/nomeacao.h"
#include "core/erro.h"
#include "tests/core/texto_apoio.h"
#include "tests/support/vigia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using fx::arquivos::identidadeDaPasta;
using fx::arquivos::lerIdentidadeDaPasta;

const QRegularExpression FormaDaIdentidade(QStringLiteral("^[0-9a-f]{32}$"));

// Every entry of the folder but the lock file of its turn of namings: a
// temporary file left behind shows here.
QStringList entradas(const QString &pasta)
{
    QStringList nomes = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    nomes.removeAll(QLatin1String(fx::arquivos::ArquivoDaVez));
    return nomes;
}

QString textoRecusado(const QString &arquivo)
{
    return QStringLiteral("O arquivo '%1', que identifica esta pasta, não pôde ser lido ou não tem uma identificação válida."
                          " Apague-o para que o programa faça outro.")
        .arg(arquivo);
}

QString textoSemGravar(const QString &arquivo, int erro)
{
    return QStringLiteral("Não foi possível gravar o arquivo '%1', que identifica esta pasta: %2")
        .arg(arquivo, fx::arquivos::textoDoErroSistema(erro));
}

// The id, or the fx::Erro that refused it.
struct Resposta {
    QString identidade;
    int numero = 0;
    QString texto;
};

Resposta responder(const QString &pasta)
{
    try {
        return {identidadeDaPasta(pasta), 0, {}};
    } catch (const fx::Erro &e) {
        return {{}, e.numero(), e.descricao()};
    }
}

// The calls of the naming replaced for one test, and given back however it
// ends.
struct ChamadasTrocadas {
    explicit ChamadasTrocadas(fx::arquivos::ChamadasDeNomeacao c) { fx::arquivos::definirChamadasDeTeste(std::move(c)); }
    ~ChamadasTrocadas() { fx::arquivos::definirChamadasDeTeste({}); }
    ChamadasTrocadas(const ChamadasTrocadas &) = delete;
    ChamadasTrocadas &operator=(const ChamadasTrocadas &) = delete;
};

class IdentidadePasta : public ::testing::Test {
protected:
    QString pasta(const QString &nome) const
    {
        const QString p = m_raiz.filePath(nome);
        EXPECT_TRUE(QDir().mkpath(p));
        return p;
    }
    static QString arquivoDe(const QString &pasta) { return pasta + u'/' + QLatin1String(fx::arquivos::ArquivoDaIdentidade); }

    QTemporaryDir m_raiz;
};

// Made once, in a hidden file with the program's line end; every later
// call, and every reading, gives it back. A folder with none reads as
// nothing and is left without one; another folder has its own.
TEST_F(IdentidadePasta, FeitaUmaVezELidaIgualCadaPastaComASua)
{
    const QString remessas = pasta(QStringLiteral("remessas"));
    EXPECT_EQ(lerIdentidadeDaPasta(remessas), std::nullopt);
    EXPECT_EQ(entradas(remessas), QStringList());

    const QString id = identidadeDaPasta(remessas);
    EXPECT_TRUE(FormaDaIdentidade.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(textoapoio::bytesDe(arquivoDe(remessas)), id.toLatin1() + "\r\n");
    EXPECT_EQ(entradas(remessas), QStringList{QStringLiteral(".fxpasta.id")});
    EXPECT_EQ(identidadeDaPasta(remessas), id);
    EXPECT_EQ(lerIdentidadeDaPasta(remessas), id);

    const QString outra = pasta(QStringLiteral("outra"));
    const QString idOutra = identidadeDaPasta(outra);
    EXPECT_TRUE(FormaDaIdentidade.match(idOutra).hasMatch()) << idOutra.toStdString();
    EXPECT_NE(idOutra, id);
    EXPECT_EQ(lerIdentidadeDaPasta(outra), idOutra);
    EXPECT_EQ(lerIdentidadeDaPasta(remessas), id);

    // A folder the user may only read keeps its id readable.
    if (!textoapoio::superusuario()) {
        ASSERT_TRUE(QFile::setPermissions(remessas, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_EQ(identidadeDaPasta(remessas), id);
        EXPECT_EQ(lerIdentidadeDaPasta(remessas), id);
        ASSERT_TRUE(QFile::setPermissions(remessas, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
}

// What is under the name is read as an id only when it is 32 lower-case
// digits in a regular file that is the entry itself; anything else is
// refused by its name, at once (a FIFO never waits for a writer), and left
// as it was. Once the user deletes it, a new id is made.
TEST_F(IdentidadePasta, OQueNaoEhIdentidadeEhRecusadoPeloNomeENuncaTrocado)
{
    const QString dir = pasta(QStringLiteral("remessas"));
    const QString arquivo = arquivoDe(dir);
    const QString valido = m_raiz.filePath(QStringLiteral("valido.id"));
    textoapoio::gravar(valido, "0123456789abcdef0123456789abcdef\r\n");
    const QString id = QStringLiteral("0123456789abcdef0123456789abcdef");

    enum Tipo { Texto, SemLeitura, Atalho, Fifo, Pasta };
    const struct {
        const char *caso;
        Tipo tipo;
        QByteArray conteudo;
        bool aceito;
    } casos[] = {
        {"com CR LF", Texto, "0123456789abcdef0123456789abcdef\r\n", true},
        {"com LF", Texto, "0123456789abcdef0123456789abcdef\n", true},
        {"sem fim de linha", Texto, "0123456789abcdef0123456789abcdef", true},
        {"texto qualquer", Texto, "pasta das remessas\r\n", false},
        {"vazio", Texto, QByteArray(), false},
        {"cortado", Texto, "0123456789abcdef", false},
        {"dígitos a mais", Texto, "0123456789abcdef0123456789abcdef0\r\n", false},
        {"maiúsculas", Texto, "0123456789ABCDEF0123456789ABCDEF\r\n", false},
        {"duas linhas", Texto, "0123456789abcdef0123456789abcdef\r\n\r\n", false},
        {"grande demais", Texto, "0123456789abcdef0123456789abcdef\r\n" + QByteArray(300, ' '), false},
        {"sem permissão de leitura", SemLeitura, "0123456789abcdef0123456789abcdef\r\n", false},
        {"um link para um arquivo válido", Atalho, QByteArray(), false},
        {"um FIFO", Fifo, QByteArray(), false},
        {"uma pasta", Pasta, QByteArray(), false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (caso.tipo == SemLeitura && textoapoio::superusuario())
            continue; // the superuser reads any file
        QFile::remove(arquivo);
        QDir(arquivo).removeRecursively();
        const QByteArray nome = QFile::encodeName(arquivo);
        switch (caso.tipo) {
        case Texto:
        case SemLeitura:
            textoapoio::gravar(arquivo, caso.conteudo);
            if (caso.tipo == SemLeitura) {
                ASSERT_TRUE(QFile::setPermissions(arquivo, QFileDevice::WriteOwner));
            }
            break;
        case Atalho:
            ASSERT_TRUE(QFile::link(valido, arquivo));
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(nome.constData(), 0600), 0);
            break;
        case Pasta:
            ASSERT_TRUE(QDir().mkpath(arquivo));
            break;
        }
        struct stat antes { };
        ASSERT_EQ(::lstat(nome.constData(), &antes), 0);

        Resposta r;
        std::optional<QString> lida;
        {
            fx::teste::Vigia vigia(caso.caso);
            r = responder(dir);
            lida = lerIdentidadeDaPasta(dir);
        }
        if (caso.aceito) {
            EXPECT_EQ(r.identidade, id) << r.texto.toStdString();
            EXPECT_EQ(lida, id);
        } else {
            EXPECT_EQ(r.identidade, QString());
            EXPECT_EQ(r.numero, fx::arquivos::ErroArquivoRecusado);
            EXPECT_EQ(r.texto, textoRecusado(arquivo));
            EXPECT_EQ(lida, std::nullopt);
        }
        // Left as it was, and nothing beside it.
        struct stat depois { };
        ASSERT_EQ(::lstat(nome.constData(), &depois), 0);
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        EXPECT_EQ(depois.st_mode, antes.st_mode);
        if (caso.tipo == Texto) {
            EXPECT_EQ(textoapoio::bytesDe(arquivo), caso.conteudo);
        }
        EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
        if (caso.tipo == SemLeitura) {
            ASSERT_TRUE(QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
    }

    // Once the user deleted it, another is made.
    QDir(arquivo).removeRecursively();
    const QString nova = identidadeDaPasta(dir);
    EXPECT_TRUE(FormaDaIdentidade.match(nova).hasMatch()) << nova.toStdString();
    EXPECT_EQ(lerIdentidadeDaPasta(dir), nova);
}

// Two makers at once, each of whom found no id: both come to the step that
// names their file before either took it. Both answer the id named first,
// which is the one in the file, and the second's temporary file goes.
TEST_F(IdentidadePasta, DoisQueFazemAoMesmoTempoFicamComANomeadaPrimeiro)
{
    const QString dir = pasta(QStringLiteral("remessas"));
    std::mutex mutex;
    std::condition_variable aviso;
    int chegaram = 0;
    bool primeiroNomeou = false;
    bool esperou = false;
    std::atomic<int> links{0};
    fx::arquivos::ChamadasDeNomeacao c;
    c.link = [&](const char *origem, const char *destino) {
        ++links;
        std::unique_lock trava(mutex);
        const bool primeiro = chegaram++ == 0;
        aviso.notify_all();
        if (primeiro) {
            esperou = aviso.wait_for(trava, std::chrono::seconds(30), [&] { return chegaram == 2; });
            const int r = ::link(origem, destino);
            primeiroNomeou = true;
            aviso.notify_all();
            return r;
        }
        aviso.wait_for(trava, std::chrono::seconds(30), [&] { return primeiroNomeou; });
        return ::link(origem, destino);
    };
    std::array<Resposta, 2> respostas;
    {
        const ChamadasTrocadas trocadas(std::move(c));
        std::thread primeira([&] { respostas[0] = responder(dir); });
        std::thread segunda([&] { respostas[1] = responder(dir); });
        primeira.join();
        segunda.join();
    }
    EXPECT_TRUE(esperou);
    EXPECT_EQ(links.load(), 2);
    for (const Resposta &r : respostas)
        EXPECT_TRUE(FormaDaIdentidade.match(r.identidade).hasMatch()) << r.texto.toStdString();
    EXPECT_EQ(respostas[0].identidade, respostas[1].identidade);
    EXPECT_EQ(textoapoio::bytesDe(arquivoDe(dir)), respostas[0].identidade.toLatin1() + "\r\n");
    EXPECT_EQ(entradas(dir), QStringList{QStringLiteral(".fxpasta.id")});
}

// An id that cannot be made is told with the file and the cause; whatever
// stopped it, the temporary file does not stay, and what another hand put
// under the name at the instant of naming is no id and is refused by its
// name, left as it was.
TEST_F(IdentidadePasta, FalhaAoFazerNomeiaOArquivoENaoDeixaTemporario)
{
    enum Tipo { SemEscrita, Ausente, LinkFalha, DanificadoNaHora };
    const struct {
        const char *caso;
        Tipo tipo;
    } casos[] = {
        {"pasta sem permissão de escrita", SemEscrita},
        {"pasta que não existe", Ausente},
        {"o link do nome falha", LinkFalha},
        {"arquivo danificado posto no nome na hora", DanificadoNaHora},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (caso.tipo == SemEscrita && textoapoio::superusuario())
            continue; // the superuser writes in any folder
        const QString dir = caso.tipo == Ausente ? m_raiz.filePath(QStringLiteral("nao-existe"))
                                                 : pasta(QStringLiteral("remessas-%1").arg(int(caso.tipo)));
        const QString arquivo = arquivoDe(dir);
        fx::arquivos::ChamadasDeNomeacao c;
        if (caso.tipo == LinkFalha)
            c.link = [](const char *, const char *) {
                errno = EIO;
                return -1;
            };
        if (caso.tipo == DanificadoNaHora)
            c.link = [&](const char *origem, const char *destino) {
                textoapoio::gravar(arquivo, "danificado\r\n");
                return ::link(origem, destino);
            };
        if (caso.tipo == SemEscrita) {
            ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        Resposta r;
        {
            const ChamadasTrocadas trocadas(std::move(c));
            r = responder(dir);
        }
        EXPECT_EQ(r.identidade, QString());
        switch (caso.tipo) {
        case SemEscrita:
            EXPECT_EQ(r.numero, fx::Erro::PermissaoNegada);
            EXPECT_EQ(r.texto, textoSemGravar(arquivo, EACCES));
            break;
        case Ausente:
            EXPECT_EQ(r.numero, fx::Erro::ErroCaminho);
            EXPECT_EQ(r.texto, textoSemGravar(arquivo, ENOENT));
            break;
        case LinkFalha:
            EXPECT_EQ(r.numero, fx::arquivos::numeroDoErroSistema(EIO));
            EXPECT_EQ(r.texto, textoSemGravar(arquivo, EIO));
            break;
        case DanificadoNaHora:
            EXPECT_EQ(r.numero, fx::arquivos::ErroArquivoRecusado);
            EXPECT_EQ(r.texto, textoRecusado(arquivo));
            EXPECT_EQ(textoapoio::bytesDe(arquivo), QByteArray("danificado\r\n"));
            break;
        }
        EXPECT_EQ(lerIdentidadeDaPasta(dir), std::nullopt);
        EXPECT_EQ(entradas(dir), caso.tipo == DanificadoNaHora ? QStringList{QStringLiteral(".fxpasta.id")} : QStringList());
        if (caso.tipo == SemEscrita) {
            ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
    }
}

// No folder named: nothing is made in the working folder.
TEST_F(IdentidadePasta, PastaVaziaNaoFazArquivoNaPastaDeTrabalho)
{
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pasta(QStringLiteral("trabalho"))));
    const Resposta r = responder(QString());
    const std::optional<QString> lida = lerIdentidadeDaPasta(QString());
    const QStringList feitas = entradas(QDir::currentPath());
    ASSERT_TRUE(QDir::setCurrent(antes));
    EXPECT_EQ(r.numero, fx::Erro::ErroCaminho);
    EXPECT_EQ(r.texto, textoSemGravar(QStringLiteral("./.fxpasta.id"), ENOENT));
    EXPECT_EQ(lida, std::nullopt);
    EXPECT_EQ(feitas, QStringList());
}

} // namespace
