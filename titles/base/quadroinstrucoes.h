#pragma once

// QuadroInstrucoes: the instruction area of the title screens, the group
// "Instruções" (frainstrucoes_cobranca) that TelaTitulo is composed of. It
// holds the 18 frames (Fra_instrucao_01 .. 18), each with its box
// (chkInstrucao_nn), its sentence and its fields, placed by coordinates in
// twips; the "Selecionar" button (cmdInstrucoes) and the placeholder shown
// while no instruction is ticked (picespacoInstrucao).
//
// The area builds its frames as the screen words them (the parts of each
// frame, read once when it is made), fills them from what a screen or a
// stored title holds, reads them back for a save, and lays the ticked ones
// out. What a box or "Selecionar" does is the screen's: the area only
// tells (caixaAlterada, and the button's own clicked).
//
// The pickers of messages/ find these controls by their names, under the
// screen's window.

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fx {
class MaskField;
}

namespace fx::titles {

struct FotoTela;
struct InstrucaoLida;
struct InstrucaoTitulo;

// The parts of an instruction frame, left to right.
struct ParteInstrucao {
    enum Tipo { Rotulo, Valor, Percentual, Prazo, Data };
    Tipo tipo;
    const char *nome;
    const char *texto = nullptr; // a label's caption
    int tamanho = 0;             // a field's maximum length (dates: their mask)
};

// The frame of instruction nn (1 .. 18), as the family has it.
const QList<ParteInstrucao> &partesInstrucao(int nn);
// The 25 entry fields of the frames, in code order and left to right (the
// order of their tab positions).
const QStringList &camposInstrucoes();
// "01" .. "18".
QString numeroInstrucao(int nn);

// What the screen holds of one instruction.
struct InstrucaoNaTela {
    bool marcada = false;
    QString data;       // shown text, "dd/mm/yyyy", or "" when the frame has no date or none was typed
    QString prazo;      // as typed
    QString percentual; // as typed
    QString valor;      // as typed
};

// Instruction nn (1 .. 18) as a picture of a title screen holds it (the
// fields by their names).
InstrucaoNaTela instrucaoNaFoto(const FotoTela &t, int nn);

class QuadroInstrucoes : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int NumeroInstrucoes = 18;

    // The area with its frames, each made of the parts `partes` gives for
    // its number.
    QuadroInstrucoes(const std::function<QList<ParteInstrucao>(int)> &partes, QWidget *pai);
    ~QuadroInstrucoes() override;

    QPushButton *cmdInstrucoes = nullptr;
    // Where the frames lie: they are placed in it by coordinates (twips).
    QWidget *areaInstrucoes = nullptr;
    QFrame *picespacoInstrucao = nullptr;
    QLabel *Label60 = nullptr;
    // Frame and box of instruction nn (1 .. 18).
    QFrame *Fra_instrucao(int nn) const { return m_fra[nn]; }
    QCheckBox *chkInstrucao(int nn) const { return m_chk[nn]; }
    // A field or label of the frames, by name; nullptr when there is none.
    QWidget *controleInstrucao(const QString &nome) const;
    // The parts frame nn was made of.
    const QList<ParteInstrucao> &partes(int nn) const { return m_partes.at(size_t(nn)); }
    // The fields of one kind (a date's are MaskFields), each with its
    // instruction number, in code order: what the screens wire their leave
    // checks to.
    template <class Campo = QLineEdit>
    QList<std::pair<int, Campo *>> campos(ParteInstrucao::Tipo tipo) const
    {
        QList<std::pair<int, Campo *>> r;
        for (const auto &[nn, w] : camposDoTipo(tipo))
            if (auto *c = qobject_cast<Campo *>(w))
                r.append({nn, c});
        return r;
    }
    fx::MaskField *mskData_instr02 = nullptr;
    QLineEdit *txtValor_instr01 = nullptr;
    QLineEdit *txtValor_instr02 = nullptr;
    fx::MaskField *MSKDATA_INSTR_03 = nullptr;
    QLineEdit *txtPerc_Instr03 = nullptr;
    QLineEdit *txtValor_instr03 = nullptr;
    QLineEdit *txtValor_instr04 = nullptr;
    QLineEdit *txtValor_instr05 = nullptr;
    QLineEdit *txtValor_instr06 = nullptr;
    QLineEdit *txtPerc_instr07 = nullptr;
    QLineEdit *txtValor_instr07 = nullptr;
    QLineEdit *txtValor_instr08 = nullptr;
    fx::MaskField *mskData_instr09 = nullptr;
    QLineEdit *txtValor_instr09 = nullptr;
    QLineEdit *txtperc_instr10 = nullptr;
    QLineEdit *txtPrazo_instr11 = nullptr;
    QLineEdit *txtPrazo_instr12 = nullptr;
    QLineEdit *txtPerc_instr12 = nullptr;
    QLineEdit *txtPrazo_instr13 = nullptr;
    QLineEdit *txtPerc_instr13 = nullptr;
    fx::MaskField *mskdata_instr14 = nullptr;
    QLineEdit *txtValor_instr_14 = nullptr;
    QLineEdit *txtPrazo_instr15 = nullptr;
    QLineEdit *txtPrazo_instr16 = nullptr;
    QLineEdit *txtperc_instr_18 = nullptr;

    // --- what it holds ---------------------------------------------------------------------
    // Instruction nn (1 .. 18) as the area holds it.
    InstrucaoNaTela instrucao(int nn) const;
    // The 18 instructions for a save ([0] is instruction 01), their values
    // read from the fields.
    void ler(std::array<InstrucaoTitulo, NumeroInstrucoes> &instrucoes) const;

    // --- filling ----------------------------------------------------------------------------
    // Instruction nn ticked or not, with its values in the fields its frame
    // has (an unticked one emptied), its labels and fields enabled with the
    // box; no handler runs. Lay the frames out afterwards.
    void definirInstrucao(int nn, const InstrucaoNaTela &valores);
    // How a stored instruction without a frame (a code outside 01 .. 18)
    // stands among the ones shown: left out, or keeping its place (a gap).
    enum class CodigoSemQuadro { Ignorado, OcupaLugar };
    // The instructions of a stored title, in the order read: each ticked
    // with its values (a date "0" is none; the percentages of 12 and 13 with
    // one decimal, the others' with two; the amounts with two), its frame
    // shown under the ones before it, 350 twips apart from 120, its box in
    // bold, captioned with its type, 18's the widest. The placeholder shows
    // only while none is shown. Frames not in the title are left as they are.
    void preencher(const QList<InstrucaoLida> &lidas, CodigoSemQuadro semQuadro);

    // --- the area's own procedures ------------------------------------------------------
    // Every instruction removed: boxes unticked and hidden, frames hidden,
    // fields emptied, the placeholder shown, box 18 at its width.
    void limpar();
    // Every box, label and field disabled; nothing else changes.
    void bloquear();
    // The labels and fields of frame nn follow its box (the "%" of 18 stays).
    void seguirCaixa(int nn);
    // The frames of the ticked boxes stacked from the top, in code order,
    // each box shown with its type's caption.
    void dispoeMarcadas();
    // Frame nn shown at topo (twips) with its box ticked in bold, largura
    // twips wide, under the model's caption when it has one.
    void mostrarMarcada(int nn, int topo, int largura);
    // The ticked boxes of a stored title as the instruction picker leaves
    // them: from the top in code order, each box captioned with its
    // instruction's type (`tipos`, by code), box 18 wider, the other frames
    // hidden, the placeholder shown only when none is ticked.
    void dispoeDoTitulo(const QHash<int, QString> &tipos);
    // Instructions 08 to 10 locked (disabled and unticked) or opened.
    void travarJuros(bool travada);

signals:
    // Box nn was ticked or unticked, by the user or by code.
    void caixaAlterada(int nn);

private:
    void montarQuadro(int nn);
    QList<std::pair<int, QWidget *>> camposDoTipo(ParteInstrucao::Tipo tipo) const;

    std::array<QList<ParteInstrucao>, NumeroInstrucoes + 1> m_partes;
    QFrame *m_fra[NumeroInstrucoes + 1] = {};
    QCheckBox *m_chk[NumeroInstrucoes + 1] = {};
};

} // namespace fx::titles
