#pragma once

// Compaction of the database file: SQLite's VACUUM rewrites the file in
// place inside one transaction of its own, so the file is never renamed,
// moved or deleted and an interrupted compaction leaves it as it was.

#include "core/erro.h"

#include <QString>

#include <functional>

namespace fx {

// Shows the disk-full message: text and title, for a critical box. The main
// program passes one that opens the box; the upgrade tool passes none and
// the compaction just tries once more.
using AvisoCompactacao = std::function<void(const QString &mensagem, const QString &titulo)>;

inline const QString MensagemDiscoCheioCompactacao = QStringLiteral(
    "Não há mais espaço em disco para salvar os dados. Verifique.");
inline const QString TituloCompactacao = QStringLiteral("Compactando Base de Dados");

// Compacts the database file. False only when the file does not exist.
// Runs on gCnnBanco when it is open on that file (call it after the commit:
// nothing can be compacted inside a transaction), otherwise on a short
// connection of its own. A database another program is using, or any other
// failure, leaves the file as it was and the answer is still true. When the
// disk is full the message goes to aviso and the compaction is tried once
// more.
// tipoMotor and senha are kept for the callers of the old engine (which
// pass 5 and ""); there is no database password, and nothing is written
// back into senha.
bool BprCompactaBancoDados(const QString &caminho, int tipoMotor = 5, const QString &senha = QString(),
                           const AvisoCompactacao &aviso = {});

namespace compactacao {
// The retry rule on its own: runs passo; when it fails with a full disk,
// tells aviso and runs it once more; any other failure (or a second full
// disk, told again) ends it. True when a run of passo succeeded. `falha`,
// when given, receives the text of a failure aviso did not tell (any but a
// full disk, or every one when there is no aviso); empty otherwise; and
// `motor` the engine's own text of that failure, for the log with the box
// that tells it (empty when it is not the engine's).
bool executarComRepeticao(const std::function<void()> &passo, const AvisoCompactacao &aviso, QString *falha = nullptr,
                          TextoDoMotor *motor = nullptr);
} // namespace compactacao

} // namespace fx
