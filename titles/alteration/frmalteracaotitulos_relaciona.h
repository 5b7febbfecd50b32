#pragma once

// FrmAlteracaoTitulos_relaciona, "Relaciona Alteração de Títulos": the
// alteration ("Alterado") and write-off ("Baixado") requests of one
// beneficiary, the latest day first, with their title's data in hidden
// columns. The main window's pop-up Mnupopup_AlteracaoTitulos works on the
// ticked rows; the hidden last column holds the request's key.

#include "shell/lista.h"

class QComboBox;

namespace fx::titles::alteracao {

// Set by the report command when every listed request is to be printed;
// otherwise the report prints the ticked rows.
inline bool gbImprimeTodasAlteracoes = false;

class FrmAlteracaoTitulos_relaciona : public fx::ListaPadrao {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmAlteracaoTitulos_relaciona");
    static inline const QString Titulo = QStringLiteral("QMXRM81 - RELACIONA ALTERAÇÃO DE TÍTULOS REGISTRADOS");
    static inline const QString FimPagina = QStringLiteral("QMXRMK1 - FIM");

    // Columns of lvwRelaciona (0 is the row's text, the situation).
    enum Coluna {
        Situacao,
        DataSituacao,
        NossoNumero,
        DataRemessa,
        NumRemessa,
        SeuNumero,
        NomePagador,
        Vencimento,
        Valor,
        Carteira,
        OrdenaData1,
        OrdenaData2,
        OrdenaValor,
        CodAlteracao
    };

    explicit FrmAlteracaoTitulos_relaciona(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QComboBox *CmbCedente;
    QComboBox *CmbSituacao;

    void CmdPesquisa_Click() override;
    void Form_Activate() override;

    // The printed list of the rows, in the list's order: every row while
    // gbImprimeTodasAlteracoes is set, else the ticked ones. True when printed.
    bool BprImprimeRelatorio();
    // One line of the report from the ten printed values (the headings or a row's).
    static QString linhaRelatorio(const QStringList &valores);

    // The rows ticked, in list order.
    QList<int> linhasMarcadas() const;
    qint64 codAlteracaoDaLinha(int linha) const;

private:
    bool mbolPrimeiroActivate = false;
};

} // namespace fx::titles::alteracao
