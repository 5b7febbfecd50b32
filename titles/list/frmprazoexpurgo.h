#pragma once

// frmPrazoExpurgo, "Definir Prazo para Expurgo": the number of days a
// clean-up batch stays recoverable before a start of the program purges it.
// With no period stored the field starts empty (nothing is purged until the
// user saves one), and a period of 0 days, which purges every batch at the
// next start, is saved only after the user confirms it.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fx::titles::lista {

class FrmPrazoExpurgo : public QDialog {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("frmPrazoExpurgo");
    static inline const QString PerguntaZero = QStringLiteral(
        "Com o prazo de 0 dias, todos os Títulos limpos serão apagados definitivamente na próxima inicialização"
        " do sistema. Confirma ?");

    explicit FrmPrazoExpurgo(QWidget *pai = nullptr);

    QLineEdit *txtdias;
    QPushButton *cmdSalvar;
    QPushButton *CmdCancel;

    void cmdSalvar_Click();
    void txtdias_Validate(bool &Cancel);
};

} // namespace fx::titles::lista
