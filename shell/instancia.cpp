#include "shell/instancia.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx {
namespace {

const QByteArray PedidoAtivar = QByteArrayLiteral("ATIVAR\n");

} // namespace

InstanciaUnica::InstanciaUnica(const QString &pastaPrograma, QObject *pai)
    : QObject(pai)
    , m_pasta(QDir(pastaPrograma).absolutePath())
{ }

InstanciaUnica::~InstanciaUnica() { liberar(); }

QString InstanciaUnica::arquivoTrava() const { return m_pasta + QStringLiteral("/fxmain.lock"); }

QString InstanciaUnica::nomeServidor() const
{
    // One name per program folder, short enough for a socket path.
    const QString canonica = QFileInfo(m_pasta).canonicalFilePath().isEmpty() ? m_pasta : QFileInfo(m_pasta).canonicalFilePath();
    const QByteArray resumo = QCryptographicHash::hash(canonica.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("faturix-") + QString::fromLatin1(resumo);
}

InstanciaUnica::Resultado InstanciaUnica::tentarAdquirir()
{
    m_erroTrava.clear();
    if (m_adquirida)
        return Resultado::Adquirida;
    const QByteArray caminho = QFile::encodeName(arquivoTrava());
    arquivos::Descritor fd = arquivos::abrirArquivoDeTrava(caminho, true);
    if (!fd.aberto()) {
        const int erro = errno;
        // Nobody holds it: the folder does not take the file.
        m_erroTrava = erro == EACCES || erro == EPERM || erro == EROFS
                          ? QStringLiteral("Sem permissão para gravar %1.").arg(arquivoTrava())
                          : QStringLiteral("O arquivo %1 não pôde ser criado.").arg(arquivoTrava());
        return Resultado::SemTrava;
    }
    // Only a regular file takes the lock: a FIFO or a folder in its place
    // is refused for what it is.
    struct stat estado { };
    const bool visto = ::fstat(fd.fd(), &estado) == 0;
    if (!visto || !S_ISREG(estado.st_mode)) {
        const QString causa = visto ? arquivos::causaNaoComum(estado.st_mode) : arquivos::textoDoErroSistema(errno);
        m_erroTrava = QStringLiteral("O arquivo %1 não pôde ser criado.\n\n%2").arg(arquivoTrava(), causa);
        return Resultado::SemTrava;
    }
    // The whole file, exclusively, without waiting.
    struct flock trava { };
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    if (::fcntl(fd.fd(), F_OFD_SETLK, &trava) != 0) {
        const int erro = errno;
        (void)fd.fechar();
        if (erro == EAGAIN || erro == EACCES) {
            avisarPrimeira();
            return Resultado::OutraCopia;
        }
        // A file system that keeps no such locks: whether another copy runs
        // cannot be known.
        m_erroTrava =
            QStringLiteral("O arquivo %1 não pôde ser travado.\n\n%2").arg(arquivoTrava(), arquivos::textoDoErroSistema(erro));
        return Resultado::SemTrava;
    }
    m_trava = std::move(fd);
    m_adquirida = true;

    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that died would refuse the name; we hold the
    // lock, so nobody else uses it.
    QLocalServer::removeServer(nomeServidor());
    m_servidor->listen(nomeServidor());
    connect(m_servidor, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_servidor->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains(PedidoAtivar.trimmed()))
                    emit ativacaoPedida();
            });
            if (s->bytesAvailable() > 0 && s->readAll().contains(PedidoAtivar.trimmed()))
                emit ativacaoPedida();
        }
    });
    return Resultado::Adquirida;
}

void InstanciaUnica::avisarPrimeira()
{
    QLocalSocket s;
    s.connectToServer(nomeServidor());
    if (!s.waitForConnected(1000))
        return;
    s.write(PedidoAtivar);
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(1000);
}

void InstanciaUnica::liberar()
{
    if (m_servidor) {
        m_servidor->close();
        delete m_servidor;
        m_servidor = nullptr;
    }
    (void)m_trava.fechar();
    m_adquirida = false;
}

} // namespace fx
