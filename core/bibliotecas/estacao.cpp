#include "core/bibliotecas/estacao.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/caminhos.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/opcoes.h"
#include "core/arquivos/temporarios.h"
#include "core/bibliotecas/carregador.h"
#include "core/erro.h"
#include "hostinfo/hostinfo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace fx {

namespace Estacao {

namespace {

// The most an id file may hold: 32 digits and a line end, with room.
constexpr qint64 TamanhoIdentidade = 256;

// Where the system keeps the machine's id.
const QStringList ArquivosDoSistema{QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};

struct Identidade {
    std::mutex mutex;
    QStringList arquivosDaMaquina = ArquivosDoSistema;
    QString lida; // empty until read
};

Identidade &estado()
{
    static Identidade e;
    return e;
}

// 32 hexadecimal digits, and a line end (LF, or CR LF in the program's own
// file) or nothing after them; anything else (the "uninitialized" of a
// system still starting, an empty file) is no id.
QString identidadeValida(const QByteArray &lido)
{
    QByteArray texto = lido;
    if (texto.endsWith('\n'))
        texto.chop(1);
    if (texto.endsWith('\r'))
        texto.chop(1);
    if (texto.size() != 32)
        return QString();
    for (const char c : texto)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return QString();
    return QString::fromLatin1(texto);
}

// The id in the file; empty when there is none (the file missing, not a
// regular file, unreadable or not an id). The system's files are read
// through the links it makes between them; the program folder's own file
// never is: a link there could make this workstation another's.
QString lerIdentidade(const QString &caminho, arquivos::Atalho atalho)
{
    try {
        arquivos::ArquivoExterno arquivo(caminho, TamanhoIdentidade, atalho);
        return identidadeValida(arquivo.lerTudo());
    } catch (const Erro &) {
        return QString();
    }
}

// The program folder's id, made once: written whole under a temporary name
// and given the file's name only where none is, so that two programs
// starting at once keep the one that was there first.
QString identidadeDaPasta()
{
    const QString caminho = QDir(Caminhos::pastaPrograma()).filePath(QStringLiteral("fxestacao.id"));
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st { };
    if (::lstat(nome.constData(), &st) == 0) {
        const QString lida = lerIdentidade(caminho, arquivos::Atalho::Recusar);
        if (lida.isEmpty())
            throw Erro(arquivos::ErroArquivoRecusado,
                       QStringLiteral("O arquivo %1, que identifica esta estação, não pôde ser lido ou não tem uma identificação"
                                      " válida. Apague-o para que o programa faça outro.")
                           .arg(QDir::toNativeSeparators(caminho)));
        return lida;
    }
    static const char Digitos[] = "0123456789abcdef";
    QByteArray nova;
    for (int i = 0; i < 32; ++i)
        nova += Digitos[QRandomGenerator::system()->bounded(16)];
    const auto falha = [&](int erro) {
        return Erro(arquivos::numeroDoErroSistema(erro),
                    QStringLiteral("Não foi possível gravar o arquivo %1, que identifica esta estação: %2")
                        .arg(QDir::toNativeSeparators(caminho), arquivos::textoDoErroSistema(erro)));
    };
    QByteArray temporario;
    const int fd = arquivos::criarTemporario(nome, {QByteArrayLiteral("."), QByteArrayLiteral(".novo")}, temporario);
    if (fd < 0)
        throw falha(errno);
    struct stat aberto { };
    int erro = arquivos::escreverTudo(fd, nova + "\r\n");
    if (erro == 0 && ::fsync(fd) != 0)
        erro = errno;
    if (erro == 0 && ::fstat(fd, &aberto) != 0)
        erro = errno;
    arquivos::ResultadoNome n;
    if (erro == 0)
        n = arquivos::nomearSemSubstituir(temporario, nome, fd);
    ::close(fd);
    if (erro != 0 || n.destino != arquivos::DestinoNome::Nomeado) {
        if (arquivos::mesmoArquivo(temporario, aberto))
            ::unlink(temporario.constData());
        if (erro == 0 && n.destino == arquivos::DestinoNome::Ocupado)
            return lerIdentidade(caminho, arquivos::Atalho::Recusar); // another program made it first
        throw falha(erro != 0 ? erro : (n.erro != 0 ? n.erro : EIO));
    }
    if (const int e = arquivos::sincronizarPasta(Caminhos::pastaPrograma()))
        throw falha(e);
    return QString::fromLatin1(nova);
}

} // namespace

QString identidade()
{
    Identidade &e = estado();
    const std::lock_guard trava(e.mutex);
    if (!e.lida.isEmpty())
        return e.lida;
    for (const QString &arquivo : std::as_const(e.arquivosDaMaquina)) {
        e.lida = lerIdentidade(arquivo, arquivos::Atalho::Seguir);
        if (!e.lida.isEmpty())
            return e.lida;
    }
    e.lida = identidadeDaPasta();
    if (e.lida.isEmpty())
        throw Erro(arquivos::ErroArquivoRecusado, QStringLiteral("Não foi possível identificar esta estação."));
    return e.lida;
}

void definirArquivosDaMaquina(const std::optional<QStringList> &arquivos)
{
    Identidade &e = estado();
    const std::lock_guard trava(e.mutex);
    e.arquivosDaMaquina = arquivos.value_or(ArquivosDoSistema);
    e.lida.clear();
}

std::optional<QString> nomeComputador()
{
    hostinfo_funcao consultar = nullptr;
    try {
        consultar = Bibliotecas::funcao<hostinfo_funcao>(QStringLiteral("hostinfo"), {"HOSTINFO", "hostinfo"});
    } catch (const Erro &) {
        return std::nullopt;
    }

    RegConsultaEstacao registro;
    std::memset(&registro, ' ', sizeof registro);
    registro.Funcao[0] = HOSTINFO_FUNCAO_ESTACAO;
    std::memcpy(registro.SubFuncao, HOSTINFO_SUBFUNCAO_COMPUTADOR, sizeof registro.SubFuncao);
    if (consultar(&registro) != 0)
        return std::nullopt;

    // The answer is blank-padded; a zero byte ends it too.
    const auto fim = static_cast<const char *>(std::memchr(registro.Resposta, '\0', sizeof registro.Resposta));
    const qsizetype tamanho = fim ? fim - registro.Resposta : qsizetype(sizeof registro.Resposta);
    return Cp1252::decodificar(QByteArrayView(registro.Resposta, tamanho)).trimmed();
}

bool ehAgencia(const QString &nome, const QStringList &prefixos)
{
    if (nome.size() < 3)
        return false;
    return prefixos.contains(nome.left(3).toUpper());
}

} // namespace Estacao

QString BprAmbienteEstacao() { return Estacao::nomeComputador().value_or(EstacaoErro); }

bool BprEstacaoAgencia()
{
    // A failed query is a customer's workstation whatever the prefixes,
    // even one configured as "ERR".
    const std::optional<QString> nome = Estacao::nomeComputador();
    return nome && Estacao::ehAgencia(*nome, Opcoes::prefixosAgencia());
}

} // namespace fx
