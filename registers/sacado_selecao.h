#pragma once

// FrmSacado_Selecao: the payer picker of the title entry screen. It lists
// every registered payer; "Ok" (or Enter, or a double click) copies the
// chosen payer into the caller's payer fields (Tag "PAGADOR") or drawer
// fields (Tag "SACADOR") and closes. It owns no data and writes nothing to
// the database.
//
// The caller's fields are found by their names on the caller window
// (definirChamador; by default the loaded FrmTitulos_inclusao) and written
// in a fixed order: the type option first, the inscription second, then
// name, address, city, CEP and state, because the caller's own change
// handlers switch the inscription mask on the option and clear the name and
// address when the inscription changes.

#include <QDialog>
#include <QPointer>
#include <QString>

class QPushButton;

namespace fx {
class ListView;
}

namespace fx::registers {

class FrmSacado_Selecao : public QDialog {
    Q_OBJECT
public:
    // Columns of lvwRelaciona.
    enum Coluna { Nome, Tipo, Inscricao, Endereco, Cidade, Cep, UF };

    // The names of the caller's controls, per frame.
    struct CamposDestino {
        QString optCnpj, optCpf, inscricao, nome, endereco, cidade, cep, uf;
    };
    static const CamposDestino &camposPagador();
    static const CamposDestino &camposSacador();

    // Loads the list (the load of the dialog).
    explicit FrmSacado_Selecao(QWidget *pai = nullptr);

    fx::ListView *lvwRelaciona;
    QPushButton *cmdOkSelSacado;
    QPushButton *cmdCancelaSelSacado;

    // "PAGADOR" or "SACADOR", set by the caller before showing the dialog.
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // The window that receives the chosen payer.
    void definirChamador(QWidget *chamador) { m_chamador = chamador; }

    // The confirmation ("Ok" and the double click).
    void cmdOkSelSacado_Click();
    void lvwRelaciona_ColumnClick(int coluna);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void carregar();
    QWidget *chamador() const;
    void escrever(QWidget *destino, const CamposDestino &campos, const QString &tipo, const QString &inscricao,
                  const QString &nome, const QString &endereco, const QString &cidade, const QString &cep, const QString &uf);

    QString m_tag;
    QPointer<QWidget> m_chamador;
    bool m_descendente = true; // so the first header click sorts ascending
};

} // namespace fx::registers
