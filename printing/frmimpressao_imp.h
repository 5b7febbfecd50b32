#pragma once

// FrmImpressao_IMP, "Impressão de Títulos": the boleto of the one title a
// title screen just saved or shows, front only or front and back, as one
// print job; the title is marked printed once the job ended well. The title
// screens load it fresh, write the print kind ("CCB" envelope, "CSB" carnê)
// into txt_CCB_CSB and the title's code into txt_cod_titulo, and show it
// modally.

#include "printing/bloqueto.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fx::impressao {

// The one handler of a print command: the printer's absence is told as
// "Não foi encontrada impressora para efetuar a impressão.", any other
// failure by its own text, both in a critical box; nothing escapes.
void comandoDeImpressao(const std::function<void()> &comando) noexcept;

class FrmImpressao_IMP : public QDialog {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmImpressao_IMP");
    static inline const QString PerguntaConfirma = QStringLiteral("Confirma impressão do Título?");
    static inline const QString MensagemSucesso = QStringLiteral("Título impresso com sucesso");

    explicit FrmImpressao_IMP(QWidget *pai = nullptr);

    QGroupBox *frmModoImpressao;
    QRadioButton *optFrente;
    QRadioButton *optFrenteVerso;
    QGroupBox *frmOpcoesImpressao;
    QCheckBox *chkSemMensagem;
    QCheckBox *chkImagemVerso;
    QPushButton *btnImprimir;
    QPushButton *btnVoltar;
    QLineEdit *txt_cod_titulo;
    QLineEdit *txt_CCB_CSB;

    // The options as the print kind allows them, "Imprimir Frente" chosen
    // (run when the window is shown).
    void Form_Activate();
    void optFrente_Click();
    void optFrenteVerso_Click();
    void btnImprimir_Click();

    // The layout the options choose.
    Layout layoutEscolhido() const;

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    bool envelope() const;
};

} // namespace fx::impressao
