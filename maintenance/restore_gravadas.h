#pragma once

// The restore's part in the record of the remittance files not yet under
// their names (TBREMESSA_GRAVADA, remittance/gravadas.h): carried whole by the
// upgrade, made to agree with the restored data by a restore (restore.h,
// Opcoes::levarRemessasGravadas says how).

#include <QList>
#include <QString>
#include <QStringList>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::restauracao {

// The columns a table of the backup must have for the record of a remittance
// file to be read from it.
extern const QStringList kColunasDoRegistro;

// The condition, in SQL, that the open database holds as sent the remittance
// a recorded file carries (the expressions of its date, number and digest):
// by its digest (TBREMESSA); a row of a version that kept no digest, by its
// date and number alone, as the recovery judges it (remittance/gravadas.h).
QString arquivoEnviado(const QString &data, const QString &numero, const QString &resumo);

// The upgrade: the record carried from the backup, with the database's own
// text that tells it from a copy.
void levarRemessasGravadas(Conexao &destino);

// A restore, before the copy: the backup's rows of the files of remittances
// its data hold as sent that the open database no longer records, and whose
// remittance the open data do not hold as sent.
QList<qint64> registrosATrazer(Conexao &destino);

// A restore, after the copy: the open database's record made to agree with
// the restored data; `aTrazer`: what registrosATrazer read before the copy.
void acertarRemessasGravadas(Conexao &destino, const QList<qint64> &aTrazer);

} // namespace fx::restauracao
