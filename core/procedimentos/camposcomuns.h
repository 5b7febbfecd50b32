#pragma once

// What the field rules of the data-entry screens share with the checks
// that run without a window: the digit counts of the fields and the title
// of the screens' refusals (core/widgets/regrascampos.h builds on them).

#include <QString>

namespace fx {

// The title of the screens' refusals and successes.
inline const QString TituloAviso = QStringLiteral("Aviso");

inline constexpr int DigitosCnpj = 14;
inline constexpr int DigitosCpf = 11;
inline constexpr int DigitosCep = 8;
inline constexpr int DigitosCodigoCedente = 13;

} // namespace fx
