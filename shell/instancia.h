#pragma once

// One running copy of the program per program folder. The first copy holds a
// lock on the file fxmain.lock in the program folder and listens on a local
// socket named after that folder; a second copy finds the lock held, asks
// the first (through the socket) to bring its main window to the front, and
// ends.
//
// The lock is the system's open-file lock (F_OFD_SETLK) on the whole file:
// it lasts while the copy keeps the file open and goes with its process,
// however the process ends. What the file holds decides nothing, so a file
// carried by a copy of the program folder (from a running workstation, or to
// another computer) never keeps the program from starting, and the file
// stays in the folder when the copy ends: removing it could let two copies
// lock two files of the same name. It is never reached through a symbolic
// link, and only a regular file is taken. A folder where the lock file cannot
// be made at all (read-only, gone), or whose file system keeps no such
// locks, is a failure of its own, not a running copy.

#include "core/arquivos/descritores.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace fx {

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString &pastaPrograma, QObject *pai = nullptr);
    ~InstanciaUnica() override;

    enum class Resultado {
        Adquirida,  // this is the only copy, and it now answers the others
        OutraCopia, // another copy runs and was asked to come to the front
        SemTrava,   // the lock file could not be made or locked (erroTrava() says why)
    };
    Resultado tentarAdquirir();
    // True only for Adquirida.
    bool adquirir() { return tentarAdquirir() == Resultado::Adquirida; }
    // Why the last attempt could not make or lock the lock file; empty
    // otherwise.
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
    // The only descriptor of the lock file, while the lock is held: the lock
    // goes with it.
    arquivos::Descritor m_trava;
    QLocalServer *m_servidor = nullptr;
    bool m_adquirida = false;
    QString m_erroTrava;
};

} // namespace fx
