#pragma once

#include <QString>

namespace fx::Caminhos {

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

} // namespace fx::Caminhos
