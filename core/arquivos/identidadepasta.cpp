#include "core/arquivos/identidadepasta.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "core/erro.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <sys/stat.h>

namespace fx::arquivos {

namespace {

// The most an id file may hold: 32 digits and a line end, with room.
constexpr qint64 TamanhoIdentidade = 256;

// The new id's temporary file, beside the id's (".fxpasta.id.a1B2c3.novo").
const FormaTemporario FormaNova{QByteArrayLiteral("."), QByteArrayLiteral(".novo")};

QString caminhoDaIdentidade(const QString &pasta) { return QDir(pasta).filePath(QLatin1String(ArquivoDaIdentidade)); }

// 32 lower-case hexadecimal digits, and the program's line end (CR LF), a
// bare LF or nothing after them; anything else is no id.
std::optional<QString> identidadeValida(QByteArray texto)
{
    if (texto.endsWith('\n'))
        texto.chop(1);
    if (texto.endsWith('\r'))
        texto.chop(1);
    if (texto.size() != 32)
        return std::nullopt;
    for (const char c : std::as_const(texto))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    return QString::fromLatin1(texto);
}

// The id in the file; nothing when it is missing, unreadable, not a regular
// file (a link in its place is refused: it could make this folder another)
// or not an id.
std::optional<QString> lerIdentidade(const QString &caminho)
{
    try {
        ArquivoExterno arquivo(caminho, TamanhoIdentidade, Atalho::Recusar);
        return identidadeValida(arquivo.lerTudo());
    } catch (const Erro &) {
        return std::nullopt;
    }
}

[[noreturn]] void recusarIdentidade(const QString &caminho)
{
    throw Erro(ErroArquivoRecusado, QStringLiteral("O arquivo '%1', que identifica esta pasta, não pôde ser lido ou não tem uma"
                                                   " identificação válida. Apague-o para que o programa faça outro.")
                                        .arg(QDir::toNativeSeparators(caminho)));
}

} // namespace

QString identidadeDaPasta(const QString &pasta)
{
    const QString caminho = caminhoDaIdentidade(pasta);
    const QByteArray nome = QFile::encodeName(caminho);
    const auto falha = [&](int erro) {
        return Erro(numeroDoErroSistema(erro),
                    QStringLiteral("Não foi possível gravar o arquivo '%1', que identifica esta pasta: %2")
                        .arg(QDir::toNativeSeparators(caminho), textoDoErroSistema(erro)));
    };
    // No folder is no reason to make the file in the working folder.
    if (pasta.isEmpty())
        throw falha(ENOENT);
    struct stat st { };
    if (::lstat(nome.constData(), &st) == 0) {
        if (const std::optional<QString> lida = lerIdentidade(caminho))
            return *lida;
        recusarIdentidade(caminho);
    }

    static const char Digitos[] = "0123456789abcdef";
    QByteArray nova;
    for (int i = 0; i < 32; ++i)
        nova += Digitos[QRandomGenerator::system()->bounded(16)];
    QByteArray temporario;
    ResultadoNome n;
    {
        const Descritor arquivo(criarTemporario(nome, FormaNova, temporario));
        if (arquivo.fd() < 0)
            throw falha(errno);
        struct stat aberto { };
        const bool visto = ::fstat(arquivo.fd(), &aberto) == 0;
        int erro = visto ? escreverTudo(arquivo.fd(), nova + "\r\n") : errno;
        if (erro == 0 && ::fsync(arquivo.fd()) != 0)
            erro = errno;
        if (erro == 0)
            n = nomearSemSubstituir(temporario, nome, arquivo.fd(), TamanhoIdentidade);
        // Whatever kept the file from its name, its temporary name goes while
        // it still leads to it (just made and locked: nobody else's) and the
        // lock, held until the descriptor closes, still keeps any sweep away.
        if ((erro != 0 || n.destino != DestinoNome::Nomeado) && (!visto || mesmoArquivo(temporario, aberto)))
            ::unlink(temporario.constData());
        if (erro != 0)
            throw falha(erro);
    }
    if (n.destino == DestinoNome::Ocupado) {
        // Another program named its id first: that one is the folder's,
        // unless what took the name is no id.
        if (const std::optional<QString> lida = lerIdentidade(caminho))
            return *lida;
        recusarIdentidade(caminho);
    }
    if (n.destino != DestinoNome::Nomeado)
        throw falha(n.erro != 0 ? n.erro : EIO);
    if (const int e = sincronizarPasta(pasta))
        throw falha(e);
    return QString::fromLatin1(nova);
}

std::optional<QString> lerIdentidadeDaPasta(const QString &pasta)
{
    if (pasta.isEmpty())
        return std::nullopt;
    return lerIdentidade(caminhoDaIdentidade(pasta));
}

} // namespace fx::arquivos
