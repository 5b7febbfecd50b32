#pragma once

// FrmRemessa_DESFAZER, "Desfazer Remessa": takes one remittance back. The
// user names the beneficiary, the remittance date and its number within the
// day; the list shows what the remittance carried (titles sent, alteration
// and write-off requests) and "Desfazer" puts them back among the
// candidates of the next remittance, in one transaction. What the bank has
// answered is never taken back: a title it answered after the remittance was
// made and a request it answered or may have answered are listed with why
// they stay, and left as they are; of a request it may have answered, the
// user is told to give it again if the remittance's file never reached the
// bank (desfazer_dados.h). The closing message tells what was undone and
// what was left, and why. The remittance file is left where it is and the
// day's numbering goes on.

#include "remittance/desfazer_dados.h"
#include "remittance/telas_dados.h"
#include "shell/lista.h"

class QComboBox;
class QLineEdit;

namespace fx {
class MaskField;
}

namespace fx::remittance {

class FrmRemessa_DESFAZER : public fx::ListaPadrao {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmRemessa_DESFAZER");
    static inline const QString Pergunta = QStringLiteral("Deseja desfazer a remessa listada ?");
    // The closing message when everything listed was undone.
    static inline const QString Sucesso = QStringLiteral("Remessa desfeita com sucesso.");
    // The width "Ocorrência" is drawn with, in twips; wider when a text needs it.
    static constexpr int LarguraOcorrencia = 2440;

    // Columns of lvwRelaciona (0 is the row's text).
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
        Ocorrencia
    };

    explicit FrmRemessa_DESFAZER(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QComboBox *CmbCedente;
    MaskField *MskDataRemessa;
    QLineEdit *TxtNumRemessa;
    QPushButton *CmdDesfazer;

    // The search, with its messages for a missing beneficiary, date or number.
    void CmdPesquisa_Click() override;
    // The same list again for the filters as they stand, without messages;
    // nothing when a filter is empty. Other screens call it after changing
    // titles or requests.
    void BprRefreshDesfazRemessa();
    void CmdDesfazer_Click();

    // Its activation does nothing: the list changes only by the filters.
    void Form_Activate() override { }
    void Form_Resize() override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    // The three filters filled (with their messages and focus when
    // `avisar`); the remittance they name.
    bool filtrosPreenchidos(bool avisar, ChaveRemessa &chave);
    // Whether the list holds an item the undo would take back.
    bool algoParaDesfazer() const;
    void preencher(const ChaveRemessa &chave);
    void limparLista();
    void MskDataRemessa_Validate(bool &Cancel);
    void TxtNumRemessa_Validate();

    bool m_chvPula = false;
    ChaveRemessa m_listada;     // the remittance the list shows
    QList<ItemRemessa> m_itens; // its items, as listed
};

} // namespace fx::remittance
