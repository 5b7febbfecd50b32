#pragma once

// FrmTitulos_CONSULTA_EXCLUI, "Consulta de Títulos": the read-only member of
// the title screens (TelaTitulo). It shows one stored title (beneficiary,
// bloqueto, carteira, document, dates, value, payer, drawer, messages and
// instructions) with every data control disabled, and carries one action
// button whose caption the opener sets:
//  - "Imprimir": the title's boleto printed again through the one-title
//    print dialog ("CCB" for bloqueto 5, "CSB" for any other), only while
//    it prints what it printed when the screen loaded the title (a return
//    that changed only its occurrence and stamp meanwhile does not count); a
//    print refused for a change loads the title on the screen again;
//  - "Excluir": the title, never sent, deleted with its instructions and
//    messages once the user confirms, refused when another workstation
//    changed it (or sent it) since it was shown, or deleted it and made
//    another title under its code. A title the bank answered though no
//    remittance holds it as sent (titles/base/respostatitulo.h) is asked
//    about by its answer instead, "Não" preselected.
//
// An MDI child of the main window, loaded fresh for every title by its
// registered loader (telas.h) in one of two ways: by the title's key, for a
// title of the title list (carregar), or by nosso número and beneficiary,
// for the registered title behind a sent title's row (carregarRegistrado),
// whose payer is shown as the payer register holds it.
//
// The message buttons open the read-only message viewer registered as
// FrmMensagem_Selecao_CONSULTA. Closing after a deletion refreshes the title
// list while it is open.

#include "core/procedimentos/titulos.h"
#include "titles/base/telatitulo.h"

class QPushButton;

namespace fx::titles {

struct TituloLido;

class FrmTitulos_CONSULTA_EXCLUI : public TelaTitulo {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmTitulos_CONSULTA_EXCLUI");
    static inline const QString Legenda = QStringLiteral("Consulta de Títulos");
    static inline const QString LegendaExclusao = QStringLiteral("Exclusão de Título");
    static inline const QString NomeVisorMensagens = QStringLiteral("FrmMensagem_Selecao_CONSULTA");
    static inline const QString LegendaImprimir = QStringLiteral("Imprimir");
    static inline const QString LegendaExcluir = QStringLiteral("Excluir");

    // The load handler: builds the window and sets it up (the instruction
    // frames placed, the beneficiaries listed, the drawer closed).
    explicit FrmTitulos_CONSULTA_EXCLUI(QWidget *pai = nullptr);
    ~FrmTitulos_CONSULTA_EXCLUI() override;

    // --- the controls of this screen besides the family's ----------------------------------
    QGroupBox *Frame2 = nullptr; // hidden: series, numbering and situation
    QRadioButton *OptCobUn = nullptr;
    QRadioButton *OptCobParcelada = nullptr;
    QLabel *lblSituacao = nullptr;
    QPushButton *CmdIncluiSacado = nullptr; // hidden
    QPushButton *CmdImprimir_Excluir = nullptr;
    QPushButton *CmdCancel = nullptr;
    // What the loader keeps for the action: the key and the stamp as stored.
    QLineEdit *Txt_Cod_Titulo = nullptr;
    QLineEdit *txt_ult_atualizacao = nullptr;

    // Set once a deletion was committed; closing then refreshes the title list.
    bool mbolTituloExcluido = false;

    // --- loading ------------------------------------------------------------------------------
    // The title of that key read and shown, for the title list; false when it
    // is gone (nothing was written to the screen). Database failures, and a
    // bloqueto that is not among those of the title's modality and printing
    // party, raise fx::Erro.
    bool carregar(qint64 codTitulo);
    // The registered title of that nosso número (the first 8 characters of a
    // list row) and beneficiary (a beneficiary list's text), for a sent
    // title's row; false when there is none.
    bool carregarRegistrado(const QString &nossoNumero, const QString &textoCedente);
    // Shows a title read from the database as the two loaders do.
    void preencher(const TituloLido &t, bool registrado);

    // --- procedures --------------------------------------------------------------------------------
    // Opens (true) or closes (false) the drawer frame with its name, address
    // and CEP; nothing is emptied.
    void habilitarSacador(bool habilitar) override;
    // The payer looked up in the payer register by the inscription and its
    // type; an incomplete inscription is told.
    void CmdPesquisa_Click();

    // --- handlers -------------------------------------------------------------------------------------
    void OptCobranca_Click();
    void optDesconto_Click();
    void OptImprimeCliente_Click();
    void optImprimeBanco_Click();
    void CmbBloqueto_Click();
    void cmbCarteira_Click() { }
    void cmbDocumento_Click();
    void OptCNPJSAC_Click();
    void OptCPFSAC_Click();
    void OptOutros_Click();
    void optCnpjSacador_Click();
    void optCPFSacador_Click();
    // A message place ("F", "V", "B") shown read-only in the viewer.
    void abrirVisorMensagem(const QString &letra);
    void CmdImprimir_Excluir_Click();
    void CmdCancel_Click();
    // Leaving the nosso número: padded to 8 digits, its check digits asked
    // of the bank's library. Leaving the seu número: padded to 10 digits (6
    // for a parcel, refused beyond 6). Leaving a value or a percentage: shown
    // in its pattern. The fields stay disabled once a title is shown, so
    // these only run where a field is opened.
    void txtNosso_numero_LostFocus();
    void txtseuNumero_LostFocus();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    messages::SeletorMensagens *criarSeletorMensagens() override;
    bool esvaziaSacadorAoFechar() const override { return false; }
    QList<ParteInstrucao> partesQuadro(int nn) const override;
    // An instruction's box switches its row and nothing else.
    bool recusaProtesto() override { return false; }
    void habilitarCamposProprios(bool habilitar) override;

private:
    void montarTela();
    void ligarHandlers();
    void ligarCampos();
    void ordenarTabulacao();
    void Form_Load();
    // The bloquetos of the remembered modality and printing party filled
    // again, then the carteira and document lists emptied and disabled (this
    // screen's own order; it hides TelaTitulo::esvaziarCascata).
    void esvaziarCascata();
    void aplicarBloqueto(const RegistroBloqueto &b);
    void reimprimir();
    // The title shown read and shown again after a print refused it, while
    // it is the same title (its beneficiary and nosso número) under its code.
    void recarregar();
    void excluir();
    // The title of that code and what its boleto prints, read as one state
    // of the database, and shown; false when it is gone, or when `somente`
    // names the title and another one is under the code (nothing written to
    // the screen).
    bool mostrar(qint64 codTitulo, bool registrado, const TituloCarregado *somente);

    // The title as loaded, which "Excluir" may delete.
    TituloCarregado m_carregado;
    // What its boleto printed as loaded (the print's resumoImpresso; empty
    // when it had none), which "Imprimir" holds the print to.
    QString m_resumoImpresso;
    // Loaded as the registered title behind a sent title's row.
    bool m_registrado = false;
};

} // namespace fx::titles
