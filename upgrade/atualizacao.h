#pragma once

// The upgrade of a data folder when a new version is installed over it: the
// work of fxupgrade, which runs it on the folder that holds its own program
// file (the data folder). The new version's empty database fxdata_NEW.mdb
// lies beside the old fxdata.mdb; the backup folder is ../backup.
//
//  1. The tool refuses to work in a folder that holds fxmain (the program
//     folder, with the build's own fxdata_NEW.mdb), and in a folder it
//     cannot write (it makes, renames and removes files there).
//  2. It takes the lock that every running main program holds shared
//     (core/dados/travauso.h), exclusively: while a main program runs on the
//     database nothing is done. It keeps it to the end, so no main program
//     opens a database of the folder while the tool works on it.
//  3. An upgrade killed between the two renames of step 7 left the old
//     database aside as fxdata.mdb.anterior (the main program refuses such a
//     folder). When nothing took the live name, the old database goes back
//     under it and the upgrade starts over; when another database did, the
//     tool stops and says what to do.
//  4. It refuses a folder without fxdata_NEW.mdb, or where that file is not
//     a whole database of the new version.
//  5. BprBackupAutomatico copies fxdata.mdb to ../backup/fxdata.mdb.
//     yyyymmddhhnnss (nothing to copy on a first installation). An old
//     database the copy cannot read as one, or whose copy fails the check the
//     restore makes of a backup against fxdata_NEW.mdb (no database, damaged,
//     also deep inside a table, a table or column not the new database's, a
//     value its column would not take), is refused there by its name and
//     stays as it was; no copy is left.
//  6. The old data are restored into fxdata_NEW.mdb, under that name, from
//     the backup copy with the restore of the database maintenance (a
//     duplicate payer found by its inscription as stored); what a database
//     of an earlier version did not keep is derived from what it holds
//     (maintenance/restore_derivacao.h); a bank's answer dated more than
//     DiasDepoisDeHoje days after the upgrade's day (a bad date, which would
//     refuse every later answer) is kept undated, and each such title is
//     named in the data folder's log (fxmain.log) once the upgrade is done;
//     the built-in users are re-created, the cleaned-up data left empty, and
//     the result compacted. The live database has not moved: a failure or a kill
//     up to here leaves it in place, and a new run restores into the new
//     database again (the restore replaces what it copies). A copy the
//     restore's check refuses is the old database page by page: the old
//     database is refused by its name, as in step 5, and the copy this run
//     made is removed while its name still leads to it.
//  7. After the restore's commit no connection may be using the database
//     (an exclusive transaction is tried); the old file is renamed aside,
//     fxdata_NEW.mdb takes its name, and the old file is removed (the backup
//     copy keeps it). The live name is empty only between those two renames.
//  8. The database file gets mode 0660 and the data folder 0770, checked.
//
// From the backup copy to the swap, a progress window shows each step (the
// backup copy, each table the restore copies or derives, the compaction, the
// swap), and each goes to standard error too, so that a run nobody watches
// says what it is doing. It shows a box only when something fails.
//
// When a step fails, whatever was moved is put back and a box says why;
// nothing fails without a word. Every box also goes to standard error, so a
// run that nobody watches tells there what it stopped on.
//
// For the tests of a killed upgrade only: the environment variable
// FXUPGRADE_PARADA, when set, names a moment (backup, restauracao,
// compactacao, troca) at which the tool stops itself (SIGSTOP), in the middle
// of that step, for the test to kill it there.

#include "platform/plataforma.h"

#include <QString>

#include <functional>

namespace fx::atualizacao {

inline const QString TituloCaixas = QStringLiteral("Faturix - Atualização da Base de Dados");

// The old database while the new one takes its place.
inline const QString SufixoAnterior = QStringLiteral(".anterior");

inline constexpr unsigned ModoBanco = 0660;
inline constexpr unsigned ModoPasta = 0770;

// The texts of the tool's own boxes (%1 and %2 as each says).
namespace Mensagens {
// %1: the folder.
inline const QString PastaDoPrograma = QStringLiteral(
    "O fxupgrade deve ser executado na pasta de dados, não na pasta do programa (%1).\n"
    "Copie o fxupgrade e o novo fxdata_NEW.mdb para a pasta de dados e execute-o lá.");
// %1: the missing file.
inline const QString SemBancoNovo = QStringLiteral("O arquivo %1 não foi encontrado. A base de dados não foi alterada.");
// %1: the file, %2: the cause.
inline const QString BancoNovoInvalido = QStringLiteral(
    "O arquivo %1 não é uma base de dados válida. A base de dados não foi alterada.\n\n%2");
// %1: the old database, which its backup copy could not read, or whose copy
// the engine's check found damaged.
inline const QString BancoInvalido = QStringLiteral(
    "O arquivo %1 não é uma base de dados válida ou está danificado e não pôde ser atualizado. A base de dados foi "
    "mantida como estava.");
// %1: the backup copy of a database that was refused, %2: the cause.
inline const QString CopiaNaoApagada = QStringLiteral("Não foi possível apagar a cópia %1 da base de dados recusada: %2");
// %1: the folder, %2: the cause.
inline const QString PastaSemGravacao = QStringLiteral(
    "Não é possível gravar na pasta de dados %1 (%2). O fxupgrade cria, renomeia e apaga arquivos nessa pasta: "
    "permita a gravação nela e execute-o novamente. A base de dados não foi alterada.");
// %1: the old database kept aside by an upgrade that did not end, %2: the
// database that took the live name.
inline const QString AtualizacaoInterrompida = QStringLiteral(
    "Uma atualização anterior não terminou: a base de dados anterior está guardada em %1 e há outra base de dados em "
    "%2.\nPara refazer a atualização, mova %2 para fora da pasta de dados, renomeie %1 para fxdata.mdb, coloque na "
    "pasta de dados o fxdata_NEW.mdb da nova versão (se ele não estiver lá) e execute o fxupgrade novamente. Nenhum "
    "arquivo foi alterado.");
// %1: the old database, %2: the cause.
inline const QString SemRecolocarInterrompida = QStringLiteral(
    "Uma atualização anterior não terminou e não foi possível recolocar a base de dados anterior, que está guardada em "
    "%1. Renomeie-a para fxdata.mdb e execute o fxupgrade novamente.\n\n%2");
inline const QString EmUso = QStringLiteral(
    "Não foi possível atualizar a base de dados pois existem usuários utilizando o programa. Feche o programa em "
    "todas as estações e tente novamente. A base de dados não foi alterada.");
// %1: the cause.
inline const QString SemTrava = QStringLiteral(
    "Não foi possível verificar se a base de dados está em uso. A base de dados não foi alterada.\n\n%1");
// %1: the cause.
inline const QString FalhaTroca = QStringLiteral(
    "Não foi possível colocar a nova base de dados no lugar da anterior. A base de dados anterior foi "
    "mantida.\n\n%1");
// %1: the cause, %2: the backup copy.
inline const QString FalhaRestore = QStringLiteral(
    "Os dados da base anterior não puderam ser copiados para a nova base. A base de dados anterior foi mantida e a "
    "cópia de segurança está em %2.\n\n%1");
inline const QString RestoreInterrompido = QStringLiteral(
    "A cópia dos dados para a nova base foi interrompida. A base de dados anterior foi mantida e a "
    "cópia de segurança está em %1.");
// %1: why it had to be put back, %2: where the old database is, %3: the cause.
inline const QString SemRecolocar = QStringLiteral(
    "%1\n\nNão foi possível recolocar a base de dados anterior, que está guardada em %2. Execute o fxupgrade "
    "novamente, ou renomeie-a para fxdata.mdb, antes de usar o programa.\n\n%3");
// %1: the cause.
inline const QString SemPermissoes = QStringLiteral(
    "A base de dados foi atualizada, mas não foi possível ajustar as suas permissões de acesso.\n\n%1");
// %1: the old database left aside, %2: the cause, %3: the backup copy.
inline const QString AnteriorNaoApagada = QStringLiteral(
    "A base de dados foi atualizada, mas não foi possível apagar a base anterior %1, e o programa não abre a pasta de "
    "dados enquanto ela estiver lá. Apague-a (a cópia de segurança dos dados anteriores está em %3).\n\n%2");
// The log's line of an answer of the bank whose date the upgrade removed
// (%1: the nosso número, %2: the beneficiary, %3: the date).
inline const QString DataRemovida = QStringLiteral("título %1 do cedente %2: a data %3 da resposta do banco foi removida");
} // namespace Mensagens

// The steps the upgrade shows (with the restore's, restore.h) in its
// progress window and on standard error.
inline const QString LegendaBackup = QStringLiteral("Fazendo o backup automático da base de dados...");
inline const QString LegendaTroca = QStringLiteral("Colocando a nova base de dados no lugar da anterior...");

// How the backup copy is made: from the database file to the copy's path.
// Raises fx::Erro with the numbers of maintenance/backup.h. Tests put
// failures in its place.
using Copia = std::function<void(const QString &banco, const QString &destino)>;

struct Opcoes {
    Copia copia; // empty: fx::backup::copiarArquivo
};

// The backup copy of the folder's database in ../backup, named
// fxdata.mdb.yyyymmddhhnnss from the platform clock. True when the upgrade
// may go on: the copy was made (its path in caminhoCopia), or there is no
// database to copy (caminhoCopia left empty). A failure shows its box (a
// full disk asks whether to try again) and gives false.
bool BprBackupAutomatico(const QString &pasta, QString &caminhoCopia, const Opcoes &opcoes = {});

// The whole upgrade of the data folder `pasta`. True when the folder holds
// the new database with the old data and its access rights are set; false
// after a box that says what failed (and what to do).
bool Main(const QString &pasta, const Opcoes &opcoes = {});

} // namespace fx::atualizacao
