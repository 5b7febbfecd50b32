#pragma once

// Type-ahead in the editable combo boxes of the title screens.

#include <QStringView>

class QComboBox;
class QWidget;

namespace fx {

// Makes a combo box editable the way the screens use it: the user types into
// it and BprAutoCompletaCombo completes; no completion of Qt's own (it would
// fight ours) and no new item when Enter is pressed. Text pasted or dropped
// into it goes through the type-ahead (digitarNaCombo), whatever key filter
// the combo has.
void configurarComboDigitavel(QComboBox *combo);
// Whether the control is a combo box made by configurarComboDigitavel.
bool ehComboDigitavel(const QWidget *controle);

// Types the text into the combo's edit field at its caret, one character at
// a time (the first replacing the selection), each followed by the
// type-ahead, as if the user had typed it: "0002" chooses the first item that
// begins with "0002". Line breaks, tabs, other control characters and
// characters outside the code page type nothing. Nothing happens to a combo
// without an edit field or with a read-only one.
void digitarNaCombo(QComboBox *combo, QStringView texto);

// Type-ahead for an editable combo, called from its text change
// (QComboBox::editTextChanged). When the text grew since the last call for
// the same screen and combo (or shrank to one character after being longer),
// the first item whose first characters equal the text, without regard to
// case, is chosen, and the completed tail is selected so that the next key
// replaces it. A deletion only records the new length. The length and the
// screen and combo names are kept in gComboDigitacao between calls. Never
// fails. Choosing the item runs the combo's currentIndexChanged handlers as a
// choice by code does.
void BprAutoCompletaCombo(QComboBox *combo);

} // namespace fx
