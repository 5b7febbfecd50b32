#pragma once

// One ticked row of the remittance screen, as a plain value: what the screen
// hands to the run (remessa.h) and what the run's reads match the database
// against (dados_remessa.h).

#include "remittance/marca.h"

#include <QString>

namespace fx::remittance {

// One ticked row of the remittance screen, as the run reads it.
//
// The run sends the title or request the row listed and no other: the one
// under the row's key that is still of the run's beneficiary, of the row's
// nosso número (by value) and, a request, of the row's kind. A deleted
// row's key is handed out again to the next new one, which the list never
// showed: a row whose key now holds another title or request, like a row
// whose title or request is gone, refuses the whole run ("alterado ou
// excluído por outro usuário"). Whatever else was changed in the title or
// request since it was listed goes as it stands when the run reads it, but
// for an answer of the bank to it while held as not sent.
struct CandidatoRemessa {
    TipoCandidato tipo = TipoCandidato::Titulo;
    // Cod_Titulo of a title, cod_alteracao of a request.
    qint64 chave = 0;
    // The row's "Nosso Número" text: 8 digits, "-", 2 check digits.
    QString nossoNumero;
    // The list marked the row in "Atenção" (marca.h MarcaAtencao: an
    // answer of the bank while it is held as not sent, or a remittance a
    // restore took back that carried it), and the user agreed to send it
    // all the same. A row so marked without that word (the answer or the
    // restore came after the list was searched), or agreed to with a mark
    // the database no longer holds (`marca`), refuses the whole run.
    bool atencaoAceita = false;
    // The row's "Atenção" text as the list showed it; empty when unmarked.
    QString atencao = QString();
    // The mark the list showed, as data: a row agreed to is sent only while
    // the database still holds that mark.
    MarcaAtencao marca = MarcaAtencao();
};

} // namespace fx::remittance
