#pragma once

// FrmImpressao_IMP, "Impressão de Títulos": the boleto of the one title a
// title screen just saved or shows, front only or front and back, as one
// print job; the title is marked printed once the job ended well. The title
// screens load it fresh, write the print kind ("CCB" envelope, "CSB" carnê)
// into txt_CCB_CSB and the title's code into txt_cod_titulo, and show it
// modally.
//
// A screen that shows a stored title also writes what names that title as
// it loaded it (txt_cod_cedente, txt_nosso_numero, txt_ult_atualizacao: its
// beneficiary, nosso número and stamp) and, when it has it, the summary of
// what the title's boleto printed then (txt_resumo_impresso, resumoImpresso).
// The dialog then prints that title only: when the title under the code is
// another one (a code freed by a deletion goes to the next title saved), or
// its boleto would print otherwise than when the screen loaded it (without
// the summary: its stamp changed), it refuses as a deletion does, writes "S"
// into txt_recusado, for the screen to load the title again, and closes. A
// change of nothing the boleto shows (a return's occurrence and the stamp it
// gives the title) prints. Once the title is marked printed, which restamps
// it, txt_ult_atualizacao gets its new stamp when the title had the stamp
// the screen holds, for the screen that goes on showing it.

#include "printing/bloqueto.h"
#include "printing/impressao_dados.h"

#include <QDialog>

#include <functional>
#include <optional>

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
    static inline const QString MensagemImpressaoNaoPermitida = QStringLiteral(
        "Registro alterado ou excluído por outro usuário. Impressão não permitida");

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
    QLineEdit *txt_cod_cedente;
    QLineEdit *txt_nosso_numero;
    QLineEdit *txt_ult_atualizacao;
    QLineEdit *txt_resumo_impresso;
    QLineEdit *txt_recusado;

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
    // The title the calling screen shows, when it named one.
    std::optional<TituloMostrado> tituloMostrado() const;
    // Tells that the title is no longer the one shown, or not as shown, and
    // closes.
    void recusarOutroTitulo();
    // Marks the printed title, and hands the screen that shows it the stamp
    // the mark gave it.
    void marcarImpresso(const std::optional<TituloMostrado> &mostrado, const QList<QString> &impressos);
};

} // namespace fx::impressao
