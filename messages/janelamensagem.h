#pragma once

// The frame the two message model windows share: the title, the print place,
// the message sheet with its line rule, the limit labels and "Voltar". The
// inclusion window adds "Salvar"; the edition window its operation, the
// loaded model's code and stamp, and its one button.

#include "messages/dialogomensagem.h"
#include "messages/editormensagem.h"

#include <QString>

#include <memory>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace fx::messages {

class JanelaMensagem : public DialogoMensagem {
    Q_OBJECT
public:
    QLineEdit *TxtTitulo;
    QComboBox *CmbLocal;
    ControlesMensagem controles;
    // Short names of the controls the screens use most.
    TextoMultilinha *txtMsg;
    QLabel *Lbldesc;
    FundoMensagem *PicFundo;
    QPushButton *CmdCancel;

    RegraLinhasMensagem &regra() { return *m_regra; }
    // The model letter of the chosen place ("" when none is chosen).
    QString letraEscolhida() const;
    void CmdCancel_Click();

protected:
    explicit JanelaMensagem(QWidget *pai);
    // The place rule shared by both windows: the limits of the chosen place,
    // or hidden labels when the code table has no row for it. False when no
    // place is chosen.
    bool aplicarLocal();
    // Puts the focus on a control; a control that cannot take it is left.
    static void focar(QWidget *w);
    // Where the window puts its own button.
    QHBoxLayout *linhaBotoes() const { return m_botoes; }
    // A double click on the sheet selects the whole message (inclusion only).
    void definirDuploCliqueSeleciona(bool seleciona) { m_duploSeleciona = seleciona; }

private:
    void PicFundo_Click();
    void PicFundo_DblClick();
    void marcarCampos();

    std::unique_ptr<RegraLinhasMensagem> m_regra;
    QHBoxLayout *m_botoes = nullptr;
    bool m_duploSeleciona = false;
};

// Blanks (spaces only) removed from both ends; line breaks stay.
QString semBrancosNasPontas(const QString &texto);

} // namespace fx::messages
