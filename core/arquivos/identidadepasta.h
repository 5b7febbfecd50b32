#pragma once

// A folder's own lasting id, kept in a hidden file of the folder: 32
// lower-case hexadecimal digits and CR LF, made at random the first time it
// is asked for. A path is no proof of a folder: the same path is another
// folder on each workstation, and two computers cloned from one system image
// share even the machine's id. So a remittance run records the id of the
// folder it writes into, and before the program removes a file a run left
// under its temporary name, or forgets the record of one because the file is
// not there, it reads the id in the folder and goes on only when it is the
// recorded one.
//
// The id is written whole under a temporary name and given the file's name
// only where no file is, so that two programs making it at once keep the one
// named first; and the id given is the one read in the folder once it is
// made, never the one a program wrote and another's took the place of (two
// workstations whose folder keeps its locks on each of them see neither
// the other's making nor its files in the making). It is read within a
// small bound and never through a link; a file under the name that holds no
// id is refused, never replaced by another id, which would make the folder
// another. The one exception is an empty regular file: only the claim of a
// naming (nomeacao.h) is one, which a naming killed before its file took
// the name leaves behind, and no id was ever read from it, so it is made
// again once it stayed empty longer than a running naming keeps its claim;
// the temporary files such namings left go with it.

#include <QString>

#include <optional>

namespace fx::arquivos {

// The file in which a folder keeps its id.
inline constexpr char ArquivoDaIdentidade[] = ".fxpasta.id";

// The folder's id, made when it has none, and always as the folder holds
// it once made (two programs at once both answer the one named first). An
// empty file under the name is given the moment a running naming takes to
// give its claim its file (esperarReserva), then replaced by a new id under
// the folder's turn (VezDaPasta), only while it is still that empty file and
// no program making the id holds its temporary file, and the temporary files
// of the id that nobody holds are removed. fx::Erro, naming the file and
// the cause in Portuguese, when it can be neither read nor made: a file
// that cannot be read (another user's, say) is not to be deleted, since
// earlier rows may have recorded the id it holds, and the user is told so
// and, for a refused access, to give this user read access to it; a file
// that was read and is no id (damaged, a link, a FIFO, a folder) is refused
// by its name, and the user is told to delete it so that the program makes
// another; an empty one that cannot be made again is told with its cause;
// and a making lost to another program that keeps changing the name, or
// takes this one's file away before it has the name, is told as another
// program making the id, to try again in a moment.
QString identidadeDaPasta(const QString &pasta);

// The folder's id as it is, never made, never raising: nullopt when the
// folder holds none, or it cannot be read, or it is not a valid id (an
// empty file is none). It shares nothing with the rest of the program, for
// a worker thread to call.
std::optional<QString> lerIdentidadeDaPasta(const QString &pasta);

} // namespace fx::arquivos
