#pragma once

// The beneficiaries (TBCEDENTE): the customer's collecting accounts at the
// bank, each identified by its 13-digit code (4-digit agency, 7-digit
// account, 2 check digits), shown "####.#######-##".
//
//  - FrmCedente_inclusao: the modal dialog that registers a new one.
//  - FrmCedente_Edicao: the modal dialog that alters ("A"), consults ("C")
//    or deletes ("E") the one marked in the list; the caller writes the
//    operation into txt_operacao, calls BprHabilita and then BprBuscaDados,
//    which loads the row and shows the dialog.
//  - FrmCedente_relaciona: the list window and its printed list
//    "QMXRM31 - RELACIONA CADASTRO DE BENEFICIÁRIOS".
//  - The commands of the main window's pop-up Mnupopup_Cedente
//    (MnuAltCed, MnuExcCed, MnuConsCed, MnuRelCed), registered by
//    registrarTelasCedente.

#include "core/widgets/regrascampos.h"
#include "registers/cedente_dados.h"
#include "shell/lista.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fx {
class MaskField;
class RegistroTelas;
} // namespace fx

namespace fx::registers {

inline const QString TelaCedenteInclusao = QStringLiteral("FrmCedente_inclusao");
inline const QString TelaCedenteEdicao = QStringLiteral("FrmCedente_Edicao");
inline const QString TelaCedenteLista = QStringLiteral("FrmCedente_relaciona");

// The title-related windows a change of beneficiaries closes, in the order
// they are closed, so that they are rebuilt with the new data.
const QStringList &telasFechadasPorCedente();

// The code as the list and the code field show it: zero-filled to 13 digits,
// "####.#######-##".
QString formatarCodigoCedente(const QString &codigo);

// The data controls both beneficiary dialogs share, and their field rules.
class FormularioCedente : public QDialog {
    Q_OBJECT
public:
    QFrame *fraDados;
    QLabel *LblCodCed;
    fx::MaskField *mskCod_cedente;
    QLabel *LblNomCed;
    QLineEdit *txtNome_cedente;
    QGroupBox *FraInscr;
    QRadioButton *OptCNPJ;
    QRadioButton *OptCPF;
    fx::MaskField *mskcod_inscricao;
    QLabel *lblEndereco;
    QLineEdit *Txtendereco;
    QLabel *lblCep;
    fx::MaskField *mskCEP;
    QLabel *lblEstado;
    QComboBox *cmbUF;
    QLabel *lblCidade;
    QLineEdit *txtCidade;
    QPushButton *CmdConf;
    QPushButton *CMDSAIR;

    // The digits the chosen inscription type needs (14 CNPJ, 11 CPF).
    int digitosInscricao() const { return m_digitosInscricao; }
    TipoInscricao tipoInscricao() const;

    void CMDSAIR_Click();

protected:
    FormularioCedente(QWidget *pai, bool edicao);

    // The code check of the code field; `salvando` turns the empty code into
    // a refusal with its message. False when refused.
    bool checarCodigo(bool &Cancel, bool salvando);
    // The inscription test of a save: empty or invalid. False when refused.
    bool checarInscricaoNaSalva();
    // The CEP test of a save: empty, or refused by the look-up.
    bool checarCepNaSalva();
    // After a write: the list refreshed with the row selected (opened when
    // closed) and the title-related windows closed. An error here is shown
    // on its own: the write has already been committed.
    void atualizarDepoisDaGravacao();
    // Whether TBCEDENTE holds the code (surrounding blanks ignored). Database
    // failures raise fx::Erro.
    static bool codigoCedenteCadastrado(const QString &codigo);
    // "Código do Beneficiário já cadastrado." and the focus back to the code.
    void avisarCodigoDuplicado();

    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

    bool m_edicao;
    int m_digitosInscricao = DigitosCnpj;

private:
    void ligarEventos();
    void opcaoInscricao(TipoInscricao tipo, bool marcada);
    void mskCod_cedente_Change();
    void mskcod_inscricao_Change();
    void mskCEP_Change();
};

class FrmCedente_inclusao : public FormularioCedente {
    Q_OBJECT
public:
    explicit FrmCedente_inclusao(QWidget *pai = nullptr);

    // "Salvar": the checks in order, the INSERT, the success message, the
    // list, the title commands and the closing of the title windows.
    void CmdConf_Click();
};

class FrmCedente_Edicao : public FormularioCedente {
    Q_OBJECT
public:
    explicit FrmCedente_Edicao(QWidget *pai = nullptr);

    QLineEdit *txt_operacao; // "A", "C" or "E", written by the caller
    QLineEdit *UA;           // the row's ult_atualizacao as loaded

    // Enables or disables the editable data fields (UF and city untouched).
    void BprHabilita(bool habilitado);
    // Loads the row of that code (13 digits) and shows the dialog modally;
    // returns when it has closed. A missing row ("Registro excluído por
    // outro usuário") or a failed read (its error) closes the dialog
    // unshown; false then.
    bool BprBuscaDados(const QString &codigo);

    // The confirmation: closes ("C"), alters ("A") or deletes ("E").
    void CmdConf_Click();

private:
    // Fills the fields from the row; false (after its message) when the row
    // is gone. Database failures raise fx::Erro.
    bool carregar(const QString &codigo);
    QString operacao() const;
    void alterar();
    void excluir();

    cedentes::Cedente m_carregado; // the row as loaded, which the save and the deletion must still find
};

class FrmCedente_relaciona : public fx::ListaPadrao {
    Q_OBJECT
public:
    enum Coluna { Nome, Codigo, TipoInscr, Inscricao, Endereco, Cidade, Cep, Uf };
    static inline const QString Titulo = QStringLiteral("QMXRM31 - RELACIONA CADASTRO DE BENEFICIÁRIOS");
    static inline const QString FimPagina = QStringLiteral("QMXRM31 - FIM");

    explicit FrmCedente_relaciona(QWidget *pai = nullptr, fx::ServicosLista servicos = fx::servicosLista());

    QLabel *LblNomCed;
    QLineEdit *TxtNomeCedente;

    void CmdPesquisa_Click() override;
    // Prints the list (every row with gbImprimeTodosCedentes, else the
    // ticked ones). True when printed.
    bool BprImprimeRelatorio();

protected:
    QWidget *campoFocoAtivacao() const override;
    bool filtroEmBranco() const override;
};

// The commands of the beneficiary pop-up menu, as the main window runs them.
void MnuAltCed_Click();
void MnuExcCed_Click();
void MnuConsCed_Click();
void MnuRelCed_Click();

// Registers the three beneficiary screens, the list's refresh and the
// pop-up commands.
void registrarTelasCedente(fx::RegistroTelas &registro);

} // namespace fx::registers
