#pragma once

// FrmDadosPadrao "Manter Dados Padrão": the modal editor of the defaults
// with which new titles start, kept in the title model file modelo.fxt.
// It is the family's member with enabling boxes: each default (bloqueto,
// carteira, document kind, issue date, value, due-date kind, due date,
// aceite) has a box that enables its field; instructions and messages are
// kept as on the entry screen.
//
// Opening takes one of two roads: while a title entry screen is open, the
// title typed there is copied from its picture (TelaTitulo::fotoTela;
// AUXcmdDadosPadrao_Click); otherwise the model file is read
// (BprBuscaDadosPadrao). "Aplicar" checks the choice and writes
// the file (or deletes it when nothing is chosen, after asking); "Voltar"
// and the close box leave it as it was. gbModeloSalvo is False while the
// editor is open and True only after a complete write.

#include "titles/base/telatitulo.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace fx::titles {

struct FotoTela;
struct ModeloParaGravar;

// True after "Aplicar" wrote the model file; False from the editor's opening
// on. The command that showed the editor reads it once it has closed.
inline bool gbModeloSalvo = false;

class FrmDadosPadrao : public TelaTitulo {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmDadosPadrao");

    explicit FrmDadosPadrao(QWidget *pai = nullptr);
    ~FrmDadosPadrao() override;

    QCheckBox *chkBloqueto = nullptr;
    QCheckBox *chkCarteira = nullptr;
    QCheckBox *chkDocumento = nullptr;
    QCheckBox *chkDataEmissao = nullptr;
    QCheckBox *ChkValorTitulo = nullptr;
    QCheckBox *ChkTipoVencimento = nullptr;
    QCheckBox *ChkDataVencimento = nullptr;
    QCheckBox *ChkAceite = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // The two roads of the opening.
    void BprBuscaDadosPadrao();
    void AUXcmdDadosPadrao_Click();
    // The copy of the title being typed (the entry screen's picture) without
    // the options and lists: instructions and messages cleared, the five
    // boxes set from the entry screen's dates, value, due-date kind and
    // aceite, the instructions the model keeps ticked and laid out from 190
    // twips (03 with its value only), the messages and the field values.
    // Raises fx::Erro.
    void copiarCampos(const FotoTela &entrada);
    // Frames of the ticked instructions stacked from `topo` twips, each box
    // with its model caption (05, 06, 07 and 11 keep theirs).
    void dispoeInstrucoesDoModelo(int topo);

    // "Aplicar" and "Voltar".
    void OKButton_Click();
    void CancelButton_Click();

    // What "Aplicar" would write now (the working texts as it sets them).
    ModeloParaGravar modeloDaTela() const;

protected:
    void closeEvent(QCloseEvent *e) override;
    messages::SeletorInstrucoes *criarSeletorInstrucoes() override;
    messages::SeletorMensagens *criarSeletorMensagens() override;

private:
    void montarTela();
    void ligarHandlers();
    void ligarCampos();
    void Form_Load();
    // The entry screen while it is open, else nullptr.
    static TelaTitulo *telaDeEntrada();
    // The list of an enabling box follows it: enabled while ticked and
    // holding rows; an unticked box leaves it with no choice.
    static void seguirCaixa(QCheckBox *chk, QComboBox *lista);
    // After a list was filled: one that found rows is enabled and its box
    // ticked, except while the copy road sets the boxes from the entry
    // screen, when the list only follows its box.
    void depoisDeMontar(QCheckBox *chk, QComboBox *lista);
    void CmbBloqueto_Click();
    void cmbCarteira_Click();
    void cmbDocumento_Click();
    void CmbVCTO_Click();
    void cmbAceite_Click();
    // The leave checks of the lists: an empty list marked and accepted, a
    // text that is no row refused.
    void CmbBloqueto_Validate(bool &Cancel);
    void cmbCarteira_Validate(bool &Cancel);
    void CmbVCTO_Validate(bool &Cancel);
    void cmbAceite_Validate(bool &Cancel);
    // Box 1 of the due date: the kind empty is told once and marked.
    void mskVencimento_Validate(bool &Cancel, bool avisarTipoVazio);
    // The instruction frames aligned, the ticked ones stacked from 190
    // twips, the boxes out of the tab order and the fields in it.
    void disporInstrucoesAoAbrir();
    void opcaoModalidade(const QString &letra);
    void opcaoImpressao(const QString &letra);
    // A message's text with its line breaks as CR LF, as the model keeps it.
    static QString textoMensagem(QString texto);
    // A refusal of "Aplicar": the message, the focus; false.
    bool recusar(const QString &mensagem, QWidget *foco, bool selecionar = false);
    bool checarCampos();
    bool checarInstrucoes(const QString &vencimentoEfetivo);
    void concluirAplicar();

    bool m_fechadoPorComando = false;
    // Whether a filled list ticks its box (see depoisDeMontar).
    bool m_listasMarcam = false;
};

} // namespace fx::titles
