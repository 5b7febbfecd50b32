#pragma once

// FrmRemessa_REL, "Geração de Arquivo Remessa": the candidates of the next
// remittance of one beneficiary (titles never sent, alteration and
// write-off requests no remittance has carried), narrowed by modality,
// situation, due date, nosso número and payer; "Gerar Remessa" writes the
// ticked rows into a remittance file the user names in a save dialog.

#include "remittance/telas_geracao.h"
#include "shell/lista.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace fx {
class MaskField;
}

namespace fx::remittance {

struct FiltroCandidatos;

class FrmRemessa_REL : public fx::ListaPadrao {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmRemessa_REL");
    static inline const QString MensagemNenhumaMarcada = QStringLiteral(
        "Marque ao menos um Título na lista para gerar a remessa.");
    static inline const QString TituloDialogo = QStringLiteral("Informe o caminho onde o arquivo será Gerado");

    // Columns of lvwRelaciona (0 is the row's text); the row's tag is its key.
    enum Coluna { Situacao, NossoNumero, SeuNumero, NomePagador, Vencimento, Valor, Carteira, OrdenaData, OrdenaValor, Tipo };

    explicit FrmRemessa_REL(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QGroupBox *Frame4;
    QRadioButton *OptCobranca;
    QRadioButton *optDesconto;
    QComboBox *CmbCedente;
    QComboBox *CmbSituacao;
    MaskField *dtVencIni;
    MaskField *dtVencFim;
    MaskField *txtNNumIni;
    MaskField *txtNNumFim;
    QLineEdit *txtPagador;
    QPushButton *chkMarcar;
    QPushButton *CmdImp;
    QPlainTextEdit *txtMsg; // never shown

    void CmdPesquisa_Click() override;
    void CmdImp_Click();
    void chkMarcar_Click();
    void Form_Resize() override;

    // The ticked rows of a known kind, in the order the list shows them.
    QList<CandidatoRemessa> candidatosMarcados() const;

protected:
    bool filtroEmBranco() const override { return false; }

private:
    // The list's filter, as the fields give it.
    FiltroCandidatos filtroCandidatos() const;
    void pesquisarTitulos(bool soTitulos);
    void pesquisarPedidos(const QString &situacao);

    bool m_chvpulaload = false;
    Dinheiro m_total;
};

} // namespace fx::remittance
