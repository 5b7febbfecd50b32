#pragma once

// The payer-group dialogs: FrmGrupoSacado_inclusao registers a group;
// FrmGrupoSacado_Edicao alters ("A"), consults ("C") or deletes ("E") one,
// prepared by its caller (txt_operacao, caption, BprHabilita, CmdConf) and
// shown by BprBuscaDados. Both refresh the open group and payer lists.

#include "registers/grupo_dados.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fx::registers {

class FrmGrupoSacado_inclusao : public QDialog {
    Q_OBJECT
public:
    explicit FrmGrupoSacado_inclusao(QWidget *pai = nullptr);

    QGroupBox *fraDados;
    QLabel *lblNome;
    QLineEdit *txtNome_Grupo;
    QPushButton *CmdConf;
    QPushButton *CMDSAIR;

    void CmdConf_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
};

class FrmGrupoSacado_Edicao : public QDialog {
    Q_OBJECT
public:
    explicit FrmGrupoSacado_Edicao(QWidget *pai = nullptr);

    QGroupBox *fraDados;
    QLabel *lblNome;
    QLineEdit *txtNome_Grupo;
    QLineEdit *txt_cod_grupo_sacado; // hidden
    QLineEdit *UA;                   // hidden: the stamp as read
    QLineEdit *txt_operacao;         // hidden: "A", "C" or "E"
    QPushButton *CmdConf;
    QPushButton *CMDSAIR;

    void BprHabilita(bool habilitado);
    // Reads the group of that code and shows the dialog modally; a group that
    // no longer exists: "Registro excluído por outro usuário" and the dialog
    // closes unseen (false).
    bool BprBuscaDados(const QString &codigo);
    bool carregar(const QString &codigo);

    void CmdConf_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void atualizarEFechar();

    // The group as stored when loaded (code, name and stamp), which the
    // write may go over: another group made since under its code is refused.
    grupos::Grupo m_carregado;
};

// The refresh both dialogs do after a change: the open group list searches
// and selects the code; the open payer list rebuilds its group filter.
void atualizarListasGrupo(qint64 codigo, bool posicionar);

} // namespace fx::registers
