#pragma once

// The login window, the program's first window. Its load handler reads the
// site's settings in fxopcoes.ini (a file there that cannot be read ends the
// program with a message whose first line names it and says why), opens the
// database that fxconfig.INI names and checks its tables (any failure ends
// the program with a message naming fxconfig.INI), then decides how the
// start goes: without a login while only the built-in users exist (the
// program runs as the built-in administrator until a real one is created),
// otherwise asking user and password, with three attempts.

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fx {

class frmLogin : public QDialog {
    Q_OBJECT
public:
    enum class Inicio {
        Encerrar,   // fxopcoes.ini or the database could not be used: the message was shown, the program ends
        SemLogin,   // first start: the session is the built-in administrator's
        PedirSenha, // show the window and wait for autenticado() or encerrar()
    };

    static constexpr int MaximoTentativas = 3;

    explicit frmLogin(const QStringList &argumentos = {}, QWidget *pai = nullptr);

    Inicio Form_Load();

    int tentativasRestantes() const { return MaximoTentativas - m_falhas; }

    QLineEdit *txtUsuario = nullptr;
    QLineEdit *txtSenha = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdLembrete = nullptr;

    // The messages of the login.
    static QString mensagemFalhaBanco(); // names fxconfig.INI
    // After the unreadable fxopcoes.ini and its cause.
    static inline const QString MensagemSemOpcoes = QStringLiteral(
        "O programa não é iniciado sem as opções deste arquivo (as senhas dos usuários internos e os prefixos das "
        "estações das agências). Ponha em seu lugar o arquivo de opções do local, ou remova-o para usar os valores "
        "padrão, e inicie o programa novamente.");
    static inline const QString MensagemSenhaInvalida = QStringLiteral("Usuário ou senha inválidos.");
    static inline const QString MensagemTentativasEsgotadas = QStringLiteral(
        "Usuário ou senha inválidos. O número de tentativas foi esgotado e o sistema será encerrado.");

public slots:
    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdLembrete_Click();

signals:
    // User and password were accepted: gsUsuario and gsPerfil are set.
    void autenticado();
    // The program must end (third failure, or the user gave up).
    void encerrar();

public slots:
    // Escape gives up the login, as "Cancelar" does.
    void reject() override { cmdCancelar_Click(); }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    bool opcoesLegiveis();
    bool abrirBase();

    QStringList m_argumentos;
    int m_falhas = 0;
    bool m_concluido = false;
};

} // namespace fx
