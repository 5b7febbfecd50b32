#pragma once

// The main window's backup and restore, wired to the database maintenance:
// the procedures the shell calls by name (its Backup and restore commands,
// and leaving the program with the backup offer), and the wait window that
// follows the restore. main() and the tests register them once, after the
// shell's own screens.

#include "maintenance/backup.h"
#include "maintenance/restore.h"

namespace fx {
class RegistroTelas;
}

namespace fx::maintenance {

void registrarTelasCopias(fx::RegistroTelas &registro);

// The restore's options with its questions asked in boxes of the title
// `tituloCaixas`: each table's report of refused rows (critical, OK), then
// its question (Yes/No, Yes preselected); the compaction's disk-full
// message in a critical box.
restauracao::Opcoes opcoesRestoreComCaixas(const QString &tituloCaixas);

// The backup's answers asked in boxes and the save dialog, as the engine
// describes them.
backup::Respostas respostasBackupComCaixas();

} // namespace fx::maintenance

namespace fx {

// The backup command of the main window and of leaving the program, made by
// `usuario` (the name its log line carries): the engine with the boxes
// above, then its closing boxes. True: the copy was made, or the user
// declined at the first question, or this is a bank branch's workstation
// (nothing is asked). False: the user cancelled the dialog, or the copy
// failed (after its message).
bool BprBackup(const QString &usuario);
bool BprBackup(const QString &usuario, const backup::Copia &copia);

// The main program's restore: the engine with the boxes above and the run's
// hold on the use of the database (shell/usobanco.h), then its failure in a
// box (OK, no icon). True once the copy is committed, also when the
// compaction failed afterwards.
bool BprRestore(const QString &arquivo, restauracao::Acompanhamento *acompanhamento = nullptr);

} // namespace fx
