#pragma once

// The main window's backup and restore, wired to the database maintenance:
// the procedures the shell calls by name (its Backup and restore commands,
// and leaving the program with the backup offer), and the wait window that
// follows the restore. main() and the tests register them once, after the
// shell's own screens.

namespace fx {
class RegistroTelas;
}

namespace fx::maintenance {

void registrarTelasCopias(fx::RegistroTelas &registro);

} // namespace fx::maintenance
