#pragma once

// The backup: a copy of the open database in a file the user chooses,
// proposed in the backup folder under the database file's name stamped with
// the date and time (fxdata.mdb.20240131154502), recorded in fxmain.log.
//
// The copy is SQLite's own backup of the open connection, so the program's
// connection stays open and a copy is consistent even while another
// workstation reads the database. It is written to a temporary file beside
// the target (the target's name + ".parcial-" + six letters or digits) and
// takes the target's name only when whole: a failed copy never leaves half a
// backup behind, nor spoils a file it was to replace. A copy that was killed
// leaves its temporary file (and the copy's journal); the next copy into the
// same folder, by either program, removes such leftovers, and only them: a
// temporary file is locked while its copy runs, so a copy that another
// workstation is making into a shared folder is left alone.
//
// A backup file gets mode 0660 and a backup folder the program makes 0770,
// whatever the umask, as the database and its folder.
//
// The upgrade tool names and copies its automatic backup the same way
// (nomeProposto, copiarArquivo) and shows the same failure boxes
// (executarComTratamento).

#include "platform/plataforma.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace fx {

class Conexao;

namespace backup {

inline const QString PerguntaGerar = QStringLiteral("Gerar arquivo Back Up ?");
inline const QString Conselho =
    QStringLiteral("É aconselhavel manter uma cópia da base de dados em mídia removível ou outra máquina.");
inline const QString TituloDialogo = QStringLiteral("Informe o caminho onde o arquivo de backup será salvo");
inline const QString MensagemEmUso =
    QStringLiteral("Não foi possivel efetuar o backup pois existem usuários utilizando o programa. Tente mais tarde.");
inline const QString MensagemDiscoCheio =
    QStringLiteral("Não há espaço para salvar a base no diretório informado. Exclua alguns arquivos e tente novamente "
                   "mais tarde.\nDeseja tentar novamente ?");
inline const QString MensagemSemPermissao = QStringLiteral("Você não tem permissão para salvar no diretório informado.");

// The database file's name, ".", and the moment as yyyymmddhhnnss.
QString nomeProposto(const QString &caminhoBanco, const QDateTime &momento);

// The error number of a failed file operation of the system (errno):
// PermissaoNegada for a refused access or a read-only medium, DiscoCheio
// for a full disk, quota or size limit, ErroCaminho for anything else.
int numeroDoErroDeSistema(int erroSistema);

inline const QString MensagemSemReabrir = QStringLiteral(
    "O backup não foi feito e não foi possível abrir a base de dados novamente. Feche o programa e abra-o de novo.");

// Creates a backup folder (one level) with mode 0770 when it does not exist.
// Raises fx::Erro: ErroCaminho when a file has the folder's name, or the
// number of the system's error.
void criarPasta(const QString &pasta);

// Removes from `pasta` the temporary files of copies that did not end (and
// their journals), leaving those of a copy still running. What cannot be
// removed stays, without a word: the copy goes on all the same.
void removerSobras(const QString &pasta);

// Copies the database open on `origem` to `destino`. Raises fx::Erro:
// PermissaoNegada (the target refuses access, or another program keeps the
// database locked for writing beyond the wait), DiscoCheio, ErroCaminho (the
// target's folder cannot be reached, or the target is a folder), or another
// number. The open database itself is never a valid target. `aMeio`, when
// given, runs once while the copy is half written into its temporary file
// (how an interrupted copy is made on purpose).
void copiarBanco(Conexao &origem, const QString &destino, const std::function<void()> &aMeio = {});
// The same from a database file (the upgrade tool, before it opens it).
void copiarArquivo(const QString &origem, const QString &destino, const std::function<void()> &aMeio = {});

// After a backup that failed: gCnnBanco is opened again when an earlier
// failure left it closed. Empty when it is open; otherwise why it could not
// be opened, for the caller to tell.
QString reabrirBanco();

// Runs a step of a backup and shows its failure: permission denied and path
// errors each with their box, then false; a full disk asks whether to try
// again (No is the default) and runs the step again on Yes; any other
// failure shows its own text, then false. True when the step ran.
bool executarComTratamento(const std::function<void()> &passo, const QString &titulo = plataforma::TituloAplicacao);

// How BprBackup copies; tests put failures in its place.
using Copia = std::function<void(const QString &destino)>;

} // namespace backup

// The backup command of the main window and of leaving the program, made by
// `usuario` (the name its log line carries). True: the copy was made, or the
// user declined at the first question, or this is a bank branch's
// workstation (nothing is asked). False: the user cancelled the dialog, or
// the copy failed (after its message). A copy that succeeded whose log line
// could not be written is a success, told apart.
bool BprBackup(const QString &usuario);
bool BprBackup(const QString &usuario, const backup::Copia &copia);

} // namespace fx
