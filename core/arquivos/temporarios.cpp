#include "core/arquivos/temporarios.h"

#include "core/arquivos/descritores.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace fx::arquivos {

namespace {

// The six characters mkostemps puts in place of XXXXXX.
constexpr int LetrasTemporario = 6;

bool letraDeTemporario(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool nomeDeTemporario(QByteArrayView nome, const QByteArray &prefixo, const FormaTemporario &forma)
{
    const qsizetype fixo = forma.marca.size() + LetrasTemporario + forma.fim.size();
    if (prefixo.isEmpty() || nome.size() != prefixo.size() + fixo || !nome.startsWith(prefixo) || !nome.endsWith(forma.fim))
        return false;
    const qsizetype letras = nome.size() - forma.fim.size() - LetrasTemporario;
    if (nome.sliced(letras - forma.marca.size(), forma.marca.size()) != forma.marca)
        return false;
    for (qsizetype i = letras; i < letras + LetrasTemporario; ++i)
        if (!letraDeTemporario(nome[i]))
            return false;
    return true;
}

} // namespace

std::optional<QStringView> antesDoTemporario(QStringView nome, const FormaTemporario &forma)
{
    const QLatin1String marca(forma.marca);
    const QLatin1String fim(forma.fim);
    if (!nome.endsWith(fim) || nome.size() < marca.size() + LetrasTemporario + fim.size())
        return std::nullopt;
    QStringView antes = nome.chopped(fim.size());
    for (const QChar c : antes.last(LetrasTemporario))
        if (!letraDeTemporario(c.unicode()))
            return std::nullopt;
    antes.chop(LetrasTemporario);
    if (!antes.endsWith(marca))
        return std::nullopt;
    return antes.chopped(marca.size());
}

namespace {

std::function<int(int, short)> &travaDeTeste()
{
    static std::function<int(int, short)> trava;
    return trava;
}

} // namespace

void definirTravaDeTeste(std::function<int(int fd, short tipo)> trava) { travaDeTeste() = std::move(trava); }

int travarTemporario(int fd, short tipo)
{
    if (travaDeTeste())
        return travaDeTeste()(fd, tipo);
    struct flock trava { };
    trava.l_type = tipo;
    trava.l_whence = SEEK_SET;
    trava.l_start = 0;
    trava.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &trava) == 0 ? 0 : errno;
}

bool travadoPorOutro(int erro) { return erro == EAGAIN || erro == EACCES; }

Descritor criarTemporario(const QByteArray &destino, const FormaTemporario &forma, QByteArray &nome)
{
    const Pasta pasta(pastaDe(destino));
    if (!pasta.aberta()) {
        errno = pasta.erro();
        return Descritor();
    }
    QByteArray feito;
    Descritor fd = criarTemporario(pasta, nomeDe(destino), forma, feito);
    if (fd.aberto())
        nome = destino + feito.mid(nomeDe(destino).size());
    return fd;
}

Descritor criarTemporario(const Pasta &pasta, const QByteArray &destino, const FormaTemporario &forma, QByteArray &nome)
{
    static constexpr char Letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // More than one turn only when the name is taken, or a sweep got to the
    // new file first.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QByteArray letras(LetrasTemporario, Qt::Uninitialized);
        for (char &c : letras)
            c = Letras[QRandomGenerator::system()->bounded(int(sizeof Letras - 1))];
        const QByteArray modelo = destino + forma.marca + letras + forma.fim;
        Descritor fd(
            ::openat(pasta.fd(), modelo.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        if (!fd.aberto()) {
            if (errno == EEXIST)
                continue;
            return fd;
        }
        // Made 0600, so that nobody else opens it before it is locked.
        struct stat aberto { };
        if (::fchmod(fd.fd(), 0660) != 0 || ::fstat(fd.fd(), &aberto) != 0) {
            const int erro = errno;
            ::unlinkat(pasta.fd(), modelo.constData(), 0);
            (void)fd.fechar();
            errno = erro;
            return fd;
        }
        // Where the file system keeps no such locks the file is written
        // unlocked: no sweep there can lock it, so none removes it.
        const int trava = travarTemporario(fd.fd(), F_WRLCK);
        if (!travadoPorOutro(trava) && mesmoArquivo(pasta, modelo, aberto)) {
            nome = modelo;
            return fd;
        }
        // Not ours: the sweep that holds it (or held it) removes or names
        // it; this one's descriptor goes with the turn.
    }
    errno = EAGAIN;
    return Descritor();
}

void varrerTemporarios(const QByteArray &pasta, const QByteArray &prefixo, const FormaTemporario &forma,
                       const std::function<DestinoSobra(const Sobra &)> &decidir)
{
    // The names first: the folder changes while its files are handled (a
    // leftover named takes a new entry).
    QList<QByteArray> nomes;
    if (DIR *dir = ::opendir(pasta.constData())) {
        while (const dirent *entrada = ::readdir(dir))
            if (nomeDeTemporario(QByteArrayView(entrada->d_name), prefixo, forma))
                nomes.append(QByteArray(entrada->d_name));
        ::closedir(dir);
    }
    // In the order of their names, whatever the folder's: what a caller
    // tells of them comes in the same order at every sweep.
    std::sort(nomes.begin(), nomes.end());
    for (const QByteArray &nome : std::as_const(nomes)) {
        Sobra sobra;
        sobra.nome = nome;
        sobra.caminho = pasta.endsWith('/') ? pasta + nome : pasta + '/' + nome;
        struct stat antes { };
        if (::lstat(sobra.caminho.constData(), &antes) != 0 || !S_ISREG(antes.st_mode))
            continue;
        const Descritor fd(::open(sobra.caminho.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd.aberto())
            continue;
        sobra.descritor = fd.fd();
        // Held, and still the file of that name: no write holds it, and none
        // can take it while it is held.
        if (::fstat(fd.fd(), &sobra.estado) == 0 && S_ISREG(sobra.estado.st_mode) && travarTemporario(fd.fd(), F_RDLCK) == 0
            && mesmoArquivo(sobra.caminho, sobra.estado) && decidir(sobra) == DestinoSobra::Remover
            && mesmoArquivo(sobra.caminho, sobra.estado))
            (void)::unlink(sobra.caminho.constData());
    }
}

} // namespace fx::arquivos
