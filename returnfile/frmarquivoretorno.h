#pragma once

// FrmArquivoRetorno, "Apropriação de Arquivo Retorno": the user chooses a
// return file of the bank, sees its title records with the bank's
// occurrences, and applies them to the titles. The rules are in
// returnfile/retorno.h; this is the window over them.

#include "returnfile/retorno.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fx {
class ListView;
}

namespace fx::retorno {

class FrmArquivoRetorno : public QWidget {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmArquivoRetorno");
    static inline const QString Titulo = QStringLiteral("Apropriação de Arquivo Retorno");

    // Columns of lvwTitulos (0 is the row's text, the nosso número).
    enum Coluna {
        Historico = 1,
        Vencimento,
        Valor,
        DataCredito,
        OrdenaData1,
        OrdenaData2,
        OrdenaValor1,
        Ocorrencia,
        Rejeitada,
        Cedente,
        SemRegistro,
        DataOcorrencia,      // the day the bank gives the occurrence
        OrdenaDataOcorrencia // hidden: yyyymmdd of DataOcorrencia
    };

    explicit FrmArquivoRetorno(QWidget *pai = nullptr);
    ~FrmArquivoRetorno() override;

    QGroupBox *fraFiltros;
    QPushButton *CmdEscolhe;
    QLineEdit *txtremessa;
    QLabel *LblNomCed;
    QLineEdit *TxtNomeCedente;
    ListView *lvwTitulos;
    QLabel *LblTotal;
    QPushButton *CmdApropria;
    QPushButton *CmdImp;
    QPushButton *cmdImpDetalhes;
    QPushButton *CmdCancel;

    void CmdEscolhe_Click();
    // Reads the file and lists it (what CmdEscolhe_Click does once a path is chosen).
    void BprMontaEstruturas(const QString &caminho);
    void CmdApropria_Click();
    void lvwTitulos_ColumnClick(int coluna);
    // The two reports: each asks first, then prints in one job.
    void CmdImp_Click();
    void cmdImpDetalhes_Click();
    // The list report: three lines for every row, in the list's order.
    bool BprImprimeRelatorio();
    // The detailed report: thirty labelled fields of every kept line but the trailer.
    bool BprImprimeRelatorio_DETALHADO();

    static inline const QString TituloRelatorio = QStringLiteral("QMXRM91S - RELACIONA ARQUIVO RETORNO");
    static inline const QString TituloDetalhado = QStringLiteral("QMXRM91D - RELACIONA ARQUIVO RETORNO DETALHADO");

    // The lines kept of the file read last, for the detailed report.
    const RegistrosGuardados &RegistrosRetorno() const { return m_leitura.registros; }

private:
    void lvwTitulos_ItemCheck(int linha);
    // Empties the list, with its footer and its report.
    void limparLista();
    LeituraRetorno m_leitura;
};

} // namespace fx::retorno
