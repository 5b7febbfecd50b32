#pragma once

// FrmTitulos_alteracao_normal, "Alteração de Títulos": the screen on which
// the user changes a title entered but not yet sent to the bank. A member
// of the title screens (TelaTitulo): the modality and printing-party
// options, the four lists (the beneficiary shown, not changed), the title's
// data (the nosso número and its digits shown only), the payer and the
// drawer, the 18 instructions and the three messages.
//
// An MDI child of the main window, loaded fresh for every title by the
// main window's procedure BprExplodeTitulo_Alteracao_NORMAL (telas.h),
// which takes the one title ticked in the title list and fills the screen
// through carregar(). The key, the stamp and the seu número as loaded stay
// in hidden boxes; the save writes over the title loaded (its key,
// beneficiary, nosso número and stamp as read) and no other.
//
// "Salvar" writes the title back through the save of titles/edit/alteracao.h
// and closes the screen (a title the bank answered though no remittance
// holds it as sent is saved only once the user answers "Sim" to the
// question naming the answer, titles/base/respostatitulo.h); "Salvar e Imprimir" saves and opens the boleto's
// print dialog, and closes once it is closed.

#include "titles/base/telatitulo.h"
#include "titles/edit/alteracao.h"

class QPushButton;

namespace fx::titles {

struct TituloLido;

class FrmTitulos_alteracao_normal : public TelaTitulo {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmTitulos_alteracao_normal");
    static inline const QString Legenda = QStringLiteral("Alteração de Títulos");
    // The pickers this screen opens, by their registered names.
    static inline const QString NomeSeletorInstrucoes = QStringLiteral("FrmInstrucao_ALT");
    static inline const QString NomeSeletorMensagens = QStringLiteral("FrmMensagem_Selecao_ALTERACAO");
    static inline const QString MensagemTipoInscricao = QStringLiteral(
        "Informe o tipo de inscrição do pagador (CNPJ, CPF ou Outros)");

    // The load handler: builds the window and sets it up (the options, the
    // bloquetos for cobrança printed by the bank, the beneficiaries).
    explicit FrmTitulos_alteracao_normal(QWidget *pai = nullptr);
    ~FrmTitulos_alteracao_normal() override;

    // --- the controls of this screen besides the family's ----------------------------------
    QRadioButton *OptCobUn = nullptr;        // hidden
    QRadioButton *OptCobParcelada = nullptr; // hidden: set for a parcel of a series
    QPushButton *CmdIncluiSacado = nullptr;  // hidden
    QPushButton *CmdSalvarImprimir = nullptr;
    QPushButton *cmdSalvar = nullptr;
    QPushButton *CmdCancel = nullptr;
    // What the loader keeps for the save and the checks.
    QLineEdit *Txt_Cod_Titulo = nullptr;
    QLineEdit *ult_atualizacao = nullptr;
    QLineEdit *txt_seu_numero_original = nullptr;

    // The last save reached its commit.
    bool mbolTituloSalvo = false;
    // "Salvar e Imprimir" is running the save: a success leaves the screen open.
    bool mbolManterTelaAberta = false;

    // --- loading ------------------------------------------------------------------------------
    // The title of that code read and shown; false when it is gone (nothing
    // was written to the screen). Database failures raise fx::Erro.
    bool carregar(qint64 codTitulo);
    // Shows a title read from the database, as the loader does.
    void preencher(const TituloLido &t);

    // --- procedures --------------------------------------------------------------------------------
    // Opens (true) or closes (false) the drawer: closing empties its
    // inscription and name, its address, CEP, city and UF stay.
    void habilitarSacador(bool habilitar) override;
    // The whole-screen check before a save: true when it found a fault (it
    // told the user and placed the focus), or could not finish (told).
    virtual bool BprCritica();
    // What the screen holds, as the save takes it.
    AlteracaoTitulo alteracaoDaTela() const;

    // --- handlers -------------------------------------------------------------------------------------
    void OptCobranca_Click();
    void optDesconto_Click();
    void optImprimeBanco_Click();
    void OptImprimeCliente_Click();
    void CmbBloqueto_Click();
    void cmbCarteira_Click();
    void cmbDocumento_Click();
    void CmbVCTO_Click();
    void OptCNPJSAC_Click();
    void OptCPFSAC_Click();
    void OptOutros_Click();
    void optCnpjSacador_Click();
    void optCPFSacador_Click();
    void mskInscricao_sac_LostFocus();
    // The drawer's inscription left: another drawer than the one whose data
    // the screen holds is looked up in the payer register, and a registered
    // one's data replaces the old drawer's, its city and UF included.
    void mskInscricao_sacador_LostFocus();
    // The payer look-up (also the hidden button's Click): quiet while the
    // loader fills the screen.
    void CmdPesquisa_Click();
    void CmdIncluiSacado_Click();
    void cmdSalvar_Click();
    void CmdSalvarImprimir_Click();
    void CmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    QList<ParteInstrucao> partesQuadro(int nn) const override;
    messages::SeletorInstrucoes *criarSeletorInstrucoes() override;
    messages::SeletorMensagens *criarSeletorMensagens() override;
    bool esvaziaSacadorAoFechar() const override { return false; }
    // Ticking the protest is never refused on this screen.
    bool recusaProtesto() override { return false; }

private:
    void montarTela();
    void ligarHandlers();
    // The key filters, the selection on entry and the leave checks of the
    // fields (frmtitulos_alteracao_normal_eventos.cpp).
    void ligarCampos();
    void ligarTeclasCampos();
    void ligarCamposListas();
    void ligarCamposDados();
    void ligarCamposInstrucoes();
    void ligarCamposPessoas();
    // A field's leave check, quiet while a title is being loaded; a failure
    // inside it is told naming the field (`nome`) and refuses the leave.
    void ligarChecagem(QWidget *campo, const QString &nome, std::function<void(bool &)> check);
    void txtValor_instr01_Change();
    void txtValor_instr01_Validate(bool &Cancel);
    void mskInscricao_sac_Validate(bool &Cancel);
    void MskCEPSacado_Validate(bool &Cancel);
    // The drawer's CEP left changed: the city and UF of the CEP before it
    // go, the new one's come from the CEP table (a place not served opens
    // them for typing), as on the entry screen.
    void MskCEPSacador_Validate(bool &Cancel);
    // The drawer's type letter and inscription, which its look-up is for.
    QString chaveSacador() const;
    void ordenarTabulacao();
    void Form_Load();
    void trocarMascaraPagador(const QString &mascara, int tamanho);
    // "Salvar"'s work; true when the title was committed.
    bool salvar();

    // The drawer whose data the screen holds (loaded, or looked up when its
    // inscription was last left) and the CEP its city and UF belong to.
    QString m_sacadorTomado;
    QString m_cepSacadorTomado;
    // The title as loaded, which the save may write over.
    TituloCarregado m_carregado;
};

} // namespace fx::titles
