#pragma once

// The message pickers: a modal dialog in which the user writes one of the
// three printed messages of a title (front, back, beneficiary's part),
// starting from a message model of that place if wished, within the lines
// the place can hold; on confirmation the text goes into the target
// screen's hidden message box of the place and the place's check box is
// enabled and ticked.
//
// SeletorMensagens is the family: each member has a target screen and a
// variant (captions, first model entry, count label, whether "Voltar" asks,
// the line guard and the key rule). FrmMensagem_Selecao serves the title
// entry screen, FrmMensagem_Selecao_padrao the title defaults editor and
// FrmMensagem_Selecao_ALTERACAO the title edit screen;
// FrmMensagem_Selecao_CONSULTA only shows a title's stored message on the
// title consultation screen and writes nothing back. The target is a
// widget holding, by name, txtmensagem_Frente / ChkMsgfrente,
// txtmensagem_Verso / ChkMsgverso and txtmensagem_Cedente / chkMsgCedente.
//
// Opening, as the target's message buttons do it:
//   auto *s = new FrmMensagem_Selecao(this);
//   if (s->preparar(QStringLiteral("V")))   // place set-up and hand-over
//       fx::exibirModal(s);
// Each use is a new dialog: the limits and the last accepted text start
// from nothing every time.

#include "messages/dialogomensagem.h"
#include "messages/editormensagem.h"

#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fx::messages {

struct VarianteSeletorMensagens {
    QStringList legendas{QStringLiteral("Seleção de Mensagem - Frente"), QStringLiteral("Seleção de Mensagem - Verso"),
                         QStringLiteral("Instrução de Beneficiário")}; // F, V, B
    QString legendaConfirmar = QStringLiteral("Incluir no Título");
    QString primeiraEntrada = QStringLiteral("<Nenhum>"); // empty: the list starts with the models
    bool contagem = true;                                 // the count label lblAux
    bool dicaModelo = true;                               // the model list's tool tip
    bool perguntaAoVoltar = true;                         // "Voltar" asks before dropping a text
    bool instrucaoCedente = true;                         // LblInstrucaoCedente is shown for "B"
    bool somenteLeitura = false;                          // a viewer: nothing to choose, type or confirm
    RegraLinhasMensagem::Guarda guarda = RegraLinhasMensagem::Guarda::AvisaERestaura;
    RegraLinhasMensagem::Teclas teclas = RegraLinhasMensagem::Teclas::Seletor;
};

class SeletorMensagens : public DialogoMensagem {
    Q_OBJECT
public:
    ~SeletorMensagens() override;

    QComboBox *CmbModelo;
    QLabel *lblAux;
    ControlesMensagem controles;
    TextoMultilinha *txtMsg;
    QLabel *Lbldesc;
    QComboBox *CmbLocal;
    QLineEdit *txt_operacao;
    QLabel *LblInstrucaoCedente;
    QPushButton *CmdConf;
    QPushButton *CmdCancel;

    const VarianteSeletorMensagens &variante() const { return m_variante; }
    RegraLinhasMensagem &regra() { return *m_regra; }
    QWidget *alvo() const { return m_alvo; }
    // The model letter of the place the dialog was prepared for.
    QString letra() const;

    // The opener's steps before it shows the dialog: the place letter, the
    // caption, the place's models and limits, the target's current text of
    // the place, and the beneficiary's warning. False when the place's line
    // size is not known: the error is shown and the dialog must not open.
    bool preparar(const QString &letra);

    void CmbLocal_Click();
    void CmbModelo_Click();
    void CmdConf_Click();
    void CmdCancel_Click();
    void PicFundo_Click();

protected:
    SeletorMensagens(QWidget *alvo, VarianteSeletorMensagens variante, QWidget *pai);
    // Writes the confirmed text into the target; members without a target
    // to write into override it.
    virtual void escreverNoAlvo(const QString &texto);

private:
    // The place's models and line limits, read into the dialog.
    void carregarLocal(const LocalImpressao &local, const QString &letra);

    QWidget *m_alvo;
    VarianteSeletorMensagens m_variante;
    std::unique_ptr<RegraLinhasMensagem> m_regra;
    bool m_semGeometria = false;
};

// The picker of the title entry screen. Its target is the screen given, or
// the loaded FrmTitulos_inclusao.
class FrmMensagem_Selecao : public SeletorMensagens {
    Q_OBJECT
public:
    explicit FrmMensagem_Selecao(QWidget *alvo = nullptr, QWidget *pai = nullptr);
};

// The picker of the title defaults editor. Its target is the editor given,
// or the loaded FrmDadosPadrao. The model list starts with the models, no
// count is shown, "Voltar" never asks, nothing is refused while typing
// (too many lines only turn "Descrição:" red) and no key is held back.
class FrmMensagem_Selecao_padrao : public SeletorMensagens {
    Q_OBJECT
public:
    explicit FrmMensagem_Selecao_padrao(QWidget *alvo = nullptr, QWidget *pai = nullptr);
};

// The picker of the title edit screen. Its target is the screen given, or
// the loaded FrmTitulos_alteracao_normal. The beneficiary's place is
// captioned "Seleção de Mensagem - Beneficiário", the model list starts with
// "<Nenhuma>", "Voltar" never asks, and on a full editor Backspace, the
// digit 7 and a key replacing a selection still pass. The place is read as
// the models spell it: the title's "C" is the beneficiary's "B", whose line
// size it takes.
class FrmMensagem_Selecao_ALTERACAO : public SeletorMensagens {
    Q_OBJECT
public:
    explicit FrmMensagem_Selecao_ALTERACAO(QWidget *alvo = nullptr, QWidget *pai = nullptr);
};

// The message viewer of the title consultation screen. Its target is the
// screen given, or the loaded FrmTitulos_CONSULTA_EXCLUI. It shows the
// screen's stored text of the place in the place's line width, with the
// place's models listed in a disabled list and its limits below; a text
// with more lines than the place allows is shown whole, with "Descrição:"
// in red and bold, and no box comes up. Once prepared the editor is
// read-only, the model list disabled and the confirm button hidden;
// "Voltar" closes at once, and nothing is ever written to the screen. The
// title's beneficiary place "C" is shown as the models' "B".
class FrmMensagem_Selecao_CONSULTA : public SeletorMensagens {
    Q_OBJECT
public:
    explicit FrmMensagem_Selecao_CONSULTA(QWidget *alvo = nullptr, QWidget *pai = nullptr);

protected:
    void escreverNoAlvo(const QString &texto) override;
};

// The target's hidden message box and check box of a place letter.
QString nomeCaixaMensagem(const QString &letra);
QString nomeMarcaMensagem(const QString &letra);
// Text of a text box of any kind, with CR LF line breaks; and its writing.
QString textoDaCaixa(const QWidget *caixa);
void escreverTextoNaCaixa(QWidget *caixa, const QString &texto);

} // namespace fx::messages
