#pragma once

// The request screens: FrmAlteracaoTitulos_INCLUI (a new request),
// FrmAlteracaoTitulos_ALTERA (a stored request changed) and
// FrmAlteracaoTitulos_Consulta_exclui (a stored request consulted or
// deleted). One screen of the title family in three modes: the beneficiary
// list, the payer and the drawer frames are the family's; the kind of
// request, the title's new data and the rebate and protest instructions are
// its own.

#include "titles/alteration/pedidos.h"
#include "titles/base/telatitulo.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fx::titles::alteracao {

class FrmAlteracaoTitulos : public fx::titles::TelaTitulo {
    Q_OBJECT
public:
    enum class Modo { Inclusao, Edicao, Consulta };
    static inline const QString NomeInclusao = QStringLiteral("FrmAlteracaoTitulos_INCLUI");
    static inline const QString NomeEdicao = QStringLiteral("FrmAlteracaoTitulos_ALTERA");
    static inline const QString NomeConsulta = QStringLiteral("FrmAlteracaoTitulos_Consulta_exclui");

    explicit FrmAlteracaoTitulos(Modo modo, QWidget *pai = nullptr);
    Modo modo() const { return m_modo; }

    // The beneficiary and the nosso número (inclusion: typed with its check
    // digits, together or after a dash, lerNossoNumeroDigitado; otherwise
    // shown "00001234-05").
    fx::MaskField *TxtNosso_numero = nullptr;
    QLineEdit *txtSituacao = nullptr;
    QGroupBox *fraTipo = nullptr;
    QRadioButton *OptDadostitulo = nullptr;
    QRadioButton *OptBaixa = nullptr;
    // "Dados do Título"
    QGroupBox *fraTitulos = nullptr;
    QLineEdit *txtSeuNumero = nullptr;
    // "Instruções": "Abatimento" and "Protesto"
    QGroupBox *Frame2 = nullptr;
    QLineEdit *TxtValorConceder = nullptr;
    QLineEdit *txtValorCancelar = nullptr;
    QCheckBox *OptProtestarImediato = nullptr;
    QCheckBox *OptAlterarDias = nullptr;
    QLineEdit *txtNumDias = nullptr;
    QCheckBox *OptCancelamento = nullptr;
    QGroupBox *FraJuros = nullptr;
    QCheckBox *chkNaoJurosMora = nullptr;
    QPushButton *cmdSalvar = nullptr;
    QPushButton *CmdCancel = nullptr;

    // Set while a stored request is put in: the amount boxes keep their text.
    bool ChvPulaLostFocus = false;

    // The stored request shown (edit and consultation): its key and stamp.
    qint64 codAlteracao() const { return m_pedido.cod; }

    // "A" data change, "B" write-off: which frames take input.
    void BprBaixa_Alteracao(const QString &tipo);
    // Fills the screen from a stored request; false when there is none.
    bool carregar(qint64 cod);
    // The deletion mode of the consultation screen ("Excluir" shown).
    void definirExclusao(bool exclusao);

    // "Salvar" (or "Excluir"), as the button runs it.
    void cmdSalvar_Click();
    // The nosso número's leave check.
    void TxtNosso_numero_Validate(bool &Cancel);
    // What the screen holds, as the save reads it.
    DadosPedido dados() const;

protected:
    // Closing empties the status bar; the inclusion screen refreshes the
    // request list (opening it when closed) and selects what it saved.
    void closeEvent(QCloseEvent *evento) override;
    // Shown the first time: at the main window's top left in its normal
    // state; the inclusion's focus in the nosso número.
    void showEvent(QShowEvent *evento) override;

private:
    // The parts of the screen, built in this order: the beneficiary and the
    // nosso número, the kind of request, the title's new data, the payer,
    // the rebate and protest instructions, the drawer and the buttons.
    QGroupBox *montarCedenteENossoPedido();
    void montarTipoPedido();
    void montarDadosPedido();
    QGroupBox *montarPagadorPedido();
    void montarInstrucoesPedido();
    void montarSacadorPedido();
    QHBoxLayout *montarBotoesPedido();
    // The key filters, leave checks and events: of the nosso número, the
    // title's data and the instructions; of the payer and the drawer; of the
    // beneficiary, which only the inclusion types into.
    void ligarDadosPedido();
    void ligarPagadorESacadorPedido();
    void ligarCedentePedido();

    void salvarInclusao();
    void salvarEdicao();
    void excluir();
    void focar(CampoRecusado campo, bool selecionar);
    void valor_Validate(QLineEdit *caixa, bool &Cancel);
    void valor_GotFocus(QLineEdit *caixa);
    void valor_Change(QLineEdit *caixa);
    void valor_LostFocus(QLineEdit *caixa);
    void mskInscricao_sacador_Validate(bool &Cancel);
    static void selecionarTudo(fx::MaskField *campo);
    void protesto_Click(QCheckBox *caixa);
    void habilitarDados(bool habilitar);

    Modo m_modo;
    bool m_exclusao = false;
    PedidoGravado m_pedido;
    QString m_chaveIncluida;          // the key of the request this inclusion saved
    bool m_posta = false;             // placed on its first showing
    bool m_dataPelaDigitacao = false; // the kind "Data" shown because a date was typed
};

} // namespace fx::titles::alteracao
