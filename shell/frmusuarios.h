#pragma once

// User administration: include, alter and delete the users of TBLOGIN
// (code, password, reminder, profile). Reserved to profile "A". At the first
// start the same window, in its first-administrator form, is where the real
// administrator is created before the program can be used.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace fx {

class FrmUsuarios : public QDialog {
    Q_OBJECT
public:
    enum class Modo {
        Administracao,
        PrimeiroAdministrador, // only the inclusion of an administrator; leaving without one ends the program
    };

    explicit FrmUsuarios(Modo modo = Modo::Administracao, QWidget *pai = nullptr);

    Modo modo() const { return m_modo; }

    // Fills the list from TBLOGIN.
    void BprCarregaLista();

    QLabel *lblInstrucao = nullptr;
    QTreeWidget *lvwUsuarios = nullptr;
    QLineEdit *txtUsuario = nullptr;
    QLineEdit *txtSenha = nullptr;
    QLineEdit *txtConfirmacao = nullptr;
    QLineEdit *txtLembrete = nullptr;
    QComboBox *CmbPerfil = nullptr;
    QPushButton *cmdNovo = nullptr;
    QPushButton *cmdIncluir = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdExcluir = nullptr;
    QPushButton *cmdVoltar = nullptr;

    // Chooses the profile "A" or "U" in the combo.
    void definirPerfil(const QString &perfil);

public slots:
    void cmdNovo_Click();
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdVoltar_Click();

private:
    void preencherDaLista();
    void limparCampos();
    QString perfilEscolhido() const;

    Modo m_modo;
};

} // namespace fx
