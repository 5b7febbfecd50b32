#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The workstation the program runs on: its computer name, from libhostinfo,
// and whether it is one of the bank's branch workstations or a customer's.

namespace fx {

// The text BprAmbienteEstacao answers when the name cannot be had.
inline const QString EstacaoErro = QStringLiteral("ERRO");

// The computer's name with the blanks at both ends removed, as libhostinfo
// answers it (function "4", sub-function "15"); "ERRO" when the library or
// its function is missing or the library reports a failure. Never raises.
QString BprAmbienteEstacao();

// True on a bank branch's workstation: the first three characters of the
// computer name, upper-cased, equal one of the branch prefixes of
// fxopcoes.ini. With no prefix configured no workstation is a branch, and a
// name that cannot be had means a customer's workstation. The remittance
// folder, the backup on leaving and the backup and restore commands depend
// on it.
bool BprEstacaoAgencia();

namespace Estacao {

// The computer name, or nothing when the library fails (see above).
std::optional<QString> nomeComputador();

// The rule of BprEstacaoAgencia for a given name and prefixes (upper-case, as
// fx::Opcoes::prefixosAgencia gives them).
bool ehAgencia(const QString &nome, const QStringList &prefixos);

} // namespace Estacao

} // namespace fx
