#include "shell/inicio.h"

#include "core/arquivos/caminhos.h"
#include "core/widgets/falhas.h"
#include "shell/frmlogin.h"
#include "shell/instancia.h"
#include "shell/principal.h"
#include "shell/splash.h"
#include "shell/usobanco.h"

namespace fx {

Inicio::Inicio(RegistroTelas &registro, const QStringList &argumentos, QObject *pai)
    : QObject(pai)
    , m_registro(registro)
    , m_argumentos(argumentos)
    , m_instancia(std::make_unique<InstanciaUnica>(Caminhos::pastaPrograma()))
{
    connect(m_instancia.get(), &InstanciaUnica::ativacaoPedida, this, [this] {
        QWidget *janela = m_principal ? static_cast<QWidget *>(m_principal.get()) : m_splash.get();
        if (!janela)
            return;
        if (janela->isMinimized())
            janela->showNormal();
        janela->raise();
        janela->activateWindow();
    });
}

Inicio::~Inicio()
{
    // The main window first: it unloads the screens that live in it.
    m_principal.reset();
    m_splash.reset();
    m_login.reset();
}

void Inicio::comecar()
{
    m_login = std::make_unique<frmLogin>(m_argumentos);
    switch (m_login->Form_Load()) {
    case frmLogin::Inicio::Encerrar:
        terminar(1);
        return;
    case frmLogin::Inicio::SemLogin:
        mostrarSplash();
        return;
    case frmLogin::Inicio::PedirSenha:
        break;
    }
    connect(m_login.get(), &frmLogin::autenticado, this, &Inicio::mostrarSplash);
    connect(m_login.get(), &frmLogin::encerrar, this, [this] { terminar(1); });
    m_login->show();
    m_login->activateWindow();
}

void Inicio::mostrarSplash()
{
    m_splash = std::make_unique<FrmSplash>(*m_instancia);
    if (!m_splash->Form_Load()) {
        // A running copy is no failure of this one; a folder that takes no
        // lock file is.
        terminar(m_instancia->erroTrava().isEmpty() ? 0 : 1);
        return;
    }
    connect(m_splash.get(), &FrmSplash::concluido, this, &Inicio::mostrarPrincipal);
    m_splash->show();
}

void Inicio::mostrarPrincipal()
{
    m_principal = std::make_unique<FrmPrincipal>(m_registro, m_argumentos);
    connect(m_principal.get(), &FrmPrincipal::encerramentoRemoto, this, [this] {
        m_terminado = true;
        m_instancia->liberar();
        emit encerramentoRemoto();
    });
    // What other programs see of this one goes with the window, whatever
    // work of its own is still running: the program's lock and the
    // database's lock of use.
    connect(m_principal.get(), &FrmPrincipal::encerrado, this, [this] {
        m_instancia->liberar();
        UsoDoBanco::liberar();
        terminar(0);
    });
    // The splash steps aside: the load may ask for the first administrator.
    if (m_splash)
        m_splash->hide();
    // A load that fails outright ends the start, told, instead of leaving
    // the user with no window at all.
    bool carregou = false;
    protegido(QStringLiteral("Erro ao carregar a janela principal."), [&] { carregou = m_principal->Form_Load(); });
    if (m_terminado)
        return; // the remote stop came during the load
    if (m_splash)
        m_splash->close();
    if (m_login)
        m_login->close();
    if (!carregou) {
        m_instancia->liberar();
        terminar(1);
        return;
    }
    m_principal->show();
    m_principal->activateWindow();
    emit principalAberta();
}

void Inicio::terminar(int codigo)
{
    if (m_terminado)
        return;
    m_terminado = true;
    m_codigo = codigo;
    emit encerrar(codigo);
}

} // namespace fx
