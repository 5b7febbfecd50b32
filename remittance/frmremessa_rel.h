#pragma once

// FrmRemessa_REL, "Geração de Arquivo Remessa": the candidates of the next
// remittance of one beneficiary (titles never sent, alteration and
// write-off requests no remittance has carried), narrowed by modality,
// situation, due date, nosso número and payer; "Gerar Remessa" writes the
// ticked rows into a remittance file the user names in a save dialog.
//
// A title the bank registered, or a request it may have answered, while the
// database held it as not sent (a remittance undone after it was
// transmitted) may be the bank's already: its row says so in "Atenção",
// shown right after "Situação do Título", and "Gerar Remessa" asks before it
// sends any such row ticked; on "Não" nothing is generated.

#include "core/procedimentos/ocorrencias.h"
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
    // The width "Atenção" is drawn with, in twips; wider when a text needs it.
    static constexpr int LarguraAtencao = 900;

    // Columns of lvwRelaciona (0 is the row's text); the row's tag is its key.
    enum Coluna {
        Situacao,
        NossoNumero,
        SeuNumero,
        NomePagador,
        Vencimento,
        Valor,
        Carteira,
        OrdenaData,
        OrdenaValor,
        Tipo,
        Atencao
    };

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

    // The ticked rows of a known kind, in the order the list shows them; a
    // row "Atenção" marks carries respostaSemEnvioAceita, for the run once
    // the user agreed to send it.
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
    // The occurrence table, read once per search for "Atenção", and the
    // rows the search marked there.
    QList<ItemOcorrencia> m_ocorrencias;
    QList<int> m_linhasAtencao;
};

} // namespace fx::remittance
