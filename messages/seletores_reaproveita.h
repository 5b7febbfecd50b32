#pragma once

// The pickers of the screen that makes titles from a remittance file
// (frmReaproveitaRemessa): the instructions and the three printed messages
// that every title made from the file carries.
//
// FrmInstrucao_REAPROVEITA is the instruction picker of that screen. It
// offers the instructions of the modality found in the file (not the one the
// user may choose on the screen afterwards), the interest group whatever the
// carteira, and the protest with no payer check (the payers come from the
// file); every selected instruction counts towards the four. "Ok" writes the
// frames and boxes as the title entry screen's picker does, puts the focus
// on the screen's cmdInstrucoes and moves it on with one Tab.
//
// FrmMensagem_REAPROV is its message picker: the title entry screen's,
// without the first entry "<Nenhum>", the count of models and the model
// list's tool tip, and with "Ok" for its confirm button.
//
// Both find the controls of the screen by the family's names; with no
// screen given, they write into the loaded frmReaproveitaRemessa.

#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"

namespace fx::messages {

class FrmInstrucao_REAPROVEITA : public SeletorInstrucoes {
    Q_OBJECT
public:
    // modalidade: the file's modality ("C" or "D"); empty, the one the
    // screen recorded when it last read a file (gsTipoCobrancaArquivo).
    explicit FrmInstrucao_REAPROVEITA(QWidget *alvo = nullptr, QWidget *pai = nullptr, const QString &modalidade = QString());

    void cmdOkSelSacado_Click() override;

protected:
    QString modalidade() const override;
    bool omiteJuros() const override { return false; }
    const QRadioButton *opcaoOutros() const override { return nullptr; }
    bool contaTaxaDesconto() const override { return true; }

private:
    QString m_modalidade;
};

class FrmMensagem_REAPROV : public SeletorMensagens {
    Q_OBJECT
public:
    explicit FrmMensagem_REAPROV(QWidget *alvo = nullptr, QWidget *pai = nullptr);
};

} // namespace fx::messages
