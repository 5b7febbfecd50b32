#pragma once

// FrmSacado_relaciona: the register window of payers. Lists the payers whose
// name holds the typed text, by name; the main window's payer pop-up acts
// on the ticked rows; prints "QMXRM51 - RELACIONA CADASTRO DE
// PAGADORES/SACADORES".

#include "shell/lista.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace fx {
class Impressora;
}

namespace fx::registers {

class FrmSacado_relaciona : public fx::ListaPadrao {
    Q_OBJECT
public:
    // Columns of lvwRelaciona (0 is the row's text).
    enum Coluna { Nome, Tipo, Inscricao, Endereco, Cidade, Cep, UF, UltAtualizacao, Grupo };

    static const QString Titulo; // "QMXRM51 - RELACIONA CADASTRO DE PAGADORES/SACADORES"
    // The payer pop-up commands that need a payer in the register: the list's
    // search and the picker's load enable or disable them.
    static const QStringList ItensComPagador;

    explicit FrmSacado_relaciona(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QLabel *LblNomSac;
    QLineEdit *TxtNomSacado;
    QLabel *Label3;
    QComboBox *cmbGrupo;

    void CmdPesquisa_Click() override;
    // Rebuilds the (hidden) group filter and searches again.
    void BprMontaComboGrupo();
    // Selects the first row showing that inscription (as column 2 shows it)
    // and type word ("CNPJ", "CPF", "OUTROS").
    void BprPosicionaLista(const QString &inscricao, const QString &tipo);
    using ListaPadrao::BprPosicionaLista;

    // The printed list of the ticked rows, or of every row while
    // gbImprimeTodosSacados is set. True when it was printed.
    bool BprImprimeRelatorio();
    // One page header (inside the report).
    static QStringList cabecalhoRelatorio();

    // The stamp a row was listed with (as stored), for the deletions.
    QString ultAtualizacaoDaLinha(int linha) const;

protected:
    bool filtroEmBranco() const override;
};

} // namespace fx::registers
