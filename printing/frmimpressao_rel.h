#pragma once

// FrmImpressao_rel, "Relaciona Títulos para Impressão": the titles of one
// beneficiary narrowed by due date, nosso número, printed or not, the start
// of the payer's name and the kind of bloqueto; the ticked ones are printed
// in the list's order as one print job, in the layout the options choose,
// and marked printed once the job ended well.

#include "printing/listaimpressao.h"

class QComboBox;
class QLineEdit;

namespace fx {
class MaskField;
}

namespace fx::impressao {

class FrmImpressao_rel : public ListaImpressao {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmImpressao_rel");
    static inline const QString PerguntaConfirma = QStringLiteral("Confirma impressão do(s) Título(s) selecionados ?");
    static inline const QString MensagemSucesso = QStringLiteral("Título(s) impresso(s) com sucesso");
    static inline const QString MensagemNenhumMarcado = QStringLiteral(
        "Marque ao menos um Título na lista para efetuar a impressão.");

    // Columns of lvwRelaciona (0 is the row's text).
    enum Coluna { Situacao, NossoNumero, SeuNumero, NomePagador, Vencimento, Valor, Carteira, DataOrdena, ValorOrdena };

    explicit FrmImpressao_rel(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QComboBox *CmbCedente;
    MaskField *MskDtVencIni;
    MaskField *MskDtVencFim;
    MaskField *txtNNumIni;
    MaskField *txtNNumFim;
    QComboBox *CmbSituacao;
    QLineEdit *txtNomePagador;

    void CmdPesquisa_Click() override;
    void Form_Activate() override;
    void Form_Resize() override;

    void OptCCB_Click();
    void OptCSB_Click();
    void CmdImp_Click() override;
};

} // namespace fx::impressao
