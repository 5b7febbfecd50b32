#pragma once

// The field framework every data-entry screen shares.
//
// Check when a field is left
// ---------------------------
// A field's check runs when the focus is about to move from it to another
// control of the same window that causes validation: the field's Validate
// gets a cancel flag, and setting it keeps the focus in the field (it is put
// back at once, and a click that tried to move the focus does not reach the
// control clicked). Every control causes validation unless
// definirCausaValidacao(w, false) says otherwise: the "Voltar" buttons, and a
// few buttons and options their screens name. A disabled field never gets the
// focus, so its check never runs.
//
// After an accepted leave the field gets LostFocus, then the control that
// took the focus gets GotFocus (when it has connected one). A refused leave
// gives neither: the focus never left, so a check that LostFocus repeats does
// not show its message twice. Moving to another window, or to a message box,
// is no leave.
//
// Save commands begin with validarControles(window): it runs the check of the
// field that holds the focus; false means refused, and the command ends
// without a message of its own (the check has shown one).
//
//   connect(fx::eventos(mskCEP), &fx::EventosCampo::Validate, this,
//           [this](bool &Cancel) { mskCEP_Validate(Cancel); });
//   fx::definirCausaValidacao(CmdVoltar, false);
//   void Frm::CmdSalvar_Click() { if (!fx::validarControles(this)) return; ... }
//
// Values set from code run the change handlers
// --------------------------------------------
// The screens' set-up relies on a value set from code running the control's
// handler at once, to its end, before the next statement. Connect the
// handlers to the signals Qt emits for code and user alike, never to the
// user-only ones (clicked, activated, textEdited):
//   option button  toggled(bool)          (test that it is now checked)
//   combo box      currentIndexChanged(int); editTextChanged for type-ahead
//   check box      stateChanged(int)
//   text box       textChanged(const QString &)
//   MaskField      Change()               (also on a write that changes nothing)
//
// Key filters
// -----------
// instalarFiltroTecla(box, filtro) runs `filtro` on every character typed into
// the box, before the box sees it, with its ANSI code by reference
// (core/widgets/campos_teclas.h): the filter may replace the code or set 0 to
// drop the key. The FiltroTecla… rules (core/widgets/filtros.h) plug in here.
// Text pasted (the paste keys, the box's context menu, the middle button),
// dropped or composed by an input method is typed through the filter too,
// character by character; a line break counts as Enter and is typed only into
// a multi-line box. Ctrl+V reaches the filter first as its own code (22);
// Ctrl+A never reaches it: the box selects its whole text (a masked field
// too). Text pasted or dropped into a type-ahead combo
// (configurarComboDigitavel) goes through its type-ahead instead of the
// filter. A key held with Alt or Meta (Alt+S) types nothing into a filtered
// box and is left to the window, its menus and shortcuts; a character typed
// with AltGr is typed. A MaskField takes its rule on its KeyPress signal
// instead, which it runs on pasted text itself.

#include "core/widgets/campos_foco.h"
#include "core/widgets/campos_teclas.h"
#include "platform/plataforma.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;

namespace fx {

// The events the window gives each of its fields.
class EventosCampo : public QObject {
    Q_OBJECT
public:
    explicit EventosCampo(QWidget *campo);
    QWidget *campo() const { return m_campo; }
    // Whether some handler is connected to Validate.
    bool temValidate() const;

signals:
    // The focus is about to leave for a control that causes validation;
    // Cancel = true keeps it in the field.
    void Validate(bool &Cancel);
    // The focus came from another control of the same window (or entered the
    // window on another control than the one it left from).
    void GotFocus();
    // The focus went to another control of the same window, after an
    // accepted Validate.
    void LostFocus();

private:
    QWidget *m_campo;
};

// The field's events, created on first use. The first call also installs the
// check on leaving for the whole program.
EventosCampo *eventos(QWidget *campo);

// Whether moving the focus to the control runs the check of the field being
// left: the control's dynamic property "causesValidation" (also settable in
// a designed form), else that of the nearest parent that has it, else true.
void definirCausaValidacao(QWidget *controle, bool causa);
bool causaValidacao(const QWidget *controle);
// Sets "does not cause validation" on every button of the window whose
// caption is "Voltar" (with or without its access key).
void desligarValidacaoBotoesVoltar(QWidget *janela);

// Runs the check of the field that holds the focus in the window (the field
// that would hold it when the window is not the active one). False when the
// check refused: the focus stays there. True when it passed, or when the
// focus is on no field with a check.
[[nodiscard]] bool validarControles(QWidget *janela);

// The window a control belongs to: its top-level window, or the screen inside
// a child window of the main window.
QWidget *janelaDe(QWidget *controle);

// --- key filters ------------------------------------------------------------

using FiltroTecla = std::function<void(int &KeyAscii)>;
// Puts the filter in front of the box (a text box, a combo box with an edit
// field, a multi-line box); a second call replaces the first.
void instalarFiltroTecla(QWidget *caixa, FiltroTecla filtro);
void removerFiltroTecla(QWidget *caixa);
// True while a filter put here runs on a character of pasted or dropped
// text, false for a key typed: a box may take from a paste what no key may
// type into it.
bool filtrandoColagem();

// --- field states --------------------------------------------------------------

// gvCorAlerta (a Windows COLORREF 0x00BBGGRR) as a colour.
QColor corDeColorref(std::uint32_t colorref);
// The back colour of an edit area in its normal state (the system's window
// background).
QColor corFundoJanela();
// Back colour of a field as it is painted: the edit area of a text box or
// list, the face of a drop-down list, the background of a control that
// fills its own (the sheet under a message box).
void definirCorFundo(QWidget *campo, const QColor &cor);
QColor corFundo(const QWidget *campo);
// A label's text colour and weight (a caption lit, greyed or flagged).
void pintarRotulo(QLabel *rotulo, const QColor &cor, bool negrito);

// Marks a required field found empty: back colour gvCorAlerta, the message as
// its tool tip. Never stops the user.
void MarcaCampoObrigatorio(QWidget *campo, const QString &mensagem);
// The normal state: the window background colour and no tool tip (the tool
// tip given at design time is not restored).
void DesmarcaCampoObrigatorio(QWidget *campo);

// Selects the whole shown text of the field (a masked field's literals and
// prompt characters included), caret from 0; the screens call it when the
// field gets the focus.
void SelecionaTextoAoEntrar(QWidget *campo);
// Connects the field's GotFocus to SelecionaTextoAoEntrar.
void selecionarAoEntrar(QWidget *campo);

// Refusal of a field's value: an information box (the application's title, or
// "Aviso" where the screen says so), the focus back in the field (a failure
// to move it is ignored) and, inside Validate, Cancel set.
void AvisoValidacao(QWidget *campo, const QString &mensagem, bool &Cancel, const QString &titulo = plataforma::TituloAplicacao,
                    plataforma::Icone icone = plataforma::Icone::Informacao);
// The same outside a Validate (a save command's checks).
void AvisoValidacao(QWidget *campo, const QString &mensagem, const QString &titulo = plataforma::TituloAplicacao,
                    plataforma::Icone icone = plataforma::Icone::Informacao);
// Warning: the box is shown and the field asks for the focus back, but the
// leave is not refused (inside Validate the focus still goes on) and the value
// stays; the save refuses it later.
void AlertaValidacao(QWidget *campo, const QString &mensagem, const QString &titulo = plataforma::TituloAplicacao,
                     plataforma::Icone icone = plataforma::Icone::Informacao);

} // namespace fx
