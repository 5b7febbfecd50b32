#pragma once

// FrmRemessa_REL, "Geração de Arquivo Remessa": the candidates of the next
// remittance of one beneficiary (titles never sent, alteration and
// write-off requests no remittance has carried), narrowed by modality,
// situation, due date, nosso número and payer; "Gerar Remessa" writes the
// ticked rows into a remittance file the user names in a save dialog.
//
// A title the bank registered or answered, or a request it may have
// answered, while the database held it as not sent (a remittance undone
// after it was transmitted), or one a remittance a restore took back carried,
// may be the bank's already: its row says why in "Atenção", shown right
// after "Situação do Título". "Gerar Remessa" names the ticked rows so marked,
// with why, before the save dialog, and asks whether to send them: on "Não"
// they are left out, the remittance of the others is made, and the box that
// tells it names what was left out (nothing is made when nothing is left).
// "Banco já tem" records, after the user checked with the bank, that the
// bank has the ticked rows so marked: each is held as sent by the
// remittance that carried it, or, a title the bank collected without
// registration and no remittance carried, as the bank's answer shows it
// (telas_dados.h registrarQueOBancoTem), and leaves the list. A row whose
// answer is the bank's refusal (a title's entry, an alteration, a
// write-off) is told refused, in the question and in what was recorded: it
// is held as sent, and the bank did not do it. It records the rows it can
// and names each one it cannot, with why. After "Sim" to the
// run's question, rows a restore took back are named in the run's result
// with the earlier file, and only one of the two files is to be sent.

#include "core/procedimentos/ocorrencias.h"
#include "remittance/candidato.h"
#include "remittance/telas_geracao.h"
#include "shell/lista.h"

#include <QHash>

#include <optional>
#include <utility>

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
        Atencao,
        Carimbo, // hidden: the row's stamp as listed
        // hidden: the bank's last answer to the row, whether or not "Atenção"
        // tells it: a title's occurrence code, a request's answer while held
        // as not sent ("cc dd/mm/yyyy")
        Resposta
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
    QPushButton *CmdBancoTem;
    QPlainTextEdit *txtMsg; // never shown

    void CmdPesquisa_Click() override;
    void CmdImp_Click();
    void CmdBancoTem_Click();
    void chkMarcar_Click();
    void Form_Resize() override;

    // The ticked rows of a known kind, in the order the list shows them,
    // each with its "Atenção" text (CandidatoRemessa::atencao); none agreed
    // to yet.
    QList<CandidatoRemessa> candidatosMarcados() const;
    // Row i as a candidate, with the mark the list showed; none when its
    // kind is unknown.
    std::optional<CandidatoRemessa> candidatoDaLinha(int i) const;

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
    // The mark of each row "Atenção" marks, as the search read it, by the
    // row's kind and key: a run the user agreed to, and "Banco já tem", go
    // by it.
    QHash<std::pair<int, qint64>, MarcaAtencao> m_marcas;
};

} // namespace fx::remittance
