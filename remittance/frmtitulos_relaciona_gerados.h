#pragma once

// FrmTitulos_relaciona_Gerados, "Relaciona Títulos Gerados": the titles a
// remittance has already carried to the bank, for one beneficiary, narrowed
// by due date, nosso número and remittance date, with the bank's last
// occurrence on each ("Situação"), a count and a total. Its pop-up
// (mnuPopupImprimeGerados) consults one ticked title or prints the report
// "QMXRM72 - RELACIONA TÍTULOS GERADOS" of the ticked rows, or of all rows
// when none is ticked. It only reads the database.

#include "shell/lista.h"

class QComboBox;
class QLabel;

namespace fx {
class MaskField;
}

namespace fx::remittance {

class FrmTitulos_relaciona_Gerados : public fx::ListaPadrao {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmTitulos_relaciona_Gerados");
    static inline const QString Titulo = QStringLiteral("QMXRM72 - RELACIONA TÍTULOS GERADOS");
    static inline const QString FimPagina = QStringLiteral("QMXRM01 - FIM");

    // Columns of lvwRelaciona (0 is the row's text).
    enum Coluna {
        NossoNumero,
        SeuNumero,
        Pagador,
        Vencimento,
        Valor,
        Carteira,
        OrdenaValor,
        OrdenaData,
        CodTitulo,
        UA,
        NumRemessa,
        DataRemessa,
        OrdenaRemessa,
        Situacao
    };

    explicit FrmTitulos_relaciona_Gerados(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QComboBox *CmbCedente;
    MaskField *dtVencIni;
    MaskField *dtVencFim;
    MaskField *txtNNumIni;
    MaskField *txtNNumFim;
    MaskField *dtRemessaIni;
    MaskField *dtRemessaFim;
    QComboBox *cmbOcorrencia;          // never shown
    QComboBox *cmbOcorrenciaRejeitada; // shown only for the rejected occurrence
    QLabel *LblRejeitado;
    QPushButton *chkMarcar;
    QPushButton *CmdImprimir;

    // Print every row (true) or the ticked ones; set by the report command
    // before each report.
    bool ChvImprimeTodosTitulos = false;

    void CmdPesquisa_Click() override;
    void BprPosicionaLista(const QString &codTitulo) override;
    void Form_Resize() override;
    void chkMarcar_Click();
    void cmbOcorrencia_Click();

    // The printed report; true when it was printed. It tells the user of its
    // success or failure itself.
    bool BprImprimeRelatorio();

protected:
    bool filtroEmBranco() const override { return false; }
};

// The main window's commands of the pop-up (and of the button "Relatório").
void mnupopup_consultagerados_Click();
void mnuPopupImprimeGerados_IMprime_Click();

} // namespace fx::remittance
