#pragma once

// The print options the two batch print screens share (FrmImpressao_rel,
// the titles of the database, and FrmImpressao_Arquivo_Externo, the titles
// of a remittance file): the kind of bloqueto (envelope or carnê, three
// carnês a page, the back images), two bloquetos a sheet without the front
// message, front or front and back, the link "Marcar Todos" and the print
// button. Each screen builds the parts in the order of its design (the order
// of the calls is the order the Tab key follows), placed in twips:
//
//   montarBloqueto(QRect(120, 1080, 5400, 800), 500, QRect(2000, 360, 3300, 255));
//   montarFolha(QRect(5700, 1150, 4200, 255), QRect(5700, 1450, 6900, 400));
//   montarMarcarTodos(QRect(12000, 2040, 1500, 255));
//   montarBotaoImprimir(QRect(10010, 7800, 2200, 390));
//
// and prints the ticked rows in the layout the options choose
// (layoutEscolhido) from its own CmdImp_Click.

#include "printing/bloqueto.h"
#include "shell/lista.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace fx::impressao {

class ListaImpressao : public fx::ListaPadrao {
    Q_OBJECT
public:
    QRadioButton *OptCCB = nullptr;  // envelope, chosen at first
    QRadioButton *OptCSB = nullptr;  // carnê
    QCheckBox *chkCSB3 = nullptr;    // three carnês a page, ticked at first
    QCheckBox *ChkImagens = nullptr; // the back images, hidden at first
    QCheckBox *chkSemMensagem = nullptr;
    QRadioButton *OptDuplexFALSE = nullptr; // the front only, chosen at first
    QRadioButton *OptDuplexTRUE = nullptr;
    QLabel *chkMarcar = nullptr;
    QPushButton *CmdImp = nullptr;

    // Prints the ticked rows.
    virtual void CmdImp_Click() = 0;
    void chkMarcar_Click();
    // Shows the options that apply to what is chosen: the back images for an
    // envelope printed on both sides, two a sheet for an envelope printed on
    // the front, three a page for a carnê.
    void BprAjustaOpcoes();

    Layout layoutEscolhido() const;
    bool imagensEscolhidas() const;

protected:
    using ListaPadrao::ListaPadrao;

    // The group "Bloqueto" (fraBloqueto) in the filter frame: the envelope
    // and, `yCarne` below its top, the carnê; three carnês a page and the
    // back images share the place `opcao`.
    void montarBloqueto(const QRect &grupo, int yCarne, const QRect &opcao);
    // Two a sheet without the front message and, in its own frame (fraLado),
    // the front or front and back, in the filter frame.
    void montarFolha(const QRect &semMensagem, const QRect &lado);
    // The link that ticks or unticks every row.
    void montarMarcarTodos(const QRect &lugar);
    // "Enviar para Impressora", which runs CmdImp_Click.
    void montarBotaoImprimir(const QRect &lugar);

    // The kind of bloqueto chosen: an envelope may be printed on both sides,
    // a carnê only on the front.
    void envelopeEscolhido();
    void carneEscolhido();

    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

} // namespace fx::impressao
