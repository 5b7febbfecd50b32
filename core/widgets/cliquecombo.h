#pragma once

// The Click of a drop-down list as the screens handle it.

#include <functional>

class QComboBox;
class QObject;

namespace fx {

// Calls `clique` with the chosen index whenever a drop-down list's choice
// changes, by the user or by code, and also when the user opens the list
// and chooses again the entry already shown: choosing a model or a place
// a second time does what choosing it the first time did. `contexto` ends
// the connection when it is destroyed.
void aoClicarCombo(QComboBox *combo, QObject *contexto, std::function<void(int)> clique);

} // namespace fx
