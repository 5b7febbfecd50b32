#pragma once

// FrmImpressao_Arquivo_Externo, "Impressão de Bloqueto de Arquivo Externo":
// the boletos of the titles of a remittance file written earlier, read from
// the file and not from the database. The user picks the file; its titles
// are listed ticked; the ticked ones are printed as one print job in the
// layout the options choose. Nothing is written to the database.

#include "printing/listaimpressao.h"
#include "printing/remessa.h"

class QLabel;
class QLineEdit;

namespace fx {
class MaskField;
}

namespace fx::impressao {

class FrmImpressao_Arquivo_Externo : public ListaImpressao {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmImpressao_Arquivo_Externo");
    static inline const QString Titulo = QStringLiteral("Impressão de Bloqueto de Arquivo Externo");
    static inline const QString MensagemSemArquivo = QStringLiteral(
        "Clique no botão 'Informar Arquivo' para escolher o arquivo.");

    enum Coluna { NossoNumero, NomePagador, Vencimento, Valor, OrdenaData, OrdenaValor };

    explicit FrmImpressao_Arquivo_Externo(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QPushButton *CmdEscolhe;
    QLineEdit *txtremessa;
    QLineEdit *TxtBanco;
    QLineEdit *txtCedente;
    QLineEdit *txtDataArquivo;
    MaskField *MskDtVencIni;
    MaskField *MskDtVencFim;
    QLineEdit *TxtNN_ini;
    QLineEdit *TxtNN_Fim;
    QLineEdit *txtNomePagador;
    ListView *lvwTitulos; // the list of the pattern, by this screen's name
    QLabel *LblTotal;     // the count of the pattern, by this screen's name

    // The records of the file last read (RegistrosRemessa) and its header.
    const QStringList &registros() const { return m_registros; }
    const QString &cabecalho() const { return m_cabecalho; }
    // The file the search reads (the dialog's file name).
    const QString &arquivo() const { return m_arquivo; }

    void CmdEscolhe_Click();
    void CmdPesquisa_Click() override;
    // No activation handler: nothing is read until a file is chosen.
    void Form_Activate() override { }
    void Form_Resize() override;
    void CmdImp_Click() override;
    // Reads the file with the filters and shows what it read.
    void BprMontaEstruturas(const QString &caminho);

private:
    void lerArquivo(const QString &caminho);

    QStringList m_registros;
    QString m_cabecalho;
    QString m_arquivo;
};

} // namespace fx::impressao
