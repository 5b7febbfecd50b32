#pragma once

// Marking titles printed: boleto printing records here every title whose
// boleto went out in a print job that ended well.

#include <QList>
#include <QString>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::remittance {

// Sets Ind_impressao to 'S' and ULT_ATUALIZACAO to the stamp that follows the
// stored one (the clock's, unless that would repeat it) on the title of that
// Cod_Titulo. No transaction of its own (it joins the caller's
// when there is one) and no message: a failure of the database, or a key that
// is not a whole number, raises fx::Erro for the caller's handler. True when
// the title was there to be marked; a title deleted in the meantime changes
// nothing.
bool BprMarcaTituloImpresso(Conexao &conexao, const QString &codTitulo);

// Every title of the list marked in one transaction: all or none. The count
// of titles that were there to be marked.
int marcarTitulosImpressos(Conexao &conexao, const QList<QString> &codigos);

} // namespace fx::remittance
