#pragma once

// The backup: a copy of the open database in a file the user chooses,
// proposed in the backup folder under the database file's name stamped with
// the date and time (fxdata.mdb.20240131154502), recorded in fxmain.log.
//
// The copy is SQLite's own backup of the open connection, so the program's
// connection stays open and a copy is consistent even while another
// workstation reads the database. It is written to a temporary file beside
// the target (the target's name + ".parcial-" + six letters or digits) and
// takes the target's name only when whole and passed by the check the
// restore makes of a backup (restauracao::verificarArquivo: the engine's
// quick check, then its tables, columns and values against the system's
// database, the fxdata_NEW.mdb of the program folder): a failed copy never
// leaves half a backup behind, nor spoils a file it was to replace, and the
// copy of a damaged database, which the restore would refuse, is removed and
// the database told as damaged.
//
// The target's folder is opened once, and the check of the target, the
// temporary file, the copy and its naming are all in that folder, whatever
// its path leads to meanwhile. The copy is named as every file the program
// writes for the user (core/arquivos/nomeacao.h): onto a free name, or in
// place of the very file the user agreed to replace, by an exchange, judged
// after by its device and inode. A backup removes only what it made itself:
// its own temporary file, known by its inode (and the journal the engine
// keeps beside it). A copy that was killed leaves its temporary file, which
// no later copy removes: a file of that name may be anyone's (a remittance
// file named so, for one).
//
// A backup file gets mode 0660 and a backup folder the program makes 0770,
// whatever the umask, as the database and its folder.
//
// The backup opens no box: it takes the user's answers through callbacks
// and returns the boxes its screen shows (maintenance/telas_copias.h). The
// upgrade tool names and copies its automatic backup the same way
// (nomeProposto, copiarArquivo) and shows the same failure boxes (executar).

#include "platform/plataforma.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace fx {

class Conexao;

namespace backup {

inline const QString PerguntaGerar = QStringLiteral("Gerar arquivo Back Up ?");
inline const QString Conselho = QStringLiteral(
    "É aconselhável manter uma cópia da base de dados em mídia removível ou outra máquina.");
inline const QString TituloDialogo = QStringLiteral("Informe o caminho onde o arquivo de backup será salvo");
inline const QString MensagemEmUso = QStringLiteral(
    "Não foi possível efetuar o backup pois existem usuários utilizando o programa. Tente mais tarde.");
inline const QString MensagemDiscoCheio = QStringLiteral(
    "Não há espaço para salvar a base no diretório informado. Exclua alguns arquivos e tente novamente "
    "mais tarde.\nDeseja tentar novamente ?");
inline const QString MensagemSemPermissao = QStringLiteral("Você não tem permissão para salvar no diretório informado.");
// %1: the database. The sentence of a damaged database follows on its own
// paragraph (dados::fraseDoCodigo).
inline const QString MensagemBancoDanificado = QStringLiteral("O backup da base de dados %1 não foi feito.");
// %1: the database of the system's shape a copy is checked against (the
// program folder's fxdata_NEW.mdb), %2: what is wrong with it.
inline const QString MensagemSistemaInvalido = QStringLiteral(
    "O backup não foi feito: o arquivo %1, o banco de dados do sistema com que a cópia é conferida, não é uma base de "
    "dados válida.\n\n%2");

// The database file's name, ".", and the moment as yyyymmddhhnnss.
QString nomeProposto(const QString &caminhoBanco, const QDateTime &momento);

// The error number of a failed file operation of the system (errno), by the
// three kinds of failure the backup tells with boxes of their own:
// PermissaoNegada for a refused access or a file in use, DiscoCheio for a
// full disk, quota or size limit, ErroCaminho for a read-only medium or a
// folder where a file goes. Anything else (a folder that does not exist, a
// disk that fails) is FalhaInterna, told by its cause.
int numeroDoErroDeSistema(int erroSistema);

inline const QString MensagemSemReabrir = QStringLiteral(
    "O backup não foi feito e não foi possível abrir a base de dados novamente. Feche o programa e abra-o de novo.");

// Creates a backup folder (one level) with mode 0770 when it does not exist.
// Raises fx::Erro: ErroCaminho when a file has the folder's name, or the
// number of the system's error (numeroDoErroDeSistema) with its cause.
void criarPasta(const QString &pasta);

// %1: the folder. The caller says what was not done and what to do.
inline const QString MensagemPastaDeRemessas = QStringLiteral(
    "A pasta '%1' guarda arquivos de remessa, lidos pelo programa de transmissão, e não recebe backups");

// A target the copy refuses before anything under its name changes, the
// file there kept: a file the program keeps, a folder of remittance files,
// another file under the name, a folder that cannot replace a file safely
// or whose turn cannot be had. Its number is the failure's
// (dados::OperacaoInvalida, arquivos::ErroArquivoRecusado); the backup's
// dialog comes back after it.
class AlvoRecusado : public Erro {
public:
    using Erro::Erro;
};

// The file the user agreed to replace: the regular file under the name when
// the user said so (never through a link), by its device and inode.
struct Substituivel {
    quint64 dispositivo = 0;
    quint64 inode = 0;
};

// The database of the system's shape that a backup is checked against:
// the fxdata_NEW.mdb of the program folder.
QString bancoDoSistema();

// Copies the database open on `origem` to `destino`. Raises fx::Erro:
// PermissaoNegada (the target refuses access, or another program keeps the
// database locked for writing beyond the wait), DiscoCheio, ErroCaminho (the
// target is a folder or on a read-only medium), dados::BancoDanificado (the
// copy fails the restore's check of a backup against `sistema`, a database
// of the system's shape, bancoDoSistema() when empty:
// MensagemBancoDanificado, naming the database, and the sentence of a
// damaged database; the check's report is the error's cause), or another
// number whose text names the cause in Portuguese (the target's folder does
// not exist, the disk fails, `sistema` cannot be opened). A full
// disk or a disk that fails when the temporary file (or its journal) is
// opened is told as such. The copy has succeeded only once its folder holds
// the new name on the disk: a folder that refuses the sync fails it by the
// same numbers, the whole copy left under the target's name. A file the
// program keeps (core/procedimentos/arquivosguardados.h: the open database
// and its files, ...) is never a valid target: dados::OperacaoInvalida,
// naming it, before anything is written; nor is a folder of remittance
// files (one that holds a folder's id, core/arquivos/identidadepasta.h):
// dados::OperacaoInvalida, MensagemPastaDeRemessas. The copy takes a free
// name, or the place of `substituivel`, the file the user agreed to
// replace, while that very file is under the name: another file there
// (another file took the name, or the agreed one was replaced meanwhile),
// a folder that cannot replace a file safely or whose turn cannot be had,
// and a temporary name that no longer leads to the copy are failures that
// name the cause, the file there kept. `aMeio`, when given, runs once
// while the copy is half written into its temporary file (how an
// interrupted copy is made on purpose).
void copiarBanco(Conexao &origem, const QString &destino, const std::function<void()> &aMeio = {}, const QString &sistema = {},
                 const std::optional<Substituivel> &substituivel = std::nullopt);
// The same from a database file (the upgrade tool, before it opens it).
void copiarArquivo(const QString &origem, const QString &destino, const std::function<void()> &aMeio = {},
                   const QString &sistema = {}, const std::optional<Substituivel> &substituivel = std::nullopt);

// After a backup that failed: the connection is opened again when an
// earlier failure left it closed. Empty when it is open; otherwise why it
// could not be opened, for the caller to tell in a box (dados::textoParaCaixa).
QString reabrirBanco(Conexao &conexao);

// A Yes/No question of the backup, put to the user as the box describes it:
// true on Yes. Never called while a transaction is open.
using Pergunta = std::function<bool(const plataforma::Caixa &pergunta)>;

// How a step of a backup ended.
struct Execucao {
    bool executado = false;
    // The box of its failure, for the caller to show (OK). None when the
    // step ran, or when the user chose not to try again on a full disk.
    std::optional<plataforma::Caixa> falha;
};

// Runs a step of a backup. A full disk asks `tentarDeNovo` (the question
// MensagemDiscoCheio, Yes/No with No preselected, exclamation) and runs the
// step again on Yes, as often as it is still full; no answer counts as No.
// Permission denied and path errors each return their box (MensagemEmUso,
// MensagemSemPermissao), any other failure its own text, all critical. The
// boxes carry `titulo`.
Execucao executar(const std::function<void()> &passo, const Pergunta &tentarDeNovo,
                  const QString &titulo = plataforma::TituloAplicacao);

// How the backup copies; tests put failures in its place.
using Copia = std::function<void(const QString &destino)>;

// What the backup asks of the user, in this order, each outside any
// transaction: whether to make it (PerguntaGerar), the advice (Conselho, a
// notice), the file in the save dialog, a notice when the file chosen is
// one the program keeps or is in a folder of remittance files
// (MensagemPastaDeRemessas; the dialog comes back), whether to replace a
// file that exists (No goes back to the dialog; Yes agrees to replace that
// very file), whether to try again on a full disk, and a notice when the
// copy itself refuses the target (the file there kept: another file under
// the name, a folder that cannot replace it safely, a file the program
// keeps there now; the dialog comes back).
// A missing answer does nothing: No, or the dialog cancelled.
struct Respostas {
    Pergunta perguntar;
    // A box shown while the backup still asks (OK).
    std::function<void(const plataforma::Caixa &aviso)> avisar;
    // The chosen file; none or empty: cancelled.
    std::function<std::optional<QString>(const plataforma::DialogoArquivo &dialogo)> escolherArquivo;
};

struct Resultado {
    // The copy was made, or the user declined at the first question, or
    // this is a bank branch's workstation (nothing is asked). False: the
    // user cancelled the dialog, or a step failed.
    bool feito = false;
    QString destino; // the backup file, once made
    // The boxes the screen shows at the end, in order, each with OK: the
    // failure of a step, or the success and then a log line that could not
    // be written (a success all the same).
    QList<plataforma::Caixa> mensagens;
};

// The backup of the main window and of leaving the program of the database
// of `conexao`, made by `usuario` (the name its log line carries), copying
// with `copia` (none: that database, open or closed). Opens no box: a
// failure of a step is told in the result.
Resultado gerarBackup(Conexao &conexao, const QString &usuario, const Respostas &respostas, const Copia &copia = {});

} // namespace backup

} // namespace fx
