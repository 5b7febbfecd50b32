#pragma once

// How a failure of the database engine reaches the program: one fx::Erro
// per result code, whatever path ran the statement. The number tells the
// kind of failure (the callers test it), the text is a sentence for the user
// in Portuguese, and the error keeps the engine's extended result code and
// its own text, which is English and never shown: the error carries it to
// the place that tells the failure, whose box takes it along
// (plataforma::Caixa::textosDoMotor) and writes it to fxmain.log with the
// box's text (registrarMostrado), so that the log explains the box. A
// failure the program handles without a box (a lock it waits out, a row it
// refuses and tries again) leaves nothing behind.
//
//   if (rc != SQLITE_OK)
//       throw fx::dados::erroDoSqlite(db, rc);
//   ...
//   } catch (const fx::Erro &e) {
//       if (!fx::dados::violacaoDeRegra(e))
//           throw;          // disk, corruption, lock...: not a refused row
//       ...
//   }

#include "core/erro.h"

#include <QList>
#include <QString>

#include <exception>

struct sqlite3;

namespace fx::dados {

// Error numbers of the database layer. Besides these, an engine failure
// comes back as fx::Erro::FalhaProvedor (a rule of the database refused the
// change: duplicate key, a missing required value, a value of the wrong
// type), fx::Erro::ErroCaminho (the file cannot be opened),
// fx::Erro::PermissaoNegada (read-only file, no permission),
// fx::Erro::DiscoCheio and fx::Erro::FalhaInterna (any failure the program
// cannot tell).
inline constexpr int ErroComando =
    -2147217900; // the statement was refused: syntax, unknown table or column, wrong number of values
inline constexpr int TransacaoDesfeita = -2147168242; // the commit found the transaction already undone
inline constexpr int BancoOcupado = 3260;             // another program holds the database locked beyond the wait
inline constexpr int SemRegistroAtual = 3021;         // a field was read past the last row
inline constexpr int CampoInexistente = 3265;         // the record set has no field of that name
inline constexpr int ConexaoFechada = 3704;           // the connection is not open
inline constexpr int ErroDisco = 3043;                // the disk failed a read or a write, or a file is too large for it
inline constexpr int BancoDanificado = 3049;          // the file is not a database or is damaged
inline constexpr int SemMemoria = 7;                  // the engine ran out of memory
inline constexpr int Interrompido = -2147217842;      // the engine stopped the statement before its end
inline constexpr int ValorGrande = -2147217833;       // a text or a value too big for the database

// Numbers of the program's own checks on the database.
inline constexpr int NadaGravado = 3197;       // a write changed other rows than the ones it had to (usually none)
inline constexpr int OperacaoInvalida = 3219;  // the operation cannot run in the database's present state
inline constexpr int TabelaInexistente = 3078; // a table the operation needs is missing
inline constexpr int TipoIncompativel = 13;    // a stored value is not of the type its column holds

// The engine's result code of a file that is not a database or is damaged,
// for a report of the engine's own check that came without an error.
inline constexpr int CodigoBancoDanificado = 11;

// The number for an engine result code, extended or primary.
int numeroDoCodigo(int codigo);
// The engine's own short text for a result code.
QString textoDoCodigo(int codigo);
// The sentence the user reads for a result code's kind of failure.
QString fraseDoCodigo(int codigo);
// The error for an engine result code (extended or primary) and the
// engine's own text (kept for the log).
Erro erroDoBanco(int codigo, const QString &textoMotor);
// The error of an engine failure told by a sentence of the caller's, with
// the engine's code and text kept for the log.
Erro erroDoMotor(int numero, const QString &mensagem, int codigo, const QString &textoMotor);
// The error of a failed call on a connection: its extended code and text
// when the connection has them, else those of `rc`. A file the engine could
// not open has the system's cause in Portuguese beneath; on an open
// database that file is the journal (or a temporary file), and the sentence
// says so, with the cause that making a file in the database's folder meets
// (the engine's own record of it is the error of a read-only second try,
// "no such file", whatever the first one met, unless the file layer kept
// it). A file refused for what is in its place (a FIFO, a device, a folder)
// is named with what it is, as arquivos::ErroArquivoRecusado.
Erro erroDoSqlite(sqlite3 *conexao, int rc);

// The text for the user of a failure that reaches a box only later, as a
// plain string (a rule's result that its screen shows): causaDaFalha(e). The
// engine's text of an error of the engine waits, with the sentence, for the
// box whose text holds that sentence, which writes it to the log
// (registrarMostrado). Only for a text on its way to a box: an error the
// program handles otherwise is never passed here. A failure the caller
// shows itself goes with its box (plataforma::Caixa::textosDoMotor).
QString textoParaCaixa(const std::exception &e);
// A box is shown with `textoMostrado`, telling the failures whose engine
// texts are `textosDoMotor`: those texts, and the ones waiting for a
// sentence the box shows (textoParaCaixa), are written to fxmain.log, each
// once with its code, followed by the box's text (the log line carries the
// moment); the waiting ones are forgotten. A box that tells no failure of
// the engine writes nothing. A log that cannot be written is passed by. The
// program's application object calls this for every box.
void registrarMostrado(const QString &textoMostrado, const QList<TextoDoMotor> &textosDoMotor) noexcept;

// The errno that making a new file in `pasta` meets now (a full disk, a
// disk that fails, a read-only medium), through the system call the engine
// opens its files with; ENOSPC also when the folder's disk has no room left
// although a file could be made; 0 when nothing is wrong. Nothing stays
// behind.
int erroAoCriarArquivoEm(const QString &pasta);
// The errno that opening the existing `arquivo` for writing meets now, the
// same way; 0 when it opens.
int erroAoAbrirParaGravar(const QString &arquivo);

// True when the engine refused a change because a rule of the database
// forbids it (a constraint, a value of the wrong type): the row is at
// fault, not the disk, the file or the lock.
bool violacaoDeRegra(const Erro &e);
// True when the engine refused the change for a duplicate key.
bool chaveDuplicada(const Erro &e);

} // namespace fx::dados
