#pragma once

// The files the program keeps, which a file the user names is never one of:
// a remittance run and a backup (the copies themselves, and their save
// dialogs, which ask again) refuse such a target before anything is written,
// even one the user agreed in the dialog to replace.
//
// The files kept:
//   - the open database, its lock of use (core/dados/travauso.h), its file
//     of the writers' turn (core/dados/vezescrita.h) and its journals
//     ("-journal", "-wal", "-shm"), and the same of the data folder's
//     fxdata.mdb, whether or not it is the database in use (a workstation
//     pointed at a shared database keeps its former data there);
//   - the data folder's own files: fxconfig.INI, fxopcoes.ini, cor.ini,
//     modelo.fxt and fxmain.log;
//   - the program folder's fxdata_NEW.mdb and the program's own files there
//     (fxmain, fxupgrade and its libraries, lib<name>.so), and the running
//     program's executable wherever it is;
//   - in any folder, a name the program gives its own files in a folder it
//     writes remittances into (core/arquivos/nomesdoprograma.h);
//   - a file a row of the record of remittance files (TBREMESSA_GRAVADA)
//     names: its folder and temporary name, and, while the row is 'R' (a
//     committed remittance whose file waits for its name), its folder and
//     chosen name. The rows looked at are those under one of the names the
//     target leads to;
//   - a file there that the database records as the file of a remittance it
//     holds as sent (TBREMESSA: the folder's id and inode the run recorded,
//     and the name it chose; core/procedimentos/remessasenviadas.h),
//     whatever the file carries now: judged by the id the target's folder
//     holds and its inode now (core/arquivos/identidadepasta.h), and its
//     name as below, never by a row's text alone.
//
// A file is judged as the system says: one that exists by its device and
// inode (links followed, as an opening follows them), and a name that may
// come by its folder and its name, for the entry the target would take and,
// when the target is a link that leads nowhere yet, for the file the link
// would make. A folder is one by its device and inode (whatever path leads
// to it: a link, "..", /proc/self/root, a bind mount), or, where the system
// gives it none, by its path as the system resolves it; a name is one in any
// case of its letters where its folder takes names so
// (arquivos::pastaIgnoraMaiusculas): the names of the program's own files,
// its libraries and the rows' names alike.

#include <QString>

#include <optional>

namespace fx {

class Conexao;

namespace arquivos {
class Pasta;
}

namespace guardados {

// A file the program keeps, as a target the user named.
struct ArquivoGuardado {
    // The kept file as the program knows it (empty for a name the program
    // gives its files in any folder).
    QString arquivo;
    // What the target is, for the user, without an ending:
    // "O arquivo '<target>' é o arquivo de configuração (<kept file>)"; the
    // caller says what was not done and what to do.
    QString frase;
};

// Whether `alvo` (a path, absolute or relative to the current folder) is, or
// would be written as, a file the program keeps, for the database open on
// `conexao`. The record's rows are read on `conexao` while it is open; a
// closed connection's path still names the database's own files. Database
// failures raise fx::Erro; the record is read last, so a failure leaves only
// its rows unjudged. Outside a transaction or inside one alike.
std::optional<ArquivoGuardado> arquivoGuardado(Conexao &conexao, const QString &alvo);
// The same of the name `nome` in the folder opened `pasta`, which the
// caller named `alvo`: what will be written there is judged, whatever the
// path leads to meanwhile.
std::optional<ArquivoGuardado> arquivoGuardado(Conexao &conexao, const arquivos::Pasta &pasta, const QString &nome,
                                               const QString &alvo);

} // namespace guardados

} // namespace fx
