#pragma once

// What the remittance screen hands to the remittance run: the ticked rows,
// taken once before the run so that nothing the screen does meanwhile
// changes them, and the run of the workstation's class.

#include "core/valores/dinheiro.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace fx::remittance {

// One ticked row of the candidate list.
struct CandidatoMarcado {
    QString tipo;        // "R" a title, "A" an alteration, "B" a write-off request
    QString nossoNumero; // "00001234-56"
    QString valor;       // as shown ("1.234,56"; blank for a request)
    qint64 chave = 0;    // Cod_Titulo or cod_alteracao
};

// Runs the remittance into `caminho` for the beneficiary; the branch
// workstation's run when `agencia`. The run tells the user of its success or
// failure itself and never raises.
void executarRemessa(const QString &caminho, const QString &codCedente, const QList<CandidatoMarcado> &marcados,
                     bool agencia);

} // namespace fx::remittance
