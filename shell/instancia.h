#pragma once

// One running copy of the program per program folder. The first copy holds a
// lock file in the program folder and listens on a local socket named after
// that folder; a second copy finds the lock held, asks the first (through
// the socket) to bring its main window to the front, and ends. A lock left
// by a copy that died is taken over. A folder where the lock file cannot be
// made at all (read-only, gone) is a failure of its own, not a running copy.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace fx {

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString &pastaPrograma, QObject *pai = nullptr);
    ~InstanciaUnica() override;

    enum class Resultado {
        Adquirida,  // this is the only copy, and it now answers the others
        OutraCopia, // another copy runs and was asked to come to the front
        SemTrava,   // the lock file could not be made (erroTrava() says why)
    };
    Resultado tentarAdquirir();
    // True only for Adquirida.
    bool adquirir() { return tentarAdquirir() == Resultado::Adquirida; }
    // Why the last attempt could not make the lock file; empty otherwise.
    QString erroTrava() const { return m_erroTrava; }
    // Gives the lock up (also done by the destructor).
    void liberar();
    bool adquirida() const { return m_adquirida; }

    QString arquivoTrava() const;
    QString nomeServidor() const;

signals:
    // Another copy asked this one to bring its main window to the front.
    void ativacaoPedida();

private:
    void avisarPrimeira();

    QString m_pasta;
    std::unique_ptr<QLockFile> m_trava;
    QLocalServer *m_servidor = nullptr;
    bool m_adquirida = false;
    QString m_erroTrava;
};

} // namespace fx
