#pragma once

// FrmTitulos_inclusao, "Inclusão de Títulos - COBRANÇA": the screen on which
// the user enters a new title, or a series of parcels, and saves it,
// optionally printing its boleto at once. The fullest member of the title
// screens (TelaTitulo): the modality, printing-party and numbering options,
// the four lists in their cascade, the title's data, the payer and the
// drawer, the 18 instructions, the three messages, single title or parcels,
// and the defaults of the title model file.
//
// One instance, an MDI child of the main window, loaded through the screen
// registry (its constructor is the load handler). It stays open after each
// save, emptied for the next title, until "Voltar".
//
// Saving goes through the save of the title records (dadostitulo.h): the
// screen gathers what it shows into a DadosTitulo, the save numbers and
// writes everything in one transaction and answers; the screen tells the
// user after the commit and, on a failure, keeps everything typed.
//
// Seams for the screens still to come, reached through the registry
// (titles/entry/telas.h): the title list is refreshed after a save (opened
// when closed) and the saved title selected; "Salvar e Imprimir" opens the
// one-title print dialog.
//
// Every field is checked as the user leaves it (its key filter, its leave
// check; frmtitulos_inclusao_campos.cpp), and the whole screen once more by
// BprCritica before anything is saved (titles/entry/critica.h).

#include "core/procedimentos/titulos.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/telas.h"
#include "titles/base/telatitulo.h"

class QLabel;

namespace fx::titles {

struct DadosPadrao;
struct FotoTela;
struct ResultadoCampo;

class FrmTitulos_inclusao : public TelaTitulo {
    Q_OBJECT
public:
    static inline const QString Nome = NomeInclusaoTitulos;
    static inline const QString Legenda = QStringLiteral("Inclusão de Títulos - COBRANÇA");
    // Captions of the model button by whether modelo.fxt exists.
    static inline const QString LegendaAtualizarModelo = QStringLiteral("Atualizar Dados do Modelo");
    static inline const QString LegendaCriarModelo = QStringLiteral("Criar Dados do Modelo");
    // The caption the model button takes once the defaults editor wrote the model.
    static inline const QString LegendaModeloGravado = QStringLiteral("Atualiza Dados do Modelo");
    static inline const QString PerguntaModelo = QStringLiteral("Deseja utilizar os dados do modelo para efetuar a inclusão ?");
    static inline const QString MensagemSemBloquetos = QStringLiteral(
        "Não existem bloquetos para a Modalidade de Cobrança e Responsável pela impressão informados ");
    // Told ("Aviso") as soon as the chosen bloqueto leaves the Carteira list
    // empty: the list is disabled, the focus moves on freely, and no title
    // can be saved until another bloqueto or modality offers a carteira.
    static QString mensagemSemCarteiras(const QString &bloqueto, const QString &modalidade);
    static inline const QString MensagemSeuNumeroParcelado = QStringLiteral(
        "PARCELADO: SEU NUMERO deve ter no maximo 6 caracteres");
    static inline const QString MensagemTituloCadastrado = QStringLiteral("Título cadastrado com sucesso.");
    static inline const QString MensagemTitulosCadastrados = QStringLiteral("Títulos cadastrados com sucesso.");

    // The load handler: builds the window and sets it up (options, lists,
    // the beneficiaries, the model defaults when the user wants them).
    explicit FrmTitulos_inclusao(QWidget *pai = nullptr);
    ~FrmTitulos_inclusao() override;

    // --- the controls of this screen besides the family's ---------------------------------
    QGroupBox *Frame2 = nullptr; // "Título": single or parcels
    QRadioButton *OptCobUnica = nullptr;
    QRadioButton *OptCobParcelada = nullptr;
    QGroupBox *Fraparcelas = nullptr;
    QLabel *LblQtdParc = nullptr;
    QLineEdit *TxtQtdParc = nullptr;
    QGroupBox *FraVectoparcelas = nullptr;
    QRadioButton *optPrazo = nullptr;
    QLineEdit *TxtPrazo = nullptr;
    QRadioButton *optDia = nullptr;
    QComboBox *cmbDia = nullptr;
    // The day differences of the dated instructions, from the first parcel
    // of the last series saved.
    QLineEdit *txt_dif_instr_02 = nullptr;
    QLineEdit *txt_dif_instr_03 = nullptr;
    QLineEdit *txt_dif_instr_09 = nullptr;
    QLineEdit *txt_dif_instr_14 = nullptr;
    QPushButton *cmdDadosPadrao = nullptr;
    QPushButton *CmdSalvarImprimir = nullptr;
    QPushButton *cmdSalvar = nullptr;
    QPushButton *CmdCancel = nullptr;

    // True while the model defaults are in use: each save loads them again.
    bool CHV_USAR_DADOS_PADRAO = false;
    // The code of the title the last save stored (a series: its last parcel).
    QString mstrCodTitulo;
    // What names the first title the last save stored, as it stored it (its
    // code, beneficiary, nosso número and stamp): the title "Salvar e
    // Imprimir" prints, and no other made under its code since.
    TituloCarregado mtituloSalvo;
    // "Salvar e Imprimir": a title was stored by the save just run.
    bool mbolTituloSalvo = false;

    // --- procedures -------------------------------------------------------------------------
    void BprLimpaTela();
    void BprLimpaParcelas();
    void HabilitaParcelas(bool habilitar);
    void BprCalculaNossoNumero();
    // Fills the screen from the title model file; reports its own failure.
    void BprBuscaDadosPadrao();
    void BprLimpaInstrucoes() override;

    // The whole-screen check before a save: true when it found a fault (it
    // has told the user and placed the focus), also after a failure of the
    // check itself, which it reports.
    bool BprCritica();

    // What the screen holds, as the save takes it. `comParcelas`: a series
    // when "Parcelado" is chosen ("Salvar e Imprimir" always saves one title).
    DadosTitulo dadosDaTela(bool comParcelas) const;

    // --- handlers ------------------------------------------------------------------------------
    void Form_Activate();
    void OptCobranca_Click();
    void optDesconto_Click();
    void optImprimeBanco_Click();
    void OptImprimeCliente_Click();
    void OptAutomatico_Click();
    void OptManual_Click();
    void OptCobUnica_Click();
    void OptCobParcelada_Click();
    void optPrazo_Click();
    void optDia_Click();
    void OptOutros_Click();
    void OptCNPJSAC_Click();
    void OptCPFSAC_Click();
    void optCnpjSacador_Click();
    void optCPFSacador_Click();
    void CmbCedente_Click();
    void CmbBloqueto_Click();
    void cmbCarteira_Click();
    void cmbDocumento_Click();
    void CmbVCTO_Click();
    void cmbDia_Click();
    void cmbAceite_Click();
    void MskCEPSacado_Validate(bool &Cancel);
    void MskCEPSacador_Validate(bool &Cancel);
    void cmdSalvar_Click();
    void CmdSalvarImprimir_Click();
    void cmdDadosPadrao_Click();
    void CmdCancel_Click();

    // The leave checks of the fields (the lists' Click handlers run theirs
    // too, for what they do to the screen: "Salvar e Imprimir" by the
    // bloqueto, the carteira's lock of instructions 08 to 10 and the
    // decimals of the fine percentages).
    void CmbBloqueto_Validate(bool &Cancel);
    void cmbCarteira_Validate(bool &Cancel);
    void CmbCedente_Validate(bool &Cancel);
    void cmbDia_Validate(bool &Cancel);
    void cmbAceite_Validate(bool &Cancel);
    void mskVencimento_Validate(bool &Cancel);
    void TxtPrazo_Validate(bool &Cancel);
    void TxtQtdParc_Validate(bool &Cancel);
    void txtValorTitulo_Validate(bool &Cancel);
    void txtNosso_numero_Validate(bool &Cancel);
    void txtNosso_numero_LostFocus();
    void txtValor_instr01_Validate(bool &Cancel);
    void mskInscricao_sac_Validate(bool &Cancel);
    void mskInscricao_sacador_Validate(bool &Cancel);

    // The defaults editor wrote the model (the button's caption, the model
    // used from the next title on) or deleted it.
    void modeloAlterado(bool apagado) override;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool event(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void habilitarCamposProprios(bool habilitar) override;

private:
    void montarTela();
    void ligarHandlers();
    void ordenarTabulacao();
    void Form_Load();
    void Form_Unload();
    // The due-date kind list with its items; the remembered item chosen
    // again (which runs its Click).
    void definirTiposVencimento(const QStringList &itens, int escolher);
    void aplicarDadosPadrao(const DadosPadrao &p);
    // The warning of a model file that is there and cannot be read (the
    // reason modeloExiste gave); nothing for an empty reason.
    void avisarModeloIlegivel(const QString &recusa);
    // Saves; true when a title was stored (the user was told either way).
    bool salvar(bool comParcelas);
    void prepararProximoTitulo();
    void mostrarFalhaGravacao(const ResultadoGravacao &r);

    // The fields: filters, selection on entry, leave checks.
    void ligarCampos();
    void ligarTeclasCampos();
    void ligarCamposListas();
    void ligarCamposDados();
    void ligarCamposPessoas();
    void ligarCamposInstrucoes();
    bool calcularDigitosDigitados();

    bool m_carregando = true;
};

} // namespace fx::titles
