#pragma once

// Type-ahead in the editable combo boxes of the title screens.

class QComboBox;

namespace fx {

// Makes a combo box editable the way the screens use it: the user types into
// it and BprAutoCompletaCombo completes; no completion of Qt's own (it would
// fight ours) and no new item when Enter is pressed.
void configurarComboDigitavel(QComboBox *combo);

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
