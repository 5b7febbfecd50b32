#pragma once

// The instruction pickers: a modal tree of the bank's instruction texts,
// grouped by instruction type and filtered by the title's modality, in which
// the user selects and deselects instructions under the bank's combination
// rules; "Ok" writes the selection into the 18 instruction frames of the
// target screen.
//
// SeletorInstrucoes is the family; each member names its target screen and
// where its modality comes from. FrmInstrucao serves the title entry screen,
// FrmInstrucao_padrao the title defaults editor and FrmInstrucao_ALT the
// title edit screen.
// The target screen is a widget with the controls the family writes into,
// found by their names: chkInstrucao_01 .. chkInstrucao_18 (QCheckBox),
// Fra_instrucao_01 .. Fra_instrucao_18 (any widget), picespacoInstrucao,
// cmdInstrucoes, OptOutros (the payer's "Outros" inscription option) and
// cmbCarteira (whose text begins with the carteira's species code).
//
// The opener makes the picker (which builds the tree with every instruction
// selected), calls prepararSelecao() (every instruction not selected, then
// those ticked on the target selected and their groups expanded) and, unless
// it answers false (the tree could not be read; the error was shown), shows
// it modally (fx::exibirModal).

#include "messages/dialogomensagem.h"

#include <QString>
#include <QStringList>

#include <QTreeWidget>

class QPushButton;
class QRadioButton;

namespace fx::messages {

// The tree: reports a mouse press before it does its own work with it.
class ArvoreInstrucoes : public QTreeWidget {
    Q_OBJECT
public:
    explicit ArvoreInstrucoes(QWidget *pai);

    // The width, from a node's left edge, that its picture takes.
    static constexpr int LarguraFigura = 20;

    // The node whose picture is under the point (viewport coordinates).
    QTreeWidgetItem *noNaFigura(const QPoint &p) const;

signals:
    void MouseDown(Qt::MouseButton botao, const QPoint &posicao);

protected:
    void mousePressEvent(QMouseEvent *e) override;
};

class SeletorInstrucoes : public DialogoMensagem {
    Q_OBJECT
public:
    // The node pictures: a group, a selected and a not selected instruction.
    enum Figura { FiguraGrupo = 1, FiguraSelecionada = 2, FiguraNaoSelecionada = 3 };
    // The codes the bank never takes from this program.
    static const QList<int> CodigosNuncaOferecidos;
    // The species codes whose carteiras take no interest instruction.
    static const QStringList EspeciesSemJuros;

    ~SeletorInstrucoes() override;

    ArvoreInstrucoes *TreeView;
    QPushButton *cmdOkSelSacado;
    QPushButton *cmdCancelaSelSacado;

    QWidget *alvo() const { return m_alvo; }

    // The opener's steps before it shows the picker. False when the tree
    // could not be read: the error was shown and the picker must not open.
    bool prepararSelecao();
    // Whether the tree was read (an empty one too).
    bool carregado() const { return m_carregado; }

    // --- the tree, for the opener and for tests ------------------------------------
    // The instruction node of that code; nullptr when the tree has none.
    QTreeWidgetItem *noInstrucao(int codigo) const;
    static int figura(const QTreeWidgetItem *no);
    void definirFigura(QTreeWidgetItem *no, int figura);
    // The number of an instruction node (from its key "Knn"); 0 for a group.
    static int numeroDoNo(const QTreeWidgetItem *no);
    // The codes of the selected instructions, in tree order.
    QList<int> selecionadas() const;
    // The group nodes' texts, in tree order.
    QStringList grupos() const;

    // --- events -------------------------------------------------------------------
    // A mouse press on the tree, in the viewport's coordinates: only a press
    // on a node's picture selects or deselects it.
    void TreeView_MouseDown(Qt::MouseButton botao, const QPoint &posicao);
    // What a press on the node's picture does: a group does nothing, a
    // selected instruction is deselected, another one is selected when the
    // rules allow it (else the rule's message, and it stays not selected).
    void alternar(QTreeWidgetItem *no);
    virtual void cmdOkSelSacado_Click();
    void cmdCancelaSelSacado_Click();

protected:
    SeletorInstrucoes(QWidget *alvo, QWidget *pai);

    // Builds the tree; the members call it from their constructors. A read
    // that fails is shown (fx::mostrarFalha) and leaves the tree empty and
    // carregado() false.
    void Form_Load();
    // The modality of the title ("C" or "D") whose instructions are offered.
    virtual QString modalidade() const = 0;
    // The target's control of that name, of that type; nullptr when it has none.
    template <class T>
    T *controleAlvo(const QString &nome) const
    {
        return m_alvo ? m_alvo->findChild<T *>(nome) : nullptr;
    }
    // The rule checks of a node just selected; the refusal's text, or an
    // empty text when every rule passes.
    virtual QString recusa(QTreeWidgetItem *no) const;
    // Writes the selection into the target (the "Ok" button).
    virtual void escreverNoAlvo();
    // Whether the interest group is left out of the tree: by default when the
    // target's carteira is of a species that takes no interest.
    virtual bool omiteJuros() const;
    // The payer's "Outros" option whose choice refuses the protest; by
    // default the target's own.
    virtual const QRadioButton *opcaoOutros() const;
    // Whether the "Taxa Desconto" type counts towards the four instructions.
    virtual bool contaTaxaDesconto() const { return false; }
    // Whether a blank modality offers every modality's instructions.
    virtual bool todasSemModalidade() const { return false; }
    // Whether "Ok" keeps an instruction ticked on the target that the tree
    // does not offer (ticked, its frame stacked with the chosen ones in code
    // order) instead of unticking and hiding it.
    virtual bool mantemNaoOferecidas() const { return false; }
    // Whether "Ok" shows each box it ticks in bold, as the target's loader
    // shows a stored title's.
    virtual bool realcaEscolhidas() const { return false; }
    // The modality chosen on the target's options ("C" or "D"); empty when
    // neither is chosen or the target has none.
    QString modalidadeDoAlvo() const;
    // The codes of the interest instructions the tree left out for the
    // target's carteira (omiteJuros), the never offered ones among them;
    // none when it offers them or could not be read.
    const QList<int> &jurosRetidos() const { return m_jurosRetidos; }

private:
    void montarArvore();
    QWidget *m_alvo;
    bool m_carregado = false;
    QList<int> m_jurosRetidos;
};

// The picker of the title screens. Its target is the title screen given, or
// the loaded FrmTitulos_inclusao. It offers the instructions of the modality
// the screen that opens it gives ("C" or "D"); without one, those of the
// modality last chosen on an entry screen.
class FrmInstrucao : public SeletorInstrucoes {
    Q_OBJECT
public:
    explicit FrmInstrucao(QWidget *alvo = nullptr, QWidget *pai = nullptr, const QString &modalidade = QString());

protected:
    QString modalidade() const override;

private:
    QString m_modalidade;
};

// The picker of the title defaults editor. Its target is the editor given,
// or the loaded FrmDadosPadrao. It offers the instructions of the modality
// chosen on the editor (every modality's when neither option is chosen),
// the interest group whatever the carteira, and refuses the protest while a
// title entry screen is open with "Outros" chosen. Every type counts towards
// the four instructions. "Ok" unticks and hides what the tree does not
// offer, and shows each box it ticks in bold, as the editor shows those it
// loads.
class FrmInstrucao_padrao : public SeletorInstrucoes {
    Q_OBJECT
public:
    explicit FrmInstrucao_padrao(QWidget *alvo = nullptr, QWidget *pai = nullptr);

protected:
    QString modalidade() const override;
    bool omiteJuros() const override { return false; }
    const QRadioButton *opcaoOutros() const override;
    bool contaTaxaDesconto() const override { return true; }
    bool todasSemModalidade() const override { return true; }
    bool realcaEscolhidas() const override { return true; }
};

// The picker of the title edit screen. Its target is the screen given, or
// the loaded FrmTitulos_alteracao_normal. It offers the instructions of the
// title's modality: the one the opener gives, else the one chosen on the
// target's modality options, else the shared one; a blank modality offers
// only the types of both modalities. The interest group is left out for the
// carteiras of a species without interest, the protest is refused while
// the target has "Outros" chosen, and every type counts towards the four
// instructions. "Ok" keeps a ticked instruction that the tree does not
// offer (a title's instruction of a carteira or modality chosen since):
// it stays ticked, its frame stacked with the chosen ones in code order;
// but an interest instruction that a carteira without interest withholds
// goes, unticked and hidden. Each box "Ok" shows is in bold, as the
// screen's loader shows a title's.
class FrmInstrucao_ALT : public SeletorInstrucoes {
    Q_OBJECT
public:
    explicit FrmInstrucao_ALT(QWidget *alvo = nullptr, QWidget *pai = nullptr, const QString &modalidade = QString());

protected:
    QString modalidade() const override;
    bool contaTaxaDesconto() const override { return true; }
    bool mantemNaoOferecidas() const override { return true; }
    bool realcaEscolhidas() const override { return true; }
    void escreverNoAlvo() override;

private:
    QString m_modalidade;
};

} // namespace fx::messages
