#include "core/arquivos/identidadepasta.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/caminhos.h"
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
#include <fcntl.h>
#include <sys/stat.h>

namespace fx::arquivos {

namespace {

// The most an id file may hold: 32 digits and a line end, with room.
constexpr qint64 TamanhoIdentidade = 256;

// How many times the name is acted on: another act only when another
// program changed it in between, or took this one's file away before it
// had the name.
constexpr int Voltas = 3;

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

// What is under the id's name.
struct Vista {
    enum Tipo {
        Ausente,       // nothing (or a folder that cannot be searched: making the id tells why)
        Valida,        // an id
        Vazia,         // an empty regular file: the claim of a naming that did not end
        SemIdentidade, // read, and no id: what it is, in `causa`
        Ilegivel,      // a regular file that could not be read: `erro`
        Mudou,         // changed between the look and the reading
    };
    Tipo tipo = Ausente;
    QString identidade;
    struct stat estado { }; // of the empty file
    QString causa;
    int erro = 0;
};

// The file under the name, looked at without following a link, and read,
// when it is a regular file within the bound, never through a link.
Vista olhar(const QString &caminho)
{
    Vista v;
    if (::lstat(QFile::encodeName(caminho).constData(), &v.estado) != 0)
        return v;
    if (S_ISLNK(v.estado.st_mode)) {
        // A link could make this folder another.
        v.tipo = Vista::SemIdentidade;
        v.causa = textoDoErroSistema(ELOOP);
        return v;
    }
    if (!S_ISREG(v.estado.st_mode)) {
        v.tipo = Vista::SemIdentidade;
        v.causa = causaNaoComum(v.estado.st_mode);
        return v;
    }
    if (v.estado.st_size == 0) {
        v.tipo = Vista::Vazia;
        return v;
    }
    const QString semIdentidade = QStringLiteral("O que ele contém não é uma identificação.");
    if (v.estado.st_size > TamanhoIdentidade) {
        v.tipo = Vista::SemIdentidade;
        v.causa = semIdentidade;
        return v;
    }
    QByteArray texto;
    try {
        ArquivoExterno arquivo(caminho, TamanhoIdentidade, Atalho::Recusar);
        texto = arquivo.lerTudo();
    } catch (const FalhaDoSistema &e) {
        // Gone, or a link now: looked at again.
        v.tipo = e.erroSistema() == ENOENT || e.erroSistema() == ELOOP ? Vista::Mudou : Vista::Ilegivel;
        v.erro = e.erroSistema();
        return v;
    } catch (const Erro &) {
        // No regular file now, or grown past the bound.
        v.tipo = Vista::Mudou;
        return v;
    }
    if (texto.isEmpty()) {
        v.tipo = Vista::Mudou;
        return v;
    }
    if (std::optional<QString> lida = identidadeValida(texto)) {
        v.tipo = Vista::Valida;
        v.identidade = *lida;
        return v;
    }
    v.tipo = Vista::SemIdentidade;
    v.causa = semIdentidade;
    return v;
}

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

Erro semGravar(const QString &caminho, int erro)
{
    return Erro(numeroDoErroSistema(erro), QStringLiteral("Não foi possível gravar o arquivo '%1', que identifica esta pasta: %2")
                                               .arg(nativo(caminho), textoDoErroSistema(erro)));
}

// A file that was read and holds no id: only the user may take it away.
Erro semIdentidade(const QString &caminho, const QString &causa)
{
    return Erro(ErroArquivoRecusado, QStringLiteral("O arquivo '%1', que identifica esta pasta, não tem uma identificação válida."
                                                    " %2 Apague-o para que o programa faça outro.")
                                         .arg(nativo(caminho), causa));
}

// An id that cannot be read may still be the one earlier rows recorded:
// deleted, the folder would be another for them.
Erro ilegivel(const QString &caminho, int erro)
{
    const QString saida = erro == EACCES || erro == EPERM
                              ? QStringLiteral("Dê a este usuário permissão de leitura desse arquivo e tente novamente.")
                              : QStringLiteral("Tente novamente.");
    return Erro(numeroDoErroSistema(erro), QStringLiteral("O arquivo '%1', que identifica esta pasta, não pôde ser lido: %2 Não"
                                                          " o apague: as remessas já gravadas nesta pasta são reconhecidas"
                                                          " por ele. %3")
                                               .arg(nativo(caminho), textoDoErroSistema(erro), saida));
}

Erro emFeitura(const QString &caminho)
{
    return Erro(numeroDoErroSistema(EBUSY), QStringLiteral("O arquivo '%1', que identifica esta pasta, está sendo feito por"
                                                           " outro programa neste momento. Tente novamente em instantes.")
                                                .arg(nativo(caminho)));
}

// The empty file of a naming that did not end, which cannot be made again
// without the folder's turn (VezDaPasta::erro).
Erro semVez(const QString &caminho, int erro)
{
    const QString frase = QStringLiteral("O arquivo '%1', que identifica esta pasta, está vazio e não pôde ser refeito: %2");
    if (erro == ETIMEDOUT)
        return Erro(numeroDoErroSistema(erro),
                    frase.arg(nativo(caminho), QStringLiteral("outra gravação nesta pasta não terminou a tempo. Tente novamente"
                                                              " em instantes.")));
    // It holds no id: deleting it loses nothing.
    const QString causa = erro == ENOLCK ? QStringLiteral("esta pasta não permite travar seus arquivos.")
                                         : textoDoErroSistema(erro);
    return Erro(numeroDoErroSistema(erro),
                frase.arg(nativo(caminho), causa + QStringLiteral(" Apague-o para que o programa faça outro.")));
}

// Removes the id's temporary files that runs killed while they made it
// left (none holds them locked).
void varrerNovas(const QString &pasta)
{
    varrerTemporarios(QFile::encodeName(pasta), QByteArray(ArquivoDaIdentidade), Caminhos::formaNova(),
                      [](const Sobra &) { return DestinoSobra::Remover; });
}

// A program making the id now holds its temporary file locked, from before
// it claims the name until the claim has its file or is gone.
bool feitaPorOutro(const QString &pasta)
{
    for (const QString &nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<QStringView> antes = antesDoTemporario(nome, Caminhos::formaNova());
        if (!antes || *antes != QLatin1String(ArquivoDaIdentidade))
            continue;
        const Descritor fd(::open(QFile::encodeName(QDir(pasta).filePath(nome)).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st { };
        if (fd.aberto() && ::fstat(fd.fd(), &st) == 0 && S_ISREG(st.st_mode)
            && travadoPorOutro(travarTemporario(fd.fd(), F_RDLCK)))
            return true;
    }
    return false;
}

// A new id, written whole under a temporary name and given the name only
// where no file is. Whether it took the name or another program's file did
// (or another program took this one's away first, as a sweep on another
// workstation whose locks this one does not see does) is for the look
// that follows to tell.
void fazer(const QString &pasta, const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    varrerNovas(pasta);
    static const char Digitos[] = "0123456789abcdef";
    QByteArray nova;
    for (int i = 0; i < 32; ++i)
        nova += Digitos[QRandomGenerator::system()->bounded(16)];
    QByteArray temporario;
    ResultadoNome n;
    {
        const Descritor arquivo = criarTemporario(nome, Caminhos::formaNova(), temporario);
        if (arquivo.fd() < 0)
            throw semGravar(caminho, errno);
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
            throw semGravar(caminho, erro);
    }
    // Another file holds the name, or the temporary name no longer led to
    // this one's: another program is making the id.
    if (n.destino == DestinoNome::Ocupado || n.destino == DestinoNome::Trocado)
        return;
    if (n.destino != DestinoNome::Nomeado)
        throw semGravar(caminho, n.erro != 0 ? n.erro : EIO);
    if (const int e = sincronizarPasta(pasta))
        throw semGravar(caminho, e);
}

// The empty file `vazio` under the name, the claim of a naming killed
// before its file took the name, made again: only once it stayed that
// empty file for the moment a running naming takes to give its claim its
// file (on a folder whose locks stay on each workstation, the only sign
// of one), under the folder's turn (no other program replaces it at the
// same time), removed only while it is still that empty file and no
// program making the id holds a temporary file (its claim in the making),
// and a new id named where it was. Nothing when the name changed
// meanwhile: the look that follows tells what it holds.
void refazer(const QString &pasta, const QString &caminho, const struct stat &vazio)
{
    const QByteArray nome = QFile::encodeName(caminho);
    if (esperarReserva(nome, vazio))
        return;
    const VezDaPasta vez(QFile::encodeName(pasta));
    if (!vez.tida())
        throw semVez(caminho, vez.erro());
    const auto aindaVazio = [&] {
        struct stat st { };
        return ::lstat(nome.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == vazio.st_dev
               && st.st_ino == vazio.st_ino && st.st_size == 0;
    };
    varrerNovas(pasta);
    if (!aindaVazio())
        return;
    if (feitaPorOutro(pasta))
        throw emFeitura(caminho);
    if (!aindaVazio())
        return;
    if (::unlink(nome.constData()) != 0 && errno != ENOENT)
        throw semGravar(caminho, errno);
    fazer(pasta, caminho);
}

} // namespace

QString identidadeDaPasta(const QString &pasta)
{
    const QString caminho = caminhoDaIdentidade(pasta);
    // No folder is no reason to make the file in the working folder.
    if (pasta.isEmpty())
        throw semGravar(caminho, ENOENT);
    // The id given is always the one read in the folder, this program's
    // own once named too: on a folder whose locks stay on each workstation,
    // another program making it at the same time may have named its own.
    for (int volta = 0;; ++volta) {
        const Vista v = olhar(caminho);
        switch (v.tipo) {
        case Vista::Valida:
            return v.identidade;
        case Vista::SemIdentidade:
            throw semIdentidade(caminho, v.causa);
        case Vista::Ilegivel:
            throw ilegivel(caminho, v.erro);
        case Vista::Ausente:
        case Vista::Vazia:
        case Vista::Mudou:
            break;
        }
        // Another program keeps changing the name, or taking this one's
        // file away before it has the name.
        if (volta == Voltas)
            throw emFeitura(caminho);
        if (v.tipo == Vista::Ausente)
            fazer(pasta, caminho);
        else if (v.tipo == Vista::Vazia)
            refazer(pasta, caminho, v.estado);
    }
}

std::optional<QString> lerIdentidadeDaPasta(const QString &pasta)
{
    if (pasta.isEmpty())
        return std::nullopt;
    const Vista v = olhar(caminhoDaIdentidade(pasta));
    if (v.tipo != Vista::Valida)
        return std::nullopt;
    return v.identidade;
}

} // namespace fx::arquivos
