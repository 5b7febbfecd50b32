#pragma once

// The field rules every data-entry screen shares, beside the field framework
// (core/widgets/campos.h) and the key filters (core/widgets/filtros.h): the
// UF list, the inscription's mask switch and check, the CEP rule, the
// required-field mark of a box, the focus and enabling helpers, and the
// "Aviso" boxes of the screens.

#include "core/procedimentos/camposcomuns.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace fx {

class MaskField;

// --- UF list ------------------------------------------------------------------

// The federative units, sorted: AC, AL, AM, ... TO.
const QStringList &listaUF();
// Fills a drop-down list with them (emptied first, nothing chosen).
void preencherListaUF(QComboBox *cmb);

// --- inscription ----------------------------------------------------------------

enum class TipoInscricao { Cnpj, Cpf };

int digitosNecessarios(TipoInscricao tipo);
const QString &mascaraInscricao(TipoInscricao tipo);

// The mask switch of an inscription field after a click on its CNPJ/CPF
// option: sets the mask; with manterDigitos the digits typed so far are put
// back (as far as the new mask takes them; a refusal leaves the field
// empty). Returns the needed digit count (14 or 11). The focus is the
// caller's.
int trocarMascaraInscricao(MaskField *campo, TipoInscricao tipo, bool manterDigitos);

enum class ResultadoInscricao {
    Valida,
    Invalida,        // the check library answered "not valid"
    FalhaBiblioteca, // the library could not be run: a refusal as well
};

// CNPJ (14 digits) or CPF (11 digits) through the bank's check libraries.
// On FalhaBiblioteca, *mensagemFalha gets the loader's message.
ResultadoInscricao validarInscricao(const QString &digitos, TipoInscricao tipo, QString *mensagemFalha = nullptr);
// "CNPJ Inválido" or "CPF Inválido".
QString mensagemInscricaoInvalida(TipoInscricao tipo);

// The inscription rule of a validate or focus-lost handler:
//  - empty: the field is marked with mensagemVazia, true (accepted: the save
//    refuses it later);
//  - invalid: "CNPJ Inválido"/"CPF Inválido" ("Aviso"), focus back, Cancel,
//    false;
//  - library failure: its message in a plain box, focus back, Cancel, false;
//  - valid: the mark cleared, true.
bool RegraInscricao(MaskField *campo, TipoInscricao tipo, const QString &mensagemVazia, bool &Cancel);

// --- CEP ---------------------------------------------------------------------

// The CEP rule of a validate or focus-lost handler:
//  - empty: the field is marked with mensagemVazia, true;
//  - BprValidaCep refuses (not 8 digits; it showed its own box): focus back,
//    Cancel, false;
//  - accepted (a place not served included; UF and city filled or opened for
//    typing): the mark cleared, true.
bool RegraCep(MaskField *campo, QComboBox *uf, QLineEdit *cidade, const QString &mensagemVazia, bool &Cancel);

// --- required fields and focus ---------------------------------------------------

// Required-field mark for a text box, a masked field or a combo: marks it
// (MarcaCampoObrigatorio) when its trimmed value is empty, clears the mark
// otherwise. True when filled.
bool marcarSeVazio(QWidget *campo, const QString &mensagem);

// The trimmed value a check reads: ClipText of a masked field, the text of a
// text box, the shown text of a combo.
QString valorCampo(const QWidget *campo);

// Moves the focus to the control; a control that cannot take it (disabled,
// hidden, the window not shown yet) is left alone. False when it could not.
bool tentarFoco(QWidget *controle);

// Enables or disables each of the controls (an edition screen's BprHabilita).
void habilitarControles(std::initializer_list<QWidget *> controles, bool habilitado);

// Dialogs whose "Voltar" is no cancel button take Escape and do nothing, so
// that it never closes them and loses what was typed. Call it first in the
// dialog's keyPressEvent; true when the key was Escape (nothing more to do).
bool ignorarEscape(QKeyEvent *evento);

// One of the hidden text boxes of an edition screen (the operation letter the
// caller writes, the stamp kept at load), named so that callers find it.
QLineEdit *caixaOculta(QWidget *pai, const QString &nome);

// The boxes titled "Aviso": information (refusals and successes) and
// critical (a row gone at load, a deletion refused for what still depends
// on the row).
void avisoInformacao(const QString &mensagem);
void avisoCritico(const QString &mensagem);

// A refusal box ("Aviso", information icon) and the focus back to the field
// (failure ignored).
void avisoCampo(QWidget *campo, const QString &mensagem);
// A plain box (OK, no icon, the application's title): a check library failure.
void caixaSimples(const QString &mensagem);

} // namespace fx
