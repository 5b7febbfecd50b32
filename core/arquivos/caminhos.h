#pragma once

#include <QString>
#include <QStringView>

namespace fx::arquivos {
struct FormaTemporario;
} // namespace fx::arquivos

namespace fx::Caminhos {

// The names of the program's own files, the same for every part that
// makes, looks for or keeps them: the database in its folder, the empty
// database a version ships (in the program folder, and beside the database
// while the upgrade tool runs), the program and the upgrade tool.
inline const QString NomeBanco = QStringLiteral("fxdata.mdb");
inline const QString NomeBancoNovo = QStringLiteral("fxdata_NEW.mdb");
inline const QString NomePrograma = QStringLiteral("fxmain");
inline const QString NomeAtualizador = QStringLiteral("fxupgrade");

// The program folder is the folder of the running executable; the data,
// backup and remittance folders sit beside it. Tests point the program
// folder elsewhere with definirPastaPrograma().
QString pastaPrograma();
QString pastaDados();    // <programa>/../data
QString pastaBackup();   // <programa>/../backup
QString pastaRemessas(); // <programa>/../remessas

// The empty database of this version shipped in the program folder, of the
// system's shape: <programa>/fxdata_NEW.mdb.
QString bancoDoSistema();

void definirPastaPrograma(const QString &pasta); // empty text: back to the executable's folder

// The temporary name a file is written under until it takes its own (a text
// file written anew, a remittance file): "<name>.XXXXXX.gravando", XXXXXX
// six letters or digits (arquivos::criarTemporario). The ending keeps a file
// the user made beside it (a copy named "modelo.fxt.backup", say) from ever
// looking like one.
const arquivos::FormaTemporario &formaGravando();

// The temporary name the folder's id is written under until it takes its
// own (identidadepasta.h), which the version before gave its remittance
// files too: "<name>.XXXXXX.novo".
const arquivos::FormaTemporario &formaNova();

// Whether `temporario` (a name in its folder) is of that form for the file
// `nome`, or of the form the version before gave it,
// "<nome>.<ten hexadecimal digits>.XXXXXX.gravando"; with an empty `nome`,
// for any name of one character or more. The case counts.
bool temporarioGravando(QStringView temporario, QStringView nome = {});

} // namespace fx::Caminhos
