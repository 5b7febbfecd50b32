#pragma once

// The start of the program: the login window, then the splash window (which
// refuses a second copy), then the main window with its load sequence.
// Whatever ends the start (a database that cannot be used, three wrong
// passwords, a second copy, no administrator created) is reported through
// encerrar(); the user leaving the main window too.

#include <QObject>
#include <QStringList>

#include <memory>

namespace fx {

class FrmPrincipal;
class FrmSplash;
class InstanciaUnica;
class RegistroTelas;
class frmLogin;

class Inicio : public QObject {
    Q_OBJECT
public:
    Inicio(RegistroTelas &registro, const QStringList &argumentos, QObject *pai = nullptr);
    ~Inicio() override;

    // Loads the login window and goes on from there; the rest happens in
    // the event loop.
    void comecar();

    frmLogin *login() const { return m_login.get(); }
    FrmSplash *splash() const { return m_splash.get(); }
    FrmPrincipal *principal() const { return m_principal.get(); }
    InstanciaUnica &instancia() const { return *m_instancia; }
    bool terminado() const { return m_terminado; }
    int codigoSaida() const { return m_codigo; }

signals:
    // The main window is loaded and shown: the start is done. The program's
    // composition root hangs there what the features do once it is open.
    void principalAberta();
    // The program must end with that exit code.
    void encerrar(int codigo);
    // The remote stop: end at once (the connection is already closed).
    void encerramentoRemoto();

private:
    void mostrarSplash();
    void mostrarPrincipal();
    void terminar(int codigo);

    RegistroTelas &m_registro;
    QStringList m_argumentos;
    std::unique_ptr<InstanciaUnica> m_instancia;
    std::unique_ptr<frmLogin> m_login;
    std::unique_ptr<FrmSplash> m_splash;
    std::unique_ptr<FrmPrincipal> m_principal;
    bool m_terminado = false;
    int m_codigo = 0;
};

} // namespace fx
