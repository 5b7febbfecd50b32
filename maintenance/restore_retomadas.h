#pragma once

// The remittances a restore takes back (restore.h remessasQueORestoreDesfaz):
// judged with the backup attached beside the open database (EsquemaCopia,
// copia.h), described from the open database, and kept by the restore in the
// restored database, with those the open database kept from earlier restores
// (TBREMESSA_RETOMADA, what they carried in TBREMESSA_ITEM).
//
// A remittance of the open database is taken back when the backup does not
// hold its date and number as sent, or holds there another remittance: by
// the digest of the file each one's last run of that date and number
// recorded (TBREMESSA), and, the digest being the same, by the file itself
// where both record where it was written (a number given again to a run of
// the same titles writes the same bytes into another file); where either
// database does not know the digest, by their titles and requests.

#include "core/procedimentos/respostasbanco.h"

#include <QList>
#include <QString>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::restauracao {

// A remittance taken back, as the restore keeps it.
struct RemessaRetomada {
    QString codCedente;
    QString data; // dd/mm/yyyy
    qint64 numero = 0;
    // Its file: the digest, the folder as the system resolved it, the name
    // chosen and the folder's id, as its run recorded them.
    QString resumo;
    QString pasta;
    QString nome;
    QString idPasta;
    // The restore that took it back (Momento_restore); empty for one taken
    // back now.
    QString momento;
    // What it carried: its titles, then its requests (of one taken back now,
    // read from its marks, with no Cod_remessa).
    QList<respostas::ChaveItem> itens;
};

// With the backup attached (EsquemaCopia): the remittances the open database
// holds as sent that a restore of that backup takes back, by date, then
// number, each with its file and what the open database's marks hold of it
// (its titles, live or cleaned up, and its requests). A remittance no run of
// the open data recorded, whose marks are rows "Banco já tem" held as sent
// by one an earlier restore took back (every one of them carried by it), is
// that one again, with its file. Only reads. fx::Erro on a database failure.
QList<RemessaRetomada> remessasRetomadas(Conexao &destino);

// What the restore keeps, read before the copy in its transaction, the
// backup attached: the remittances it takes back now, and those the open
// database kept from earlier restores, but for one the backup holds as sent
// (the same file, by its digest).
struct Retomadas {
    QList<RemessaRetomada> anteriores;
    QList<RemessaRetomada> agora;
};
Retomadas retomadasAGuardar(Conexao &destino);

// After the copy, in its transaction: `retomadas` written into the restored
// database, each under a new key after the restored remittances
// (numeracao::proximoCodRemessa), the earlier ones first, with their items;
// those taken back now with the restore's stamp `momento`. Each remittance
// is kept once: one the record holds already is not written again, an
// earlier restore's by its file and moment, one taken back now by its file,
// or, where no file of it is known, by what it carried (taken back again
// after "Banco já tem" held its rows as sent by it). fx::Erro on a database
// failure.
void guardarRetomadas(Conexao &destino, const Retomadas &retomadas, const QString &momento);

} // namespace fx::restauracao
