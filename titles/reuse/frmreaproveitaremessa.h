#pragma once

// frmReaproveitaRemessa, "Inclusão de Títulos Utilizando Remessa Gerada":
// the screen that makes a batch of new titles from a remittance file the
// program wrote earlier. The user picks the file ("&Informar Arquivo"); the
// screen reads it (the reading, without a window, answers the records or
// the refusal to show), shows the beneficiary and the number of titles and
// sets the modality and printing-party options from the file. The user then
// chooses once what every new title shares: modality, printing party,
// bloqueto, carteira, documento, emission and due dates, a value (empty: each
// title keeps its record's), the drawer, up to two replaced positions of the
// seu número, the instructions and the three messages. "Gravar Títulos" runs
// the field check of the focused field and the whole-screen check
// (BprCritica_TELA), asks for confirmation and hands the records and the
// choices to the creation, which writes every title of the file in one
// transaction or none; the screen shows what it answers after it returned.
//
// A member of the title screens (TelaTitulo): the option groups, the lists,
// the instruction frames and the message places are the family's, under the
// family's names. The file's titles can be previewed before anything is
// created (frmVisualizaInclusaoArquivo).
//
// One instance, an MDI child of the main window, loaded through the screen
// registry (its constructor is the load handler).

#include "titles/base/telatitulo.h"

#include <QStringList>

class QLabel;

namespace fx::titles::reaproveita {

class FrmReaproveitaRemessa : public TelaTitulo {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("frmReaproveitaRemessa");
    static inline const QString Legenda = QStringLiteral("Inclusão de Títulos Utilizando Remessa Gerada");
    static inline const QString MensagemSeuNumero = QStringLiteral("O Seu Número pode ser alterado até 2 posições.");
    static inline const QString PerguntaConfirma = QStringLiteral("Confirma a importação do arquivo remessa informado ?");
    static inline const QString TituloDialogoArquivo = QStringLiteral("Informe o caminho do Arquivo Remessa para Importação");
    static constexpr int Posicoes = 10;

    explicit FrmReaproveitaRemessa(QWidget *pai = nullptr);
    ~FrmReaproveitaRemessa() override;

    // --- the controls of this screen besides the family's ------------------------------
    QGroupBox *fraCedente = nullptr;
    QLabel *lblCedenteArquivo = nullptr;
    QLineEdit *txtCedente = nullptr;
    QGroupBox *fraRemessa = nullptr;
    QLineEdit *txtremessa = nullptr;
    // "&Informar Arquivo".
    QPushButton *CmdPesquisa = nullptr;
    QGroupBox *fraSeuNumero = nullptr;
    QLabel *lblnn[Posicoes + 1] = {};
    QCheckBox *chkNN[Posicoes + 1] = {};
    QLineEdit *TxtNN[Posicoes + 1] = {};
    QGroupBox *fraListas = nullptr;
    QGroupBox *fraValores = nullptr;
    QLabel *lblValor = nullptr;
    QLineEdit *txtValor = nullptr;
    QLabel *Label8 = nullptr; // "Nome:" of the drawer (the drawer frame's name label)
    QLabel *LblTotal = nullptr;
    QPushButton *CmdVisualizar = nullptr;
    QPushButton *CmdConfirma = nullptr;
    QPushButton *CmdCancel = nullptr;

    // --- what the reading of the file left ----------------------------------------------
    // The records after the header, in file order (trailer included), each
    // of 400 characters.
    QStringList RegistrosRemessa;
    // The carteira letter of the last record whose column 1 is "1".
    QString mstrCarteiraArquivo;
    // The modality found in the file ("C" or "D"; empty before a reading).
    QString mstrTipoCobrancaArquivo;
    // The number of title records.
    qint64 mlngTitulos = 0;

    // --- procedures ---------------------------------------------------------------------------
    // Reads the file: true when it was refused (its message shown), false
    // when it was read.
    bool BprMontaEstruturas(const QString &caminho);
    // The whole-screen check: true when it found a fault (it has told the
    // user and placed the focus), also after a failure of the check itself,
    // which it reports.
    bool BprCritica_TELA();
    // The number of ticked seu número positions.
    int ContaMarca() const;
    // The ten position labels back to the colour given, normal weight.
    void BprEscondeLBLs(const QColor &cor);

    // --- handlers -------------------------------------------------------------------------------
    void CmdPesquisa_Click();
    void CmdPesquisa_LostFocus();
    void CmdVisualizar_Click();
    void CmdConfirma_Click();
    void CmdCancel_Click();
    void OptCobranca_Click();
    void optDesconto_Click();
    void optImprimeBanco_Click();
    void OptImprimeCliente_Click();
    void optCnpjSacador_Click();
    void optCPFSacador_Click();
    void CmbBloqueto_Click();
    void cmbCarteira_Click();
    void cmbDocumento_Click();
    void CmbVCTO_Click();
    void chkNN_Click(int n);

protected:
    void showEvent(QShowEvent *evento) override;
    bool event(QEvent *evento) override;
    messages::SeletorInstrucoes *criarSeletorInstrucoes() override;
    messages::SeletorMensagens *criarSeletorMensagens() override;
    // An instruction box opens its frame's fields while ticked and closes
    // them unticked: only a ticked instruction is saved, so a value could
    // not be typed where it would be lost.
    void chkInstrucao_Click(int nn) override;

private:
    void montarTela();
    void ligarHandlers();
    void ligarCampos();
    void ligarTeclasCampos();
    void ligarCamposListas();
    void ligarCamposPosicoes();
    void ligarCamposDatas();
    void ligarCampoValor();
    void ligarCamposSacador();
    void ligarCamposInstrucoes();
    void ordenarTabulacao();
    void Form_Load();
    QGroupBox *montarCedente();
    QGroupBox *montarRemessa();
    QGroupBox *montarPosicoes();
    QGroupBox *montarListasReaproveita();
    QGroupBox *montarValores();
    QGroupBox *montarSacadorReaproveita();
    // The modality and printing party the lists follow.
    void montarBloquetosDasOpcoes();
    // The reference due date of the instruction checks ("" when none).
    QString vencimentoReferencia() const;
    void habilitarComandos(bool confirma, bool visualiza);
    // Creates the titles; reports what the creation answers.
    void gravarTitulos();

    QString m_tipoCobranca;  // the modality chosen on screen ("C"/"D")
    QString m_respImpressao; // the printing party chosen on screen ("B"/"C")
    bool m_carregando = true;
};

} // namespace fx::titles::reaproveita
