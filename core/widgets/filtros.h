#pragma once

// The key filters of the data-entry fields. Each gets the typed character's
// ANSI code (Windows-1252) by reference and leaves it, replaces it by its
// upper-case form, or sets 0 to drop the key. They never show a message.
// The filters that keep plain letters only (names, addresses, cities, UFs,
// the seu número) first turn an accented letter into its base letter, so
// that "José" is kept as "JOSE" rather than "JOS".
// Control codes other than Backspace (8) are dropped by every filter but
// FiltroTeclaMaiuscula, among them Ctrl+C, Ctrl+V and Ctrl+X (3, 22, 24):
// the clipboard shortcuts do nothing in a filtered box. Ctrl+A never reaches
// a filter: it selects the box's whole text.
//
// They are pure functions of the key (FiltroTeclaPercentual also of the
// box's text and selection), and plug into a box through the field
// framework's hook:
//
//   fx::instalarFiltroTecla(txtNome, fx::FiltroTeclaTexto);
//   fx::instalarFiltroTecla(txtNome, fx::filtroComEnter(fx::FiltroTeclaTexto)); // Enter to the default button
//   fx::instalarFiltroTecla(txtPerc_instr12, fx::filtroPercentual(txtPerc_instr12));

#include <QStringView>

#include <functional>

class QLineEdit;

namespace fx {

// The same type as the field framework's hook (core/widgets/campos.h).
using FiltroTecla = std::function<void(int &KeyAscii)>;

// The ANSI upper-case of a code: "a" -> "A", "ç" -> "Ç", "ÿ" -> "Ÿ"; any
// other code unchanged.
int maiusculaAnsi(int KeyAscii);

// The base letter of a letter of the code page written with an accent, a
// cedilla, a tilde, a diaeresis, a ring, a caron or a stroke, in its case:
// "Á" -> "A", "ç" -> "c", "Ñ" -> "N", "ÿ" -> "y", "Š" -> "S", "Ø" -> "O".
// Any other code unchanged, among them the letters that are no base letter
// with a mark: "Æ", "Œ", "ß", "Ð", "Þ", "µ", "ª", "º".
int letraBaseAnsi(int KeyAscii);

// Names and identifications: an accented letter to its base letter, then
// upper-cased; A-Z, 0-9, the blank and Backspace.
void FiltroTeclaTexto(int &KeyAscii);
// Addresses: as FiltroTeclaTexto, and also "," "-" "." "/".
void FiltroTeclaEndereco(int &KeyAscii);
// UF lists: as FiltroTeclaTexto without the blank.
void FiltroTeclaUF(int &KeyAscii);
// Upper-cases the key and drops nothing, accented letters kept as typed (the
// payer's inscription on the title screens, where the mask refuses what does
// not fit).
void FiltroTeclaMaiuscula(int &KeyAscii);
// Day counts and bank numbers: 0-9 and Backspace, no case change.
void FiltroTeclaDigitos(int &KeyAscii);
// The payer's city: as FiltroTeclaTexto without the digits.
void FiltroTeclaCidade(int &KeyAscii);

// Amounts, percentages and terms: 0-9, Backspace and the decimal comma, as
// often and wherever typed (the field's check refuses a text that is no
// number); no case change, the full stop, the minus sign and the blank
// dropped.
void FiltroTeclaValor(int &KeyAscii);
// As FiltroTeclaValor, and also the full stop (the rebate amounts of the
// alteration requests).
void FiltroTeclaValorComPonto(int &KeyAscii);

// The fine percentages: FiltroTeclaValor, and then a digit is also dropped
// when the box's text before the key has at least 3 characters, its last
// comma is its second character, and nothing is selected (`selecionados`,
// the length of the selection): one digit before the comma takes one after
// it. The comma and Backspace always pass; the caret's place is not looked at.
void FiltroTeclaPercentual(int &KeyAscii, QStringView texto, qsizetype selecionados);
// FiltroTeclaPercentual bound to a box: it reads the box's text and
// selection at each key.
FiltroTecla filtroPercentual(QLineEdit *caixa);

// The seu número: as FiltroTeclaTexto, and also "-" and "/".
void FiltroTeclaSeuNumero(int &KeyAscii);
// As FiltroTeclaSeuNumero, and also "\" (the alteration requests).
void FiltroTeclaSeuNumeroComBarraInvertida(int &KeyAscii);

// The filters drop Enter (13) like any other code they do not list; on a
// screen whose window has a default button ("Salvar", a list's search) Enter
// belongs to that button, whatever box holds the focus. The wrapped filter
// lets Enter through untouched, so the window gets it.
FiltroTecla filtroComEnter(FiltroTecla filtro);

} // namespace fx
