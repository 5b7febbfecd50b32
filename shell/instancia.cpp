#include "shell/instancia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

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
    m_trava = std::make_unique<QLockFile>(arquivoTrava());
    // Never stale by age: only a lock whose process is gone is taken over.
    m_trava->setStaleLockTime(0);
    if (!m_trava->tryLock(0)) {
        const QLockFile::LockError erro = m_trava->error();
        m_trava.reset();
        if (erro == QLockFile::LockFailedError) {
            avisarPrimeira();
            return Resultado::OutraCopia;
        }
        // Nobody holds it: the folder does not take the file.
        m_erroTrava = erro == QLockFile::PermissionError
                          ? QStringLiteral("Sem permissão para gravar %1.").arg(arquivoTrava())
                          : QStringLiteral("O arquivo %1 não pôde ser criado.").arg(arquivoTrava());
        return Resultado::SemTrava;
    }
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
    if (m_trava) {
        m_trava->unlock();
        m_trava.reset();
    }
    m_adquirida = false;
}

} // namespace fx
