#pragma once

// The fields every payer dialog shares (inclusion and edition): the
// inscription with its three types, name, address, CEP, UF and city, the
// hidden group frame, "Salvar" and "Voltar", with the field rules the two
// dialogs have in common.

#include "registers/sacado_dados.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fx {
class MaskField;
}

namespace fx::registers {

class FormularioSacado : public QDialog {
    Q_OBJECT
public:
    // Messages and tool tips of the payer dialogs.
    static const QString MsgInscricaoVazia; // "Informe o Código da inscrição do Pagador/Sacador"
    static const QString MsgJaCadastrado;   // "Código do Pagador/Sacador já cadastrado."
    static const QString MsgNomeVazio;      // "Informe o Nome do Pagador/Sacador"
    static const QString MsgEnderecoVazio;  // "Informe o endereço do Pagador/Sacador"
    static const QString MsgCepVazio;       // "Informe o CEP do Pagador/Sacador"
    static const QString MsgCidadeVazia;    // "Informe a cidade do Pagador/Sacador"

    QGroupBox *fraSacado;
    QGroupBox *fraInscricao;
    QRadioButton *OptCNPJ;
    QRadioButton *OptCPF;
    QRadioButton *OptOutros;
    fx::MaskField *mskInscricao;
    QLabel *lblSacado;
    QLineEdit *txtNome;
    QLabel *lblEndereco;
    QLineEdit *txtEndereco;
    QLabel *lblCep;
    fx::MaskField *mskCEP;
    QLabel *lblEstado;
    QComboBox *cmbUF;
    QLabel *lblCidade;
    QLineEdit *txtCidade;
    QGroupBox *Frame1;
    QLabel *Label1;
    QComboBox *cmb_grupo_sacados;
    QPushButton *cmdSalvar;
    QPushButton *CmdCancel;

    // The digits the chosen type needs: 14 (CNPJ) or 11 (CPF).
    int digitosNecessarios() const { return m_digitos; }

    // The type letter and the list's word of the chosen option.
    QString letraEscolhida() const;
    QString nomeEscolhido() const;

    // The payer the fields hold (trimmed texts, the UF upper-cased).
    sacados::Sacado dadosDigitados() const;
    // Whether an entry of the group list is chosen, and the code it gives
    // ("<NENHUM>" gives 0).
    bool grupoEscolhido(qint64 *codigo) const;

    // After a save: the open payer list searches again and selects the
    // payer (the inscription as the field shows it).
    void atualizarLista();

protected:
    explicit FormularioSacado(QWidget *pai);

    // The option clicks. `moverFoco` and `limitarOutros` differ between the
    // dialogs.
    void trocarTipo(QRadioButton *opcao, bool moverFoco, bool limitarOutros);
    // The CEP change: 8 digits run the look-up and, unless it refuses, the
    // focus goes to "Salvar".
    void mskCEP_Change();
    void mskCEP_Validate(bool &Cancel);

    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

    int m_digitos = 14;
};

} // namespace fx::registers
